/*
 * Checks how a printed report gets its look, its page and its titles. The restyling rules run
 * against in-memory fakes: a test fills a fake_layout, keeps references to its controls, restyles
 * the layout and reads the result from the same objects. The page rule is driven from a table of
 * cases on a real report::layout. The remaining tests read settings and titles from database
 * tables created in the fixture's SetUp; rows pile up within a test, so the order of inserts and
 * expectations matters.
 */
#include "library/report_setup_rules.h"

#include <map>
#include <memory>

#include "library/report_layout_setup.h"
#include "library/session_state.h"
#include "platform/report/report_layout.h"
#include "library_tables.h"
#include "test_db.h"

namespace {

// The defaults are what the expectations count from: Arial, size 7, height 300. A size of 8 or a
// height of 400 afterwards can only come from the restyling. Bold, centred and visible are read
// straight from the fields.
struct fake_control : report_control_access {
    QString name_, font_ = QStringLiteral("Arial"), field_;
    bool format_ = false, centred = false, visible = true, bold = false;
    int height_ = 300;
    double size_ = 7;
    QString name() const override { return name_; }
    QString font_family() const override { return font_; }
    bool has_output_format() const override { return format_; }
    QString data_field() const override { return field_; }
    int height() const override { return height_; }
    void set_height(int h) override { height_ = h; }
    double font_size() const override { return size_; }
    void set_font(const QString& f, bool b, double s) override {
        font_ = f;
        bold = b;
        size_ = s;
    }
    void set_centered() override { centred = true; }
    void set_visible(bool v) override { visible = v; }
};

struct fake_layout : report_layout_access {
    std::map<report_band, std::vector<std::unique_ptr<fake_control>>> bands;
    std::map<report_band, int> grown;
    bool band_settings = false;
    // The reference stays valid while more controls are added: the vector may move its
    // unique_ptrs, but the controls they own stay where they are.
    fake_control& add(report_band b, const QString& name) {
        bands[b].push_back(std::make_unique<fake_control>());
        bands[b].back()->name_ = name;
        return *bands[b].back();
    }
    // The pointers are borrowed and last as long as the layout. A band that was never filled gets
    // an empty entry from operator[] and so yields an empty list.
    std::vector<report_control_access*> controls(report_band b) override {
        std::vector<report_control_access*> out;
        for (auto& c : bands[b]) out.push_back(c.get());
        return out;
    }
    // Amounts add up, so growing a band twice would show as the sum instead of being hidden by the
    // last call.
    void grow_band(report_band b, int twips) override { grown[b] += twips; }
    void enable_detail_band_settings() override { band_settings = true; }
};

// The names differ from each other and from the default Arial, so an expectation can tell which
// font was applied, or that none was.
const report_fonts fonts{QStringLiteral("Header Font"), QStringLiteral("Detail Font")};

// The size depends on the control: a plain detail label goes from 7 to 8, one with an output
// format to 9, and a header already at 12 keeps it. f2 differs from f1 in its Tahoma font and the
// case of its field name, and is neither centred nor raised.
TEST(report_setup, detail_header_and_footer_get_one_look) {
    fake_layout l;
    fake_control& label = l.add(report_band::detail, QStringLiteral("lbl"));
    fake_control& amount = l.add(report_band::detail, QStringLiteral("amount"));
    amount.format_ = true;
    fake_control& serial = l.add(report_band::detail, QStringLiteral("f1"));
    serial.field_ = QStringLiteral("serial");
    fake_control& other_font = l.add(report_band::detail, QStringLiteral("f2"));
    other_font.font_ = QStringLiteral("Tahoma");
    other_font.field_ = QStringLiteral("SERIAL");
    fake_control& daftar = l.add(report_band::page_header, QStringLiteral("daftar"));
    daftar.size_ = 12;
    fake_control& from = l.add(report_band::page_footer, QStringLiteral("from"));

    restyle_report_layout(QStringLiteral("SALE_BOOK_REP"), l, fonts);
    EXPECT_TRUE(l.band_settings);
    EXPECT_EQ(label.font_, QStringLiteral("Detail Font"));
    EXPECT_TRUE(label.bold);
    EXPECT_EQ(label.size_, 8);
    EXPECT_EQ(amount.size_, 9);
    EXPECT_EQ(label.height_, 400);  // no RADIF control: raised to 400
    EXPECT_TRUE(serial.centred);
    EXPECT_FALSE(label.centred);
    EXPECT_FALSE(other_font.centred);
    EXPECT_EQ(other_font.height_, 300);
    EXPECT_EQ(daftar.font_, QStringLiteral("Header Font"));
    EXPECT_EQ(daftar.size_, 12);
    EXPECT_TRUE(daftar.centred);
    // Hiding does not exempt the control from the styling: its size still goes from 7 to 8.
    EXPECT_FALSE(from.visible);
    EXPECT_EQ(from.size_, 8);
    EXPECT_EQ(l.grown[report_band::page_footer], 0);
}

// A radif control 600 high leaves x at 300, where the test above raises a label to 400. In the
// second layout the attach text goes from 300 to 500, and the page footer grows by the same 200.
TEST(report_setup, tall_row_numbers_keep_heights_and_the_help_printout_grows) {
    fake_layout l;
    l.add(report_band::detail, QStringLiteral("radif")).height_ = 600;
    fake_control& low = l.add(report_band::detail, QStringLiteral("x"));
    restyle_report_layout(QStringLiteral("X_REP"), l, fonts);
    EXPECT_EQ(low.height_, 300);

    fake_layout h;
    fake_control& text = h.add(report_band::detail, QStringLiteral("attach"));
    restyle_report_layout(QStringLiteral("help_system_rep"), h, fonts);
    EXPECT_EQ(text.height_, 500);
    EXPECT_EQ(h.grown[report_band::page_footer], 200);
}

// On A4 with margins of 150 twips a portrait page holds 11606 twips across, a landscape one 16538.
TEST(report_setup, a_layout_wider_than_the_stored_page_keeps_its_own_orientation) {
    struct {
        int designed, width, stored, paper, expected;
    } cases[] = {
        {2, 15000, 1, 9, 2},    // a landscape book stored portrait: its columns would be cut
        {2, 20000, 1, 9, 2},    // wider than either page: landscape cuts less
        {2, 11000, 1, 9, 1},    // fits across the portrait page: the stored orientation holds
        {1, 11000, 2, 9, 2},    // a portrait form stored landscape
        {2, 15000, 1, 8, 1},    // fits across portrait A3
        {2, 15000, 1, 256, 1},  // a custom paper is taken as given
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.designed << " " << c.width << " " << c.stored << " " << c.paper);
        report::layout l;
        l.page.orientation = c.designed;
        report::section detail = report::make_section(report::section_kind::detail, QStringLiteral("Detail"), 300);
        // The control starts at 1000, so its right edge, not its own width, reaches c.width: 1000
        // + 14000 = 15000 in the first case.
        detail.controls.push_back(
            report::make_control(report::control_kind::label, QStringLiteral("wide"), 1000, 0, c.width - 1000, 300));
        l.sections.push_back(detail);
        session_state s;
        s.print_no_form = c.stored;
        s.print_no_paper = c.paper;
        s.print_width = 20000;
        s.print_height = 12000;
        // The two side margins take 300 twips off the paper: portrait A4 is 11906 across, which
        // leaves 11606.
        s.print_leftmargin = s.print_rightmargin = s.print_bottommargin = 150;
        apply_print_settings_to_page(l, s, 150);
        EXPECT_EQ(l.page.orientation, c.expected);
        // The paper is the stored one in each case; only the orientation may be overruled.
        EXPECT_EQ(l.page.paper, c.paper);
    }
}

