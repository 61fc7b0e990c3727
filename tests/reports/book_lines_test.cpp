// The lines a book's grids hold of a long list, read a page at a time: before the sums have
// counted the lines the list goes on until a page comes back short; once counted, it ends at the
// count, or earlier where fewer lines came than counted.

#include <gtest/gtest.h>

#include "platform/db/row_set.h"
#include "reports/book_frame.h"

namespace {

constexpr int page = 2;

db::row_set lines(int from, int n) {
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < n; ++i) rows.push_back({from + i});
    return db::row_set({QStringLiteral("serial")}, std::move(rows));
}

TEST(book_lines, before_the_count_the_list_goes_on_until_a_page_comes_back_short) {
    reports::book_lines full;
    full.first_page(lines(1, page), page);
    EXPECT_TRUE(full.left());
    EXPECT_EQ(full.whole(), -1);
    EXPECT_EQ(full.wanted(0, page), page);
    EXPECT_EQ(full.wanted(5, page), 5);
    EXPECT_EQ(full.wanted(-1, page), -1);
    full.read(lines(3, page), page);
    EXPECT_TRUE(full.left());
    full.read(lines(5, 1), page);
    EXPECT_FALSE(full.left());
    EXPECT_EQ(full.rows().record_count(), 5);
    EXPECT_EQ(full.rows().value_at(4, 0).toInt(), 5);

    reports::book_lines every;
    every.first_page(lines(1, page), page);
    every.read(lines(3, 40), -1);  // a tool read every line left
    EXPECT_FALSE(every.left());

    reports::book_lines short_page;
    short_page.first_page(lines(1, page - 1), page);
    EXPECT_FALSE(short_page.left());
}

// The count that comes after the first page keeps the lines shown and those read since; a list
// read to its end before the count is whole whatever the count says.
TEST(book_lines, the_count_after_the_first_page_keeps_the_lines_read_and_ends_the_list_there) {
    struct row {
        const char* name;
        int read_before;  // lines read after the first page before the count (-1: all of them)
        int count;
        bool left;
        int whole;
    };
    for (const row& r : {row{"counted at once", 0, 10, true, 10}, row{"a page read before", page, 10, true, 10},
                         row{"read to the end before", -1, 50, false, 9}, row{"count below what was read", page, 3, false, 4}}) {
        SCOPED_TRACE(r.name);
        reports::book_lines l;
        l.first_page(lines(1, page), page);
        if (r.read_before < 0)
            l.read(lines(3, 7), -1);
        else if (r.read_before > 0)
            l.read(lines(3, r.read_before), r.read_before);
        EXPECT_FALSE(l.counted(lines(1, page), r.count));  // the lines shown stay
        EXPECT_EQ(l.left(), r.left);
        EXPECT_EQ(l.whole(), r.whole);
    }
}

// Without a first page shown before, the count comes with the lines to show; fewer lines read
// than counted (some deleted since) end the list.
TEST(book_lines, counted_with_its_lines_ends_where_fewer_came_than_counted) {
    reports::book_lines l;
    EXPECT_TRUE(l.counted(lines(1, 3), 10));
    EXPECT_EQ(l.whole(), 10);
    EXPECT_EQ(l.wanted(0, page), page);
    EXPECT_EQ(l.wanted(-1, page), 7);
    l.read(lines(4, 5), 7);
    EXPECT_FALSE(l.left());
    EXPECT_EQ(l.rows().record_count(), 8);
    l.clear();
    EXPECT_FALSE(l.left());
    EXPECT_EQ(l.rows().record_count(), 0);
}

}  // namespace
