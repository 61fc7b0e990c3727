/*
 * Pins which typed keys numeric fields accept and how typed text becomes codes, quantities,
 * amounts and whole numbers. The key filters judge one character at a time, while the readers
 * judge the whole text and return no value when it is not a number they can hold.
 */
#include "library/key_filter_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(key_filter_rules, number_and_percent_keys) {
    // Keys are character codes; 8 is backspace, which must pass so that a digit can be erased.
    // Enter (13) and Tab (9) are refused below.
    for (int key : {int('0'), int('5'), int('9'), 8, int(','), int('.')}) EXPECT_TRUE(number_key_allowed(key)) << key;
    for (int key : {int('-'), int('%'), int('a'), int(' '), 13, 9}) EXPECT_FALSE(number_key_allowed(key)) << key;
    EXPECT_TRUE(percent_key_allowed('%'));
    EXPECT_TRUE(percent_key_allowed('3'));
    EXPECT_FALSE(percent_key_allowed('-'));
    EXPECT_TRUE(digit_key_allowed('7'));
    EXPECT_FALSE(digit_key_allowed(','));
    EXPECT_FALSE(digit_key_allowed('.'));
}

TEST(key_filter_rules, zero_filled_codes) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"12", 3, "012"}, {"1 2", 4, "0012"}, {"12345", 3, "12345"}, {"", 3, "000"}};
    for (const auto& [text, width, expected] : cases) {
        // The function works on the caller's string: "1 2" loses its blank there and comes back as
        // "0012". Text longer than the width is not cut.
        QString t = QString::fromLatin1(text);
        EXPECT_EQ(pad_left_zeros(t, width), QString::fromLatin1(expected));
        EXPECT_FALSE(t.contains(QLatin1Char(' ')));
    }
}

TEST(key_filter_rules, typed_numbers_are_read_whole_or_refused) {
    const auto units = [](const char* text) {
        const auto q = read_number_text(QString::fromUtf8(text));
        return q ? std::optional<qint64>(q->units()) : std::nullopt;
    };
    // A unit is one millionth, so 1,500 is 1500 * 1000000.
    EXPECT_EQ(units("1,500"), 1500000000);
    EXPECT_EQ(units(" 1,234,567.25 "), 1234567250000);
    EXPECT_EQ(units("۱۲۳٫۵"), 123500000);
    EXPECT_EQ(units("-40"), -40000000);
    EXPECT_EQ(units("0.000001"), 1);
    EXPECT_FALSE(units("0.0000001").has_value());  // finer than a quantity keeps: refused, not cut
    // Amounts are whole rials, exact past what a double holds; a fraction is rounded half away.
    const auto rials = [](const char* text) {
        const auto m = read_amount_text(QString::fromUtf8(text));
        return m ? std::optional<qint64>(m->rials()) : std::nullopt;
    };
    // This is 2^53 + 1, the first whole number a double cannot hold.
    EXPECT_EQ(rials("9,007,199,254,740,993"), 9007199254740993LL);
    EXPECT_EQ(rials("2.5"), 3);
    EXPECT_EQ(rials("-2.5"), -3);
    EXPECT_EQ(rials("1,500.49"), 1500);
    EXPECT_FALSE(rials("12a").has_value());
    EXPECT_FALSE(rials("").has_value());
    EXPECT_FALSE(read_number_text(QStringLiteral("")).has_value());
    EXPECT_FALSE(read_number_text(QStringLiteral("1.2.3")).has_value());
    EXPECT_FALSE(read_number_text(QStringLiteral("12a")).has_value());
    // A thousands comma after the decimal point is refused.
    EXPECT_FALSE(read_number_text(QStringLiteral("1.5,0")).has_value());

    EXPECT_EQ(read_whole_number_text(QStringLiteral("1,500")), 1500);
    // A fraction of zeros still counts as whole, unlike 14.5 below.
    EXPECT_EQ(read_whole_number_text(QStringLiteral("1403.00")), 1403);
    EXPECT_FALSE(read_whole_number_text(QStringLiteral("14.5")).has_value());
    EXPECT_FALSE(read_whole_number_text(QStringLiteral(",")).has_value());
}

}  // namespace
