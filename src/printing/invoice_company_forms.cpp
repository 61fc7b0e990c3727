// Fixed-slot invoice sheets of client firms. Every control stands in the page header; the start
// procedure fills the whole page at once: seller and buyer blocks, numbered line slots, one
// totals row. A page that a continuation page follows (or whose invoice has more lines than it
// holds) hides its payment terms and remarks and shows the sums of its own printed cells under
// "جمع صفحه"; the last page shows the invoice screen's totals under "جمع كل".
#include "printing/invoice_company_forms.h"

#include "library/amount_words.h"
#include "library/field_types.h"
#include "platform/report/number_format.h"
#include "printing/invoice_list_forms.h"
#include "printing/invoice_official_forms.h"

namespace printing {

namespace {

QString s(const char* latin) {
    return QString::fromLatin1(latin);
}
QString n(const char* stem, int k, const char* tail = "") {
    return QString::fromLatin1(stem) + QString::number(k) + QString::fromLatin1(tail);
}

const QChar zwnj(0x200C);

// ---- numbers ----

qint64 rial_power(int places) {
    qint64 p = 1;
    for (int i = 0; i < places; ++i) p *= 10;
    return p;
}

}  // namespace

vat_row first_vat_row(const sales::sale_invoice& inv) {
    for (const sales::sale_invoice_addition& a : inv.additions)
        if (!a.name.trimmed().isEmpty() && a.arzesh == 1) return {a.percent_add.units(), a.mabna};
    return {};
}

qint64 line_tax_at(const sales::sale_invoice_line& l, const vat_row& vat, invoice_print_queries& q, bool half_even) {
    if (vat.rate_units == 0) return 0;
    const line_money untaxed = money_of(l, 0);
    const qint64 base = vat.basis == 2 ? untaxed.amount : untaxed.net;
    const auto exempt = q.item_vat_exempt(l.part);
    if (!exempt || *exempt) return 0;
    const __int128 num = __int128(base) * vat.rate_units, den = __int128(100) * core::rate::one;
    return half_even ? div_half_even(num, den) : div_floor(num, den);
}

// ---- the slot cells ----

// Slot k's cells; `amount` names the amount-before-discount cell (form 46 names those of slots
// 11 to 15 `amount110` … `amount150`, as `amount11` is slot 1's net cell).
QString wide_amount_cell(int k) {
    return k <= 10 ? n("amount", k) : n("amount1", k - 10, "0");
}

void put_wide_slot(report::report_run& r, int k, const official_slot& c) {
    set_text(r, n("radif", k), c.radif);
    set_text(r, n("part", k), c.part);
    set_text(r, n("part_name", k), c.part_name);
    set_text(r, n("quantity", k), c.quantity);
    set_text(r, n("vaheed", k), c.vaheed);
    set_text(r, n("fee", k), c.fee);
    set_text(r, wide_amount_cell(k), c.amount);
    set_text(r, n("takhfif", k), c.takhfif);
    set_text(r, n("amount", k, "1"), c.amount1);
    set_text(r, n("sum2", k), c.sum2);
    set_text(r, n("amount", k, "2"), c.amount2);
}

// Empties a slot; its tax cell keeps the layout's own blank.
void blank_wide_slot(report::report_run& r, int k) {
    for (const QString& name :
         {n("radif", k), n("part", k), n("part_name", k), n("quantity", k), n("vaheed", k), n("fee", k),
          wide_amount_cell(k), n("takhfif", k), n("amount", k, "1"), n("amount", k, "2")})
        set_text(r, name, QString());
}

// The five totals as sums of the printed cells of slots 1 to `slot_count`.
void wide_printed_sums(report::report_run& r, int slot_count) {
    auto column = [&r, slot_count](const std::function<QString(int)>& name) {
        qint64 sum = 0;
        for (int k = 1; k <= slot_count; ++k)
            if (r.has_control(name(k))) sum += printed_whole(r.ctl(name(k)).text);
        return whole(sum);
    };
    set_text(r, s("sum1"), column(wide_amount_cell));
    set_text(r, s("sum_takhfif1"), column([](int k) { return n("takhfif", k); }));
    set_text(r, s("sum_col1"), column([](int k) { return n("amount", k, "1"); }));
    set_text(r, s("sum_arzesh1"), column([](int k) { return n("sum2", k); }));
    set_text(r, s("sum_col_col1"), column([](int k) { return n("amount", k, "2"); }));
}

// The buyer block; `msabat2` shows the registration number, or the national identifier when it
// has none, or both joined by " / ".
void fill_wide_buyer(report::report_run& r, const invoice_print_job& job, buyer_ids ids) {
    const QString code = job.data.invoice.person.trimmed();
    const auto p = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    const buyer_row row = p.value_or(buyer_row{});
    set_text(r, s("maddress2"), row.address);
    set_text(r, s("mcode2"), row.economy);
    set_text(r, s("mpost2"), row.post_code);
    set_text(r, s("mostan2"), row.ostan);
    set_text(r, s("mcity2"), row.city);
    set_text(r, s("mcityastan2"), QString());
    QString id;
    if (p && ids == buyer_ids::both)
        id = row.shenaseh + QStringLiteral(" / ") + row.sabat;
    else if (p)
        id = ids == buyer_ids::sabat_else_shenaseh && row.sabat.isEmpty() ? row.shenaseh : row.sabat;
    set_text(r, s("msabat2"), id);
    set_text(r, s("mperson2"), p ? buyer_name(*p) : QString());
    set_text(r, s("mtel2"), code.isEmpty() ? QString() : job.queries.first_tel(code));
}

void lay_notes_box(report::report_run& r, const invoice_print_job& job) {
    if (!r.has_control(s("TextBox1"))) return;
    report::control& box = r.ctl(s("TextBox1"));
    if (r.has_control(s("attach1"))) {
        const report::control& cell = r.ctl(s("attach1"));
        box.left = cell.left;
        box.top = cell.top;
        box.width = cell.width;
        box.height = cell.height;
    }
    box.align = report::h_align::center;
    box.text = zwnj + job.data.invoice.attach;
}

namespace {

void fill_head(report::report_run& r, const invoice_print_job& job) {
    fill_official_seller(r, job);
    fill_official_invoice_fields(r, job);
}

// ---- forms 37 (three pages), 36 and 32 ----

enum class slot_style { form37, form36, form32 };

// Lines page × 10 + 1 … page × 10 + 10 in the ten slots; returns nothing, the totals follow.
void fill_ten_slots(report::report_run& r, const invoice_print_job& job, int page, slot_style style) {
    const sales::sale_invoice& inv = job.data.invoice;
    fill_page_slots(
        job.data.line_rows(), page, official_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            const line_money m = money_of(l, l.sum_arzesh.rials());
            official_slot c = money_cells(l, entry + 1, job.queries.unit(l.part), m);
            switch (style) {
                case slot_style::form37: {
                    QString text = last_chars(l.part_name, 45);
                    if (!l.dish.trimmed().isEmpty()) text += QStringLiteral(" - ") + l.dish.trimmed();
                    if (!l.description.trimmed().isEmpty()) text += QStringLiteral(" - ") + l.description.trimmed();
                    c.part_name = text;
                    c.quantity = by_fraction(l.quantity);
                    c.fee = derived_unit_price(m.amount, l.quantity);
                    break;
                }
                case slot_style::form36:
                    c.part_name = last_chars(l.part_name, 60);
                    c.quantity = by_fraction(l.quantity);
                    c.fee = whole(l.fee);
                    break;
                case slot_style::form32:
                    c.part_name = last_chars(l.part_name, 35);
                    c.quantity = whole(l.quantity);
                    c.fee = derived_unit_price(m.amount, l.quantity);
                    break;
            }
            put_wide_slot(r, k, c);
        },
        [&](int k) { blank_wide_slot(r, k); });
}

void fill_form37_page(report::report_run& r, const invoice_print_job& job, int page) {
    const bool continued = job.data.line_rows() > (page + 1) * official_slots;
    if (continued) mark_continued(r);
    fill_head(r, job);
    fill_ten_slots(r, job, page, slot_style::form37);
    fill_wide_buyer(r, job, buyer_ids::sabat);
    if (continued)
        wide_printed_sums(r, official_slots);
    else
        screen_totals(r, job);
}

void fill_form36(report::report_run& r, const invoice_print_job& job) {
    const bool continued = job.data.line_rows() > official_slots;
    if (continued) mark_continued(r);
    fill_head(r, job);
    fill_ten_slots(r, job, 0, slot_style::form36);
    fill_wide_buyer(r, job, buyer_ids::sabat);
    if (continued)
        wide_printed_sums(r, official_slots);
    else
        screen_totals(r, job);
}

void fill_form32(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    const bool continued = d.line_rows() > official_slots;
    if (continued) {
        mark_continued(r);
        if (r.has_control(s("page"))) r.ctl(s("page")).visible = true;
    }
    fill_head(r, job);
    fill_ten_slots(r, job, 0, slot_style::form32);
    fill_wide_buyer(r, job, buyer_ids::sabat);
    if (continued) {
        wide_printed_sums(r, official_slots);
    } else {
        // The discount-type deductions of the additions raise the discount total, whatever their sign.
        qint64 deductions = 0, taxes = 0;
        for (const sales::sale_invoice_addition& a : d.invoice.additions) {
            if (a.takhfif == 1) deductions += a.amount.rials();
            if (a.arzesh == 1) taxes += a.amount.rials();
        }
        const qint64 discount = d.sum_takhfif.rials() + (deductions < 0 ? -deductions : deductions);
        set_text(r, s("sum_takhfif1"), whole(discount));
        set_text(r, s("sum1"), whole(d.sum_amount.rials()));
        set_text(r, s("sum_col1"), whole(d.sum_amount.rials() - discount));
        set_text(r, s("sum_arzesh1"), whole(taxes));
        set_text(r, s("sum_col_col1"), d.sum_final.format(true));
    }
    // Prepayment and the balance left, in figures and in words, for every invoice.
    const qint64 prepaid = d.invoice.pish_par.rials();
    const qint64 balance = d.sum_final.rials() - prepaid;
    set_text(r, s("pish"), whole(prepaid));
    set_text(r, s("pish_desc"), amount_in_words(prepaid) + QStringLiteral(" ريال "));
    set_text(r, s("sum_sum_col"), whole(balance));
    set_text(r, s("sum_sum_col_desc"), amount_in_words(balance) + QStringLiteral(" ريال "));
}

// ---- form 33: fourteen lines, the screen's totals, additions and the buyer's balance ----

constexpr int form33_slots = 14;

void fill_form33(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    fill_page_slots(
        d.line_rows(), 0, form33_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            set_text(r, n("radif", k), QString::number(k));
            set_text(r, n("part_name", k), l.part_name);
            set_text(r, n("part", k), l.part);
            set_text(r, n("quantity", k), whole(l.quantity));
            set_text(r, n("fee", k), whole(l.fee));
            set_text(r, n("amount", k), whole(l.amount.rials()));
            set_text(r, n("attach", k), l.description);
        },
        [&](int k) {
            for (const char* stem : {"radif", "part_name", "part", "quantity", "fee", "amount", "attach"})
                set_text(r, n(stem, k), QString());
        });
    set_text(r, s("sum1"), d.sum_amount.format(true));
    set_text(r, s("sum2"), d.sum_sayer.format(true));
    set_text(r, s("sum3"), d.sum_final.format(true));
    set_text(r, s("sum_name"), payable_in_words(whole(d.sum_final.rials())));
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("maddress2"), buyer ? buyer->address : QString());
    set_text(r, s("mcode2"), buyer ? buyer->economy : QString());
    set_text(r, s("mfax2"), buyer ? buyer->fax2 + u'-' + buyer->fax1 : QString());
    set_text(r, s("mpost2"), buyer ? buyer->post_code : QString());
    set_text(r, s("MPERSON2"), buyer ? buyer_name(*buyer) : QString());
    set_text(r, s("mtel2"), code.isEmpty() ? QString() : job.queries.first_tel(code));
    fill_list_additions(r, job, 5);
    const QString account = buyer ? buyer->hasab.trimmed() : QString();
    const auto balance = account.isEmpty() ? std::nullopt : job.queries.account_balance_size(account);
    set_text(r, s("mdebit"), balance ? whole(*balance) : QString());
}

