#pragma once

// What the save writes for an invoice, worked out from the invoice as the screen holds it, with
// no SQL: the header's written values (codes only beside a chosen name, trimmed texts, the
// printed number's numeric value, the buyer branch padded), the lines' tax and share of the
// additions, the additions' tax totals and the header's tax corrected to the lines' tax. The
// store writes the result as it is.

#include <QString>
#include <QtGlobal>

#include "sales/sale_invoice_record.h"

namespace sales {

// The levy and tax percentages of the company's value-added-tax addition.
struct tax_rates {
    record_rate zarib24;  // levy
    record_rate zarib36;  // tax
};

// Tax of one line by its tax marker (`sample2`): 1 the company rate, below 0 the item's own rate
// (the negated marker), anything else untaxed.
struct line_tax {
    record_money share;  // the line's share of the additions that are not tax
    record_money levy;
    record_money tax;
    record_rate code_arzesh;
};
line_tax work_out_line_tax(const sale_invoice_line& line, tax_rates rates, record_money other_additions_total,
                           record_money sum_amount, bool rounding);

// The tax a pro-forma stores with a line: on a line marked 1 (tax applies) the levy and the tax
// of its amount less both discounts, each rounded half to even; nothing on any other line. No
// share of the other additions enters the base.
line_tax work_out_proforma_line_tax(const sale_invoice_line& line, tax_rates rates);

// A quantity rounded to `places` decimals, halves away from zero (the save's number formats).
record_quantity to_places(record_quantity q, int places);

// The leading whole number of a text as a clerk's number box reads it ("00123" → 123, "12a" →
// 12, "" → 0); for printed invoice numbers, which are text.
qint64 leading_number(const QString& text);

// Everything the save writes, from the invoice on the screen. `is_new` is the new-invoice mode,
// `stored_final` whether it is stored final, `user_name` the user who saves. Lines with a blank
// item and additions with a blank name or an amount of 0 are left out.
sale_invoice written_invoice(const sale_invoice& screen, bool is_new, bool stored_final, const QString& user_name,
                             tax_rates rates, bool rounding);

// The rows of an invoice issued from a stored pro-forma `proforma` (the invoice handed to the save,
// its lines in stored order), from `written`, what written_invoice made of it: the pro-forma's
// final total and credit holders as they stand (an empty one stays empty); the value-added
// additions' total as the tax total, split into levy and tax by `rates` (each share rounded halves
// away from zero; neither without rates); each line at its grid position counted from 0, packs to
// one decimal, fee and currency amount whole, and the tax and shares the pro-forma stored with it.
sale_invoice issued_invoice(const sale_invoice& written, const sale_invoice& proforma, tax_rates rates);

// The line taxes a print of the screen's invoice shows: while the invoice's lines and additions
// are those of the stored invoice `stored` (the same serial), the tax stored with each line;
// otherwise (a new invoice, or one being edited) the tax the save will write for each line, so
// that no printed line shows a new amount beside the tax of its old one. `shown.sum_amount` is the
// amount total the screen shows. Lines with a blank item get no tax.
void taxes_for_print(sale_invoice& shown, const sale_invoice& stored, tax_rates rates, bool rounding);

}  // namespace sales
