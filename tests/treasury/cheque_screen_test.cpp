// The cheque screens driven offscreen on both back-ends: a received cheque typed into the cheque
// grid, refused while its input is wrong, saved, moved into another state by a second save (its
// history shown), and deleted; an issued cheque typed, saved with its marks and delivered.

#include "treasury/cheque_screen.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "../masterdata/masterdata_fixture.h"
#include "library/scripted_prompts.h"
#include "library/show_form.h"
#include "keyed_stub.h"
#include "platform/widgets/check_box_cells.h"
#include "header_click.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "test_db.h"
#include "treasury/cash/cash_screen.h"
#include "treasury/cheque_series_dialog.h"
#include "treasury/cheque_store.h"
#include "treasury/treasury_final_dialog.h"
#include "treasury_fixture.h"

using masterdata_test::count;
using namespace Qt::StringLiterals;

namespace {

class cheque_screen_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        treasury_test::prepare_company(conn());
        treasury_test::prepare_cash(conn());  // the persons, lists and descriptions the documents name
        // The invoices the documents of these tests settle: sales invoice F9 of person 1001 and the
        // purchases 1 and 12 of person 2002.
        conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, person, company) VALUES "
                                   "(9, 1, 'F9', '1001', 1), (1, 2, '1', '2002', 1), (12, 2, '12', '2002', 1)"));
        treasury_test::sign_in(session, conn(),
                               {QStringLiteral("MENU_NAGAD_UPDATEABLE"), QStringLiteral("MENU_NAGAD_DELETEABLE")});
    }
    template <class T = QLineEdit>
    T* field(QWidget& w, const char* name) {
        T* f = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    void click(QWidget& w, const char* name) { field<QPushButton>(w, name)->click(); }
    // An issued cheque collected: its payment voucher 77, its collection voucher 78 and its
    // ledger book 5, saved by a user who may change them.
    void save_collected_payment() {
        session.rights << QStringLiteral("MENU_NAGAD_ARTABAT_UPDATEABLE");
        treasury::cheque_store s(treasury_test::context(conn()));
        treasury::cheque_document d = treasury_test::sample_payment(1);
        d.cheques.front().hasab = 77;
        d.cheques.front().situation = 3;
        d.cheques.front().vosol_date = QStringLiteral("1403/08/01");
        d.cheques.front().vosol_hasab = 78;
        d.cheques.front().daftar = 5;
        s.save(d);
    }
    void choose(QWidget& w, const char* name, const QString& text) {
        auto* c = field<QComboBox>(w, name);
        const int at = c->findText(text);
        ASSERT_GE(at, 0) << name;
        c->setCurrentIndex(at);
    }
    session_state session;
    scripted_prompts said;
};

const QString cash_box_text = QStringLiteral("1,,صندوق");
const QString bank_text = QStringLiteral("100,مرکزي,ملت");
// The cash box as the receiving place reads it: bank, branch and number.
const QString cash_box_place = QStringLiteral("صندوق,,1");

TEST_P(cheque_screen_test, a_received_cheque_is_typed_refused_saved_moved_and_deleted) {
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    click(screen, "m_append");
    field<widgets::jalali_date_edit>(screen, "mdate")->set_date_text(QStringLiteral("1403/05/20"));
    field(screen, "mperson_code")->setText(QStringLiteral("1001"));
    choose(screen, "pos_list", cash_box_place);
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid1");
    ASSERT_EQ(grid->row_count(), 1);
    grid->set_text(0, QStringLiteral("CHECK_NUMBER"), QStringLiteral("123456"));
    grid->set_text(0, QStringLiteral("bank"), QStringLiteral("ملت"));
    grid->set_text(0, QStringLiteral("RASEAD_DATE"), QStringLiteral("1403/06/10"));
    grid->set_text(0, QStringLiteral("situation"), QStringLiteral("چک نزد صندوق"));
    grid->set_text(0, QStringLiteral("date"), QStringLiteral("1403/05/20"));
    grid->set_text(0, QStringLiteral("hasab"), cash_box_text);

    // Without an amount the save is refused and nothing is written.
    click(screen, "m_update");
    EXPECT_EQ(said.messages.value(0), QStringLiteral("خطا در رديف 1 ، ستون مبلغ") + "\r\r" +
                                          QStringLiteral(" مبلغ وارد نشده است ") + "\r\r" +
                                          QStringLiteral(" ثبت امكان پذير نيست "));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad")), 0);
    EXPECT_TRUE(screen.adding());

    // A cheque "in the cash box" on a bank account breaks the state's rule.
    said.messages.clear();
    grid->set_text(0, QStringLiteral("MONEY"), QStringLiteral("1,500,000"));
    grid->set_text(0, QStringLiteral("hasab"), bank_text);
    click(screen, "m_update");
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" اسناد ") + QStringLiteral("چک نزد صندوق") +
                                          QStringLiteral(" بايد با صندوق ثبت گردد مورد انتخاب شده ماهيت بانك دارد ") +
                                          "\n\n" + QStringLiteral(" ثبت امكان پذير نيست "));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad")), 0);

    said.messages.clear();
    grid->set_text(0, QStringLiteral("hasab"), cash_box_text);
    click(screen, "m_update");
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(said.notices.value(0), QStringLiteral(" ذخيره شد "));
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_EQ(field(screen, "mbarg")->text(), QStringLiteral("1"));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("money_res = 1500000 AND situation = 1")), 1);

    // Settlement links stored for the document are shown in their grid and saved again with it; a
    // row must name one of the document's cheques.
    conn().exec(
        QStringLiteral("INSERT INTO nagad_sanad_factor (serial, no_sanad, zavlin, amount, number_check, company) "
                       "VALUES (1, 3, 'F9', 500, '123456', 1)"));
    click(screen, "m_first");
    auto* sales = field<widgets::data_grid>(screen, "SSDBGrid4");
    ASSERT_EQ(sales->row_count(), 1);
    EXPECT_EQ(sales->text(0, QStringLiteral("NAME")), QStringLiteral("F9"));
    sales->set_text(0, QStringLiteral("check"), QStringLiteral("999"));
    said.messages.clear();
    click(screen, "m_update");
    EXPECT_EQ(said.messages.value(0),
              QStringLiteral(" شماره چک در ليست فاکتورهاي فروش متناسب با شماره چکهاي اصلي وارد نشده است "));
    sales->set_text(0, QStringLiteral("check"), QStringLiteral("123456"));

    // Sent for collection: the second save appends the history row the history grid shows.
    said.messages.clear();
    grid->set_text(0, QStringLiteral("situation"), QStringLiteral("در جريان وصول"));
    grid->set_text(0, QStringLiteral("hasab"), bank_text);
    click(screen, "m_update");
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(said.notices.value(0), QStringLiteral(" ذخيره شد "));
    grid->set_current(0, QStringLiteral("CHECK_NUMBER"));
    auto* history = field<widgets::data_grid>(screen, "SSDBGrid2");
    ASSERT_EQ(history->row_count(), 2);
    EXPECT_EQ(history->text(1, QStringLiteral("situation")), QStringLiteral("در جريان وصول"));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor"), QStringLiteral("zavlin = 'F9'")), 1);

    // The batch finalisation offers the range of the stored documents and finalises it.
    {
        treasury::treasury_final_dialog dialog(session, treasury::cheque_receipt_kind, &screen);
        EXPECT_EQ(field(dialog, "Text1")->text(), QStringLiteral("0"));
        EXPECT_EQ(field<widgets::jalali_date_edit>(dialog, "text4")->date_text(), QStringLiteral("1403/05/20"));
        said.answers = {true};
        dialog.finalise();
        EXPECT_EQ(said.notices.value(said.notices.size() - 1), QStringLiteral(" قطعي نمودن انجام گرديد "));
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("\"final\" = '1'")), 1);
    }
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET \"final\" = '0'"));
    click(screen, "m_first");  // shown again as stored now

    said.answers = {true};
    click(screen, "m_delete");
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_situation")), 0);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
}

TEST_P(cheque_screen_test, an_issued_cheque_is_saved_with_its_marks_and_delivered_at_once) {
    treasury::cheque_screen screen(session, treasury::cheque_payment_kind);
    click(screen, "m_append");
    field<widgets::jalali_date_edit>(screen, "mdate")->set_date_text(QStringLiteral("1403/05/20"));
    field(screen, "mperson_code")->setText(QStringLiteral("2002"));
    choose(screen, "bank_list", QStringLiteral("200,بازار,ملي"));
    field(screen, "mmoney_pay")->setText(QStringLiteral("750000"));
    field(screen, "mnumber_check")->setText(QStringLiteral("P-1"));
    field<widgets::jalali_date_edit>(screen, "mresead_date")->set_date_text(QStringLiteral("1403/07/01"));
    field<QCheckBox>(screen, "mvosol")->click();
    field<QCheckBox>(screen, "mreturn")->click();  // returned, no longer collected
    EXPECT_FALSE(field<QCheckBox>(screen, "mvosol")->isChecked());
    field<widgets::jalali_date_edit>(screen, "mvosol_date")->set_date_text(QStringLiteral("1403/07/02"));
    // The invoices the cheque settles may not add up to more than the cheque.
    auto* purchases = field<widgets::data_grid>(screen, "SSDBGrid5");
    ASSERT_EQ(purchases->row_count(), 1);
    purchases->set_text(0, QStringLiteral("NAME"), QStringLiteral("12"));
    purchases->set_text(0, QStringLiteral("money"), QStringLiteral("750,001"));
    click(screen, "m_update");
    EXPECT_EQ(said.messages.value(0),
              QStringLiteral(" جمع مبالغ وارد شده در ليست فاکتورهاي خريد و فروش نبايد از مبلغ سند بيشتر باشد "));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad")), 0);
    said.messages.clear();
    purchases->set_text(0, QStringLiteral("money"), QStringLiteral("750,000"));
    click(screen, "m_update");
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor"),
                    QStringLiteral("no_sanad = 4 AND kharid = '12' AND amount = 750000 AND number_check = 'P-1'")),
              1);
    EXPECT_EQ(said.notices.value(0), QStringLiteral(" ذخيره شد "));
    EXPECT_EQ(field(screen, "mbarg")->text(), QStringLiteral("500"));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"),
                    QStringLiteral(
                        "no_sanad = 4 AND money_pay = 750000 AND situation = 4 AND vosol = 0 AND bank_hasab = 'ملي'")),
              1);
    field<QCheckBox>(screen, "mtahvil")->click();
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("tahvil = 1")), 1);
    EXPECT_TRUE(said.errors.isEmpty());

    // The paying account names no leaf template: the print says so and the screen stays.
    click(screen, "SSCommand15");
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" فرمي انتخاب نشده است "));
    EXPECT_TRUE(said.errors.isEmpty());
}

