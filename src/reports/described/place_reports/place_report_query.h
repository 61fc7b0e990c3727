#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

#include "platform/db/row_set.h"
#include "reports/report_filter.h"
#include "reports/report_period.h"

namespace db {
class connection;
class dialect;
}

namespace reports::query {
struct line_list;
struct grouped_read;
}

// The centre, project and contract reports of the sales and purchase side: the lines of the
// final, uncancelled documents of a period that carry one centre, project or contract, as lines
// or summed per item; the contracts with their own lines against what was delivered under them;
// and the special project report setting each project's sales, purchases, freight and commission
// side by side.
namespace reports {

// Which lines count by the sign of their quantity: sold or bought goods only (above 0), every
// line (" با مرجوعي"), or returned goods only (below 0).
enum class quantity_sign { positive, any, negative };

// What the line is reported by: its centre (`sr.center`), its project (`sr.projeh`) or its
// contract number (`sr.gharar`).
enum class line_key { center, projeh, gharar };

struct place_filters {
    report_side side = report_side::sale;
    QString from, to;       // the line date, both ends included, compared as text
    QString tabag, group;   // item class and group texts; empty: every item
    quantity_sign sign = quantity_sign::positive;
};

// A condition of the lines that also holds apart its clauses over the lines' documents and the
// lines themselves (`lines`) and those over the lines' item (`items`), for a read that looks the
// items up on its own.
struct place_condition : report_filter {
    using report_filter::report_filter;
    report_filter lines{QStringList{}};  // over `s` and `sr`
    report_filter items{QStringList{}};  // over `t`
};

// The condition over `s` (header), `sr` (line) and `t` (the line's item) of the side's final,
// uncancelled invoices and current-year returns (sales 1 and 7, purchases 2 and 8) whose line
// carries `key_value` under `key`, with the filters' period, class, group and sign.
place_condition place_line_condition(const place_filters& f, line_key key, const QString& key_value);

// One row per document line meeting `where`, in date, serial and line order: serial, no_sanad,
// factor, date (the document's), radif, part, part_name, unit, stock_name, person_name, quantity
// and amount (signed: negative on returned goods), fee, sum_takhfif_row.
db::row_set sale_list_book(db::connection& c, int company, const report_filter& where);
// Those lines as an ordered line list, which every read of them below reads (for a test).
query::line_list place_line_list(const db::dialect& d, int company, const report_filter& where);
// What the detail screens show at once of such a list, and then read as their grid scrolls: some
// of its lines in its order, and whether more follow them.
inline constexpr int place_page_rows = 500;
struct place_lines_page {
    db::row_set lines;
    bool more = false;
};
// `rows` lines of sale_list_book from the `from`th (0 first); rows < 0: every line from there.
place_lines_page sale_list_page(db::connection& c, int company, const report_filter& where, int from, int rows);
// `rows` lines (rows < 0: every other line) after `read`, the list's lines read so far from its
// first: the list goes on from the date and serial of the last of them instead of counting the
// lines before, so that a page deep in a long list costs what the first page costs.
place_lines_page sale_list_page_after(db::connection& c, int company, const report_filter& where,
                                      const db::row_set& read, int rows);
// The first place_page_rows lines.
place_lines_page sale_list_first_page(db::connection& c, int company, const report_filter& where);
// The lines meeting `where` summed per item, by item code: part, part_name, unit, quantity and
// amount (exact signed sums), fee (amount over quantity in whole rials, half to even; empty for a
// net quantity of 0), takhfif, sum_arzesh_row.
// A line counts once for each item row of its code that the class and group keep, a line of no
// such row not at all.
db::row_set sale_quantity_part(db::connection& c, int company, const place_condition& where);
// The grouped read sale_quantity_part runs (for a test): the stored code, the item's name and
// unit, then the sums of quantity, amount, discount and tax.
query::grouped_read sale_quantity_read(const db::dialect& d, int company, const place_condition& where);

// The centres (center_code, center_name) or projects (projeh_code, projeh_name) named by a line,
// neither empty nor "0", of a final, uncancelled invoice of the side (sales 1; purchases 2, and 8
// with `with_returns`) whose header date lies in the period, by code. `sign`, when given, narrows
// the lines as the detail does.
db::row_set place_list(db::connection& c, int company, line_key key, const place_filters& f, bool with_returns,
                       std::optional<quantity_sign> sign = std::nullopt);
// The grouped read place_list runs (for a test).
query::grouped_read place_list_read(const db::dialect& d, int company, line_key key, const place_filters& f,
                                    bool with_returns, std::optional<quantity_sign> sign = std::nullopt);

// The company's final contracts (`gharar_sanad`), of kind `kind` and project `projeh` when given,
// by serial: no, person_name, date, number, serial.
db::row_set gharar_sanad_list(db::connection& c, int company, const QString& kind, const QString& projeh);
// The lines of contract `serial` with their item's name and unit: serial, part, quantity, fee,
// amount, explain, part_name, unit, by item code.
db::row_set contract_lines(db::connection& c, int company, qint64 serial);
// One row per contract line: mandeh (contracted less delivered, exact), sale (the quantity of the
// first row of `delivered` of the same item, 0 without one), gharar (the contracted quantity),
// unit, part_name, part.
db::row_set contract_difference(const db::row_set& lines, const db::row_set& delivered);

// The special project report over a period; `with_cancelled` also counts cancelled documents.
struct projeh_vigeh_filters {
    QString from, to;
    bool with_cancelled = false;
};
// Each project named by a line of a final document of the period (header date; cancelled ones
// only `with_cancelled`), by code, with its figures summed over every line of the project dated
// in the period: sood, comosion, barbary, sum_kharid_back, sum_kharid, sum_sale_back, sum_sale,
// projeh_name, projeh_code.
db::row_set projeh_vigeh_projects(db::connection& c, int company, const projeh_vigeh_filters& f);
// The final invoices of the side with lines of the project dated in the period, by serial: money
// (what was received against a sales invoice, or paid against a purchase invoice, through final
// treasury documents of this year), amount (the project's lines net of their two discounts),
// person_name, date, factor, serial, no_sanad.
db::row_set projeh_vigeh_invoices(db::connection& c, int company, report_side side, const QString& projeh,
                                  const projeh_vigeh_filters& f);

// A text a line's freight or commission field holds as a whole number (surrounding blanks and a
// sign allowed); 0 for any other text.
qint64 whole_number_or_zero(const QString& text);

}  // namespace reports
