// The form-54 family. Every control stands in the page header; the start procedure fills the
// page at once: seller and buyer blocks, ten numbered line slots, one totals row. A page after
// which more lines follow hides its payment terms and remarks and shows the sums of its own
// printed cells under "جمع صفحه"; the page on which the lines end shows the invoice screen's
// totals. The barcode member's first page also spells out its lines' total in words.
#include "printing/invoice_family_forms.h"

#include "printing/invoice_official_forms.h"

namespace printing {

namespace {

QString s(const char* latin) {
    return QString::fromLatin1(latin);
}

// What the item-code column holds.
enum class item_code { barcode, latin };

// Page `page` (0-based) of the set: lines page × 10 + 1 to page × 10 + 10.
void fill_form54_page(report::report_run& r, const invoice_print_job& job, int page, item_code code) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    const bool continued = d.line_rows() > (page + 1) * official_slots;
    if (continued) mark_continued(r);
    fill_official_seller(r, job);
    qint64 in_words = 0;
    fill_page_slots(
        d.line_rows(), page, official_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            const line_money m = money_of(l, l.sum_arzesh.rials());
            official_slot c = money_cells(l, entry + 1, job.queries.unit(l.part), m);
            c.part = code == item_code::barcode ? job.queries.item_barcode(l.part) : job.queries.item_latin_code(l.part);
            c.part_name = last_chars(l.part_name, 60);
            c.quantity = whole(l.quantity);
            c.fee = whole(l.fee);
            put_official_slot(r, k, c);
            in_words += m.total;
        },
        [&](int k) { blank_official_slot(r, k); });
    if (page == 0 && code == item_code::barcode) set_text(r, s("money"), payable_in_words(whole(in_words)));
    fill_official_invoice_fields(r, job);
    fill_official_buyer(r, job, buyer_id::sabat);
    if (continued)
        official_printed_sums(r);
    else
        screen_totals(r, job);
}

}  // namespace

void register_family_forms() {
    for (auto [stem, code] : {std::pair{"sale_sanad_num54", item_code::barcode}, std::pair{"sale_sanad_num55", item_code::latin}})
        for (int page = 0; page < 3; ++page) {
            invoice_layout_decl d;
            d.layout = QString::fromLatin1(stem) + (page == 0 ? QString() : QStringLiteral("_%1").arg(page + 1)) +
                       QStringLiteral("_REP");
            d.start = [page, code](report::report_run& r, const invoice_print_job& j) { fill_form54_page(r, j, page, code); };
            d.logo = invoice_logo::factor_file;
            // The three pages hold thirty lines; the first page warns before a longer invoice.
            d.line_capacity = page == 0 ? 3 * official_slots : 0;
            add_invoice_layout(std::move(d));
        }
}

}  // namespace printing
