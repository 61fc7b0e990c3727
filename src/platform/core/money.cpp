/*
 * Reads, rounds and prints fixed-point decimals, and builds the checked arithmetic of money,
 * quantity and rate on them. Text goes through parse_wide; database values go through
 * wide_from_db, which hands fractional numbers to the same parser as text. Both work in 128 bits,
 * and the 64-bit entry points then refuse what does not fit. Products and quotients that need
 * rounding are formed in 128 bits and rounded once, by divide_wide. The checked operations return
 * an empty optional on overflow, while the operators send the same helpers' results through
 * or_throw.
 */
#include "platform/core/money.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace core {
namespace detail {

namespace {

constexpr qint64 max64 = std::numeric_limits<qint64>::max();
constexpr qint64 min64 = std::numeric_limits<qint64>::min();

// Fits 64 bits up to n = 18; zero gives 1, so a scale of 0 leaves a value as it is.
qint64 pow10(int n) {
    qint64 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Magnitude limit of wide values (10^30): far beyond any sum, far below the 128-bit limit.
constexpr __int128 wide_limit = __int128(1000000000000000LL) * 1000000000000000LL;

// Tested while the value is still 128 bits wide, because a narrowed value would no longer show
// that it had overflowed.
bool fits(__int128 v) {
    return v >= __int128(min64) && v <= __int128(max64);
}

// The digit a character stands for, or -1.
int digit_of(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= 0x06F0 && u <= 0x06F9) return u - 0x06F0;  // Persian
    if (u >= 0x0660 && u <= 0x0669) return u - 0x0660;  // Arabic-Indic
    return -1;
}

// Where a separator stands among the whole digits is not checked: "1,2,3" reads as 123.
bool is_separator(QChar c) {
    const char16_t u = c.unicode();
    return u == u',' || u == 0x066C || u == 0x060C || u == u' ' || u == 0x00A0 || u == 0x202F || u == u'\'';
}

bool is_point(QChar c) {
    return c == QLatin1Char('.') || c.unicode() == 0x066B;
}

bool is_minus(QChar c) {
    return c == QLatin1Char('-') || c.unicode() == 0x2212;
}

// Invisible direction marks a right-to-left box may leave in its text.
bool is_mark(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

}  // namespace

// The quotient is truncated first and then moved one step away from zero if the remainder calls
// for it. 5 / 2 leaves 2 and an exact half: half_even keeps the even 2, half_away gives 3. 7 / 2
// leaves the odd 3, so both give 4.
bool divide_wide(__int128 n, __int128 d, rounding mode, __int128& out) {
    if (d == 0) return false;
    // With the sign moved to n, the remainder can be compared with a positive d, and n alone tells
    // the direction.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;  // truncates toward zero
    __int128 r = n % d;  // same sign as n
    if (r != 0 && mode != rounding::toward_zero) {
        const __int128 twice = 2 * (r < 0 ? -r : r);
        const bool up = twice > d || (twice == d && (mode == rounding::half_away || (q % 2 != 0)));
        // The direction comes from n, as q may be 0 and carry no sign: -1 / 2 by half_away must
        // become -1.
        if (up) q += n < 0 ? -1 : 1;
    }
    out = q;
    return true;
}

// On failure `out` keeps its old value.
bool divide_rounded(__int128 n, __int128 d, rounding mode, qint64& out) {
    __int128 q = 0;
    if (!divide_wide(n, d, mode, q) || !fits(q)) return false;
    out = qint64(q);
    return true;
}

// One pass gathers the digits as a single integer and counts those after the point, up to `scale`.
// At scale 6, "12.5" gives 125 with one fraction digit, then five zeros make it 12500000.
// "12.3456789" gives 12345678 with 9 left in `extra`, and half_even rounds it to 12345679.
bool parse_wide(QStringView text, int scale, rounding mode, __int128& out, bool allow_extra_digits) {
    bool negative = false, seen_point = false, seen_digit = false, seen_minus = false;
    __int128 whole = 0;   // all digits read so far, kept within scale
    __int128 extra = 0;   // digits beyond the scale, as a fraction of `extra_unit`
    __int128 extra_unit = 1;
    int fraction_digits = 0;
    bool digits_ended = false;  // a trailing minus ends the number
    bool seen_sign = false;     // anything but blanks and marks
    for (QChar c : text) {
        if (is_mark(c)) continue;
        if (!c.isSpace()) seen_sign = true;
        if (c.isSpace() && !seen_digit && !seen_minus) continue;
        if (digits_ended) {
            if (c.isSpace()) continue;
            return false;
        }
        const int dg = digit_of(c);
        if (dg >= 0) {
            seen_digit = true;
            if (!seen_point || fraction_digits < scale) {
                whole = whole * 10 + dg;
                // Tested after each digit, so the next multiplication by ten starts from at most
                // 10^30 and cannot overflow 128 bits.
                if (whole > wide_limit) return false;
                if (seen_point) ++fraction_digits;
            } else {
                // Stops `extra` and `extra_unit` from growing past 128 bits on a very long
                // fraction.
                if (extra_unit < (__int128(1) << 100)) {
                    extra = extra * 10 + dg;
                    extra_unit *= 10;
                } else if (dg != 0 && extra == 0) {
                    extra = 1;  // a far digit still breaks an exact half
                }
                // Only a nonzero digit is refused here, so at scale 0 "1500.0000" still reads as
                // 1500.
                if (dg != 0 && !allow_extra_digits) return false;
            }
        } else if (is_separator(c)) {
            // "1.234,5" is refused and not read as another number; a plain blank after the point
            // is let through.
            if (seen_point && c != QLatin1Char(' ')) return false;  // grouping lies left of the point
        } else if (is_point(c)) {
            if (seen_point) return false;
            seen_point = true;
        } else if (is_minus(c)) {
            if (seen_minus) return false;
            seen_minus = true;
            negative = true;
            // "1500-" becomes -1500. After this only blanks and direction marks may follow, so
            // "5-3" is refused.
            if (seen_digit) digits_ended = true;
        } else if (c == QLatin1Char('+') && !seen_digit && !seen_minus) {
            continue;
        } else if (c.isSpace()) {
            continue;
        } else {
            return false;
        }
    }
    // Empty or blank text is zero, but a lone "-", "." or "," has set seen_sign and is refused.
    if (!seen_digit) {
        if (seen_sign) return false;
        out = 0;  // blank text
        return true;
    }
    // Brings a number with fewer decimals up to the scale. At most 10^30 times 10^6 for the scales
    // used in this code, which still fits before the limit test below.
    for (int i = fraction_digits; i < scale; ++i) whole *= 10;
    __int128 v = whole;
    // Extra digits that are all zeros need no rounding. Otherwise the product is held within
    // 10^30, so a number whose kept and extra digits together go past that is refused.
    if (extra != 0) {
        // whole + extra / extra_unit, rounded to an integer count of units
        if (whole > wide_limit / extra_unit) return false;
        if (!divide_wide(whole * extra_unit + extra, extra_unit, mode, v)) return false;
    }
    if (v > wide_limit) return false;
    // The sign is applied after rounding, so a number and its negative always round to the same
    // magnitude.
    out = negative ? -v : v;
    return true;
}

// Parses in 128 bits first, so a number too large for 64 bits is refused and not wrapped.
bool parse_fixed(QStringView text, int scale, rounding mode, qint64& out, bool allow_extra_digits) {
    __int128 v = 0;
    if (!parse_wide(text, scale, mode, v, allow_extra_digits) || !fits(v)) return false;
    out = qint64(v);
    return true;
}

// Picks the reading by the type the driver delivered. Integers are only scaled: even the largest
// 64-bit value times 10^6 is about 1.8 × 10^25, so they need no limit test.
bool wide_from_db(const QVariant& v, int scale, rounding mode, __int128& out) {
    if (v.isNull() || !v.isValid()) {
        out = 0;
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar: {
        out = __int128(v.toLongLong()) * pow10(scale);
        return true;
    }
    // Kept apart from the signed types, since a value above 2^63 - 1 would turn negative through
    // toLongLong.
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: {
        out = __int128(v.toULongLong()) * pow10(scale);
        return true;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // SQLite's NUMERIC hands a fractional value back as a binary number. The shortest text
        // that reads back as the same number is the decimal that was stored (types of up to 15
        // digits are kept that way), so it is read as text.
        const double d = v.toDouble();
        // Infinity and NaN have no decimal form.
        if (!std::isfinite(d)) return false;
        // A whole number a double holds exactly is its own shortest text: taken as it is, as
        // that text would be read (a PostgreSQL NUMERIC without a fraction comes as one).
        if (std::fabs(d) < 9007199254740992.0 && d == std::trunc(d)) {
            const __int128 units = __int128(qint64(std::fabs(d))) * pow10(scale);
            if (units > wide_limit) return false;
            out = d < 0 ? -units : units;
            return true;
        }
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, d);
        if (r.ec != std::errc()) return false;
        const QString s = QString::fromLatin1(buf, int(r.ptr - buf));
        // The parser refuses the letter e. 0.00001 comes out as "1e-05", is written again as
        // "0.00001", and gives 10 at scale 6.
        if (s.contains(QLatin1Char('e'))) {
            // Exponent form: only for very large or very small numbers; go through fixed text.
            const auto r2 = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
            // A number such as 1e300 does not fit the buffer in fixed form and is refused.
            if (r2.ec != std::errc()) return false;
            return parse_wide(QString::fromLatin1(buf, int(r2.ptr - buf)), scale, mode, out, true);
        }
        return parse_wide(s, scale, mode, out, true);
    }
    // Decimal text lands here. So does a bool, whose text "true" or "false" the parser refuses.
    default:
        return parse_wide(v.toString(), scale, mode, out, true);
    }
}

bool fixed_from_db(const QVariant& v, int scale, rounding mode, qint64& out) {
    __int128 w = 0;
    if (!wide_from_db(v, scale, mode, w) || !fits(w)) return false;
    out = qint64(w);
    return true;
}

// Rounds the magnitude, writes its digits backwards into a buffer, then copies them out with sign,
// commas and point. For -1234567890 at scale 6 with 2 places, the magnitude is divided by 10^4 to
// 123456, the remainder 7890 rounds it up to 123457, and the text is "-1,234.57".
QString format_fixed(__int128 units, int scale, int places, bool grouping) {
    const bool negative = units < 0;
    // Subtracting as unsigned also gives the right magnitude for the lowest 128-bit value, which
    // has no positive signed counterpart.
    unsigned __int128 mag = negative ? (unsigned __int128)0 - (unsigned __int128)units : (unsigned __int128)units;
    if (places >= 0 && places < scale) {
        // rounded half away from zero to `places`
        const unsigned __int128 div = (unsigned __int128)pow10(scale - places);
        const unsigned __int128 rem = mag % div;
        mag = mag / div + (rem * 2 >= div ? 1 : 0);
    }
    // Decided after rounding, so -0.001 with 2 places prints "0.00" without a minus.
    const bool minus = negative && mag != 0;
    const int frac = places >= 0 && places < scale ? places : scale;
    // The digits, least significant first, at least one more than the fraction has: written
    // into one buffer and copied once, as every amount on a screen or a printout passes here.
    char digits[48];
    int n = 0;
    // The costlier 128-bit division runs only until the rest fits 64 bits.
    while (mag > std::numeric_limits<quint64>::max()) {
        digits[n++] = char('0' + int(mag % 10));
        mag /= 10;
    }
    quint64 low = quint64(mag);
    do {
        digits[n++] = char('0' + int(low % 10));
        low /= 10;
    } while (low > 0);
    while (n <= frac) digits[n++] = '0';
    // Fraction digits shown: trailing zeros dropped (places < 0), or padded up to `places`.
    int first = 0;  // the least significant fraction digit shown
    // 1234.5 at scale 6 has the fraction 500000; five zeros are skipped and "1,234.5" remains.
    if (places < 0)
        while (first < frac && digits[first] == '0') ++first;
    // More places than the scale holds are filled with zeros: 5 at scale 0 with 2 places prints
    // "5.00".
    const int padding = places > frac ? places - frac : 0;
    const int whole = n - frac, fraction = frac - first + padding;
    const int commas = grouping ? (whole - 1) / 3 : 0;
    // The length must match exactly what is written below, because the characters start
    // uninitialized. Commas follow from the whole digits: 3 digits need none, 4 need one, 7 need
    // two.
    QString out(qsizetype((minus ? 1 : 0) + whole + commas + (fraction > 0 ? 1 + fraction : 0)), Qt::Uninitialized);
    QChar* p = out.data();
    if (minus) *p++ = QLatin1Char('-');
    for (int i = n - 1; i >= frac; --i) {
        *p++ = QLatin1Char(digits[i]);
        if (grouping && i > frac && (i - frac) % 3 == 0) *p++ = QLatin1Char(',');
    }
    if (fraction > 0) {
        *p++ = QLatin1Char('.');
        for (int i = frac - 1; i >= first; --i) *p++ = QLatin1Char(digits[i]);
        for (int i = 0; i < padding; ++i) *p++ = QLatin1Char('0');
    }
    return out;
}

}  // namespace detail

