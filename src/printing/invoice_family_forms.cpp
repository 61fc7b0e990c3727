// The form-54 family. Every control stands in the page header; the start procedure fills the
// page at once: seller and buyer blocks, ten numbered line slots, one totals row. A page after
// which more lines follow hides its payment terms and remarks and shows the sums of its own
// printed cells under "جمع صفحه"; the page on which the lines end shows the invoice screen's
// totals. The barcode member's first page also spells out its lines' total in words. The form-56
// pages hold ten lines, the form-59 pages seven with their expiry dates and international
// codes; both total what they print.
#include "printing/invoice_family_forms.h"

#include "printing/invoice_company_forms.h"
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

// ---- forms 56 and 59: a captioned page, a page of data at the same places, and one for
// pre-printed stationery ----

struct page_style {
    int slot_count = official_slots;
    int name_chars = 60;
    // Form 59: each line's expiry date and, under the item name, the item's international code.
    bool expiry_and_code = false;
    // The line tax worked out at the invoice's rate rather than the tax stored with the line.
    bool rate_tax = false;
    bool words_caption = false;
    bool buyer = true;
};

// The percentage of the invoice's value-added-tax row: the last named addition marked as such,
// in rate units; 0 when there is none.
qint64 tax_rate_units(const sales::sale_invoice& inv) {
    qint64 rate = 0;
    for (const sales::sale_invoice_addition& a : inv.additions)
        if (!a.name.trimmed().isEmpty() && a.arzesh == 1) rate = a.percent_add.units();
    return rate;
}

void fill_data_page(report::report_run& r, const invoice_print_job& job, const page_style& style) {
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
        d.line_rows(), 0, style.slot_count,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            const qint64 a = l.amount.rials(), t = l.takhfif.rials();
            // The tax stored with the line; or the invoice's rate on the amount before discount,
            // rounded down (to the nearest, halves to even, for an invoice of one line), and none
            // for an item outside the tax or unknown.
            qint64 tax = l.sum_arzesh.rials();
            if (style.rate_tax) {
                const __int128 num = __int128(a) * rate, den = __int128(100) * core::rate::one;
                tax = rate == 0 ? 0 : d.line_rows() == 1 ? div_half_even(num, den) : div_floor(num, den);
                const auto exempt = job.queries.item_vat_exempt(l.part);
                if (!exempt || *exempt) tax = 0;
            }
            official_slot c;
            c.radif = QString::number(k);
            c.part = l.part;
            c.part_name = QChar(0x200C) + last_chars(l.part_name, style.name_chars);
            c.quantity = whole_or_decimal(l.quantity);
            c.vaheed = job.queries.unit(l.part);
            c.fee = whole_or_decimal(l.fee);
            c.amount = whole(a);
            c.takhfif = whole(t);
            c.amount1 = whole(a - t);
            c.sum2 = whole(tax);
            c.amount2 = whole(a - t + tax);
            put_official_slot(r, k, c);
            if (style.expiry_and_code) {
                set_text(r, QStringLiteral("expire_date%1").arg(k), l.expire_date);
                set_text(r, QStringLiteral("number_latin%1").arg(k), job.queries.item_latin_code(l.part.trimmed()));
            }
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
    set_text(r, s("sum_name"), style.words_caption ? QStringLiteral(" مبلغ به حروف : ") + words : words);
    fill_official_invoice_fields(r, job);
    if (style.buyer) fill_official_buyer(r, job, buyer_id::shenaseh);
}

// ---- forms 42, 53 (its first answer) and 57 (its first answer): overlays for pre-printed
// stationery, nine lines ----

constexpr int overlay_slots = 9;

enum class overlay { form42, form65, form52 };

