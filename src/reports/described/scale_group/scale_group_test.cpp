// The sales compared by buyer attribute, offscreen on both back-ends, against the book fixture
// (book_fixture.h).
#include "reports/described/scale_group/scale_group_screen.h"

#include <gtest/gtest.h>

#include "masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/book_screen_test.h"
#include "reports/layout_printing.h"

using namespace Qt::StringLiterals;

namespace {

class scale_group_test : public test_db::book_screen_test {};

// The sales by buyer attribute open computed; the items of the current province follow it.
TEST_P(scale_group_test, sales_by_province_show_the_items_of_the_current_value) {
    conn().exec(u"UPDATE file_person SET ostan = 'تهران'"_s);
    conn().exec(u"UPDATE sale_book SET sum_amount = 100 WHERE company = 1"_s);
    auto* screen = new reports::scale_group_screen(s, false);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    // The attributes are listed under one column headed "نام", the province chosen at opening.
    auto* attributes = screen->findChild<widgets::lookup_combo*>(u"list_group"_s);
    ASSERT_NE(attributes, nullptr);
    ASSERT_EQ(attributes->list().columns().size(), 1u);
    EXPECT_EQ(attributes->list().columns().front().caption, u"نام"_s);
    EXPECT_EQ(attributes->rows().record_count(), 9);
    EXPECT_EQ(attributes->currentText(), u"استان"_s);
    EXPECT_EQ(attributes->position(), 0);
    set_year(screen);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    EXPECT_EQ(screen->grid(1)->source().text_at(0, u"city"_s), u"تهران"_s);
    ASSERT_EQ(screen->grid(2)->row_count(), 3);  // P1, P2 and P3 of invoices 1 and 2
    EXPECT_EQ(screen->grid(2)->source().text_at(0, u"quantity"_s), u"5"_s);
    // The items take their saved layout again each time they are read, the values at no run.
    for (const auto& [number, again] : {std::pair{1, false}, {2, true}}) {
        widgets::data_grid* g = screen->grid(number);
        const QString first = g->column_name(0);
        const int saved = g->column(first).width;
        g->set_column_width(first, saved + 37);
        if (number == 1) {
            ASSERT_TRUE(screen->calculate());
            ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        } else {
            screen->show_items();
        }
        EXPECT_EQ(g->column(first).width, again ? saved : saved + 37) << number;
    }
    // The item printout is headed by the value whose items it prints, also while no row of the
    // values is chosen and the items are those of the first.
    masterdata_test::create_tables(conn(), {u"tittle_report"_s});
    const reports::grid_layout* layout = nullptr;
    for (const reports::grid_layout& l : reports::report_grid_layouts())
        if (l.layout == u"sale_scale_city1_REP"_s) layout = &l;
    ASSERT_NE(layout, nullptr);
    const report::report_document doc = reports::render_grid_layout(screen, *layout);
    EXPECT_EQ(test_db::texts_of(doc, u"mtabag"_s), QStringList{u"تهران"_s});
    EXPECT_EQ(test_db::texts_of(doc, u"radif"_s).size(), 3);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

ZAVLIN_BOTH_BACKENDS(scale_group_test);

}  // namespace
