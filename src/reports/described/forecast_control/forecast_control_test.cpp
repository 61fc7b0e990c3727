// The purchase control and the purchase-fee control offscreen, on both back-ends, against the
// purchase forecast's tables.
#include "reports/described/forecast_control/forecast_control_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "keyed_stub.h"
#include "library/print_layouts.h"
#include "platform/db/connection.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "reports/person_report_screen_test.h"

using namespace Qt::StringLiterals;

namespace {

using reports::report_side;
using test_db::column;
using test_db::fore;
using test_db::shown;
using forecast_control_test = test_db::forecast_screen_test;

TEST_P(forecast_control_test, the_control_opens_empty_and_shows_what_remains_of_the_forecast) {
    masterdata_test::create_tables(conn(), {u"sale_book"_s, u"sale_book_radif"_s});
    conn().exec(u"INSERT INTO bojeh_stock (no_sanad, company, part, center, projeh, quantity, fee, amount, final, final_final) "
                "VALUES (2, 1, 'P1', '', '', 10, 100, 1000, 0, 0)"_s);
    conn().exec(u"INSERT INTO bojeh_stock (no_sanad, company, part, center, projeh, quantity, fee, amount, final, final_final) "
                "VALUES (2, 1, 'P2', '', '', 4, 100, 400, 0, 0)"_s);
    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, batel, by_pass, company) VALUES (1, 2, '1403/02/01', 1, 0, 0, 1)"_s
                    .arg(conn().sql().quote(u"date"_s)));
    conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, part, quantity, amount, center, projeh, company) "
                "VALUES (1, 2, 'P2', 6, 600, '', '', 1)"_s);
    auto* screen = new reports::forecast_control_screen(s);
    screen->show();
    EXPECT_FALSE(screen->running());
    EXPECT_EQ(screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->date_text(), u"1403/02/01"_s);
    ASSERT_TRUE(screen->calculate());
    wait_run(screen);
    widgets::data_grid* g = screen->grid(1);
    EXPECT_EQ(column(g, u"mandeh_quantity"_s), u"10,-2"_s);
    EXPECT_EQ(fore(g, 1, u"mandeh_quantity"_s), QColor(255, 0, 0));
    EXPECT_TRUE(shown(g, 0, u"quantity"_s).isEmpty());  // nothing bought shows empty
    ASSERT_TRUE(print_layouts::show(u"kharid_bojeh_part_rep"_s, screen));
    report::report_preview* preview = test_db::open_preview(u"kharid_bojeh_part_rep"_s);
    ASSERT_NE(preview, nullptr);
    const QStringList drawn = test_db::drawn_texts(preview->document());
    EXPECT_TRUE(drawn.contains(u"1403/02/01"_s));
    EXPECT_EQ(drawn.count(u"1,400"_s), 2);  // forecast amounts: page and running sum
    EXPECT_EQ(drawn.count(u"8"_s), 2);      // remaining quantities 10 − 2
}

TEST_P(forecast_control_test, the_fee_control_calculates_at_opening_and_prints_its_months) {
    masterdata_test::create_tables(conn(), {u"sale_book"_s, u"sale_book_radif"_s, u"stock_part_mix"_s});
    conn().exec(u"INSERT INTO bojeh_stock (no_sanad, company, part, center, projeh, quantity, fee, amount, final, final_final) "
                "VALUES (2, 1, 'P1', '', '', 1, 100, 100, 0, 0)"_s);
    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, batel, company) VALUES (1, 2, '1403/02/01', 1, 0, 1)"_s
                    .arg(conn().sql().quote(u"date"_s)));
    conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, part, quantity, fee, amount, company) "
                "VALUES (1, 2, 'P1', 2, 95.5, 191, 1)"_s);
    auto* screen = new reports::forecast_fee_screen(s);
    screen->show();
    wait_run(screen);
    EXPECT_EQ(column(screen->grid(1), u"month2"_s), u"95.5"_s);
    EXPECT_TRUE(screen->open_item().isEmpty());  // no right to the item master
    {
        // The item button asks for the right to the items' own screen, not the stock menu's, and
        // takes the first row of the list just calculated.
        keyed_stub items(u"stock_part"_s);
        const QSet<QString> before = s.rights;
        s.rights.insert(u"MENU_STOCK_BASE"_s);
        EXPECT_TRUE(screen->open_item().isEmpty());
        s.rights = {u"MENU_STOCK_PART"_s};
        EXPECT_EQ(screen->open_item(), u"stock_part"_s);
        EXPECT_EQ(items.keys, QList<QVariant>{u"P1"_s});
        s.rights = before;
    }
    ASSERT_TRUE(print_layouts::show(u"kharid_bojeh_scale_rep"_s, screen));
    report::report_preview* preview = test_db::open_preview(u"kharid_bojeh_scale_rep"_s);
    ASSERT_NE(preview, nullptr);
    const QStringList drawn = test_db::drawn_texts(preview->document());
    EXPECT_EQ(drawn.count(u"95.5"_s), 3);  // the row, the page sum and the running sum
    EXPECT_TRUE(drawn.contains(u"بدون مجموع كالا"_s));
}

ZAVLIN_BOTH_BACKENDS(forecast_control_test);

}  // namespace