// ---- form 35: the seven-line overlay ----

constexpr int overlay_slots = 7;

void fill_form35(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    // The value-added-tax row's amount is spread over the lines in proportion to their amounts:
    // the first named tax row's share of the invoice's amount total. Without a total there is
    // nothing to spread it over, and the lines print no tax.
    qint64 vat = 0;
    bool has_vat = false;
    for (const sales::sale_invoice_addition& a : inv.additions)
        if (!a.name.trimmed().isEmpty() && a.arzesh == 1) {
            vat = a.amount.rials();
            has_vat = true;
            break;
        }
    const qint64 total = d.sum_amount.rials();
    fill_page_slots(
        d.line_rows(), 0, overlay_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            const qint64 amount = l.amount.rials(), own = l.takhfif.rials(), share = l.sample1.rials();
            qint64 tax = has_vat && vat != 0 && total != 0 ? div_half_even(__int128(amount) * vat, total) : 0;
            const auto exempt = job.queries.item_vat_exempt(l.part);
            if (!exempt || *exempt) tax = 0;
            official_slot c;
            c.radif = QString::number(k);
            c.part_name = last_chars(l.part_name, 35);
            c.part = l.part;
            c.quantity = whole(l.quantity);
            c.amount = whole(amount + own);
            c.fee = derived_unit_price(amount + own, l.quantity);
            c.takhfif = whole(share + own);
            c.amount1 = whole(amount - share);
            c.vaheed = exempt ? job.queries.unit(l.part) : QString();
            c.sum2 = whole(tax);
            c.amount2 = whole(amount - share + tax);
            put_wide_slot(r, k, c);
        },
        [&](int k) { blank_wide_slot(r, k); });
    set_text(r, s("MDATE"), date_text(inv.date));
    fill_wide_buyer(r, job, buyer_ids::sabat);
    // Invoices the screen counts as short (up to ten lines) print its totals; longer ones the
    // sums of the seven printed slots.
    if (d.line_rows() > official_slots) {
        wide_printed_sums(r, overlay_slots);
        return;
    }
    qint64 deductions = 0, taxes = 0;
    for (const sales::sale_invoice_addition& a : inv.additions) {
        if (a.takhfif == 1) deductions += a.amount.rials();
        if (a.arzesh == 1) taxes += a.amount.rials();
    }
    const qint64 abs_deductions = deductions < 0 ? -deductions : deductions;
    const qint64 shown_discount = d.sum_takhfif.rials();
    set_text(r, s("sum_takhfif1"), whole(shown_discount + abs_deductions));
    set_text(r, s("sum1"), whole(total + (shown_discount < 0 ? -shown_discount : shown_discount)));
    set_text(r, s("sum_col1"), whole(total - abs_deductions));
    set_text(r, s("sum_arzesh1"), whole(taxes));
    set_text(r, s("sum_col_col1"), d.sum_final.format(true));
}

