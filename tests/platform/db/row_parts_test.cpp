#include "platform/db/row_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

// Every item is worked on exactly once, in parts of consecutive items, whatever the count
// against the least part (none, fewer than one part, just two parts, many parts, a remainder).
TEST(row_parts_test, every_item_is_worked_on_once) {
    struct split_case {
        qsizetype count, least;
    };
    for (const split_case& k : std::vector<split_case>{{0, 10}, {1, 10}, {9, 10}, {20, 10}, {1003, 10}, {100000, 1}}) {
        SCOPED_TRACE(testing::Message() << "count " << k.count << " least " << k.least);
        std::vector<std::atomic<int>> seen(static_cast<size_t>(k.count));
        std::atomic<int> parts = 0;
        db::in_row_parts(k.count, k.least, [&](qsizetype from, qsizetype to) {
            ++parts;
            EXPECT_LE(0, from);
            EXPECT_LT(from, to);
            EXPECT_LE(to, k.count);
            if (k.count >= 2 * k.least) {
                EXPECT_GE(to - from, k.least);
            }
            for (qsizetype i = from; i < to; ++i) ++seen[size_t(i)];
        });
        for (qsizetype i = 0; i < k.count; ++i) ASSERT_EQ(seen[size_t(i)], 1) << "item " << i;
        EXPECT_EQ(parts > 0, k.count > 0);
        if (k.count < 2 * k.least) {
            EXPECT_LE(parts, 1);
        }
    }
}

// A part that fails makes the whole work fail, after the other parts have ended.
TEST(row_parts_test, a_failing_part_is_thrown_again_after_the_others_end) {
    std::atomic<int> ended = 0, parts = 0;
    EXPECT_THROW(db::in_row_parts(4000, 1000,
                                  [&](qsizetype from, qsizetype) {
                                      ++parts;
                                      if (from == 0) throw std::runtime_error("failed");
                                      ++ended;
                                  }),
                 std::runtime_error);
    EXPECT_EQ(ended, parts - 1);
}

}  // namespace
