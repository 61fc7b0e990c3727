/*
 * Classifies purchase lines for value-added tax, brings additions and deductions up to date,
 * spreads them into the line amounts and prepares the invoice for saving. The functions keep no
 * state of their own and work on the kharid_invoice they are handed. compute_kharid_totals leaves
 * a tax class in sample2, which written_kharid_invoice reads to decide which lines get levy and
 * tax, so the totals have to run before the save. tik ties the spreading to the totals: a non-tax
 * row marked -1 is already inside the line amounts and stays out of the open sum. Pro-formas use
 * the pish functions, which carry unrounded shares.
 */
#include "purchase/kharid_invoice_rules.h"

#include <limits>

#include "sales/sale_sanad_line_rules.h"

namespace purchase {

namespace {

using core::money;
using core::quantity;
using core::rate;
using core::rounding;

// n / d by `mode` (d not 0), as whole rials; overflow is an error, never a wrap.
money divided(__int128 n, __int128 d, rounding mode) {
    qint64 out = 0;
    if (!core::detail::divide_rounded(n, d, mode, out)) throw core::amount_overflow();
    return money::from_rials(out);
}

// The largest whole number not above n / d (d > 0).
qint64 floor_div(__int128 n, __int128 d) {
    __int128 q = n / d;
    // C++ division cuts toward zero, so a negative quotient with a remainder is one too high: -7 /
    // 2 gives -3 and becomes -4.
    if ((n % d != 0) && (n < 0)) --q;
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min()) throw core::amount_overflow();
    return qint64(q);
}

// tik -1 is the mark spread_open_additions leaves on a row whose amount has gone into the lines;
// taking such a row up again would count it twice.
bool open(const sales::sale_invoice_addition& a) {
    return a.tik != -1;
}
bool named(const sales::sale_invoice_addition& a) {
    return !a.name.trimmed().isEmpty();
}
money abs(money m) {
    return m.rials() < 0 ? -m : m;
}

}  // namespace

// The pointer leads into the map and holds only while that entry stays there; nullptr means the
// code is not listed.
const sales::item_facts* kharid_facts::item(const QString& part) const {
    const auto it = items.find(part.trimmed());
    return it == items.end() ? nullptr : &it->second;
}

// nullptr for an unlisted code; the totals then leave the row out of their sums and the spreading
// passes it over.
const salesmgmt::add_menu_kind* kharid_facts::kind(const QString& serial) const {
    const auto it = kinds.find(serial.trimmed());
    return it == kinds.end() ? nullptr : &it->second;
}

// Works on the stored units: step is the number of units in one place of the wanted precision.
// With 6 stored decimals and 2 wanted, step is 10,000, so 1.235 is 1,235,000 units, 123.5 steps,
// rounded to 124 and returned as 1.24.
quantity rounded(quantity q, int decimals) {
    qint64 step = 1;
    for (int i = decimals; i < quantity::scale; ++i) step *= 10;
    qint64 out = 0;
    core::detail::divide_rounded(q.units(), step, rounding::half_away, out);
    return quantity::from_units(out * step);
}