// ---- form 40: three pages of ten lines ----

void fill_form40_page(report::report_run& r, const invoice_print_job& job, int page) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    const bool continued = d.line_rows() > (page + 1) * official_slots;
    if (continued) mark_continued(r);
    fill_official_seller(r, job);
    // The first page taxes each line at the rate of the first named value-added-tax row, on the
    // amount (basis 2) or on the net; items outside the tax, or unknown, pay none. The later
    // pages print the tax stored with the line.
    const vat_row vat = first_vat_row(inv);
    fill_page_slots(
        d.line_rows(), page, official_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            qint64 tax = l.sum_arzesh.rials();
            if (page == 0) tax = line_tax_at(l, vat, job.queries);
            official_slot c = money_cells(l, entry + 1, job.queries.unit(l.part), money_of(l, tax));
            c.part_name = last_chars(l.part_name, 60);
            c.quantity = whole_or_decimal(l.quantity);
            c.fee = whole(l.fee);
            put_wide_slot(r, k, c);
        },
        [&](int k) { blank_wide_slot(r, k); });
    set_text(r, s("taxid"), inv.taxid);
    fill_official_invoice_fields(r, job);
    fill_wide_buyer(r, job, buyer_ids::sabat_else_shenaseh);
    if (continued)
        wide_printed_sums(r, official_slots);
    else
        screen_totals(r, job);
}

