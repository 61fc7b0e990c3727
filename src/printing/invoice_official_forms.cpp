// The official invoice forms 22, 25 (with its two continuation pages), 26 and 27.
#include "printing/invoice_official_forms.h"

#include <cstdlib>

#include "library/field_types.h"
#include "platform/report/number_format.h"

namespace printing {

namespace {

QString s(const char* latin) {
    return QString::fromLatin1(latin);
}
// The number goes between stem and tail with no separator: n("amount", 3, "1") gives amount31, the
// net cell of slot 3. The names stay distinct only up to ten slots, since an eleventh slot's
// amount11 would be the same control as the net cell of slot 1.
QString n(const char* stem, int k, const char* tail = "") {
    return QString::fromLatin1(stem) + QString::number(k) + QString::fromLatin1(tail);
}

const QStringList payment_blocks_25 = {s("page1"), s("page2"), s("page3"), s("page4"), s("page5"),
                                       s("page6"), s("page7"), s("attach")};

// The invoice-level discounts (additions marked as discounts) and the tax rows of the additions.
struct addition_sums {
    qint64 discounts = 0;
    qint64 taxes = 0;
};
// The two flags are tested separately, so a row carrying both counts in both sums and a row with
// neither is left out. Amounts keep their stored sign here; form 25 takes the absolute value of
// the discounts where it prints them.
addition_sums sum_additions(const sales::sale_invoice& inv) {
    addition_sums a;
    for (const sales::sale_invoice_addition& row : inv.additions) {
        if (row.takhfif == 1) a.discounts += row.amount.rials();
        if (row.arzesh == 1) a.taxes += row.amount.rials();
    }
    return a;
}

// The unit price of a continuation page: (amount + discount) / quantity to two places, printed
// whole; a quantity of 0 leaves the cell empty.
QString derived_fee(qint64 gross, core::quantity q) {
    // Besides leaving the cell empty, this keeps the division below from having a zero divisor.
    if (q.units() == 0) return {};
    // gross / (units / 10^6) in hundredths, rounded half away from zero.
    const __int128 num = __int128(gross) * 100000000, den = q.units();
    // The rounding works on magnitudes because integer division truncates toward zero, so adding a
    // half would round negative values the wrong way. The 128-bit type is needed as gross times
    // 10^8 passes the 64-bit range from about 92 billion rials.
    const __int128 num_abs = num < 0 ? -num : num, den_abs = den < 0 ? -den : den;
    // Computes num / den + 1/2 in whole numbers. A gross of 1 over a quantity of 8 gives num
    // 100000000 and den 8000000, so (200000000 + 8000000) / 16000000 = 13 hundredths, that is
    // 0.125 rounded to 0.13.
    __int128 h = (2 * num_abs + den_abs) / (2 * den_abs);
    // Puts back the sign dropped above: the result is negative when exactly one of gross and
    // quantity is.
    if ((num < 0) != (den < 0)) h = -h;
    return report::format_value(fields::units_text(qint64(h), 2), QStringLiteral("###,###"));
}

// ---- form 25 and its continuation pages ----

void fill_form25_page(report::report_run& r, const invoice_print_job& job, int page) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    const int lines = d.line_rows();
    // The page number counts from 0, so page 1 has ten lines before it and page 2 has twenty.
    const int before = page * official_slots;  // lines of the earlier pages
    // With 25 lines, pages 0 and 1 are not last (25 > 10, 25 > 20) and page 2 is (25 <= 30). A
    // page past the end of a short invoice also counts as last and prints the invoice totals, and
    // page 2 of an invoice longer than thirty lines does not.
    const bool last = lines <= before + official_slots;
    if (!last) {
        hide(r, payment_blocks_25);
        set_text(r, s("sum_col_title"), QStringLiteral("جمع صفحه"));
    }
    set_text(r, s("taxid"), inv.taxid);
    fill_official_seller(r, job);
    qint64 sum_amount = 0, sum_after = 0;
    // The first callback gets the line's index in the whole invoice and the slot on this page, the
    // second a slot with no line. Cell names use the slot, while the printed number uses the
    // index, so numbering runs on across the pages.
    fill_page_slots(
        lines, page, official_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            const qint64 a = l.amount.rials(), t = l.takhfif.rials(), share = l.sample1.rials(),
                         tax = l.sum_arzesh.rials();
            official_slot c;
            c.radif = QString::number(entry + 1);
            c.part = l.part;
            c.part_name = first_chars(l.part_name, 50);
            c.quantity = whole(l.quantity);
            c.vaheed = job.queries.unit(l.part);
            c.takhfif = whole(t + share);
            c.sum2 = whole(tax);
            // The first page prints the stored amount, the continuation pages the amount with the
            // line discount added back. For amount 1000, discount 100, share 50 and tax 90, page 0
            // prints 1000, 900 and 990 as amount, net and total, and a later page 1100, 950 and
            // 1040; the discount cell is 150 on both.
            if (page == 0) {
                c.fee = whole(l.fee);
                c.amount = whole(a);
                c.amount1 = whole(a - t);
                c.amount2 = whole(a - t + tax);
            } else {
                c.fee = derived_fee(a + t, l.quantity);
                c.amount = whole(a + t);
                c.amount1 = whole(a - share);
                c.amount2 = whole(a - share + tax);
            }
            // These sums cover only the lines on this page. They are printed only when page 0 is
            // also the last page, where they cover the whole invoice.
            sum_amount += a;
            sum_after += a - t;
            put_official_slot(r, k, c);
        },
        [&](int k) { blank_official_slot(r, k); });
    fill_official_invoice_fields(r, job);
    fill_official_buyer(r, job, buyer_id::shenaseh, missing_buyer_name::as_stored);
    // The page sums are read back from the slot controls, so this must come after the slots are
    // filled. The return keeps the invoice-wide totals off a page that is followed by another.
    if (!last) {
        official_printed_sums(r);
        return;
    }
    const addition_sums add = sum_additions(inv);
    const QString total_format = QStringLiteral("###,###,###");
    set_text(r, s("sum_arzesh1"), report::format_value(QString::number(add.taxes), total_format));
    set_text(r, s("sum_col_col1"), whole(d.sum_final.rials()));
    const qint64 shown_discount = d.sum_takhfif.rials();
    if (page == 0) {
        set_text(r, s("sum1"), whole(sum_amount));
        set_text(r, s("sum_col1"), whole(sum_after));
        // The additions' discounts are added by magnitude, so a stored -200 with line discounts of
        // 300 prints 500 rather than 100.
        set_text(r, s("sum_takhfif1"),
                 report::format_value(QString::number(std::llabs(add.discounts) + shown_discount), total_format));
    } else {
        const qint64 gross = d.sum_amount.rials();
        // The totals here come from the whole invoice, not from this page's slots, because the
        // last continuation page closes the invoice.
        set_text(r, s("sum1"), whole(gross + std::llabs(shown_discount)));
        set_text(r, s("sum_takhfif1"), whole(shown_discount + std::llabs(add.discounts)));
        set_text(r, s("sum_col1"), whole(gross - std::llabs(add.discounts)));
        // Replaces the text set before the branch, so continuation pages show the tax total in the
        // format of whole().
        set_text(r, s("sum_arzesh1"), whole(add.taxes));
    }
}

