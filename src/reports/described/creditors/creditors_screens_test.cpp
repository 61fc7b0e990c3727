// The creditors list offscreen, on both back-ends, against the suppliers of the profit fixture
// (profit_fixture.h): its letter bar.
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

TEST_P(supplier_screens_test, the_creditors_letter_bar_hides_zero_balances) {
    // Supplier 2002's invoice of 1000 is paid by its cheque of 1000: a zero balance.
    conn().exec(u"UPDATE sale_book SET sum_amount_f = 1000 WHERE serial = 12 AND no_sanad = 2"_s);
    auto* screen = new reports::kharid_hasab_credit_screen(s);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 2);  // listed after the calculation
    EXPECT_EQ(screen->total_label(u"sum_mandeh"_s)->text(), u"5,900"_s);
    // The bar stands on "همه" from the start.
    auto* bar = screen->findChild<widgets::data_grid*>(u"SSDBGrid3"_s);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->current_row(), 0);
    screen->filter_letter(u"همه"_s);
    EXPECT_EQ(screen->grid(1)->row_count(), 1);
    screen->filter_letter(u"ك"_s);  // 2002 is indexed under the Persian kaf, with a zero balance
    EXPECT_EQ(screen->grid(1)->row_count(), 0);
    EXPECT_EQ(screen->total_label(u"sum_mandeh"_s)->text(), u"5,900"_s);
    EXPECT_TRUE(print_layouts::has(u"kharid_HASAB_CREDIT_REP"_s));
    EXPECT_TRUE(prompts.errors.isEmpty());
}

ZAVLIN_BOTH_BACKENDS(supplier_screens_test);

}  // namespace
