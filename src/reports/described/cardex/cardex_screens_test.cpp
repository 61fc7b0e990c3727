// The item cardex offscreen, on both back-ends, against the book fixture (book_fixture.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QTabWidget>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "../masterdata/masterdata_fixture.h"
#include "book_screen_test.h"
#include "library/print_layouts.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/db/connection.h"
#include "platform/report/layout_store.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/described/cardex/cardex_part_screen.h"
#include "reports/layout_printing.h"
#include "reports/report_screens.h"
#include "reports/described/month_comparison/scale_month_screen.h"
#include "reports/described/sale_analysis/sale_analysis_screen.h"
#include "reports/described/item_turnover/turn_part_screen.h"
#include "reports/described/place_turnover/turn_place_screen.h"
#include "report_screen_test.h"
#include "keyed_stub.h"

using namespace Qt::StringLiterals;

namespace {

using reports::report_side;

class cardex_test : public test_db::book_screen_test {};

// P1 in the year: invoice 1 (2 / 2000, final 1900) and invoice 2 (3 / 3300); the returns view
// lists the kind-5 return line without its sign.
TEST_P(cardex_test, cardex_follows_the_item_list_and_refuses_the_twin_without_its_right) {
    // P9 is not in the list: the first item is current.
    auto* screen = new reports::cardex_part_screen(s, report_side::sale, u"P9"_s);
    screen->show();
    if (screen->running()) {
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    }
    set_year(screen);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->current_row(), 0);
    ASSERT_EQ(screen->grid(2)->row_count(), 2);
    // The movement grid's columns, right to left, with the price in the quantity pattern.
    {
        widgets::data_grid* moves = screen->grid(2);
        QStringList captions;
        for (const QString& name : moves->column_names()) captions << moves->column(name).caption;
        EXPECT_EQ(captions, (QStringList{u"مبلغ نهايي"_s, u"جمع تخفيف"_s, u"مبلغ"_s, u"في"_s, u"تعداد"_s,
                                         u"نماينده فروش"_s, u"نام خريدار"_s, u"انبار"_s, u"تاريخ"_s, u"فاكتور"_s,
                                         u"نام مرکز"_s, u"رديف"_s, u"سريال ساخت"_s}));
        EXPECT_EQ(moves->model()->index(1, moves->column_names().indexOf(u"fee"_s)).data().toString(), u"1,100.0"_s);
        EXPECT_EQ(screen->findChild<QWidget*>(u"stock_list"_s), nullptr);
    }
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"5,300"_s);
    EXPECT_EQ(screen->total_label(u"sum_amount_f"_s)->text(), u"5,200"_s);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"middle_fee"_s)->text(), u"1,040"_s);  // 5200 / 5
    // Another item row fills the movements of that item.
    screen->grid(1)->set_current(2, u"number"_s);
    ASSERT_EQ(screen->grid(2)->row_count(), 1);
    EXPECT_EQ(screen->movements()->quantity, u"0.5"_s);
    // A new calculation stays on that item.
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->current_row(), 2);
    EXPECT_EQ(screen->movements()->quantity, u"0.5"_s);
    // A click on an item list of one row, which no move can reach, fills the movements again.
    {
        const auto [before, after] = test_db::click_single_row(screen, 1, 2);
        EXPECT_FALSE(before.isEmpty());
        EXPECT_EQ(after, before);
        ASSERT_TRUE(screen->calculate());
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    }

    // Returned lines only: the box calculates again at once.
    screen->findChild<QCheckBox*>(u"by_pass"_s)->click();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    ASSERT_EQ(screen->grid(2)->row_count(), 1);
    EXPECT_EQ(screen->total_label(u"sum_quantity"_s)->text(), u"1.0"_s);
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"1,000"_s);

    // An item of the unfinished invoice 103 alone is listed without movements: both price boxes
    // read 0, while a highest price of zero over lines shows empty.
    conn().exec(u"INSERT INTO stock_part (number, %1, company) VALUES ('P4', 'واشر', 1)"_s.arg(conn().sql().quote(u"name"_s)));
    conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, company) "
                "SELECT serial, no_sanad, 2, %1, 'P4', 1, 800, 800, company FROM sale_book WHERE serial = 3 AND "
                "no_sanad = 1 AND company = 1"_s.arg(conn().sql().quote(u"date"_s)));
    screen->findChild<QCheckBox*>(u"by_pass"_s)->click();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 4);
    screen->grid(1)->set_current(3, u"number"_s);
    EXPECT_EQ(screen->grid(2)->row_count(), 0);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"max_fee"_s)->text(), u"0"_s);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"middle_fee"_s)->text(), u"0"_s);
    EXPECT_EQ(screen->total_label(u"sum_quantity"_s)->text(), u"0.0"_s);

    EXPECT_EQ(screen->open_twin(), QString());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages.first(), u" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد "_s);
}

