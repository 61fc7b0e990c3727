/*
 * Feeds short descriptions as text to read_book_description and checks the parsed result field by
 * field, then the refusals, then the books that book_file finds by name. In the first test the
 * order of the text lines matters, since a column or total belongs to the grid opened last before
 * it. The refusal test puts one bad line after a good one, which fixes the line number the error
 * has to carry.
 */
#include "reports/book_file.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace reports;

namespace {

TEST(book_file, reads_every_kind_of_line) {
    const book_description d = read_book_description(
        u"# a book\n"
        "book demo_book\n"
        "title \"دفتر \"\n"
        "side kharid\n"
        "open \"فاكتور\"\n"
        "button m_haval \"حواله\" \"\" \"\" 1 0 demo_slip \"صدور\" modal\n"
        "button m_hasab \"سند\" \"\" \"\" 0 1 demo_voucher \"صدور\" child\n"
        "grid 1 \" ليست\"\n"
        "column amount \"مبلغ\" 100 amount\n"
        "column carton \"كارتن\" 50 - hidden\n"
        "column fee \"في\" 90 \"###,###.##\"\n"
        "total amount sum_amount\n"
        "item_grid\n"
        "column sum_arzesh \"ارزش\" 90\n"
        "box driver \"راننده\"\n"
        "box stock \"انبار\" stock_name 100\n"
        "tick mbatel \" باطل\"\n"
        "tick mun_batel \"نه\"\n"
        "tick_columns 2\n"
        "either mbatel mun_batel\n"
        "free_list serial \"سريال\" 100 \"#####\"\n"
        "setup demo_setup\n"
        "caption takmil3 mtakmil3 driver\n"
        "sum sum_fee amount \"0\" \"\"\n"
        "sum sum_takhfif quantity\n"
        "part_box mpart1\n"_s,
        u"demo"_s);
    EXPECT_EQ(d.name, u"demo_book"_s);
    // The blank before the closing quote has to survive, so quoted words are not trimmed.
    EXPECT_EQ(d.title, u"دفتر "_s);
    EXPECT_EQ(d.side, report_side::kharid);
    EXPECT_EQ(d.open_caption, u"فاكتور"_s);
    ASSERT_EQ(d.buttons.size(), 2u);
    // An empty quoted word still holds its place. If the two "" were dropped, the 1 and 0 behind
    // them would land in the wrong fields; read rightly, they give stocktaking on and needs_rows
    // off.
    EXPECT_TRUE(d.buttons[0].hand_over.right.isEmpty());
    EXPECT_TRUE(d.buttons[0].hand_over.stocktaking);
    EXPECT_FALSE(d.buttons[0].hand_over.needs_rows);
    EXPECT_EQ(d.buttons[0].hand_over.screen, u"demo_slip"_s);
    EXPECT_EQ(d.buttons[0].hand_over.opens, form_kind::dialog);
    EXPECT_EQ(d.buttons[1].hand_over.opens, form_kind::child);
    ASSERT_EQ(d.grids.size(), 2u);
    const report_grid& lines = d.grids[0];
    EXPECT_EQ(lines.tab, u" ليست"_s);
    ASSERT_EQ(lines.columns.size(), 3u);
    // The format word has three forms: a bare amount stands for book_amount_format(), a dash for
    // no format, and a quoted text is the pattern itself.
    EXPECT_EQ(lines.columns[0].format, book_amount_format());
    EXPECT_FALSE(lines.columns[1].visible);
    // The dash also keeps the format's place, so that hidden can follow it as the next word.
    EXPECT_TRUE(lines.columns[1].format.isEmpty());
    EXPECT_EQ(lines.columns[2].format, u"###,###.##"_s);
    ASSERT_EQ(lines.totals.size(), 1u);
    EXPECT_EQ(lines.totals[0].label, u"sum_amount"_s);
    // The item grid holds its own column between the shared ones.
    const report_grid items = book_item_grid({report_column(u"sum_arzesh"_s, u"ارزش"_s, 90)});
    ASSERT_EQ(d.grids[1].columns.size(), items.columns.size());
    EXPECT_EQ(d.grids[1].number, items.number);
    // Index 3 holds only while three shared columns come before the book's own; a change to the
    // shared columns can move it.
    EXPECT_EQ(d.grids[1].columns[3].name, u"sum_arzesh"_s);
    ASSERT_EQ(d.column_boxes.size(), 2u);
    EXPECT_TRUE(d.column_boxes[0].column.isEmpty());
    EXPECT_EQ(d.column_boxes[1].width, 100);
    EXPECT_EQ(d.ticks.size(), 2u);
    EXPECT_EQ(d.tick_columns, 2);
    EXPECT_EQ(d.exclusive.size(), 1u);
    EXPECT_EQ(d.free_list.format, u"#####"_s);
    ASSERT_EQ(d.setup_captions.size(), 1u);
    // The first word after caption is the source, and the words after it are its targets, in the
    // order written.
    EXPECT_EQ(d.setup_captions[0].targets, (QStringList{u"mtakmil3"_s, u"driver"_s}));
    ASSERT_EQ(d.totals.size(), 2u);
    EXPECT_EQ(d.totals[0].empty_text, u"0"_s);
    // A last word written as "" gives a zero_figure that is present but empty, while the second
    // sum leaves the word out and has none. The two cases must stay distinct.
    ASSERT_TRUE(d.totals[0].zero_figure.has_value());
    EXPECT_TRUE(d.totals[0].zero_figure->isEmpty());
    EXPECT_FALSE(d.totals[1].zero_figure.has_value());
    EXPECT_EQ(d.totals[1].pattern, book_quantity_format());
    EXPECT_EQ(d.part_box, u"mpart1"_s);
}

TEST(book_file, refuses_a_line_it_cannot_read) {
    const char* const bad[] = {
        "column amount \"مبلغ\" 100",          // a column before its grid
        "total amount sum_amount",             // a total before its grid
        "side both",                           // no such side
        "grid one \"x\"",                      // not a number
        "button m_haval \"x\" \"\" \"\" 1 0",  // too few words
        "button m_haval \"x\" \"\" \"\" 1 0 slip \"x\" aside",  // opens neither modal nor child
        "box stock \"انبار\" stock_name",      // too few words
        "sum sum_fee",                         // too few words
        "tick mbatel \"x",                     // a quote left open
        "colour red",                          // unknown line
    };
    for (const char* line : bad) {
        try {
            read_book_description(u"book demo\n"_s + QString::fromUtf8(line), u"demo"_s);
            // Reached only when nothing was thrown; the loop goes on, so one run reports every
            // line wrongly accepted.
            ADD_FAILURE() << "read: " << line;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(u"demo:2:"_s)) << e.what();
        }
    }
}

TEST(book_file, compiled_in_books_are_read) {
    for (const char* name : {"kharid_book", "sale_book", "sale_book_pish"}) {
        const book_description d = book_file(QString::fromLatin1(name));
        EXPECT_EQ(d.name, QString::fromLatin1(name));
        EXPECT_FALSE(d.grids.empty()) << name;
        EXPECT_FALSE(d.grids.front().columns.empty()) << name;
    }
    // The pro-forma book words its filter page with two blanks; the others keep the frame's.
    EXPECT_EQ(book_file(u"sale_book_pish"_s).filter_tab, u"فيلتر  "_s);
    EXPECT_TRUE(book_file(u"sale_book"_s).filter_tab.isEmpty());
    // An unknown name throws instead of giving back an empty description.
    EXPECT_THROW(book_file(u"no_such_book"_s), std::runtime_error);
}

}  // namespace
