/*
 * Pins down exact decimal arithmetic on 64-bit integers: money counts whole rials, a quantity
 * counts millionths, and a rate counts ten-thousandths of a percent. Typed text and database
 * values enter by separate readers, since typed text with too many decimals is refused while a
 * database fraction is rounded. Amounts are then combined under a stated rounding mode, which
 * defaults to half to even, and formatted back to text. Results that may not exist come back as
 * optionals, whereas the operators throw. The exact total takes over where a sum mixes kinds of
 * number or outgrows 64 bits.
 */
#include "platform/core/exact_total.h"
#include "platform/core/money.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

using core::money;
using core::quantity;
using core::rate;
using core::rounding;

namespace {

money rials(qint64 v) {
    return money::from_rials(v);
}

}  // namespace

// Blank text counts as zero, but a lone separator or a lone minus is refused, so an empty box and
// a half-typed one stay distinct.
TEST(money, parses_typed_text_with_any_digits_and_separators) {
    struct row {
        const char16_t* text;
        std::optional<qint64> expected;
    };
    const row rows[] = {
        {u"", 0},
        {u"   ", 0},
        {u"0", 0},
        {u"1500", 1500},
        {u"1,500", 1500},  // not 1, as a reader stopping at the comma would give
        {u"12,345,678", 12345678},
        {u"۱۲۳٬۴۵۶", 123456},   // Persian digits, Arabic thousands separator
        {u"٤٥٦،٧٨٩", 456789},   // Arabic-Indic digits, Arabic comma
        {u"-2,000", -2000},
        {u"2,000-", -2000},     // minus at the right-to-left end
        {u"\u200F1,000", 1000}, // a direction mark left by the box
        {u"1500.00", 1500},
        {u"1500.50", std::nullopt},  // whole rials only
        {u"abc12", std::nullopt},
        {u"12abc", std::nullopt},
        {u"1.2.3", std::nullopt},
        {u"--5", std::nullopt},
        {u"5-5", std::nullopt},
        {u",", std::nullopt},
        {u"-", std::nullopt},
        {u"9223372036854775807", std::numeric_limits<qint64>::max()},
        {u"9223372036854775808", std::nullopt},
        {u"99999999999999999999999", std::nullopt},
    };
    for (const row& r : rows) {
        const QString text = QString::fromUtf16(r.text);
        const auto m = money::parse(text);
        SCOPED_TRACE(text.toStdString());
        // Comparing presence first guards both dereferences below. A mismatch ends the whole test,
        // so later rows are not tried; the trace names the text that failed.
        ASSERT_EQ(m.has_value(), r.expected.has_value());
        if (m) {
            EXPECT_EQ(m->rials(), *r.expected);
        }
    }
}

TEST(money, reads_database_values_exactly) {
    // A database NULL reads as zero rather than as a missing amount.
    EXPECT_EQ(money::from_db(QVariant())->rials(), 0);
    EXPECT_EQ(money::from_db(QVariant(qint64(9007199254740993)))->rials(), 9007199254740993);  // beyond a double
    EXPECT_EQ(money::from_db(QVariant(QStringLiteral("12345678901234.0000")))->rials(), 12345678901234);
    EXPECT_EQ(money::from_db(QVariant(QStringLiteral("-7.0000")))->rials(), -7);
    EXPECT_EQ(money::from_db(QVariant(1500.0))->rials(), 1500);
    // A fraction is rounded by the stated mode.
    EXPECT_EQ(money::from_db(QVariant(QStringLiteral("2.5000")))->rials(), 2);
    // Together with 2.5 giving 2 above, this tie fixes the default mode: both go to the even
    // neighbour, which rounding half up would not do for 2.5.
    EXPECT_EQ(money::from_db(QVariant(QStringLiteral("3.5000")))->rials(), 4);
    EXPECT_EQ(money::from_db(QVariant(QStringLiteral("2.5")), rounding::half_away)->rials(), 3);
    // Away from zero means a larger magnitude on both sides, so -2.5 becomes -3 and not -2.
    EXPECT_EQ(money::from_db(QVariant(QStringLiteral("-2.5")), rounding::half_away)->rials(), -3);
    // Just past the tie, the value goes up to 3 under half to even as well, so digits after the
    // first decimal must take part in the decision.
    EXPECT_EQ(money::from_db(QVariant(QStringLiteral("2.50001")))->rials(), 3);
    EXPECT_EQ(money::from_db(QVariant(QStringLiteral("2.9")), rounding::toward_zero)->rials(), 2);
    EXPECT_FALSE(money::from_db(QVariant(QStringLiteral("abc"))).has_value());
}

