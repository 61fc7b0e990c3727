#pragma once

// The invoice screen's own search: the filters of its search tab as typed by the clerk, the
// condition they make (typed clauses with bound values, never SQL text), the found invoices (one
// row per invoice, with the names of buyer, seller, warehouse and centre) and the lines of one
// found invoice.
//
//   sales::invoice_search_filters f;
//   f.person = QStringLiteral("1001");
//   f.date_from = QStringLiteral("1403/01/01");
//   db::row_set found = sales::search_invoices(conn, company, f);   // throws refusal on bad input
//   db::row_set lines = sales::found_invoice_lines(conn, company, serial);

#include <QString>
#include <QtGlobal>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace sales {

// The filters of the search tab. Texts are as typed (trimmed here); codes are those of the rows
// picked in the tab's lists. Empty means "no condition"; a date box holding the empty date
// "    /  /  " is empty too.
struct invoice_search_filters {
    QString serial_from, serial_to;  // `mserial1`, `mserial2`
    QString factor_from, factor_to;  // printed numbers, compared as text
    QString date_from, date_to;
    QString person;  // buyer's code (`mperson_code1`)
    QString seller;  // first seller's code
    QString stock, center;
    QString part;                                // the picked item's code (`mpart_code`)
    QString part_pattern = QStringLiteral("%");  // `mpart1`, a LIKE pattern taken as typed
    QString quantity_from, quantity_to;          // rounded to whole numbers
    QString amount_from, amount_to;
    QString attach, name_driver, num_barnameh;  // contained in the column
    QString car_driver, num_distribute, num_gomrok;
    QString date_distribute;
    QString in_out;
    QString projeh;
    QString description;  // contained in the line's description
    bool only_final = false, only_unfinal = false;
    bool batel = false, un_batel = false;
    QString dish;  // the attribute's `explain`
    QString date_pool_from, date_pool_to;
    bool rasmi = false, not_rasmi = false;
    bool with_tax = false, without_tax = false;
    QString tasviyeh, tax_gharar, inp, inty, shoab, taxid;
    QString pish_par;  // cash amount; 0 adds no condition
};

// The longest condition the search accepts, counted as the conditions written out with their
// values and the base condition.
constexpr int invoice_search_max_condition = 1000;

// The refusal of a condition beyond that length (the sales searches say it alike).
inline const QString search_condition_too_long =
    QStringLiteral(" طول رشته ارسالي به SQL بسيار بزرگ شده است لطفا از بعضي انتخابها صرف نظر نماييد ");

// The length of the condition the filters make, written out (for the limit above only).
int invoice_search_condition_length(const invoice_search_filters& f);

// The found invoices, ordered by serial: every header column of `sale_book` and `person_name`,
// `person_sale_name`, `stock_name`, `center_name` and the buyer's `ostan`, `city`, `address`,
// `economy` and `shenaseh`. Only invoices with at least one line matching the line filters, whose
// centre, buyer and warehouse exist in the company, are found. A number or date that cannot be
// read is refused (refusal naming its box); so is a condition over the limit.
db::row_set search_invoices(db::connection& c, int company, const invoice_search_filters& f);

// The lines of invoice `serial` with a quantity above 0, by line number: `takhfif`, `takhfif_s`,
// `amount`, `fee`, `o_quantity`, `part_name`, `part`, `radif`.
db::row_set found_invoice_lines(db::connection& c, int company, qint64 serial);

}  // namespace sales
