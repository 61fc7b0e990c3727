// The commission run over a year of trade: 100,000 final invoices of 10 lines spread over 1403,
// 50 sales agents (one in slot 1 of every invoice, a second one in slot 2 of every third), each
// with a first-method rule (percent, per unit, band table, listed items with a percent on the
// rest) and a second-method rule on 20 items. Prints `run_ms`, one first-method run over the whole
// year with its writes and commit, and `run_second_ms` for the second method. SQLite, and
// PostgreSQL where the test cluster runs (figures prefixed "pg_"). Goals: run_ms <= 3000,
// pg_run_ms <= 2000.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "salesmgmt/announcement_store.h"
#include "salesmgmt/commission_store.h"
#include "schema/schema_sequence.h"
#include "trade_data.h"

namespace {

const int invoice_count = bench::size(100000, 300);
constexpr int lines_per_invoice = 10;
constexpr int agents = 50;

struct figures {
    double run_ms = 0, run_second_ms = 0;
    qint64 invoices = 0, commission_total = 0;
};

// The agents' rules: agent a uses way a % 4 of the first method, and every agent has a
// second-method rule with a base price under 20 items.
void fill_rules(db::connection& c, const bench::trade_catalogue& cat) {
    db::transaction t(c);
    db::statement head(c, QStringLiteral("INSERT INTO sale_porsant (company, serial, person, no, date, choice, money1,"
                                         " matrix, only_amount_f, only_factor_ok, batel, tasviyeh, sale_base)"
                                         " VALUES (?, ?, ?, 'همه موارد', '1403/01/01', ?, ?, ?, 0, 0, 0, '', 0)"));
    db::statement item(c, QStringLiteral("INSERT INTO sale_porsant_radif (company, serial, radif, part, money, darsad,"
                                         " money1, money2, quantity1, quantity2, date1, date2) VALUES (?, ?, ?, ?, 0,"
                                         " 3, 0, 0, 0, 0, '    /  /  ', '    /  /  ')"));
    db::statement head2(c, QStringLiteral("INSERT INTO sale_porsant2 (company, serial, person, no, date, batel,"
                                          " tasviyeh, sale_base) VALUES (?, ?, ?, 'همه موارد', '1403/01/01', 0, '', 0)"));
    db::statement item2(c, QStringLiteral("INSERT INTO sale_porsant2_radif (company, serial, radif, part, money,"
                                          " darsad, money1, date1, date2) VALUES (?, ?, ?, ?, 0, 10, ?, '    /  /  ',"
                                          " '    /  /  ')"));
    db::statement band(c, QStringLiteral("INSERT INTO sale_porsant_matrix (company, serial, name, radif, money1,"
                                         " money2, darsad, no, attach) VALUES (?, 1, 'پلکاني', ?, ?, ?, ?, 1, '')"));
    band.exec({cat.company, 1, 0, 10000000, 1});
    band.exec({cat.company, 2, 10000000, 50000000, 2});
    band.exec({cat.company, 3, 50000000, 999999999, 3});
    for (int a = 0; a < agents; ++a) {
        const QString person = cat.persons[std::size_t(a)].serial;
        const int way = a % 4;
        const int choice = way == 0 ? 0 : way == 1 ? 1 : way == 2 ? 5 : 2;
        head.exec({cat.company, a + 1, person, choice, choice == 1 ? 500 : 2, choice == 5 ? 1 : 0});
        head2.exec({cat.company, a + 1, person});
        for (int i = 0; i < 20; ++i) {
            const bench::trade_item& it = cat.items[std::size_t((a * 97 + i * 13) % int(cat.items.size()))];
            if (choice == 2) item.exec({cat.company, a + 1, i + 1, it.number});
            item2.exec({cat.company, a + 1, i + 1, it.number, it.price * 9 / 10});
        }
    }
    t.commit();
}

// A company's year filled as `fill` leaves it, before any run. For study, a database filled by
// an earlier run can be run again without filling it anew: ZAVLIN_BENCH_KEEP keeps a copy of the
// filled year beside the database (named "<name>_filled", a file of that name on SQLite), and
// ZAVLIN_BENCH_REUSE_PG (a database of the test cluster) or ZAVLIN_BENCH_REUSE_SQLITE (a file)
// names such a copy: the run works on a fresh copy of it, which is dropped after.
void fill(db::connection& c) {
    schema::run_sequence(c, schema::caller::rebuild);
    const bench::trade_catalogue cat = bench::fill_trade_data(c, {});
    std::vector<bench::trade_invoice> invoices;
    invoices.reserve(invoice_count);
    for (int i = 0; i < invoice_count; ++i)
        invoices.push_back(bench::make_invoice(cat, i, lines_per_invoice, bench::spread_date(i, invoice_count)));
    bench::insert_invoices(c, cat, invoices);
    {
        // The agents of the invoices, and the line amounts after discount.
        db::transaction t(c);
        db::statement agent(c, QStringLiteral("UPDATE sale_book SET person_sale = ?, person_sale2 = ?"
                                              " WHERE company = ? AND no_sanad = 1 AND serial = ?"));
        for (int i = 0; i < invoice_count; ++i) {
            const QString second = i % 3 == 0 ? cat.persons[std::size_t((i / 3) % agents)].serial : QStringLiteral("");
            agent.exec({cat.persons[std::size_t(i % agents)].serial, second, cat.company, i + 1});
        }
        c.exec(QStringLiteral("UPDATE sale_book_radif SET sum_mandeh = amount - takhfif WHERE company = ?"),
               {cat.company});
        t.commit();
    }
    fill_rules(c, cat);
    // Writing the agents rewrote every invoice row; on PostgreSQL the old versions stay until a
    // vacuum, which on a working server runs long before anyone computes a year's commissions.
    c.exec(c.kind() == db::backend::postgres ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

QString filled_copy(const db::connection_params& p) {
    return p.kind == db::backend::sqlite ? p.sqlite_path() + QStringLiteral("_filled")
                                         : p.database + QStringLiteral("_filled");
}

// Copies a database of the test cluster (no connection may be open to `from`).
void copy_database(const QString& from, const QString& to) {
    db::connection::open(bench::database_server(db::backend::postgres))
        ->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(to, from));
}

// The database the run works on: a fresh copy of a reused one, or a new one filled here.
db::connection_params prepare(db::backend kind, const QString& folder) {
    const QString reused =
        qEnvironmentVariable(kind == db::backend::sqlite ? "ZAVLIN_BENCH_REUSE_SQLITE" : "ZAVLIN_BENCH_REUSE_PG");
    if (!reused.isEmpty()) {
        db::connection_params p = bench::database_server(kind);
        if (kind == db::backend::sqlite) {
            p.folder = folder;
            p.database = QStringLiteral("reused.sqlite");
            QFile::remove(p.sqlite_path());
            if (!QFile::copy(reused, p.sqlite_path()))
                throw db::db_error(QStringLiteral("cannot copy %1").arg(reused));
        } else {
            p.database = QStringLiteral("reused_%1").arg(QCoreApplication::applicationPid());
            copy_database(reused, p.database);
        }
        return p;
    }
    const db::connection_params p = bench::fresh_database(kind, folder);
    fill(*db::connection::open(p));
    if (!qEnvironmentVariableIsEmpty("ZAVLIN_BENCH_KEEP")) {
        if (kind == db::backend::sqlite)
            QFile::copy(p.sqlite_path(), filled_copy(p));
        else
            copy_database(p.database, filled_copy(p));
        std::fprintf(stderr, "kept the filled year as %s\n", qPrintable(filled_copy(p)));
    }
    return p;
}

figures run(db::backend kind, const QString& folder) {
    figures f;
    const db::connection_params p = prepare(kind, folder);
    const bool reused = p.database.startsWith(QStringLiteral("reused"));
    {
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        const int company = 1;
        const salesmgmt::activity_user user{1, QStringLiteral("محک")};
        const rights_guard may_run{QSet<QString>{QStringLiteral("MENU_SALE_UPDATEABLE")}};
        salesmgmt::commission_run_request r{QStringLiteral("1403/01/01"), QStringLiteral("1403/12/30"),
                                            salesmgmt::commission_method::first, false};
        QElapsedTimer t;
        t.start();
        f.invoices = salesmgmt::run_commission(c, company, may_run, r, user);
        f.run_ms = t.nsecsElapsed() / 1e6;
        f.commission_total =
            c.scalar(QStringLiteral("SELECT sum(porsant1 + porsant2) FROM sale_book WHERE company = ?"), {company})
                .toLongLong();
        r.method = salesmgmt::commission_method::second;
        t.restart();
        salesmgmt::run_commission(c, company, may_run, r, user);
        f.run_second_ms = t.nsecsElapsed() / 1e6;
    }
    if (reused && kind == db::backend::postgres)
        db::connection::open(bench::database_server(kind))
            ->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(p.database));
    else if (reused)
        QFile::remove(p.sqlite_path());
    else
        bench::drop_database(p);
    return f;
}

void print(const char* prefix, const figures& f) {
    const std::string pre(prefix);
    bench::print((pre + "run_ms").c_str(), f.run_ms, "ms", bench::at_most(pre == "pg_" ? 2000 : 3000));
    bench::print((pre + "run_second_ms").c_str(), f.run_second_ms, "ms");
    bench::print((pre + "run_invoices").c_str(), double(f.invoices));
    bench::print((pre + "commission_total").c_str(), double(f.commission_total));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    try {
        if (bench::postgres_available()) print("pg_", run(db::backend::postgres, dir.path()));
        print("", run(db::backend::sqlite, dir.path()));
    } catch (const db::db_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