// ---- forms 22, 26 and 27: one page, ten lines ----

void fill_form22(report::report_run& r, const invoice_print_job& job) {
    const sales::sale_invoice& inv = job.data.invoice;
    fill_official_seller(r, job);
    // Totals are summed from the line values rather than read back from the cells, and their order
    // must match both v in the slot callback and the totals names below.
    qint64 sums[5] = {0, 0, 0, 0, 0};
    fill_page_slots(
        job.data.line_rows(), 0, official_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            const qint64 a = l.amount.rials(), t = l.takhfif.rials(), tax = l.sum_arzesh.rials();
            official_slot c;
            c.radif = QString::number(k);
            c.part = l.part;
            // Keeps the end of a long name, where form 25 keeps its beginning.
            c.part_name = last_chars(l.part_name, 60);
            c.quantity = by_fraction(l.quantity);
            c.vaheed = job.queries.unit(l.part);
            c.fee = by_fraction(l.fee);
            c.amount = whole(a);
            c.takhfif = whole(t);
            c.amount1 = whole(a - t);
            c.sum2 = report::format_value(QString::number(tax), QStringLiteral("###,###.##"));
            c.amount2 = whole(a - t + tax);
            // Amount, discount, net, tax and total, in the order of totals: a new column has to be
            // added to both arrays, to sums and to the loop bounds.
            const qint64 v[5] = {a, t, a - t, tax, a - t + tax};
            for (int i = 0; i < 5; ++i) sums[i] += v[i];
            put_official_slot(r, k, c);
        },
        [&](int k) { blank_official_slot(r, k); });
    const char* totals[5] = {"sum1", "sum_takhfif1", "sum_col1", "sum_arzesh1", "sum_col_col1"};
    for (int i = 0; i < 5; ++i) set_text(r, s(totals[i]), whole(sums[i]));
    fill_official_invoice_fields(r, job);
    fill_official_buyer(r, job, buyer_id::sabat, missing_buyer_name::as_stored);
}

