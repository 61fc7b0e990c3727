/*
 * Checks a report from its layout to the finished pages and files. A layout goes into a report_run
 * together with rows or hooks, render() gives a report_document, and record() turns that into a
 * flat list of items with name, kind, page, box and text. The expectations search this list, and
 * some tests also look at the pixels of the painted page. Distances are twips, 1440 to the inch,
 * measured from the corner of the paper. The last group of tests renders one list of 100 records,
 * exports it in several forms and reads the results back with Qt or the poppler tools.
 */
#include "platform/report/report_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "form25_fixture.h"
#include "platform/report/layout_store.h"
#include "platform/report/number_format.h"
#include "platform/report/page_painter.h"
#include "platform/report/recording_target.h"
#include "platform/report/report_exports.h"
#include "platform/report/report_printing.h"
#include "platform/report/report_fonts.h"
#include "sample_layouts.h"

using namespace report;

namespace {

// Copies the items recorded under a name, in list order, so back() is the control's last
// appearance. Pages count from 1, which leaves 0 free to mean the whole document. One name can
// give several items: a framed caption gives a text and a rectangle, a detail field one text per
// record.
std::vector<recorded_item> named(const std::vector<recorded_item>& items, const QString& name, int page = 0) {
    std::vector<recorded_item> out;
    for (const auto& it : items)
        if (it.name == name && (page == 0 || it.page == page)) out.push_back(it);
    return out;
}

// Finds the first text item of a control, passing over its frame or lines. The result points into
// `items`, so that list must outlive it; nullptr means no text was drawn, which is also how the
// tests check that an empty slot or a zero total prints nothing.
const recorded_item* text_of(const std::vector<recorded_item>& items, const QString& name, int page = 0) {
    for (const auto& it : items)
        if (it.name == name && it.kind == item_kind::text && (page == 0 || it.page == page)) return &it;
    return nullptr;
}

// One described item per line, for a trace: when a box or text is wrong, the failure shows what
// was drawn instead.
QString dump(const std::vector<recorded_item>& items) {
    QString s;
    for (const auto& it : items) s += describe(it) + QLatin1Char('\n');
    return s;
}


// Sets the report fonts before each test, since the expected families depend on them: Titr for the
// title, Nazli for the rows. Without this a result could hang on whatever an earlier test had set.
class report_run_test : public testing::Test {
protected:
    // The order matters: the first font given serves the body texts and face 1, the second the
    // headings and face 2.
    void SetUp() override { set_report_fonts(report_fonts{QStringLiteral("Nazli"), QStringLiteral("Titr")}); }
};

// Compares a list of three records with a table of boxes worked out by hand, so a shift of any
// band shows up as a control missing from its place.
TEST_F(report_run_test, every_control_kind_is_drawn_at_its_box) {
    const auto items = record(render_list(3));
    SCOPED_TRACE(dump(items).toStdString());
    struct expected {
        const char* name;
        item_kind kind;
        QRectF box;  // layout box + margins + section top
        const char* text;
    };
    // The tops of the report header, the page header and the first detail on page 1, each band
    // starting where the one before ends. Record k, counted from 0, lies at d + k * detail_height,
    // so after three records the group footer starts at d + 3 * detail_height and the report
    // footer 800 below that.
    const double rh = margin, ph = margin + report_header_height, d = ph + page_header_height;
    // The totals follow from the rows: amounts 1,000, 2,000 and 3,000 make 6,000, and quantities
    // 1.5, 2.5 and 3.5 make 7.5. The page footer is measured up from the paper's lower edge at
    // 16838, not down from the last detail, so its boxes do not depend on the number of records.
    const expected cases[] = {
        {"title", item_kind::text, {margin + 3000.0, rh, 4000, 400}, "فاكتور فروش"},
        {"Image1", item_kind::picture, {margin + 9000.0, rh, 1200, 800}, ""},
        {"code", item_kind::barcode, {margin + 0.0, rh, 2500, 800}, "INV-1403-25"},
        {"cash", item_kind::check_box, {margin + 7000.0, rh + 900, 1500, 300}, "نقدي"},
        {"rule", item_kind::line, {margin + 0.0, rh + 1300, 10466, 0}, ""},
        {"frame", item_kind::rectangle, {margin + 0.0, rh + 1400, 10466, 550}, ""},
        {"note", item_kind::text, {margin + 100.0, rh + 1450, 5000, 250}, "يادداشت يكم"},
        // A framed caption is a table cell: its text box lies inside the frame by the padding.
        {"caption2",
         item_kind::text,
         {margin + 5000.0 + cell_padding_x, ph + 100 + cell_padding_y, 4800 - 2 * cell_padding_x,
          400 - 2 * cell_padding_y},
         "نام كالا"},
        {"caption2", item_kind::rectangle, {margin + 5000.0, ph + 100, 4800, 400}, ""},
        {"radif", item_kind::text, {margin + 9800.0, d, 666, 300}, "1"},
        {"field251", item_kind::text, {margin + 5000.0, d + detail_height, 4800, 300}, "كالاي شماره 2 با نام فارسي"},
        {"quantity", item_kind::text, {margin + 3000.0, d + 2 * detail_height, 2000, 300}, "3.5"},
        {"description", item_kind::text, {margin + 0.0, d, 3000, 300}, "1,000"},
        {"amount", item_kind::text, {margin + 0.0, d + 3 * detail_height, 3000, 300}, "6,000"},
        {"Field361", item_kind::text, {margin + 3000.0, d + 3 * detail_height, 2000, 300}, "7.5"},
        {"end", item_kind::text, {margin + 5000.0, d + 3 * detail_height + 800, 3000, 300}, "پايان"},
        {"page_total", item_kind::text, {margin + 0.0, 16838.0 - margin - page_footer_height + 50, 3000, 300}, "6,000"},
        {"page_no",
         item_kind::text,
         {margin + 8000.0, 16838.0 - margin - page_footer_height + 50, 2000, 300},
         "صفحه 1"},
    };
    for (const auto& c : cases) {
        bool found = false;
        // A name alone does not settle which item is meant: caption2 is both a text and a frame,
        // and detail fields repeat for each record. Kind and box pick the item, and the text is
        // compared after that, so a wrong text and a wrong place give different failures.
        for (const auto& it : named(items, QString::fromLatin1(c.name)))
            if (it.kind == c.kind && it.box == c.box) {
                EXPECT_EQ(it.text, QString::fromUtf8(c.text)) << c.name;
                found = true;
                break;
            }
        // Reached with found still false when no item had this kind and box, even if the control
        // was drawn somewhere else.
        EXPECT_TRUE(found) << c.name << " not drawn at its box";
    }
    // Barcode modules lie inside the bar area; fonts follow the installation's report fonts.
    EXPECT_GT(named(items, QStringLiteral("code"))[0].bars, 10);
    const recorded_item* title = text_of(items, QStringLiteral("title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->family, QStringLiteral("Titr"));
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(title->size, 14);
    // The row number is not set in the heading font, which shows that the two report fonts are
    // told apart.
    EXPECT_EQ(text_of(items, QStringLiteral("radif"))->family, QStringLiteral("Nazli"));
    EXPECT_TRUE(named(items, QStringLiteral("cash"))[0].checked);
    EXPECT_EQ(named(items, QStringLiteral("note")).size(), 2u);
}

// Checks the side on which a text lies twice: first from the extent that the recording target
// reports, then from dark pixels of the painted page. The second part ties the recorded numbers,
// on which the other tests rely, to what is really drawn.
TEST_F(report_run_test, right_to_left_text_lies_at_the_right_of_its_box) {
    report_document doc = render_list(1);
    const auto items = record(doc);
    const recorded_item* name = text_of(items, QStringLiteral("field251"));
    ASSERT_TRUE(name);
    EXPECT_NEAR(name->text_extent.right(), name->box.right(), 1.0);
    EXPECT_GT(name->text_extent.left(), name->box.left() + 1000);  // a short name leaves the left part empty
    const recorded_item* english = text_of(items, QStringLiteral("english"));
    ASSERT_TRUE(english);
    EXPECT_NEAR(english->text_extent.left(), english->box.left(), 1.0);

    // The painter puts the ink where the recording target says the text lies.
    const double dpi = 96, s = dpi / 1440.0;
    // At 96 dots to the inch one dot covers 15 twips, so the name's box, 4800 twips wide, spans
    // 320 dots.
    QImage page = render_page_image(doc.pages[0], dpi);
    // Counts the dark pixels inside a box given in twips. QRect's right and bottom are inclusive,
    // hence the <= in both loops; the box must lie within the page image.
    auto ink = [&](const QRectF& twips) {
        QRect r((twips.topLeft() * s).toPoint(), (twips.bottomRight() * s).toPoint());
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(page.pixel(x, y)) < 128) ++dark;
        return dark;
    };
    // The right quarter of the box must hold ink and the left two fifths none. The stretch between
    // is left unchecked, because where a short name ends depends on the font.
    QRectF right_part = name->box.adjusted(name->box.width() * 0.75, 0, 0, 0);
    QRectF left_part = name->box.adjusted(0, 0, -name->box.width() * 0.6, 0);
    EXPECT_GT(ink(right_part), 10);
    EXPECT_EQ(ink(left_part), 0);
}

// A number of records and the details expected on each page; the length of the vector is the
// expected page count. A 0 stands for a page without details: 33 records fit on page 1, but the
// footers after them do not, so {33, {33, 0}} has a second page with no rows.
struct paging_case {
    int records;
    std::vector<int> details_per_page;
};

// Adds parameters to the existing fixture. WithParamInterface is used because report_run_test
// already derives from testing::Test, and TestWithParam would bring in that base a second time.
class report_paging : public report_run_test, public testing::WithParamInterface<paging_case> {};

// Walks the pages in order while counting records and adding up amounts by itself, then holds each
// page total and the grand total against its own sums. Record n has the amount n * 1000, so a
// record skipped, repeated or put on the wrong page changes a text or a sum.
TEST_P(report_paging, page_breaks_and_totals_fall_where_they_should) {
    const auto& c = GetParam();
    report_document doc = render_list(c.records);
    const auto items = record(doc);
    // Must stop the test on a mismatch, since the loop below uses the page index to read
    // details_per_page.
    ASSERT_EQ(doc.pages.size(), c.details_per_page.size()) << dump(items).toStdString();
    // From here on this counter hides the function record(), so the items have to be taken before
    // it is declared.
    int record = 0;
    qint64 grand = 0;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const int page = int(p) + 1;
        const auto details = named(items, QStringLiteral("description"), page);
        ASSERT_EQ(int(details.size()), c.details_per_page[p]) << "page " << page;
        // The report header stands on page 1 alone, so later pages start their details higher by
        // its height; that is the room for the 41 rows against 35.
        const double first_top = margin + page_header_height + (page == 1 ? report_header_height : 0);
        qint64 page_sum = 0;
        for (size_t k = 0; k < details.size(); ++k) {
            ++record;
            EXPECT_EQ(details[k].box.top(), first_top + double(k) * detail_height);
            // The counter runs on across pages, so the first row of page 2 is expected to show
            // 36,000 and not start again at 1,000.
            EXPECT_EQ(details[k].text, format_value(qint64(record) * 1000, QStringLiteral("###,###")));
            page_sum += qint64(record) * 1000;
        }
        // For 100 records the page sums are 630,000 (1 to 35), 2,296,000 (36 to 76) and 2,124,000
        // (77 to 100), which add up to 5,050,000.
        grand += page_sum;
        const recorded_item* total = text_of(items, QStringLiteral("page_total"), page);
        // Happens on a page that carries footers but no details, as with 33 or 35 records. The
        // pattern ###,### turns 0 into an empty text, and an empty text leaves no item behind.
        if (page_sum == 0)
            EXPECT_EQ(total, nullptr);  // a zero total prints nothing
        else {
            ASSERT_TRUE(total) << "page " << page;
            EXPECT_EQ(total->text, format_value(page_sum, QStringLiteral("###,###")));
        }
        EXPECT_EQ(named(items, QStringLiteral("caption1"), page).size(), 2u);  // page header on every page
        EXPECT_EQ(text_of(items, QStringLiteral("page_no"), page)->text, QStringLiteral("صفحه %1").arg(page));
        EXPECT_EQ(named(items, QStringLiteral("title"), page).size(), page == 1 ? 1u : 0u);
    }
    // Catches records lost at a page break, which the counts of the single pages would not name.
    EXPECT_EQ(record, c.records);
    const recorded_item* grand_total = text_of(items, QStringLiteral("amount"));
    ASSERT_TRUE(grand_total);
    // The footer may share the last detail's page or stand alone on the next one, so either a
    // lower place or a later page counts as after. On the same page its top may touch the bottom
    // of the last row.
    EXPECT_EQ(grand_total->box.top() >= named(items, QStringLiteral("description")).back().box.bottom() ||
                  grand_total->page > named(items, QStringLiteral("description")).back().page,
              true);  // after the last detail
    EXPECT_EQ(grand_total->text, format_value(grand, QStringLiteral("###,###")));
}

// A4 portrait, margins 720: page 1 holds 35 details below the report and page headers, later
// pages 41; the group footer (800) and report footer (400) follow the last detail.
INSTANTIATE_TEST_SUITE_P(cases, report_paging,
                         testing::Values(paging_case{1, {1}}, paging_case{32, {32}}, paging_case{33, {33, 0}},
                                         paging_case{35, {35, 0}}, paging_case{36, {35, 1}},
                                         paging_case{100, {35, 41, 24}}),
                         [](const testing::TestParamInfo<paging_case>& i) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // letters, digits and underscores and wants no two alike; the record
                             // counts differ, so they serve.
                             return "records_" + std::to_string(i.param.records);
                         });

