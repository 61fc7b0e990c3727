// The purchase control and the purchase-fee control offscreen, on both back-ends, against the
// purchase forecast's tables.
#include "reports/described/forecast_control/forecast_control_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <tuple>

#include "keyed_stub.h"
#include "library/print_layouts.h"
#include "platform/db/connection.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/person_report_screen_test.h"

using namespace Qt::StringLiterals;

namespace {

using reports::report_side;
using test_db::column;
using test_db::fore;
using test_db::shown;
using forecast_control_test = test_db::forecast_screen_test;

// The remainder is the forecast less what final purchases bought. P1 is forecast at 10 with
// nothing bought, so 10 remain; P2 is forecast at 4 with 6 bought, so 4 − 6 = −2. One row on each
// side of zero lets the case check the red colour and the printed sums together.
TEST_P(forecast_control_test, the_control_opens_empty_and_shows_what_remains_of_the_forecast) {
    masterdata_test::create_tables(conn(), {u"sale_book"_s, u"sale_book_radif"_s});
    conn().exec(u"INSERT INTO bojeh_stock (no_sanad, company, part, center, projeh, quantity, fee, amount, final, final_final) "
                "VALUES (2, 1, 'P1', '', '', 10, 100, 1000, 0, 0)"_s);
    conn().exec(u"INSERT INTO bojeh_stock (no_sanad, company, part, center, projeh, quantity, fee, amount, final, final_final) "
                "VALUES (2, 1, 'P2', '', '', 4, 100, 400, 0, 0)"_s);
    // The purchase is one final, uncancelled invoice dated 1403/02/01. The column name is quoted
    // through the connection's own dialect because the same statement runs on both back-ends.
    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, batel, by_pass, company) VALUES (1, 2, '1403/02/01', 1, 0, 0, 1)"_s
                    .arg(conn().sql().quote(u"date"_s)));
    conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, part, quantity, amount, center, projeh, company) "
                "VALUES (1, 2, 'P2', 6, 600, '', '', 1)"_s);
    auto* screen = new reports::forecast_control_screen(s);
    screen->show();
    // The purchase control does not calculate by itself on opening, unlike the fee control below,
    // so the run has to be started by hand.
    EXPECT_FALSE(screen->running());
    // The upper date opens on the date of the one purchase invoice, which is why the run takes
    // that invoice in without any date being set.
    EXPECT_EQ(screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->date_text(), u"1403/02/01"_s);
    ASSERT_TRUE(screen->calculate());
    wait_run(screen);
    widgets::data_grid* g = screen->grid(1);
    EXPECT_EQ(column(g, u"mandeh_quantity"_s), u"10,-2"_s);
    // Row 1 is P2, the item bought beyond its forecast.
    EXPECT_EQ(fore(g, 1, u"mandeh_quantity"_s), QColor(255, 0, 0));
    EXPECT_TRUE(shown(g, 0, u"quantity"_s).isEmpty());  // nothing bought shows empty
    ASSERT_TRUE(print_layouts::show(u"kharid_bojeh_part_rep"_s, screen));
    report::report_preview* preview = test_db::open_preview(u"kharid_bojeh_part_rep"_s);
    ASSERT_NE(preview, nullptr);
    const QStringList drawn = test_db::drawn_texts(preview->document());
    EXPECT_TRUE(drawn.contains(u"1403/02/01"_s));
    // The amounts are 1,000 + 400 = 1,400. The text is drawn exactly twice because the layout fits
    // one page, where the page sum and the running sum agree.
    EXPECT_EQ(drawn.count(u"1,400"_s), 2);  // forecast amounts: page and running sum
    EXPECT_EQ(drawn.count(u"8"_s), 2);      // remaining quantities 10 − 2
}

