#pragma once

// Table maps of the sales invoice's four tables. Each map's scope columns are bound per call in
// the order declared:
//   header    `sale_book`:            company, no_sanad               (key: serial)
//   lines     `sale_book_radif`:      company, no_sanad, serial, date (the invoice's date)
//   serials   `sale_book_serial`:     company, no_sanad, serial
//   additions `sale_sanad_add_menus`: company, no_sanad, factor       (factor holds the serial)
// The maps hold exactly the columns the invoice writes; the other columns of these tables belong
// to other subsystems and take their defaults when the invoice's rows are written again.

#include <QString>
#include <utility>
#include <vector>

#include "library/table_map.h"
#include "sales/sale_invoice_record.h"

namespace sales {

const table_map<sale_invoice>& sale_book_map();
const table_map<sale_invoice_line>& sale_book_radif_map();
const table_map<sale_invoice_serial>& sale_book_serial_map();
const table_map<sale_invoice_addition>& sale_sanad_add_menus_map();

// The pro-forma's and the return's writes of the same tables: each writes only its own columns.
inline constexpr int proforma_no_sanad = 3;
const table_map<sale_invoice>& sale_proforma_book_map();
const table_map<sale_invoice_line>& sale_proforma_radif_map();  // the build serial kept as typed
const table_map<sale_invoice_line>& sale_proforma_radif_written_map();
const table_map<sale_invoice>& sale_return_book_map();
const table_map<sale_invoice_line>& sale_return_radif_map();
// The additions as the pro-forma and the return write them: item code and amount, no tick.
const table_map<sale_invoice_addition>& sale_untick_add_menus_map();
// The lines map a document of kind `no_sanad` is read with.
const table_map<sale_invoice_line>& sale_book_radif_map_of(int no_sanad);

// The stored header, lines and additions of the document `serial` of any of the kinds `no_sanad`
// (lines read with `m`; a rewrite reads them before it deletes them).
std::vector<sale_invoice> stored_headers(db::connection& c, int company, const std::vector<int>& no_sanad,
                                         qint64 serial);
std::vector<sale_invoice_line> stored_lines(db::connection& c, const table_map<sale_invoice_line>& m, int company,
                                            const std::vector<int>& no_sanad, qint64 serial);
std::vector<sale_invoice_addition> stored_additions(db::connection& c, int company, const std::vector<int>& no_sanad,
                                                    qint64 serial);
// A line written again in its place: the same position and item.
inline bool same_line(const sale_invoice_line& a, const sale_invoice_line& b) {
    return a.radif == b.radif && a.part.trimmed() == b.part.trimmed();
}
// An addition applied again: the same entry of the company's list.
inline bool same_addition(const sale_invoice_addition& a, const sale_invoice_addition& b) {
    return a.serial.trimmed() == b.serial.trimmed();
}

// Inserts a document's rows anew once its stored rows (`stored`, read before they were deleted)
// are gone, with `narrow`, a map of the same table owning fewer columns than `full`: a row that
// is the same as a stored one (`same`) keeps the columns `narrow` does not write as they were
// stored; any other row leaves them at the table's defaults.
template <class R, class Same>
void insert_keeping_stored(db::connection& c, const table_map<R>& narrow, const table_map<R>& full,
                           const std::vector<R>& rows, const std::vector<R>& stored, const db::binds& scope,
                           Same same) {
    const db::dialect& d = c.sql();
    for (const R& r : rows) {
        const R* s = nullptr;
        for (const R& x : stored)
            if (same(r, x)) {
                s = &x;
                break;
            }
        if (!s) {
            c.exec(narrow.insert_sql(d), narrow.insert_values(r, scope));
            continue;
        }
        R kept = r;
        for (const auto& col : narrow.columns())
            if (!col.owned) col.read(kept, col.bind(*s));
        c.exec(full.insert_sql(d), full.insert_values(kept, scope));
    }
}

// The most lines a new document's insert answers as stored in one statement (the rows of one
// multi-row insert, as db::row_batch writes them).
constexpr size_t lines_answered_at_most = 100;

// The inserts of a new document of `sale_book` that answer its rows as stored (every column, as
// documents::document_identity_reads reads them; PostgreSQL): its header, then its lines in one
// statement. The rows are those its identity is made of, for a save that reads them with the
// commit. None when the lines are none or more than one statement writes.
template <class Line>
std::vector<std::pair<QString, db::binds>> header_and_lines_answered(const db::dialect& d, const sale_invoice& header,
                                                                     const db::binds& scope,
                                                                     const table_map<Line>& line_map,
                                                                     const std::vector<Line>& lines,
                                                                     const db::binds& line_scope) {
    const QString row = line_map.insert_row();
    if (lines.empty() || lines.size() > lines_answered_at_most ||
        lines.size() * size_t(row.count(QLatin1Char('?'))) > 60000)
        return {};
    const QString returning = QStringLiteral(" RETURNING *");
    QString sql = line_map.insert_head(d) + QStringLiteral(" VALUES ");
    db::binds values;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) sql += QStringLiteral(", ");
        sql += row;
        const db::binds v = line_map.insert_values(lines[i], line_scope);
        values.insert(values.end(), v.begin(), v.end());
    }
    return {{sale_book_map().insert_sql(d) + returning, sale_book_map().insert_values(header, scope)},
            {sql + returning, std::move(values)}};
}

}  // namespace sales
