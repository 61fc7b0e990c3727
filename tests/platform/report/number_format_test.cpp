/*
 * Runs one test body over a table of values, patterns and expected texts, one test per row. Each
 * row goes through format_value and the result is compared as UTF-8. The rows cover grouping,
 * rounding, signs, zero, texts given in place of numbers, and the empty pattern.
 */
#include "platform/report/number_format.h"

#include <gtest/gtest.h>

using report::format_value;

namespace {

// One row of the table. The value is a QVariant because format_value is fed integers, reals and
// texts alike, and the stored type is part of what is tested.
struct format_case {
    QVariant value;
    const char* format;
    const char* shown;
};

class number_format : public testing::TestWithParam<format_case> {};

TEST_P(number_format, shows_the_value_as_the_format_says) {
    const auto& c = GetParam();
    // The pattern is widened from Latin-1, so a row can hold only Latin-1 characters there, while
    // the expected text is compared as UTF-8 bytes.
    EXPECT_EQ(format_value(c.value, QString::fromLatin1(c.format)).toStdString(), std::string(c.shown))
        << c.value.toString().toStdString() << " as " << c.format;
}

// A # prints a digit only where there is one: 1234.0 under ###,###.## gives 1,234 without a point.
// A 0 forces its digit, so 5.0 under #,##0.00 gives 5.00.
INSTANTIATE_TEST_SUITE_P(
    cases, number_format,
    testing::Values(format_case{QVariant(qint64(1234567)), "###,###", "1,234,567"},
                    format_case{QVariant(qint64(999)), "###,###", "999"},
                    format_case{QVariant(qint64(0)), "###,###", ""},  // zero shows as nothing
                    format_case{QVariant(qint64(-1500)), "###,###", "-1,500"},
                    format_case{QVariant(2.5), "###,###", "3"},  // half away from zero
                    format_case{QVariant(-2.5), "###,###", "-3"}, format_case{QVariant(0.4), "###,###", ""},
                    format_case{QVariant(-0.4), "###,###", ""},  // no lone minus
                    format_case{QVariant(1234.5), "###,###.##", "1,234.5"},
                    format_case{QVariant(1234.0), "###,###.##", "1,234"},
                    format_case{QVariant(1234.567), "###,###.##", "1,234.57"},
                    format_case{QVariant(0.25), "###,###.##", "0.25"}, format_case{QVariant(12.34), "###.#", "12.3"},
                    format_case{QVariant(1234567), "############", "1234567"},
                    format_case{QVariant(qint64(123456789012345)), "###,###,###", "123,456,789,012,345"},
                    format_case{QVariant(QStringLiteral("12,500")), "###,###", "12,500"},  // captions read back
                    format_case{QVariant(QStringLiteral("kg")), "###,###", "kg"},          // not a number
                    format_case{QVariant(5.0), "#,##0.00", "5.00"}, format_case{QVariant(0.0), "#,##0", "0"},
                    format_case{QVariant(QStringLiteral(" متن ")), "", " متن "},
                    // A round real under no pattern is written out, never with an exponent.
                    format_case{QVariant(300000.0), "", "300000"}));

}  // namespace
