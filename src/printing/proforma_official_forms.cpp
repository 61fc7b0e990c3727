// The fixed-slot pro-forma sheets. Every control stands in the page header; the start procedure
// fills the page at once: seller and buyer blocks, numbered line slots, one totals row. A
// pro-forma of more lines than the sheet holds prints its first lines (the user was warned) with
// the sums of the printed slots; otherwise the totals are the screen's.
#include "printing/proforma_official_forms.h"

#include "printing/invoice_company_forms.h"
#include "printing/invoice_official_forms.h"

namespace printing {

namespace {

QString s(const char* latin) {
    return QString::fromLatin1(latin);
}

const QString proforma_title = QStringLiteral("پيش فاكتور فروش");

struct official_sheet {
    int slot_count = 10;
    bool description_as_code = false;  // the line's remark where the item code stands
    bool barcode_as_code = false;      // the item's barcode where the item code stands
    bool notes_box = false;            // the notes in the text box over the notes cell
    bool always_floor = false;         // a one-line pro-forma's tax rounded down too
};

void fill_official_sheet(report::report_run& r, const invoice_print_job& job, const official_sheet& sheet) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    if (sheet.notes_box)
        lay_notes_box(r, job);
    else
        set_text(r, s("attach1"), inv.attach);
    fill_official_seller(r, job);
    const vat_row vat = first_vat_row(inv);
    set_text(r, s("mgharar"), inv.lines.empty() ? QString() : inv.lines.front().gharar);
    // The tax of a pro-forma of one line goes to the nearest whole rial, halves to the even one.
    const bool half_even = !sheet.always_floor && d.line_rows() == 1;
    line_money running;
    fill_page_slots(
        d.line_rows(), 0, sheet.slot_count,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            const line_money m = money_of(l, line_tax_at(l, vat, job.queries, half_even));
            official_slot c = money_cells(l, k, job.queries.unit(l.part.trimmed()), m);
            c.part_name = last_chars(l.part_name, 35);
            if (sheet.description_as_code) c.part = l.description;
            if (sheet.barcode_as_code) c.part = job.queries.item_barcode(l.part.trimmed());
            c.quantity = whole(l.quantity);
            c.fee = whole(l.fee);
            put_wide_slot(r, k, c);
            running.amount += m.amount;
            running.discount += m.discount;
            running.net += m.net;
            running.tax += m.tax;
            running.total += m.total;
        },
        [&](int k) { blank_wide_slot(r, k); });
    set_text(r, s("MFACTOR"), inv.serial == 0 ? QString() : QString::number(inv.serial));
    set_text(r, s("MDATE"), date_text(inv.date));
    fill_wide_buyer(r, job, buyer_ids::sabat);
    if (d.line_rows() <= sheet.slot_count) {
        screen_totals(r, job);
    } else if (sheet.slot_count == 15) {
        // The fifteen-line sheet adds up the exact figures of the lines it printed.
        set_text(r, s("sum1"), whole(running.amount));
        set_text(r, s("sum_takhfif1"), whole(running.discount));
        set_text(r, s("sum_col1"), whole(running.net));
        set_text(r, s("sum_arzesh1"), whole(running.tax));
        set_text(r, s("sum_col_col1"), whole(running.total));
    } else {
        wide_printed_sums(r, sheet.slot_count);
    }
}

}  // namespace

void register_proforma_official_forms() {
    const std::pair<const char*, official_sheet> sheets[] = {
        {"sale_sanad_pish_num13_REP", {10, false, false, false, false}},
        {"sale_sanad_pish_num14_REP", {5, true, false, false, false}},
        {"sale_sanad_pish_num16_REP", {15, false, false, false, false}},
        {"sale_sanad_pish_num23_REP", {10, false, true, true, true}},
    };
    for (const auto& [name, sheet] : sheets) {
        invoice_layout_decl d;
        d.layout = s(name);
        d.start = [sheet](report::report_run& r, const invoice_print_job& j) { fill_official_sheet(r, j, sheet); };
        d.logo = invoice_logo::factor_file;
        d.title = proforma_title;
        d.line_capacity = sheet.slot_count;
        add_invoice_layout(std::move(d));
    }
}

}  // namespace printing