using detail::divide_rounded;

namespace {

// The builtin reports an overflow; a plain signed addition that overflows is undefined behaviour.
std::optional<qint64> add64(qint64 a, qint64 b) {
    qint64 r;
    if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
    return r;
}

std::optional<qint64> sub64(qint64 a, qint64 b) {
    qint64 r;
    if (__builtin_sub_overflow(a, b, &r)) return std::nullopt;
    return r;
}

// The lowest 64-bit value has no positive counterpart.
std::optional<qint64> neg64(qint64 a) {
    if (a == std::numeric_limits<qint64>::min()) return std::nullopt;
    return -a;
}

qint64 or_throw(std::optional<qint64> v) {
    if (!v) throw amount_overflow();
    return *v;
}

}  // namespace

// ---- money ----

std::optional<money> money::parse(QStringView text) {
    // At scale 0 without extra digits, "1500.00" passes and "1500.5" is refused.
    qint64 v = 0;
    if (!detail::parse_fixed(text, 0, rounding::half_even, v, false)) return std::nullopt;
    return money(v);
}

// Unlike typed text, a stored fraction is rounded: by half_even, "1500.5" gives 1500 and "1501.5"
// gives 1502.
std::optional<money> money::from_db(const QVariant& value, rounding mode) {
    qint64 v = 0;
    if (!detail::fixed_from_db(value, 0, mode, v)) return std::nullopt;
    return money(v);
}

