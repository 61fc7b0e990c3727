#pragma once

// Shared by the transfer tests: fiscal-year databases built by the schema sequence, a small
// company's base data, and row snapshots that compare across SQLite and PostgreSQL.

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "platform/db/connection.h"

namespace transfer_test {

// Installs the schema layer's sequence as the session's, as the program does at start.
void install_schema();
// Builds every table of a fiscal-year database.
void build_schema(db::connection& c, int company = 1);

// The base data of one company: persons with their phones, items and their
// places, coded lists, cost centres, settings rows and pictures of persons of two kinds.
// `tag` marks the texts, so that two companies' rows differ.
void seed_company(db::connection& c, int company, const QString& tag);

// The rows of `table` whose company is `company` (every row for 0), each as one text with the
// columns in name order, values compared as they read back on either back-end (numbers by value,
// text without trailing blanks, pictures as hex), sorted. `leave_out` columns are not shown.
QStringList snapshot(db::connection& c, const QString& table, int company, const QStringList& leave_out = {});

int count(db::connection& c, const QString& table, const QString& where = {}, const db::binds& values = {});

// The tables a test of persons, items, lists, centres and settings compares, and the keys of
// the groups that copy them.
QStringList compared_tables();
QStringList base_group_keys();

// A fiscal-year server for the tests: a folder of SQLite files, or the test cluster, whose
// databases of the years handed out here are dropped at the end.
class year_server {
public:
    explicit year_server(db::backend kind);
    ~year_server();
    const db::connection_params& params() const { return params_; }
    // A year with no database yet on this server (dropped at the end if a test creates it).
    int free_year();
    // A new fiscal-year database, built by the schema sequence.
    std::unique_ptr<db::connection> new_year(int* year);

private:
    db::connection_params params_;
    std::unique_ptr<QTemporaryDir> dir_;
    QString folder_;
    std::vector<int> years_;
};

}  // namespace transfer_test
