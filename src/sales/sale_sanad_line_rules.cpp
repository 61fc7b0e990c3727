/*
 * Works out the dependent cells of an invoice row from the one that changed. Cell text is read
 * into millionths, multiplied or divided as 128-bit integers, rounded, and written back as text.
 * after_line_change and on_enter_fee are the two entry points for a whole row: they edit the
 * line_cells passed to them and reach prices and carton sizes only through the callbacks in
 * line_context. Nothing is kept between calls.
 */
#include "sales/sale_sanad_line_rules.h"


namespace sales {

namespace {

using wide = __int128;

constexpr qint64 micro = 1000000;
constexpr qint64 amount_limit_fee_entry = 999999999999LL;
// Counted in hundredths. Staying under it lets fee_from_amount multiply by 10000 and still fit
// qint64: the largest product is just below 10^18, against a maximum of about 9.2 × 10^18.
constexpr qint64 fee_limit_hundredths = 99999999999999LL;  // 999,999,999,999.99

// num / den rounded to the nearest whole number, halves to the even neighbour (den > 0).
wide round_half_even(wide num, wide den) {
    const bool negative = num < 0;
    if (negative) num = -num;
    wide q = num / den;
    const wide r = num % den;
    // Doubling the remainder avoids any fraction: 25 / 10 leaves 5 and stays at 2, while 35 / 10
    // goes up to 4.
    if (2 * r > den || (2 * r == den && (q % 2) == 1)) ++q;
    return negative ? -q : q;
}

QString wide_text(wide v) {
    if (v == 0) return QStringLiteral("0");
    const bool negative = v < 0;
    if (negative) v = -v;
    QString s;
    while (v > 0) {
        s.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    }
    return negative ? QLatin1Char('-') + s : s;
}

}  // namespace

qint64 cell_rials(const QString& text) {
    constexpr qint64 one = 1000000;
    const qint64 v = cell_micros(text);
    const qint64 whole = v / one, rest = v % one;
    // The remainder keeps the sign of v, hence the two tests: -499.5 splits into -499 and -500000
    // and gives -500.
    if (rest >= one / 2) return whole + 1;
    if (rest <= -one / 2) return whole - 1;
    return whole;
}

namespace {

// num / den rounded to the nearest whole number, halves away from zero (den > 0).
wide round_half_away(wide num, wide den) {
    const bool negative = num < 0;
    if (negative) num = -num;
    const wide q = (2 * num + den) / (2 * den);
    return negative ? -q : q;
}

// With two decimals, 12345000 is 1234.5 units: to the even neighbour that is 1234 and "12.34",
// away from zero 1235 and "12.35". `decimals` has to lie between 0 and 6, as millionths hold no
// finer place.
QString rounded_micros_text(qint64 micros, int decimals, bool halves_away) {
    wide unit = 1;
    for (int i = 0; i < 6 - decimals; ++i) unit *= 10;
    // in units of 10^-decimals
    const wide v = halves_away ? round_half_away(micros, unit) : round_half_even(micros, unit);
    wide pow = 1;
    for (int i = 0; i < decimals; ++i) pow *= 10;
    // The sign is taken after rounding, so -0.001 at two decimals gives "0" and not "-0".
    const bool negative = v < 0;
    const wide a = negative ? -v : v;
    QString s = wide_text(a / pow);
    if (decimals > 0 && a % pow != 0) {
        // Padding keeps the leading zero of a fraction: 12.05 leaves 5, which has to become "05".
        QString frac = wide_text(a % pow).rightJustified(decimals, QLatin1Char('0'));
        while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
        s += QLatin1Char('.') + frac;
    }
    return negative ? QLatin1Char('-') + s : s;
}

}  // namespace

QString micros_text(qint64 micros, int decimals) {
    return rounded_micros_text(micros, decimals, false);
}

QString quantity_text(const QString& cell, bool halves_away) {
    if (cell.trimmed().isEmpty()) return QString();
    return rounded_micros_text(cell_micros(cell), 2, halves_away);
}

std::optional<qint64> line_amount(const QString& quantity, const QString& fee, qint64 limit) {
    const wide product = wide(cell_micros(quantity)) * wide(cell_micros(fee));
    const wide rials = round_half_even(product, wide(micro) * micro);
    // The product is scaled by 10^12 and can outgrow 64 bits, so the limit is tested on the wide
    // value before it is narrowed.
    if (rials > limit || rials < -limit) return std::nullopt;
    return qint64(rials);
}

std::optional<QString> fee_from_amount(const QString& amount, const QString& quantity) {
    const qint64 q = cell_micros(quantity);
    if (q == 0) return std::nullopt;
    // amount (millionths) / quantity (millionths), in hundredths.
    const wide hundredths = round_half_even(wide(cell_micros(amount)) * 100, q);
    if (hundredths > fee_limit_hundredths || hundredths < -fee_limit_hundredths) return std::nullopt;
    return micros_text(qint64(hundredths * 10000), 2);
}

std::optional<QString> quantity_of_cartons(const QString& carton, std::optional<double> zarib1) {
    const qint64 cartons = cell_micros(carton);
    if (cartons == 0 || !zarib1 || *zarib1 == 0) return std::nullopt;
    // The double is printed to six places and read back as millionths, which keeps the
    // multiplication exact: 3 cartons of 12.5 give 37.5.
    const qint64 q = qint64(round_half_even(wide(cell_micros(QString::number(*zarib1, 'f', 6))) * cartons, micro));
    return micros_text(q, 2);
}

QString discount_cell(const QString& text, const QString& amount, bool number_as_typed) {
    QString t = text.trimmed();
    bool percent = false;
    if (t.startsWith(QLatin1Char('%'))) {
        t = t.mid(1);
        percent = true;
    }
    if (t.endsWith(QLatin1Char('%'))) {
        t.chop(1);
        percent = true;
    }
    qint64 rials = 0;
    if (percent) {
        // amount × rate / 100, rounded half to even.
        const wide num = wide(cell_micros(amount)) * wide(cell_micros(t));
        // 10% of 1245 is 124.5 and gives 124. The rials replace the percentage in the cell, so a
        // later change of the amount does not rescale the discount.
        rials = qint64(round_half_even(num, wide(micro) * micro * 100));
    } else if (number_as_typed) {
        return cell_micros(t) == 0 ? QString() : text;
    } else {
        rials = qint64(round_half_even(cell_micros(t), micro));
    }
    return rials == 0 ? QString() : QString::number(rials);
}

namespace {

constexpr qint64 plain_amount_limit = 999999999999LL;

void set_amount(line_cells& line, qint64 limit = 999999999999999LL) {
    const auto a = line_amount(line.quantity, line.fee, limit);
    line.amount = a ? QString::number(*a) : QString();
}

bool fee_zero_or_locked(const line_cells& line, const line_context& context) {
    return cell_micros(line.fee) == 0 || context.fee_locked;
}

void look_up_fee(line_cells& line, const line_context& context) {
    const qint64 price = context.sale_price ? context.sale_price(line) : 0;
    line.fee = price == 0 ? QString() : micros_text(price, 2);
}

}  // namespace

void after_line_change(line_cells& line, const QString& column, const line_context& context) {
    // Done for every column and before the branches, so that the price look-up and the amount work
    // from the rounded quantity.
    line.quantity = quantity_text(line.quantity, context.proforma);
    const qint64 limit = context.plain ? plain_amount_limit : 999999999999999LL;
    if (column == QLatin1String("takhfif")) {
        line.takhfif = discount_cell(line.takhfif, line.amount, context.proforma);
    } else if (column == QLatin1String("takhfif_s")) {
        line.takhfif_s = discount_cell(line.takhfif_s, line.amount, context.proforma);
    } else if (column == QLatin1String("quantity")) {
        // A locked fee is looked up again on each quantity change; an unlocked one only while it
        // is 0.
        if (fee_zero_or_locked(line, context)) {
            look_up_fee(line, context);
            if (line.fee.isEmpty() && context.proforma) line.fee = QStringLiteral("0");
        }
        set_amount(line, limit);
    } else if (column == QLatin1String("carton")) {
        if (cell_micros(line.carton) == 0 || !context.zarib1) return;
        const auto q = quantity_of_cartons(line.carton, context.zarib1(line.part));
        if (!q) return;
        line.quantity = *q;
        set_amount(line, limit);
    } else if (column == QLatin1String("fee") && context.plain) {
        set_amount(line, limit);
    } else if (column == QLatin1String("fee")) {
        const auto a = line_amount(line.quantity, line.fee);
        if (!a) {
            line.amount.clear();
            return;
        }
        // The fee is then derived again from the rounded amount: 3 at 33.335 makes 100.005, so the
        // amount is 100 and the fee becomes 33.33.
        line.amount = QString::number(*a);
        if (cell_micros(line.quantity) == 0) {
            line.fee.clear();
        } else if (const auto f = fee_from_amount(line.amount, line.quantity)) {
            line.fee = *f;
        }
    } else if (column == QLatin1String("amount")) {
        if (cell_micros(line.quantity) == 0) return;
        const auto f = fee_from_amount(line.amount, line.quantity);
        line.fee = f ? *f : QString();
    }
}

// An unlocked fee other than 0 returns at once, leaving the amount untouched as well.
void on_enter_fee(line_cells& line, const line_context& context) {
    if (!fee_zero_or_locked(line, context)) return;
    look_up_fee(line, context);
    set_amount(line, amount_limit_fee_entry);
}

}  // namespace sales