// ---- the form-44 sheets: ten, five and fifteen lines ----

void fill_form44_sheet(report::report_run& r, const invoice_print_job& job, int slot_count) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    lay_notes_box(r, job);
    fill_official_seller(r, job);
    set_text(r, s("mgharar"), inv.lines.empty() ? QString() : inv.lines.front().gharar);
    line_money running;
    fill_page_slots(
        d.line_rows(), 0, slot_count,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            const line_money m = money_of(l, l.sum_arzesh.rials());
            official_slot c = money_cells(l, k, job.queries.unit(l.part), m);
            const QString name = last_chars(l.part_name, 40);
            // The ten-line sheet starts each item name with a zero-width non-joiner; the
            // five-line sheet prints the line's remark where the others print the item code.
            c.part_name = slot_count == official_slots ? zwnj + name : name;
            if (slot_count == 5) c.part = l.description;
            c.quantity = pointed_quantity(l.quantity);
            c.fee = whole(l.fee);
            put_wide_slot(r, k, c);
            running.amount += m.amount;
            running.discount += m.discount;
            running.net += m.net;
            running.tax += m.tax;
            running.total += m.total;
        },
        [&](int k) { blank_wide_slot(r, k); });
    set_text(r, s("taxid"), inv.taxid);
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    fill_wide_buyer(r, job, buyer_ids::both);
    if (d.line_rows() <= slot_count) {
        screen_totals(r, job);
    } else if (slot_count == 15) {
        // The fifteen-line sheet adds up the exact figures of the lines it printed.
        set_text(r, s("sum1"), whole(running.amount));
        set_text(r, s("sum_takhfif1"), whole(running.discount));
        set_text(r, s("sum_col1"), whole(running.net));
        set_text(r, s("sum_arzesh1"), whole(running.tax));
        set_text(r, s("sum_col_col1"), whole(running.total));
    } else {
        wide_printed_sums(r, slot_count);
    }
    if (r.has_control(s("sum_name")) && r.has_control(s("sum_col_col1")))
        set_text(r, s("sum_name"), payable_in_words(r.ctl(s("sum_col_col1")).text));
}

}  // namespace