// The order matters: the lines give the items total and the tax base, the discounts then lower the
// base, and only after that can the percentage rows be worked out. Lines get a new sample2 and
// rows a new amount in place.
kharid_totals compute_kharid_totals(kharid_invoice& inv, const kharid_facts& facts, kharid_totals_for of) {
    const bool own_rates = of == kharid_totals_for::entry;
    const bool discounts_lower_base = of != kharid_totals_for::review;
    kharid_totals t;
    money base;            // B: the base of the invoice's value-added tax
    __int128 own_tax = 0;  // T in rials × rate units: tax of items with a rate of their own
    for (kharid_line& l : inv.lines) {
        t.sum_amount += l.amount;
        t.sum_quantity += l.quantity;
        const sales::item_facts* item = facts.item(l.part);
        if (!item) continue;  // an unknown item keeps its class and adds nothing
        // arzesh 0 means the item bears the tax. At an own rate of 3 percent the class becomes -3
        // and a line of 1,000,000 rials adds 30,000 rials of tax without entering the base.
        // Outside the entry screen the same item falls to the next branch and is taxed through the
        // base.
        if (own_rates && item->arzesh == 0 && !item->arzesh_number.is_zero()) {
            l.sample2 = rate::from_units(-item->arzesh_number.units());
            own_tax += __int128(item->arzesh_number.units()) * l.amount.rials();
        } else if (item->arzesh == 0) {
            l.sample2 = rate::from_units(rate::one);
            base += l.amount;
        } else {
            l.sample2 = rate();
        }
    }
    // Discounts reduce the tax base, at their amounts before the recomputation below.
    if (discounts_lower_base)
        for (const auto& a : inv.header.additions)
            if (open(a) && named(a) && a.takhfif == 1) base -= abs(a.amount);

    // own_tax was summed in rials times rate units, so the division rounds once for the whole
    // invoice and not once per line.
    const money own_tax_rials = divided(own_tax, __int128(100) * rate::one, rounding::half_even);
    money open_additions, tax;
    for (auto& a : inv.header.additions) {
        const salesmgmt::add_menu_kind* kind = facts.kind(a.serial);
        if (open(a) && named(a)) {
            // A percentage deduction needs no kind and is recomputed even when its code is
            // unlisted; a percentage addition with an unlisted kind keeps the amount it has.
            if (!a.percent_add.is_zero() && a.no_add != 1) {
                a.amount = -*t.sum_amount.percent(a.percent_add);
            } else if (!a.percent_add.is_zero()) {
                // The tax row takes its percentage of the reduced base plus the own-rate tax: 10
                // percent of 9,000,000 and 30,000 of own-rate tax give 930,000. Other additions
                // take theirs of the full items total.
                if (kind && kind->arzesh == 1)
                    a.amount = *base.percent(a.percent_add) + own_tax_rials;
                else if (kind)
                    a.amount = *t.sum_amount.percent(a.percent_add);
            } else if (a.num_add.is_zero() && a.no_add != 1 && a.amount.rials() > 0) {
                a.amount = -a.amount;  // deductions are held negative
            }
        }
        if (!kind) continue;
        // Tax rows count whatever their tik. Other rows count only at tik 0, which keeps spread
        // rows out, since sum_amount already contains them.
        if (kind->arzesh == 1)
            tax += a.amount;
        else if (a.tik == 0)
            open_additions += a.amount;
    }
    t.sum_sayer = open_additions;
    t.sum_arzesh = tax;
    t.sum_amount_f = t.sum_amount + tax + open_additions;
    inv.header.sum_amount = t.sum_amount;
    inv.header.sum_amount_f = t.sum_amount_f;
    return t;
}

namespace {
// Millionths of a rial as whole rials, a half away from zero as the totals' format shows it.
money shown_whole(__int128 millionths) {
    qint64 r = 0;
    if (!core::detail::divide_rounded(millionths, quantity::one, core::rounding::half_away, r))
        throw core::amount_overflow();
    return money::from_rials(r);
}
}  // namespace

// The unrounded share wins over amount, so code that sets amount directly has to reset exact as
// well, or the old share comes back here.
quantity exact_amount(const sales::sale_invoice_addition& a) {
    if (a.exact) return *a.exact;
    const auto q = quantity::from_whole(a.amount.rials());
    if (!q) throw core::amount_overflow();
    return *q;
}

// Halves go to the even neighbour here but away from zero in shown_whole: a share of 2.5 is held
// as amount 2, while a net of 2.5 is shown as 3.
void set_exact_amount(sales::sale_invoice_addition& a, quantity q) {
    qint64 r = 0;
    core::detail::divide_rounded(q.units(), quantity::one, core::rounding::half_even, r);
    a.amount = money::from_rials(r);
    a.exact = q;
}