// A double holding a whole number (a NUMERIC without a fraction as PostgreSQL's rows give it)
// is read as that number, at the edges of what a double holds exactly and of each type's range;
// one with a fraction as its shortest decimal.
TEST(money, reads_a_double_as_its_decimal) {
    // An empty expected value means that the reader must refuse the double, not clamp it to the
    // nearest limit.
    struct money_case {
        double value;
        std::optional<qint64> rials;
    };
    const std::vector<money_case> amounts = {
        {0.0, 0},
        {-0.0, 0},
        {-7.0, -7},
        {9007199254740991.0, 9007199254740991},    // the last whole number below 2^53
        {9007199254740992.0, 9007199254740992},    // 2^53
        {-9007199254740991.0, -9007199254740991},
        {1e15, 1000000000000000},                  // its shortest text has an exponent
        {9.2e18, 9200000000000000000},
        {1e19, std::nullopt},                      // beyond 64 bits
        {2.5, 2},                                  // halves to even
        {-1234.75, -1235},
    };
    for (const money_case& c : amounts) {
        SCOPED_TRACE(c.value);
        const std::optional<money> m = money::from_db(QVariant(c.value));
        ASSERT_EQ(m.has_value(), c.rials.has_value());
        if (m) {
            EXPECT_EQ(m->rials(), *c.rials);
        }
    }
    struct quantity_case {
        double value;
        std::optional<qint64> units;
    };
    // The limit is that of the stored millionths: 9223372036854 × 1000000 is 9223372036854000000,
    // which still fits below 9223372036854775807, while one unit more gives 9223372036855000000
    // and does not.
    const std::vector<quantity_case> quantities = {
        {1000.0, 1000000000},
        {-3.0, -3000000},
        {9223372036854.0, 9223372036854000000},  // the largest whole quantity
        {9223372036855.0, std::nullopt},         // out of range
        {9007199254740991.0, std::nullopt},
        {0.25, 250000},
    };
    for (const quantity_case& c : quantities) {
        SCOPED_TRACE(c.value);
        const std::optional<quantity> q = quantity::from_db(QVariant(c.value));
        ASSERT_EQ(q.has_value(), c.units.has_value());
        if (q) {
            EXPECT_EQ(q->units(), *c.units);
        }
    }
}

TEST(money, formats_with_grouping) {
    EXPECT_EQ(rials(0).format(), QStringLiteral("0"));
    EXPECT_EQ(rials(999).format(), QStringLiteral("999"));
    EXPECT_EQ(rials(1000).format(), QStringLiteral("1,000"));
    EXPECT_EQ(rials(-1234567).format(), QStringLiteral("-1,234,567"));
    EXPECT_EQ(rials(1234567).format(false), QStringLiteral("1234567"));
    // The magnitude of the smallest value is one more than the largest qint64, so a formatter that
    // negated it in 64 bits before grouping the digits would overflow.
    EXPECT_EQ(rials(std::numeric_limits<qint64>::min()).format(), QStringLiteral("-9,223,372,036,854,775,808"));
}

TEST(money, sums_that_binary_floating_point_gets_wrong) {
    // Amounts above 2^53 rials: a double cannot tell them apart.
    const qint64 big = 9007199254740992;  // 2^53
    // Each addend is 3002399751580331, and three of them make 9007199254740993, which a double
    // rounds to 9007199254740992. Adding 1 rounds back to the same number, so the double ends two
    // short of the exact 9007199254740994.
    money total;
    double d = 0;
    for (int i = 0; i < 3; ++i) {
        total += rials(big / 3 + 1);
        d += double(big / 3 + 1);
    }
    total += rials(1);
    d += 1.0;
    EXPECT_EQ(total.rials(), 3 * (big / 3 + 1) + 1);
    EXPECT_NE(qint64(d), total.rials());

    // Line totals from unit prices with fractional quantities: 0.1 + 0.2 kilograms.
    quantity q;
    // Ten tenths are 10 × 100000 = 1000000 units, exactly one, while the double sum ends just
    // below 1.0.
    double qd = 0;
    for (int i = 0; i < 10; ++i) {
        q += *quantity::parse(u"0.1");
        qd += 0.1;
    }
    EXPECT_EQ(q, *quantity::parse(u"1"));
    EXPECT_NE(qd, 1.0);
    EXPECT_EQ(*quantity::parse(u"0.1") + *quantity::parse(u"0.2"), *quantity::parse(u"0.3"));

    // 1.15 × 100 rials at half-even: exactly 115; through a double it is 114.999... and would
    // truncate to 114.
    EXPECT_EQ(rials(100).times(*quantity::parse(u"1.15"), rounding::toward_zero)->rials(), 115);
    EXPECT_EQ(qint64(100 * 1.15), 114);
}