// The serial cheque series fills the cheque grid (the blank row of a new document first); the
// grid's total follows; the history tools refuse the newest state and write voucher numbers.
TEST_P(cheque_screen_test, a_series_of_cheques_is_handed_over_and_the_history_tools_work) {
    session.rights << QStringLiteral("MENU_NAGAD_ARTABAT_UPDATEABLE");
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    click(screen, "m_append");
    field<widgets::jalali_date_edit>(screen, "mdate")->set_date_text(QStringLiteral("1403/05/20"));
    field(screen, "mperson_code")->setText(QStringLiteral("1001"));
    choose(screen, "pos_list", cash_box_place);
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid1");
    {
        treasury::cheque_series_dialog dialog(treasury::cheque_store(treasury_test::context(conn())).accounts(), grid);
        field(dialog, "mserial_in1")->setText(QStringLiteral("501"));
        field<QPushButton>(dialog, "SSCommand5")->click();
        EXPECT_EQ(field(dialog, "mserial_in2")->text(), QStringLiteral("501"));
        field(dialog, "mserial_in2")->setText(QStringLiteral("503"));
        field(dialog, "mmoney")->setText(QStringLiteral("100000"));
        field<widgets::jalali_date_edit>(dialog, "mrasead_date")->set_date_text(QStringLiteral("1403/06/10"));
        field<widgets::jalali_date_edit>(dialog, "mdate")->set_date_text(QStringLiteral("1403/05/20"));
        auto* boxes = field<widgets::lookup_combo>(dialog, "bank_list");
        // A typed text that is not the cash box picked is refused and stays; emptied, it passes.
        said.messages.clear();
        boxes->setEditText(QStringLiteral("صندوق ديگر"));
        EXPECT_FALSE(boxes->leave());
        EXPECT_EQ(said.messages.value(0), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
        boxes->setEditText(QString());
        EXPECT_TRUE(boxes->leave());
        boxes->setCurrentIndex(boxes->findText(cash_box_text));
        EXPECT_TRUE(boxes->leave());
        field<QPushButton>(dialog, "SSCommand3")->click();
        auto* run = field<widgets::data_grid>(dialog, "SSDBGrid1");
        ASSERT_EQ(run->row_count(), 3);
        run->set_text(1, QStringLiteral("MONEY"), QStringLiteral("250000"));  // one cheque corrected
        said.answers = {false};
        dialog.hand_over();
        EXPECT_EQ(grid->row_count(), 1);  // refused: nothing handed over
        said.answers = {true};
        dialog.hand_over();
        EXPECT_EQ(said.notices.value(said.notices.size() - 1), QStringLiteral(" اطلاعات چک منتقل شد "));
    }
    ASSERT_EQ(grid->row_count(), 3);
    EXPECT_EQ(grid->text(0, QStringLiteral("CHECK_NUMBER")), QStringLiteral("501"));
    EXPECT_EQ(grid->text(1, QStringLiteral("MONEY")), QStringLiteral("250000"));
    EXPECT_EQ(grid->text(2, QStringLiteral("situation")), QStringLiteral("چک نزد صندوق"));
    EXPECT_EQ(grid->text(2, QStringLiteral("hasab")), cash_box_text);
    said.messages.clear();
    click(screen, "m_update");
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 3")), 3);
    EXPECT_EQ(field(screen, "sum_money")->text(), QStringLiteral("450,000"));

    // Sent for collection: two history rows; the newest cannot be removed.
    grid->set_text(0, QStringLiteral("situation"), QStringLiteral("در جريان وصول"));
    grid->set_text(0, QStringLiteral("hasab"), bank_text);
    click(screen, "m_update");
    grid->set_current(0, QStringLiteral("CHECK_NUMBER"));
    auto* history = field<widgets::data_grid>(screen, "SSDBGrid2");
    ASSERT_EQ(history->row_count(), 2);
    history->set_current(1, QStringLiteral("sanad"));
    said.messages.clear();
    said.answers = {true, true};
    screen.delete_history_row();
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" حذف آخرين وضعيت امکان پذير نيست "));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_situation"), QStringLiteral("check_hasab = '501'")), 2);
    history->set_text(0, QStringLiteral("sanad"), QStringLiteral("71"));
    said.answers = {true};
    screen.save_history_vouchers();
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_situation"),
                    QStringLiteral("check_hasab = '501' AND radif = 1 AND hasab = 71")),
              1);
    EXPECT_TRUE(said.errors.isEmpty());
}

// A series whose due date was left untouched hands the empty date over as it stands, so that the
// save names the date as missing rather than wrongly typed; the texts are handed over trimmed.
TEST_P(cheque_screen_test, a_series_without_its_due_date_is_refused_as_missing_and_nothing_is_written) {
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    click(screen, "m_append");
    field<widgets::jalali_date_edit>(screen, "mdate")->set_date_text(QStringLiteral("1403/05/20"));
    field(screen, "mperson_code")->setText(QStringLiteral("1001"));
    choose(screen, "pos_list", cash_box_place);
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid1");
    {
        treasury::cheque_series_dialog dialog(treasury::cheque_store(treasury_test::context(conn())).accounts(), grid);
        field(dialog, "mserial_in1")->setText(QStringLiteral("601"));
        field(dialog, "mserial_in2")->setText(QStringLiteral("602"));
        field(dialog, "mmoney")->setText(QStringLiteral("100000"));
        field<widgets::jalali_date_edit>(dialog, "mdate")->set_date_text(QStringLiteral("1403/05/20"));
        auto* boxes = field<widgets::lookup_combo>(dialog, "bank_list");
        boxes->setCurrentIndex(boxes->findText(cash_box_text));
        field<QPushButton>(dialog, "SSCommand3")->click();
        auto* run = field<widgets::data_grid>(dialog, "SSDBGrid1");
        ASSERT_EQ(run->row_count(), 2);
        run->set_text(0, QStringLiteral("bank"), QStringLiteral("  ملي  "));
        said.answers = {true};
        dialog.hand_over();
    }
    ASSERT_EQ(grid->row_count(), 2);
    EXPECT_EQ(grid->text(0, QStringLiteral("RASEAD_DATE")), QStringLiteral("    /  /  "));
    EXPECT_EQ(grid->text(0, QStringLiteral("bank")), QStringLiteral("ملي"));
    said.messages.clear();
    click(screen, "m_update");
    EXPECT_TRUE(said.messages.join(QLatin1Char('|')).contains(QStringLiteral(" تاريخ سر رسيد وارد نشده است ")))
        << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 3")), 0);
}

// The series dialog: Tab goes through its fields with each button after the box it follows, and
// the series grid holds a cheque number of at most 20 characters and an amount of at most 12.
TEST_P(cheque_screen_test, the_series_dialog_takes_its_fields_in_order_and_limits_number_and_amount) {
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    treasury::cheque_series_dialog dialog(treasury::cheque_store(treasury_test::context(conn())).accounts(),
                                          field<widgets::data_grid>(screen, "SSDBGrid1"));
    const QStringList expected = {"mserial_in1",  "SSCommand5",    "mserial_in2", "SSCommand3", "mmoney",
                                  "mrasead_date", "msituation",    "mdate",       "bank_list",  "mbank1",
                                  "mshoab",       "mnumber_hasab", "msorat",      "mdesc",      "mcity"};
    QStringList order;
    QWidget* w = dialog.findChild<QWidget*>(expected.front());
    for (int guard = 0; w && order.size() < expected.size() && guard < 200; ++guard, w = w->nextInFocusChain())
        if (expected.contains(w->objectName()) && !order.contains(w->objectName())) order << w->objectName();
    EXPECT_EQ(order, expected);
    auto* run = field<widgets::data_grid>(dialog, "SSDBGrid1");
    EXPECT_EQ(run->column(QStringLiteral("CHECK_NUMBER")).max_length, 20);
    EXPECT_EQ(run->column(QStringLiteral("MONEY")).max_length, 12);
}

// The series joins the cheque grid after the rows already there: a last row the clerk began
// (a due date, a bank, no number or amount yet) keeps what was typed, and only the empty line a new
// document opens with is taken by the first cheque.
TEST_P(cheque_screen_test, a_series_leaves_a_begun_last_row_of_the_cheque_grid_as_it_was) {
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    click(screen, "m_append");
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid1");
    ASSERT_EQ(grid->row_count(), 1);
    grid->set_text(0, QStringLiteral("RASEAD_DATE"), QStringLiteral("1403/07/01"));
    grid->set_text(0, QStringLiteral("bank"), QStringLiteral("صادرات"));
    auto run_series = [&](const char* first, const char* last) {
        treasury::cheque_series_dialog dialog(treasury::cheque_store(treasury_test::context(conn())).accounts(), grid);
        field(dialog, "mserial_in1")->setText(QString::fromUtf8(first));
        field(dialog, "mserial_in2")->setText(QString::fromUtf8(last));
        field(dialog, "mmoney")->setText(QStringLiteral("100000"));
        field<QPushButton>(dialog, "SSCommand3")->click();
        said.answers = {true};
        dialog.hand_over();
    };
    run_series("701", "702");
    ASSERT_EQ(grid->row_count(), 3);
    EXPECT_EQ(grid->text(0, QStringLiteral("RASEAD_DATE")), QStringLiteral("1403/07/01"));
    EXPECT_EQ(grid->text(0, QStringLiteral("bank")), QStringLiteral("صادرات"));
    EXPECT_EQ(grid->text(0, QStringLiteral("CHECK_NUMBER")), QString());
    EXPECT_EQ(grid->text(1, QStringLiteral("CHECK_NUMBER")), QStringLiteral("701"));
    EXPECT_EQ(grid->text(2, QStringLiteral("CHECK_NUMBER")), QStringLiteral("702"));
    // A wholly empty last row is the grid's line for a new cheque and is taken.
    grid->add_row({});
    run_series("801", "801");
    ASSERT_EQ(grid->row_count(), 4);
    EXPECT_EQ(grid->text(3, QStringLiteral("CHECK_NUMBER")), QStringLiteral("801"));
}

// A picture kept on either cheque screen is stored as a bitmap file, as the cheque pictures are
// kept; one stored earlier in another format still shows.
TEST_P(cheque_screen_test, a_cheque_picture_is_kept_as_a_bitmap_and_an_earlier_one_still_shows) {
    for (const int kind : {treasury::cheque_receipt_kind, treasury::cheque_payment_kind}) {
        SCOPED_TRACE(kind);
        const bool receipt = kind == treasury::cheque_receipt_kind;
        conn().exec(QStringLiteral("DELETE FROM pictures"));
        const qint64 serial = treasury::cheque_store(treasury_test::context(conn()))
                                  .save(receipt ? treasury_test::sample_receipt(1) : treasury_test::sample_payment(1))
                                  .serial;
        treasury::cheque_screen screen(session, kind, serial);
        auto* tabs = field<QTabWidget>(screen, "SSTab1");
        tabs->setCurrentIndex(tabs->count() - 1);
        auto* view = field<widgets::picture_panel>(screen, "ImgEdit1");
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        view->set_image(image);
        said.answers = {true};
        click(screen, "picture_save");
        EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
        const QByteArray stored =
            conn().scalar(QStringLiteral("SELECT picture FROM pictures WHERE sanad = ? AND radif = 1"), {serial})
                .toByteArray();
        EXPECT_TRUE(stored.startsWith("BM")) << stored.left(8).toHex().toStdString();

        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        conn().exec(QStringLiteral("UPDATE pictures SET picture = ? WHERE sanad = ?"), {png, serial});
        treasury::cheque_screen again(session, kind, serial);
        auto* again_tabs = field<QTabWidget>(again, "SSTab1");
        again_tabs->setCurrentIndex(again_tabs->count() - 1);
        EXPECT_TRUE(field<widgets::picture_panel>(again, "ImgEdit1")->is_displayed());
    }
}

// The approval marks are written at once on a shown document, and only with their right.
TEST_P(cheque_screen_test, an_approval_mark_is_written_at_once_with_its_right) {
    const qint64 serial =
        treasury::cheque_store(treasury_test::context(conn())).save(treasury_test::sample_payment(1)).serial;
    {
        treasury::cheque_screen screen(session, treasury::cheque_payment_kind);
        EXPECT_FALSE(field<QCheckBox>(screen, "mcontrol_red")->isEnabled());
    }
    session.rights << QStringLiteral("MENU_NAGAD_CONTROL_RED");
    treasury::cheque_screen screen(session, treasury::cheque_payment_kind, serial);
    auto* red = field<QCheckBox>(screen, "mcontrol_red");
    ASSERT_TRUE(red->isEnabled());
    EXPECT_FALSE(field<QCheckBox>(screen, "mcontrol_green")->isEnabled());
    red->click();
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("control_red = 1")), 1);
    EXPECT_FALSE(screen.has_unsaved_edits());
    // The document is still the one the screen holds: a save goes through.
    said.messages.clear();
    click(screen, "m_update");
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
}

// The person button opens the master of the person's kind on the person, only with its right.
TEST_P(cheque_screen_test, the_person_button_opens_the_persons_master_only_with_its_right) {
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    click(screen, "m_append");
    field(screen, "mperson_code")->setText(QStringLiteral("1001"));
    field(screen, "mno_person")->setText(QStringLiteral("1"));
    keyed_stub persons(QStringLiteral("FILE_real"));
    click(screen, "SSCommand1");
    EXPECT_TRUE(persons.keys.isEmpty());
    session.rights << QStringLiteral("MENU_FILE_REAL");
    click(screen, "SSCommand1");
    EXPECT_EQ(persons.keys, QList<QVariant>{QStringLiteral("1001")});
    EXPECT_TRUE(said.errors.isEmpty());
}

// The -1/0 flag columns the treasury screens show ticked: each grid of each screen with its
// flag columns, a stored -1 shown as a ticked box and a tick written back as -1.
TEST_P(cheque_screen_test, flag_columns_of_the_treasury_grids_are_check_boxes) {
    treasury::cheque_screen receipt(session, treasury::cheque_receipt_kind);
    treasury::cheque_screen payment(session, treasury::cheque_payment_kind);
    treasury::cash_screen cash_in(session, treasury::cash_receipt_kind);
    treasury::cash_screen cash_out(session, treasury::cash_payment_kind);
    auto* cheques = field<widgets::data_grid>(receipt, "SSDBGrid1");
    treasury::cheque_series_dialog series(treasury::cheque_store(treasury_test::context(conn())).accounts(), cheques);
    const struct {
        QWidget* screen;
        const char* grid;
        QStringList flags;
    } cases[] = {
        {&receipt, "SSDBGrid1", {u"city"_s}},
        {&series, "SSDBGrid1", {u"city"_s}},
        {&receipt, "SSDBGrid4", {u"year"_s, u"no_kharid_zavlin"_s}},
        {&receipt, "SSDBGrid5", {u"year"_s, u"no_kharid_zavlin"_s}},
        {&receipt, "SSDBGrid9", {u"year"_s}},
        {&payment, "SSDBGrid4", {u"year"_s, u"no_kharid_zavlin"_s}},
        {&cash_in, "SSDBGrid4", {u"year"_s, u"no_kharid_zavlin"_s}},
        {&cash_in, "SSDBGrid5", {u"year"_s, u"no_kharid_zavlin"_s}},
        {&cash_in, "SSDBGrid9", {u"year"_s}},
        {&cash_out, "SSDBGrid10", {u"year"_s}},
    };
    for (const auto& c : cases) {
        auto* g = field<widgets::data_grid>(*c.screen, c.grid);
        ASSERT_NE(g, nullptr) << c.grid;
        const QString where = c.screen->objectName() + u' ' + QString::fromLatin1(c.grid);
        g->clear_rows();
        g->insert_row(0);
        for (const QString& flag : c.flags) {
            ASSERT_GE(g->column_index(flag), 0) << where.toStdString() << ' ' << flag.toStdString();
            EXPECT_TRUE(widgets::check_box_columns(g).contains(flag)) << where.toStdString() << ' ' << flag.toStdString();
            const QModelIndex cell = g->model()->index(0, g->column_index(flag));
            g->set_text(0, flag, u"-1"_s);
            EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), int(Qt::Checked)) << where.toStdString();
            g->model()->setData(cell, Qt::Unchecked, Qt::CheckStateRole);
            EXPECT_EQ(g->text(0, flag), u"0"_s) << where.toStdString();
        }
    }
}

