/*
 * Adds values of several kinds into one 128-bit count of millionths. Each way in converts its
 * value to that unit and ends in add_units, the one place where the total changes and the limit is
 * tested. Output goes through the decimal formatter and the rounding division shared with the
 * money code.
 */
#include "platform/core/exact_total.h"

namespace core {

namespace {

constexpr __int128 limit = __int128(1000000000000000LL) * 1000000000000000LL;  // 10^30

}  // namespace

// A sum past the limit is dropped and the old total stays. The flag is not cleared afterwards,
// though later values that fit are still added.
bool exact_total::add_units(__int128 u) {
    const __int128 next = units_ + u;  // both below 10^30 in magnitude: no wrap in 128 bits
    if (next > limit || next < -limit) {
        overflow_ = true;
        return false;
    }
    units_ = next;
    return true;
}

bool exact_total::add(const QVariant& v) {
    // Whole numbers, the common case of a column of amounts, without the general conversion.
    static_assert(scale == quantity::scale);
    switch (v.typeId()) {
        case QMetaType::LongLong:
            return add_units(__int128(*static_cast<const qlonglong*>(v.constData())) * quantity::one);
        case QMetaType::ULongLong:
            return add_units(__int128(*static_cast<const qulonglong*>(v.constData())) * quantity::one);
        default:
            break;
    }
    __int128 u = 0;
    if (!detail::wide_from_db(v, scale, rounding::half_even, u)) return false;
    return add_units(u);
}

bool exact_total::add_text(QStringView text) {
    __int128 u = 0;
    if (!detail::parse_wide(text, scale, rounding::half_even, u, true)) return false;
    return add_units(u);
}

void exact_total::add(money m) {
    add_units(__int128(m.rials()) * quantity::one);
}

void exact_total::add(quantity q) {
    add_units(q.units());
}

// An overflow in either part marks the result, since that part already lacks a value.
exact_total& exact_total::operator+=(const exact_total& o) {
    overflow_ = overflow_ || o.overflow_;
    add_units(o.units_);
    return *this;
}

QString exact_total::decimal_text() const {
    return detail::format_fixed(units_, scale, -1, false);
}

QString exact_total::format(int min_places, int max_places, bool grouping) const {
    QString s = detail::format_fixed(units_, scale, max_places, grouping);
    const int point = int(s.indexOf(QLatin1Char('.')));
    if (point < 0) return s;
    int keep = int(s.size()) - point - 1;
    // With min_places 2 and max_places 4, 1234.5 arrives as "1,234.5000" and is cut to "1,234.50".
    while (keep > min_places && s.endsWith(QLatin1Char('0'))) {
        s.chop(1);
        --keep;
    }
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

std::optional<money> exact_total::to_money(rounding mode) const {
    qint64 r = 0;
    if (!detail::divide_rounded(units_, quantity::one, mode, r)) return std::nullopt;
    return money::from_rials(r);
}

}  // namespace core