// Forms 26 and 27 print the amount before discount as amount + discount, and subtract only the
// line's share of the invoice-level discounts after it.
void fill_share_slots(report::report_run& r, const invoice_print_job& job, bool form26) {
    const sales::sale_invoice& inv = job.data.invoice;
    const official_names names{form26};
    fill_page_slots(
        job.data.line_rows(), 0, official_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            const qint64 a = l.amount.rials(), t = l.takhfif.rials(), share = l.sample1.rials(),
                         tax = l.sum_arzesh.rials();
            official_slot c;
            c.radif = QString::number(k);
            // Form 26 reuses two cells: the item code cell carries the lot number and the unit
            // cell the expiry date, which goes to the control named with the extra 1 through
            // names.
            if (form26) {
                c.part_name = last_chars(l.part_name, 30);
                c.part = l.lot_number;
                c.vaheed = l.expire_date;
            } else {
                c.part_name = last_chars(l.part_name, 40);
                c.part = l.part;
                c.vaheed = job.queries.unit(l.part);
            }
            c.quantity = whole(l.quantity);
            c.fee = whole(l.fee);
            // The printed cells add up: amount 900, discount 100, share 50 and tax 81 give 1000
            // before discount, 150 discount, 850 net and 931 total.
            c.amount = whole(a + t);
            c.takhfif = whole(t + share);
            c.amount1 = whole(a - share);
            c.sum2 = whole(tax);
            c.amount2 = whole(a - share + tax);
            put_official_slot(r, k, c, names);
        },
        [&](int k) { blank_official_slot(r, k, names); });
    // Reads the cells just written, so it has to stay after the slot loop.
    official_printed_sums(r, names);
}

void fill_form26(report::report_run& r, const invoice_print_job& job) {
    const sales::sale_invoice& inv = job.data.invoice;
    fill_official_seller(r, job);
    fill_share_slots(r, job, true);
    fill_official_invoice_fields(r, job);
    // A zero number prints as an empty cell, not as 0.
    set_text(r, s("stock"), inv.sanad_stock == 0 ? QString() : QString::number(inv.sanad_stock));
    set_text(r, s("doctor"), inv.num_barnameh.trimmed());
    set_text(r, s("amal"), inv.num_distribute.trimmed());
    set_text(r, s("stand"), inv.name_driver.trimmed());
    fill_official_buyer(r, job, buyer_id::sabat, missing_buyer_name::as_stored);
}

void fill_form27(report::report_run& r, const invoice_print_job& job) {
    fill_official_seller(r, job);
    fill_share_slots(r, job, false);
    fill_official_invoice_fields(r, job);
    fill_official_buyer(r, job, buyer_id::sabat, missing_buyer_name::as_stored);
}

}  // namespace