// Turns the list's overall amount total into a total per group. Each footer must hold the sum of
// its own group, which shows that the sum starts afresh when the grouping value changes and that
// the last group is closed at the end of the data.
TEST_F(report_run_test, group_footers_close_each_group_with_its_sums) {
    layout l = list_layout();
    // Grouping follows the value of this column: a new group begins where it differs from the
    // record before, so the rows have to arrive ordered by it.
    l.find_section(QStringLiteral("GroupHeader1"))->group_by = QStringLiteral("grp");
    // Only this control is changed. Field361 keeps its own kind of summary and goes on adding
    // across groups in the same footer.
    l.find_control(QStringLiteral("amount"))->summary = summary_kind::group;
    report_run run(l);
    run.set_data(list_rows(25));  // groups 0 (1..9), 1 (10..19), 2 (20..25)
    const auto items = record(run.render());
    const auto totals = named(items, QStringLiteral("amount"));
    ASSERT_EQ(totals.size(), 3u);
    // Records 1 to 9 give 45 thousand, 10 to 19 give 145 and 20 to 25 give 135, together the
    // 325,000 of the whole list.
    EXPECT_EQ(totals[0].text, QStringLiteral("45,000"));
    EXPECT_EQ(totals[1].text, QStringLiteral("145,000"));
    EXPECT_EQ(totals[2].text, QStringLiteral("135,000"));
    // The grand quantity total in the last footer covers every record.
    EXPECT_EQ(named(items, QStringLiteral("Field361")).back().text, QStringLiteral("337.5"));
}