quantity percentage_share(money items_total, core::rate r) {
    // total × percent ÷ 100 in millionths of a rial is total × the rate's ten-thousandths: exact.
    const __int128 units = __int128(items_total.rials()) * r.units();
    // The share must fit qint64 in millionths, which ends at about 9.2 trillion rials. As an
    // example within range, 1,005 rials at 2.5 percent is 1,005 × 25,000 = 25,125,000 millionths,
    // or 25.125 rials.
    if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min())
        throw core::amount_overflow();
    return quantity::from_units(qint64(units));
}

// The items total must be complete before the additions are visited, because percentage rows are
// taken from it. No kind is looked up: the row's own no_add decides its sign, and neither tik nor
// the name is tested.
kharid_totals compute_pish_totals(kharid_invoice& inv) {
    kharid_totals t;
    for (const kharid_line& l : inv.lines) {
        t.sum_amount += l.amount;
        t.sum_quantity += l.quantity;
    }
    __int128 net = 0;  // millionths of a rial: the shares are added unrounded
    for (auto& a : inv.header.additions) {
        quantity amount = exact_amount(a);
        if (!amount.is_zero()) {
            const bool addition = a.no_add == 1;
            if (!a.percent_add.is_zero()) {
                const quantity share = percentage_share(t.sum_amount, a.percent_add);
                amount = addition ? share : -share;
            } else if (a.num_add.is_zero() && !addition && amount.units() > 0) {
                amount = -amount;  // deductions are held negative
            }
            // Amount and exact are written together so they stay in step; a row that held only a
            // whole amount gets an exact one too.
            set_exact_amount(a, amount);
        }
        // Adding the exact values matters for small shares: two of 2.5 rials make 5, where their
        // rounded amounts would make 2 + 2 = 4.
        net += amount.units();
    }
    t.sum_sayer = shown_whole(net);
    // Rounded from the exact net and not from sum_sayer, so the shown figures can differ by a
    // rial: items of 100 and a net of -2.5 show -3 and 98.
    t.sum_amount_f = shown_whole(__int128(t.sum_amount.rials()) * quantity::one + net);
    inv.header.sum_amount = t.sum_amount;
    inv.header.sum_amount_f = t.sum_amount_f;
    return t;
}

// Reads the whole amounts and ignores exact, so the result can differ slightly from
// compute_pish_totals. The invoice, its header sums included, is left unchanged.
kharid_totals stored_pish_totals(const kharid_invoice& inv) {
    kharid_totals t;
    for (const kharid_line& l : inv.lines) {
        t.sum_amount += l.amount;
        t.sum_quantity += l.quantity;
    }
    for (const auto& a : inv.header.additions) t.sum_sayer += a.amount;
    t.sum_amount_f = t.sum_amount + t.sum_sayer;
    return t;
}

void propose_addition_amount(sales::sale_invoice_addition& row, money items_total) {
    const bool addition = row.no_add == 1;
    if (!row.percent_add.is_zero()) {
        const money value = *items_total.percent(row.percent_add);
        row.amount = addition ? value : -value;
    }
    // Runs after the percentage so that a fixed amount replaces it: a deduction with 10 percent
    // and a fixed 5,000 ends at -5,000.
    if (!row.num_add.is_zero()) row.amount = addition ? row.num_add : -row.num_add;
}

void propose_pish_addition_amount(sales::sale_invoice_addition& row, money items_total) {
    const bool addition = row.no_add == 1;
    if (!row.percent_add.is_zero()) {
        const quantity share = percentage_share(items_total, row.percent_add);
        set_exact_amount(row, addition ? share : -share);
    }
    if (!row.num_add.is_zero()) {
        row.amount = addition ? row.num_add : -row.num_add;
        // A share left from an earlier percentage would otherwise be preferred by exact_amount
        // over the fixed amount just set.
        row.exact.reset();
    }
}

QString kharid_quantity_total(quantity q) {
    QString text = q.format(2, true);
    // Only one zero is cut, so one decimal always remains: "5.00" becomes "5.0" and "1,250.50"
    // becomes "1,250.5".
    if (text.endsWith(u'0')) text.chop(1);
    return text;
}

