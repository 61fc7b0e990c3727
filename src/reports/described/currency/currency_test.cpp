// The currency breakdowns offscreen, on both back-ends, against the currency lines of
// person_report_fixture.h: no run at opening, the figures and totals of a run, the printout's sums.
#include "reports/described/currency/currency_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <array>

#include "library/print_layouts.h"
#include "masterdata/masterdata_fixture.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/person_report_screen_test.h"

using namespace Qt::StringLiterals;

namespace {

using reports::report_side;

using test_db::column;

class currency_screens_test : public test_db::report_screen_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        person_report_data::fill_currency(conn());
        masterdata_test::create_tables(conn(), {u"tittle_report"_s});
        use_test_session();
        reports::register_report_screens();
    }
};

TEST_P(currency_screens_test, a_breakdown_opens_empty_runs_with_its_totals_and_prints_its_sums) {
    using reports::currency_key;
    auto* screen = new reports::currency_screen(s, currency_key::part, report_side::sale);
    screen->show();
    EXPECT_FALSE(screen->running());  // no run at opening
    EXPECT_EQ(screen->grid(1)->row_count(), 0);
    // The fields stand above the result, which shows without a tab strip.
    EXPECT_FALSE(screen->tabs()->tabBar()->isVisible());
    EXPECT_FALSE(screen->tabs()->isAncestorOf(screen->findChild<QWidget*>(u"mdate1"_s)));
    EXPECT_TRUE(screen->grid(1)->isVisible());
    screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->set_date_text(u"1403/01/01"_s);
    screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->set_date_text(u"1403/03/31"_s);
    ASSERT_TRUE(screen->calculate());
    wait_run(screen);
    EXPECT_EQ(column(screen->grid(1), u"dollar"_s), u"100,12.75"_s);
    EXPECT_EQ(screen->total_label(u"sum_dollar"_s)->text(), u"112.75"_s);
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"5,700"_s);
    const QString layout = reports::currency_screen::layout_name(currency_key::part, report_side::sale);
    ASSERT_TRUE(print_layouts::show(layout, screen));
    report::report_preview* preview = test_db::open_preview(layout);
    std::string why;
    if (prompts.last_error) try { std::rethrow_exception(prompts.last_error); } catch (const std::exception& e) { why = e.what(); }
    ASSERT_NE(preview, nullptr) << why;
    const QStringList drawn = test_db::drawn_texts(preview->document());
    EXPECT_TRUE(drawn.contains(u"13"_s));            // 12.75 printed without decimals
    EXPECT_EQ(drawn.count(u"113"_s), 2);             // currency: page and running sum
    EXPECT_EQ(drawn.count(u"5,700"_s), 2);
    EXPECT_TRUE(drawn.contains(u"كالا P2"_s));
    // A period that holds no line (its start after its end) empties the grid, and both totals
    // read "0" again.
    screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->set_date_text(u"1403/04/01"_s);
    ASSERT_TRUE(screen->calculate());
    wait_run(screen);
    EXPECT_EQ(screen->grid(1)->row_count(), 0);
    EXPECT_EQ(screen->total_label(u"sum_dollar"_s)->text(), u"0"_s);
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"0"_s);
    // The centre and project purchase screens have no layout.
    EXPECT_TRUE(reports::currency_screen::layout_name(currency_key::projeh, report_side::kharid).isEmpty());
    EXPECT_TRUE(reports::currency_screen::layout_name(currency_key::line_center, report_side::kharid).isEmpty());
}

// Each breakdown's grid columns are as wide as designed: the twips of its five columns (rial
// amount, currency amount, currency kind, name, code) at 15 twips to the pixel.
TEST(currency_columns, the_grid_columns_take_their_designed_widths) {
    using reports::currency_key;
    struct row {
        currency_key key;
        report_side side;
        std::array<int, 5> twips;
    };
    const row rows[] = {
        {currency_key::part, report_side::sale, {2831, 2858, 1773, 6376, 3254}},
        {currency_key::part, report_side::kharid, {2831, 2858, 1773, 6509, 3069}},
        {currency_key::header_center, report_side::sale, {2831, 2910, 1852, 6297, 1984}},
        {currency_key::line_center, report_side::kharid, {2831, 2910, 1852, 6297, 2143}},
        {currency_key::projeh, report_side::kharid, {2831, 2858, 1773, 6588, 1984}},
        {currency_key::person, report_side::sale, {2831, 2858, 1773, 6562, 1984}},
        {currency_key::person, report_side::kharid, {2831, 2858, 1773, 6588, 1984}},
    };
    for (const row& r : rows) {
        const reports::report_description d = reports::currency_screen::description(r.key, r.side);
        SCOPED_TRACE(d.name.toStdString());
        ASSERT_EQ(d.grids.size(), 1u);
        const auto& columns = d.grids.front().columns;
        ASSERT_EQ(columns.size(), 5u);
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(columns[i].width, r.twips[i] / 15) << columns[i].name.toStdString();
    }
}

ZAVLIN_BOTH_BACKENDS(currency_screens_test);

}  // namespace
