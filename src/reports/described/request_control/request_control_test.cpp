// Approved purchase requests against purchases offscreen, on both back-ends.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/print_layouts.h"
#include "platform/db/connection.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "reports/person_report_screen_test.h"
#include "reports/report_frame.h"

using namespace Qt::StringLiterals;

namespace {

using test_db::column;
using test_db::fore;
using request_control_test = test_db::forecast_screen_test;

// Approved requests against purchases: the period of the approved requests at opening, no run
// until asked, the row bought beyond its approval in red, the request button's right, the
// printed list with its filters' texts and sums.
TEST_P(request_control_test, the_request_control_opens_empty_and_prints_the_differences) {
    // Purchases are read from the `sale_book` tables, so these are created beside the three
    // request tables.
    masterdata_test::create_tables(conn(), {u"sale_book"_s, u"sale_book_radif"_s, u"kharid_request"_s,
                                            u"kharid_request_radif"_s, u"kharid_request_person"_s});
    // `date` is also an SQL type name, and the two back-ends may quote names differently, so the
    // connection supplies the quoted form for the statements below.
    const QString date = conn().sql().quote(u"date"_s);
    // The request is dated before the purchase inserted further down, which lets the check of the
    // opening date tell which of the two the period comes from.
    conn().exec(u"INSERT INTO kharid_request (serial, %1, tayid, person, vahead, company) VALUES (5, '1403/01/05', 1, 'علي', 'فني', 1)"_s.arg(date));
    conn().exec(u"INSERT INTO kharid_request_radif (serial, part, quantity_ok, company) VALUES (5, 'P1', 10, 1)"_s);
    conn().exec(u"INSERT INTO kharid_request_radif (serial, part, quantity_ok, company) VALUES (5, 'P2', 10, 1)"_s);
    conn().exec(u"INSERT INTO kharid_request_person (person, person_name, company) VALUES ('1', 'علي', 1)"_s);
    // Header and lines share serial 1 and `no_sanad` 2; the lines point back to the request
    // through `request_number` 5.
    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, batel, by_pass, company) VALUES (1, 2, '1403/02/01', 1, 0, 0, 1)"_s.arg(date));
    // Against 10 approved of each item, 7 leaves 3 and 12 leaves -2, giving one row on each side
    // of zero.
    for (auto [part, quantity] : {std::pair{"P1", 7}, {"P2", 12}})
        conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, part, quantity, amount, request_number, company) "
                    "VALUES (1, 2, ?, ?, 0, 5, 1)"_s,
                    {QString::fromLatin1(part), quantity});
    ASSERT_TRUE(screen_registry::has(u"kharid_moghayer"_s));
    // The cast yields null for a screen of another type, which the next assertion catches before
    // the pointer is used.
    auto* screen = qobject_cast<reports::report_frame*>(screen_registry::create(u"kharid_moghayer"_s, nullptr));
    ASSERT_NE(screen, nullptr);
    screen->show();
    EXPECT_FALSE(screen->running());
    EXPECT_EQ(screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->date_text(), u"1403/01/05"_s);
    // The single entry is the one person inserted above; the list adds no blank line of its own.
    EXPECT_EQ(screen->findChild<QComboBox*>(u"person_list_vahead"_s)->count(), 1);
    ASSERT_TRUE(screen->calculate());
    // The calculation may still be running when `calculate` returns, so the grid is read only
    // after this wait.
    wait_run(screen);
    widgets::data_grid* g = screen->grid(1);
    // The values come joined in row order, which also fixes P1 as row 0 and P2 as row 1 for the
    // colour checks.
    EXPECT_EQ(column(g, u"mandeh"_s), u"3,-2"_s);
    EXPECT_EQ(fore(g, 1, u"name"_s), QColor(255, 0, 0));
    // The row with 3 left must not be red, or a look that coloured every row would pass.
    EXPECT_NE(fore(g, 0, u"name"_s), QColor(255, 0, 0));
    // Without the purchase invoice right the request does not open.
    QPushButton* request = screen->findChild<QPushButton*>(u"m_request"_s);
    ASSERT_NE(request, nullptr);
    request->click();
    EXPECT_EQ(find_open_screen(u"kharid_request_ok"_s), nullptr);
    ASSERT_TRUE(print_layouts::show(u"kharid_moghayer_REP"_s, screen));
    report::report_preview* preview = test_db::open_preview(u"kharid_moghayer_REP"_s);
    ASSERT_NE(preview, nullptr);
    // Neither list had a choice, so the print must carry the texts the filters give for an empty
    // one.
    const QStringList drawn = test_db::drawn_texts(preview->document());
    EXPECT_TRUE(drawn.contains(u"كليه اشخاص"_s));
    EXPECT_TRUE(drawn.contains(u"كليه واحدها"_s));
    EXPECT_EQ(drawn.count(u"19"_s), 2);  // bought 7 + 12: page and running sum
    EXPECT_EQ(drawn.count(u"20"_s), 2);  // approved 10 + 10
    preview->close();
    screen->close();
}

// A `TEST_P` body runs only for the parameters it is instantiated with, so this line is what makes
// the case run.
ZAVLIN_BOTH_BACKENDS(request_control_test);

}  // namespace