void put_official_slot(report::report_run& r, int k, const official_slot& c, official_names names) {
    set_text(r, n("radif", k), c.radif);
    set_text(r, n("part", k), c.part);
    set_text(r, n("part_name", k), c.part_name);
    set_text(r, n("quantity", k), c.quantity);
    // For slot 3 the control is vaheed3, or vaheed31 where the layout prints a date. Blanking has
    // to choose the name the same way, or it would miss the cell that filling writes.
    set_text(r, names.date_in_unit_cell ? n("vaheed", k, "1") : n("vaheed", k), c.vaheed);
    set_text(r, n("fee", k), c.fee);
    set_text(r, n("amount", k), c.amount);
    set_text(r, n("takhfif", k), c.takhfif);
    set_text(r, n("amount", k, "1"), c.amount1);
    set_text(r, n("sum2", k), c.sum2);
    set_text(r, n("amount", k, "2"), c.amount2);
}

void blank_official_slot(report::report_run& r, int k, official_names names) {
    for (const QString& name : {n("radif", k), n("part", k), n("part_name", k), n("quantity", k),
                                names.date_in_unit_cell ? n("vaheed", k, "1") : n("vaheed", k), n("fee", k),
                                n("amount", k), n("takhfif", k), n("amount", k, "1"), n("amount", k, "2")})
        set_text(r, name, QString());
}

// Sums what is on the page, so the totals agree with the printed cells even where formatting has
// changed a value. The names argument is not used, as the unit cell is not a summed column.
void official_printed_sums(report::report_run& r, official_names) {
    auto column = [&r](const char* stem, const char* tail) {
        qint64 sum = 0;
        for (int k = 1; k <= official_slots; ++k) {
            const QString name = n(stem, k, tail);
            // A layout may lack some of the slot controls; those add nothing to the sum.
            if (r.has_control(name)) sum += printed_whole(r.ctl(name).text);
        }
        return sum;
    };
    set_text(r, s("sum1"), whole(column("amount", "")));
    set_text(r, s("sum_takhfif1"), whole(column("takhfif", "")));
    set_text(r, s("sum_col1"), whole(column("amount", "1")));
    set_text(r, s("sum_arzesh1"), whole(column("sum2", "")));
    set_text(r, s("sum_col_col1"), whole(column("amount", "2")));
}

void fill_official_seller(report::report_run& r, const invoice_print_job& job) {
    const auto c = job.queries.seller();
    // Without a company row a default row stands in, so the seller cells are still written, with
    // empty texts, instead of keeping the layout's own.
    const seller_row row = c.value_or(seller_row{});
    set_text(r, s("mperson1"), row.description1);
    set_text(r, s("mcode1"), row.economy);
    set_text(r, s("msabat1"), row.sabat);
    set_text(r, s("mostan1"), row.ostan);
    set_text(r, s("mcityastan1"), row.cityastan);
    set_text(r, s("mpost1"), row.post);
    set_text(r, s("mcity1"), row.city);
    set_text(r, s("maddress1"), row.address);
    set_text(r, s("mtel1"), row.tel);
}

void fill_official_buyer(report::report_run& r, const invoice_print_job& job, buyer_id id, missing_buyer_name missing) {
    const QString code = job.data.invoice.person.trimmed();
    // A blank buyer code skips the lookup and is treated like a code with no person row.
    const auto p = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    const buyer_row row = p.value_or(buyer_row{});
    set_text(r, s("maddress2"), row.address);
    set_text(r, s("mcode2"), row.economy);
    set_text(r, s("mpost2"), row.post_code);
    set_text(r, s("mostan2"), row.ostan);
    set_text(r, s("mcity2"), row.city);
    // The buyer row supplies no value for this cell, so it is cleared on purpose of not showing
    // the layout's text.
    set_text(r, s("mcityastan2"), QString());
    set_text(r, s("msabat2"), id == buyer_id::shenaseh ? row.shenaseh : row.sabat);
    if (p)
        set_text(r, s("mperson2"), buyer_name(*p));
    else if (missing == missing_buyer_name::empty)
        set_text(r, s("mperson2"), QString());
    // Depends only on the code, not on whether a person row was found, so a telephone can print
    // beside an empty buyer block.
    set_text(r, s("mtel2"), code.isEmpty() ? QString() : job.queries.first_tel(code));
}

void fill_official_invoice_fields(report::report_run& r, const invoice_print_job& job) {
    const sales::sale_invoice& inv = job.data.invoice;
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    set_text(r, s("attach"), inv.attach.trimmed());
}