ZAVLIN_BOTH_BACKENDS(cheque_screen_test);

}  // namespace

namespace {

// Finds through the hidden box over `over`: a double click opens it, the text is typed and the box
// is left.
void find_through(QWidget& screen, const char* over, const char* box_name, const QString& text) {
    auto* field = screen.findChild<QLineEdit*>(QString::fromLatin1(over));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(field, &dbl);
    auto* box = screen.findChild<QLineEdit*>(QString::fromLatin1(box_name));
    ASSERT_TRUE(box);
    ASSERT_FALSE(box->isHidden()) << box_name;
    box->setText(text);
    emit box->editingFinished();
    EXPECT_TRUE(box->isHidden());
}

}  // namespace

// A cashier confined to the cash box sees the label, his latest document, finds his documents by
// serial and leaf number but not another cashier's, seeks a cheque in the grid, and sees the
// settlement totals.
TEST_P(cheque_screen_test, a_confined_cashier_finds_his_documents_and_seeks_a_cheque) {
    treasury::cheque_store s(treasury_test::context(conn()));
    // A second cash box, which the cashier is not offered, holds a cheque of his second document.
    conn().exec(QStringLiteral("INSERT INTO nagad_bank (serial, bank, shoab, num_hasab, no_hasab, res_check, pay_check, "
                               "company) VALUES (9, 'صندوق دوم', '', '2', 2, 1, 1, 1)"));
    for (int seed = 1; seed <= 3; ++seed) {
        treasury::cheque_document d = treasury_test::sample_receipt(seed);
        d.pos = seed == 3 ? treasury_test::bank_account : treasury_test::cash_box;
        if (seed == 2) d.cheques[0].bank = 9;
        s.save(d);
    }
    conn().exec(QStringLiteral("INSERT INTO nagad_control_pos (no_sanad, carbar, bank, company, active) VALUES "
                               "('دريافت چک', ?, ?, 1, 0)"),
                {session.user_name, treasury_test::cash_box});
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    EXPECT_FALSE(field<QLabel>(screen, "mnagad_control_pos")->isHidden());
    EXPECT_TRUE(field<QLabel>(screen, "mnagad_control_center")->isHidden());
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("2"));  // the latest of his cash box
    auto* places = field<QComboBox>(screen, "pos_list");
    EXPECT_EQ(places->count(), 2);  // blank and his cash box
    EXPECT_EQ(places->itemText(1), cash_box_place);

    find_through(screen, "mserial", "mfind_sanad", QStringLiteral("3"));  // another cashier's
    EXPECT_EQ(said.notices.value(0), QStringLiteral("اين شماره سند وجود ندارد"));
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("2"));
    find_through(screen, "mserial", "mfind_sanad", QStringLiteral("1"));
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("1"));
    find_through(screen, "mbarg", "mfind_barg", QStringLiteral("2"));
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("2"));
    find_through(screen, "mbarg", "mfind_barg", QStringLiteral("9"));
    EXPECT_EQ(said.notices.value(1), QStringLiteral("اين شماره برگه وجود ندارد"));

    // The seek frame opens on the header of the cheque-number column and moves the grid.
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid1");
    ASSERT_EQ(grid->row_count(), 2);
    auto* frame = field<QWidget>(screen, "check_Frame");
    EXPECT_TRUE(frame->isHidden());
    test_db::click_header(grid, QStringLiteral("CHECK_NUMBER"));
    EXPECT_FALSE(frame->isHidden());
    auto* seek = field(screen, "seek_check");
    seek->setText(QStringLiteral("B2"));
    emit seek->editingFinished();
    EXPECT_TRUE(frame->isHidden());
    EXPECT_EQ(grid->current_row(), 1);

    // The history names the account a cheque went to, one he is not offered too.
    grid->set_current(0, QStringLiteral("CHECK_NUMBER"));
    auto* history = field<widgets::data_grid>(screen, "SSDBGrid2");
    ASSERT_EQ(history->row_count(), 1);
    EXPECT_EQ(history->text(0, QStringLiteral("hasab")), QStringLiteral("2,,صندوق دوم"));

    // The settlement totals of the document's links; a grid without rows leaves its box empty.
    EXPECT_FALSE(field(screen, "sum_zavlin")->text().isEmpty());
    EXPECT_EQ(field(screen, "sum__zavlin")->text(), QString());
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
}

// The issued cheque keeps its payment voucher, its collection voucher and its ledger book through
// a save made on the screen.
TEST_P(cheque_screen_test, an_issued_cheque_keeps_its_voucher_numbers_and_ledger_book_when_saved_again) {
    save_collected_payment();
    treasury::cheque_screen screen(session, treasury::cheque_payment_kind);
    EXPECT_EQ(field(screen, "list_hasab_sanad")->text(), QStringLiteral("77"));
    EXPECT_EQ(field(screen, "list_hasab_sanad1")->text(), QStringLiteral("78"));
    EXPECT_EQ(field(screen, "mdaftar")->text(), QStringLiteral("5"));
    EXPECT_FALSE(field(screen, "list_hasab_sanad1")->isReadOnly());
    field(screen, "mdaftar")->setText(QStringLiteral("6"));
    click(screen, "m_update");
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"),
                    QStringLiteral("no_sanad = 4 AND hasab = 77 AND vosol_hasab = 78 AND daftar = 6")),
              1);
    // The collection voucher that the company does not hold is said so.
    click(screen, "SSCommand8");
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" اين شماره سند وجود ندارد "));
}

// The voucher and ledger-book numbers of an issued cheque are whole numbers: their boxes take
// digits only, and a text that still holds something else (a fraction, a pasted word) is refused
// at the save with the focus on its box, never stored as 0.
TEST_P(cheque_screen_test, a_voucher_or_book_number_that_is_no_whole_number_is_refused_not_stored_as_zero) {
    save_collected_payment();
    treasury::cheque_screen screen(session, treasury::cheque_payment_kind);
    const char* stored = "no_sanad = 4 AND hasab = 77 AND vosol_hasab = 78 AND daftar = 5";
    for (const char* name : {"list_hasab_sanad", "list_hasab_sanad1", "mdaftar"}) {
        auto* box = field(screen, name);
        const QString was = box->text();
        box->setText(QStringLiteral("12"));
        box->setCursorPosition(2);
        QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
        QCoreApplication::sendEvent(box, &point);
        // The book number takes the keys of a number (a point among them); the vouchers digits.
        const bool book = QLatin1String(name) == QLatin1String("mdaftar");
        EXPECT_EQ(box->text(), book ? QStringLiteral("12.") : QStringLiteral("12")) << name;
        for (const QString& bad : {QStringLiteral("12.5"), QStringLiteral("7x")}) {
            SCOPED_TRACE(std::string(name) + " " + bad.toStdString());
            box->setText(bad);
            said.messages.clear();
            click(screen, "m_update");
            EXPECT_EQ(said.messages, QStringList{QStringLiteral(" عدد وارد شده معتبر نيست ")});
            EXPECT_EQ(screen.focusWidget(), box);
            EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QString::fromLatin1(stored)), 1);
        }
        box->setText(was);
    }
}

// The issued-cheque screen saved again keeps the settlement rows it shows none of (those of a
// cheque passed on) and writes back both references of a row that holds a sale and a purchase,
// which both invoice grids list, while its two lines agree.
TEST_P(cheque_screen_test, an_issued_cheque_saved_again_keeps_the_links_it_does_not_show_whole) {
    treasury::cheque_store s(treasury_test::context(conn()));
    treasury::cheque_document d = treasury_test::sample_payment(1);
    d.links.clear();
    s.save(d);
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad_factor (serial, no_sanad, zavlin, kharid, amount, number_check, "
                               "\"year\", no_kharid_zavlin, vagozar, company) VALUES "
                               "(1, 4, 'F9', '', 500, 'P1', 0, 0, 1, 1), (1, 8, '', '4', 600, 'P1', 0, 0, 1, 1), "
                               "(1, 4, 'F9', '12', 700, 'P1', -1, -1, 0, 1)"));
    treasury::cheque_screen screen(session, treasury::cheque_payment_kind);
    auto* sales = field<widgets::data_grid>(screen, "SSDBGrid4");
    auto* purchases = field<widgets::data_grid>(screen, "SSDBGrid5");
    ASSERT_EQ(sales->row_count(), 1);
    ASSERT_EQ(purchases->row_count(), 1);
    EXPECT_EQ(sales->text(0, QStringLiteral("money")).remove(u','), QStringLiteral("700"));
    EXPECT_EQ(purchases->text(0, QStringLiteral("NAME")), QStringLiteral("12"));
    sales->set_text(0, QStringLiteral("money"), QStringLiteral("800"));
    purchases->set_text(0, QStringLiteral("money"), QStringLiteral("800"));
    click(screen, "m_update");
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor")), 3);
    const struct {
        const char* where;
    } kept[] = {
        {"no_sanad = 4 AND zavlin = 'F9' AND kharid = '' AND amount = 500 AND vagozar = 1 AND number_check = 'P1'"},
        {"no_sanad = 8 AND zavlin = '' AND kharid = '4' AND amount = 600 AND vagozar = 1 AND number_check = 'P1'"},
        {"no_sanad = 4 AND zavlin = 'F9' AND kharid = '12' AND amount = 800 AND vagozar = 0 AND \"year\" = -1 AND "
         "no_kharid_zavlin = -1"},
    };
    for (const auto& k : kept)
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor"), QString::fromLatin1(k.where)), 1) << k.where;
}

// A settlement row naming both a sale and a purchase whose two lines came apart goes back as two
// rows, each naming its own invoice; one whose purchase line was removed names the sale alone; a
// row naming neither is listed in no grid, and the save keeps no row that names no invoice.
TEST_P(cheque_screen_test, a_row_naming_a_sale_and_a_purchase_follows_its_two_lines) {
    treasury::cheque_store s(treasury_test::context(conn()));
    treasury::cheque_document d = treasury_test::sample_payment(1);
    d.links.clear();
    s.save(d);
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad_factor (serial, no_sanad, zavlin, kharid, amount, number_check, "
                               "\"year\", no_kharid_zavlin, vagozar, company) VALUES "
                               "(1, 4, 'F9', '12', 700, 'P1', -1, 0, 0, 1), (1, 4, 'F8', '13', 300, 'P1', -1, 0, 0, 1), "
                               "(1, 4, '', '', 50, 'P1', -1, 0, 0, 1)"));
    treasury::cheque_screen screen(session, treasury::cheque_payment_kind);
    auto* sales = field<widgets::data_grid>(screen, "SSDBGrid4");
    auto* purchases = field<widgets::data_grid>(screen, "SSDBGrid5");
    ASSERT_EQ(sales->row_count(), 2);
    ASSERT_EQ(purchases->row_count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(sales->text(i, QStringLiteral("NAME")).isEmpty());
        EXPECT_FALSE(purchases->text(i, QStringLiteral("NAME")).isEmpty());
    }
    const int f9 = sales->text(0, QStringLiteral("NAME")) == QLatin1String("F9") ? 0 : 1;
    const int p13 = purchases->text(0, QStringLiteral("NAME")) == QLatin1String("13") ? 0 : 1;
    sales->set_text(f9, QStringLiteral("money"), QStringLiteral("650"));
    purchases->remove_row(p13);
    click(screen, "m_update");
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor")), 3);
    for (const char* where : {"zavlin = 'F9' AND kharid = '' AND amount = 650", "zavlin = '' AND kharid = '12' AND amount = 700",
                              "zavlin = 'F8' AND kharid = '' AND amount = 300"})
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor"),
                        QStringLiteral("no_sanad = 4 AND number_check = 'P1' AND ") + QString::fromLatin1(where)),
                  1)
            << where;
}