class report_settings_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        // A skip in the base SetUp ends only that function, so this one has to stop by itself
        // before it uses the connection.
        if (IsSkipped()) return;
        library_tables::create(conn(), {QStringLiteral("printer_driver"), QStringLiteral("tittle_report")});
    }
    // Values are matched to columns by position, so both lists must be kept in step. The bottom,
    // left and right margins are 10, 20 and 30, different on purpose of telling a mixed-up column.
    void add_settings(const QString& name, int company, int top) {
        library_tables::insert(
            conn(), QStringLiteral("printer_driver"),
            {QStringLiteral("printer_no_form"), QStringLiteral("printer_no_paper"), QStringLiteral("printer_topmargin"),
             QStringLiteral("printer_bottommargin"), QStringLiteral("printer_leftmargin"),
             QStringLiteral("printer_rightmargin"), QStringLiteral("printer_height"), QStringLiteral("printer_width"),
             QStringLiteral("report_name"), QStringLiteral("print_date_time"), QStringLiteral("company")},
            {1, 256, top, 10, 20, 30, 2970, 2100, name, 1, company});
    }
};

// Follows the fallback one insert at a time: an empty table gives the defaults, a main row gives
// 400, and the report's own row then wins with 700. The row of company 2 has the same name, and
// its 999 must not show up for company 1.
TEST_P(report_settings_test, own_row_then_main_then_defaults) {
    EXPECT_EQ(load_print_settings(conn(), 1, QStringLiteral("A_REP")), print_settings{});
    add_settings(QStringLiteral("main"), 1, 400);
    EXPECT_EQ(load_print_settings(conn(), 1, QStringLiteral("A_REP")).top_margin, 400);
    add_settings(QStringLiteral("A_REP"), 1, 700);
    add_settings(QStringLiteral("A_REP"), 2, 999);
    const print_settings p = load_print_settings(conn(), 1, QStringLiteral("A_REP"));
    EXPECT_EQ(p.top_margin, 700);
    EXPECT_EQ(p.no_form, 1);
    EXPECT_EQ(p.no_paper, 256);
    // The print_date_time column arrives as hide_date_time with its value unchanged: a stored 1 is
    // read as 1.
    EXPECT_EQ(p.hide_date_time, 1);
    EXPECT_EQ(p.width, 2100);

    session_state s;
    apply_print_settings(s, p);
    EXPECT_EQ(s.print_topmargin, 700);
    EXPECT_EQ(s.print_rightmargin, 30);
}

