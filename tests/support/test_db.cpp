/*
 * Gives each test a database of its own and the means to compare or share it. SetUp makes a
 * scratch_database and opens the test's connection to it, run_clients opens further connections
 * from the same parameters, and TearDown undoes the set-up in reverse. The year databases stand
 * apart from this: their names are shared by the whole cluster, so claim first takes a role for
 * each year, and the claim lasts until drop_years is called for the same years.
 */
#include "test_db.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <thread>

#include "platform/db/dialect.h"
#include "test_cluster.h"

namespace test_db {

bool postgres_available() { return test_cluster::available(); }

db::connection_params postgres_server() { return test_cluster::server(); }

namespace {

// The process id keeps test programs running at once apart, the counter keeps calls within one
// program apart, and the random part helps when a process id comes round again. The result, such
// as t_4711_0_58213, is a plain identifier that can go into SQL unquoted.
QString unique_db_name() {
    static QAtomicInt counter;
    return QStringLiteral("t_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1))
        .arg(QRandomGenerator::global()->generate() % 100000);
}

}  // namespace

scratch_database::scratch_database(db::backend kind, const QString& language) {
    if (kind == db::backend::sqlite) {
        params_.kind = kind;
        params_.folder = dir_.path();
        params_.database = QStringLiteral("Account1403.sqlite");
        params_.create_if_missing = true;
    } else {
        params_ = postgres_server();
        const QString name = unique_db_name();
        test_cluster::create_database(name, language);
        params_.database = name;
    }
}

scratch_database::~scratch_database() {
    if (params_.kind == db::backend::postgres) {
        // An exception leaving a destructor would end the whole test program, so a failed drop is
        // passed over and the database stays on the cluster. An SQLite file needs no step here: it
        // goes with dir_.
        try {
            test_cluster::drop_database(params_.database);
        } catch (...) {
        }
    }
}

void backend_test::SetUp() {
    if (kind() == db::backend::postgres && !postgres_available()) {
        // The fixture's own set-up goes on after this one returns (a fixture need not ask
        // whether the test was skipped): it fills a scratch SQLite database instead, and the test
        // itself does not run.
        db_ = std::make_unique<scratch_database>(db::backend::sqlite);
        conn_ = db_->open();
        // GTEST_FAIL returns from SetUp, so the skip below is reached only when no cluster was
        // promised.
        if (test_cluster::required()) GTEST_FAIL() << "the PostgreSQL test cluster is not reachable";
        GTEST_SKIP() << "no PostgreSQL test cluster (run through scripts/test)";
    }
    db_ = std::make_unique<scratch_database>(kind());
    conn_ = db_->open();
}

void backend_test::TearDown() {
    // The connection goes first, so that it is closed before its database is dropped or its folder
    // removed.
    conn_.reset();
    db_.reset();
}

std::vector<QString> run_clients(const scratch_database& database, int clients,
                                 const std::function<QString(int index, db::connection& c)>& client) {
    // Sized before any thread starts: each client writes only its own element and nothing moves,
    // so no lock is needed, and the texts are read after every join.
    std::vector<QString> said(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        threads.emplace_back([&, t] {
            try {
                // Opened inside the thread because a Qt SQL connection may be used only by the
                // thread that made it. The client must let no exception but db_error out, since
                // any other would end the program.
                auto c = database.open();
                said[size_t(t)] = client(t, *c);
            } catch (const db::db_error& e) {
                said[size_t(t)] = e.message() + QStringLiteral(" | ") + e.native();
            }
        });
    }
    for (auto& th : threads) th.join();
    return said;
}

std::string backend_label(const testing::TestParamInfo<db::backend>& info) {
    return db::backend_name(info.param).toStdString();
}

QStringList row_texts(const db::row_set& r) {
    QStringList out;
    for (int i = 0; i < r.record_count(); ++i) {
        QStringList cells;
        // Null and the empty string both come out as empty cells here; snapshot tells them apart.
        for (const QVariant& v : r.row_at(i)) cells << v.toString();
        out << cells.join(u'|');
    }
    return out;
}

QStringList snapshot(db::connection& c) {
    QStringList out;
    QStringList tables = c.sql().relations(c).values();
    tables.sort();
    for (const QString& t : tables) {
        const QStringList cols = c.sql().columns(c, t);
        QStringList rows;
        QSqlQuery q = c.exec(QStringLiteral("SELECT %1 FROM %2").arg(c.sql().quote_list(cols), c.sql().quote(t)));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < cols.size(); ++i) {
                const QVariant v = q.value(i);
                if (v.isNull())
                    cells << QStringLiteral("<null>");
                else if (v.typeId() == QMetaType::QByteArray)
                    cells << QString::fromLatin1(v.toByteArray().toHex());
                else
                    cells << v.toString();
            }
            rows << cells.join(u'|');
        }
        // Sorted because a SELECT without ORDER BY promises no order. Duplicate rows stay, so
        // their number is compared too.
        rows.sort();
        out << t + QStringLiteral(" (") + cols.join(u',') + QStringLiteral(")") << rows;
    }
    return out;
}

namespace {

// A year is held by a role of this name (cluster-wide, made or refused at once, cheap): the claim
// stands whether or not its database exists, so a test can hold a year whose database the program
// itself is to create.
QString claim_role(int year) { return QStringLiteral("zavlin_test_year_%1").arg(year); }

int claim(int count, bool make_databases) {
    const std::unique_ptr<db::connection> admin = db::connection::open(postgres_server());
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int first = 2000 + int(QRandomGenerator::global()->bounded(7000));
        int held = 0;
        for (; held < count; ++held) {
            const int year = first + held;
            try {
                // The server refuses a second role of the same name, so testing a year and taking
                // it are one step, even between test programs.
                admin->exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(claim_role(year)));
            } catch (const db::db_error&) {
                break;  // another test's year
            }
            try {
                // A claimed year's database must not be there yet: one left by a test that ended
                // without dropping it, or made by a test that claims nothing.
                if (make_databases)
                    admin->exec(QStringLiteral("CREATE DATABASE account%1 TEMPLATE template0 ENCODING 'UTF8'").arg(year));
                else if (admin->scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"),
                                       {QStringLiteral("account%1").arg(year)})
                             .isValid())
                    throw db::db_error(QStringLiteral("taken"));
            } catch (const db::db_error&) {
                // The role is ours but the database is not, so only the role is given back. This
                // year is not counted in held, which keeps drop_years below from dropping that
                // database.
                admin->exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(claim_role(year)));
                break;
            }
        }
        if (held == count) return first;
        // With count 3 and first 2500, a refusal at 2502 leaves held at 2, so 2500 and 2501 are
        // let go and a new base is drawn.
        drop_years(first, held);
    }
    throw db::db_error(QStringLiteral("no free run of year databases"));
}

}  // namespace

int claim_years(int count) { return claim(count, true); }

int claim_absent_year() { return claim(1, false); }

void drop_years(int first, int count) {
    const std::unique_ptr<db::connection> admin = db::connection::open(postgres_server());
    for (int k = 0; k < count; ++k) {
        // The database goes before the role: were the role dropped first, another test could claim
        // the year while its old database still stood.
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS account%1 WITH (FORCE)").arg(first + k));
        admin->exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(claim_role(first + k)));
    }
}

}  // namespace test_db
