#include "sales/sale_sanad_line_rules.h"

#include "sales/sale_invoice_rules.h"

#include <QRegularExpression>

namespace sales {

namespace {

using wide = __int128;

constexpr qint64 micro = 1000000;
constexpr qint64 amount_limit_fee_entry = 999999999999LL;

// num / den rounded to the nearest whole number, halves to the even neighbour (den > 0).
wide round_half_even(wide num, wide den) {
    const bool negative = num < 0;
    if (negative) num = -num;
    wide q = num / den;
    const wide r = num % den;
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

qint64 cell_micros(const QString& text) {
    static const QRegularExpression lead(QStringLiteral("^\\s*([-+]?)([0-9,]*)(?:\\.([0-9]*))?"));
    QString t = text;
    // Persian and Arabic digits count as digits.
    for (QChar& ch : t) {
        if (ch.unicode() >= 0x06F0 && ch.unicode() <= 0x06F9) ch = QChar(u'0' + (ch.unicode() - 0x06F0));
        if (ch.unicode() >= 0x0660 && ch.unicode() <= 0x0669) ch = QChar(u'0' + (ch.unicode() - 0x0660));
    }
    const auto m = lead.match(t);
    QString whole = m.captured(2);
    whole.remove(QLatin1Char(','));
    QString fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty()) return 0;
    if (whole.size() > 12) return 0;
    wide v = whole.isEmpty() ? 0 : wide(whole.toLongLong());
    v *= micro;
    // Places beyond the sixth are rounded half to even.
    fraction = fraction.left(12);
    wide f = 0, scale = 1;
    for (QChar ch : fraction) {
        f = f * 10 + (ch.unicode() - u'0');
        scale *= 10;
    }
    v += round_half_even(f * micro, scale);
    return qint64(m.captured(1) == QLatin1String("-") ? -v : v);
}

QString micros_text(qint64 micros, int decimals) {
    wide unit = 1;
    for (int i = 0; i < 6 - decimals; ++i) unit *= 10;
    const wide v = round_half_even(micros, unit);  // in units of 10^-decimals
    wide pow = 1;
    for (int i = 0; i < decimals; ++i) pow *= 10;
    const bool negative = v < 0;
    const wide a = negative ? -v : v;
    QString s = wide_text(a / pow);
    if (decimals > 0 && a % pow != 0) {
        QString frac = wide_text(a % pow).rightJustified(decimals, QLatin1Char('0'));
        while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
        s += QLatin1Char('.') + frac;
    }
    return negative ? QLatin1Char('-') + s : s;
}

QString quantity_text(const QString& cell) {
    if (cell.trimmed().isEmpty()) return QString();
    return micros_text(cell_micros(cell), 2);
}

namespace {

core::quantity quantity_of(const QString& cell) {
    return core::quantity::from_units(cell_micros(cell));
}
core::money money_of(const QString& cell) {
    return core::money::from_rials(qint64(round_half_even(cell_micros(cell), micro)));
}

void set_amount(line_cells& line, qint64 limit = line_amount_limit) {
    const auto a = line_amount(quantity_of(line.quantity), quantity_of(line.fee), limit);
    line.amount = a ? QString::number(a->rials()) : QString();
}

QString discount_text(const QString& cell, const QString& amount) {
    const auto d = discount_from_cell(cell, money_of(amount));
    return !d || d->rials() == 0 ? QString() : QString::number(d->rials());
}

std::optional<QString> fee_text(const QString& amount, const QString& quantity) {
    const auto f = fee_from_amount(money_of(amount), quantity_of(quantity));
    if (!f) return std::nullopt;
    return micros_text(f->units(), 2);
}

bool fee_zero_or_locked(const line_cells& line, const line_context& context) {
    return cell_micros(line.fee) == 0 || context.fee_locked;
}

void look_up_fee(line_cells& line, const line_context& context) {
    const qint64 price = context.sale_price ? context.sale_price(line) : 0;
    line.fee = price == 0 ? QString() : QString::number(price);
}

}  // namespace

void after_line_change(line_cells& line, const QString& column, const line_context& context) {
    line.quantity = quantity_text(line.quantity);
    if (column == QLatin1String("takhfif")) {
        line.takhfif = discount_text(line.takhfif, line.amount);
    } else if (column == QLatin1String("takhfif_s")) {
        line.takhfif_s = discount_text(line.takhfif_s, line.amount);
    } else if (column == QLatin1String("quantity")) {
        if (fee_zero_or_locked(line, context)) look_up_fee(line, context);
        set_amount(line);
    } else if (column == QLatin1String("carton")) {
        if (cell_micros(line.carton) == 0 || !context.zarib1) return;
        const auto z = context.zarib1(line.part);
        if (!z || *z == 0) return;
        const qint64 q = qint64(round_half_even(wide(cell_micros(QString::number(*z, 'f', 6))) * cell_micros(line.carton),
                                                micro));
        line.quantity = micros_text(q, 2);
        set_amount(line);
    } else if (column == QLatin1String("fee")) {
        const auto a = line_amount(quantity_of(line.quantity), quantity_of(line.fee));
        if (!a) {
            line.amount.clear();
            return;
        }
        line.amount = QString::number(a->rials());
        if (cell_micros(line.quantity) == 0) {
            line.fee.clear();
        } else if (const auto f = fee_text(line.amount, line.quantity)) {
            line.fee = *f;
        }
    } else if (column == QLatin1String("amount")) {
        if (cell_micros(line.quantity) == 0) return;
        const auto f = fee_text(line.amount, line.quantity);
        line.fee = f ? *f : QString();
    }
}

void on_enter_fee(line_cells& line, const line_context& context) {
    if (!fee_zero_or_locked(line, context)) return;
    look_up_fee(line, context);
    set_amount(line, amount_limit_fee_entry);
}

}  // namespace sales
