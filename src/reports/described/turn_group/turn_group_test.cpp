// The sales by item class offscreen, on both back-ends, against the book fixture
// (book_fixture.h) with P1 and P3 in class "الف" and P2 in "ب": over the year "الف" 5.5 / 6800 and
// "ب" 1 / 5000.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>

#include "library/screen_registry.h"
#include "masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/book_screen_test.h"
#include "reports/described_report.h"
#include "reports/layout_printing.h"

using namespace Qt::StringLiterals;

namespace {

// Adds nothing to the base; it gives these tests a suite name of their own to instantiate per
// back-end.
class turn_group_test : public test_db::book_screen_test {};

TEST_P(turn_group_test, the_classes_show_their_figures_and_totals_and_print_the_rows_shown) {
    // Two items share one class, so three items must come out as two rows, with P1 and P3 added
    // together in the first.
    conn().exec(u"UPDATE stock_part SET tabag = ? WHERE number IN ('P1', 'P3')"_s, {u"الف"_s});
    conn().exec(u"UPDATE stock_part SET tabag = ? WHERE number = 'P2'"_s, {u"ب"_s});
    masterdata_test::create_tables(conn(), {u"tittle_report"_s});
    auto* screen = qobject_cast<reports::described_report*>(screen_registry::create(u"sale_turn_tabag"_s, nullptr));
    ASSERT_NE(screen, nullptr);
    screen->show();
    set_year(screen);
    ASSERT_TRUE(screen->calculate());
    // `calculate` only starts the run, so the grid may be read only after this wait. Comparing
    // with a filled optional makes an empty answer fail as well as a false one.
    ASSERT_EQ(test_db::wait_run(screen), std::optional<bool>(true));
    widgets::data_grid* g = screen->grid(1);
    ASSERT_EQ(g->row_count(), 2);
    // The source holds the plain values, hence "5000" without a separator here, while the total
    // label below is formatted.
    const db::row_set& rows = g->source();
    EXPECT_EQ(rows.text_at(0, u"tabag"_s), u"الف"_s);
    EXPECT_EQ(rows.text_at(0, u"quantity"_s), u"5.5"_s);
    EXPECT_EQ(rows.text_at(1, u"amount"_s), u"5000"_s);
    // Nothing was returned: the zero figures show empty cells.
    auto shown = [g](int row, const QString& column) {
        // Reads the cell through the model's display role, after the look has been applied; the
        // source would not show that a zero was blanked.
        return g->model()->index(row, g->column_names().indexOf(column)).data(Qt::DisplayRole).toString();
    };
    EXPECT_EQ(shown(0, u"quantity"_s), u"5.5"_s);
    EXPECT_EQ(shown(0, u"I_quantity"_s), QString());
    EXPECT_EQ(shown(0, u"I_amount"_s), QString());
    // Over both classes: 5.5 + 1 = 6.5 pieces and 6800 + 5000 = 11,800.
    EXPECT_EQ(screen->total_label(u"sum_quantity"_s)->text(), u"6.5"_s);
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"11,800"_s);
    // The pointer is used after the loop, so this relies on `report_grid_layouts()` handing out a
    // list that lasts, not a temporary copy.
    const reports::grid_layout* layout = nullptr;
    for (const reports::grid_layout& l : reports::report_grid_layouts())
        if (l.layout == u"SALE_TURN_TABAG_REP"_s) layout = &l;
    ASSERT_NE(layout, nullptr);
    // Rendered from the screen after its run, so the names printed must be those of the two rows
    // in the grid, in the same order.
    const report::report_document doc = reports::render_grid_layout(screen, *layout);
    EXPECT_EQ(test_db::texts_of(doc, u"name_text"_s), (QStringList{u"الف"_s, u"ب"_s}));
    screen->close();
}

// The sales groups' rows take 600 twips once a run finds rows; an empty run, and the purchase
// groups, leave the rows as the grid draws them.
TEST_P(turn_group_test, the_sales_groups_stand_their_found_rows_600_twips_high) {
    // Both passes of the loop assert rows over the year, so the purchase side needs lines too.
    book_test::fill_purchases(conn());
    conn().exec(u"UPDATE stock_part SET band = ? WHERE number IN ('P1', 'P3')"_s, {u"پيچ و مهره"_s});
    masterdata_test::create_tables(conn(), {u"tittle_report"_s});
    for (const QString& name : {u"sale_turn_group"_s, u"kharid_turn_group"_s}) {
        SCOPED_TRACE(name.toStdString());
        auto* screen = qobject_cast<reports::described_report*>(screen_registry::create(name, nullptr));
        ASSERT_NE(screen, nullptr);
        screen->show();
        widgets::data_grid* g = screen->grid(1);
        // Taken before any run of this test has found rows, as the height that the later checks
        // compare with.
        const int drawn = g->verticalHeader()->defaultSectionSize();
        // A period with no lines comes first, to show that the height changes on finding rows and
        // not merely on running.
        screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->set_date_text(u"1403/01/01"_s);
        screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->set_date_text(u"1403/01/05"_s);  // before any line
        ASSERT_TRUE(screen->calculate());
        ASSERT_EQ(test_db::wait_run(screen), std::optional<bool>(true));
        ASSERT_EQ(g->row_count(), 0);
        EXPECT_EQ(g->verticalHeader()->defaultSectionSize(), drawn);
        set_year(screen);
        ASSERT_TRUE(screen->calculate());
        ASSERT_EQ(test_db::wait_run(screen), std::optional<bool>(true));
        ASSERT_GT(g->row_count(), 0);
        // A twip is 1/1440 inch, so at 96 dots per inch the height is 600 * 96 / 1440 = 40 pixels.
        // The multiplication has to come first, as 600 / 1440 is 0 in whole numbers.
        EXPECT_EQ(g->verticalHeader()->defaultSectionSize(),
                  name == u"sale_turn_group"_s ? 600 * g->logicalDpiY() / 1440 : drawn);
        screen->close();
    }
}

// A `TEST_P` suite runs only once it is instantiated, which this line does for both back-ends.
ZAVLIN_BOTH_BACKENDS(turn_group_test);

}  // namespace