QString money::format(bool grouping) const {
    return detail::format_fixed(v_, 0, 0, grouping);
}

std::optional<money> money::plus(money o) const {
    const auto r = add64(v_, o.v_);
    return r ? std::optional<money>(money(*r)) : std::nullopt;
}

std::optional<money> money::minus(money o) const {
    const auto r = sub64(v_, o.v_);
    return r ? std::optional<money>(money(*r)) : std::nullopt;
}

std::optional<money> money::times(qint64 factor) const {
    qint64 r;
    if (__builtin_mul_overflow(v_, factor, &r)) return std::nullopt;
    return money(r);
}

// Two 64-bit factors always fit 128 bits, so only the rounded result can be out of range. 333 ×
// 1.5 is 333 × 1500000 / 1000000 = 499.5, which half_even takes to 500.
std::optional<money> money::times(quantity q, rounding mode) const {
    qint64 r = 0;
    if (!divide_rounded(__int128(v_) * q.units(), quantity::one, mode, r)) return std::nullopt;
    return money(r);
}

// The divisor joins the 100 of the percentage with the scale of the rate: 12345 at 9 percent is
// 12345 × 90000 / 1000000 = 1111.05, so 1111.
std::optional<money> money::percent(rate p, rounding mode) const {
    qint64 r = 0;
    if (!divide_rounded(__int128(v_) * p.units(), __int128(100) * rate::one, mode, r)) return std::nullopt;
    return money(r);
}

