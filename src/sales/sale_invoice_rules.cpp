#include "sales/sale_invoice_rules.h"

#include "salesmgmt/sale_announcement_queries.h"

namespace sales {

namespace {

using core::money;
using core::quantity;
using core::rate;

// One percent of a rate's units, times the scale of a quantity: amount × rate / 100 has the
// denominator 100 × 10^4 = 10^6 when the amount is in rials and the rate in its units.
constexpr qint64 percent_denominator = 100 * rate::one;

// n / d with halves to the even neighbour; throws when the result leaves 64 bits.
qint64 div_round(__int128 n, __int128 d, core::rounding mode = core::rounding::half_even) {
    qint64 out = 0;
    if (!core::detail::divide_rounded(n, d, mode, out)) throw core::amount_overflow();
    return out;
}

// The largest whole number not above n / d (d > 0).
qint64 div_floor(__int128 n, __int128 d) {
    __int128 q = n / d;
    if (n % d != 0 && ((n < 0) != (d < 0))) --q;
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min()) throw core::amount_overflow();
    return qint64(q);
}

money rials(qint64 r) {
    return money::from_rials(r);
}

// amount × percent / 100, rounded or cut.
money percent_rounded(money base, rate percent) {
    return rials(div_round(__int128(base.rials()) * percent.units(), percent_denominator));
}
money percent_cut(money base, rate percent) {
    return rials(div_floor(__int128(base.rials()) * percent.units(), percent_denominator));
}

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// A reducing row is any row that is not increasing.
bool increasing(const sale_invoice_addition& row) {
    return row.no_add == 1;
}

}  // namespace

invoice_totals compute_totals(sale_invoice& inv, const line_lookups& lookups, qint64 rounding, totals_for of) {
    const bool own_rates = of == totals_for::entry;
    const bool proforma = of == totals_for::proforma;
    // Company discounts of the lines with an item, taken afresh from the announcements.
    for (sale_invoice_line& line : inv.lines) {
        if (!blank(line.part)) line.takhfif_s = lookups.company_discount(inv, line);
    }

    // Lines: gross, quantities and discounts, and the bases of the value-added tax.
    money G, T, S, BG, BN;
    quantity Q;
    __int128 own_units = 0;  // own-rate tax of the lines, in millionths of a rial (not rounded)
    for (sale_invoice_line& line : inv.lines) {
        const money net = line.amount - line.takhfif - line.takhfif_s;
        const std::optional<item_tax_flags> tax =
            blank(line.part) ? std::nullopt : lookups.item_tax(line.part.trimmed());
        if (tax) {
            if (tax->arzesh != 0) {
                line.sample2 = rate();
            } else if (own_rates && !tax->arzesh_number.is_zero()) {
                line.sample2 = rate::from_units(-tax->arzesh_number.units());
                own_units += __int128(tax->arzesh_number.units()) * net.rials();
            } else {
                line.sample2 = *rate::from_percent(1);
                BN += net;
                BG += line.amount;
            }
        }
        G += line.amount;
        Q += line.quantity;
        T += line.takhfif;
        S += line.takhfif_s;
    }

    // Additions and deductions that are not tax: percentages of the gross (before or after the
    // lines' discounts), and the sign of typed deductions.
    money P, A, Y;
    for (sale_invoice_addition& row : inv.additions) {
        if (blank(row.name) || row.arzesh != 0) continue;
        if (!row.percent_add.is_zero()) {
            const money base = row.mabna_takhfif == 1 ? G : G - T - S;
            const money value = percent_rounded(base, row.percent_add);
            row.amount = increasing(row) ? value : -value;
        } else if (row.num_add.is_zero() && !increasing(row) && row.amount > money()) {
            row.amount = -row.amount;
        }
        Y += row.amount;
        if (row.amount > money()) P += row.amount;
        A += row.amount;
    }

    // The value-added-tax rows: a percentage of the taxed lines before discounts plus the
    // increasing rows (base 2), or of the taxed lines after discounts plus all other rows (base
    // 1), then the own-rate tax of the lines on top.
    const money B1 = BG + P;
    const money B2 = BN + A;
    __int128 exact_tax = 0;  // a pro-forma's tax rows before rounding, in 1/percent_denominator rials
    for (sale_invoice_addition& row : inv.additions) {
        if (blank(row.name) || row.arzesh != 1) continue;
        if (proforma) {
            if (!row.percent_add.is_zero()) {
                const money base = row.mabna == 1 ? B2 : B1;
                __int128 exact = __int128(base.rials()) * row.percent_add.units();
                if (!increasing(row)) exact = -exact;
                row.amount = rials(div_round(exact, percent_denominator));
                exact_tax += exact;
                continue;
            }
            if (row.num_add.is_zero() && !increasing(row) && row.amount > money()) row.amount = -row.amount;
            exact_tax += __int128(row.amount.rials()) * percent_denominator;
            continue;
        }
        if (!row.percent_add.is_zero()) {
            if (row.mabna != 1)
                row.amount =
                    increasing(row) ? percent_rounded(B1, row.percent_add) : -percent_rounded(B1, row.percent_add);
            else
                row.amount = !increasing(row)        ? -percent_rounded(B2, row.percent_add)
                             : of == totals_for::entry ? percent_cut(B2, row.percent_add)
                                                       : percent_rounded(B2, row.percent_add);
        } else if (row.num_add.is_zero() && !increasing(row) && row.amount > money()) {
            row.amount = -row.amount;
        }
        const __int128 with_own = __int128(row.amount.rials()) * quantity::one + own_units;
        row.amount = rials(rounding == 1 ? div_round(with_own, quantity::one) : div_floor(with_own, quantity::one));
        Y += row.amount;
    }

    // The discount-type deductions, spread over the lines in proportion to their amounts for the
    // printed invoice. Taken from the rows as this run leaves them, so that the shares always add
    // up to the discounts the invoice shows.
    money D;
    for (const sale_invoice_addition& row : inv.additions) {
        if (!blank(row.name) && row.takhfif == 1) D += row.amount;
    }
    if (D.is_zero() && proforma) {
        for (sale_invoice_line& line : inv.lines) line.sample1 = money();
    } else if (!D.is_zero()) {
        D = -D;
        money spread;
        for (sale_invoice_line& line : inv.lines) {
            line.sample1 =
                G.is_zero() ? money() : rials(div_round(__int128(D.rials()) * line.amount.rials(), G.rials()));
            spread += line.sample1;
        }
        if (spread != D && !inv.lines.empty()) inv.lines.front().sample1 += D - spread;
    }

    invoice_totals t;
    t.sum_quantity = Q;
    t.sum_amount = G;
    t.sum_takhfif = T + S;
    t.sum_sayer = Y;
    t.sum_final = G + Y - T - S;
    if (proforma) {
        const __int128 sayer = __int128(Y.rials()) * percent_denominator + exact_tax;
        t.sum_sayer = rials(div_round(sayer, percent_denominator));
        t.sum_final = rials(div_round(__int128((G - T - S).rials()) * percent_denominator + sayer, percent_denominator,
                                      core::rounding::half_away));
    }
    return t;
}

