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

}  // namespace