// The sales cardex filters by the buyer last chosen, whose serial the screen holds: a list read
// again (as at a drop-down), which stands on no row then, still filters by that buyer; a name
// typed but never chosen is refused; an emptied list filters by no buyer.
TEST_P(cardex_test, the_sales_cardex_filters_by_the_buyer_last_chosen) {
    auto* screen = new reports::cardex_part_screen(s, report_side::sale, u"P1"_s);
    screen->show();
    if (screen->running()) {
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    }
    set_year(screen);
    auto* buyers = screen->findChild<widgets::lookup_combo*>(u"person_list"_s);
    ASSERT_NE(buyers, nullptr);
    int row = -1;
    for (int i = 0; i < buyers->rows().record_count(); ++i)
        if (buyers->rows().text_at(i, u"serial"_s).trimmed() == u"1002"_s) row = i;
    ASSERT_GE(row, 0);
    const QString name = buyers->rows().text_at(row, buyers->display_column()).trimmed();
    emit buyers->activated(row);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"mperson_code"_s)->text(), u"1002"_s);
    buyers->set_rows(db::row_set(buyers->rows()));
    buyers->setEditText(name);
    ASSERT_EQ(buyers->position(), -1);
    EXPECT_EQ(screen->filters().person, u"1002"_s);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    widgets::data_grid* moves = screen->grid(2);
    ASSERT_GT(moves->row_count(), 0);
    for (int i = 0; i < moves->row_count(); ++i)
        EXPECT_EQ(moves->source().text_at(i, u"person_name"_s).trimmed(), u"رضايي مينا"_s);
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"3,300"_s);
    QString other;
    for (int i = 0; i < buyers->rows().record_count(); ++i)
        if (i != row) other = buyers->rows().text_at(i, buyers->display_column()).trimmed();
    ASSERT_FALSE(other.isEmpty());
    buyers->setEditText(other);
    EXPECT_FALSE(buyers->leave());
    EXPECT_FALSE(screen->calculate());
    buyers->setEditText(QString());
    EXPECT_TRUE(buyers->leave());
    EXPECT_EQ(screen->filters().person, QString());
    delete screen;
}

// The purchase cardex lists the return line of P1 (kind 6, -1 x 900) without its sign and in the
// grid's own colour; the sales cardex draws its return line red.
TEST_P(cardex_test, only_the_sales_cardex_draws_its_return_lines_red) {
    book_test::fill_purchases(conn());
    for (const report_side side : {report_side::kharid, report_side::sale}) {
        SCOPED_TRACE(side == report_side::sale ? "sales" : "purchases");
        auto* screen = new reports::cardex_part_screen(s, side, u"P1"_s);
        screen->show();
        if (screen->running()) {
            ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        }
        set_year(screen);
        auto* returns = screen->findChild<QCheckBox*>(side == report_side::sale ? u"by_pass"_s : u"mby_pass"_s);
        ASSERT_NE(returns, nullptr);
        returns->click();
        if (screen->running()) {
            ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        } else {
            ASSERT_TRUE(screen->calculate());
            ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        }
        widgets::data_grid* moves = screen->grid(2);
        ASSERT_GE(moves->row_count(), 1);
        const QModelIndex quantity = moves->model()->index(0, moves->column_names().indexOf(u"quantity"_s));
        EXPECT_EQ(quantity.data().toString(), u"1.0"_s);
        const QVariant fore = quantity.data(Qt::ForegroundRole);
        if (side == report_side::sale)
            EXPECT_EQ(fore.value<QBrush>().color(), QColor(255, 0, 0));
        else
            EXPECT_TRUE(!fore.isValid() || fore.value<QBrush>().color() != QColor(255, 0, 0));
        screen->close();
    }
}

using test_db::texts_of;

ZAVLIN_BOTH_BACKENDS(cardex_test);

}  // namespace
