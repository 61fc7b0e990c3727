// The typed report filter: what reaches the statement is the fixed column list and placeholders,
// never the typed text.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/db/dialect.h"
#include "reports/report_filter.h"

namespace {

using reports::report_filter;

TEST(report_filter, typed_values_become_placeholders_and_unknown_columns_are_refused) {
    const auto d = db::dialect::make(db::backend::postgres);
    report_filter f({QStringLiteral("s.person"), QStringLiteral("sr.description"), QStringLiteral("s.factor")});
    f.add(QStringLiteral("s.person"), report_filter::op::eq, QStringLiteral("1'; DROP TABLE sale_book; --"));
    f.add(QStringLiteral("sr.description"), report_filter::op::contains, QStringLiteral("50%_\\"));
    f.add_in(QStringLiteral("s.factor"), {QStringLiteral("105"), QStringLiteral("107")});
    EXPECT_EQ(f.where(*d), QStringLiteral(R"(s."person" = ? AND sr."description" LIKE ? ESCAPE '\' AND s."factor" IN (?, ?))"));
    ASSERT_EQ(f.values().size(), 4u);
    EXPECT_EQ(f.values()[0].toString(), QStringLiteral("1'; DROP TABLE sale_book; --"));
    EXPECT_EQ(f.values()[1].toString(), QStringLiteral("%50\\%\\_\\\\%"));
    EXPECT_THROW(f.add(QStringLiteral("s.password"), report_filter::op::eq, 1), std::invalid_argument);
    EXPECT_THROW(f.add(QStringLiteral("s.person; --"), report_filter::op::eq, 1), std::invalid_argument);

    report_filter none({QStringLiteral("s.factor")});
    EXPECT_EQ(none.where(*d), QStringLiteral("1 = 1"));
    none.add_in(QStringLiteral("s.factor"), {});
    EXPECT_EQ(none.where(*d), QStringLiteral("(1 = 0)"));
}

// A mark compared with 0 also holds where the database left the mark empty, and a book measures
// the condition as it measures the plain comparison, so the same conditions stay within its limit.
TEST(report_filter, a_mark_of_0_holds_for_an_empty_mark_and_is_measured_as_a_plain_comparison) {
    const auto d = db::dialect::make(db::backend::postgres);
    report_filter marks({QStringLiteral("s.batel"), QStringLiteral("s.by_pass")}),
        plain({QStringLiteral("s.batel"), QStringLiteral("s.by_pass")});
    marks.add_mark(QStringLiteral("s.batel"), 0);
    marks.add_mark(QStringLiteral("s.by_pass"), 1);
    plain.add(QStringLiteral("s.batel"), report_filter::op::eq, 0);
    plain.add(QStringLiteral("s.by_pass"), report_filter::op::eq, 1);
    EXPECT_EQ(marks.where(*d), QStringLiteral(R"((s."batel" = ? OR s."batel" IS NULL) AND s."by_pass" = ?)"));
    EXPECT_EQ(marks.written_length(), plain.written_length());
    ASSERT_EQ(marks.values().size(), 2u);
    EXPECT_EQ(marks.values()[0].toLongLong(), 0);
}

}  // namespace
