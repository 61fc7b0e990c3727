#include "sales/sale_return_rules.h"

namespace sales {

namespace {

using core::money;
using core::quantity;
using core::rate;

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// base × percent / 100, rounded.
money percent_of(money base, rate percent) {
    qint64 out = 0;
    if (!core::detail::divide_rounded(__int128(base.rials()) * percent.units(), __int128(100) * rate::one,
                                      core::rounding::half_even, out))
        throw core::amount_overflow();
    return money::from_rials(out);
}

// The amount of a row after this run: a percentage of `base`, signed by addition or deduction;
// a typed amount of a deduction turned negative; a fixed amount of the list kept.
void work_out_row(sale_invoice_addition& row, money base) {
    const bool adds = row.no_add == 1;
    if (!row.percent_add.is_zero()) {
        const money value = percent_of(base, row.percent_add);
        row.amount = adds ? value : -value;
    } else if (row.num_add.is_zero() && !adds && row.amount > money()) {
        row.amount = -row.amount;
    }
}

// The sums of a return. `review` is the review's reading of the same grids: the tax rows add
// their exact amounts, fractions of a rial included, into the additions total (the grid still
// shows them whole), and the document-level discount rows are spread over the lines (`sample1`).
invoice_totals work_out_return_totals(sale_return& r, const item_arzesh_lookup& item_arzesh, bool review) {
    sale_invoice& doc = r.document;
    money gross, discounts, taxable_gross, taxable_net;
    quantity quantities;
    for (sale_invoice_line& line : doc.lines) {
        if (const std::optional<qint64> arzesh = blank(line.part) ? std::nullopt : item_arzesh(line.part.trimmed())) {
            if (*arzesh == 0) {
                taxable_gross += line.amount;
                taxable_net += line.amount - line.takhfif;
                line.sample2 = *rate::from_percent(1);
            } else {
                line.sample2 = rate();
            }
        }
        gross += line.amount;
        quantities += line.quantity;
        discounts += line.takhfif;
    }

    // Ordinary rows see the lines only; the tax rows see the ordinary rows of this same run.
    money additions, positive_ordinary, ordinary, spread_rows;
    for (sale_invoice_addition& row : doc.additions) {
        if (blank(row.name)) continue;
        if (review && row.takhfif == 1) spread_rows += row.amount;  // as the row stands before this run
        if (row.arzesh != 0) continue;
        work_out_row(row, row.mabna_takhfif == 1 ? gross : gross - discounts);
        additions += row.amount;
        ordinary += row.amount;
        if (row.amount > money()) positive_ordinary += row.amount;
    }
    const money base_a = taxable_gross + positive_ordinary;
    const money base_b = taxable_net + ordinary;
    // The additions total in millionths of a rial, so that the review keeps the tax rows' fractions.
    constexpr qint64 exact_one = 100 * rate::one;
    __int128 additions_exact = __int128(additions.rials()) * exact_one;
    for (sale_invoice_addition& row : doc.additions) {
        if (blank(row.name) || row.arzesh != 1) continue;
        const money base = row.mabna == 1 ? base_b : base_a;
        work_out_row(row, base);
        if (review && !row.percent_add.is_zero()) {
            const __int128 exact = __int128(base.rials()) * row.percent_add.units();
            additions_exact += row.no_add == 1 ? exact : -exact;
        } else {
            additions_exact += __int128(row.amount.rials()) * exact_one;
        }
        additions += row.amount;
    }

    invoice_totals t;
    t.sum_quantity = quantities;
    t.sum_amount = gross;
    t.sum_takhfif = discounts;
    t.sum_sayer = additions;
    t.sum_final = gross + additions - discounts;
    if (!review) return t;

    qint64 sayer = 0;
    qint64 final_sum = 0;
    const __int128 final_exact = __int128((gross - discounts).rials()) * exact_one + additions_exact;
    if (!core::detail::divide_rounded(additions_exact, exact_one, core::rounding::half_even, sayer) ||
        !core::detail::divide_rounded(final_exact, exact_one, core::rounding::half_away, final_sum))
        throw core::amount_overflow();
    t.sum_sayer = money::from_rials(sayer);
    t.sum_final = money::from_rials(final_sum);

    // The discount rows are negative: the share spread is their negation, over the lines by their
    // amounts; what the rounding leaves goes to the first line.
    if (!spread_rows.is_zero() && !doc.lines.empty()) {
        const money share = -spread_rows;
        money spread;
        for (sale_invoice_line& line : doc.lines) {
            qint64 part = 0;
            if (!gross.is_zero() &&
                !core::detail::divide_rounded(__int128(line.amount.rials()) * share.rials(), gross.rials(),
                                              core::rounding::half_even, part))
                throw core::amount_overflow();
            line.sample1 = money::from_rials(part);
            spread += line.sample1;
        }
        if (spread != share) doc.lines.front().sample1 += share - spread;
    }
    return t;
}

}  // namespace

invoice_totals calc_return_totals(sale_return& r, const item_arzesh_lookup& item_arzesh) {
    return work_out_return_totals(r, item_arzesh, false);
}

invoice_totals calc_return_view_totals(sale_return& r, const item_arzesh_lookup& item_arzesh) {
    return work_out_return_totals(r, item_arzesh, true);
}

sale_invoice written_return(const sale_return& screen, qint64 serial, tax_rates rates, const QString& user_name) {
    const sale_invoice& s = screen.document;
    sale_invoice w;
    w.company = s.company;
    w.serial = serial;
    w.factor = s.factor.trimmed();
    w.date = s.date;
    w.attach = s.attach.trimmed();
    // A code is written beside a chosen name only.
    w.person = blank(s.person_name) ? QStringLiteral("0") : s.person.trimmed();
    w.person_sale = blank(s.person_sale_name) ? QStringLiteral("0") : s.person_sale.trimmed();
    w.stock = blank(s.stock_name) ? QStringLiteral("0") : s.stock.trimmed();
    w.center = blank(s.center_name) ? QStringLiteral("0") : s.center.trimmed();
    w.name_driver = s.name_driver.trimmed();
    w.car_driver = s.car_driver.trimmed();
    w.num_distribute = s.num_distribute.trimmed();
    w.date_distribute = s.date_distribute;
    w.date_pool = s.date_pool;
    w.pish_par = s.pish_par;
    w.num_gomrok = s.num_gomrok.trimmed();
    w.num_barnameh = s.num_barnameh.trimmed();
    w.batel = s.batel;
    w.sanad_stock = s.sanad_stock;
    w.hasab = s.hasab;
    w.pos = s.pos;
    w.nasab = s.nasab;
    w.person_save = user_name;
    w.sum_amount = -s.sum_amount;
    w.sum_amount_f = -s.sum_amount_f;
    w.in_out = s.in_out.trimmed();
    w.moein = s.moein.trimmed();
    w.control_green = s.control_green;
    w.control_red = s.control_red;
    w.rasmi = s.rasmi;

    // Additions with a name and an amount; the header's tax totals over them, split into levy and
    // tax by the two rates. Rates that add up to nothing leave the whole amount to the tax part
    // (the split has no proportion to follow).
    const qint64 rate_sum = rates.zarib24.units() + rates.zarib36.units();
    money ordinary, tax_rows;
    __int128 levy_units = 0;  // levy parts in rate units × rials, summed before any rounding
    for (const sale_invoice_addition& a : s.additions) {
        if (blank(a.name) || a.amount.is_zero()) continue;
        w.additions.push_back(a);
        if (a.arzesh == 0) {
            ordinary += a.amount;
        } else {
            tax_rows += a.amount;
            levy_units += __int128(a.amount.rials()) * rates.zarib24.units();
        }
    }
    qint64 levy = 0;
    if (rate_sum != 0 && !core::detail::divide_rounded(levy_units, rate_sum, core::rounding::half_even, levy))
        throw core::amount_overflow();
    w.sum_sayer = -ordinary;
    w.amount_arzesh = tax_rows;
    w.amount_arzesh1 = money::from_rials(levy);
    w.amount_arzesh2 = tax_rows - w.amount_arzesh1;
    w.sum_arzesh = -w.amount_arzesh;
    w.sum_arzesh1 = -w.amount_arzesh1;
    w.sum_arzesh2 = -w.amount_arzesh2;

    // Lines with an item keep their grid position; their unit serials follow them.
    for (const sale_invoice_line& l : s.lines) {
        if (blank(l.part)) continue;
        sale_invoice_line x;
        x.radif = l.radif;
        x.part = l.part.trimmed();
        x.expire_date = blank(l.expire_date) ? empty_date() : l.expire_date;
        x.tolid_date = blank(l.tolid_date) ? empty_date() : l.tolid_date;
        x.lot_number = l.lot_number.trimmed();
        const bool currency = !l.dollar.is_zero();
        x.dollar = -to_places(l.dollar, 2);
        x.no_dollar = currency ? l.no_dollar.trimmed() : QString();
        x.dollar_convert = currency ? l.dollar_convert : 0;
        x.carton = to_places(l.carton, 1);
        x.quantity = -to_places(l.quantity, 2);
        x.fee = to_places(l.fee, 2);
        x.amount = -l.amount;
        x.description = l.description.trimmed();
        x.center = l.center.trimmed();
        x.projeh = l.projeh.trimmed();
        x.gharar = l.gharar.trimmed();
        x.dabir = l.dabir;
        x.no_dabir = l.no_dabir.trimmed();
        x.dish = l.dish.trimmed();
        x.dish_serial = l.dish_serial.trimmed();
        x.amtiyaz = l.amtiyaz;
        x.takhfif = l.takhfif;
        x.sum_takhfif_row = l.takhfif;
        x.sum_mandeh = x.amount;
        if (l.sample2 == *rate::from_percent(1)) {
            x.sum_arzesh1 = -percent_of(l.amount, rates.zarib24);
            x.sum_arzesh2 = -percent_of(l.amount, rates.zarib36);
        }
        x.sum_arzesh = x.sum_arzesh1 + x.sum_arzesh2;
        w.lines.push_back(x);
        for (const sale_invoice_serial& u : s.serials) {
            if (u.radif_sale != l.radif - 1) continue;
            sale_invoice_serial v = u;
            v.part = x.part;
            w.serials.push_back(v);
        }
    }
    return w;
}

void after_return_line_change(line_cells& line, const QString& column,
                              const std::function<std::optional<double>(const QString& part)>& zarib1) {
    line.quantity = quantity_text(line.quantity);
    const auto work_out_amount = [&line] {
        const auto a = line_amount(line.quantity, line.fee, 999999999999LL);
        line.amount = a && *a != 0 ? QString::number(*a) : QString();
    };
    if (column == QLatin1String("quantity") || column == QLatin1String("fee")) {
        work_out_amount();
    } else if (column == QLatin1String("carton")) {
        if (cell_micros(line.carton) == 0 || !zarib1) return;
        if (const auto q = quantity_of_cartons(line.carton, zarib1(line.part.trimmed()))) {
            line.quantity = *q;
            work_out_amount();
        }
    } else if (column == QLatin1String("amount")) {
        if (cell_micros(line.quantity) == 0) return;
        const auto f = fee_from_amount(line.amount, line.quantity);
        line.fee = f ? *f : QString();
    }
}

}  // namespace sales