void fill_overlay(report::report_run& r, const invoice_print_job& job, overlay kind) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    const bool form42 = kind == overlay::form42;
    // Forms 42 and 52 tax the lines at the invoice's rate; form 65 prints the tax stored with them.
    const bool rate_tax = kind != overlay::form65;
    if (form42) set_text(r, s("taxid"), inv.taxid);
    else set_text(r, s("attach"), inv.attach.trimmed());
    // The rate of the first named value-added-tax row, on its basis (2: the amount before
    // discounts; otherwise the amount after them).
    qint64 rate = 0, basis = 0;
    for (const sales::sale_invoice_addition& a : inv.additions)
        if (!a.name.trimmed().isEmpty() && a.arzesh == 1) {
            rate = a.percent_add.units();
            basis = a.mabna;
            break;
        }
    fill_page_slots(
        d.line_rows(), 0, overlay_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            qint64 tax = l.sum_arzesh.rials();
            if (rate_tax) {
                const line_money untaxed = money_of(l, 0);
                const qint64 base = basis == 2 ? untaxed.amount : untaxed.net;
                tax = rate == 0 ? 0 : div_floor(__int128(base) * rate, __int128(100) * core::rate::one);
                const auto exempt = job.queries.item_vat_exempt(l.part);
                if (!exempt || *exempt) tax = 0;
            }
            official_slot c = money_cells(l, k, job.queries.unit(l.part), money_of(l, tax));
            if (kind == overlay::form52) {
                // The batch of the item on the invoice's stock issue, and its production date
                // after the item's name.
                const auto lot = inv.sanad_stock == 0 ? std::nullopt : job.queries.issue_lot(l.part, inv.sanad_stock);
                c.part = lot ? lot->lot_number : QString();
                c.part_name = last_chars(l.part_name, 60) + u' ' + (lot ? lot->tolid_date : QString());
            } else {
                c.part = form42 ? l.part : job.queries.item_barcode(l.part.trimmed());
                c.part_name = last_chars(l.part_name, form42 ? 35 : 60);
            }
            c.quantity = form42 ? whole(l.quantity) : whole_or_decimal(l.quantity);
            // No unit price for a line of no quantity.
            c.fee = derived_unit_price(l.amount.rials(), l.quantity);
            put_official_slot(r, k, c);
        },
        [&](int k) { blank_official_slot(r, k); });
    set_text(r, s("MDATE"), date_text(inv.date));
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    fill_official_buyer(r, job, buyer_id::sabat);
    // The stationery's city box takes the buyer's city; the other page falls back on the
    // national identifier when the registration number is empty.
    set_text(r, s("mcityastan2"), buyer ? buyer->city : QString());
    if (!form42 && buyer && buyer->sabat.isEmpty()) set_text(r, s("msabat2"), buyer->shenaseh);
    // The invoice's own totals as the screen shows them. A longer invoice than the page holds
    // was warned of before printing; its totals still cover every line rather than leaving the
    // layout's placeholders on the page.
    qint64 deductions = 0, taxes = 0;
    for (const sales::sale_invoice_addition& a : inv.additions) {
        if (a.takhfif == 1) deductions += a.amount.rials();
        if (a.arzesh == 1) taxes += a.amount.rials();
    }
    const qint64 discounts = (deductions < 0 ? -deductions : deductions) + d.sum_takhfif.rials();
    set_text(r, s("sum_takhfif1"), whole(discounts));
    set_text(r, s("sum1"), d.sum_amount.format(true));
    set_text(r, s("sum_col1"), whole(d.sum_amount.rials() - (discounts < 0 ? -discounts : discounts)));
    set_text(r, s("sum_arzesh1"), whole(taxes));
    set_text(r, s("sum_col_col1"), d.sum_final.format(true));
    if (!form42) set_text(r, s("sum_name"), payable_in_words(d.sum_final.format(true)));
}

// ---- the three pages of form 45 (the second also form 52's unofficial one) and the unofficial
// page of form 53: the sales agent, the warehouse and each line's production number ----

enum class item_cell { code, barcode };

void fill_agent_page(report::report_run& r, const invoice_print_job& job, item_cell cell) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    fill_page_slots(
        d.line_rows(), 0, official_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            official_slot c = money_cells(l, k, job.queries.unit(l.part), money_of(l, l.sum_arzesh.rials()));
            if (cell == item_cell::barcode) c.part = job.queries.item_barcode(l.part.trimmed());
            c.part_name = last_chars(l.part_name, 50);
            c.quantity = whole(l.quantity);
            c.fee = whole(l.fee);
            c.amount1.clear();  // no column for the amount after discount
            put_official_slot(r, k, c);
            set_text(r, QStringLiteral("tolid%1").arg(k), l.expire_date);
        },
        [&](int k) {
            blank_official_slot(r, k);
            set_text(r, QStringLiteral("tolid%1").arg(k), QString());
        });
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    fill_official_buyer(r, job, buyer_id::sabat);
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("mmobile2"), buyer ? buyer->mobile : QString());
    set_text(r, s("mfax2"), buyer ? buyer->fax1 + QStringLiteral("  ") + buyer->fax2 : QString());
    if (d.line_rows() > official_slots) {
        official_printed_sums(r);
    } else {
        qint64 shares = 0, taxes = 0;
        for (const sales::sale_invoice_line& l : inv.lines) shares += l.sample1.rials();
        for (const sales::sale_invoice_addition& a : inv.additions)
            if (a.arzesh == 1) taxes += a.amount.rials();
        set_text(r, s("sum_takhfif1"), whole(d.sum_takhfif.rials() + shares));
        set_text(r, s("sum1"), d.sum_amount.format(true));
        set_text(r, s("sum_arzesh1"), whole(taxes));
        set_text(r, s("sum_col_col1"), d.sum_final.format(true));
    }
    set_text(r, s("msayer"), inv.num_barnameh);
    set_text(r, s("mattach"), inv.attach);
    set_text(r, s("sum_name"), payable_in_words(d.sum_final.format(true)));
    set_text(r, s("mvisitor_name"), inv.person_sale_name);
    set_text(r, s("mstock_name"), inv.stock_name);
}

}  // namespace

