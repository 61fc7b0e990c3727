#pragma once

#include "printing/invoice_layouts.h"

// The official fixed-slot invoice family (forms 22 to 27): header, seller and buyer blocks, ten
// numbered line slots, the totals row. Every control stands in the page header; the start
// procedure fills them all.
namespace printing {

constexpr int official_slots = 10;

// The cells of one slot, as printed.
struct official_slot {
    QString radif, part, part_name, quantity, vaheed, fee, amount, takhfif, amount1, sum2, amount2;
};

// The cell names of slot k: `radif`k … `takhfif`k, `amount`k`1`, `sum2`k, `amount`k`2`; the unit
// cell is `vaheed`k, or `vaheed`k`1` on layouts that print a date there.
struct official_names {
    bool date_in_unit_cell = false;
};

void put_official_slot(report::report_run& r, int k, const official_slot& c, official_names n = {});
// Empties a slot; its tax cell keeps the layout's own text.
void blank_official_slot(report::report_run& r, int k, official_names n = {});
// The five totals from the printed cells of the ten slots.
void official_printed_sums(report::report_run& r, official_names n = {});

void fill_official_seller(report::report_run& r, invoice_print_job const& job);
// The buyer block; `msabat2` shows the person's national identifier or registration number.
enum class buyer_id { shenaseh, sabat };
// Without a person row for the buyer code the name is written empty, or left as the layout
// stores it (the official forms 22 and 25 to 27).
enum class missing_buyer_name { empty, as_stored };
void fill_official_buyer(report::report_run& r, const invoice_print_job& job, buyer_id id,
                         missing_buyer_name missing = missing_buyer_name::empty);
// `MFACTOR`, `MDATE` and `attach`.
void fill_official_invoice_fields(report::report_run& r, const invoice_print_job& job);

// What a line prints in its money cells: the discount is the line's own, its company discount
// and its share of the invoice-level deductions; the net is the amount less that discount.
struct line_money {
    qint64 amount = 0, discount = 0, net = 0, tax = 0, total = 0;
};
line_money money_of(const sales::sale_invoice_line& l, qint64 tax);
// The cells every sheet fills alike: number, item code, unit, amount, discount, net, tax, total.
official_slot money_cells(const sales::sale_invoice_line& l, int number, const QString& unit, const line_money& m);

// A page that another page follows, or whose invoice has more lines than it holds: no payment
// terms, no remarks, and the totals row captioned as the page's own.
void mark_continued(report::report_run& r);
// The invoice's own totals as the invoice screen shows them, with the lines' shares of the
// invoice-level deductions added to the discount and the tax rows of the additions as the tax.
void screen_totals(report::report_run& r, const invoice_print_job& job);

void register_official_forms();

}  // namespace printing
