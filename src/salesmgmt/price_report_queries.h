#pragma once

#include <QString>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

// The queries of the price lists and of the additions-and-deductions reports: read-only, every
// value the user typed bound.
namespace salesmgmt {

// Which documents and items a twin report reads: the sales twin (sales invoices, items active
// for sale) or the purchase twin (purchase invoices, items active for purchase).
enum class report_twin { sale, kharid };

// The price list's filters: item class and group (the coded-list texts), an item-code pattern
// (LIKE; empty or "%" selects every code) and an item mix number (empty: none).
struct price_list_filters {
    report_twin twin = report_twin::sale;
    QString tabag, group, pattern, mix;
};

// The active items of the twin with the prices the item master keeps: `number`, `name`, `price`,
// `last_kharid`, `last_sale`, `max_kharid`, `max_sale`. An item whose five prices add up to 0 is
// left out.
db::row_set price_list_rows(db::connection& c, int company, const price_list_filters& f);

// The average fee at which each item sold in each month of the year (`month1` ... `month12`, 0
// for a month without a sale) beside its yearly company sales target fee (`fee`), with `part` and
// `name`, over final uncancelled sales invoices; the items with a target and no sale at all are
// listed with every month 0. Ordered by item code. Only the item filters of `f` apply.
db::row_set fee_control_rows(db::connection& c, int company, const price_list_filters& f);

// The period of an additions-and-deductions report and, on the sales twin, the warehouse that
// narrows the invoice list (empty: every warehouse).
struct add_menu_period {
    report_twin twin = report_twin::sale;
    QString from, to;
    QString stock;
};

// One row per addition or deduction item with the sum of what the twin's final, uncancelled,
// unreturned invoices of the period applied: `amount`, `name`, `serial` (the item's code).
db::row_set add_menu_totals(db::connection& c, int company, const add_menu_period& p);

// The invoices behind item `item`'s total, ordered by date and serial (the lines of one invoice
// by amount, `factor`, person and warehouse): `amount`, `factor`, `date`, `serial` (the document
// serial), `person_name`, `stock_name`. An invoice whose person or warehouse has no row is not
// listed.
db::row_set add_menu_invoices(db::connection& c, int company, const add_menu_period& p, const QString& item);

// What the screen shows at once of such a list, and then reads as its grid scrolls: some of its
// invoices in its order, and whether more follow them.
inline constexpr int add_menu_page_rows = 500;
struct add_menu_invoice_page {
    db::row_set lines;
    bool more = false;
};
// `rows` invoices (rows < 0: every other one) of add_menu_invoices after `read`, the list's rows
// read so far from its first (empty: from the first): the list goes on from the date and serial
// of the last of them instead of counting the rows before, so that a page deep in a long list
// costs what the first page costs.
add_menu_invoice_page add_menu_invoices_after(db::connection& c, int company, const add_menu_period& p,
                                              const QString& item, const db::row_set& read, int rows);
// amount_sum of add_menu_invoices, summed by the database.
qint64 add_menu_invoices_sum(db::connection& c, int company, const add_menu_period& p, const QString& item);

// The signed sum of column `column` of `rows`, exact to the rial.
qint64 amount_sum(const db::row_set& rows, const QString& column = QStringLiteral("amount"));
// The exact sum of column `column` of `rows` as decimal text ("1234.5"), cents included, for a
// total label whose format does the rounding.
QString exact_sum(const db::row_set& rows, const QString& column);

}  // namespace salesmgmt