// Both early returns come before any change to lines or rows. Afterwards the grand total before
// tax is the same, but the amount has moved from the open additions into the items total, where
// the tax base sees it.
spread_result spread_open_additions(kharid_invoice& inv, const kharid_facts& facts, money shown_sum_amount,
                                    kharid_totals_for of) {
    money spread_total;  // L
    for (const auto& a : inv.header.additions) {
        const salesmgmt::add_menu_kind* kind = facts.kind(a.serial);
        if (open(a) && named(a) && kind && kind->arzesh != 1) spread_total += a.amount;
    }
    // Also reached when open additions and deductions cancel out; those rows then stay open.
    if (spread_total.is_zero()) return spread_result::nothing_open;
    const qint64 items = shown_sum_amount.rials();  // S
    if (items == 0) return spread_result::no_items_total;

    // Each amount a becomes a + a × L / S; the fee is the whole part of that over the quantity
    // and the amount the whole part of fee × quantity.
    money new_total;
    for (kharid_line& l : inv.lines) {
        if (l.amount.is_zero()) continue;
        // Multiplying before dividing keeps the proportion exact until the single floor in each
        // branch below.
        const __int128 grown = __int128(l.amount.rials()) * (items + spread_total.rials());  // × 1/S
        if (l.quantity.is_zero()) {
            l.amount = money::from_rials(floor_div(grown, items));
        } else {
            // quantity is held in millionths, hence the factor quantity::one. With S 1,000,000 and
            // L 100,000, a line of 300,000 for 7 units grows to 330,000; the fee is 47,142 and the
            // amount 329,994.
            const qint64 fee = floor_div(grown * quantity::one, __int128(items) * l.quantity.units());
            l.fee = *quantity::from_whole(fee);
            l.amount = money::from_rials(floor_div(__int128(fee) * l.quantity.units(), quantity::one));
        }
        new_total += l.amount;
    }
    const money wanted = shown_sum_amount + spread_total;
    // The rials lost to the floors go to the first line, 6 in the example above, so the lines add
    // up to S + L. Its fee is not adjusted.
    if (new_total != wanted && !inv.lines.empty()) inv.lines.front().amount += wanted - new_total;

    for (auto& a : inv.header.additions) {
        const salesmgmt::add_menu_kind* kind = facts.kind(a.serial);
        if (kind && kind->arzesh == 0) a.tik = -1;
    }
    // Run after the marking, so the spread rows no longer count as open and the tax is taken on
    // the grown amounts. The returned totals are dropped; the header sums are updated.
    compute_kharid_totals(inv, facts, of);
    return spread_result::spread;
}

void after_kharid_cell(kharid_cells& cells, int column,
                       const std::function<std::optional<quantity>(const QString& part)>& zarib1) {
    constexpr qint64 amount_limit = 999999999999LL;
    // Done for any column, including those the switch ignores, and before the amount is worked out
    // from it.
    cells.quantity = sales::quantity_text(cells.quantity);
    // An amount that line_amount cannot give empties the cell, so no stale figure stays beside a
    // new quantity or fee.
    auto reprice = [&cells] {
        const auto amount = sales::line_amount(cells.quantity, cells.fee, amount_limit);
        cells.amount = amount ? QString::number(*amount) : QString();
    };
    switch (column) {
        case cell_quantity:
        case cell_fee:
            reprice();
            break;
        case cell_carton: {
            const qint64 cartons = sales::cell_micros(cells.carton);
            // No cartons, no lookup or an item without units per carton leaves the typed quantity
            // and the amount as they are.
            if (cartons == 0 || !zarib1) break;
            const auto per_carton = zarib1(cells.part.trimmed());
            if (!per_carton || per_carton->is_zero()) break;
            // Both factors are in millionths, so one division by quantity::one restores the scale:
            // 12.5 per carton × 3 cartons gives 37,500,000, or 37.5. Anything past the sixth
            // decimal is cut.
            const __int128 micros = __int128(per_carton->units()) * cartons / quantity::one;
            cells.quantity = sales::micros_text(qint64(micros), 6);
            reprice();
            break;
        }
        case cell_amount: {
            // Without a quantity there is nothing to divide by; the typed amount and the old fee
            // both stay.
            if (sales::cell_micros(cells.quantity) == 0) break;
            const auto fee = sales::fee_from_amount(cells.amount, cells.quantity);
            cells.fee = fee ? *fee : QString();
            break;
        }
        default:
            break;
    }
}

