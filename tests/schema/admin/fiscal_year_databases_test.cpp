#include "schema/admin/fiscal_year_databases.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/db/row_set.h"
#include "test_db.h"

using namespace schema::admin;
using session::database_params;
using session::is_fiscal_year_database;
using session::list_fiscal_year_databases;

TEST(fiscal_year_databases, names_that_qualify) {
    struct c {
        const char* name;
        bool ok;
    };
    for (const c& k :
         {c{"Account1403", true}, c{"account1399", true}, c{"ACCOUNT0001", true}, c{"Accountcopy", false},
          c{"account1403_old", false}, c{"account0000", false}, c{"accounts", false}, c{"postgres", false}})
        EXPECT_EQ(is_fiscal_year_database(QString::fromLatin1(k.name)), k.ok) << k.name;
}

namespace {

class update_all_test : public testing::TestWithParam<db::backend> {
protected:
    void SetUp() override {
        if (GetParam() == db::backend::postgres && !test_db::postgres_available())
            GTEST_SKIP() << "no PostgreSQL test cluster";
        if (GetParam() == db::backend::sqlite) {
            server_.kind = db::backend::sqlite;
            server_.folder = dir_.path();
        } else {
            server_ = test_db::postgres_server();
        }
    }
    void TearDown() override {
        for (int year : claimed_) test_db::drop_years(year, 1);
    }
    // A year no other test uses whose database is not there: the folder is this test's own; on
    // the shared cluster the year is held for this test alone.
    int free_year(int in_own_folder) {
        if (GetParam() == db::backend::sqlite) return in_own_folder;
        claimed_ << test_db::claim_absent_year();
        return claimed_.back();
    }
    // An empty fiscal-year database of the given name.
    void create(const QString& name) {
        if (GetParam() == db::backend::sqlite) {
            db::connection_params p = database_params(server_, name);
            p.create_if_missing = true;
            db::connection::open(p)->exec(QStringLiteral("CREATE TABLE marker (a int)"));
        } else {
            auto admin = db::connection::open(test_db::postgres_server());
            admin->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
        }
    }
    QTemporaryDir dir_;
    db::connection_params server_;
    QList<int> claimed_;
};

QString year_name(int year) { return QStringLiteral("account%1").arg(year); }

}  // namespace

TEST_P(update_all_test, lists_newest_first_updates_each_and_stops_at_a_failure) {
    // Three years, made out of their order: the oldest, the newest, the middle one.
    QList<int> years{free_year(9981), free_year(9982), free_year(9983)};
    std::sort(years.begin(), years.end());
    const QStringList mine = {year_name(years[0]), year_name(years[2]), year_name(years[1])};
    for (const QString& n : mine) create(n);
    if (GetParam() == db::backend::sqlite) {
        // Not fiscal-year databases: a copy with a suffix, and a file of another name.
        QFile(QDir(dir_.path()).filePath(QStringLiteral("Accountcopy.sqlite"))).open(QIODevice::WriteOnly);
        QFile(QDir(dir_.path()).filePath(QStringLiteral("other.sqlite"))).open(QIODevice::WriteOnly);
    }
    const QStringList listed = list_fiscal_year_databases(server_);
    QStringList ours;
    for (const QString& n : listed)
        if (mine.contains(n, Qt::CaseInsensitive)) ours << n.toLower();
    EXPECT_EQ(ours, (QStringList{year_name(years[2]), year_name(years[1]), year_name(years[0])}));
    EXPECT_FALSE(listed.contains(QStringLiteral("Accountcopy")));

    // One database in the middle cannot be opened: the run stops there; the one before it is
    // updated, the one after it is not touched.
    const QString missing = year_name(free_year(9980));
    QStringList run = {ours[0], missing, ours[1]};
    QStringList shown;
    update_progress progress;
    progress.database = [&](const QString& name, int, int) { shown << name; };
    const auto results = update_all_databases(server_, run, progress);
    EXPECT_EQ(shown, run.mid(0, 2));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_FALSE(results[1].ok);
    EXPECT_FALSE(results[1].message.isEmpty());
    EXPECT_TRUE(db::connection::open(database_params(server_, run[0]))->table_exists(QStringLiteral("company")));
    EXPECT_FALSE(db::connection::open(database_params(server_, run[2]))->table_exists(QStringLiteral("company")));
    EXPECT_TRUE(results[1].error);
}

TEST_P(update_all_test, every_database_runs_with_the_active_company) {
    // A database that is not the session's gets the active company's corrections too: a sales
    // line of company 5 numbered 0 is moved up to 1, as a login into that year would do.
    const QString name = year_name(free_year(9984));
    create(name);
    int prepared = 0;
    const auto count = [&](db::connection&) { ++prepared; };
    ASSERT_TRUE(update_all_databases(server_, {name}, {}, 5, count).front().ok);
    auto c = db::connection::open(database_params(server_, name));
    // The columns a row must be given (no null, no default), with a zero or a blank.
    const QString required =
        GetParam() == db::backend::sqlite
            ? QStringLiteral("SELECT name, type FROM pragma_table_info('sale_book_radif') WHERE \"notnull\" = 1 AND dflt_value IS NULL")
            : QStringLiteral("SELECT column_name, data_type FROM information_schema.columns WHERE table_name = 'sale_book_radif' "
                             "AND is_nullable = 'NO' AND column_default IS NULL");
    QStringList columns{QStringLiteral("company"), QStringLiteral("no_sanad"), QStringLiteral("serial"), QStringLiteral("radif")};
    QStringList values{QStringLiteral("?"), QStringLiteral("1"), QStringLiteral("77"), QStringLiteral("0")};
    for (db::row_set r = c->query(required); !r.eof(); r.move_next()) {
        if (columns.contains(r.text(0))) continue;
        columns << QLatin1Char('"') + r.text(0) + QLatin1Char('"');
        values << (r.text(1).contains(QStringLiteral("char"), Qt::CaseInsensitive) ? QStringLiteral("''") : QStringLiteral("0"));
    }
    const QString insert =
        QStringLiteral("INSERT INTO sale_book_radif (%1) VALUES (%2)").arg(columns.join(u','), values.join(u','));
    c->exec(insert, {5});
    c->exec(insert, {6});
    ASSERT_TRUE(update_all_databases(server_, {name}, {}, 5, count).front().ok);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT radif FROM sale_book_radif WHERE company = 5")).toInt(), 1);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT radif FROM sale_book_radif WHERE company = 6")).toInt(), 0);
    EXPECT_EQ(prepared, 2);
}

INSTANTIATE_TEST_SUITE_P(db, update_all_test, testing::Values(db::backend::sqlite, db::backend::postgres),
                         test_db::backend_label);