void reprice_lines(sale_invoice& inv, const line_lookups& lookups, bool fee_locked) {
    for (sale_invoice_line& line : inv.lines) {
        if (blank(line.part) || !(line.fee.is_zero() || fee_locked)) continue;
        line.fee = lookups.sale_price(inv, line);
        // The grid keeps the product as it is; the stored amount is whole rials, as the save
        // writes it (halves away from zero).
        qint64 r = 0;
        line.amount =
            core::detail::divide_rounded(__int128(line.quantity.units()) * line.fee.units(),
                                         __int128(quantity::one) * quantity::one, core::rounding::half_away, r)
                ? rials(r)
                : money();
    }
}

void rediscount_lines(sale_invoice& inv, const line_lookups& lookups) {
    for (sale_invoice_line& line : inv.lines) {
        if (!blank(line.part)) line.takhfif_s = lookups.company_discount(inv, line);
    }
}

bool invoice_discount_applies(money m, rate p, money gross) {
    if (m < money() || p < rate()) return false;   // the boxes take no sign
    if (m.is_zero() == p.is_zero()) return false;  // exactly one of the two
    if (m.is_zero() && p > *rate::from_percent(100)) return false;
    if (p.is_zero() && gross <= m) return false;  // would take the whole gross amount or more
    return true;
}

void spread_invoice_discount(sale_invoice& inv, money m, rate p, money gross) {
    money D = m;
    money t;
    if (gross > money()) {
        // The divisor k = gross / discount, rounded to three decimals (in thousandths).
        qint64 k_milli = 0;
        if (!m.is_zero()) {
            k_milli = div_round(__int128(gross.rials()) * 1000, m.rials());
        } else {
            D = percent_rounded(gross, p);
            k_milli = div_round(__int128(100) * rate::one * 1000, p.units());
        }
        if (k_milli > 0) {
            for (sale_invoice_line& line : inv.lines) {
                line.takhfif = rials(div_round(__int128(line.amount.rials()) * 1000, k_milli));
                t += line.takhfif;
            }
        }
    }
    if (D != t && !inv.lines.empty()) inv.lines.front().takhfif += D - t;
}

sale_invoice_addition addition_from_kind(const salesmgmt::add_menu_kind& kind) {
    sale_invoice_addition row;
    row.name = kind.name.trimmed();
    row.serial = kind.serial.trimmed();
    row.no_add = kind.no_add;
    row.percent_add = kind.percent_add;
    row.num_add = kind.num_add;
    row.arzesh = kind.arzesh;
    row.mabna = kind.mabna;
    row.mabna_takhfif = kind.mabna_takhfif;
    row.takhfif = kind.takhfif;
    return row;
}

void apply_chosen_kind(sale_invoice_addition& row, money gross, money discounts) {
    if (row.arzesh != 0) return;  // the tax row's amount follows at the next recomputation
    const money base = row.mabna_takhfif == 1 ? gross : gross - discounts;
    if (!row.percent_add.is_zero()) {
        const money value = percent_rounded(base, row.percent_add);
        row.amount = increasing(row) ? value : -value;
    }
    if (!row.num_add.is_zero()) row.amount = increasing(row) ? row.num_add : -row.num_add;
}

bool lacks_item(const QString& part, const core::quantity& quantity, const core::money& amount) {
    return blank(part) && (!quantity.is_zero() || !amount.is_zero());
}

std::optional<qint64> line_without_item(const sale_invoice& inv) {
    return first_line_without_item(inv.lines);
}

QString line_without_item_text(qint64 radif) {
    return QStringLiteral("خطا در خط ") + QString::number(radif) + QStringLiteral("\r\r كالا وارد نشده است ");
}

}  // namespace sales