// A column width the user saved for a grid of a cheque screen survives the screen's opening,
// its first showing with a zoom and its closing, however the screen is opened; the same holds
// on the received-cheque screen.
TEST_P(cheque_screen_test, a_saved_grid_layout_survives_opening_and_closing_the_cheque_screens) {
    QTemporaryDir folder;
    session.layout_report_folder = folder.path();
    // The issued-cheque screen keeps a saved layout for its list only, the received-cheque screen
    // for its settlement grids too.
    const struct {
        int kind;
        const char* file;
        const char* grid;
        const char* column;
    } screens[] = {{treasury::cheque_payment_kind, "nagad_sanad_pay_check2.grd", "SSDBGrid3", "money_pay"},
                   {treasury::cheque_receipt_kind, "nagad_sanad_res_check3.grd", "SSDBGrid4", "money"}};
    for (const auto& c : screens) {
        SCOPED_TRACE(c.file);
        const QString file = QDir(folder.path()).filePath(QString::fromLatin1(c.file));
        const QString column = QString::fromLatin1(c.column);
        {
            treasury::cheque_screen screen(session, c.kind);
            resize_form_controls(&screen, 25, folder.path());
        }
        widgets::grid_layout saved;
        ASSERT_TRUE(widgets::grid_layout_file::read(file, saved));
        bool changed = false;
        for (auto& col : saved.columns)
            if (col.name == column) col.width = 333, changed = true;
        ASSERT_TRUE(changed);
        ASSERT_TRUE(widgets::grid_layout_file::write(file, saved));
        {
            treasury::cheque_screen screen(session, c.kind);
            resize_form_controls(&screen, 25, folder.path());
            EXPECT_EQ(field<widgets::data_grid>(screen, c.grid)->column(column).width, 333);
        }
        widgets::grid_layout after;
        ASSERT_TRUE(widgets::grid_layout_file::read(file, after));
        int width = 0;
        for (const auto& col : after.columns)
            if (col.name == column) width = col.width;
        EXPECT_EQ(width, 333);
    }
    const QStringList written = QDir(folder.path()).entryList({u"nagad_sanad_pay_check*"_s}, QDir::Files);
    EXPECT_EQ(written, QStringList{u"nagad_sanad_pay_check2.grd"_s});
}

// The received cheques keep saved layouts for seven grids, each in its file; the statement,
// petty-cash and referral grids keep none.
TEST_P(cheque_screen_test, the_received_cheques_keep_the_layouts_of_seven_grids) {
    QTemporaryDir folder;
    session.layout_report_folder = folder.path();
    {
        treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
        resize_form_controls(&screen, 25, folder.path());
    }
    QStringList files = QDir(folder.path()).entryList({u"nagad_sanad_res_check*.grd"_s}, QDir::Files);
    files.sort();
    EXPECT_EQ(files, (QStringList{u"nagad_sanad_res_check.grd"_s, u"nagad_sanad_res_check1.grd"_s,
                                  u"nagad_sanad_res_check2.grd"_s, u"nagad_sanad_res_check3.grd"_s,
                                  u"nagad_sanad_res_check4.grd"_s, u"nagad_sanad_res_check6.grd"_s,
                                  u"nagad_sanad_res_check7.grd"_s}));
}

// The search list: the issued list carries the received list's cheque columns hidden, the received
// list shows the voucher under `hasab_sanad`, the other city under `hamel` and keeps the state's
// code hidden; each search takes the saved layout again, and leaves the tab where it is; an empty
// voucher box of the collection reads 0; the received list emptied empties the due date's end.
TEST_P(cheque_screen_test, the_search_list_shows_its_columns_and_takes_its_saved_layout_at_each_search) {
    QTemporaryDir folder;
    session.layout_report_folder = folder.path();
    treasury::cheque_store s(treasury_test::context(conn()));
    treasury::cheque_document received = treasury_test::sample_receipt(1);
    received.cheques[0].out_of_city = true;
    s.save(received);
    conn().exec(u"UPDATE nagad_sanad SET hasab = 41 WHERE no_sanad = 3"_s);
    treasury::cheque_document issued = treasury_test::sample_payment(1);
    issued.hamel = true;
    s.save(issued);
    for (int kind : {treasury::cheque_receipt_kind, treasury::cheque_payment_kind}) {
        SCOPED_TRACE(kind);
        const bool receipt = kind == treasury::cheque_receipt_kind;
        treasury::cheque_screen screen(session, kind);
        auto* tabs = field<QTabWidget>(screen, "SSTab1");
        auto* results = field<widgets::data_grid>(screen, "SSDBGrid3");
        const QString amount = receipt ? u"money_res"_s : u"money_pay"_s;
        EXPECT_EQ(results->column_name(0), amount);
        for (const char* hidden : {"money_res", "number_hasab", "check_hasab", "shoab_hasab", "bank_hasab"})
            EXPECT_EQ(results->column(QString::fromLatin1(hidden)).visible, receipt) << hidden;
        EXPECT_EQ(results->column_index(u"situation"_s) >= 0, receipt);
        if (receipt) {
            EXPECT_FALSE(results->column(u"situation"_s).visible);
        }
        EXPECT_LT(results->column_index(u"hasab"_s), 0);
        EXPECT_LT(results->column_index(u"out_of_city"_s), 0);
        click(screen, "m_calc");
        EXPECT_EQ(tabs->currentIndex(), 0);
        ASSERT_GE(results->row_count(), 1);
        EXPECT_EQ(results->text(0, u"hamel"_s).trimmed(), u"1"_s);
        if (receipt) {
            EXPECT_EQ(results->text(0, u"hasab_sanad"_s).trimmed(), u"41"_s);
            EXPECT_EQ(results->text(0, u"situation"_s).trimmed(), u"1"_s);
        } else {
            EXPECT_EQ(field(screen, "mhasab1_1")->text(), u"0"_s);
            EXPECT_EQ(results->text(0, u"bank_hasab"_s).trimmed(), u"ملي"_s);
        }
        // A width changed by hand gives way to the saved one at the next search.
        const int saved = results->column(amount).width;
        results->set_column_width(amount, saved + 77);
        click(screen, "m_calc");
        EXPECT_EQ(results->column(amount).width, saved);
        // A search finding nothing: the received list empties the end of the due-date range.
        auto* due_from = field<widgets::jalali_date_edit>(screen, "mresead_date1");
        auto* due_to = field<widgets::jalali_date_edit>(screen, "mresead_date2");
        due_from->set_date_text(u"1390/01/01"_s);
        due_to->set_date_text(u"1390/01/02"_s);
        click(screen, "m_calc");
        EXPECT_EQ(results->row_count(), 0);
        EXPECT_EQ(due_to->date_text() == u"1390/01/02"_s, !receipt);
        EXPECT_EQ(field<QLabel>(screen, "sum_sum_res")->text(), u"0"_s);
    }
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
}

// With automatic finalising and a document of the kind not final, the warning comes before the
// writes: a save refused after it (dated before the last document) still shows it and leaves
// automatic finalising off, so the next save neither warns again nor finalises.
TEST_P(cheque_screen_test, the_automatic_finalising_warning_comes_before_a_refused_save_and_stays_off) {
    conn().exec(u"UPDATE nagad_setup SET auto_final = 1, control_date = 1 WHERE company = 1"_s);
    treasury::cheque_store s(treasury_test::context(conn()));
    s.save(treasury_test::sample_payment(5));  // dated 1403/05/06
    conn().exec(u"UPDATE nagad_sanad SET \"final\" = '0' WHERE no_sanad = 4"_s);
    treasury::cheque_screen screen(session, treasury::cheque_payment_kind);
    click(screen, "m_append");
    auto* date = field<widgets::jalali_date_edit>(screen, "mdate");
    date->set_date_text(u"1403/05/01"_s);
    field(screen, "mperson_code")->setText(u"2002"_s);
    choose(screen, "bank_list", u"200,بازار,ملي"_s);
    field(screen, "mmoney_pay")->setText(u"750000"_s);
    field(screen, "mnumber_check")->setText(u"P-9"_s);
    field<widgets::jalali_date_edit>(screen, "mresead_date")->set_date_text(u"1403/07/01"_s);
    said.messages.clear();
    click(screen, "m_update");
    ASSERT_EQ(said.messages.size(), 2) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(said.messages.value(0),
              u" شماره سند "_s + u"1"_s + u" قطعي نشده است .... قطعي نمودن خودکار امکان پذير نيست "_s);
    EXPECT_EQ(count(conn(), u"nagad_sanad"_s), 1);
    said.messages.clear();
    date->set_date_text(u"1403/05/20"_s);
    click(screen, "m_update");
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(conn(), u"nagad_sanad"_s, u"no_sanad = 4 AND check_hasab = 'P-9' AND \"final\" = '0'"_s), 1);
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
}

// The approval marks follow their rights; once the screen was cleared for no document they stay
// disabled for the documents shown after, until a new document is begun.
TEST_P(cheque_screen_test, the_approval_marks_stay_disabled_after_a_clearing_until_a_new_document) {
    session.rights << u"MENU_NAGAD_CONTROL_RED"_s << u"MENU_NAGAD_CONTROL_GREEN"_s;
    for (int kind : {treasury::cheque_receipt_kind, treasury::cheque_payment_kind}) {
        SCOPED_TRACE(kind);
        conn().exec(u"DELETE FROM nagad_sanad"_s);
        treasury::cheque_store s(treasury_test::context(conn()));
        const auto sample = [kind](int seed) {
            return kind == treasury::cheque_receipt_kind ? treasury_test::sample_receipt(seed)
                                                         : treasury_test::sample_payment(seed);
        };
        s.save(sample(1));
        {
            treasury::cheque_screen screen(session, kind);  // shows document 1
            EXPECT_TRUE(field<QCheckBox>(screen, "mcontrol_red")->isEnabled());
        }
        conn().exec(u"DELETE FROM nagad_sanad"_s);
        treasury::cheque_screen screen(session, kind);  // nothing to show: cleared
        s.save(sample(1));
        screen.show_serial(1);  // as another screen opens it
        ASSERT_EQ(screen.shown_serial(), 1);
        for (const char* mark : {"mcontrol_red", "mcontrol_green"})
            EXPECT_FALSE(field<QCheckBox>(screen, mark)->isEnabled()) << mark;
        click(screen, "m_append");
        EXPECT_TRUE(field<QCheckBox>(screen, "mcontrol_red")->isEnabled());
        click(screen, "m_cancel");
        ASSERT_EQ(screen.shown_serial(), 1);
        for (const char* mark : {"mcontrol_red", "mcontrol_green"})
            EXPECT_TRUE(field<QCheckBox>(screen, mark)->isEnabled()) << mark;
    }
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
}

// The issued entry screen: the cheque's boxes stand in the document frame, the collection and
// the cancelled mark in frames of their own, and the inner tabs come in their order.
TEST_P(cheque_screen_test, the_issued_entry_screen_holds_the_cheque_in_its_document_frame) {
    treasury::cheque_screen screen(session, treasury::cheque_payment_kind);
    const auto in_frame = [&](const char* name, const char* frame) {
        auto* w = screen.findChild<QWidget*>(QString::fromLatin1(name));
        auto* f = screen.findChild<QWidget*>(QString::fromLatin1(frame));
        return w && f && f->isAncestorOf(w);
    };
    for (const char* name : {"mmoney_pay", "mnumber_check", "mresead_date", "list_hasab_sanad", "SSCommand3", "mhamel"})
        EXPECT_TRUE(in_frame(name, "SSFrame5")) << name;
    for (const char* name : {"mvosol", "mreturn", "mvosol_date", "msorat_bank", "list_hasab_sanad1", "SSCommand8"})
        EXPECT_TRUE(in_frame(name, "SSFrame6")) << name;
    EXPECT_TRUE(in_frame("mbatel", "SSFrame4"));
    for (const char* name : {"mother", "mdaftar", "mtahvil", "mcontrol_red", "mcontrol_green", "moein_list"})
        EXPECT_TRUE(in_frame(name, "SSFrame2")) << name;
    for (const char* name : {"center_list", "projeh_list", "mgharar", "sorat_list"})
        EXPECT_TRUE(in_frame(name, "SSFrame3")) << name;
    EXPECT_TRUE(in_frame("mattach", "Picture1"));
    auto* inner = field<QTabWidget>(screen, "SSTab2");
    QStringList tabs;
    for (int i = 0; i < inner->count(); ++i) tabs << inner->tabText(i);
    EXPECT_EQ(tabs, (QStringList{u"اطلاعات پايه "_s, u"صورت وضعيت و تنخواه"_s, u"فاکتورهاي خريد و فروش"_s,
                                 u"اتوماسيون و اطلاعات ثبت"_s}));
    EXPECT_EQ(screen.findChild<QTabWidget*>(u"SSTab3"_s), nullptr);
}