TEST(money, multiplies_by_quantity_and_rate_with_stated_rounding) {
    // 333 rials × 1.5 = 499.5: half to even gives 500, toward zero 499.
    const quantity one_and_half = *quantity::parse(u"1.5");
    EXPECT_EQ(rials(333).times(one_and_half)->rials(), 500);
    EXPECT_EQ(rials(333).times(one_and_half, rounding::toward_zero)->rials(), 499);
    // 5 × 2.5 = 12.5: half to even 12, half away 13.
    EXPECT_EQ(rials(5).times(*quantity::parse(u"2.5"))->rials(), 12);
    EXPECT_EQ(rials(5).times(*quantity::parse(u"2.5"), rounding::half_away)->rials(), 13);
    EXPECT_EQ(rials(-5).times(*quantity::parse(u"2.5"), rounding::half_away)->rials(), -13);

    // 9% of 1,234,567 = 111,111.03
    EXPECT_EQ(rials(1234567).percent(*rate::parse(u"9"))->rials(), 111111);
    // 12.5% of 20 = 2.5 → 2 (even); 12.5% of 28 = 3.5 → 4 (even)
    EXPECT_EQ(rials(20).percent(*rate::parse(u"12.5"))->rials(), 2);
    EXPECT_EQ(rials(28).percent(*rate::parse(u"12.5"))->rials(), 4);
    EXPECT_EQ(rials(20).percent(*rate::parse(u"12.5"), rounding::half_away)->rials(), 3);

    EXPECT_EQ(rials(1000).divided_by(*quantity::parse(u"3"))->rials(), 333);
    // A zero divisor gives an empty result for a quantity and for a plain integer alike, so
    // callers must check before dereferencing.
    EXPECT_FALSE(rials(1000).divided_by(quantity()).has_value());
    EXPECT_FALSE(rials(1000).divided_by(qint64(0)).has_value());
    EXPECT_EQ(rials(7).divided_by(qint64(2))->rials(), 4);  // 3.5 → 4
}

// Named operations report overflow with an empty optional; the compound addition and the negation
// have no such way out and throw instead.
TEST(money, refuses_overflow) {
    const money max = rials(std::numeric_limits<qint64>::max());
    const money min = rials(std::numeric_limits<qint64>::min());
    EXPECT_FALSE(max.plus(rials(1)).has_value());
    EXPECT_FALSE(min.minus(rials(1)).has_value());
    EXPECT_FALSE(max.times(qint64(2)).has_value());
    EXPECT_FALSE(max.times(*quantity::parse(u"1.000001")).has_value());
    EXPECT_TRUE(max.times(*quantity::parse(u"0.5")).has_value());  // the product is wide inside
    EXPECT_FALSE(max.percent(*rate::parse(u"200")).has_value());
    // The addition works in place, so it runs on a copy, and the shared limit stays intact for the
    // checks below.
    EXPECT_THROW({ money m = max; m += rials(1); }, core::amount_overflow);
    // Negating the minimum would need 9223372036854775808, one past the largest value.
    EXPECT_THROW({ [[maybe_unused]] money m = -min; }, core::amount_overflow);
    // Being at the limit is not itself refused: adding a negative amount there stays in range.
    EXPECT_EQ(max.plus(rials(-1))->rials(), std::numeric_limits<qint64>::max() - 1);
}

