// The form-54 family. Every control stands in the page header; the start procedure fills the
// page at once: seller and buyer blocks, ten numbered line slots, one totals row. A page after
// which more lines follow hides its payment terms and remarks and shows the sums of its own
// printed cells under "جمع صفحه"; the page on which the lines end shows the invoice screen's
// totals. The barcode member's first page also spells out its lines' total in words. The form-56
// pages hold ten lines and total what they print.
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

// ---- form 56: the captioned page, the data-only page and the stationery overlay ----

enum class form56 { captioned, data_only, stationery };

// The whole-or-decimal text of these pages: no zero before the point of a value under one (.5).
QString whole_or_decimal(core::quantity q) {
    QString text = by_fraction(q);
    if (text.startsWith(QStringLiteral("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QStringLiteral("-0.")))
        text.remove(1, 1);
    return text;
}

// The percentage of the invoice's value-added-tax row: the last named addition marked as such,
// in rate units; 0 when there is none.
qint64 tax_rate_units(const sales::sale_invoice& inv) {
    qint64 rate = 0;
    for (const sales::sale_invoice_addition& a : inv.additions)
        if (!a.name.trimmed().isEmpty() && a.arzesh == 1) rate = a.percent_add.units();
    return rate;
}

void fill_form56(report::report_run& r, const invoice_print_job& job, form56 variant) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    const seller_row seller = job.queries.seller().value_or(seller_row{});
    set_text(r, s("mcode1"), seller.economy);
    set_text(r, s("mperson1"), seller.description1);
    set_text(r, s("mfax1"), seller.fax);
    set_text(r, s("mtel1"), seller.tel);
    set_text(r, s("maddress1"), seller.address);
    set_text(r, s("mpost1"), seller.post);
    set_text(r, s("msabat1"), seller.sabat);
    set_text(r, s("mshenaseh1"), seller.shenaseh);
    const qint64 rate = tax_rate_units(inv);
    line_money sums;
    fill_page_slots(
        d.line_rows(), 0, official_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            const qint64 a = l.amount.rials(), t = l.takhfif.rials();
            const QString unit = job.queries.unit(l.part);
            // The captioned page prints the tax stored with the line; the other two work it out
            // at the invoice's rate on the amount before discount, rounded down (to the nearest,
            // halves to even, for an invoice of one line), and none for an item outside the tax
            // or unknown.
            qint64 tax = l.sum_arzesh.rials();
            if (variant != form56::captioned) {
                const __int128 num = __int128(a) * rate, den = __int128(100) * core::rate::one;
                tax = rate == 0 ? 0 : d.line_rows() == 1 ? div_half_even(num, den) : div_floor(num, den);
                const auto exempt = job.queries.item_vat_exempt(l.part);
                if (!exempt || *exempt) tax = 0;
            }
            official_slot c;
            c.radif = QString::number(k);
            c.part = l.part;
            c.part_name = QChar(0x200C) + last_chars(l.part_name, 60);
            c.quantity = whole_or_decimal(l.quantity);
            c.vaheed = unit;
            c.fee = whole_or_decimal(l.fee);
            c.amount = whole(a);
            c.takhfif = whole(t);
            c.amount1 = whole(a - t);
            c.sum2 = whole(tax);
            c.amount2 = whole(a - t + tax);
            put_official_slot(r, k, c);
            sums.amount += a;
            sums.discount += t;
            sums.net += a - t;
            sums.tax += tax;
            sums.total += a - t + tax;
        },
        [&](int k) { blank_official_slot(r, k); });
    set_text(r, s("sum1"), whole(sums.amount));
    set_text(r, s("sum_takhfif1"), whole(sums.discount));
    set_text(r, s("sum_col1"), whole(sums.net));
    set_text(r, s("sum_arzesh1"), whole(sums.tax));
    set_text(r, s("sum_col_col1"), whole(sums.total));
    const QString words = payable_in_words(whole(sums.total));
    set_text(r, s("sum_name"), variant == form56::captioned ? QStringLiteral(" مبلغ به حروف : ") + words : words);
    fill_official_invoice_fields(r, job);
    if (variant != form56::stationery) fill_official_buyer(r, job, buyer_id::shenaseh);
}

}  // namespace

void register_family_forms() {
    for (auto [name, variant] : {std::pair{"sale_sanad_num56_REP", form56::captioned},
                                 std::pair{"sale_sanad_num57_REP", form56::data_only},
                                 std::pair{"sale_sanad_num58_REP", form56::stationery}}) {
        invoice_layout_decl d;
        d.layout = s(name);
        d.start = [variant](report::report_run& r, const invoice_print_job& j) { fill_form56(r, j, variant); };
        d.logo = invoice_logo::factor_file;
        d.line_capacity = official_slots;
        add_invoice_layout(std::move(d));
    }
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