// Unlike the slots of forms 26 and 27, this takes the stored amount as the figure before all
// discounts. Amount 1000 with share 50, line discount 100 and company discount 20 gives discount
// 170 and net 830; a tax of 83 makes the total 913. The caller chooses the tax.
line_money money_of(const sales::sale_invoice_line& l, qint64 tax) {
    line_money m;
    m.amount = l.amount.rials();
    m.discount = l.sample1.rials() + l.takhfif.rials() + l.takhfif_s.rials();
    m.net = m.amount - m.discount;
    m.tax = tax;
    m.total = m.net + tax;
    return m;
}

// Name, quantity and unit price stay empty for the caller to fill before put_official_slot, which
// writes every cell of the slot, empty ones included.
official_slot money_cells(const sales::sale_invoice_line& l, int number, const QString& unit, const line_money& m) {
    official_slot c;
    c.radif = QString::number(number);
    c.part = l.part;
    c.vaheed = unit;
    c.amount = whole(m.amount);
    c.takhfif = whole(m.discount);
    c.amount1 = whole(m.net);
    c.sum2 = whole(m.tax);
    c.amount2 = whole(m.total);
    return c;
}

void mark_continued(report::report_run& r) {
    hide(r, {s("page1"), s("page2"), s("page3"), s("page4"), s("page5"), s("page6"), s("page7"), s("attach")});
    set_text(r, s("sum_col_title"), QStringLiteral("جمع صفحه"));
}

void screen_totals(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    qint64 shares = 0, taxes = 0;
    for (const sales::sale_invoice_line& l : d.invoice.lines) shares += l.sample1.rials();
    for (const sales::sale_invoice_addition& a : d.invoice.additions)
        if (a.arzesh == 1) taxes += a.amount.rials();
    // The screen's total labels, which show nothing for 0.
    set_text(r, s("sum1"), whole(d.sum_amount.rials()));
    // The shares are added to the discount here and taken off the net below, so the first total
    // less the second equals the third: 1000 with discounts 100 and shares 50 gives 150 and 850.
    set_text(r, s("sum_takhfif1"), whole(d.sum_takhfif.rials() + shares));
    set_text(r, s("sum_col1"), whole(d.sum_amount.rials() - d.sum_takhfif.rials() - shares));
    set_text(r, s("sum_arzesh1"), whole(taxes));
    // The invoice's stored final sum, not the net plus the tax printed above, so the two can
    // differ.
    set_text(r, s("sum_col_col1"), whole(d.sum_final.rials()));
}

void register_official_forms() {
    // Gives each form of this family the same logo source; only the layout name, the fill
    // procedure and the line capacity vary.
    auto official = [](const char* name, invoice_fill fill, int capacity) {
        invoice_layout_decl d;
        d.layout = s(name);
        d.start = std::move(fill);
        d.logo = invoice_logo::factor_file;
        d.line_capacity = capacity;
        add_invoice_layout(std::move(d));
    };
    // Form 25 holds thirty lines over its three pages; the print rules warn before a longer
    // invoice, so its pages declare no limit of their own.
    official("sale_sanad_num25_REP", [](report::report_run& r, const invoice_print_job& j) { fill_form25_page(r, j, 0); }, 0);
    official("sale_sanad_num25_2_REP", [](report::report_run& r, const invoice_print_job& j) { fill_form25_page(r, j, 1); }, 0);
    official("sale_sanad_num25_3_REP", [](report::report_run& r, const invoice_print_job& j) { fill_form25_page(r, j, 2); }, 0);
    // Each page of form 25 rests on the last line it printed: the tenth, twentieth or thirtieth.
    for (int page = 0; page < 3; ++page)
        set_invoice_print_rest(page == 0 ? QStringLiteral("sale_sanad_num25_REP")
                                         : QStringLiteral("sale_sanad_num25_%1_REP").arg(page + 1),
                               {.line_row = 10 * (page + 1)});
    // These forms have no continuation page, so they declare the ten slots as their line capacity.
    official("sale_sanad_num22_REP", fill_form22, official_slots);
    official("sale_sanad_num26_REP", fill_form26, official_slots);
    official("sale_sanad_num27_REP", fill_form27, official_slots);
}

}  // namespace printing