TEST(quantity, parses_reads_and_formats) {
    EXPECT_EQ(quantity::parse(u"12.5")->units(), 12500000);
    EXPECT_EQ(quantity::parse(u"۱٫۲۵")->units(), 1250000);  // Persian digits and decimal point
    EXPECT_EQ(quantity::parse(u"0.000001")->units(), 1);
    EXPECT_FALSE(quantity::parse(u"0.0000001").has_value());  // more than 6 decimals typed
    EXPECT_FALSE(quantity::parse(u"1,2.5,0").has_value());
    // Seven decimals from the database are rounded to six, .1234567 becoming .123457, where the
    // same precision typed by a user is refused.
    EXPECT_EQ(quantity::from_db(QVariant(QStringLiteral("123456789.1234567")))->units(), 123456789123457);
    EXPECT_EQ(quantity::from_db(QVariant(0.3))->units(), 300000);
    EXPECT_EQ(quantity::from_db(QVariant(qint64(4)))->units(), 4000000);
    // Ten million million whole units would need 10^19 millionths, above the 64-bit limit of about
    // 9.22 × 10^18.
    EXPECT_FALSE(quantity::from_db(QVariant(qint64(10000000000000))).has_value());  // out of range

    EXPECT_EQ(quantity::parse(u"1234.5")->format(), QStringLiteral("1,234.5"));
    EXPECT_EQ(quantity::parse(u"1234.5")->format(2), QStringLiteral("1,234.50"));
    // Formatting sends this tie away from zero: half to even would give 2.34. It therefore differs
    // from the default used when amounts are calculated.
    EXPECT_EQ(quantity::parse(u"2.345")->format(2), QStringLiteral("2.35"));
    EXPECT_EQ(quantity::parse(u"-2.345")->format(2), QStringLiteral("-2.35"));
    EXPECT_EQ(quantity::parse(u"3")->format(0), QStringLiteral("3"));
    // A negative value that rounds to zero loses its minus sign.
    EXPECT_EQ(quantity::parse(u"-0.001")->format(2), QStringLiteral("0.00"));
    EXPECT_EQ(quantity::parse(u"12.5")->to_db().toString(), QStringLiteral("12.5"));
}

// Four decimals are the finest a rate holds: 12.25 becomes 122500 units, and a fifth typed decimal
// is refused rather than rounded.
TEST(rate, parses_and_formats_percentages) {
    EXPECT_EQ(rate::parse(u"9")->units(), 90000);
    EXPECT_EQ(rate::parse(u"12.25")->units(), 122500);
    EXPECT_EQ(rate::from_db(QVariant(QStringLiteral("5.50")))->units(), 55000);
    EXPECT_EQ(rate::from_db(QVariant(7.1))->units(), 71000);
    EXPECT_FALSE(rate::parse(u"1.23456").has_value());
    EXPECT_EQ(rate::parse(u"12.25")->format(), QStringLiteral("12.25"));
    EXPECT_EQ(rate::parse(u"12")->format(2), QStringLiteral("12.00"));
}

TEST(exact_total, adds_any_numbers_exactly) {
    core::exact_total t;
    EXPECT_TRUE(t.add(QVariant(qint64(9007199254740993))));
    EXPECT_TRUE(t.add(QVariant(0.1)));
    EXPECT_TRUE(t.add(QVariant(0.2)));
    EXPECT_TRUE(t.add(QVariant(QStringLiteral("1,000.7"))));
    EXPECT_TRUE(t.add(QVariant()));  // null adds nothing
    // Refused text must leave the running total as it was; the sum checked below has no trace of
    // it.
    EXPECT_FALSE(t.add(QVariant(QStringLiteral("abc"))));
    t.add(rials(-1));
    t.add(*quantity::parse(u"0.000001"));
    // The parts are 9007199254740993 + 0.1 + 0.2 + 1000.7 - 1 + 0.000001. The two doubles count as
    // exact tenths, so no binary error reaches the last digit.
    EXPECT_EQ(t.decimal_text(), QStringLiteral("9007199254741993.000001"));
    // At two decimals the remaining millionth rounds away, and one zero is still shown.
    EXPECT_EQ(t.format(1, 2), QStringLiteral("9,007,199,254,741,993.0"));
    EXPECT_EQ(t.to_money()->rials(), 9007199254741993);

    // A column of amounts whose sum exceeds 64 bits stays exact.
    core::exact_total big;
    // Four times the largest qint64 is 36893488147419103228, so the total must be held wider than
    // 64 bits. Only the conversion back to money is refused.
    for (int i = 0; i < 4; ++i) big.add(rials(std::numeric_limits<qint64>::max()));
    EXPECT_EQ(big.decimal_text(), QStringLiteral("36893488147419103228"));
    EXPECT_FALSE(big.to_money().has_value());

    core::exact_total half;
    half.add_text(u"2.5");
    EXPECT_EQ(half.to_money()->rials(), 2);
    EXPECT_EQ(half.to_money(rounding::half_away)->rials(), 3);
    // The same 2.5 converts to 2 rials by default but displays as 3, because formatting rounds
    // halves away from zero.
    EXPECT_EQ(half.format(0, 0), QStringLiteral("3"));
}
