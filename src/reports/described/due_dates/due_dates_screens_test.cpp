// The due-date averages offscreen, on both back-ends, against the profit fixture (profit_fixture.h):
// their totals, letters and details.
#include <array>
#include <tuple>
#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>

#include "library/print_layouts.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "keyed_stub.h"
#include "library/show_form.h"
#include "platform/db/connection.h"
#include "library/record_screen.h"
#include "platform/report/report_page.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "profit_fixture.h"
#include "reports/profit_printing.h"
#include "reports/report_screens.h"
#include "reports/described/creditors/kharid_hasab_credit_screen.h"
#include "reports/described/purchase_settlement/kharid_hasab_money_ok_screen.h"
#include "reports/settlement_marks.h"
#include "reports/described/supplier_accounts/kharid_hasab_person_screen.h"
#include "reports/described/due_dates/ras_factor_screen.h"
#include "reports/described/profit/sale_sood_screen.h"
#include <QLineEdit>
#include "profit_screen_test.h"

using namespace Qt::StringLiterals;

namespace {

using profit_screens_test = test_db::profit_screen_test;

class ras_screens_test : public profit_screens_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        test_db::create_print_settings(conn());
        profit_test_data::fill_ras(conn());
        s.conn = &conn();
        s.company = 1;
        s.fiscal_year = 1402;
        s.layout_report_folder = QDir(database().folder()).filePath(u"grd"_s);
        reports::register_report_screens();
    }
};

// A long list shows its first page with the totals of every invoice; the others come as the
// grid asks, and a letter picks among every invoice.
TEST_P(ras_screens_test, a_long_list_shows_its_first_page_and_the_rest_as_the_grid_asks) {
    const int more = reports::ras_page_rows + 100;
    conn().exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                "INSERT INTO sale_book (serial, no_sanad, factor, %1, person, person_sale, final, batel, sum_amount_f, "
                "menus, date_pool, company) SELECT 1000 + i, 1, 'T' || CAST(i AS varchar(20)), '1402/02/05', "
                "CASE WHEN i % 2 = 0 THEN '1002' ELSE '1001' END, '', 1, 0, 100, 0, '    /  /  ', 1 FROM n"_s
                    .arg(conn().sql().quote(u"date"_s))
                    .arg(more));
    auto* screen = new reports::ras_factor_screen(s, reports::report_side::sale);
    screen->show();
    screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->set_date_text(u"1402/01/01"_s);
    screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->set_date_text(u"1402/12/29"_s);
    widgets::data_grid* g = screen->grid(1);
    g->set_read_while_idle(false);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(g->row_count(), reports::ras_page_rows);
    EXPECT_TRUE(g->has_rest());
    EXPECT_EQ(g->grid_model().whole_rows(), 4 + more);
    EXPECT_EQ(screen->total_label(u"sum_factor"_s)->text(), u"2,062,200"_s);
    g->fetch_rest();
    ASSERT_EQ(g->row_count(), 4 + more);
    for (int r = 1; r < g->row_count(); ++r)
        ASSERT_LT(g->source().value_at(r - 1, u"serial"_s).toLongLong(), g->source().value_at(r, u"serial"_s).toLongLong());
    // Half the new buyers' invoices are filed under the Persian kaf of buyer 1002, with 502.
    screen->filter_letter(u"ك"_s);
    EXPECT_EQ(g->row_count(), 1 + more / 2);
    EXPECT_FALSE(g->has_rest());
    screen->filter_letter(u"همه"_s);
    EXPECT_EQ(g->row_count(), reports::ras_page_rows);
    EXPECT_TRUE(g->has_rest());
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_P(ras_screens_test, due_date_averages_show_their_totals_letters_and_details) {
    auto* screen = new reports::ras_factor_screen(s, reports::report_side::sale);
    screen->show();
    screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->set_date_text(u"1402/01/01"_s);
    screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->set_date_text(u"1402/12/29"_s);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 4);
    EXPECT_EQ(screen->total_label(u"sum_ras"_s)->text(), u"30.5"_s);
    EXPECT_EQ(screen->total_label(u"sum_factor"_s)->text(), u"2,002,200"_s);
    EXPECT_EQ(screen->findChild<QLabel*>(u"sum_zarib"_s)->text(), u"15.25"_s);
    EXPECT_EQ(screen->findChild<QCheckBox*>(u"mnew_year"_s)->text(), u"با اسناد سال مالي 1403"_s);
    // The dates and pickers stand above the two tabs; the two boxes on the invoices' tab.
    ASSERT_EQ(screen->tabs()->count(), 2);
    EXPECT_EQ(screen->tabs()->tabText(0), u"راس فاکتورها"_s);
    EXPECT_EQ(screen->tabs()->tabText(1), u"ريز دريافتها و پرداختها"_s);
    for (const QString& box : {u"only_ok"_s, u"mnew_year"_s})
        EXPECT_TRUE(screen->grid(1)->parentWidget()->isAncestorOf(screen->findChild<QCheckBox*>(box))) << box.toStdString();
    // The fields above the tabs stand whole, the last one too.
    auto* agent = screen->findChild<QWidget*>(u"person_sale_list"_s);
    EXPECT_EQ(agent->visibleRegion().boundingRect().height(), agent->height());
    // Both printouts keep every column on the paper, and a delay of 0 days prints as 0.
    db::row_set printed = screen->grid(1)->source().clone();
    printed.move_first();
    printed.set_value(u"diff_day"_s, 0);
    for (const QString& layout : {u"sale_ras_factor_rep"_s, u"kharid_ras_factor_rep"_s}) {
        SCOPED_TRACE(layout.toStdString());
        const report::report_document doc = reports::print_profit(layout, printed, {}, s).document;
        ASSERT_FALSE(doc.pages.empty());
        for (const report::page_item& i : doc.pages.front().items) {
            EXPECT_GE(i.box.left(), 0) << i.name.toStdString();
            EXPECT_LE(i.box.right(), doc.pages.front().size.width()) << i.name.toStdString();
        }
        if (layout.startsWith(u"sale"_s)) {
            EXPECT_EQ(test_db::texts_of(doc, u"diff_day"_s).value(0), u"0"_s);
        }
    }
    // The Arabic kaf also keeps the Persian one.
    screen->filter_letter(u"ك"_s);
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    // The details take their saved layout again each time they are read: a column widened on
    // screen goes back.
    widgets::data_grid* details = screen->grid(2);
    const QString first = details->column_name(0);
    const int saved = details->column(first).width;
    details->set_column_width(first, saved + 37);
    EXPECT_TRUE(screen->show_details());
    EXPECT_EQ(details->column(first).width, saved);
    EXPECT_EQ(screen->grid(2)->row_count(), 2);
    EXPECT_EQ(screen->total_label(u"sum_res"_s)->text(), u"800"_s);
    // Without a next year's database the box refuses to calculate and says so.
    s.fiscal_year = 1397;
    screen->findChild<QCheckBox*>(u"mnew_year"_s)->setChecked(true);
    EXPECT_FALSE(screen->calculate());
    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_EQ(prompts.messages.last(), u" سال مالي 1398 وجود ندارد "_s);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

ZAVLIN_BOTH_BACKENDS(ras_screens_test);

}  // namespace