// A final document saved again by a user who may change final documents stays final: the mark
// the screen showed is the mark it writes back.
TEST_P(cheque_screen_test, a_final_cheque_document_saved_again_stays_final) {
    session.rights << QStringLiteral("MENU_NAGAD_UPDATEABLE_FINAL");
    treasury::cheque_store s(treasury_test::context(conn()));
    s.save(treasury_test::sample_payment(1));
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET \"final\" = '1' WHERE no_sanad = 4"));
    treasury::cheque_screen screen(session, treasury::cheque_payment_kind);
    ASSERT_EQ(screen.shown_serial(), 1);
    field(screen, "mdaftar")->setText(QStringLiteral("6"));
    click(screen, "m_update");
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 4 AND daftar = 6")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 4 AND \"final\" = '1'")), 1);
}

// A new document keeps the date shown, or takes today's; it keeps the person and description
// (and the receiving place, or the amount and due date) unless the settings clear them; a payment
// keeps its bank account either way.
TEST_P(cheque_screen_test, a_new_document_keeps_what_the_settings_keep_of_the_one_shown) {
    struct row {
        int kind;
        int clear;
        int add_new_date;
    };
    for (const row& r : {row{treasury::cheque_receipt_kind, 0, 1}, row{treasury::cheque_receipt_kind, 1, 2},
                         row{treasury::cheque_payment_kind, 0, 2}, row{treasury::cheque_payment_kind, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << r.kind << " clear " << r.clear << " date " << r.add_new_date);
        const bool receipt = r.kind == treasury::cheque_receipt_kind;
        conn().exec(QStringLiteral("DELETE FROM nagad_sanad"));
        conn().exec(QStringLiteral("UPDATE nagad_setup SET clear_res_check = ?, clear_pay_check = ?, add_new_date = ?"),
                    {r.clear, r.clear, r.add_new_date});
        treasury::cheque_store s(treasury_test::context(conn()));
        s.save(receipt ? treasury_test::sample_receipt(1) : treasury_test::sample_payment(1));
        treasury::cheque_screen screen(session, r.kind);
        ASSERT_EQ(screen.shown_serial(), 1);
        const QString account = field<QComboBox>(screen, receipt ? "pos_list" : "bank_list")->currentText();
        ASSERT_FALSE(account.isEmpty());
        click(screen, "m_append");
        EXPECT_EQ(field<widgets::jalali_date_edit>(screen, "mdate")->date_text(),
                  r.add_new_date == 2 ? session.today : QStringLiteral("1403/05/02"));
        const bool kept = r.clear == 0;
        EXPECT_EQ(field(screen, "mperson_code")->text(), kept ? (receipt ? u"1001"_s : u"2002"_s) : u"0"_s);
        EXPECT_EQ(field<QComboBox>(screen, "mbabat")->currentText(),
                  kept ? (receipt ? u"بابت فاکتور 1"_s : u"پرداخت 1"_s) : QString());
        EXPECT_EQ(field<QComboBox>(screen, receipt ? "pos_list" : "bank_list")->currentText(),
                  kept || !receipt ? account : QString());
        if (!receipt) {
            EXPECT_EQ(field(screen, "mmoney_pay")->text().remove(QLatin1Char(',')), kept ? u"3000"_s : QString());
            EXPECT_EQ(field<widgets::jalali_date_edit>(screen, "mresead_date")->date_text(),
                      kept ? u"1403/07/01"_s : u"    /  /  "_s);
        }
        EXPECT_TRUE(field(screen, "mserial")->text().isEmpty());
    }
}

// The screens act on the settings as they stood when they opened: the approval lock and the
// clearing of a new document changed meanwhile take effect from the next opening.
TEST_P(cheque_screen_test, a_setting_changed_while_the_screen_is_open_acts_from_its_next_opening) {
    for (int kind : {treasury::cheque_receipt_kind, treasury::cheque_payment_kind}) {
        SCOPED_TRACE(kind);
        const bool receipt = kind == treasury::cheque_receipt_kind;
        conn().exec(u"DELETE FROM nagad_sanad"_s);
        conn().exec(u"UPDATE nagad_setup SET control_green = 0, clear_res_check = 0, clear_pay_check = 0"_s);
        treasury::cheque_document d = receipt ? treasury_test::sample_receipt(1) : treasury_test::sample_payment(1);
        d.links.clear();
        treasury::cheque_store(treasury_test::context(conn())).save(d);
        conn().exec(u"UPDATE nagad_sanad SET control_red = 1"_s);
        const QString person = receipt ? u"1001"_s : u"2002"_s;
        {
            treasury::cheque_screen screen(session, kind);
            ASSERT_EQ(screen.shown_serial(), 1);
            conn().exec(u"UPDATE nagad_setup SET control_green = 1, clear_res_check = 1, clear_pay_check = 1"_s);
            said.messages.clear();
            click(screen, "m_update");
            EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
            click(screen, "m_append");
            EXPECT_EQ(field(screen, "mperson_code")->text(), person);
        }
        treasury::cheque_screen screen(session, kind);
        ASSERT_EQ(screen.shown_serial(), 1);
        said.messages.clear();
        click(screen, "m_update");
        EXPECT_TRUE(said.messages.value(0).startsWith(u" سند تاييد كنترل شده است"_s)) << said.messages.value(0).toStdString();
        click(screen, "m_append");
        EXPECT_EQ(field(screen, "mperson_code")->text(), u"0"_s);
    }
}

// A document another user deleted meanwhile, which the clerk agrees to save as new, stays a new
// document when a later step refuses it: the next attempt does not ask again.
TEST_P(cheque_screen_test, a_document_agreed_to_be_saved_as_new_stays_new_after_a_refusal) {
    // Document 2 is dated before document 1; under the date order a new one may not be.
    treasury::cheque_store s(treasury_test::context(conn()));
    for (int seed : {5, 2}) {
        treasury::cheque_document d = treasury_test::sample_receipt(seed);
        d.links.clear();
        s.save(d);
    }
    conn().exec(u"UPDATE nagad_setup SET control_date = 1"_s);
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    ASSERT_EQ(screen.shown_serial(), 2);
    conn().exec(u"DELETE FROM nagad_sanad WHERE serial = 2"_s);
    said.answers = {true};
    click(screen, "m_update");
    EXPECT_EQ(said.questions.size(), 1);
    EXPECT_FALSE(said.messages.isEmpty());
    EXPECT_TRUE(screen.adding());
    said.messages.clear();
    click(screen, "m_update");
    EXPECT_EQ(said.questions.size(), 1);
    EXPECT_FALSE(said.messages.isEmpty());
    EXPECT_EQ(count(conn(), u"nagad_sanad"_s, u"serial = 2"_s), 0);
}

// Each activation applies the rights again: the delete button follows the delete right in every
// state, the picture save the update right; the statement and petty-cash list buttons are hidden.
// The action log has its fourth, empty column.
TEST_P(cheque_screen_test, activation_applies_the_rights_and_hides_the_list_buttons) {
    for (int kind : {treasury::cheque_receipt_kind, treasury::cheque_payment_kind}) {
        for (bool may_update : {true, false}) {
            SCOPED_TRACE(testing::Message() << kind << " " << may_update);
            conn().exec(u"DELETE FROM nagad_sanad"_s);
            treasury::cheque_document d =
                kind == treasury::cheque_receipt_kind ? treasury_test::sample_receipt(1) : treasury_test::sample_payment(1);
            d.links.clear();
            treasury::cheque_store(treasury_test::context(conn())).save(d);
            session.rights = {u"MENU_NAGAD_DELETEABLE"_s};
            if (may_update) session.rights << u"MENU_NAGAD_UPDATEABLE"_s;
            treasury::cheque_screen screen(session, kind);
            ASSERT_EQ(screen.shown_serial(), 1);
            screen.show();
            screen.activateWindow();
            for (int i = 0; i < 100 && QApplication::activeWindow() != &screen; ++i)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            ASSERT_EQ(QApplication::activeWindow(), &screen);
            EXPECT_TRUE(field<QPushButton>(screen, "m_delete")->isEnabled());
            EXPECT_EQ(field<QPushButton>(screen, "picture_save")->isEnabled(), may_update);
            for (const char* name : {"sorat_hasab", "tankhah_hasab"}) EXPECT_TRUE(field<QWidget>(screen, name)->isHidden()) << name;
            auto* log = field<widgets::data_grid>(screen, "history");
            EXPECT_EQ(log->column_names(), (QStringList{u"carbar"_s, u"amal"_s, u"zaman"_s, u"aa"_s}));
            EXPECT_EQ(log->column(u"aa"_s).caption, QString());
            if (!may_update) continue;
            click(screen, "m_append");
            EXPECT_TRUE(field<QPushButton>(screen, "m_delete")->isEnabled());
        }
    }
}

// The received cheques' entry page: the cancelled mark in its own frame, the referral button and
// the cashier label on the cheque page, the header's picture button; no voucher button beside the
// voucher box (the issued cheque's has one).
TEST_P(cheque_screen_test, the_received_cheques_entry_page_holds_its_frames_and_buttons) {
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    EXPECT_TRUE(field<QWidget>(screen, "SSFrame2")->isAncestorOf(field<QWidget>(screen, "mbatel")));
    QWidget* cheques = field<QTabWidget>(screen, "SSTab2")->widget(0);
    for (const char* name : {"m_auto", "mnagad_control_pos", "SSDBGrid1", "mcontrol_red", "sum_money"})
        EXPECT_TRUE(cheques->isAncestorOf(field<QWidget>(screen, name))) << name;
    EXPECT_FALSE(cheques->isAncestorOf(field<QWidget>(screen, "mbatel")));
    EXPECT_TRUE(field<QWidget>(screen, "SSFrame4")->isAncestorOf(field<QWidget>(screen, "image1")));
    for (const char* name : {"center_list", "projeh_list", "mgharar", "list_hasab_sanad"})
        EXPECT_TRUE(field<QWidget>(screen, "SSFrame1")->isAncestorOf(field<QWidget>(screen, name))) << name;
    for (const char* name : {"sorat_list", "mno_dollar", "mdollar_res", "mdollar_change", "msorat"})
        EXPECT_TRUE(field<QWidget>(screen, "SSFrame6")->isAncestorOf(field<QWidget>(screen, name))) << name;
    EXPECT_EQ(screen.findChild<QWidget*>(u"SSCommand3"_s), nullptr);
    treasury::cheque_screen payment(session, treasury::cheque_payment_kind);
    EXPECT_NE(payment.findChild<QWidget*>(u"SSCommand3"_s), nullptr);
}

TEST(cheque_seek, the_grid_moves_to_the_first_cheque_of_the_number_or_to_its_last_row) {
    const QStringList numbers{QStringLiteral("A1"), QStringLiteral(" B2 "), QStringLiteral("B2")};
    struct case_ {
        int current;
        const char* typed;
        int row;
    };
    for (const case_& c : {case_{0, "", -1}, case_{0, "A1", -1}, case_{0, "B2", 1}, case_{2, " b2", 2},
                           case_{1, "B2", -1}, case_{0, "Z9", 2}})
        EXPECT_EQ(treasury::seek_cheque_row(numbers, c.current, QString::fromLatin1(c.typed)), c.row)
            << c.current << " " << c.typed;
    EXPECT_EQ(treasury::seek_cheque_row({}, -1, QStringLiteral("A1")), -1);
}

// The cheque numbers a received document's settlement grids offer: the cheques passed on for the
// grids of the endorsee, the others elsewhere; a number the list does not hold is refused. The list
// buttons only test the report right.
TEST_P(cheque_screen_test, the_settlement_grids_offer_the_documents_cheques_by_their_state) {
    treasury::cheque_store(treasury_test::context(conn())).save(treasury_test::sample_receipt(1));
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    auto lists_of = [&](const char* grid) {
        for (auto* l : screen.findChildren<widgets::grid_drop_down*>(QStringLiteral("check_list")))
            if (l->parent()->objectName() == QLatin1String(grid)) return l;
        return static_cast<widgets::grid_drop_down*>(nullptr);
    };
    auto* own = lists_of("SSDBGrid4");
    auto* passed = lists_of("SSDBGrid7");
    ASSERT_TRUE(own && passed);
    emit own->opened();
    EXPECT_TRUE(own->validate(QStringLiteral(" A1 ")));
    EXPECT_TRUE(own->validate(QString()));
    EXPECT_FALSE(own->validate(QStringLiteral("Z9")));
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    emit passed->opened();  // no cheque of the document is passed on
    EXPECT_FALSE(passed->validate(QStringLiteral("A1")));

    const QStringList states{QStringLiteral("چک نزد صندوق"), QStringLiteral("واگذارشده"),
                             QStringLiteral(" برگشتي واگذارشده "), QStringLiteral("وصول شده")};
    EXPECT_EQ(treasury::offered_cheques(states, false), (std::vector<int>{0, 3}));
    EXPECT_EQ(treasury::offered_cheques(states, true), (std::vector<int>{1, 2}));

    // Both stay hidden on the cheque screens, whichever kind, and are reached only by a click.
    for (const int kind : {treasury::cheque_receipt_kind, treasury::cheque_payment_kind}) {
        treasury::cheque_screen other(session, kind);
        for (const char* name : {"sorat_hasab", "tankhah_hasab"})
            EXPECT_TRUE(field<QPushButton>(other, name)->isHidden()) << kind << name;
    }
    said.notices.clear();
    click(screen, "tankhah_hasab");
    EXPECT_EQ(said.notices.value(0), QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ") + "\r" +
                                         QStringLiteral(" لطفا به فرم تعريف کاربر مراجعه نماييد "));
    conn().exec(QStringLiteral("INSERT INTO carbar_report (company, serial, name_report, name_latin) VALUES "
                               "(1, 1, 'صورت وضعيت تسويه نشده', 'nagad')"));
    said.notices.clear();
    click(screen, "sorat_hasab");
    EXPECT_TRUE(said.notices.isEmpty());
}

// Leaving an invoice grid counts its total and puts it back on its first row, while a statement
// grid stays on its row; opening a cheque list walks the cheque grid and leaves it on its first row.
TEST_P(cheque_screen_test, the_invoice_grids_and_the_cheque_grid_go_back_to_their_first_row) {
    treasury::cheque_store(treasury_test::context(conn())).save(treasury_test::sample_receipt(1));
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    const struct {
        const char* grid;
        int after;  // the row it stands on after it was left from row 1
    } cases[] = {{"SSDBGrid4", 0}, {"SSDBGrid5", 0}, {"SSDBGrid9", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        auto* grid = field<widgets::data_grid>(screen, c.grid);
        while (grid->row_count() < 2) grid->add_row({});
        grid->set_current(1, QStringLiteral("money"));
        emit grid->left();
        EXPECT_EQ(grid->current_row(), c.after);
    }
    auto* cheques = field<widgets::data_grid>(screen, "SSDBGrid1");
    ASSERT_GE(cheques->row_count(), 2);
    cheques->set_current(1, QStringLiteral("MONEY"));
    for (auto* l : screen.findChildren<widgets::grid_drop_down*>(QStringLiteral("check_list")))
        if (l->parent()->objectName() == QLatin1String("SSDBGrid4")) emit l->opened();
    EXPECT_EQ(cheques->current_row(), 0);
}

// The received screen of a user without confinement: the receiving places are the cash boxes, the
// search-tab person is a look-up that fills its code, the totals of a document without settlements
// show "0"; a confined cashier's search must name his account.
TEST_P(cheque_screen_test, receiving_places_search_pickers_and_settlement_totals_of_the_received_screen) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, name, hasab, company) VALUES ('1002', 'ديگري', '', 1)"));
    treasury::cheque_store s(treasury_test::context(conn()));
    s.save(treasury_test::sample_receipt(1));
    treasury::cheque_document bare = treasury_test::sample_receipt(2);
    bare.person = QStringLiteral("1002");
    bare.links.clear();
    s.save(bare);
    treasury::cheque_document invoices_only = treasury_test::sample_receipt(3);
    invoices_only.links.erase(invoices_only.links.begin() + 1);  // no statement
    s.save(invoices_only);
    {
        treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
        auto* places = field<QComboBox>(screen, "pos_list");
        ASSERT_EQ(places->count(), 2);  // blank and the one cash box
        EXPECT_EQ(places->itemText(1), cash_box_place);

        // Totals as loaded: document 3 has invoice links and no statement, document 2 none at all.
        const std::vector<std::pair<const char*, QString>> third = {
            {"sum_zavlin", QStringLiteral("500")}, {"sum_kharid", QString()}, {"sum__zavlin", QString()},
            {"sum__kharid", QString()}, {"sum_sorat", QStringLiteral("0")}, {"sum_tankhah", QStringLiteral("0")}};
        for (const auto& [name, text] : third) EXPECT_EQ(field(screen, name)->text(), text) << name;
        click(screen, "m_pre");
        ASSERT_EQ(field(screen, "mserial")->text(), QStringLiteral("2"));
        const std::vector<std::pair<const char*, QString>> second = {
            {"sum_zavlin", QStringLiteral("0")}, {"sum_kharid", QStringLiteral("0")}, {"sum__zavlin", QString()},
            {"sum__kharid", QString()}, {"sum_sorat", QStringLiteral("0")}, {"sum_tankhah", QStringLiteral("0")}};
        for (const auto& [name, text] : second) EXPECT_EQ(field(screen, name)->text(), text) << name;

        // The person filter is chosen from the list; a typed name not in it is refused.
        auto* person = field<widgets::lookup_combo>(screen, "person_list1");
        for (const char* name : {"center_list1", "projeh_list1", "person_list2"})
            EXPECT_NE(screen.findChild<widgets::lookup_combo*>(QString::fromLatin1(name)), nullptr) << name;
        ASSERT_TRUE(person->select_value(QStringLiteral("1002")));
        emit person->chosen(person->position());
        EXPECT_EQ(field(screen, "mperson_code1")->text(), QStringLiteral("1002"));
        click(screen, "m_calc");
        auto* results = field<widgets::data_grid>(screen, "SSDBGrid3");
        ASSERT_EQ(results->row_count(), 2);  // the two cheques of document 2
        EXPECT_EQ(results->text(0, QStringLiteral("serial")), QStringLiteral("2"));
        person->setEditText(QStringLiteral("نيست"));
        EXPECT_FALSE(person->leave());
        EXPECT_FALSE(said.messages.isEmpty());
        // Emptied, the box keeps its code but filters nothing; an emptied centre filter is "0"
        // and filters nothing either.
        person->setEditText(QString());
        EXPECT_TRUE(person->leave());
        EXPECT_EQ(field(screen, "mperson_code1")->text(), QStringLiteral("1002"));
        auto* centre = field<widgets::lookup_combo>(screen, "center_list1");
        centre->setEditText(QString());
        EXPECT_TRUE(centre->leave());
        EXPECT_EQ(field(screen, "mcenter_code1")->text(), QStringLiteral("0"));
        click(screen, "m_calc");
        EXPECT_EQ(results->row_count(), 6);
    }

    // A cashier's search is refused until it names his cash box.
    conn().exec(QStringLiteral("INSERT INTO nagad_control_pos (no_sanad, carbar, bank, company, active) VALUES "
                               "('دريافت چک', ?, ?, 1, 0)"),
                {session.user_name, treasury_test::cash_box});
    said.messages.clear();
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    click(screen, "m_calc");
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" حساب مشخص نشده است ..... حساب بايد مشخص گردد "));
    auto* results = field<widgets::data_grid>(screen, "SSDBGrid3");
    EXPECT_EQ(results->row_count(), 0);
    choose(screen, "bank_list1", cash_box_text);
    said.messages.clear();
    click(screen, "m_calc");
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(results->row_count(), 6);
}

