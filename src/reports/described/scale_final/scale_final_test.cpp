// The months of the year across fiscal years, offscreen on both back-ends, against the book
// fixture (book_fixture.h).
#include "reports/described/scale_final/scale_final_screen.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include "masterdata/masterdata_fixture.h"
#include "platform/widgets/data_grid.h"
#include "reports/book_screen_test.h"
#include "reports/layout_printing.h"

using namespace Qt::StringLiterals;

namespace {

using reports::report_side;

class scale_final_test : public test_db::book_screen_test {};

// The month comparison of the session's year: invoice 1 in month 1 (7000), invoice 2 in month 2
// (4800); the year listed twice in the all-years mode is read once.
TEST_P(scale_final_test, month_comparison_runs_at_opening_and_reads_a_twice_listed_year_once) {
    s.fiscal_year = 1403;
    auto* screen = new reports::scale_final_screen(s, report_side::sale);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 12);
    const db::row_set& rows = screen->grid(1)->source();
    EXPECT_EQ(rows.text_at(0, u"col4"_s), u"فروردين "_s);
    EXPECT_EQ(rows.text_at(0, u"col2"_s), u"7000"_s);
    EXPECT_EQ(rows.text_at(1, u"col2"_s), u"4800"_s);
    EXPECT_EQ(rows.text_at(0, u"year"_s), u"1403"_s);
    // The printout: one numbered line per month with its name and year, and the running sums.
    masterdata_test::create_tables(conn(), {u"tittle_report"_s});
    const reports::grid_layout* layout = nullptr;
    for (const reports::grid_layout& l : reports::report_grid_layouts())
        if (l.layout == u"sale_scale_final_rep"_s) layout = &l;
    ASSERT_NE(layout, nullptr);
    const report::report_document doc = reports::render_grid_layout(screen, *layout);
    EXPECT_EQ(test_db::texts_of(doc, u"radif"_s).size(), 12);
    EXPECT_EQ(test_db::texts_of(doc, u"name_text"_s).value(1).trimmed(), u"ارديبهشت"_s);
    // The printout names the months as they are stored, also where the current-year grid shows
    // them otherwise ("فروردين " with a blank, the eighth without its shadda).
    EXPECT_EQ(test_db::texts_of(doc, u"name_text"_s).value(0), u"فروردين"_s);
    EXPECT_EQ(test_db::texts_of(doc, u"name_text"_s).value(7), u"آّبان"_s);
    EXPECT_EQ(rows.text_at(7, u"col4"_s), u"آبان"_s);
    EXPECT_EQ(test_db::texts_of(doc, u"year"_s).value(0), u"1403"_s);
    EXPECT_EQ(test_db::texts_of(doc, u"grand_amount"_s).value(0), u"11,800"_s);
    screen->set_years({u"1403"_s, u"1403"_s});
    screen->findChild<QCheckBox*>(u"last_year"_s)->setChecked(true);
    EXPECT_FALSE(screen->findChild<QCheckBox*>(u"only_year"_s)->isChecked());
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 12);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

ZAVLIN_BOTH_BACKENDS(scale_final_test);

}  // namespace
