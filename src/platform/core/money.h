#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QtGlobal>

#include <compare>
#include <optional>
#include <stdexcept>

// Exact amounts for every layer: money in whole rials, quantities and percentage rates in fixed
// point. No binary floating point holds any of them, so sums of many lines come out exactly as a
// clerk adds them on paper.
//
// Scales, taken from the columns the schema stores them in:
// - money: whole rials in 64 bits. Amount columns are `bigint` or `money` (numeric(19,4), whose
//   fraction is always zero for rials); a value read with a fraction is rounded by a stated mode.
// - quantity: 6 decimals (a count of millionths), the scale of every quantity column
//   (numeric(12,6), numeric(15,6), numeric(20,6)); the narrower numeric(15,2) and numeric(15,3)
//   quantities fit exactly.
// - rate: a percentage with 4 decimals (a count of ten-thousandths of a percent). Percentages are
//   stored as numeric(5,2) and numeric(15,2) (`darsad`, `darsad1`, `zarib`); 4 places keep every
//   stored one exactly and leave room for computed shares.
//
// Text accepted by the parsers: Latin, Persian (۰-۹) and Arabic-Indic (٠-٩) digits; thousands
// separators "," "٬" "،" and blanks are dropped; "." or "٫" is the decimal point; a minus sign
// ("-" or "−") before or after the number (right-to-left boxes put it at either end). Blank text
// is zero. Anything else, or a value out of range, is refused (an empty optional), never truncated.
//
// Overflow: the checked operations (plus, minus, times, ...) return an empty optional; the
// operators throw `amount_overflow`. A sum never wraps silently.

namespace core {

enum class rounding {
    half_even,    // computed amounts (discounts, taxes, shares): a half goes to the even neighbour
    half_away,    // display formats: a half goes away from zero
    toward_zero,  // truncation
};

class amount_overflow : public std::overflow_error {
public:
    amount_overflow() : std::overflow_error("amount out of range") {}
};

class quantity;
class rate;

namespace detail {
// A decimal read from text: value × 10^-scale, scale fixed by the caller. Returns false on bad
// text or overflow; fraction digits beyond `scale` are rounded by `mode`.
bool parse_fixed(QStringView text, int scale, rounding mode, qint64& out, bool allow_extra_digits);
// Any database value (integer, decimal text, a binary number as SQLite's NUMERIC returns it).
bool fixed_from_db(const QVariant& v, int scale, rounding mode, qint64& out);
bool wide_from_db(const QVariant& v, int scale, rounding mode, __int128& out);
// n / d rounded by mode (d > 0 or d < 0, not 0); false when the result exceeds 64 bits.
bool divide_rounded(__int128 n, __int128 d, rounding mode, qint64& out);
bool divide_wide(__int128 n, __int128 d, rounding mode, __int128& out);
// parse_fixed into 128 bits (magnitude up to 10^30).
bool parse_wide(QStringView text, int scale, rounding mode, __int128& out, bool allow_extra_digits);
// With `places` decimals rounded half away from zero (-1: as many as needed).
QString format_fixed(__int128 units, int scale, int places, bool grouping);
}  // namespace detail

// An amount of whole rials.
class money {
public:
    constexpr money() = default;
    static constexpr money from_rials(qint64 rials) { return money(rials); }
    constexpr qint64 rials() const { return v_; }
    constexpr bool is_zero() const { return v_ == 0; }

    // Typed text; a fraction other than zeros is refused (amounts are whole rials).
    static std::optional<money> parse(QStringView text);
    // A database value: integer, decimal text ("1500.0000") or a binary number; a fraction is
    // rounded by `mode`. Null is zero.
    static std::optional<money> from_db(const QVariant& v, rounding mode = rounding::half_even);
    // The value bound to a statement: an integer.
    QVariant to_db() const { return QVariant(v_); }

    // "1,234,567" ("-1,500" when negative); without grouping "1234567".
    QString format(bool grouping = true) const;