// A shown document keeps each cheque on its own account although another account reads alike but
// for an empty part, and an endorsed cheque shows its endorsee's name, so that leaving that cell
// keeps the endorsee and the document saves again unchanged.
TEST_P(cheque_screen_test, a_shown_cheque_keeps_its_look_alike_account_and_its_endorsee) {
    conn().exec(QStringLiteral("INSERT INTO nagad_bank (serial, bank, shoab, num_hasab, no_hasab, company) "
                               "VALUES (7, '', 'صندوق', '1', 1, 1)"));
    treasury::cheque_document d = treasury_test::sample_receipt(1);
    d.cheques[0].situation = 7;
    d.cheques[0].person_trans = QStringLiteral("1001");
    d.cheques[0].babat_trans = QStringLiteral("واگذاري");
    d.cheques[1].bank = 7;  // sent for collection: a bank account
    d.links.clear();
    treasury::cheque_store(treasury_test::context(conn())).save(d);

    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    ASSERT_EQ(screen.shown_serial(), 1);
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid1");
    ASSERT_EQ(grid->row_count(), 2);
    EXPECT_EQ(grid->text(0, QStringLiteral("hasab")), cash_box_text);
    EXPECT_EQ(grid->text(1, QStringLiteral("hasab")), QStringLiteral("1,صندوق,"));
    // The receiving place reads bank, branch and number.
    EXPECT_EQ(field(screen, "mpos")->text(), cash_box_place);
    EXPECT_EQ(field<QComboBox>(screen, "pos_list")->currentText(), cash_box_place);
    EXPECT_EQ(grid->text(0, QStringLiteral("person_trans")), QStringLiteral("نمونه"));

    grid->set_current(0, QStringLiteral("person_trans"));
    auto* endorsee = field<widgets::grid_drop_down>(screen, "person_dropdown");
    EXPECT_TRUE(endorsee->validate(grid->text(0, QStringLiteral("person_trans"))));
    EXPECT_EQ(grid->text(0, QStringLiteral("person_code_trans")), QStringLiteral("1001"));

    click(screen, "m_update");
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("check_hasab = 'A1' AND bank = 1 AND "
                                                                          "person_trans = '1001'")),
              1);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("check_hasab = 'B1' AND bank = 7")), 1);
}

// A received document shows its stored values as stored, zeros included: the ledger book and the
// voucher of each cheque, the currency amount; the hidden cells hold the account's serial and no
// state change yet.
TEST_P(cheque_screen_test, a_shown_received_document_shows_its_zero_values) {
    treasury::cheque_store(treasury_test::context(conn())).save(treasury_test::sample_receipt(1));
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    ASSERT_EQ(screen.shown_serial(), 1);
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid1");
    ASSERT_EQ(grid->row_count(), 2);
    EXPECT_EQ(grid->text(0, u"daftar"_s), u"0"_s);
    EXPECT_EQ(grid->text(0, u"sanad"_s), u"0"_s);
    EXPECT_EQ(grid->text(0, u"hasab_code"_s), QString::number(treasury_test::cash_box));
    EXPECT_EQ(grid->text(0, u"situation_copy"_s), QString());
    EXPECT_EQ(field(screen, "mdollar_res")->text(), u"0.0"_s);
    auto* history = field<widgets::data_grid>(screen, "SSDBGrid2");
    ASSERT_GE(history->row_count(), 1);
    EXPECT_EQ(history->text(0, u"sanad"_s), u"0"_s);
    EXPECT_FALSE(history->column(u"bank"_s).visible);
}

// An issued cheque's "وصول شده" shows the stored collected mark, whatever the state says, and
// "برگشتي" the returned state.
TEST_P(cheque_screen_test, an_issued_cheque_shows_its_stored_collected_mark) {
    save_collected_payment();
    struct shown_case {
        int vosol, situation;
        bool collected, returned;
    };
    for (const shown_case& c : {shown_case{1, 3, true, false}, shown_case{0, 3, false, false},
                                shown_case{1, 0, true, false}, shown_case{0, 4, false, true}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.vosol).arg(c.situation).toStdString());
        conn().exec(QStringLiteral("UPDATE nagad_sanad SET vosol = ?, situation = ? WHERE no_sanad = 4"),
                    {c.vosol, c.situation});
        treasury::cheque_screen screen(session, treasury::cheque_payment_kind);
        ASSERT_EQ(screen.shown_serial(), 1);
        EXPECT_EQ(field<QCheckBox>(screen, "mvosol")->isChecked(), c.collected);
        EXPECT_EQ(field<QCheckBox>(screen, "mreturn")->isChecked(), c.returned);
    }
}

// F9 in the cheque grid narrows the endorsee list to the names holding the row's words; once the
// list closes it holds every person again.
TEST_P(cheque_screen_test, the_endorsee_list_shows_every_person_again_once_closed) {
    conn().exec(
        QStringLiteral("INSERT INTO file_person (serial, name, company) VALUES ('3001', 'علي رضايي', 1), "
                       "('3002', 'حسن محمدي', 1)"));
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    click(screen, "m_append");
    field<QComboBox>(screen, "person_list")->setEditText(QStringLiteral("نمونه"));
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid1");
    grid->set_text(0, QStringLiteral("person_trans"), QStringLiteral("رضايي"));
    grid->set_current(0, QStringLiteral("person_trans"));
    auto* endorsee = field<widgets::grid_drop_down>(screen, "person_dropdown");
    const int everyone = endorsee->rows().record_count();
    ASSERT_GE(everyone, 3);
    emit grid->key_down(Qt::Key_F9, Qt::NoModifier);
    EXPECT_EQ(endorsee->rows().record_count(), 1);
    emit endorsee->closed();
    EXPECT_EQ(endorsee->rows().record_count(), everyone);
}

