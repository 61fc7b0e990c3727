#pragma once

// Database fixtures for tests that run on both back-ends.
//
//   class my_test : public test_db::backend_test {};
//   TEST_P(my_test, does_something) { db::connection& c = conn(); ... }
//   ZAVLIN_BOTH_BACKENDS(my_test);
//
// Each test gets a fresh database of its own: an SQLite file in a private temporary folder, or
// a PostgreSQL database created on the private test cluster (ZAVLIN_TEST_PG_HOST / _PORT /
// _USER / _PASSWORD, set by scripts/test) and dropped afterwards. Without a cluster the
// PostgreSQL cases are skipped, with a note.

#include "platform/db/connection.h"
#include "platform/db/row_set.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace db {
inline void PrintTo(backend b, std::ostream* os) { *os << backend_name(b).toStdString(); }
}  // namespace db

namespace test_db {

bool postgres_available();
// Connection parameters of the private PostgreSQL cluster (database left empty).
db::connection_params postgres_server();

// A fresh, empty database of the given back-end, dropped when this object goes away. A language
// (an ICU locale name such as "fa") gives a PostgreSQL database whose own collation orders text
// as that language does; SQLite has no such collation and ignores it.
class scratch_database {
public:
    explicit scratch_database(db::backend kind, const QString& language = {});
    ~scratch_database();
    scratch_database(const scratch_database&) = delete;
    scratch_database& operator=(const scratch_database&) = delete;

    // Parameters to open more connections to the same database (other clients).
    const db::connection_params& params() const { return params_; }
    std::unique_ptr<db::connection> open() const { return db::connection::open(params_); }
    // The folder in which the test may write files.
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    db::connection_params params_;
};

class backend_test : public testing::TestWithParam<db::backend> {
protected:
    void SetUp() override;
    void TearDown() override;
    db::backend kind() const { return GetParam(); }
    db::connection& conn() { return *conn_; }
    scratch_database& database() { return *db_; }

private:
    std::unique_ptr<scratch_database> db_;
    std::unique_ptr<db::connection> conn_;
};

// Every table of the database with its rows, in one comparable text: the tables in order of
// name, each followed by its rows sorted (binary values in hex, null as "<null>").
QStringList snapshot(db::connection& c);

// Every row of `r` as one text of its values in column order ("a|b|c"), in the rows' order.
QStringList row_texts(const db::row_set& r);

std::string backend_label(const testing::TestParamInfo<db::backend>& info);

// Fiscal-year databases of consecutive years on the shared PostgreSQL cluster (account<year>,
// empty), created by this test alone: a base year is drawn at random and, when another test holds
// one of its years already, the years made so far are dropped again and another base is drawn.
// Answers the first year. `drop_years` drops them again, and only them, and lets the years go.
// Every test that makes fiscal-year databases of random years on the cluster takes them here.
int claim_years(int count);
// A year held for this test alone whose database is not there: for a test in which the program
// creates it (or must find it missing). `drop_years(year, 1)` drops it, if made, and lets it go.
int claim_absent_year();
void drop_years(int first, int count);

// Runs `client(index, connection)` for `clients` clients at once, each on its own thread with its
// own connection to `database`, and waits for them all. Answers what each client reported: the
// text of a database error it threw, or the text it returned (empty when all went well).
std::vector<QString> run_clients(const scratch_database& database, int clients,
                                 const std::function<QString(int index, db::connection& c)>& client);

}  // namespace test_db

#define ZAVLIN_BOTH_BACKENDS(fixture)                                                                       \
    INSTANTIATE_TEST_SUITE_P(db, fixture, testing::Values(db::backend::sqlite, db::backend::postgres), \
                             test_db::backend_label)
