#include "library/key_filter_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(key_filter_rules, number_and_percent_keys) {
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
        QString t = QString::fromLatin1(text);
        EXPECT_EQ(pad_left_zeros(t, width), QString::fromLatin1(expected));
        EXPECT_FALSE(t.contains(QLatin1Char(' ')));
    }
}

TEST(key_filter_rules, typed_numbers_are_read_whole_or_refused) {
    EXPECT_EQ(read_number_text(QStringLiteral("1,500")), 1500.0);
    EXPECT_EQ(read_number_text(QStringLiteral(" 1,234,567.25 ")), 1234567.25);
    EXPECT_EQ(read_number_text(QStringLiteral("۱۲۳٫۵")), 123.5);
    EXPECT_EQ(read_number_text(QStringLiteral("-40")), -40.0);
    EXPECT_FALSE(read_number_text(QStringLiteral("")).has_value());
    EXPECT_FALSE(read_number_text(QStringLiteral("1.2.3")).has_value());
    EXPECT_FALSE(read_number_text(QStringLiteral("12a")).has_value());
    EXPECT_FALSE(read_number_text(QStringLiteral("1.5,0")).has_value());

    EXPECT_EQ(read_whole_number_text(QStringLiteral("1,500")), 1500);
    EXPECT_EQ(read_whole_number_text(QStringLiteral("1403.00")), 1403);
    EXPECT_FALSE(read_whole_number_text(QStringLiteral("14.5")).has_value());
    EXPECT_FALSE(read_whole_number_text(QStringLiteral(",")).has_value());
}

}  // namespace