// The issued-cheque screen without a document: serial "0", no person (kind "0"), no invoice
// links, while the counter account and the contract stay as they were, locked; a new document, with the settings
// clearing it, starts with the person code and kind "0" and those fields empty.
TEST_P(cheque_screen_test, an_issued_cheque_screen_without_a_document_keeps_its_accounts_until_new) {
    treasury::cheque_store s(treasury_test::context(conn()));
    treasury::cheque_document d = treasury_test::sample_payment(1);
    d.hasab_finding = QStringLiteral("104001");
    d.gharar = QStringLiteral("Q1");
    s.save(d);
    conn().exec(QStringLiteral("UPDATE nagad_setup SET clear_pay_check = 1"));
    conn().exec(
        QStringLiteral("INSERT INTO file_person (serial, name, no_person, company) VALUES ('2002', 'پارس', 2, 1)"));
    treasury::cheque_screen screen(session, treasury::cheque_payment_kind);
    ASSERT_EQ(screen.shown_serial(), 1);
    EXPECT_EQ(field(screen, "mno_person")->text(), QStringLiteral("2"));
    ASSERT_EQ(field<widgets::data_grid>(screen, "SSDBGrid5")->row_count(), 1);
    said.answers = {true};
    click(screen, "m_delete");
    ASSERT_EQ(screen.mode(), record_screen::screen_mode::empty);
    // The invoice grids are emptied with the document.
    for (const char* grid : {"SSDBGrid4", "SSDBGrid5"})
        EXPECT_EQ(field<widgets::data_grid>(screen, grid)->row_count(), 0) << grid;
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("0"));
    EXPECT_EQ(field(screen, "mperson_code")->text(), QString());
    EXPECT_EQ(field(screen, "mno_person")->text(), QStringLiteral("0"));
    EXPECT_EQ(field<QComboBox>(screen, "moein_list")->currentText(), QStringLiteral("104001"));
    EXPECT_EQ(field<QComboBox>(screen, "mgharar")->currentText(), QStringLiteral("Q1"));
    click(screen, "m_append");
    EXPECT_EQ(field(screen, "mperson_code")->text(), QStringLiteral("0"));
    EXPECT_EQ(field(screen, "mno_person")->text(), QStringLiteral("0"));
    EXPECT_EQ(field<QComboBox>(screen, "moein_list")->currentText(), QString());
    EXPECT_EQ(field<QComboBox>(screen, "mgharar")->currentText(), QString());
    EXPECT_EQ(field(screen, "mdaftar")->text(), QStringLiteral("0"));
}

// The issued cheques' search offers the bank accounts they are drawn on and no cash box; the
// received cheques' search every place the screen knows.
TEST_P(cheque_screen_test, the_issued_cheques_search_offers_their_bank_accounts_alone) {
    for (const int kind : {treasury::cheque_payment_kind, treasury::cheque_receipt_kind}) {
        SCOPED_TRACE(kind);
        treasury::cheque_screen screen(session, kind);
        auto* banks = field<QComboBox>(screen, "bank_list1");
        QList<qint64> offered;
        for (int i = 0; i < banks->count(); ++i)
            if (const qint64 serial = banks->itemData(i, Qt::UserRole).toLongLong()) offered << serial;
        const bool issued = kind == treasury::cheque_payment_kind;
        EXPECT_TRUE(offered.contains(treasury_test::paying_account));
        EXPECT_TRUE(offered.contains(treasury_test::bank_account));
        EXPECT_EQ(offered.contains(treasury_test::cash_box), !issued);
    }
}

// The transfer account of a received cheque row is refused when blocked, also when the company
// offers no accounts of its own and the cell takes every ledger account.
TEST_P(cheque_screen_test, a_blocked_transfer_account_is_refused_from_either_account_list) {
    conn().exec(
        QStringLiteral("INSERT INTO hasab_hasab (\"number\", name, level_hasab, active, company) VALUES "
                       "('104002', 'مسدود', 4, 0, 1), ('104003', 'باز', 4, 1, 1)"));
    for (const bool offered : {false, true}) {
        SCOPED_TRACE(offered);
        if (offered)
            conn().exec(
                QStringLiteral("INSERT INTO hasab_finding (no_sanad, moein, company) VALUES "
                               "(1, '104002', 1), (1, '104003', 1)"));
        treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
        auto* accounts = field<widgets::grid_drop_down>(screen, "moein_DropDown");
        said.messages.clear();
        EXPECT_FALSE(accounts->validate(QStringLiteral("104002")));
        EXPECT_EQ(said.messages.value(0), QStringLiteral(" حساب مسدود ميباشد .. امكان ثبت وجود ندارد "));
        said.messages.clear();
        EXPECT_FALSE(accounts->validate(QStringLiteral("999999")));
        EXPECT_EQ(said.messages.value(0),
                  QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
        said.messages.clear();
        EXPECT_TRUE(accounts->validate(QStringLiteral("104003")));
        EXPECT_TRUE(accounts->validate(QString()));
        EXPECT_TRUE(said.messages.isEmpty());
    }
}

namespace {

// A received cheque entered without a centre, a project or a person: the pickers give their code
// boxes "0" (a new document and an emptied box alike), the person left out is refused, and the
// document is stored with centre and project "0". An emptied centre box of the cash screen gives
// "0" too.
TEST_P(cheque_screen_test, no_centre_no_project_and_no_person_are_zero_from_the_pickers_to_the_stored_row) {
    for (const char* box : {"center_list", "projeh_list"}) {
        SCOPED_TRACE(box);
        treasury::cash_screen cash(session, treasury::cash_receipt_kind);
        click(cash, "m_append");
        auto* picker = field<widgets::lookup_combo>(cash, box);
        field(cash, QByteArray(box) == "center_list" ? "mcenter_code" : "mprojeh_code")->setText(QStringLiteral("7"));
        picker->setEditText(QString());
        EXPECT_TRUE(picker->leave());
        EXPECT_EQ(field(cash, QByteArray(box) == "center_list" ? "mcenter_code" : "mprojeh_code")->text(),
                  QStringLiteral("0"));
    }

    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    click(screen, "m_append");
    EXPECT_EQ(field(screen, "mcenter_code")->text(), QStringLiteral("0"));
    EXPECT_EQ(field(screen, "mprojeh_code")->text(), QStringLiteral("0"));
    field<widgets::jalali_date_edit>(screen, "mdate")->set_date_text(QStringLiteral("1403/05/20"));
    choose(screen, "pos_list", cash_box_place);
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid1");
    grid->set_text(0, QStringLiteral("CHECK_NUMBER"), QStringLiteral("777"));
    grid->set_text(0, QStringLiteral("bank"), QStringLiteral("ملت"));
    grid->set_text(0, QStringLiteral("RASEAD_DATE"), QStringLiteral("1403/06/10"));
    grid->set_text(0, QStringLiteral("MONEY"), QStringLiteral("1,000"));
    grid->set_text(0, QStringLiteral("situation"), QStringLiteral("چک نزد صندوق"));
    grid->set_text(0, QStringLiteral("date"), QStringLiteral("1403/05/20"));
    grid->set_text(0, QStringLiteral("hasab"), cash_box_text);

    // A person chosen and then taken out again.
    field(screen, "mperson_code")->setText(QStringLiteral("1001"));
    auto* person = field<widgets::lookup_combo>(screen, "person_list");
    person->setEditText(QString());
    EXPECT_TRUE(person->leave());
    EXPECT_EQ(field(screen, "mperson_code")->text(), QStringLiteral("0"));
    click(screen, "m_update");
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" شخص مشخص نشده است ") + "\r\r" +
                                          QStringLiteral(" ثبت امكان پذير نيست "));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad")), 0);

    said.messages.clear();
    field(screen, "mperson_code")->setText(QStringLiteral("1001"));
    click(screen, "m_update");
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("center = '0' AND projeh = '0'")), 1);
    EXPECT_EQ(field(screen, "mcenter_code")->text(), QStringLiteral("0"));
}

}  // namespace

namespace {

void press(QWidget& w, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &down);
}

// F2 saves and F5 starts a new document only while the settings turn the keys on.
TEST_P(cheque_screen_test, f2_and_f5_save_and_start_a_document_only_under_their_setting) {
    treasury::cheque_store(treasury_test::context(conn())).save(treasury_test::sample_receipt(1));
    for (const int on : {0, 1}) {
        SCOPED_TRACE(on);
        conn().exec(QStringLiteral("UPDATE nagad_setup SET f2f5 = ? WHERE company = 1"), {on});
        for (const int kind : {treasury::cheque_receipt_kind, treasury::cheque_payment_kind}) {
            treasury::cheque_screen screen(session, kind);
            press(screen, Qt::Key_F5);
            EXPECT_EQ(screen.adding(), on == 1);
            if (!screen.adding()) continue;
            said.messages.clear();
            press(screen, Qt::Key_F2);  // the save runs and refuses the empty document
            EXPECT_FALSE(said.messages.isEmpty());
        }
    }
}

// A refused cheque leaves the grid standing on its row; a wholly blank row between is no cheque.
TEST_P(cheque_screen_test, a_refused_cheque_leaves_the_grid_on_its_row) {
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    click(screen, "m_append");
    field<widgets::jalali_date_edit>(screen, "mdate")->set_date_text(QStringLiteral("1403/05/20"));
    field(screen, "mperson_code")->setText(QStringLiteral("1001"));
    choose(screen, "pos_list", cash_box_place);
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid1");
    grid->add_row({});
    grid->add_row({});
    ASSERT_EQ(grid->row_count(), 3);
    for (const int r : {0, 2}) {
        grid->set_text(r, QStringLiteral("CHECK_NUMBER"), QStringLiteral("70%1").arg(r));
        grid->set_text(r, QStringLiteral("bank"), QStringLiteral("ملت"));
        grid->set_text(r, QStringLiteral("RASEAD_DATE"), QStringLiteral("1403/06/10"));
        grid->set_text(r, QStringLiteral("situation"), QStringLiteral("چک نزد صندوق"));
        grid->set_text(r, QStringLiteral("date"), QStringLiteral("1403/05/20"));
        grid->set_text(r, QStringLiteral("hasab"), cash_box_text);
    }
    grid->set_text(0, QStringLiteral("MONEY"), QStringLiteral("1,000"));
    grid->set_current(0, QStringLiteral("CHECK_NUMBER"));
    click(screen, "m_update");
    EXPECT_EQ(said.messages.value(0), QStringLiteral("خطا در رديف 2 ، ستون مبلغ") + "\r\r" +
                                          QStringLiteral(" مبلغ وارد نشده است ") + "\r\r" +
                                          QStringLiteral(" ثبت امكان پذير نيست "));
    EXPECT_EQ(grid->current_row(), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad")), 0);

    // A due date that is no date: the date checker's own message, then the refusal, two messages.
    said.messages.clear();
    grid->set_text(2, QStringLiteral("MONEY"), QStringLiteral("2,000"));
    grid->set_text(2, QStringLiteral("RASEAD_DATE"), QStringLiteral("1403/13/01"));
    click(screen, "m_update");
    ASSERT_EQ(said.messages.size(), 2) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(said.messages.value(0).contains(QStringLiteral("سر رسيد")));
    EXPECT_EQ(said.messages.value(1), QStringLiteral("خطا در رديف 2 ، ستون سررسيد") + "\r\r" +
                                          QStringLiteral(" تاريخ سر رسيد صحيح وارد نشده است ") + "\r\r" +
                                          QStringLiteral(" ثبت امكان پذير نيست "));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad")), 0);
}

// The main tabs carry their captions, blanks and all; a company without its settings row gets one
// when a cheque screen opens.
TEST_P(cheque_screen_test, the_main_tabs_of_both_cheque_screens_carry_their_captions) {
    conn().exec(QStringLiteral("DELETE FROM nagad_setup"));
    const std::pair<int, QStringList> screens[] = {
        {treasury::cheque_receipt_kind,
         {QStringLiteral("ورود اطلاعات"), QStringLiteral(" جستجو "), QStringLiteral("ليست اطلاعات"),
          QStringLiteral(" تصوير ")}},
        {treasury::cheque_payment_kind,
         {QStringLiteral(" ورود اطلاعات "), QStringLiteral(" جستجو "), QStringLiteral(" ليست اطلاعات  "),
          QStringLiteral(" تصوير  ")}},
    };
    for (const auto& [kind, captions] : screens) {
        treasury::cheque_screen screen(session, kind);
        auto* tabs = field<QTabWidget>(screen, "SSTab1");
        QStringList shown;
        for (int i = 0; i < tabs->count(); ++i) shown << tabs->tabText(i);
        EXPECT_EQ(shown, captions) << kind;
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_setup"), QStringLiteral("company = 1")), 1);
    }
}

// The payment's amount takes 15 characters while typed into and 19 once left, grouped then; the
// cheque number stands left while typed into and right once left.
TEST_P(cheque_screen_test, the_payment_amount_box_takes_15_characters_typed_and_19_grouped) {
    treasury::cheque_screen screen(session, treasury::cheque_payment_kind);
    QLineEdit* box = field(screen, "mmoney_pay");
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(box, &in);
    EXPECT_EQ(box->maxLength(), 15);
    box->setText(QStringLiteral("123456789012345"));
    EXPECT_EQ(box->text(), QStringLiteral("123456789012345"));
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &out);
    EXPECT_EQ(box->text(), QStringLiteral("123,456,789,012,345"));
    EXPECT_EQ(box->maxLength(), 19);
    QLineEdit* number = field(screen, "mnumber_check");
    QCoreApplication::sendEvent(number, &in);
    EXPECT_EQ(number->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCoreApplication::sendEvent(number, &out);
    EXPECT_EQ(number->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// The search tab's amount boxes: digits only, plain while typed into, grouped once left, and then
// 18 characters long on the received-cheque screen and 19 on the issued one; the voucher box
// takes digits only.
TEST_P(cheque_screen_test, the_search_amount_boxes_take_digits_and_group_them_once_left) {
    for (const auto& [kind, left_length] :
         {std::pair{treasury::cheque_receipt_kind, 18}, std::pair{treasury::cheque_payment_kind, 19}}) {
        SCOPED_TRACE(kind);
        treasury::cheque_screen screen(session, kind);
        for (const char* name : {"mmoney1", "mmoney2"}) {
            SCOPED_TRACE(name);
            QLineEdit* box = field(screen, name);
            QFocusEvent in(QEvent::FocusIn);
            QCoreApplication::sendEvent(box, &in);
            EXPECT_EQ(box->maxLength(), 15);
            QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(box, &letter);
            EXPECT_EQ(box->text(), QString());
            box->setText(QStringLiteral("1500000"));
            QFocusEvent out(QEvent::FocusOut);
            QCoreApplication::sendEvent(box, &out);
            EXPECT_EQ(box->text(), QStringLiteral("1,500,000"));
            EXPECT_EQ(box->maxLength(), left_length);
            QCoreApplication::sendEvent(box, &in);
            EXPECT_EQ(box->text(), QStringLiteral("1500000"));
        }
        QLineEdit* voucher = field(screen, "mhasab1");
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(voucher, &letter);
        EXPECT_EQ(voucher->text(), QString());
    }
}

// F9 in a centre or project picker narrows its list to the names holding the typed text (a blank
// box shows every row again); in a search person picker, to the names holding each word.
TEST_P(cheque_screen_test, f9_narrows_the_centre_project_and_person_pickers) {
    masterdata_test::create_tables(conn(), {QStringLiteral("center"), QStringLiteral("projeh")});
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES "
                               "('01', 'فروش شمال', 1), ('02', 'فروش جنوب', 1), ('03', 'اداري', 1)"));
    conn().exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES "
                               "('1', 'ساختمان الف', 1), ('2', 'جاده', 1)"));
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, name, hasab, company) VALUES ('1003', 'نمونه ديگر', '', 1)"));
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    struct f9_case {
        const char* box;
        QString typed;
        int rows;
    };
    const f9_case cases[] = {
        {"center_list", QStringLiteral("فروش"), 2},      {"center_list", QStringLiteral("فروش شمال"), 1},
        {"center_list", QString(), 3},                   {"projeh_list", QStringLiteral("الف"), 1},
        {"center_list1", QStringLiteral("جنوب"), 1},    {"projeh_list1", QStringLiteral("جاده"), 1},
        {"person_list1", QStringLiteral("ديگر نمونه"), 1}, {"person_list2", QStringLiteral("نمونه"), 2},
    };
    for (const f9_case& c : cases) {
        SCOPED_TRACE(c.box);
        auto* box = field<widgets::lookup_combo>(screen, c.box);
        box->setEditText(c.typed);
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &f9);
        EXPECT_EQ(box->rows().record_count(), c.rows) << c.typed.toStdString();
        box->hidePopup();
    }
}

