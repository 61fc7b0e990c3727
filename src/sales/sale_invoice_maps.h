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
const table_map<sale_invoice>& sale_return_book_map();
const table_map<sale_invoice_addition>& sale_return_add_menus_map();
// The lines map a document of kind `no_sanad` is read with.
const table_map<sale_invoice_line>& sale_book_radif_map_of(int no_sanad);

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