void take_item_price(kharid_cells& cells, qint64 price) {
    if (price == 0) {
        cells.fee.clear();
        cells.amount.clear();
        return;
    }
    cells.fee = QString::number(price);
    // The fee cell must be set first, because the amount is worked out from it.
    const auto amount = sales::line_amount(cells.quantity, cells.fee, std::numeric_limits<qint64>::max());
    cells.amount = amount ? QString::number(*amount) : QString();
}

// The first row flagged as tax decides alone: if its kind is unlisted the rates are 0, and later
// tax rows are not tried.
kharid_rates invoice_rates(const kharid_invoice& inv, const kharid_facts& facts) {
    for (const auto& a : inv.header.additions) {
        if (a.arzesh != 1) continue;
        if (const salesmgmt::add_menu_kind* kind = facts.kind(a.serial)) return {kind->zarib24, kind->zarib36};
        return {};
    }
    return {};
}

// Builds a separate invoice and leaves the screen's untouched. The tax classes in sample2 are
// taken as they stand, not worked out again.
kharid_invoice written_kharid_invoice(const kharid_invoice& screen, bool stored_final, const QString& user_name,
                                      kharid_rates rates) {
    kharid_invoice w;
    sales::sale_invoice& h = w.header;
    h = screen.header;
    h.lines.clear();
    h.serials.clear();
    h.factor = h.factor.trimmed();
    h.attach = h.attach.trimmed();
    // The name field decides: once it is blanked, the code still held behind it is replaced by
    // "0".
    h.person = h.person_name.trimmed().isEmpty() ? QStringLiteral("0") : h.person;
    h.person_sale = h.person_sale_name.trimmed().isEmpty() ? QStringLiteral("0") : h.person_sale;
    h.stock = h.stock_name.trimmed().isEmpty() ? QStringLiteral("0") : h.stock;
    for (QString* s : {&h.name_driver, &h.car_driver, &h.num_distribute, &h.num_gomrok, &h.taxid, &h.num_barnameh,
                       &h.moein, &h.in_out})
        *s = s->trimmed();
    h.station.clear();
    h.taf.clear();
    h.person_ok.clear();
    h.by_pass = 0;
    h.pos = 0;
    h.final = stored_final ? 1 : 0;
    h.final_final = 0;
    h.person_save = user_name;

    // Additions with a name and an amount, and the header's sums over them.
    const __int128 both = __int128(rates.zarib24.units()) + rates.zarib36.units();
    money tax, others, discounts;  // T, O, K
    __int128 levy_scaled = 0;      // Σ a × zarib24, over (zarib24 + zarib36)
    h.additions.clear();
    for (const auto& a : screen.header.additions) {
        // Dropped rows reach neither the written list nor the sums. A spread row is written but,
        // unless it is a tax row, not summed.
        if (!named(a) || a.amount.is_zero()) continue;
        sales::sale_invoice_addition s = a;
        s.serial = a.serial.trimmed();
        h.additions.push_back(s);
        if (a.arzesh != 0) {
            tax += a.amount;
            levy_scaled += __int128(a.amount.rials()) * rates.zarib24.units();
        } else if (a.tik == 0 && a.takhfif == 0) {
            others += a.amount;
        } else if (a.tik == 0) {
            discounts += a.amount;
        }
    }
    // The levy part of the tax; without rates the whole tax is counted as tax (no levy).
    const money levy = both == 0 ? money() : divided(levy_scaled, both, rounding::toward_zero);
    h.sum_arzesh = h.amount_arzesh = tax;
    h.sum_arzesh1 = h.amount_arzesh1 = levy;
    // Levy and tax are each cut toward zero, so together they may fall a rial short of sum_arzesh:
    // 1,000 at rates 3 and 6 gives 333 and 666.
    h.sum_arzesh2 = h.amount_arzesh2 =
        both == 0 ? tax : divided(__int128(tax.rials()) * both - levy_scaled, both, rounding::toward_zero);
    h.sum_sayer = others;
    // Deductions are held negative, so the sign is turned to store the discount as a positive sum.
    h.sum_takhfif = -discounts;
    h.takhfif_arzesh = *(-discounts).percent(*rates.zarib24.plus(rates.zarib36));
    h.takhfif_arzesh1 = *(-discounts).percent(rates.zarib24);
    // Taken as the difference, so the two parts add up exactly to takhfif_arzesh.
    h.takhfif_arzesh2 = h.takhfif_arzesh - h.takhfif_arzesh1;

    for (const kharid_line& l : screen.lines) {
        // Rows without an item are dropped, but the others keep their radif, so the written
        // positions can have gaps.
        if (l.part.trimmed().isEmpty()) continue;
        kharid_line o = l;
        o.part = l.part.trimmed();
        if (o.expire_date.trimmed().isEmpty()) o.expire_date = empty_date();
        if (o.tolid_date.trimmed().isEmpty()) o.tolid_date = empty_date();
        o.lot_number = l.lot_number.trimmed();
        o.dollar = rounded(l.dollar, 2);
        // Tested after rounding: 0.004 becomes 0 and takes the currency kind and conversion with
        // it.
        if (o.dollar.is_zero()) {
            o.no_dollar.clear();
            o.dollar_convert = 0;
        }
        o.carton = rounded(l.carton, 1);
        o.quantity = rounded(l.quantity, 2);
        o.fee = rounded(l.fee, 2);
        o.center = l.center.trimmed().isEmpty() ? QStringLiteral("0") : l.center.trimmed();
        o.projeh = l.projeh.trimmed().isEmpty() ? QStringLiteral("0") : l.projeh.trimmed();
        for (QString* s : {&o.description, &o.gharar, &o.no_dabir, &o.dish, &o.dish_serial}) *s = s->trimmed();
        // Only lines in the invoice's base get levy and tax here; exempt lines and those with an
        // own rate store 0.
        if (l.sample2 == rate::from_units(rate::one)) {
            // From the amount as typed, before its rounding to whole rials.
            const __int128 typed =
                l.amount_typed ? __int128(l.amount_typed->units()) : __int128(l.amount.rials()) * quantity::one;
            // Cancels the three scales: millionths, percent and rate units. The typed value
            // matters: 3 percent of 49.6 is 1.488 and gives 1, while 3 percent of the rounded 50
            // is 1.5 and gives 2.
            const __int128 per = __int128(quantity::one) * 100 * rate::one;
            o.sum_arzesh1 = divided(typed * rates.zarib24.units(), per, rounding::half_even);
            o.sum_arzesh2 = divided(typed * rates.zarib36.units(), per, rounding::half_even);
        } else {
            o.sum_arzesh1 = o.sum_arzesh2 = money();
        }
        o.sum_arzesh = o.sum_arzesh1 + o.sum_arzesh2;
        w.lines.push_back(o);
    }
    // Must follow the loop, since it reads the kept lines with their trimmed codes.
    h.serials = unit_serial_rows(w.lines);
    return w;
}

