#pragma once

// Every statement of the base-data transfer: the copy of one table from a source database into a
// target database (or into another company of the same one), the look-ups of companies, and the
// fiscal-year databases a transfer reaches or creates.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "session/transfer/transfer_catalogue.h"

namespace session::transfer {

// Which rows a copy takes and how it writes them.
struct copy_scope {
    std::optional<int> source_company;  // the rows of this company; nothing: of every company
    std::optional<int> target_company;  // rows re-coded to this company; nothing: each keeps its own
};

// Called now and then while a table's rows are written: the rows written so far.
using rows_progress = std::function<void(qint64 rows)>;

// The columns a copy reads and writes: the source table's, without a column named ROWGUID (any
// letter case), which the target fills by its own default.
QStringList copy_columns(db::connection& source, const QString& table);

// Replaces the target's rows of one table (under the company condition and the step's filter) by
// the source's, with the step's columns reset and the company re-coded as the scope says. On one
// connection (another company of the same database) this is one delete and one insert-select;
// between two databases the rows are read once and written in batches. Runs inside the caller's
// transaction on the target; throws db::db_error. Returns the rows written.
// Given `sealed_left_empty`, the target belongs to another installation, whose key cannot open
// the step's sealed values: they are written empty, and the non-empty ones are counted there.
qint64 copy_table(db::connection& source, db::connection& target, const table_step& step, const copy_scope& scope,
                  const rows_progress& progress = {}, qint64* sealed_left_empty = nullptr);

// Gives every item of every company without a second name an empty one.
void blank_item_names(db::connection& c);

// The name of the company of that code, or nothing when the database has none.
std::optional<QString> company_name(db::connection& c, int serial);
// Every company of the database (`name`, `serial`), in order of code.
db::row_set company_list(db::connection& c);

// The four-character years of the server's fiscal-year databases, newest first.
QStringList year_list(const db::connection_params& server);
// Whether the server holds the fiscal-year database of that year.
bool year_exists(const db::connection_params& server, int year);
// Creates the empty fiscal-year database of that year on the server (an SQLite file, or a
// PostgreSQL database) and opens it. Throws db::db_error.
std::unique_ptr<db::connection> create_year(const db::connection_params& server, int year);
// Removes a fiscal-year database that create_year made and that nobody uses yet (every
// connection to it closed first).
void remove_created_year(const db::connection_params& server, int year);

}  // namespace session::transfer