void register_family_forms() {
    for (auto [name, cell] : {std::pair{"sale_sanad_num47_REP", item_cell::code}, std::pair{"sale_sanad_num48_REP", item_cell::code},
                              std::pair{"sale_sanad_num49_REP", item_cell::code}, std::pair{"sale_sanad_num53_REP", item_cell::barcode}}) {
        invoice_layout_decl d;
        d.layout = s(name);
        d.start = [cell](report::report_run& r, const invoice_print_job& j) { fill_agent_page(r, j, cell); };
        d.logo = invoice_logo::factor_file;
        d.line_capacity = official_slots;
        // The line grid goes back to its first row when the invoice fits, else rests on the tenth.
        d.rest = {.short_goes_first = true};
        add_invoice_layout(std::move(d));
    }
    for (auto [name, kind] : {std::pair{"sale_sanad_num42_REP", overlay::form42}, std::pair{"sale_sanad_num65_REP", overlay::form65},
                              std::pair{"sale_sanad_num52_REP", overlay::form52}}) {
        invoice_layout_decl d;
        d.layout = s(name);
        d.start = [kind](report::report_run& r, const invoice_print_job& j) { fill_overlay(r, j, kind); };
        d.logo = invoice_logo::none;
        d.line_capacity = overlay_slots;
        // Form 65 moves on once more after its ninth slot: the grid rests on the tenth line.
        if (kind == overlay::form65) d.rest = {.line_row = overlay_slots + 1};
        add_invoice_layout(std::move(d));
    }
    constexpr int form59_slots = 7;
    const std::pair<const char*, page_style> pages[] = {
        {"sale_sanad_num56_REP", {official_slots, 60, false, false, true, true}},
        {"sale_sanad_num57_REP", {official_slots, 60, false, true, false, true}},
        {"sale_sanad_num58_REP", {official_slots, 60, false, true, false, false}},
        {"sale_sanad_num62_REP", {form59_slots, 80, true, false, true, true}},
        {"sale_sanad_num63_REP", {form59_slots, 80, true, false, false, true}},
        {"sale_sanad_num64_REP", {form59_slots, 80, true, false, false, false}},
    };
    for (const auto& [name, style] : pages) {
        invoice_layout_decl d;
        d.layout = s(name);
        d.start = [style](report::report_run& r, const invoice_print_job& j) { fill_data_page(r, j, style); };
        d.logo = invoice_logo::factor_file;
        d.line_capacity = style.slot_count;
        add_invoice_layout(std::move(d));
    }
    for (auto [stem, code] : {std::pair{"sale_sanad_num54", item_code::barcode}, std::pair{"sale_sanad_num55", item_code::latin}})
        for (int page = 0; page < 3; ++page) {
            invoice_layout_decl d;
            d.layout = QString::fromLatin1(stem) + (page == 0 ? QString() : QStringLiteral("_%1").arg(page + 1)) +
                       QStringLiteral("_REP");
            d.start = [page, code](report::report_run& r, const invoice_print_job& j) { fill_form54_page(r, j, page, code); };
            d.logo = invoice_logo::factor_file;
            // The three pages hold thirty lines; the print rules warn before a longer invoice, and
            // before one of more than ten lines where the first page prints alone, so the pages
            // declare no limit of their own.
            // The lines grid rests on the page's last line, or on its first row when the invoice
            // ends on the page (the third page always ends it); the additions on their first row.
            d.rest = page == 2 ? invoice_layout_decl::print_rest{.line_row = 1}
                               : invoice_layout_decl::print_rest{.line_row = 10 * (page + 1), .short_goes_first = true};
            add_invoice_layout(std::move(d));
        }
}

}  // namespace printing
