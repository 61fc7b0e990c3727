/*
 * Turns the invoice held on the screen into the figures and texts that get stored, without
 * touching a database. written_invoice copies the invoice, tidies the header, totals the
 * additions, taxes each kept line and only then corrects the header's tax and payable amount, so
 * its steps depend on that order. issued_invoice runs on that result and lays a pro-forma's stored
 * figures over it. taxes_for_print either copies stored line taxes or runs written_invoice again,
 * so print and save share one calculation. The rounding is chosen figure by figure, so the
 * division helpers are not interchangeable.
 */
#include "sales/sale_invoice_writing.h"

#include <QRegularExpression>

namespace sales {

namespace {

using wide = __int128;

// Rates are held as percentages, so base times rate divided by this gives rials: a base of 1,000
// at 9 percent gives 90.
constexpr wide percent_units = wide(100) * core::rate::one;  // a rate's units per whole

// C++ division drops the fraction toward zero; the extra step makes it a floor for negative values
// too: -7 / 2 gives -4, not -3.
wide floor_div(wide n, wide d) {
    wide q = n / d;
    if (n % d != 0 && ((n < 0) != (d < 0))) --q;
    return q;
}

// n / d with a half going to the even neighbour (d > 0).
wide half_even_div(wide n, wide d) {
    // The floored quotient leaves a remainder from 0 up to d, so one comparison serves both signs:
    // 5 / 2 gives 2, 7 / 2 gives 4 and -5 / 2 gives -2.
    const wide q = floor_div(n, d);
    const wide r2 = 2 * (n - q * d);
    if (r2 > d || (r2 == d && q % 2 != 0)) return q + 1;
    return q;
}

// n / d with the fraction dropped (toward zero), as a whole-number column takes a value.
wide trunc_div(wide n, wide d) {
    return n / d;
}

// n / d with a half going away from zero (d > 0).
wide half_away_div(wide n, wide d) {
    // Works on the magnitude and puts the sign back, so 5 / 2 gives 3 and -5 / 2 gives -3.
    const wide m = n < 0 ? -n : n;
    const wide q = (2 * m + d) / (2 * d);
    return n < 0 ? -q : q;
}

// Products are formed in 128 bits and narrowed only here, so a finished figure has to fit 64 bits.
record_money rials(wide v) {
    return record_money::from_rials(qint64(v));
}

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// A code is written only when its name was chosen on the screen.
QString code_beside(const QString& name, const QString& code) {
    return blank(name) ? QString() : code;
}

// Agents 2 and 3 without a name: "0", the mark an emptied box leaves, is kept; anything else is
// dropped.
QString agent_beside(const QString& name, const QString& code) {
    return blank(name) && code.trimmed() == u"0" ? QStringLiteral("0") : code_beside(name, code);
}

}  // namespace

line_tax work_out_line_tax(const sale_invoice_line& line, tax_rates rates, record_money other_additions_total,
                           record_money sum_amount, bool rounding) {
    line_tax t;
    const wide amount = line.amount.rials();
    const wide discounts = wide(line.takhfif.rials()) + line.takhfif_s.rials();
    if (line.sample2.units() == core::rate::one) {
        // An amount of 1,000,000 in a total of 4,000,000 takes 12,500 of 50,000 in additions. With
        // discounts of 12,500 the base is 1,000,000 again, and rates of 3 and 6 give 30,000 and
        // 60,000. `rounding` has no effect in this branch.
        const wide share =
            sum_amount.is_zero() ? 0 : floor_div(amount * other_additions_total.rials(), sum_amount.rials());
        const wide base = amount + share - discounts;
        t.share = rials(share);
        t.levy = rials(floor_div(base * rates.zarib24.units(), percent_units));
        t.tax = rials(floor_div(base * rates.zarib36.units(), percent_units));
        t.code_arzesh = record_rate::from_units(rates.zarib24.units() + rates.zarib36.units());
    } else if (line.sample2.units() < 0) {
        // An item's own rate is charged without a share of the additions and goes wholly to the
        // tax, not the levy. A marker of -9 on a base of 1,150 gives 103.5, stored as 104 with
        // `rounding` and as 103 without.
        const wide base = amount - discounts;
        const wide own = -wide(line.sample2.units());
        t.tax = rials(rounding ? half_even_div(base * own, percent_units) : floor_div(base * own, percent_units));
        t.code_arzesh = record_rate::from_units(qint64(own));
    }
    return t;
}

line_tax work_out_proforma_line_tax(const sale_invoice_line& line, tax_rates rates) {
    line_tax t;
    if (line.sample2.units() != core::rate::one) return t;
    // Unlike work_out_line_tax, which floors both parts at the company rate, a base of 1,150 at 3
    // percent (34.5) becomes 34 here because 34 is even. issued_invoice later copies the stored
    // taxes instead of working them out again.
    const wide base = wide(line.amount.rials()) - line.takhfif.rials() - line.takhfif_s.rials();
    t.levy = rials(half_even_div(base * rates.zarib24.units(), percent_units));
    t.tax = rials(half_even_div(base * rates.zarib36.units(), percent_units));
    t.code_arzesh = record_rate::from_units(rates.zarib24.units() + rates.zarib36.units());
    return t;
}

record_quantity to_places(record_quantity q, int places) {
    qint64 step = 1;
    // The step is one unit of the last kept decimal; when `places` reaches the type's scale it
    // stays 1 and the value passes unchanged. Rounding the magnitude takes 2.345 to 2.35 and
    // -2.345 to -2.35 at two places.
    for (int i = places; i < core::quantity::scale; ++i) step *= 10;
    const qint64 u = q.units();
    const qint64 mag = u < 0 ? -u : u;
    const qint64 rounded = (mag + step / 2) / step * step;
    return record_quantity::from_units(u < 0 ? -rounded : rounded);
}

qint64 leading_number(const QString& text) {
    const QString s = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    qint64 v = 0;
    // Stopping after 18 digits keeps the value inside 64 bits; further digits are ignored.
    for (int digits = 0; i < s.size() && digits < 18; ++i, ++digits) {
        const int d = s[i].digitValue();  // Latin, Persian and Arabic-Indic digits
        if (d < 0) break;
        v = v * 10 + d;
    }
    return negative ? -v : v;
}

sale_invoice written_invoice(const sale_invoice& s, bool is_new, bool stored_final, const QString& user_name,
                             tax_rates rates, bool rounding) {
    // Starting from a copy means a field not set below is written as the screen holds it.
    sale_invoice w = s;

    // Header values written from the screen.
    w.factor = QString::number(leading_number(s.factor));
    w.attach = s.attach.trimmed();
    w.person = code_beside(s.person_name, s.person);
    w.person_sale = code_beside(s.person_sale_name, s.person_sale);
    w.person_sale2 = agent_beside(s.person_sale2_name, s.person_sale2);
    w.person_sale3 = agent_beside(s.person_sale3_name, s.person_sale3);
    w.person_sale4 = code_beside(s.person_sale4_name, s.person_sale4);
    w.stock = code_beside(s.stock_name, s.stock);
    w.center = code_beside(s.center_name, s.center);
    for (QString* t : {&w.name_driver, &w.car_driver, &w.num_distribute, &w.num_gomrok, &w.num_barnameh, &w.in_out,
                       &w.tasviyeh, &w.moein, &w.inp, &w.inty, &w.ins, &w.taxid, &w.tax_gharar})
        *t = t->trimmed();
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    // Inner blanks go as well, so "1 2" becomes "0012" and an empty branch "0000"; a branch longer
    // than four characters is not cut.
    QString branch = s.shoab;
    branch.remove(blanks);
    w.shoab = branch.rightJustified(4, u'0');
    w.sale_atabar = 0;
    w.by_pass = 0;
    w.final = stored_final ? 1 : 0;
    w.final_final = 0;
    w.hasab_return = 0;
    w.pos = 0;
    w.person_save = user_name;
    w.person_ok.clear();
    w.taf.clear();
    // A blank credit holder falls back to the buyer only on a new invoice, and takes the buyer's
    // code from the screen even where w.person was dropped for want of a name. On a stored invoice
    // it stays empty.
    if (blank(s.person_atabar)) w.person_atabar = is_new ? s.person.trimmed() : QString();
    if (blank(s.person_sale_atabar)) w.person_sale_atabar = is_new ? s.person_sale.trimmed() : QString();

    // Additions and deductions: the tax rows' total and its levy and tax shares, and the rest.
    wide tax_rows = 0, other_rows = 0;
    w.additions.clear();
    for (const sale_invoice_addition& a : s.additions) {
        if (blank(a.name) || a.amount.is_zero()) continue;
        sale_invoice_addition kept = a;
        kept.tik = 0;
        w.additions.push_back(kept);
        if (a.arzesh != 0)
            tax_rows += a.amount.rials();
        else
            other_rows += a.amount.rials();
    }
    // Each share drops its own fraction: tax rows of 100 at rates 3 and 6 give 33 and 66. Without
    // rates the whole total goes to the tax share, which also avoids dividing by 0.
    const wide both = wide(rates.zarib24.units()) + rates.zarib36.units();
    const wide levy_share = both == 0 ? 0 : trunc_div(tax_rows * rates.zarib24.units(), both);
    const wide tax_share = both == 0 ? tax_rows : trunc_div(tax_rows * both - tax_rows * rates.zarib24.units(), both);

    // Lines.
    wide takhfif = 0, takhfif_s = 0, lines_tax = 0;
    w.lines.clear();
    for (const sale_invoice_line& l : s.lines) {
        // Discounts are added up before the lines without an item are skipped, so the header
        // totals include those of skipped lines.
        takhfif += l.takhfif.rials();
        takhfif_s += l.takhfif_s.rials();
        if (blank(l.part)) continue;
        sale_invoice_line o = l;
        o.part = l.part.trimmed();
        const QString expire = l.expire_date.trimmed();
        if (expire.isEmpty() || expire == QStringLiteral("0000/00/00")) o.expire_date = empty_date();
        if (blank(l.tolid_date)) o.tolid_date = empty_date();
        for (QString* t :
             {&o.lot_number, &o.description, &o.center, &o.projeh, &o.gharar, &o.no_dabir, &o.dish, &o.dish_serial})
            *t = t->trimmed();
        o.quantity = to_places(l.quantity, 2);
        o.fee = to_places(l.fee, 2);
        o.carton = to_places(l.carton, 3);
        o.dollar = to_places(l.dollar, 2);
        // Tested after rounding: a currency amount of 0.004 becomes 0 and loses its currency name
        // and conversion too.
        if (o.dollar.is_zero()) {
            o.no_dollar.clear();
            o.dollar_convert = 0;
        }
        o.sum_takhfif_row = rials(wide(l.takhfif.rials()) + l.takhfif_s.rials());
        o.sum_mandeh = rials(wide(l.amount.rials()) - l.takhfif.rials() - l.takhfif_s.rials());
        // Needs the finished total of the non-tax additions, which is why the additions are gone
        // through before the lines.
        const line_tax t = work_out_line_tax(l, rates, rials(other_rows), s.sum_amount, rounding);
        o.sum_sayer_row = t.share;
        o.sum_arzesh1 = t.levy;
        o.sum_arzesh2 = t.tax;
        o.sum_arzesh = rials(wide(t.levy.rials()) + t.tax.rials());
        o.code_arzesh = t.code_arzesh;
        lines_tax += o.sum_arzesh.rials();
        w.lines.push_back(o);
    }

    // Unit serials of the written lines.
    w.serials.clear();
    for (const sale_invoice_serial& u : s.serials) {
        sale_invoice_serial o = u;
        o.part = u.part.trimmed();
        w.serials.push_back(o);
    }

    // Header totals: the lines' discounts, the additions' shares, the tax corrected once to the
    // lines' tax (the payable amount moves by the same difference).
    w.sum_takhfif = rials(takhfif);
    w.sum_takhfif_s = rials(takhfif_s);
    w.sum_sayer = rials(other_rows);
    w.sum_arzesh1 = w.amount_arzesh1 = rials(levy_share);
    w.sum_arzesh2 = w.amount_arzesh2 = rials(tax_share);
    w.sum_arzesh = w.amount_arzesh = rials(lines_tax);
    // With tax rows of 90, line taxes of 89 and a payable amount of 1,090, the stored amount
    // becomes 1,089.
    w.sum_amount_f = rials(wide(s.sum_amount_f.rials()) + (lines_tax - tax_rows));
    // The tax on the discount starts from the header discount the screen shows, not from the sum
    // just made. Taking the second part as the remainder keeps the parts equal to the total: 1,150
    // at 3 and 6 gives 104, split into 34 and 70.
    const wide shown_discount = s.sum_takhfif.rials();
    w.takhfif_arzesh = rials(half_even_div(shown_discount * both, percent_units));
    w.takhfif_arzesh1 = rials(half_even_div(shown_discount * rates.zarib24.units(), percent_units));
    w.takhfif_arzesh2 = rials(wide(w.takhfif_arzesh.rials()) - w.takhfif_arzesh1.rials());
    return w;
}

namespace {

// Whether the figures the line taxes are worked out from are those of the stored invoice: the
// lines' items, quantities, prices, amounts and discounts, and the additions applied.
bool taxed_as_stored(const sale_invoice& shown, const sale_invoice& stored) {
    // A new invoice has serial 0 and so has no stored taxes to match.
    if (shown.serial == 0 || shown.serial != stored.serial) return false;
    std::vector<const sale_invoice_line*> a, b;
    for (const sale_invoice_line& l : shown.lines)
        if (!blank(l.part)) a.push_back(&l);
    for (const sale_invoice_line& l : stored.lines)
        if (!blank(l.part)) b.push_back(&l);
    if (a.size() != b.size()) return false;
    // Lines are compared pairwise in order once those without an item are left out, so reordering
    // them counts as a change.
    for (size_t i = 0; i < a.size(); ++i) {
        const sale_invoice_line &x = *a[i], &y = *b[i];
        if (x.radif != y.radif || x.part.trimmed() != y.part.trimmed() || x.quantity != y.quantity ||
            x.fee != y.fee || x.amount != y.amount || x.takhfif != y.takhfif || x.takhfif_s != y.takhfif_s)
            return false;
    }
    auto applied = [](const sale_invoice& inv) {
        std::vector<std::pair<QString, qint64>> out;
        for (const sale_invoice_addition& r : inv.additions)
            if (!blank(r.name) && !r.amount.is_zero()) out.emplace_back(r.serial.trimmed(), r.amount.rials());
        return out;
    };
    return applied(shown) == applied(stored);
}

}  // namespace

sale_invoice issued_invoice(const sale_invoice& written, const sale_invoice& proforma, tax_rates rates) {
    sale_invoice w = written;
    // Undoes the tax correction written_invoice made to the payable amount; the next two lines
    // likewise undo its fallback to the buyer and the agent.
    w.sum_amount_f = proforma.sum_amount_f;
    w.person_atabar = proforma.person_atabar.trimmed();
    w.person_sale_atabar = proforma.person_sale_atabar.trimmed();
    wide tax_rows = 0;
    for (const sale_invoice_addition& a : w.additions)
        if (a.arzesh != 0) tax_rows += a.amount.rials();
    const wide both = wide(rates.zarib24.units()) + rates.zarib36.units();
    w.sum_arzesh = w.amount_arzesh = rials(tax_rows);
    // The levy share is rounded; the tax share is the rest, so the two always make the total.
    const wide levy = both == 0 ? 0 : half_away_div(tax_rows * rates.zarib24.units(), both);
    w.sum_arzesh1 = w.amount_arzesh1 = rials(levy);
    w.sum_arzesh2 = w.amount_arzesh2 = rials(both == 0 ? 0 : tax_rows - levy);
    // `k` walks the written lines in step with the pro-forma's lines that have an item, since
    // written_invoice dropped the others. Both must come in the same order, or a line would
    // receive another line's tax.
    size_t k = 0;
    for (const sale_invoice_line& l : proforma.lines) {
        if (blank(l.part) || k >= w.lines.size()) continue;
        sale_invoice_line& o = w.lines[k++];
        // Stored position 1 becomes 0, and a stored 0 stays 0.
        o.radif = std::max<qint64>(0, l.radif - 1);
        o.carton = to_places(l.carton, 1);
        o.fee = to_places(l.fee, 0);
        o.dollar = to_places(l.dollar, 0);
        if (o.dollar.is_zero()) {
            o.no_dollar.clear();
            o.dollar_convert = 0;
        }
        o.sum_arzesh = l.sum_arzesh;
        o.sum_arzesh1 = l.sum_arzesh1;
        o.sum_arzesh2 = l.sum_arzesh2;
        o.sum_sayer_row = l.sum_sayer_row;
        o.code_arzesh = l.code_arzesh;
    }
    return w;
}

void taxes_for_print(sale_invoice& shown, const sale_invoice& stored, tax_rates rates, bool rounding) {
    if (taxed_as_stored(shown, stored)) {
        // Position and item together pick the stored line; its tax is copied rather than
        // recalculated, so it prints as it was saved.
        for (sale_invoice_line& l : shown.lines)
            for (const sale_invoice_line& s : stored.lines)
                if (s.radif == l.radif && s.part.trimmed() == l.part.trimmed()) {
                    l.sum_arzesh = s.sum_arzesh;
                    l.sum_arzesh1 = s.sum_arzesh1;
                    l.sum_arzesh2 = s.sum_arzesh2;
                    break;
                }
        return;
    }
    // The save's own working: its written lines are the lines with an item, in order.
    const sale_invoice w = written_invoice(shown, shown.serial == 0, false, QString(), rates, rounding);
    size_t next = 0;
    for (sale_invoice_line& l : shown.lines) {
        // Cleared before the skip, so a line without an item does not keep an earlier tax.
        l.sum_arzesh = l.sum_arzesh1 = l.sum_arzesh2 = record_money{};
        if (blank(l.part) || next >= w.lines.size()) continue;
        const sale_invoice_line& o = w.lines[next++];
        l.sum_arzesh = o.sum_arzesh;
        l.sum_arzesh1 = o.sum_arzesh1;
        l.sum_arzesh2 = o.sum_arzesh2;
    }
}

}  // namespace sales