// The amount is scaled up first because the divisor counts millionths: 1000 / 2.5 is 1000 ×
// 1000000 / 2500000 = 400.
std::optional<money> money::divided_by(quantity q, rounding mode) const {
    qint64 r = 0;
    if (q.is_zero() || !divide_rounded(__int128(v_) * quantity::one, q.units(), mode, r)) return std::nullopt;
    return money(r);
}

// Dividing in 128 bits also covers the lowest amount divided by -1, which comes back empty because
// the result does not fit.
std::optional<money> money::divided_by(qint64 count, rounding mode) const {
    qint64 r = 0;
    if (count == 0 || !divide_rounded(v_, count, mode, r)) return std::nullopt;
    return money(r);
}

money money::operator-() const {
    return money(or_throw(neg64(v_)));
}

// The sum is checked before it is assigned, so the amount is unchanged when this throws.
money& money::operator+=(money o) {
    v_ = or_throw(add64(v_, o.v_));
    return *this;
}

money& money::operator-=(money o) {
    v_ = or_throw(sub64(v_, o.v_));
    return *this;
}

// ---- quantity ----

std::optional<quantity> quantity::from_whole(qint64 n) {
    qint64 r;
    if (__builtin_mul_overflow(n, one, &r)) return std::nullopt;
    return quantity(r);
}