    std::optional<money> plus(money o) const;
    std::optional<money> minus(money o) const;
    std::optional<money> times(qint64 factor) const;
    // Amount × quantity (a line total from a unit price), rounded to whole rials by `mode`.
    std::optional<money> times(quantity q, rounding mode = rounding::half_even) const;
    // Amount × percentage / 100 (a discount or a tax), rounded to whole rials by `mode`.
    std::optional<money> percent(rate r, rounding mode = rounding::half_even) const;
    // Amount / quantity (a unit price from a line total); empty for a zero quantity.
    std::optional<money> divided_by(quantity q, rounding mode = rounding::half_even) const;
    // Amount / count (an average or an equal share); empty for a zero count.
    std::optional<money> divided_by(qint64 count, rounding mode = rounding::half_even) const;

    money operator-() const;
    money& operator+=(money o);
    money& operator-=(money o);
    friend money operator+(money a, money b) { return a += b; }
    friend money operator-(money a, money b) { return a -= b; }
    friend constexpr auto operator<=>(money, money) = default;

private:
    constexpr explicit money(qint64 v) : v_(v) {}
    qint64 v_ = 0;
};

// A quantity with 6 decimals.
class quantity {
public:
    static constexpr int scale = 6;
    static constexpr qint64 one = 1000000;

    constexpr quantity() = default;
    static constexpr quantity from_units(qint64 millionths) { return quantity(millionths); }
    static std::optional<quantity> from_whole(qint64 n);
    constexpr qint64 units() const { return v_; }
    constexpr bool is_zero() const { return v_ == 0; }

    // Typed text with at most 6 decimals (more are refused).
    static std::optional<quantity> parse(QStringView text);
    // A database value; digits beyond 6 decimals are rounded by `mode`. Null is zero.
    static std::optional<quantity> from_db(const QVariant& v, rounding mode = rounding::half_even);
    // The value stored through a statement: exact decimal text ("12.5"), which keeps every digit
    // in any decimal column.
    QVariant to_db() const { return QVariant(format(-1, false)); }
    // The value compared with a column in SQL: an integer when whole, else the nearest binary
    // number (text would compare as text on SQLite where an expression has no numeric affinity).
    QVariant to_sql_number() const;

    // With `places` decimals (rounded half away from zero; -1: as many as needed, at least none).
    QString format(int places = -1, bool grouping = true) const;

    std::optional<quantity> plus(quantity o) const;
    std::optional<quantity> minus(quantity o) const;
    quantity operator-() const;
    quantity& operator+=(quantity o);
    quantity& operator-=(quantity o);
    friend quantity operator+(quantity a, quantity b) { return a += b; }
    friend quantity operator-(quantity a, quantity b) { return a -= b; }
    friend constexpr auto operator<=>(quantity, quantity) = default;

private:
    constexpr explicit quantity(qint64 v) : v_(v) {}
    qint64 v_ = 0;
};

// A percentage with 4 decimals ("9" is nine percent).
class rate {
public:
    static constexpr int scale = 4;
    static constexpr qint64 one = 10000;

    constexpr rate() = default;
    static constexpr rate from_units(qint64 ten_thousandths) { return rate(ten_thousandths); }
    static std::optional<rate> from_percent(qint64 whole_percent);
    constexpr qint64 units() const { return v_; }
    constexpr bool is_zero() const { return v_ == 0; }

    // Typed text with at most 4 decimals (more are refused).
    static std::optional<rate> parse(QStringView text);
    static std::optional<rate> from_db(const QVariant& v, rounding mode = rounding::half_even);
    QVariant to_db() const { return QVariant(format(-1, false)); }
    QVariant to_sql_number() const;
    QString format(int places = -1, bool grouping = false) const;

    std::optional<rate> plus(rate o) const;
    std::optional<rate> minus(rate o) const;
    friend constexpr auto operator<=>(rate, rate) = default;

private:
    constexpr explicit rate(qint64 v) : v_(v) {}
    qint64 v_ = 0;
};

}  // namespace core
