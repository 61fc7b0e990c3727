#pragma once

#include <QString>

#include "platform/db/row_set.h"
#include "reports/query/grouped_read.h"
#include "reports/report_period.h"

namespace db {
class connection;
class dialect;
}

// The periodic turnover of the final trade documents: for every item (or class, group, warehouse,
// person or sales centre) what was sold or bought before the period, within it, what came back,
// and the net figure, each as a quantity and an amount. One grouped query with conditional sums
// reads each line once; every value of the filter panel is bound.
namespace reports {

// What a turnover row stands for.
// part_expire, part_tolid and part_lot: one row per item and expiry date, production date or
// lot number of its lines.
// part_dish: one row per item and pair of attribute values (`dish`, `dish_serial`) of its lines,
// selected by the document's date up to D2, at the gross line amount, and only where the item's
// net quantity in the pair is not zero.
enum class turn_key { part, tabag, band, stock, person, center, part_expire, part_tolid, part_lot, part_dish };

struct turn_filters {
    report_side side = report_side::sale;
    QString date_from, date_to;  // D1 and D2, Solar Hijri texts compared as text
    bool with_takhfif = false;   // sales only: amounts net of the line's two discounts
    QString stock;               // warehouse code
    QString tabag, group;        // item class and group texts
    QString part_pattern = QStringLiteral("%");  // item code LIKE pattern ("%" alone or empty: none)
    QString mix;                                 // item mix number
    QString person;                              // buyer's code (sales only)
    QString lot_from, lot_to;                    // the lines' lot numbers (text order)
    QString expire_from, expire_to;              // the lines' expiry dates (empty date: none)
    QString tolid_from, tolid_to;                // the lines' production dates
    QString dish, dish_serial;                   // the lines' attribute values
    bool only_agent = false;                     // buyers listed as sales agents only
};

// The eight totals under the grid, as exact decimal texts.
struct turn_totals {
    QString f_quantity, o_quantity, i_quantity, quantity, f_amount, o_amount, i_amount, amount;
};

struct turn_result {
    // One row per key value in ascending key order: the key columns (part, name; tabag; band;
    // stock, stock_name; person, person_name, no_person; center, center_name; part, name and
    // expire_date, tolid_date or lot_number) and f_quantity,
    // o_quantity, I_quantity, quantity, f_amount, o_amount, I_amount, amount (exact decimals).
    db::row_set rows;
    turn_totals totals;
};

turn_result run_turnover(db::connection& c, int company, const turn_filters& f, turn_key key = turn_key::part);

// The grouped read run_turnover runs: its rows are the key's columns and the figures as read
// (NULL of none).
query::grouped_read turnover_read(const db::dialect& d, int company, const turn_filters& f, turn_key key);

turn_totals turnover_totals(const db::row_set& rows);

// The turnover by warehouse, person or sales centre (`key` stock, person or center) of the
// invoices alone: final, not cancelled, not by-passed sales (purchase) invoices up to D2, summed
// by the line's date before the period and within it. On the sales side each row also carries
// the additions (`add_amount`) and the deductions (`menus_amount`, negative) recorded on the
// invoices of the key whose lines it counts, less those invoices' header discounts, each invoice
// once, and `amount` nets them in. Sales filters: `tabag`, `group`, `part_pattern` (warehouse and
// centre), `stock` and `only_agent` (person). Purchase filters: `tabag`, `group`, `mix`
// (warehouse), `stock` (person). Rows: f_quantity, o_quantity, quantity, f_amount, o_amount,
// [add_amount, menus_amount,] amount and the key's columns (stock_name, stock; center_name,
// center; person_name, char_name, person, no_person), ordered by the warehouse or centre code, or
// by the person's family name, name and title.
struct place_totals {
    // menus_amount is shown with its sign turned (deductions as a positive figure); quantity
    // and amount are the absolute values of the sums of their parts.
    QString f_quantity, o_quantity, quantity, f_amount, o_amount, add_amount, menus_amount, amount;
};
struct place_result {
    db::row_set rows;
    place_totals totals;
};
// The grouped read run_place_turnover runs (for a test): the lines' sums by bucket per key row,
// and on the sales side the counted invoices' additions, deductions and discounts, each invoice
// once per row.
query::grouped_read place_turnover_read(const db::dialect& d, int company, const turn_filters& f, turn_key key);
place_result run_place_turnover(db::connection& c, int company, const turn_filters& f, turn_key key);
place_totals place_turnover_totals(const db::row_set& rows);

}  // namespace reports