// Zeros past the sixth decimal are accepted: "1.2500000" reads as 1.25.
std::optional<quantity> quantity::parse(QStringView text) {
    qint64 v = 0;
    if (!detail::parse_fixed(text, scale, rounding::half_even, v, false)) return std::nullopt;
    return quantity(v);
}

std::optional<quantity> quantity::from_db(const QVariant& value, rounding mode) {
    qint64 v = 0;
    if (!detail::fixed_from_db(value, scale, mode, v)) return std::nullopt;
    return quantity(v);
}

QVariant quantity::to_sql_number() const {
    if (v_ % one == 0) return QVariant(qint64(v_ / one));
    return QVariant(format(-1, false).toDouble());
}

QString quantity::format(int places, bool grouping) const {
    return detail::format_fixed(v_, scale, places, grouping);
}

std::optional<quantity> quantity::plus(quantity o) const {
    const auto r = add64(v_, o.v_);
    return r ? std::optional<quantity>(quantity(*r)) : std::nullopt;
}

std::optional<quantity> quantity::minus(quantity o) const {
    const auto r = sub64(v_, o.v_);
    return r ? std::optional<quantity>(quantity(*r)) : std::nullopt;
}

quantity quantity::operator-() const {
    return quantity(or_throw(neg64(v_)));
}

// Throws before assigning, as the money operators do.
quantity& quantity::operator+=(quantity o) {
    v_ = or_throw(add64(v_, o.v_));
    return *this;
}

quantity& quantity::operator-=(quantity o) {
    v_ = or_throw(sub64(v_, o.v_));
    return *this;
}

// ---- rate ----

std::optional<rate> rate::from_percent(qint64 whole_percent) {
    // 9 becomes 90000 ten-thousandths.
    qint64 r;
    if (__builtin_mul_overflow(whole_percent, one, &r)) return std::nullopt;
    return rate(r);
}

std::optional<rate> rate::parse(QStringView text) {
    qint64 v = 0;
    if (!detail::parse_fixed(text, scale, rounding::half_even, v, false)) return std::nullopt;
    return rate(v);
}

std::optional<rate> rate::from_db(const QVariant& value, rounding mode) {
    qint64 v = 0;
    if (!detail::fixed_from_db(value, scale, mode, v)) return std::nullopt;
    return rate(v);
}

// Works as for quantity, at four decimals: 92500 units give 9.25.
QVariant rate::to_sql_number() const {
    if (v_ % one == 0) return QVariant(qint64(v_ / one));
    return QVariant(format(-1, false).toDouble());
}

QString rate::format(int places, bool grouping) const {
    return detail::format_fixed(v_, scale, places, grouping);
}

// Rates have no throwing operators, so callers must handle the empty result.
std::optional<rate> rate::plus(rate o) const {
    const auto r = add64(v_, o.v_);
    return r ? std::optional<rate>(rate(*r)) : std::nullopt;
}

std::optional<rate> rate::minus(rate o) const {
    const auto r = sub64(v_, o.v_);
    return r ? std::optional<rate>(rate(*r)) : std::nullopt;
}

}  // namespace core