// The settlement grids take only digits, "," and "." in their restricted cells: the invoice
// number and amount, and the statement serial with, on the received screen, the cheque number
// (its amount then takes any key), on the issued one the amount.
TEST_P(cheque_screen_test, the_settlement_grids_restrict_their_number_cells_to_digits) {
    const struct {
        int kind;
        const char* grid;
        const char* column;
        bool digits_only;
    } cases[] = {{treasury::cheque_receipt_kind, "SSDBGrid4", "NAME", true},
                 {treasury::cheque_receipt_kind, "SSDBGrid4", "money", true},
                 {treasury::cheque_receipt_kind, "SSDBGrid9", "check", true},
                 {treasury::cheque_receipt_kind, "SSDBGrid9", "serial", true},
                 {treasury::cheque_receipt_kind, "SSDBGrid10", "check", true},
                 {treasury::cheque_receipt_kind, "SSDBGrid10", "money", false},
                 {treasury::cheque_payment_kind, "SSDBGrid9", "serial", true},
                 {treasury::cheque_payment_kind, "SSDBGrid9", "MONEY", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " " + c.column + " " + std::to_string(c.kind));
        treasury::cheque_screen screen(session, c.kind);
        auto* grid = field<widgets::data_grid>(screen, c.grid);
        const int column = grid->column_index(QString::fromLatin1(c.column));
        ASSERT_GE(column, 0);
        const std::function<bool(QChar)>* rule = grid->key_filter(column);
        const bool takes_letter = !rule || (*rule)(QLatin1Char('x'));
        EXPECT_EQ(takes_letter, !c.digits_only);
        if (rule) {
            EXPECT_TRUE((*rule)(QLatin1Char('7')));
        }
    }
}

// F9 in the cheque grid narrows the endorsee list to the names holding the words of the row's
// endorsee while the document names its person; with no person named it shows every person.
TEST_P(cheque_screen_test, f9_in_the_cheque_grid_narrows_the_endorsee_list_by_the_rows_endorsee) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, name, hasab, company) VALUES ('1003', 'نمونه ديگر', '', 1)"));
    treasury::cheque_store(treasury_test::context(conn())).save(treasury_test::sample_receipt(1));
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid1");
    auto* endorsee = field<widgets::grid_drop_down>(screen, "person_dropdown");
    const int everyone = endorsee->rows().record_count();
    ASSERT_GE(everyone, 2);
    auto* person = field<widgets::lookup_combo>(screen, "person_list");
    ASSERT_FALSE(person->currentText().trimmed().isEmpty());
    const struct {
        bool named;
        QString endorsed;
        int rows;
    } cases[] = {{true, QStringLiteral("ديگر"), 1}, {true, QString(), everyone}, {false, QStringLiteral("ديگر"), everyone}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endorsed.toStdString() + (c.named ? " named" : ""));
        if (!c.named) person->setEditText(QString());
        grid->set_text(0, QStringLiteral("person_trans"), c.endorsed);
        grid->set_current(0, QStringLiteral("person_trans"));
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &f9);
        EXPECT_EQ(endorsee->rows().record_count(), c.rows);
    }
}

// A document the list lacks (stored by another user after the search, opened by its serial): on
// the list tab the received screen stands on the list's last row when the current row's serial is
// below it, the issued screen on its first row.
TEST_P(cheque_screen_test, the_list_tab_goes_to_an_end_when_the_shown_document_is_not_listed) {
    treasury::cheque_store s(treasury_test::context(conn()));
    for (int seed = 1; seed <= 3; ++seed) {
        s.save(treasury_test::sample_receipt(seed));
        s.save(treasury_test::sample_payment(seed));
    }
    for (int kind : {treasury::cheque_receipt_kind, treasury::cheque_payment_kind}) {
        SCOPED_TRACE(kind);
        treasury::cheque_screen screen(session, kind);
        click(screen, "m_calc");
        auto* tabs = field<QTabWidget>(screen, "SSTab1");
        tabs->setCurrentIndex(2);
        auto* results = field<widgets::data_grid>(screen, "SSDBGrid3");
        ASSERT_GT(results->row_count(), 1);
        ASSERT_EQ(results->text(results->current_row(), QStringLiteral("serial")).trimmed(), QStringLiteral("3"));
        tabs->setCurrentIndex(0);
        s.save(kind == treasury::cheque_receipt_kind ? treasury_test::sample_receipt(4)
                                                     : treasury_test::sample_payment(4));
        find_through(screen, "mserial", "mfind_sanad", QStringLiteral("4"));
        ASSERT_EQ(screen.shown_serial(), 4);
        tabs->setCurrentIndex(2);
        EXPECT_EQ(results->current_row(), kind == treasury::cheque_receipt_kind ? results->row_count() - 1 : 0);
    }
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
}

// A user confined to a centre searches only once the centre filter names his centre: the filter
// never chosen, chosen and then emptied (the picker left or not yet left) are all refused, on the
// cheque and the cash screens alike. The search tab is open while a document is shown, so each
// screen has one of his centre.
TEST_P(cheque_screen_test, a_seller_confined_to_a_centre_must_name_it_before_searching) {
    masterdata_test::create_tables(conn(), {QStringLiteral("center")});
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES "
                               "('01', 'فروش شمال', 1), ('02', 'فروش جنوب', 1)"));
    treasury::cheque_store cheques(treasury_test::context(conn()));
    treasury::cheque_document issued = treasury_test::sample_payment(1);
    issued.center = QStringLiteral("01");
    cheques.save(treasury_test::sample_receipt(1));  // centre 01
    cheques.save(issued);
    for (int kind : {treasury::cash_receipt_kind, treasury::cash_payment_kind}) {
        treasury::cash_document d = treasury_test::sample_cash(kind);
        d.center = QStringLiteral("01");
        treasury::cash_store(treasury_test::context(conn())).save(d, {}, {});
    }
    conn().exec(QStringLiteral("INSERT INTO nagad_control_center (carbar, center, company, active) VALUES (?, '01', 1, 0)"),
                {session.user_name});
    const QString refused = QStringLiteral(" مرکز مشخص نشده است ..... مرکز بايد مشخص گردد ");
    const auto search = [&](QWidget& screen) {
        said.messages.clear();
        click(screen, "m_calc");
        return said.messages.join(QLatin1Char('|'));
    };
    const auto check = [&](QWidget& screen) {
        ASSERT_TRUE(field<QPushButton>(screen, "m_calc")->isEnabled());
        EXPECT_EQ(search(screen), refused);  // never chosen
        auto* centre = field<widgets::lookup_combo>(screen, "center_list1");
        ASSERT_TRUE(centre->select_value(QStringLiteral("01")));
        emit centre->chosen(centre->position());
        EXPECT_EQ(field(screen, "mcenter_code1")->text(), QStringLiteral("01"));
        EXPECT_EQ(search(screen), QString());
        centre->setEditText(QString());  // emptied, still in the picker
        EXPECT_EQ(search(screen), refused);
        EXPECT_TRUE(centre->leave());  // emptied and left: the code box holds "0"
        EXPECT_EQ(field(screen, "mcenter_code1")->text(), QStringLiteral("0"));
        EXPECT_EQ(search(screen), refused);
    };
    for (int kind : {treasury::cheque_receipt_kind, treasury::cheque_payment_kind}) {
        SCOPED_TRACE(kind);
        treasury::cheque_screen screen(session, kind);
        check(screen);
    }
    for (int kind : {treasury::cash_receipt_kind, treasury::cash_payment_kind}) {
        SCOPED_TRACE(kind);
        treasury::cash_screen screen(session, kind);
        check(screen);
    }
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
}

// Back on the entry tab the document of the list's current row is shown; the list tab stands on
// the document shown.
TEST_P(cheque_screen_test, the_entry_tab_shows_the_document_chosen_in_the_list_and_the_list_follows_the_shown_one) {
    treasury::cheque_store s(treasury_test::context(conn()));
    for (int seed = 1; seed <= 3; ++seed) s.save(treasury_test::sample_receipt(seed));
    treasury::cheque_screen screen(session, treasury::cheque_receipt_kind);
    ASSERT_EQ(screen.shown_serial(), 3);
    click(screen, "m_calc");
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    auto* results = field<widgets::data_grid>(screen, "SSDBGrid3");
    ASSERT_EQ(results->row_count(), 6);
    const auto serial_at = [&](int r) { return results->text(r, QStringLiteral("serial")).trimmed().toLongLong(); };
    EXPECT_EQ(tabs->currentIndex(), 0);  // the search leaves the entry tab in front
    tabs->setCurrentIndex(2);
    EXPECT_EQ(serial_at(results->current_row()), 3);
    int first = -1;
    for (int r = 0; r < results->row_count() && first < 0; ++r)
        if (serial_at(r) == 1) first = r;
    ASSERT_GE(first, 0);
    results->set_current(first, QStringLiteral("serial"));
    tabs->setCurrentIndex(0);
    EXPECT_EQ(screen.shown_serial(), 1);
    click(screen, "m_next");
    ASSERT_EQ(screen.shown_serial(), 2);
    tabs->setCurrentIndex(2);
    EXPECT_EQ(serial_at(results->current_row()), 2);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(screen.shown_serial(), 2);
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
}

}  // namespace