TEST_F(report_run_test, totals_are_exact_where_binary_floating_point_is_not) {
    // Ten quantities of 0.1 total exactly 1 (a double sum is 0.9999999999999999, which a format
    // with many decimals shows), and amounts beyond 2^53 rials keep their last rial.
    layout l = list_layout();
    // Enough decimals to bring out an error in the last places; with a short pattern
    // 0.9999999999999999 would round to 1 and the test would pass with a plain double sum.
    l.find_control(QStringLiteral("Field361"))->format = QStringLiteral("###,###.################");
    std::vector<QVector<QVariant>> rows;
    // The amounts come as texts with four decimals, so they must be read as exact decimals. Ten of
    // them make 9,007,199,254,740,990.
    for (int i = 0; i < 10; ++i)
        rows.push_back({QStringLiteral("P"), QStringLiteral("x"), 0.1, QStringLiteral("900719925474099.0000"), 0});
    // The eleventh row mixes types: its amount is an integer among texts, and its quantity is null
    // and must leave the total of 1 as it is. The 3 brings the amounts to 2^53 + 1, an odd number
    // that a double cannot hold.
    rows.push_back({QStringLiteral("P"), QStringLiteral("x"), QVariant(), qint64(3), 0});
    report_run run(l);
    run.set_data(db::row_set({QStringLiteral("part"), QStringLiteral("part_name"), QStringLiteral("quantity"),
                              QStringLiteral("amount"), QStringLiteral("grp")},
                             std::move(rows)));
    const auto items = record(run.render());
    EXPECT_EQ(named(items, QStringLiteral("Field361")).back().text, QStringLiteral("1"));
    EXPECT_EQ(text_of(items, QStringLiteral("amount"))->text, QStringLiteral("9,007,199,254,740,993"));
    EXPECT_EQ(text_of(items, QStringLiteral("page_total"))->text, QStringLiteral("9,007,199,254,740,993"));
}