// No calculation is started here: showing the screen starts the run, and the case only waits for
// it. The fee for month 2 comes from one line of 2 units for 191, that is 191 / 2 = 95.5, and the
// invoice date 1403/02/01 puts it in that month.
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
    // A double-click names the row's item twice.
    emit screen->grid(1)->doubleClicked(screen->grid(1)->model()->index(0, 0));
    // The list compares as a whole, so a third message or a missing one fails as well. Both texts
    // agree here because the grid shows the name just as the row holds it.
    EXPECT_EQ(prompts.messages, (QStringList{u"كالا P1"_s, u"كالا P1"_s}));
    EXPECT_TRUE(screen->open_item().isEmpty());  // no right to the item master
    {
        // The item button asks for the right to the items' own screen, not the stock menu's, and
        // takes the first row of the list just calculated.
        keyed_stub items(u"stock_part"_s);
        // The rights are kept and put back at the end of the block, so that the printing below
        // runs with the rights the fixture gave.
        const QSet<QString> before = s.rights;
        s.rights.insert(u"MENU_STOCK_BASE"_s);
        EXPECT_TRUE(screen->open_item().isEmpty());
        // The whole set is replaced, not extended, which proves that this one right is enough
        // without the stock menu's.
        s.rights = {u"MENU_STOCK_PART"_s};
        EXPECT_EQ(screen->open_item(), u"stock_part"_s);
        // A single key shows that the two refused attempts above opened nothing.
        EXPECT_EQ(items.keys, QList<QVariant>{u"P1"_s});
        s.rights = before;
    }
    ASSERT_TRUE(print_layouts::show(u"kharid_bojeh_scale_rep"_s, screen));
    report::report_preview* preview = test_db::open_preview(u"kharid_bojeh_scale_rep"_s);
    ASSERT_NE(preview, nullptr);
    const QStringList drawn = test_db::drawn_texts(preview->document());
    // With one row, the row and both sums carry the same figure, hence three drawings.
    EXPECT_EQ(drawn.count(u"95.5"_s), 3);  // the row, the page sum and the running sum
    EXPECT_TRUE(drawn.contains(u"بدون مجموع كالا"_s));
}

// The centre list offers code and name and hands the query the code: the forecast of centre C1
// alone. An item whose code reads as the number 0 shows an empty code, as a zero figure does.
TEST_P(forecast_control_test, the_control_takes_the_chosen_centres_code_and_shows_a_zero_code_empty) {
    // Three forecast lines separate the cases: P1 belongs to centre C1, while P2 and the item 000
    // have no centre.
    masterdata_test::create_tables(conn(), {u"sale_book"_s, u"sale_book_radif"_s});
    masterdata_test::add_item(conn(), u"000"_s, u"كالا صفر"_s);
    conn().exec(u"INSERT INTO center (center_code, center_name, company) VALUES ('C1', 'مركز يك', 1)"_s);
    // The first element names its tuple type; the braced ones after it take the same type.
    for (const auto& [part, centre, quantity] : {std::tuple{"P1", "C1", 3}, {"P2", "", 4}, {"000", "", 5}})
        conn().exec(u"INSERT INTO bojeh_stock (no_sanad, company, part, center, projeh, quantity, fee, amount, final, "
                    "final_final) VALUES (2, 1, ?, ?, '', ?, 10, 10, 0, 0)"_s,
                    {QString::fromLatin1(part), QString::fromLatin1(centre), quantity});
    auto* screen = new reports::forecast_control_screen(s);
    screen->show();
    auto* centres = screen->findChild<widgets::lookup_combo*>(u"center_list"_s);
    ASSERT_NE(centres, nullptr);
    QStringList captions;
    for (const widgets::grid_column& c : centres->list().columns())
        if (c.visible) captions << c.caption;
    EXPECT_EQ(captions, (QStringList{u"مركز"_s, u"نام"_s}));
    ASSERT_TRUE(screen->calculate());
    wait_run(screen);
    widgets::data_grid* g = screen->grid(1);
    // With no centre chosen the query takes the lines that have an empty centre, not the lines of
    // all centres, so P1 is absent. The row still holds the code 000; only its display, checked
    // next, is empty.
    EXPECT_EQ(column(g, u"part"_s), u"000,P2"_s);
    EXPECT_TRUE(shown(g, 0, u"part"_s).isEmpty());
    EXPECT_EQ(shown(g, 1, u"part"_s), u"P2"_s);
    ASSERT_TRUE(centres->set_position(0));
    // The box shows the centre's name while the query receives its code. Filtering on the shown
    // name would find no forecast line.
    EXPECT_EQ(centres->currentText(), u"مركز يك"_s);
    ASSERT_TRUE(screen->calculate());
    wait_run(screen);
    // The grid pointer taken before the first run still serves: a new calculation replaces the
    // rows, not the grid.
    EXPECT_EQ(column(g, u"part"_s), u"P1"_s);
    EXPECT_EQ(column(g, u"f_quantity"_s), u"3"_s);
}

// Parameterised cases run only for an instantiated suite, so this line is what makes the cases
// above run, once on each back-end.
ZAVLIN_BOTH_BACKENDS(forecast_control_test);

}  // namespace