TEST_P(report_settings_test, names_compare_without_case_or_surrounding_blanks) {
    add_settings(QStringLiteral("MAIN"), 1, 400);
    EXPECT_EQ(load_print_settings(conn(), 1, QStringLiteral("A_REP")).top_margin, 400);
    add_settings(QStringLiteral("a_rep"), 1, 700);
    EXPECT_EQ(load_print_settings(conn(), 1, QStringLiteral(" A_Rep ")).top_margin, 700);
    // This call returns an optional, so a missing row can be told from stored settings, where
    // load_print_settings falls back to the defaults.
    EXPECT_EQ(read_print_settings(conn(), 1, QStringLiteral("A_REP"))->top_margin, 700);
    EXPECT_FALSE(read_print_settings(conn(), 2, QStringLiteral("a_rep")).has_value());
}

TEST_P(report_settings_test, report_titles_by_code) {
    // The code is matched against name1; the titles are in name2 and name3. STOCK_MIN_STK has
    // both, and name3 wins.
    const QStringList cols{QStringLiteral("company"), QStringLiteral("name1"), QStringLiteral("name2"),
                           QStringLiteral("name3")};
    library_tables::insert(conn(), QStringLiteral("tittle_report"), cols,
                           {1, QStringLiteral("SALE_BOOK"), QStringLiteral("دفتر فروش"), QStringLiteral("")});
    library_tables::insert(conn(), QStringLiteral("tittle_report"), cols,
                           {1, QStringLiteral("STOCK_MIN_STK"), QStringLiteral("حداقل"), QStringLiteral("کمینه")});
    EXPECT_EQ(get_report_title(conn(), 1, QStringLiteral("  sale_book ")), QStringLiteral("دفتر فروش"));
    EXPECT_EQ(get_report_title(conn(), 1, QStringLiteral("stock_min_stk")), QStringLiteral("کمینه"));
    // A title of blanks is the user's own: it is given as stored, not the built-in one.
    library_tables::insert(conn(), QStringLiteral("tittle_report"), cols,
                           {1, QStringLiteral("SALE_BAZAR"), QStringLiteral("بازاريابي"), QStringLiteral("   ")});
    EXPECT_EQ(get_report_title(conn(), 1, QStringLiteral("sale_bazar")), QStringLiteral("   "));
    EXPECT_TRUE(get_report_title(conn(), 2, QStringLiteral("sale_book")).isEmpty());
    // The quotes are part of the value compared, so no code matches and the title is empty, as for
    // a company without rows.
    EXPECT_TRUE(get_report_title(conn(), 1, QStringLiteral("x' OR '1'='1")).isEmpty());
}

ZAVLIN_BOTH_BACKENDS(report_settings_test);

}  // namespace