// Guards two measures of legibility: a text is not taller than the box it gets, and a framed text
// stays at least the cell padding away from its frame.
TEST_F(report_run_test, header_lines_fit_their_boxes_and_cell_text_keeps_clear_of_the_frame) {
    // A company header as the printed lists have it, with the fiscal year as its last line, and a
    // row of framed cells. The recording target lays the texts out as the painter does.
    layout l;
    l.name = QStringLiteral("header_REP");
    l.page.margin_left = l.page.margin_right = l.page.margin_top = l.page.margin_bottom = 720;
    section header = make_section(section_kind::page_header, QStringLiteral("PageHeader1"), 1300);
    // Two boxes of 400 stacked without a gap, as tight as a printed header gets. The second text
    // begins with a space, which must not add to its height.
    header.controls = {make_control(control_kind::label, QStringLiteral("date_time"), 0, 0, 2400, 400,
                                    QStringLiteral("1405/01/15 10:20")),
                       make_control(control_kind::label, QStringLiteral("daftar"), 0, 400, 2400, 400,
                                    QStringLiteral(" سال مالي 1405"))};
    section footer = make_section(section_kind::report_footer, QStringLiteral("ReportFooter"), 400);
    control cell = make_control(control_kind::label, QStringLiteral("cell"), 0, 0, 3000, 400,
                                QStringLiteral("كالاي شماره يك"));
    cell.border = true;
    footer.controls = {cell};
    l.sections = {header, footer};
    const auto items = record(report_run(l).render());
    SCOPED_TRACE(dump(items).toStdString());

    const recorded_item* year = text_of(items, QStringLiteral("daftar"));
    ASSERT_TRUE(year);
    // The extent is the height the font's line needs, so a larger default font or line spacing
    // would fail here before anyone sees a clipped line in print.
    EXPECT_LE(year->text_extent.height(), year->box.height()) << "the last header line would be cut off";

    const recorded_item* text = text_of(items, QStringLiteral("cell"));
    ASSERT_TRUE(text);
    // Stays empty unless a rectangle was recorded, so the assertion below fails when the frame is
    // missing instead of measuring distances to nothing.
    QRectF frame;
    for (const auto& it : named(items, QStringLiteral("cell")))
        if (it.kind == item_kind::rectangle) frame = it.box;
    ASSERT_FALSE(frame.isEmpty());
    EXPECT_GE(frame.right() - text->text_extent.right(), cell_padding_x);  // right-aligned text
    EXPECT_GE(text->text_extent.top() - frame.top(), cell_padding_y);
    EXPECT_TRUE(frame.contains(text->text_extent));
    EXPECT_LE(text->text_extent.height(), text->box.height());
}

// The direction comes from where the colon stands, not from the letters: with the colon first,
// after leading spaces if there are any, the text reads left to right, and otherwise these texts
// read right to left. The rule holds for labels and fields alike.
TEST_F(report_run_test, texts_with_their_colon_first_read_left_to_right_so_the_colon_meets_the_value) {
    layout l;
    l.name = QStringLiteral("colons_REP");
    section header = make_section(section_kind::report_header, QStringLiteral("ReportHeader"), 3000);
    // Each row has a text and the direction expected. \":1\" has no Persian letter and \"12 :\"
    // has none either, yet they differ, which shows that the place of the colon decides.
    const struct {
        const char* name;
        control_kind kind;
        const char* text;
        bool rtl;
    } cases[] = {
        {"from", control_kind::label, ": از تاريخ", false},
        {"requester", control_kind::label, "  : درخواست كننده", false},
        {"number", control_kind::label, ":1", false},
        {"after", control_kind::label, "نام خريدار :", true},
        {"plain", control_kind::label, "نام كالا", true},
        {"remark", control_kind::field, ": توضيحات ", false},
        {"value", control_kind::field, "12 :", true},
    };
    // Boxes of 300 at steps of 400 do not overlap, and the seventh ends at 2700, inside the
    // section's 3000.
    int top = 0;
    for (const auto& c : cases) {
        header.controls.push_back(make_control(c.kind, QLatin1String(c.name), 6000, top, 2000, 300,
                                               QString::fromUtf8(c.text)));
        top += 400;
    }
    l.sections = {header};
    const auto items = record(report_run(l).render());
    SCOPED_TRACE(dump(items).toStdString());
    for (const auto& c : cases) {
        const recorded_item* it = text_of(items, QLatin1String(c.name));
        ASSERT_TRUE(it) << c.name;
        EXPECT_EQ(it->rtl, c.rtl) << c.name;
        // The caption stays where its box aligns it: at the right edge.
        EXPECT_NEAR(it->text_extent.right(), it->box.right(), 1.0) << c.name;
    }
}

// Covers two rules for table cells. A single edge is drawn as a line of no height along the box,
// unless a full frame draws that side already; a single line too wide for its cell is set in a
// smaller size, while a text that fits or may wrap keeps its size.
TEST_F(report_run_test, single_edges_are_lines_along_the_box_and_wide_single_lines_are_set_to_fit) {
    layout l;
    l.name = QStringLiteral("cells_REP");
    l.page.margin_left = l.page.margin_right = l.page.margin_top = l.page.margin_bottom = 0;
    section detail = make_section(section_kind::report_header, QStringLiteral("ReportHeader"), 2000);
    control top = make_control(control_kind::label, QStringLiteral("top_only"), 1000, 100, 3000, 400, QStringLiteral("x"));
    top.edges = edge_top;
    control bottom = make_control(control_kind::field, QStringLiteral("bottom_only"), 1000, 500, 3000, 260);
    bottom.edges = edge_bottom;
    control framed = make_control(control_kind::field, QStringLiteral("framed"), 1000, 900, 3000, 400);
    framed.border = true;
    framed.edges = edge_top;  // the frame draws it already
    // A date in a framed cell too narrow for it, and one in a cell wide enough.
    control narrow = make_control(control_kind::field, QStringLiteral("narrow"), 5000, 100, 600, 700,
                                  QStringLiteral("1405/12/01"));
    narrow.border = true;
    narrow.font.size = 8;
    narrow.font.bold = true;
    narrow.align = h_align::center;
    // The two copies are taken after font, frame and alignment are set, so they differ from the
    // narrow cell just in place and in the one property under test: the width here, wrapping in
    // the next.
    control wide = narrow;
    wide.name = QStringLiteral("wide");
    wide.left = 7000;
    wide.width = 3000;
    control wrapped = narrow;
    wrapped.name = QStringLiteral("wrapped");
    wrapped.left = 11000;
    wrapped.multi_line = true;
    detail.controls = {top, bottom, framed, narrow, wide, wrapped};
    l.sections = {detail};
    const auto items = record(report_run(l).render());
    SCOPED_TRACE(dump(items).toStdString());

    // Boxes of the line items alone, so that a control's text or frame does not get in the way of
    // comparing its edges.
    auto lines_of = [&](const QString& name) {
        std::vector<QRectF> out;
        for (const auto& it : named(items, name))
            if (it.kind == item_kind::line) out.push_back(it.box);
        return out;
    };
    EXPECT_EQ(lines_of(QStringLiteral("top_only")), std::vector<QRectF>{QRectF(1000, 100, 3000, 0)});
    // The bottom edge lies at top plus height: 500 + 260 = 760.
    EXPECT_EQ(lines_of(QStringLiteral("bottom_only")), std::vector<QRectF>{QRectF(1000, 760, 3000, 0)});
    EXPECT_TRUE(lines_of(QStringLiteral("framed")).empty());
    for (const char* name : {"top_only", "bottom_only"})
        for (const auto& it : named(items, QString::fromLatin1(name))) EXPECT_NE(it.kind, item_kind::rectangle) << name;

    const recorded_item* small = text_of(items, QStringLiteral("narrow"));
    const recorded_item* kept = text_of(items, QStringLiteral("wide"));
    const recorded_item* wraps = text_of(items, QStringLiteral("wrapped"));
    ASSERT_TRUE(small && kept && wraps);
    EXPECT_EQ(small->text, QStringLiteral("1405/12/01")) << "the text is printed whole";
    EXPECT_LE(small->text_extent.width(), small->box.width()) << "the date would be cut off";
    // The date does not fit 600 twips at 8 points, so the size must drop, but not below six tenths
    // of the design, here 4.8 points. A cell that needed less than that would be a case this test
    // does not cover.
    EXPECT_LT(small->size, 8.0);
    EXPECT_GE(small->size, 8.0 * 0.6);
    EXPECT_EQ(kept->size, 8.0) << "a text that fits keeps its size";
    EXPECT_EQ(wraps->size, 8.0) << "a text that wraps keeps its size";
}

