#include "documents/document_column.h"

#include <gtest/gtest.h>

TEST(document_column, a_column_shown_by_a_number_format_sits_on_the_far_side_and_stays_typed) {
    const widgets::grid_column plain = documents::document_column(QStringLiteral("part"), QStringLiteral("كد كالا"));
    const widgets::grid_column amount =
        documents::document_column(QStringLiteral("fee"), QStringLiteral("في"), QStringLiteral("###,###"), 110, false);
    EXPECT_EQ(plain.width, 90);
    EXPECT_TRUE(plain.visible);
    EXPECT_EQ(plain.alignment, widgets::cell_alignment::leading);
    EXPECT_EQ(amount.format, QStringLiteral("###,###"));
    EXPECT_EQ(amount.width, 110);
    EXPECT_FALSE(amount.visible);
    EXPECT_EQ(amount.alignment, widgets::cell_alignment::trailing);
    EXPECT_FALSE(plain.locked || amount.locked);
}