QString derived_unit_price(qint64 amount, core::quantity quantity) {
    if (quantity.units() == 0) return {};
    // amount / (units / 10^6) in hundredths.
    const qint64 hundredths =
        div_half_even(__int128(amount) * 100 * rial_power(core::quantity::scale), quantity.units());
    return report::format_value(fields::units_text(hundredths, 2), QStringLiteral("###,###"));
}

QString pointed_quantity(core::quantity quantity) {
    if (quantity.units() == 0) return {};
    return whole_or_decimal(quantity);
}

void register_company_forms() {
    auto form = [](const char* name, invoice_fill fill, int lines, invoice_logo logo = invoice_logo::factor_file,
                   int additions = 0) {
        invoice_layout_decl d;
        d.layout = s(name);
        d.start = std::move(fill);
        d.logo = logo;
        d.line_capacity = lines;
        d.addition_capacity = additions;
        add_invoice_layout(std::move(d));
    };
    // The three-page sets hold thirty lines; the print rules warn before a longer invoice, so
    // their pages declare no limit of their own.
    for (int page = 0; page < 3; ++page) {
        const QString suffix = page == 0 ? QString() : QStringLiteral("_%1").arg(page + 1);
        form(
            QStringLiteral("sale_sanad_num37%1_REP").arg(suffix).toLatin1().constData(),
            [page](report::report_run& r, const invoice_print_job& j) { fill_form37_page(r, j, page); }, 0);
        form(
            QStringLiteral("sale_sanad_num40%1_REP").arg(suffix).toLatin1().constData(),
            [page](report::report_run& r, const invoice_print_job& j) { fill_form40_page(r, j, page); }, 0);
    }
    // Form 40: a page rests on its last line; the page the invoice ends on (the third always)
    // puts both grids back on their first rows, a page that more pages follow leaves the
    // additions alone.
    set_invoice_print_rest(QStringLiteral("sale_sanad_num40_REP"), {.line_row = 10, .set_page = true});
    set_invoice_print_rest(QStringLiteral("sale_sanad_num40_2_REP"), {.line_row = 20, .set_page = true});
    set_invoice_print_rest(QStringLiteral("sale_sanad_num40_3_REP"), {.line_row = 1});
    // Form 37 likewise, on every page: the page that prints the grand totals puts both grids
    // back on their first rows, a page of page totals rests on its last line.
    for (int page = 0; page < 3; ++page)
        set_invoice_print_rest(page == 0 ? QStringLiteral("sale_sanad_num37_REP")
                                         : QStringLiteral("sale_sanad_num37_%1_REP").arg(page + 1),
                               {.line_row = official_slots * (page + 1), .set_page = true});
    form("sale_sanad_num36_REP", fill_form36, official_slots);
    // Form 36 is one such page.
    set_invoice_print_rest(QStringLiteral("sale_sanad_num36_REP"), {.set_page = true});
    form("sale_sanad_num32_REP", fill_form32, official_slots);
    form("sale_sanad_num33_REP", fill_form33, form33_slots, invoice_logo::factor_file, 5);
    form("sale_sanad_num35_REP", fill_form35, overlay_slots, invoice_logo::none);
    form(
        "sale_sanad_num44_REP", [](report::report_run& r, const invoice_print_job& j) { fill_form44_sheet(r, j, 10); },
        10);
    form(
        "sale_sanad_num45_REP", [](report::report_run& r, const invoice_print_job& j) { fill_form44_sheet(r, j, 5); },
        5);
    form(
        "sale_sanad_num46_REP", [](report::report_run& r, const invoice_print_job& j) { fill_form44_sheet(r, j, 15); },
        15);
}

}  // namespace printing