// A detail band that can grow takes the height its wrapped text needs, so the next record starts
// below it and a band that no longer fits goes whole to the next page; a band that cannot grow
// keeps its designed height.
TEST_F(report_run_test, a_band_that_can_grow_takes_the_height_of_its_wrapped_text) {
    // Twelve repeats need several lines in a box 3000 wide, which takes the text beyond both its
    // box of 300 and the band of 400.
    const QString long_text = QString(QStringLiteral("شرح بلند كالا ")).repeated(12);
    // Runs the same four records (long, short, long, long) with growth on or off and on paper of a
    // chosen height. Margins are 0 and there is no header, so a band's top is simply the sum of
    // the heights above it.
    auto run_with = [&](bool grows, int paper_height) {
        layout l;
        l.name = QStringLiteral("grow_REP");
        l.page.paper = page_settings::paper_custom;
        l.page.paper_width = 12000;
        l.page.paper_height = paper_height;
        l.page.margin_left = l.page.margin_right = l.page.margin_top = l.page.margin_bottom = 0;
        // The band is 100 taller than its text box. A band whose text fits therefore takes 400,
        // not 300, and the positions below count on that.
        section detail = make_section(section_kind::detail, QStringLiteral("Detail"), 400);
        detail.can_grow = grows;
        control text = make_control(control_kind::field, QStringLiteral("explain"), 1000, 0, 3000, 300);
        text.data_field = QStringLiteral("explain");
        text.multi_line = true;
        detail.controls = {text};
        l.sections = {detail};
        report_run run(l);
        run.set_data(db::row_set({QStringLiteral("explain")},
                                 {{long_text}, {QStringLiteral("كوتاه")}, {long_text}, {long_text}}));
        return record(run.render());
    };
    // Without growth every record keeps the designed height.
    {
        const auto rows = named(run_with(false, 20000), QStringLiteral("explain"));
        ASSERT_EQ(rows.size(), 4u);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].box.top(), 400.0 * double(i));
            EXPECT_EQ(rows[i].box.height(), 300.0);
        }
    }
    const auto tall = named(run_with(true, 20000), QStringLiteral("explain"));
    ASSERT_EQ(tall.size(), 4u);
    const double grown = tall[0].box.height();
    EXPECT_GT(grown, 400.0);
    // The text starts at the top of the band and outgrows 400, so the band ends where the text
    // ends and the two heights are equal.
    EXPECT_EQ(tall[1].box.top(), grown) << "the next record starts below the grown one";
    EXPECT_EQ(tall[1].box.height(), 300.0) << "a text that fits keeps its box";
    EXPECT_EQ(tall[2].box.top(), grown + 400.0);
    // Two grown bands and one of the designed height lie above the fourth record: grown + 400 +
    // grown.
    EXPECT_EQ(tall[3].box.top(), 2 * grown + 400.0);
    // On a page with room for three records the fourth, grown, starts the next page whole.
    const auto paged = named(run_with(true, int(2 * grown + 400.0 + 100)), QStringLiteral("explain"));
    ASSERT_EQ(paged.size(), 4u);
    // The first three bands end at 2 * grown + 400 and leave about 100 free, the 100 also making
    // up for the fraction that int() cuts off. The fourth needs more than 400, so it must move as
    // a whole rather than be split.
    EXPECT_EQ(paged[2].page, 1);
    EXPECT_EQ(paged[3].page, 2);
    EXPECT_EQ(paged[3].box.top(), 0.0);
    EXPECT_EQ(paged[3].box.height(), grown);
}

