#pragma once

#include "printing/invoice_layouts.h"

// The list-style invoice family (form 1 and the members built on it): its shared steps, which a
// member's fill procedure calls and then adds its own.
namespace printing {

// Start: invoice number, date, warehouse, sales representative, centre and the buyer's name.
void fill_list_header(report::report_run& r, const invoice_print_job& job);
// The output format of a line's number cell by the line's own value of `column`: "###,###" when
// it is whole, "###,###.##" when it has a fraction; the cell's text follows.
void set_line_number_format(report::report_run& r, const QString& control, const QString& column);
// Each line: the formats of the unit price and quantity by the line's value, the item name and
// the line number counted from 1.
void fill_list_line(report::report_run& r, const invoice_print_job& job);
// The same, with the trimmed item code in `Field311` and the item's remark after its name, two
// blanks apart (the blanks stand even for an empty remark; an unknown item keeps its bare name).
void fill_list_line_with_remark(report::report_run& r, const invoice_print_job& job);
// The same as fill_list_line, with the trimmed item code in `Field311` and the item's standard in
// `standard1` (empty for an unknown item or one without a standard).
void fill_list_line_with_standard(report::report_run& r, const invoice_print_job& job);
// The first `slot_count` additions and deductions into `MMONEY`k / `MDESC`k with their heading
// `label_add`; returns their sum. Rows after the last slot are neither printed nor added.
qint64 fill_list_additions(report::report_run& r, const invoice_print_job& job, int slot_count);
// The final total the list-style forms print: the printed additions and deductions on the lines'
// gross amount less their discounts, which is what the document asks (the discounts are taken
// off whether or not the form has a line for them).
qint64 list_payable(const invoice_print_data& d, qint64 gross, qint64 printed_additions);
// The closing block: remarks, additions, `ADD_AMOUNT`, `SUM_AMOUNT`, `sum_takhfif`, the sign-off
// lines and, for a member with a `money` field, the payable amount in words.
void fill_list_closing(report::report_run& r, const invoice_print_job& job);

void register_list_forms();

}  // namespace printing
