// The cash screens driven offscreen on both back-ends: a cash receipt typed, refused for a bad
// amount, saved with its invoice settlement, found in the search list, finalised in batch and
// deleted; the quick balance of its cash box; the review screen opened from the document, which
// shows it and offers no reply without a cartable row.

#include "treasury/cash/cash_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "../masterdata/masterdata_fixture.h"
#include "library/scripted_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "test_db.h"
#include "treasury/cash/cash_balance_screen.h"
#include "treasury/review/review_screen.h"
#include "treasury/treasury_final_dialog.h"
#include "treasury_fixture.h"

using masterdata_test::count;

namespace {

class cash_screen_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        treasury_test::prepare_company(conn());
        treasury_test::prepare_cash(conn());
        session.conn = &conn();
        session.company = 1;
        session.user_serial = 1;
        session.user_name = QStringLiteral("كاربر");
        session.today = QStringLiteral("1403/05/20");
        session.rights = {QStringLiteral("MENU_NAGAD_UPDATEABLE"), QStringLiteral("MENU_NAGAD_DELETEABLE")};
    }
    template <class T = QLineEdit>
    T* field(QWidget& w, const char* name) {
        T* f = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    void click(QWidget& w, const char* name) { field<QPushButton>(w, name)->click(); }
    session_state session;
    scripted_prompts said;
};

TEST_P(cash_screen_test, a_cash_receipt_is_typed_refused_saved_listed_finalised_and_deleted) {
    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    click(screen, "m_append");
    field<widgets::jalali_date_edit>(screen, "mdate")->set_date_text(QStringLiteral("1403/05/20"));
    field(screen, "mperson_code")->setText(QStringLiteral("1001"));
    auto* bank = field<QComboBox>(screen, "bank_list");
    bank->setCurrentIndex(bank->findData(treasury_test::cash_box));
    field(screen, "moein_list")->setText(QStringLiteral("104001"));
    auto* sales = field<widgets::data_grid>(screen, "SSDBGrid4");
    ASSERT_EQ(sales->row_count(), 1);
    sales->set_text(0, QStringLiteral("name"), QStringLiteral("F1"));
    sales->set_text(0, QStringLiteral("money"), QStringLiteral("250,000"));

    // An amount that is no number is refused; nothing is written.
    field(screen, "mmoney_res")->setText(QStringLiteral("12x"));
    click(screen, "m_update");
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" عدد وارد شده معتبر نيست "));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad")), 0);

    said.messages.clear();
    field(screen, "mmoney_res")->setText(QStringLiteral("1,000,000"));
    click(screen, "m_update");
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(said.notices.value(0), QStringLiteral(" ذخيره شد "));
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_EQ(field(screen, "mbarg")->text(), QStringLiteral("1"));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("money_res = 1000000 AND no_sanad = 1")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor"), QStringLiteral("zavlin = 'F1' AND amount = 250000")),
              1);

    // The search list finds it.
    click(screen, "m_calc");
    auto* results = field<widgets::data_grid>(screen, "SSDBGrid3");
    ASSERT_EQ(results->row_count(), 1);
    EXPECT_EQ(results->text(0, QStringLiteral("serial")), QStringLiteral("1"));

    // The quick balance of its cash box counts it with the documents that are not final.
    {
        treasury::cash_balance_screen balance(session, treasury_test::cash_box);
        field<QCheckBox>(balance, "mfinal")->click();
        balance.calculate();
        EXPECT_EQ(balance.figure(QStringLiteral("col1")), QStringLiteral("1,000,000"));
        EXPECT_EQ(balance.figure(QStringLiteral("col_col")), QStringLiteral("1,000,000"));
    }

    // The review screen opened from the document shows it and cannot reply without the cartable.
    {
        treasury::review_screen review(session, treasury::cash_receipt_kind, 1, {});
        EXPECT_EQ(review.objectName(), QStringLiteral("nagad_sanad_res_nagad_view"));
        EXPECT_FALSE(field<QPushButton>(review, "m_save")->isEnabled());
        EXPECT_GT(field<widgets::data_grid>(review, "SSDBGrid4")->row_count(), 0);
    }

    {
        treasury::treasury_final_dialog dialog(session, treasury::cash_receipt_kind, &screen);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("nagad_sanad_res_nagad_final"));
        EXPECT_EQ(field(dialog, "Text1")->text(), QStringLiteral("0"));
        said.answers = {true};
        dialog.finalise();
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("\"final\" = '1'")), 1);
    }
    // A final document is deleted only with the right to change final documents.
    click(screen, "m_first");
    said.messages.clear();
    said.answers = {true};
    click(screen, "m_delete");
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" سند قطعي شده ميباشد .... حذف امكان پذير نيست "));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad")), 1);
    session.rights.insert(QStringLiteral("MENU_NAGAD_UPDATEABLE_FINAL"));
    said.answers = {true};
    click(screen, "m_delete");
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor")), 0);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    EXPECT_TRUE(said.errors.isEmpty());
}

ZAVLIN_BOTH_BACKENDS(cash_screen_test);

}  // namespace