// Follows a background from the layout to the recorded items, then to the painted pixels, then
// through a saved file. Three controls tell the cases apart: fill with frame, fill without frame,
// and neither.
TEST_F(report_run_test, a_background_fills_the_box_under_its_frame_and_text_and_is_kept_by_saved_reports) {
    layout l;
    l.name = QStringLiteral("tinted_REP");
    l.page.margin_left = l.page.margin_right = l.page.margin_top = l.page.margin_bottom = 0;
    section header = make_section(section_kind::report_header, QStringLiteral("ReportHeader"), 3000);
    control head =
        make_control(control_kind::field, QStringLiteral("head"), 1000, 100, 3000, 800, QStringLiteral("رديف"));
    head.border = true;
    head.background = QColor(192, 255, 255);
    control sign =
        make_control(control_kind::label, QStringLiteral("sign"), 1000, 1100, 3000, 400, QStringLiteral("مهر"));
    sign.background = QColor(255, 224, 192);
    control plain =
        make_control(control_kind::label, QStringLiteral("plain"), 1000, 1700, 3000, 400, QStringLiteral("x"));
    header.controls = {head, sign, plain};
    l.sections = {header};
    const report_document doc = report_run(l).render();
    const auto items = record(doc);
    SCOPED_TRACE(dump(items).toStdString());
    // Counts the rectangles a control draws. A fill and a frame share one, so a count of 2 for
    // \"head\" would mean that the box is drawn twice.
    auto rectangles = [&](const char* name) {
        int n = 0;
        for (const auto& it : named(items, QString::fromLatin1(name))) n += it.kind == item_kind::rectangle;
        return n;
    };
    EXPECT_EQ(rectangles("head"), 1);  // the frame is the filled box's outline
    EXPECT_EQ(rectangles("sign"), 1);
    EXPECT_EQ(rectangles("plain"), 0);

    // Ten twips a dot: the fill stands inside each box, the frame and the text are drawn over it.
    const QImage page = render_page_image(doc.pages[0], 144).convertToFormat(QImage::Format_RGB32);
    // Reads the pixel at a place given in twips. The probes lie 60 twips in from a box's corner,
    // past the frame and before the text: (1060, 160) is the pixel (106, 16).
    auto at = [&](double x, double y) { return QColor(page.pixel(qRound(x / 10), qRound(y / 10))); };
    EXPECT_EQ(at(1060, 160), QColor(192, 255, 255));
    EXPECT_EQ(at(1060, 1160), QColor(255, 224, 192));
    EXPECT_EQ(at(1060, 1760), QColor(Qt::white));
    // Halfway down the left edge of the first box, away from its corners and its text.
    EXPECT_LT(at(1000, 500).lightness(), 128) << "the frame";
    // The area scanned, 1100 to 3890 across and 120 to 870 down, lies inside the box of 1000 to
    // 4000 by 100 to 900, so the frame adds nothing to the count. The fill has a lightness of 223,
    // far above the limit of 100, so just the text can be counted.
    int inked = 0;
    for (int x = 110; x < 390; ++x)
        for (int y = 12; y < 88; ++y) inked += QColor(page.pixel(x, y)).lightness() < 100;
    EXPECT_GT(inked, 0) << "the heading's text";

    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("tinted.RDF"));
    ASSERT_TRUE(save_report_file(doc, file));
    report_document back;
    ASSERT_TRUE(load_report_file(file, back));
    // Equal counts are needed before the loop, which reads both lists with one index.
    ASSERT_EQ(back.pages[0].items.size(), doc.pages[0].items.size());
    for (size_t i = 0; i < doc.pages[0].items.size(); ++i)
        EXPECT_EQ(back.pages[0].items[i].fill_colour, doc.pages[0].items[i].fill_colour) << i;
}

// Shows how a font is chosen: a family the machine has is used as named, and for one that is
// missing or not given the face number picks the report font. The test needs DejaVu Sans to be
// installed; without it that control would fall back like the first.
TEST_F(report_run_test, a_family_this_machine_lacks_prints_in_the_installations_report_font) {
    layout l;
    l.name = QStringLiteral("families_REP");
    section header = make_section(section_kind::report_header, QStringLiteral("ReportHeader"), 2000);
    control missing =
        make_control(control_kind::label, QStringLiteral("missing"), 0, 0, 3000, 400, QStringLiteral("a"));
    missing.font.family = QStringLiteral("Zavlin Nowhere Sans");
    missing.font.face = 2;
    // Keeps face 2, so if the family name were passed over the result would be Titr and the
    // mistake would show.
    control installed = missing;
    installed.name = QStringLiteral("installed");
    installed.font.family = QStringLiteral("DejaVu Sans");
    control unnamed = missing;
    unnamed.name = QStringLiteral("unnamed");
    unnamed.font.family.clear();
    // The other face, so the two fallbacks must come out different: 1 gives Nazli, 2 gives Titr.
    unnamed.font.face = 1;
    header.controls = {missing, installed, unnamed};
    l.sections = {header};
    const auto items = record(report_run(l).render());
    SCOPED_TRACE(dump(items).toStdString());
    ASSERT_TRUE(text_of(items, QStringLiteral("missing")) && text_of(items, QStringLiteral("installed")) &&
                text_of(items, QStringLiteral("unnamed")));
    EXPECT_EQ(text_of(items, QStringLiteral("missing"))->family, QStringLiteral("Titr"));
    EXPECT_EQ(text_of(items, QStringLiteral("installed"))->family, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(text_of(items, QStringLiteral("unnamed"))->family, QStringLiteral("Nazli"));
}

// Hides things in two ways: a control in the layout before the run, and sections from the format
// hook while it runs. What is left must close up, so hiding a section takes away its height as
// well as its contents.
TEST_F(report_run_test, hidden_controls_and_sections_draw_nothing_and_take_no_room) {
    layout l = list_layout();
    l.find_control(QStringLiteral("quantity"))->visible = false;
    report_run run(l);
    run.set_data(list_rows(4));
    // The hook is called before a section is placed, so setting visible here still decides whether
    // the section takes room. It assigns the flag for each detail rather than just clearing it, so
    // record 3 shows after record 2 was hidden.
    run.hooks.format = [](report_run& r, section& s) {
        if (s.kind == section_kind::detail) s.visible = r.record_number() % 2 == 1;  // odd records only
        if (s.kind == section_kind::report_header) s.visible = false;
    };
    const auto items = record(run.render());
    EXPECT_TRUE(named(items, QStringLiteral("quantity")).empty());
    EXPECT_TRUE(named(items, QStringLiteral("title")).empty());
    const auto details = named(items, QStringLiteral("description"));
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].text, QStringLiteral("1,000"));
    EXPECT_EQ(details[1].text, QStringLiteral("3,000"));
    EXPECT_EQ(details[0].box.top(), margin + page_header_height);  // no room for the hidden header
    // Record 3 stands directly below record 1, at one detail height, though it is the third record
    // read.
    EXPECT_EQ(details[1].box.top(), margin + page_header_height + detail_height);
    // Hidden records still count in the totals, as their data was read.
    EXPECT_EQ(text_of(items, QStringLiteral("amount"))->text, QStringLiteral("10,000"));
}