std::vector<sales::sale_invoice_serial> unit_serial_rows(const std::vector<kharid_line>& lines) {
    std::vector<sales::sale_invoice_serial> out;
    for (const kharid_line& l : lines) {
        // Splitting an empty string yields one empty entry, so without this test a line with no
        // units would produce a serial row.
        if (l.serials.serial_in.isEmpty()) continue;
        const QStringList in = l.serials.serial_in.split(QLatin1Char(';'));
        const QStringList outs = l.serials.serial_out.split(QLatin1Char(';'));
        const QStringList d1 = l.serials.date1.split(QLatin1Char(';'));
        const QStringList d2 = l.serials.date2.split(QLatin1Char(';'));
        const QStringList at = l.serials.attach.split(QLatin1Char(';'));
        // serial_in sets the number of units; a shorter companion list gives empty values and not
        // an out-of-range access.
        auto entry = [](const QStringList& list, int k) { return k < list.size() ? list[k] : QString(); };
        for (int k = 0; k < in.size(); ++k) {
            sales::sale_invoice_serial s;
            s.serial_in = in[k];
            s.serial_out = entry(outs, k);
            s.date1 = entry(d1, k);
            s.date2 = entry(d2, k);
            s.attach = entry(at, k);
            s.radif = k + 1;
            s.part = l.part.trimmed();
            s.radif_sale = l.radif - 1;
            out.push_back(s);
        }
    }
    return out;
}

