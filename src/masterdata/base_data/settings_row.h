#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "library/refusal.h"
#include "library/table_map.h"
#include "masterdata/master_audit.h"
#include "masterdata/master_context.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"

namespace db {
class connection;
}

// The one-row-per-company settings tables (`sale_setup`, `kharid_setup`, `center_setup`, ...)
// read into typed settings objects: each object declares its columns once in a table map, with
// the member that holds each and whether the settings screen's save writes it. Readers never
// parse columns themselves.
namespace masterdata::base_data {

// The company's row of `table`; a company without one is given a row holding only its code
// (every other column takes its default), in a transaction of its own, and the row is read
// again. Returns the row with every column the table has.
db::row_set read_settings_row(db::connection& c, const QString& table, int company);
// The read of the company's row, for a caller that runs it beside reads of its own, and
// read_settings_row from the rows it gave (the row is made and read again when they hold none).
std::pair<QString, std::vector<QVariant>> settings_row_read(const db::connection& c, const QString& table, int company);
db::row_set read_settings_row(db::connection& c, const QString& table, int company, db::row_set read);
// The company's row of `table` as it stands: no row when the company has none.
db::row_set select_settings_row(db::connection& c, const QString& table, int company);

// Fills a settings object from the row through its table map; a column the table lacks (an
// older database) keeps the object's default.
template <class S>
S settings_from_row(const db::row_set& row, const table_map<S>& columns) {
    S s;
    if (!row.empty()) columns.read_into(s, row, 0);
    return s;
}

// The column list and values of an update of the company's row.
void update_settings_columns(db::connection& c, const QString& table, int company, const QStringList& names,
                             const std::vector<QVariant>& values);

// Updates the owned columns of the company's row that the table has, every value bound. Runs
// inside the caller's transaction.
template <class S>
void update_settings_row(db::connection& c, int company, const QStringList& present, const S& s,
                         const table_map<S>& columns) {
    QStringList names;
    std::vector<QVariant> values;
    for (const auto& col : columns.columns()) {
        if (!col.owned || col.key || !present.contains(col.name, Qt::CaseInsensitive)) continue;
        names << col.name;
        values.push_back(col.bind(s));
    }
    update_settings_columns(c, columns.table(), company, names, values);
}

// A setting by its column name (any case): a number or a text; an invalid QVariant for a
// column the object does not hold.
template <class S>
QVariant settings_value(const S& s, const QString& column, const table_map<S>& columns) {
    for (const auto& c : columns.columns())
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.bind(s);
    return {};
}

// Sets a setting by its column name (any case); a column the object does not hold is ignored.
template <class S>
void set_settings_value(S& s, const QString& column, const QVariant& value, const table_map<S>& columns) {
    for (const auto& c : columns.columns()) {
        if (c.name.compare(column, Qt::CaseInsensitive) != 0) continue;
        c.read(s, value);
        return;
    }
}

// A row made by a reader gets the default titles at once (a table whose title columns were added
// by an upgrade gives its new rows empty ones): when both titles are empty they are set to the
// defaults and stored in the company's row of `table` (only while it still has them empty).
void default_settings_titles(db::connection& c, const QString& table, int company, QString& title_red,
                             QString& title_green);

// The company's settings of a table with the red/green status titles (sales, purchase), as stored;
// a company without a row is given one with the defaults. Titles left empty by an upgrade are the
// login step's to give, never a reader's.
// `read`: the rows of settings_row_read, read beside the caller's own reads.
template <class S>
S load_titled_settings(db::connection& c, int company, const table_map<S>& columns, db::row_set read) {
    const bool made_here = read.empty();
    S s = settings_from_row(read_settings_row(c, columns.table(), company, std::move(read)), columns);
    if (made_here) default_settings_titles(c, columns.table(), company, s.title_red, s.title_green);
    return s;
}
template <class S>
S load_titled_settings(db::connection& c, int company, const table_map<S>& columns) {
    return load_titled_settings(c, company, columns, select_settings_row(c, columns.table(), company));
}

// An audit row besides the update row of a settings save: its action and its description.
struct settings_audit {
    QString amal;
    QString attach;
};

// Writes the owned columns of the company's row with the update audit row and any further audit
// rows, in one transaction.
template <class S>
void save_settings(const master_context& ctx, const S& s, const table_map<S>& columns, const QString& audit_table,
                   const QString& audit_text, const std::vector<settings_audit>& more_audit = {}) {
    db::connection& c = ctx.c();
    const db::row_set row = read_settings_row(c, columns.table(), ctx.company);
    db::transaction tx(c);
    update_settings_row(c, ctx.company, row.columns(), s, columns);
    write_audit_row(c, audit_table, ctx, amal::update, audit_text);
    for (const settings_audit& a : more_audit) write_audit_row(c, audit_table, ctx, a.amal, a.attach);
    tx.commit();
}

}  // namespace masterdata::base_data