// Fills a form without any rows: the start hook writes into the controls and calls end_page() when
// a page is full. That prints the controls as they stand, after which the same slots are filled
// again for the next page.
TEST_F(report_run_test, start_procedure_fills_slots_and_adds_continuation_pages) {
    // A fixed-slot form: ten slots a page; the start procedure fills them and closes each page.
    report_run run(form25_layout());
    const int lines = 23;
    run.hooks.start = [&](report_run& r) {
        // With 23 lines, `first` takes the values 1, 11 and 21, which gives three pages of ten
        // slots.
        for (int first = 1; first <= lines; first += 10) {
            for (int k = 1; k <= 10; ++k) {
                int line = first + k - 1;
                bool used = line <= lines;
                r.ctl(QStringLiteral("radif%1").arg(k)).text = used ? QString::number(line) : QString();
                r.ctl(QStringLiteral("part_name%1").arg(k)).text =
                    used ? QStringLiteral("كالا %1").arg(line) : QString();
                r.ctl(QStringLiteral("amount%1").arg(k)).text =
                    used ? format_value(qint64(line) * 1250000, QStringLiteral("###,###")) : QString();
            }
            r.ctl(QStringLiteral("sum_col_title")).text = QStringLiteral("جمع صفحه");
            r.ctl(QStringLiteral("no_such_control")).text = QStringLiteral("ignored");  // an edited copy may lack it
            // Called between pages only: after 1 and 11, but not after 21, as 31 is past the last
            // line. The run itself closes the last page, so a call there would ask for a fourth.
            if (first + 10 <= lines) r.end_page();
        }
    };
    report_document doc = run.render();
    const auto items = record(doc);
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(text_of(items, QStringLiteral("radif1"), 2)->text, QStringLiteral("11"));
    EXPECT_EQ(text_of(items, QStringLiteral("amount3"), 3)->text, QStringLiteral("28,750,000"));
    EXPECT_EQ(text_of(items, QStringLiteral("radif4"), 3), nullptr);  // slot 4 of the last page is empty
    EXPECT_EQ(named(items, QStringLiteral("no_such_control")).size(), 0u);
}

// Gives the form's data controls a value, because an empty text draws nothing and its box could
// not be found, and then looks up each control of the design on the page.
TEST_F(report_run_test, form25_fixture_renders_every_control_at_its_box) {
    layout design = form25_layout();
    report_run run(design);
    run.hooks.start = [](report_run& r) {
        r.ctl(QStringLiteral("MFACTOR")).text = QStringLiteral("1250");
        r.ctl(QStringLiteral("MDATE")).text = QStringLiteral("1403/05/12");
        r.ctl(QStringLiteral("taxid")).text = QStringLiteral("A1B2C3");
        // The picture is assigned first and filled afterwards, since fill() paints the image the
        // control now holds. A new QImage of a given size starts with undefined pixels.
        r.ctl(QStringLiteral("Image1")).picture = QImage(20, 14, QImage::Format_RGB32);
        r.ctl(QStringLiteral("Image1")).picture.fill(Qt::gray);
        for (const char* f : {"mperson1", "mcode1", "msabat1", "mostan1", "mcityastan1", "mpost1", "mcity1",
                              "maddress1", "mtel1", "mperson2", "mcode2", "msabat2", "mostan2", "mcityastan2", "mpost2",
                              "mcity2", "maddress2", "mtel2", "attach"})
            r.ctl(QString::fromLatin1(f)).text = QStringLiteral("مقدار ") + QString::fromLatin1(f);
        for (int k = 1; k <= 10; ++k)
            for (const char* cell : {"radif", "part", "part_name", "quantity", "vaheed", "fee", "amount", "takhfif",
                                     "amount|1", "sum2", "amount|2"}) {
                // The bar marks where the row number goes when more follows it: \"amount|1\" in
                // row 10 becomes amount101, while plain \"amount\" becomes amount10.
                QStringList parts = QString::fromLatin1(cell).split(QLatin1Char('|'));
                QString name = parts[0] + QString::number(k) + (parts.size() > 1 ? parts[1] : QString());
                r.ctl(name).text = QString::number(k * 7);
            }
        for (const char* t : {"sum1", "sum_takhfif1", "sum_col1", "sum_arzesh1", "sum_col_col1"})
            r.ctl(QString::fromLatin1(t)).text = QStringLiteral("1,000");
    };
    report_document doc = run.render();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].size, QSizeF(16838, 11906));  // landscape A4
    const auto items = record(doc);
    const double x0 = design.page.margin_left, y0 = design.page.margin_top;
    int checked = 0;
    for (const auto& s : design.sections)
        for (const auto& c : s.controls) {
            // No section height is added, so this holds for a form whose controls lie in sections
            // that begin at the top margin.
            const QRectF box(x0 + c.left, y0 + c.top, c.width, c.height);
            bool found = false;
            // Any item of the control may match. A framed text lies inside its cell by the
            // padding, so there it is the frame that has the full box.
            for (const auto& it : named(items, c.name))
                if (it.box == box) found = true;
            EXPECT_TRUE(found) << c.name.toStdString() << " not drawn at its box";
            ++checked;
        }
    // Keeps the loop from passing on nothing if the fixture came back with few or no controls.
    EXPECT_GT(checked, 150);
    // Row 10 holds 10 * 7 = 70, which confirms the composed name.
    EXPECT_EQ(text_of(items, QStringLiteral("amount101"))->text, QStringLiteral("70"));
    EXPECT_EQ(text_of(items, QStringLiteral("Label42"))->family, QStringLiteral("Titr"));
    // The hook does not touch this control, so its text comes from the design.
    EXPECT_EQ(text_of(items, QStringLiteral("sum_col_title"))->text, QStringLiteral("جمع كل"));
}

// When the page is wider than the layout was designed for, a control anchored to the right moves
// by the difference and others stay. Here 16838 - 300 is 1000 more than print_width, so Label42
// goes from 150 + 6045 to 7195, while MFACTOR stays at 455.
TEST_F(report_run_test, right_anchored_controls_keep_their_distance_to_the_right_edge) {
    layout l = form25_layout();
    l.page.print_width = 16838 - 300 - 1000;  // designed for a page 1000 twips narrower
    // Needs some text, or there would be no item whose place could be compared.
    l.find_control(QStringLiteral("MFACTOR"))->text = QStringLiteral("1");
    l.find_control(QStringLiteral("Label42"))->anchor_right = true;
    const auto items = record(report_run(l).render());
    EXPECT_EQ(text_of(items, QStringLiteral("Label42"))->box.left(), 150 + 6045 + 1000);
    EXPECT_EQ(text_of(items, QStringLiteral("MFACTOR"))->box.left(), 150 + 305);
}