// The reverse of unit_serial_rows for a single line. Every row adds an entry to all five lists,
// empty or not, so position k means the same unit in each.
sales::serial_lists serial_lists_of(const std::vector<sales::sale_invoice_serial>& rows) {
    sales::serial_lists l;
    QStringList in, out, d1, d2, at;
    for (const auto& r : rows) {
        in << r.serial_in;
        out << r.serial_out;
        d1 << r.date1;
        d2 << r.date2;
        at << r.attach;
    }
    const QString sep = QStringLiteral(";");
    l.serial_in = in.join(sep);
    l.serial_out = out.join(sep);
    l.date1 = d1.join(sep);
    l.date2 = d2.join(sep);
    l.attach = at.join(sep);
    return l;
}

packed_serials pack_kharid_serial_rows(const std::vector<sales::serial_row>& rows, bool counts) {
    packed_serials out;
    QStringList in, ex, first, end, desc, count;
    const QString blank_date = sales::empty_date();
    for (size_t r = 0; r < rows.size(); ++r) {
        auto clean = [](QString v) { return v.replace(QLatin1Char(';'), QLatin1Char(' ')); };
        const QString a = clean(rows[r].in).trimmed(), b = clean(rows[r].out).trimmed();
        // Dates are not trimmed, so blanks typed around one count toward its width of 10.
        const QString f = clean(rows[r].first), e = clean(rows[r].end);
        const QString d = clean(rows[r].desc).trimmed();
        const QString k = counts ? clean(rows[r].quantity).trimmed() : QString();
        const std::pair<const QString*, int> widths[] = {{&a, 20}, {&b, 20}, {&f, 10}, {&e, 10}, {&d, 50}, {&k, 12}};
        // The first value that is too long ends the packing with lists still empty. Without
        // counts, k is empty and passes.
        for (const auto& [value, width] : widths) {
            if (value->size() <= width) continue;
            out.message = QStringLiteral(" امكان انتقال به اطلاعات فاكتور خريد وجود ندارد ... طول رشته بزرگتر از %1 "
                                         "كاركتر ميباشد ")
                              .arg(width) +
                          QStringLiteral("\r\r") + QStringLiteral("رديف ") + QString::number(r + 1) +
                          QStringLiteral(" : ") + *value;
            // Counted from 0 for the caller, while the message counts from 1: row 3 here reads as
            // 4 there.
            out.row = int(r);
            return out;
        }
        in << (a.isEmpty() ? QStringLiteral(" ") : a);
        // The blank keeps a unit alive: a single unit with an empty serial_in would join to an
        // empty string, and unit_serial_rows would skip the line.
        ex << (b.isEmpty() ? QStringLiteral(" ") : b);
        first << (f.trimmed().isEmpty() || f.trimmed() == blank_date.trimmed() ? blank_date : f);
        end << (e.trimmed().isEmpty() || e.trimmed() == blank_date.trimmed() ? blank_date : e);
        desc << (d.isEmpty() ? QStringLiteral(" ") : d);
        count << (k.isEmpty() ? QStringLiteral(" ") : k);
    }
    const QString sep = QStringLiteral(";");
    // An empty sheet still yields lists, all of them empty, which is different from a refusal.
    out.lists = sales::serial_lists{in.join(sep),  ex.join(sep),   first.join(sep),
                                    end.join(sep), desc.join(sep), counts ? count.join(sep) : QString()};
    return out;
}

}  // namespace purchase
