// The supplier's accounts offscreen, on both back-ends, against the suppliers of the profit fixture
// (profit_fixture.h): the lists following the chosen supplier and invoice.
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
#include "supplier_screen_test.h"

using namespace Qt::StringLiterals;

namespace {

using supplier_screens_test = test_db::supplier_screen_test;

TEST_P(supplier_screens_test, supplier_accounts_follow_the_chosen_supplier_and_invoice) {
    auto* screen = new reports::kharid_hasab_person_screen(s, nullptr, u"2002"_s);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 2);
    EXPECT_EQ(screen->total_label(u"sum_mandeh"_s)->text(), u"7,900"_s);
    EXPECT_EQ(screen->total_label(u"sum_pay"_s)->text(), u"3,400"_s);
    // The date and the supplier list stand above the tabs, which hold the lower lists alone.
    QStringList pages;
    for (int i = 0; i < screen->tabs()->count(); ++i) pages << screen->tabs()->tabText(i);
    EXPECT_EQ(pages, (QStringList{u"فاکتورهاي خريد "_s, u"فاکتورهاي مرجوعي"_s, u"دريافت و پرداخت"_s}));
    EXPECT_TRUE(screen->grid(1)->isVisible());
    // The supplier handed over comes up first: 2002 and its one invoice, paid by one cheque.
    EXPECT_EQ(screen->grid(1)->current_row(), 1);
    ASSERT_EQ(screen->grid(2)->row_count(), 1);
    EXPECT_EQ(screen->grid(5)->row_count(), 1);
    screen->grid(1)->set_current(0, u"person_name"_s);
    ASSERT_EQ(screen->grid(2)->row_count(), 2);
    EXPECT_EQ(screen->grid(4)->row_count(), 1);  // the return of F10
    EXPECT_EQ(screen->grid(5)->row_count(), 2);
    // The invoice button, which acts on the invoice tab, stands in sight there.
    screen->tabs()->setCurrentWidget(screen->grid(2)->parentWidget());
    EXPECT_TRUE(screen->findChild<QPushButton*>(u"m_sanad"_s)->isVisible());
    // A click on a list of one row, which no move can reach, fetches what stands below it again.
    for (const auto& [list, below] : {std::pair{1, 2}, std::pair{2, 5}}) {
        const auto [before, after] = test_db::click_single_row(screen, list, below);
        EXPECT_FALSE(before.isEmpty()) << list;
        EXPECT_EQ(after.toStdString(), before.toStdString()) << list;
    }
    // The notes box recalculates at once, and the supplier selected stays selected.
    screen->grid(1)->set_current(0, u"person_name"_s);
    const QString chosen = screen->grid(1)->source().text_at(0, u"person"_s).trimmed();
    ASSERT_NE(chosen, u"2002"_s);
    screen->findChild<QCheckBox*>(u"with_sanad"_s)->click();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->total_label(u"sum_mandeh"_s)->text(), u"6,400"_s);
    ASSERT_GE(screen->grid(1)->current_row(), 0);
    EXPECT_EQ(screen->grid(1)->source().text_at(screen->grid(1)->current_row(), u"person"_s).trimmed(), chosen);
    // Another screen naming a supplier while this one is open: the next calculation comes up on it.
    screen->show_key(u"2002"_s);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->current_row(), 1);
    // A letter naming no supplier leaves the invoices below as they were; a calculation finding
    // no supplier at its date leaves nothing below.
    const int invoices = screen->grid(2)->row_count();
    ASSERT_GT(invoices, 0);
    screen->filter_letter(u"ژ"_s);
    ASSERT_EQ(screen->grid(1)->row_count(), 0);
    EXPECT_EQ(screen->grid(2)->row_count(), invoices);
    EXPECT_GT(screen->grid(5)->row_count(), 0);
    screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->set_date_text(u"1401/01/01"_s);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 0);
    for (int k : {2, 4, 5}) EXPECT_EQ(screen->grid(k)->row_count(), 0) << k;
    screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->set_date_text(s.today);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    // The printed list shows the notes caption only with the box ticked.
    reports::profit_print_texts t;
    t.with_sanad = false;
    const QStringList drawn =
        texts(reports::print_profit(u"KHARID_hasab_PERSON_rep"_s, screen->grid(1)->source(), t, s).document);
    EXPECT_FALSE(drawn.contains(u"با اسناد دريافتني و پرداختني"_s));
    EXPECT_TRUE(drawn.contains(u"6,400"_s));
    // A supplier's returns print without grouping on his line; their page and report sums with it.
    EXPECT_EQ(drawn.count(u"1500"_s), 1);
    EXPECT_EQ(drawn.count(u"1,500"_s), 2);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

ZAVLIN_BOTH_BACKENDS(supplier_screens_test);

}  // namespace