// Renders 100 records once per test, giving three pages of 35, 41 and 24 details, for the export
// tests to write into a folder of their own. The folder and the files in it go when the fixture is
// destroyed.
class report_targets : public report_run_test {
protected:
    void SetUp() override {
        // Must come first: it sets the report fonts that render_list() draws with below.
        report_run_test::SetUp();
        ASSERT_TRUE(dir.isValid());
        doc = render_list(100);
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
    report_document doc;
};

// Lets pdfinfo, which has to be installed, open the file, so the page count is read by a program
// other than the writer.
TEST_F(report_targets, pdf_opens_with_the_right_page_count) {
    ASSERT_TRUE(export_pdf(doc, path(QStringLiteral("list.pdf"))));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path(QStringLiteral("list.pdf"))});
    ASSERT_TRUE(info.waitForFinished(30000));
    ASSERT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
    QString out = QString::fromUtf8(info.readAllStandardOutput());
    // The word boundary keeps 3 from matching the start of 30 or more.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("(A4)"))) << out.toStdString();  // A4 in points
}

// Sends the same document through QPrinter, set to write a PDF file so that no printer is needed,
// and expects the same three pages.
TEST_F(report_targets, printer_output_has_every_page) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("printed.pdf")));
    ASSERT_TRUE(print_document(doc, printer));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path(QStringLiteral("printed.pdf"))});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(
        QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b"))));
}

// PNG holds one page per file and numbers the names, list_1.png to list_3.png, while TIFF keeps
// the pages together in one file.
TEST_F(report_targets, images_hold_one_page_each) {
    QStringList pngs = export_png(doc, path(QStringLiteral("list.png")), 72);
    ASSERT_EQ(pngs.size(), 3);
    EXPECT_TRUE(pngs[2].endsWith(QStringLiteral("list_3.png")));
    // At 72 dots to the inch a dot is 20 twips: 11906 / 20 = 595.3 and 16838 / 20 = 841.9, rounded
    // to 595 and 842.
    EXPECT_EQ(QImage(pngs[0]).size(), QSize(595, 842));

    ASSERT_TRUE(export_tiff(doc, path(QStringLiteral("list.Tiff")), 100));
    QImageReader reader(path(QStringLiteral("list.Tiff")), "tiff");
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.imageCount(), 3);
    QImage last;
    // Images count from 0, so 2 is the third page, the same that doc.pages[2] is painted from
    // below.
    ASSERT_TRUE(reader.jumpToImage(2));
    ASSERT_TRUE(reader.read(&last)) << reader.errorString().toStdString();
    EXPECT_EQ(last.size(), QSize(827, 1169));
    // Ink where the first detail line stands, paper elsewhere: the pixels survived PackBits.
    QImage first = render_page_image(doc.pages[2], 100, QImage::Format_Grayscale8);
    // Compares the whole page pixel by pixel. Both are brought to the same grey format first,
    // because images in different formats do not compare equal.
    EXPECT_EQ(last.convertToFormat(QImage::Format_Grayscale8), first);
}

TEST_F(report_targets, html_and_text_carry_the_texts_in_reading_order) {
    ASSERT_TRUE(export_html(doc, path(QStringLiteral("list.htm"))));
    QFile h(path(QStringLiteral("list.htm")));
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    QString html = QString::fromUtf8(h.readAll());
    EXPECT_EQ(html.count(QStringLiteral("class=\"page\"")), 3);
    // Record 77 is the first on page 3 (35 + 41 + 1), so finding it shows that the text goes on
    // past the earlier pages.
    EXPECT_TRUE(html.contains(QStringLiteral("كالاي شماره 77 با نام فارسي")));
    EXPECT_TRUE(html.contains(QStringLiteral("dir=\"rtl\"")));

    text_options o;
    // Unusual delimiters, so that a match cannot come from a built-in default such as a tab.
    o.page_delimiter = QStringLiteral(";");
    o.text_delimiter = QStringLiteral(":");
    o.suppress_empty_lines = true;
    ASSERT_TRUE(export_text(doc, path(QStringLiteral("list.txt")), o));
    QFile t(path(QStringLiteral("list.txt")));
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(t.readAll()).split(QLatin1Char('\n'));
    // A detail line reads from the right: row number, name, quantity, amount.
    EXPECT_TRUE(lines.contains(QStringLiteral("36:كالاي شماره 36 با نام فارسي:36.5:36,000")));
    // The delimiter stands on a line of its own between pages, so three pages have two.
    EXPECT_EQ(lines.count(QStringLiteral(";")), 2);
}

// Saves, loads and compares item by item through describe(), then makes sure that a file which is
// not a report is refused.
TEST_F(report_targets, saved_report_opens_again_equal) {
    ASSERT_TRUE(save_report_file(doc, path(QStringLiteral("list.RDF"))));
    report_document back;
    QString error;
    ASSERT_TRUE(load_report_file(path(QStringLiteral("list.RDF")), back, &error)) << error.toStdString();
    EXPECT_EQ(back.name, doc.name);
    const auto a = record(doc), b = record(back);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(describe(a[i]), describe(b[i]));
    // The image itself is compared here, as the described items are just lines of text.
    EXPECT_EQ(back.pages[0].items[1].picture, doc.pages[0].items[1].picture);

    QFile junk(path(QStringLiteral("junk.RDF")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The first letters are followed by plain text, so loading must fail on the contents and not
    // merely on a missing or empty file.
    junk.write("ZRDF but not really");
    junk.close();
    EXPECT_FALSE(load_report_file(path(QStringLiteral("junk.RDF")), back, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("خوانده نشد")));
    // `back` still holds the report loaded above, which makes it possible to see that the failed
    // load changed nothing.
    EXPECT_EQ(back.name, doc.name);  // a failed load leaves the document alone
}

// Two reasons for refusal: the folder does not exist, so the file cannot be created, and a
// document without pages, where the path is fine but no file may be left behind.
TEST_F(report_targets, unwritable_targets_fail_with_a_message) {
    QString error;
    EXPECT_FALSE(export_pdf(doc, path(QStringLiteral("no/such/folder/x.pdf")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(export_pdf(report_document{}, path(QStringLiteral("empty.pdf")), &error));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("empty.pdf"))));
}

}  // namespace
