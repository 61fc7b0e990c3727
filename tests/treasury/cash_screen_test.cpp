// The cash screens driven offscreen on both back-ends: a cash receipt typed, refused for a bad
// amount, saved with its invoice settlement, found in the search list, finalised in batch and
// deleted; the quick balance of its cash box; the review screen opened from the document, which
// shows it and offers no reply without a cartable row.

#include "treasury/cash/cash_screen.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QValidator>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "../masterdata/masterdata_fixture.h"
#include "keyed_stub.h"
#include "library/scripted_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "test_db.h"
#include "treasury/cash/cash_balance_screen.h"
#include "treasury/cash/cash_rules.h"
#include "treasury/cash/cash_store.h"
#include "treasury/cash/description_list_dialog.h"
#include "treasury/cheque_screen.h"
#include "treasury/review/review_screen.h"
#include "treasury/treasury_final_dialog.h"
#include "treasury_fixture.h"

using masterdata_test::count;
using namespace Qt::Literals::StringLiterals;

namespace {

class cash_screen_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        treasury_test::prepare_company(conn());
        treasury_test::prepare_cash(conn());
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
    session_state session;
    scripted_prompts said;
};

TEST_P(cash_screen_test, a_cash_receipt_is_typed_refused_saved_listed_finalised_and_deleted) {
    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    // The unsettled-list buttons of the statements page are there, hidden.
    for (const char* name : {"sorat_hasab", "tankhah_hasab"}) EXPECT_TRUE(field<QPushButton>(screen, name)->isHidden());
    // The delete right opens the delete button on the empty screen too; a click there asks nothing.
    EXPECT_TRUE(field<QPushButton>(screen, "m_delete")->isEnabled());
    click(screen, "m_delete");
    EXPECT_TRUE(said.questions.isEmpty());
    click(screen, "m_append");
    EXPECT_FALSE(field<QPushButton>(screen, "m_delete")->isEnabled());
    field<widgets::jalali_date_edit>(screen, "mdate")->set_date_text(QStringLiteral("1403/05/20"));
    field(screen, "mperson_code")->setText(QStringLiteral("1001"));
    auto* bank = field<QComboBox>(screen, "bank_list");
    bank->setCurrentIndex(bank->findData(treasury_test::cash_box));
    field<QComboBox>(screen, "moein_list")->setEditText(QStringLiteral("104001"));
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
    EXPECT_EQ(field<QLabel>(screen, "sum_sum_res")->text(), QStringLiteral("1,000,000"));
    // Only one of the two amounts: no amount condition, and the empty box shows 0.
    field(screen, "mmoney1")->setText(QStringLiteral("5"));
    click(screen, "m_calc");
    EXPECT_EQ(field(screen, "mmoney2")->text(), QStringLiteral("0"));
    EXPECT_EQ(results->row_count(), 1);
    // The state boxes of a pair exclude each other; clearing the criteria empties the list.
    field<QCheckBox>(screen, "only_unfinal")->click();
    field<QCheckBox>(screen, "only_final")->click();
    EXPECT_FALSE(field<QCheckBox>(screen, "only_unfinal")->isChecked());
    click(screen, "m_calc");
    EXPECT_EQ(results->row_count(), 0);
    EXPECT_EQ(field<QLabel>(screen, "sum_sum_res")->text(), QStringLiteral("0"));
    click(screen, "m_undo");
    EXPECT_FALSE(field<QCheckBox>(screen, "only_final")->isChecked());
    EXPECT_EQ(field(screen, "mmoney1")->text(), QString());

    // The quick balance of its cash box counts it with the documents that are not final.
    {
        treasury::cash_balance_screen balance(session, treasury_test::cash_box);
        auto* accounts = field<QComboBox>(balance, "bank_list");
        EXPECT_EQ(accounts->currentText(), QStringLiteral("صندوق,,1"));
        QStringList captions;
        for (int c = 0; c < 5; ++c) captions << accounts->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(captions, (QStringList{QStringLiteral("serial"), QStringLiteral("موجودي اوليه"),
                                         QStringLiteral("شماره حساب"), QStringLiteral("شعبه"), QStringLiteral("بانك")}));
        EXPECT_EQ(accounts->model()->index(accounts->currentIndex(), 0).data().toString(),
                  QString::number(treasury_test::cash_box));
        field<QCheckBox>(balance, "mfinal")->click();
        balance.calculate();
        EXPECT_EQ(balance.figure(QStringLiteral("col1")), QStringLiteral("1,000,000"));
        EXPECT_EQ(balance.figure(QStringLiteral("col_col")), QStringLiteral("1,000,000"));
    }

    // The review screen opened from the document shows it and cannot reply without the cartable.
    // It lists the referrals of the document and shows its first picture on the picture tab.
    {
        conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, company, \"no\", mahal, pasokh, ok) "
                                   "VALUES (1, 1, 14, 'مدير', '', 0)"));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        conn().exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, picture, person) VALUES "
                                   "(1, 1, 2, 1, ?, 'x')"),
                    {png});
        std::unique_ptr<QWidget> shown(treasury::make_review_screen(session, treasury::cash_receipt_kind, 1, {}));
        shown->setAttribute(Qt::WA_DeleteOnClose, false);
        QWidget& review = *shown;
        EXPECT_EQ(review.objectName(), QStringLiteral("nagad_sanad_res_nagad_view"));
        EXPECT_FALSE(field<QPushButton>(review, "m_save")->isEnabled());
        EXPECT_EQ(field<widgets::data_grid>(review, "SSDBGrid4")->row_count(), 1);
        EXPECT_EQ(field<widgets::data_grid>(review, "SSDBGrid5")->row_count(), 0);
        // Every value shows in a plain text box.
        EXPECT_EQ(field<QLineEdit>(review, "person_list")->text(), QStringLiteral("نمونه"));
        EXPECT_EQ(field(review, "mmoney_res")->text(), QStringLiteral("1,000,000"));
        EXPECT_EQ(field(review, "mdate")->text(), QStringLiteral("1403/05/20"));
        // Its inner tabs: the basic page, the invoices with the category, contract and letter, and
        // the automation; the header keeps the document's main boxes.
        auto* inner = field<QTabWidget>(review, "SSTab2");
        ASSERT_EQ(inner->count(), 3);
        EXPECT_EQ(inner->tabText(0), QStringLiteral("اطلاعات پايه "));
        EXPECT_EQ(inner->tabText(1), QStringLiteral("فاکتورهاي خريد و فروش"));
        EXPECT_EQ(inner->tabText(2), QStringLiteral("اتوماسيون / تاييد سند"));
        for (const char* name : {"mattach", "image_nameh", "attach", "moein_list", "mdaftar", "mfish", "center_list",
                                 "projeh_list", "list_hasab_sanad", "mcontrol_red", "mcontrol_green", "final",
                                 "mNO_DOLLAR", "mDOLLAR_res", "mdollar_change"})
            EXPECT_TRUE(inner->widget(0)->isAncestorOf(field<QWidget>(review, name))) << name;
        // The letter's kind and indicator row stand there hidden.
        for (const char* name : {"sorat_list", "mgharar", "MDABIR", "MNO_DABIR"}) {
            EXPECT_TRUE(inner->widget(1)->isAncestorOf(field<QWidget>(review, name))) << name;
            EXPECT_EQ(field<QWidget>(review, name)->isHidden(), name[0] == 'M') << name;
        }
        for (const char* name : {"mserial", "mdate", "mbarg", "mmoney_res", "mbabat", "person_list", "bank_list", "mbatel"})
            EXPECT_TRUE(field<QWidget>(review, "SSFrame2")->isAncestorOf(field<QWidget>(review, name))) << name;
        for (const char* name : {"mvosol_date", "SSCommand6", "SSCommand3", "sum_zavlin", "picture_situation", "mfind"})
            EXPECT_TRUE(field<QWidget>(review, name)->isHidden()) << name;
        // The focus passes over the date, the cancelled mark and the approval marks.
        for (const char* name : {"mdate", "mbatel", "mcontrol_red", "mcontrol_green", "final"})
            EXPECT_EQ(field<QWidget>(review, name)->focusPolicy(), Qt::NoFocus) << name;
        auto* referrals = field<widgets::data_grid>(review, "SSDBGrid_auto");
        ASSERT_EQ(referrals->row_count(), 1);
        EXPECT_EQ(referrals->text(0, QStringLiteral("arja")), QStringLiteral("مدير"));
        auto* picture = field<widgets::picture_panel>(review, "ImgEdit1");
        EXPECT_FALSE(picture->is_displayed());
        field<QTabWidget>(review, "SSTab1")->setCurrentIndex(1);
        EXPECT_TRUE(picture->is_displayed());

        // The document screen's picture tab shows it too, with its counter.
        field<QTabWidget>(screen, "SSTab1")->setCurrentIndex(3);
        EXPECT_TRUE(field<widgets::picture_panel>(screen, "ImgEdit1")->is_displayed());
        EXPECT_EQ(field(screen, "picture_situation")->text(), QStringLiteral("1 از 1"));
        field<QTabWidget>(screen, "SSTab1")->setCurrentIndex(0);
        conn().exec(QStringLiteral("DELETE FROM pictures"));
    }

    {
        treasury::treasury_final_dialog dialog(session, treasury::cash_receipt_kind, &screen);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("nagad_sanad_res_nagad_final"));
        // Its help button, as on the cheque kinds' dialogs.
        EXPECT_NE(dialog.findChild<QPushButton*>(QStringLiteral("help")), nullptr);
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

// A cashier confined to the bank account: the screen says so, offers only that account and opens
// on its latest document; the shown document brings its list totals, referrals and action log;
// A reply given after the cartable that opened the review was closed is not written.
// A final document, or a marked one under the approval lock, is refused its delete before the
// clerk is asked, on the cash and the cheque screens alike; with the right over final documents
// the question comes and the document goes.
// No document, no person kind, no centre and no project show as "0" on the empty screen, and the
// payment screen keeps its slip number there. New leaves the centre and the project "0", the save
// stores them so (as the vouchers and reports read "0" for none), and the compulsory links take a
// "0" for none.
TEST_P(cash_screen_test, no_centre_and_no_project_are_zero_from_the_empty_screen_to_the_stored_row) {
    for (const int kind : {treasury::cash_receipt_kind, treasury::cash_payment_kind}) {
        SCOPED_TRACE(kind);
        treasury::cash_screen screen(session, kind);
        ASSERT_EQ(screen.mode(), record_screen::screen_mode::empty);
        for (const char* box : {"mserial", "mno_person", "mcenter_code", "mprojeh_code"})
            EXPECT_EQ(field(screen, box)->text(), QStringLiteral("0")) << box;
        field(screen, "mbarg")->setText(QStringLiteral("7"));
        static_cast<record_screen&>(screen).empty_file();
        EXPECT_EQ(field(screen, "mbarg")->text(), kind == treasury::cash_payment_kind ? QStringLiteral("7") : QString());
    }
    auto type_document = [&](treasury::cash_screen& screen) {
        click(screen, "m_append");
        EXPECT_EQ(field(screen, "mserial")->text(), QString());
        // The settings clear the person at New: no person is "0", as its kind.
        EXPECT_EQ(field(screen, "mperson_code")->text(), QStringLiteral("0"));
        EXPECT_EQ(field(screen, "mno_person")->text(), QStringLiteral("0"));
        EXPECT_EQ(field(screen, "mcenter_code")->text(), QStringLiteral("0"));
        EXPECT_EQ(field(screen, "mprojeh_code")->text(), QStringLiteral("0"));
        field<widgets::jalali_date_edit>(screen, "mdate")->set_date_text(QStringLiteral("1403/05/20"));
        field(screen, "mperson_code")->setText(QStringLiteral("1001"));
        auto* bank = field<QComboBox>(screen, "bank_list");
        bank->setCurrentIndex(bank->findData(treasury_test::cash_box));
        field<QComboBox>(screen, "moein_list")->setEditText(QStringLiteral("104001"));
        field(screen, "mmoney_res")->setText(QStringLiteral("1,000"));
        said.messages.clear();
        click(screen, "m_update");
    };
    {
        treasury::cash_screen screen(session, treasury::cash_receipt_kind);
        type_document(screen);
        EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("center = '0' AND projeh = '0'")), 1);
    }
    conn().exec(QStringLiteral("UPDATE nagad_setup SET alzam_res_nagad = 1 WHERE company = 1"));
    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    type_document(screen);
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_TRUE(said.messages[0].startsWith(QStringLiteral("يکي از پارامترهاي مرکز و پروِژه و يا قرارداد وارد نشده است")));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad")), 1);
}

// The empty screen empties the person, the amount and the invoice lists, and leaves the statement
// and petty-cash lists and totals, the invoice totals, the referrals and the action log, the
// letter, the cash-flow category, the account, the contract and the currency of the document shown
// before in sight; New then starts a document without any of them.
TEST_P(cash_screen_test, the_empty_screen_keeps_the_shown_lists_and_links_and_new_starts_without_them) {
    treasury::cash_document d = treasury_test::sample_cash(treasury::cash_receipt_kind);
    d.gharar = QStringLiteral("Q1");
    d.sorat = QStringLiteral("فروش نقدي");
    d.no_dollar = QStringLiteral("دلار");
    d.dollar = *core::quantity::parse(u"12.5");
    d.dollar_change = *core::quantity::parse(u"80000");
    for (const auto& [what, number] : {std::pair{treasury::cash_settlement::against::statement, "3"},
                                       std::pair{treasury::cash_settlement::against::petty_cash, "4"}}) {
        treasury::cash_settlement l;
        l.what = what;
        l.number = QString::fromLatin1(number);
        l.amount = core::money::from_rials(250000);
        d.settlements.push_back(l);
    }
    treasury::cash_store(treasury_test::context(conn())).save(d, {}, {});
    // The letter it names (set here: the save asks for a registered letter).
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET dabir = 12, no_dabir = 'وارده'"));
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, company, \"no\", faras, mahal, pasokh, ok) "
                               "VALUES (1, 1, 14, 'فرستنده', 'مدير', 'تاييد شد', 1)"));
    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    ASSERT_EQ(field(screen, "mserial")->text(), QStringLiteral("1"));
    ASSERT_EQ(field<widgets::data_grid>(screen, "SSDBGrid4")->row_count(), 1);

    const char* const kept_boxes[] = {"msorat", "mDOLLAR_res", "mdollar_change", "MDABIR",
                                      "sum_sorat", "sum_tankhah", "sum_zavlin"};
    const char* const kept_lists[] = {"moein_list", "sorat_list", "mgharar", "mNO_DOLLAR", "MNO_DABIR"};
    const char* const kept_grids[] = {"SSDBGrid9", "SSDBGrid10", "SSDBGrid_auto", "history"};
    std::map<std::string, QString> shown;
    for (const char* b : kept_boxes) shown[b] = field(screen, b)->text();
    for (const char* b : kept_lists) shown[b] = field<QComboBox>(screen, b)->currentText();
    for (const auto& [name, text] : shown) ASSERT_FALSE(text.trimmed().isEmpty()) << name;
    std::map<std::string, int> rows;
    for (const char* g : kept_grids) {
        rows[g] = field<widgets::data_grid>(screen, g)->row_count();
        ASSERT_GE(rows[g], 1) << g;
    }

    static_cast<record_screen&>(screen).empty_file();
    for (const char* b : kept_boxes) EXPECT_EQ(field(screen, b)->text(), shown[b]) << b;
    for (const char* b : kept_lists) EXPECT_EQ(field<QComboBox>(screen, b)->currentText(), shown[b]) << b;
    for (const char* g : kept_grids) EXPECT_EQ(field<widgets::data_grid>(screen, g)->row_count(), rows[g]) << g;
    EXPECT_EQ(field<widgets::data_grid>(screen, "SSDBGrid4")->row_count(), 0);
    for (const char* b : {"mperson_code", "mmoney_res"}) EXPECT_EQ(field(screen, b)->text(), QString()) << b;
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("0"));

    click(screen, "m_append");
    ASSERT_EQ(screen.mode(), record_screen::screen_mode::adding);
    for (const char* b : kept_boxes) EXPECT_EQ(field(screen, b)->text(), QString()) << b;
    for (const char* b : kept_lists) EXPECT_TRUE(field<QComboBox>(screen, b)->currentText().trimmed().isEmpty()) << b;
    for (const char* g : kept_grids) {
        const auto* grid = field<widgets::data_grid>(screen, g);
        for (int r = 0; r < grid->row_count(); ++r)
            for (const QString& column : grid->column_names())
                EXPECT_TRUE(grid->text(r, column).trimmed().isEmpty()) << g << " " << column.toStdString();
    }
}

// The empty screen clears the slip numbers its kind clears and keeps the others: the receipt its
// deposit slip and ledger page, the payment its leaf number. New clears the deposit slip.
TEST_P(cash_screen_test, the_empty_screen_clears_the_slips_of_its_kind_only) {
    struct kind_case {
        int kind;
        std::vector<const char*> cleared, kept;
    };
    const kind_case cases[] = {{treasury::cash_receipt_kind, {"mbarg"}, {"mfish", "mdaftar"}},
                               {treasury::cash_payment_kind, {"mfish", "mdaftar"}, {"mbarg"}}};
    for (const kind_case& c : cases) {
        SCOPED_TRACE(c.kind);
        treasury::cash_store(treasury_test::context(conn())).save(treasury_test::sample_cash(c.kind), {}, {});
        treasury::cash_screen screen(session, c.kind);
        ASSERT_EQ(screen.mode(), record_screen::screen_mode::shown);
        for (const char* b : {"mbarg", "mfish", "mdaftar"}) field(screen, b)->setText(QStringLiteral("77"));
        static_cast<record_screen&>(screen).empty_file();
        for (const char* b : c.cleared) EXPECT_EQ(field(screen, b)->text(), QString()) << b;
        for (const char* b : c.kept) EXPECT_EQ(field(screen, b)->text(), QStringLiteral("77")) << b;
        // New starts without the deposit slip of the document shown before, on either kind.
        click(screen, "m_append");
        ASSERT_EQ(screen.mode(), record_screen::screen_mode::adding);
        EXPECT_EQ(field(screen, "mfish")->text(), QString());
        EXPECT_EQ(screen.read_document().fish, QString());
    }
}

TEST_P(cash_screen_test, a_final_or_marked_document_is_refused_its_delete_before_the_question) {
    const QString tail = QStringLiteral(" .... حذف امكان پذير نيست ");
    struct screen_case {
        const char* what;
        int kind;
        std::function<void()> stored;
        std::function<std::unique_ptr<QWidget>()> open;
    };
    const auto context = [&] { return treasury_test::context(conn()); };
    const screen_case cases[] = {
        {"cash receipt", treasury::cash_receipt_kind,
         [&] { treasury::cash_store(context()).save(treasury_test::sample_cash(treasury::cash_receipt_kind), {}, {}); },
         [&] { return std::make_unique<treasury::cash_screen>(session, treasury::cash_receipt_kind); }},
        {"cheque receipt", treasury::cheque_receipt_kind,
         [&] { treasury::cheque_store(context()).save(treasury_test::sample_receipt(1)); },
         [&] { return std::make_unique<treasury::cheque_screen>(session, treasury::cheque_receipt_kind); }},
        {"cheque payment", treasury::cheque_payment_kind,
         [&] { treasury::cheque_store(context()).save(treasury_test::sample_payment(1)); },
         [&] { return std::make_unique<treasury::cheque_screen>(session, treasury::cheque_payment_kind); }},
    };
    for (const screen_case& c : cases) {
        SCOPED_TRACE(c.what);
        session.rights = {QStringLiteral("MENU_NAGAD_UPDATEABLE"), QStringLiteral("MENU_NAGAD_DELETEABLE")};
        conn().exec(QStringLiteral("UPDATE nagad_setup SET control_green = 1 WHERE company = 1"));
        c.stored();
        const QString kind = QStringLiteral("no_sanad = %1").arg(c.kind);
        conn().exec(QStringLiteral("UPDATE nagad_sanad SET \"final\" = '1' WHERE ") + kind);
        std::unique_ptr<QWidget> screen = c.open();
        said.messages.clear();
        said.questions.clear();
        click(*screen, "m_delete");
        EXPECT_EQ(said.messages, QStringList{QStringLiteral(" سند قطعي شده ميباشد") + tail});
        EXPECT_TRUE(said.questions.isEmpty());
        EXPECT_GT(count(conn(), QStringLiteral("nagad_sanad"), kind), 0);

        session.rights << QStringLiteral("MENU_NAGAD_UPDATEABLE_FINAL");
        conn().exec(QStringLiteral("UPDATE nagad_sanad SET control_red = 1 WHERE ") + kind);
        click(*screen, "m_delete");
        EXPECT_EQ(said.messages.value(1), QStringLiteral(" سند تاييد كنترل شده است") + tail);
        EXPECT_TRUE(said.questions.isEmpty());

        // Without the approval lock, opened again.
        conn().exec(QStringLiteral("UPDATE nagad_setup SET control_green = 0 WHERE company = 1"));
        screen = c.open();
        said.answers = {true};
        click(*screen, "m_delete");
        EXPECT_EQ(said.questions.size(), 1);
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), kind), 0);
    }
}

// The voucher a cash document names is typed, digits only, by a user who may change document
// links; for the others its box only shows it.
TEST_P(cash_screen_test, the_voucher_box_takes_a_number_only_with_the_right_to_links) {
    treasury::cash_store(treasury_test::context(conn())).save(treasury_test::sample_cash(treasury::cash_receipt_kind),
                                                              {}, {});
    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    auto* voucher = field(screen, "list_hasab_sanad");
    EXPECT_TRUE(voucher->isReadOnly());
    session.rights << QStringLiteral("MENU_NAGAD_ARTABAT_UPDATEABLE");
    click(screen, "m_first");
    EXPECT_FALSE(voucher->isReadOnly());
    EXPECT_EQ(voucher->toolTip(), QStringLiteral("شماره سند پيگيري"));
    // Digits only: another key is dropped (with a beep) and the digits around it stay; Persian
    // digits are the digits they are.
    const struct {
        QString typed, text;
    } keys[] = {{QStringLiteral("123"), QStringLiteral("123")},
                {QStringLiteral("12a3"), QStringLiteral("123")},
                {QStringLiteral("-4"), QStringLiteral("4")},
                {QStringLiteral("۱۲۳"), QStringLiteral("123")}};
    for (const auto& k : keys) {
        voucher->clear();
        for (QChar c : k.typed) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(voucher, &press);
        }
        EXPECT_EQ(voucher->text(), k.text) << k.typed.toStdString();
    }
}

// The balance's cheque lists show each cheque's columns, its person by name (a code no person
// on record has left empty), and the box the chosen cheque's document serial.
TEST_P(cash_screen_test, the_balance_cheque_lists_show_their_columns_and_the_persons_name) {
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad (company, no_sanad, serial, radif, \"date\", money_res, money_pay, "
                               "babat, person, situation, situation_date, resead_date, out_of_city, batel, \"final\", bank) "
                               "VALUES (1, 3, 7, 1, '1403/05/02', 1500000, 0, 'بابت ۱', '1001', 1, '1403/05/03', "
                               "'1403/06/01', 0, 0, '1', ?), (1, 3, 8, 1, '1403/05/04', 2000, 0, 'بابت ۲', '9999', 1, "
                               "'1403/05/05', '1403/06/02', 0, 0, '1', ?)"),
                {treasury_test::cash_box, treasury_test::cash_box});
    treasury::cash_balance_screen balance(session, treasury_test::cash_box);
    auto* list = field<QComboBox>(balance, "pos_list");
    list->showPopup();
    list->hidePopup();
    const QAbstractItemModel* m = list->model();
    QStringList captions;
    for (int c = 0; c < m->columnCount(); ++c) captions << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("مبلغ"), QStringLiteral("بابت"), QStringLiteral("شخص"),
                                     QStringLiteral("تاريخ واگذاري"), QStringLiteral("تاريخ سند"), QStringLiteral("سند")}));
    ASSERT_EQ(m->rowCount(), 2);
    const QStringList first{QStringLiteral("1,500,000"), QStringLiteral("بابت ۱"), QStringLiteral("نمونه"),
                            QStringLiteral("1403/05/03"), QStringLiteral("1403/05/02"), QStringLiteral("7")};
    for (int c = 0; c < m->columnCount(); ++c) EXPECT_EQ(m->index(0, c).data().toString(), first[c]) << c;
    EXPECT_EQ(m->index(1, 2).data().toString(), QString());
    list->setCurrentIndex(1);
    EXPECT_EQ(list->currentText(), QStringLiteral("8"));
    // The payable list names the due date; the collection list the out-of-town mark.
    auto* payable = field<QComboBox>(balance, "payable_list");
    EXPECT_EQ(payable->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("سررسيد"));
    EXPECT_EQ(field<QComboBox>(balance, "flow_vosol_list")->model()->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("شهرستان"));
}

TEST_P(cash_screen_test, a_review_reply_is_not_written_once_the_cartable_is_closed) {
    treasury::cash_store(treasury_test::context(conn())).save(treasury_test::sample_cash(treasury::cash_receipt_kind),
                                                              {}, {});
    conn().exec(
        QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, company, \"no\", pasokh, mozoh, faras, girandeh) "
                       "VALUES (7, 1, 1, '14', '', 'بررسي', 'فرستنده', 'كاربر')"));
    treasury::review_context context;
    context.inbox = 7;
    context.document = 1;
    context.sender = QStringLiteral("فرستنده");
    context.kind_text = QStringLiteral("دريافت نقدي");
    std::unique_ptr<QWidget> shown(treasury::make_review_screen(session, treasury::cash_receipt_kind, 1, context));
    shown->setAttribute(Qt::WA_DeleteOnClose, false);
    QWidget& review = *shown;
    review.show();
    field<QCheckBox>(review, "ok")->setChecked(true);
    review.findChild<QPlainTextEdit*>(QStringLiteral("mpasokh"))->setPlainText(QStringLiteral("تاييد شد"));
    said.answers = {true};
    click(review, "m_save");
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox"), QStringLiteral("pasokh = ''")), 1);
    EXPECT_FALSE(review.isVisible());
}

// A company without its treasury or accounting settings row gets one of each, holding only the
// company, when a cash document or its review opens; a row already there is left alone.
TEST_P(cash_screen_test, opening_a_cash_screen_gives_the_company_its_settings_rows) {
    treasury::cash_store(treasury_test::context(conn())).save(treasury_test::sample_cash(treasury::cash_payment_kind),
                                                              {}, {});
    const std::function<std::unique_ptr<QWidget>()> openings[] = {
        [&] { return std::make_unique<treasury::cash_screen>(session, treasury::cash_receipt_kind); },
        [&] { return std::make_unique<treasury::cash_screen>(session, treasury::cash_payment_kind); },
        [&] {
            return std::unique_ptr<QWidget>(
                treasury::make_review_screen(session, treasury::cash_payment_kind, 1, treasury::review_context{}));
        },
    };
    for (size_t i = 0; i < std::size(openings); ++i) {
        SCOPED_TRACE(i);
        for (const char* table : {"nagad_setup", "hasab_setup"})
            conn().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        std::unique_ptr<QWidget> screen = openings[i]();
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        for (const char* table : {"nagad_setup", "hasab_setup"}) {
            EXPECT_EQ(count(conn(), QString::fromLatin1(table)), 1) << table;
            EXPECT_EQ(count(conn(), QString::fromLatin1(table), QStringLiteral("company = 1")), 1) << table;
        }
        screen.reset();
        std::unique_ptr<QWidget> again = openings[i]();
        again->setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_EQ(count(conn(), QStringLiteral("hasab_setup")), 1) << "opened again";
    }
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
}

// The number cells of the settlement lists take as many characters as the numbers they hold, the
// amount cells twelve.
TEST_P(cash_screen_test, the_settlement_number_cells_take_their_kinds_lengths) {
    struct case_ {
        int kind;
        const char* grid;
        const char* column;
        int length;
    } const cases[] = {
        {treasury::cash_receipt_kind, "SSDBGrid4", "name", 10}, {treasury::cash_receipt_kind, "SSDBGrid5", "name", 6},
        {treasury::cash_receipt_kind, "SSDBGrid9", "serial", 5}, {treasury::cash_receipt_kind, "SSDBGrid10", "serial", 5},
        {treasury::cash_payment_kind, "SSDBGrid9", "serial", 6}, {treasury::cash_payment_kind, "SSDBGrid10", "serial", 10},
        {treasury::cash_receipt_kind, "SSDBGrid4", "money", 12}, {treasury::cash_payment_kind, "SSDBGrid5", "money", 12},
        {treasury::cash_receipt_kind, "SSDBGrid9", "money", 12}, {treasury::cash_payment_kind, "SSDBGrid10", "money", 12},
    };
    for (const case_& c : cases) {
        treasury::cash_screen screen(session, c.kind);
        EXPECT_EQ(field<widgets::data_grid>(screen, c.grid)->column(QString::fromLatin1(c.column)).max_length, c.length)
            << c.kind << " " << c.grid;
    }
}

// A settlement row naming both a sales and a purchase invoice shows in both lists, and saving the
// document from the screen keeps both links in the one row.
TEST_P(cash_screen_test, a_settlement_row_with_both_invoices_keeps_both_links_through_the_screen) {
    treasury::cash_store(treasury_test::context(conn()))
        .save(treasury_test::sample_cash(treasury::cash_receipt_kind), {}, {});
    conn().exec(QStringLiteral("UPDATE nagad_sanad_factor SET kharid = '5'"));
    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    ASSERT_EQ(field(screen, "mserial")->text(), QStringLiteral("1"));
    auto* sales = field<widgets::data_grid>(screen, "SSDBGrid4");
    auto* purchases = field<widgets::data_grid>(screen, "SSDBGrid5");
    ASSERT_GE(sales->row_count(), 1);
    ASSERT_GE(purchases->row_count(), 1);
    EXPECT_EQ(sales->text(0, QStringLiteral("name")), QStringLiteral("F1"));
    EXPECT_EQ(purchases->text(0, QStringLiteral("name")), QStringLiteral("5"));
    EXPECT_EQ(field(screen, "sum_kharid")->text(), QStringLiteral("400,000"));
    said.answers = {true, true, true};
    click(screen, "m_update");
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor"),
                    QStringLiteral("zavlin = 'F1' AND kharid = '5' AND amount = 400000")),
              1);
}

// New keeps the cash box and dates and, as the settings say, the person; a leaf number is found
// through the box a double click opens over the leaf number; F2 saves when the settings allow it.
TEST_P(cash_screen_test, a_confined_cashier_sees_the_documents_of_the_cash_box_with_their_totals_and_referrals) {
    treasury::cash_store store(treasury_test::context(conn()));
    for (int seed = 1; seed <= 3; ++seed) {
        treasury::cash_document d = treasury_test::sample_cash(treasury::cash_receipt_kind, seed);
        d.bank = seed == 3 ? treasury_test::cash_box : treasury_test::bank_account;
        store.save(d, {}, {});
    }
    conn().exec(QStringLiteral("INSERT INTO nagad_control_pos (no_sanad, carbar, bank, company, active) VALUES "
                               "('دريافت نقدي', ?, ?, 1, 0)"),
                {session.user_name, treasury_test::bank_account});
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, company, \"no\", faras, mahal, pasokh, ok) "
                               "VALUES (2, 1, 14, 'فرستنده', 'مدير', 'تاييد شد', 1)"));
    conn().exec(QStringLiteral("UPDATE nagad_setup SET clear_res_nagad = 0, f2f5 = 1"));

    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    EXPECT_FALSE(field<QLabel>(screen, "mnagad_control_pos")->isHidden());
    EXPECT_TRUE(field<QLabel>(screen, "mnagad_control_center")->isHidden());
    EXPECT_EQ(field<QComboBox>(screen, "bank_list")->count(), 2);  // the blank item and the bank account
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("2"));
    // The currency list ends with one entry of 20 blanks; the account list offers every account
    // when the company allows none for the kind.
    auto* currencies = field<QComboBox>(screen, "mNO_DOLLAR");
    ASSERT_GT(currencies->count(), 0);
    EXPECT_EQ(currencies->itemText(currencies->count() - 1), QString(20, QLatin1Char(' ')));
    EXPECT_EQ(field<QComboBox>(screen, "moein_list")->currentText(), QStringLiteral("104001"));
    // The person's box shows the name of the document's person.
    EXPECT_EQ(field<QComboBox>(screen, "person_list")->currentText(), QStringLiteral("نمونه"));
    EXPECT_EQ(field(screen, "mperson")->text(), QStringLiteral("نمونه"));
    EXPECT_EQ(field(screen, "sum_zavlin")->text(), QStringLiteral("400,000"));
    EXPECT_EQ(field(screen, "sum_kharid")->text(), QString());
    auto* referrals = field<widgets::data_grid>(screen, "SSDBGrid_auto");
    ASSERT_EQ(referrals->row_count(), 1);
    EXPECT_EQ(referrals->text(0, QStringLiteral("arja")), QStringLiteral("مدير"));
    EXPECT_EQ(referrals->text(0, QStringLiteral("ok")), QStringLiteral("-1"));
    EXPECT_EQ(referrals->text(0, QStringLiteral("not_ok")), QStringLiteral("0"));
    auto* history = field<widgets::data_grid>(screen, "history");
    ASSERT_EQ(history->row_count(), 1);
    EXPECT_EQ(history->text(0, QStringLiteral("amal")), QStringLiteral("درج"));

    // The first document of the cashier is receipt 1; receipt 3 of the cash box is never reached.
    click(screen, "m_first");
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("1"));
    click(screen, "m_last");
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("2"));

    // Leaf number 1 of the bank account is receipt 1; a leaf number it does not hold is said so.
    auto* find_barg = field(screen, "mfind_barg");
    find_barg->show();
    find_barg->setText(QStringLiteral("1"));
    emit find_barg->editingFinished();
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_TRUE(find_barg->isHidden());
    find_barg->show();
    find_barg->setText(QStringLiteral("9"));
    emit find_barg->editingFinished();
    EXPECT_EQ(said.notices.value(0), QStringLiteral(" اين شماره برگه وجود ندارد "));
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("1"));

    // New keeps the cash box, the date and (the settings do not clear them) the person and amount.
    click(screen, "m_append");
    EXPECT_EQ(field<QComboBox>(screen, "bank_list")->currentData().toLongLong(), treasury_test::bank_account);
    EXPECT_EQ(field<widgets::jalali_date_edit>(screen, "mdate")->date_text(), QStringLiteral("1403/05/02"));
    EXPECT_EQ(field(screen, "mperson_code")->text(), QStringLiteral("1001"));
    EXPECT_EQ(field<QComboBox>(screen, "person_list")->currentText(), QStringLiteral("نمونه"));
    EXPECT_EQ(field(screen, "mmoney_res")->text(), QStringLiteral("1,000,000"));
    EXPECT_EQ(field(screen, "mserial")->text(), QString());
    EXPECT_EQ(referrals->row_count(), 0);
    // The amount boxes show bare while edited and grouped after, rounded as their patterns say.
    const auto leave_and_enter = [&](const char* name, const char* typed, const char* shown, const char* edited) {
        QLineEdit* box = field(screen, name);
        box->setText(QString::fromUtf8(typed));
        QFocusEvent out(QEvent::FocusOut), in(QEvent::FocusIn);
        QApplication::sendEvent(box, &out);
        EXPECT_EQ(box->text(), QString::fromUtf8(shown)) << name << " " << typed;
        QApplication::sendEvent(box, &in);
        EXPECT_EQ(box->text(), QString::fromUtf8(edited)) << name << " " << typed;
    };
    leave_and_enter("mDOLLAR_res", "1234.5", "1,234.5", "1234.5");
    leave_and_enter("mDOLLAR_res", "12", "12.0", "12.0");
    leave_and_enter("mDOLLAR_res", "0.127", "0.13", "0.13");
    leave_and_enter("mdollar_change", "585000.6", "585,001", "585001");
    leave_and_enter("mmoney_res", "45600", "45,600", "45600");
    leave_and_enter("mmoney_res", "0", "", "");
    leave_and_enter("mmoney_res", "1,000,000", "1,000,000", "1000000");
    field(screen, "mDOLLAR_res")->clear();
    field(screen, "mdollar_change")->clear();
    field<QComboBox>(screen, "moein_list")->setEditText(QStringLiteral("104001"));
    said.notices.clear();
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(&screen, &f2);
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("4"));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("serial = 4 AND bank = ?"),
                    {treasury_test::bank_account}),
              1);
    EXPECT_TRUE(said.errors.isEmpty());
}

// The leaf, book, letter and follow-up numbers are whole numbers: their boxes take digits only,
// and a text that still holds something else (pasted: letters, or a sign) is refused at the save
// with the focus on its box, never stored as 0 or as a number below 0.
TEST_P(cash_screen_test, a_number_box_holding_letters_is_refused_at_the_save_and_not_read_as_zero) {
    treasury::cash_store(treasury_test::context(conn())).save(treasury_test::sample_cash(treasury::cash_receipt_kind), {}, {});
    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    ASSERT_EQ(screen.mode(), record_screen::screen_mode::shown);
    const QString stored_barg = field(screen, "mbarg")->text();
    for (const char* name : {"mbarg", "mdaftar", "list_hasab_sanad"}) {
        auto* box = field(screen, name);
        box->setText(QStringLiteral("12"));
        box->setCursorPosition(2);
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(box, &letter);
        QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
        QApplication::sendEvent(box, &comma);
        EXPECT_EQ(box->text(), QStringLiteral("12")) << name;
    }
    const int logged = count(conn(), QStringLiteral("nagad_sanad_save"));
    for (const char* name : {"mbarg", "mdaftar", "MDABIR", "list_hasab_sanad"})
        for (const char* typed : {"7x", "-3", " -3", "+3", "(3)"}) {
            SCOPED_TRACE(std::string(name) + " " + typed);
            auto* box = field(screen, name);
            const QString was = box->text();
            box->setText(QString::fromLatin1(typed));
            said.messages.clear();
            click(screen, "m_update");
            EXPECT_EQ(said.messages, QStringList{QStringLiteral(" عدد وارد شده معتبر نيست ")});
            EXPECT_EQ(screen.focusWidget(), box);
            EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_save")), logged) << "nothing written";
            box->setText(was);
        }
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("daftar < 0 OR barg < 0 OR hasab < 0 OR dabir < 0")),
              0);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("barg = ?"), {stored_barg.toLongLong()}), 1);
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
}

// A shown document's description and remark lose their outer blanks; a book or letter number of 0
// shows as "0".
TEST_P(cash_screen_test, a_shown_document_trims_its_texts_and_shows_zero_numbers) {
    treasury::cash_store(treasury_test::context(conn())).save(treasury_test::sample_cash(treasury::cash_receipt_kind), {}, {});
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET babat = '  اجاره  ', attach = ' يادداشت ', daftar = 0, dabir = 0"));
    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    ASSERT_EQ(screen.mode(), record_screen::screen_mode::shown);
    EXPECT_EQ(field<QComboBox>(screen, "mbabat")->currentText(), QStringLiteral("اجاره"));
    EXPECT_EQ(field(screen, "mattach")->text(), QStringLiteral("يادداشت"));
    EXPECT_EQ(field(screen, "mdaftar")->text(), QStringLiteral("0"));
    EXPECT_EQ(field(screen, "MDABIR")->text(), QStringLiteral("0"));
}

// A refused save sends the user to the field to correct, on whichever tab it sits.
TEST_P(cash_screen_test, a_refused_save_puts_the_focus_on_the_field_to_correct) {
    treasury::cash_store(treasury_test::context(conn())).save(treasury_test::sample_cash(treasury::cash_receipt_kind), {}, {});
    struct focus_case {
        const char* what;
        std::function<void(treasury::cash_screen&)> change;
        const char* focus;
    } const cases[] = {
        {"no person", [&](treasury::cash_screen& w) { field<QComboBox>(w, "person_list")->setCurrentIndex(-1);
                                                        field(w, "mperson_code")->clear(); }, "person_list"},
        {"no amount", [&](treasury::cash_screen& w) { field(w, "mmoney_res")->setText(QStringLiteral("0")); }, "mmoney_res"},
        {"a currency amount without its kind",
         [&](treasury::cash_screen& w) { field(w, "mDOLLAR_res")->setText(QStringLiteral("5")); }, "mNO_DOLLAR"},
        {"an unknown sales invoice",
         [&](treasury::cash_screen& w) {
             field<widgets::data_grid>(w, "SSDBGrid4")->set_text(0, QStringLiteral("name"), QStringLiteral("F77"));
         },
         "SSDBGrid4"},
    };
    for (const focus_case& c : cases) {
        SCOPED_TRACE(c.what);
        treasury::cash_screen screen(session, treasury::cash_receipt_kind);
        ASSERT_EQ(screen.mode(), record_screen::screen_mode::shown);
        c.change(screen);
        said.messages.clear();
        click(screen, "m_update");
        ASSERT_EQ(said.messages.size(), 1);
        ASSERT_NE(screen.focusWidget(), nullptr);
        // The focus may sit on a part of the control (a combo box's line edit).
        QWidget* w = screen.focusWidget();
        while (w && w->objectName() != QString::fromLatin1(c.focus) && w != &screen) w = w->parentWidget();
        EXPECT_EQ(w ? w->objectName() : QString(), QString::fromLatin1(c.focus));
    }
}

// The standard descriptions dialog: a list another user saved while it was open is replaced
// only once the user agrees; a list that could not be read offers no save, since the empty grid
// would replace the company's whole list.
TEST_P(cash_screen_test, the_descriptions_dialog_asks_before_replacing_a_changed_list_and_never_saves_an_unread_one) {
    using treasury::description_list_dialog;
    const auto stored = [&] { return treasury::cash_store(treasury::treasury_context::from(session)).descriptions(); };
    const auto write = [&](const char* text) {
        treasury::cash_store s(treasury::treasury_context::from(session));
        s.save_descriptions({QString::fromUtf8(text)}, s.read_descriptions().seen);
    };
    write("حقوق");
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "agreed" : "declined");
        description_list_dialog dialog(session);
        auto* grid = field<widgets::data_grid>(dialog, "ssdbgrid1");
        ASSERT_EQ(grid->row_count(), 2);
        EXPECT_EQ(grid->text(0, QStringLiteral("col1")), QStringLiteral("حقوق"));
        write("اجاره");  // another user, meanwhile
        grid->set_text(1, QStringLiteral("col1"), QStringLiteral("کرايه"));
        said.questions.clear();
        said.answers = {agree};
        click(dialog, "Command1");
        EXPECT_EQ(said.questions.size(), 1);
        EXPECT_EQ(stored(), agree ? (std::vector<QString>{QStringLiteral("حقوق"), QStringLiteral("کرايه")})
                                  : (std::vector<QString>{QStringLiteral("اجاره")}));
        if (!agree) write("حقوق");
    }
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();

    conn().exec(QStringLiteral("DROP TABLE list_desc"));
    description_list_dialog unread(session);
    EXPECT_FALSE(field<QPushButton>(unread, "Command1")->isEnabled());
    unread.save();
    EXPECT_EQ(said.errors.size() + said.messages.size(), 1) << "only the failed reading is reported";
}

// The description box reads the standard descriptions again each time its list opens: one added
// by another user since shows, what is typed stays, and an emptied list leaves the items as they were.
TEST_P(cash_screen_test, the_description_list_is_read_again_at_every_opening) {
    for (const int kind : {treasury::cash_receipt_kind, treasury::cheque_payment_kind}) {
        SCOPED_TRACE(kind);
        conn().exec(QStringLiteral("DELETE FROM list_desc"));
        std::unique_ptr<QWidget> screen;
        if (kind == treasury::cash_receipt_kind)
            screen = std::make_unique<treasury::cash_screen>(session, kind);
        else
            screen = std::make_unique<treasury::cheque_screen>(session, kind);
        auto* box = field<QComboBox>(*screen, "mbabat");
        conn().exec(
            QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES "
                           "(7, 'کرايه', 1, 1), (7, 'اجاره', 1, 2), (1, 'ديگر', 1, 3)"));
        box->setEditText(QStringLiteral("نوشته"));
        box->showPopup();
        box->hidePopup();
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        EXPECT_EQ(items, (QStringList{QStringLiteral("اجاره"), QStringLiteral("کرايه")}));
        EXPECT_EQ(box->currentText(), QStringLiteral("نوشته"));
        conn().exec(QStringLiteral("DELETE FROM list_desc"));
        box->showPopup();
        box->hidePopup();
        EXPECT_EQ(box->count(), 2);
    }
}

// The description box takes typing until its trimmed text is past 100 characters; from then on
// a typed character is dropped, while blanks around the text do not count.
TEST_P(cash_screen_test, the_description_box_stops_taking_characters_past_a_hundred) {
    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    click(screen, "m_append");
    auto* box = field<QComboBox>(screen, "mbabat");
    const struct {
        QString text;
        bool takes;
    } cases[] = {{QString(99, QChar(0x0628)), true},
                 {QString(100, QChar(0x0628)), true},
                 {QStringLiteral("  ") + QString(100, QChar(0x0628)) + QStringLiteral("  "), true},
                 {QString(101, QChar(0x0628)), false},
                 {QString(130, QChar(0x0628)), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        box->setEditText(c.text);
        box->lineEdit()->end(false);
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(box->lineEdit(), &letter);
        EXPECT_EQ(box->currentText(), c.takes ? c.text + QStringLiteral("a") : c.text);
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(box->lineEdit(), &back);
        EXPECT_EQ(box->currentText().size(), c.takes ? c.text.size() : c.text.size() - 1) << "Backspace still works";
    }
}

// The standard descriptions grid keeps its column layout in "nagad_list_babat.grd": written when
// the file is missing, taken from it when it is there; a description holds at most 50
// characters and Enter moves on as Tab does.
TEST_P(cash_screen_test, the_descriptions_grid_keeps_its_saved_layout_and_limits_a_description_to_fifty) {
    QTemporaryDir folder;
    session.layout_report_folder = folder.path();
    const QString file = QDir(folder.path()).filePath(QStringLiteral("nagad_list_babat.grd"));
    {
        treasury::description_list_dialog dialog(session);
        auto* grid = field<widgets::data_grid>(dialog, "ssdbgrid1");
        EXPECT_EQ(grid->column(QStringLiteral("col1")).max_length, 50);
        EXPECT_TRUE(grid->enter_as_tab());
    }
    widgets::grid_layout saved;
    ASSERT_TRUE(widgets::grid_layout_file::read(file, saved)) << "written when missing";
    bool changed = false;
    for (auto& col : saved.columns)
        if (col.name == QStringLiteral("col1")) col.width = 211, changed = true;
    ASSERT_TRUE(changed);
    ASSERT_TRUE(widgets::grid_layout_file::write(file, saved));
    treasury::description_list_dialog dialog(session);
    EXPECT_EQ(field<widgets::data_grid>(dialog, "ssdbgrid1")->column(QStringLiteral("col1")).width, 211);
}

// The search list takes the user's saved layout again after every search and after the
// clearing, so a layout file written meanwhile is what the list shows.
TEST_P(cash_screen_test, the_search_list_takes_its_saved_layout_after_every_search_and_clearing) {
    QTemporaryDir folder;
    session.layout_report_folder = folder.path();
    for (int kind : {treasury::cash_receipt_kind, treasury::cash_payment_kind}) {
        SCOPED_TRACE(kind);
        const QString file = QDir(folder.path())
                                 .filePath(kind == treasury::cash_receipt_kind ? QStringLiteral("nagad_sanad_res_nagad2.grd")
                                                                               : QStringLiteral("nagad_sanad_pay_nagad2.grd"));
        treasury::cash_store(treasury_test::context(conn())).save(treasury_test::sample_cash(kind), {}, {});
        treasury::cash_screen screen(session, kind);
        auto* results = field<widgets::data_grid>(screen, "SSDBGrid3");
        widgets::grid_layout saved;
        ASSERT_TRUE(widgets::grid_layout_file::read(file, saved)) << "written at the opening";
        for (const char* button : {"m_calc", "m_undo"}) {
            const QString caption = QStringLiteral("برگه ") + QString::fromLatin1(button);
            for (auto& col : saved.columns)
                if (col.name == QStringLiteral("barg")) col.caption = caption;
            ASSERT_TRUE(widgets::grid_layout_file::write(file, saved));
            EXPECT_NE(results->column(QStringLiteral("barg")).caption, caption) << button;
            click(screen, button);
            EXPECT_EQ(results->column(QStringLiteral("barg")).caption, caption) << button;
        }
    }
}

// The document's centre and project pickers narrow their lists on F9 to the names holding the
// typed text (a blank box shows every row again). The letter kind offers its three kinds only and
// stays empty for a document without one; no cash box chosen gives the code 0.
TEST_P(cash_screen_test, the_document_pickers_filter_on_f9_and_the_letter_kind_and_cash_box_default) {
    masterdata_test::create_tables(conn(), {QStringLiteral("center"), QStringLiteral("projeh")});
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES "
                               "('01', 'فروش شمال', 1), ('02', 'فروش جنوب', 1), ('03', 'اداري', 1)"));
    conn().exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES "
                               "('1', 'ساختمان الف', 1), ('2', 'جاده', 1)"));
    treasury::cash_store(treasury_test::context(conn())).save(treasury_test::sample_cash(treasury::cash_receipt_kind, 1), {}, {});
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET no_dabir = 'صادره' WHERE serial = 1"));
    treasury::cash_store(treasury_test::context(conn())).save(treasury_test::sample_cash(treasury::cash_receipt_kind, 2), {}, {});
    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    const struct {
        const char* box;
        QString typed;
        int rows;
    } cases[] = {{"center_list", QStringLiteral("فروش"), 2},  {"center_list", QStringLiteral("فروش شمال"), 1},
                 {"center_list", QString(), 3},               {"projeh_list", QStringLiteral("الف"), 1},
                 {"projeh_list", QString(), 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        auto* box = field<widgets::lookup_combo>(screen, c.box);
        box->setEditText(c.typed);
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &f9);
        EXPECT_EQ(box->rows().record_count(), c.rows) << c.typed.toStdString();
        box->hidePopup();
    }

    auto* letter = field<QComboBox>(screen, "MNO_DABIR");
    ASSERT_EQ(letter->count(), 3);
    EXPECT_EQ(letter->itemText(0), QStringLiteral("وارده"));
    ASSERT_EQ(field(screen, "mserial")->text(), QStringLiteral("2"));
    EXPECT_EQ(letter->currentText(), QString());
    click(screen, "m_first");
    ASSERT_EQ(field(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_EQ(letter->currentText(), QStringLiteral("صادره"));
    click(screen, "m_append");
    EXPECT_EQ(letter->currentText(), QString()) << "a new document has no letter kind";
    auto* bank = field<QComboBox>(screen, "bank_list");
    bank->setCurrentIndex(1);
    EXPECT_NE(field(screen, "mbank_code")->text(), QStringLiteral("0"));
    bank->setCurrentIndex(0);
    EXPECT_EQ(field(screen, "mbank_code")->text(), QStringLiteral("0"));
}

// The cash screens' look-up lists show their columns in the screen's order: person code, kind and
// name; centre and project code before the name. The cheque screens show the persons by "سريال",
// "no_person" and "نام", the centres and projects by their code and "نام", the endorsee by "كد" and
// "نام", and offer the final contracts in the contract box.
TEST_P(cash_screen_test, the_look_up_lists_show_their_columns_in_the_screens_order) {
    auto names = [](widgets::lookup_combo* box) {
        QStringList out;
        for (const widgets::grid_column& c : box->list().columns()) out << c.name;
        return out;
    };
    treasury::cash_screen screen(session, treasury::cash_payment_kind);
    const QStringList person{QStringLiteral("serial"), QStringLiteral("no_person"), QStringLiteral("name")};
    EXPECT_EQ(names(field<widgets::lookup_combo>(screen, "person_list")), person);
    EXPECT_EQ(names(field<widgets::lookup_combo>(screen, "person_list1")), person);
    for (const char* box : {"center_list", "center_list1"})
        EXPECT_EQ(names(field<widgets::lookup_combo>(screen, box)),
                  (QStringList{QStringLiteral("center_code"), QStringLiteral("center_name")}))
            << box;
    for (const char* box : {"projeh_list", "projeh_list1"})
        EXPECT_EQ(names(field<widgets::lookup_combo>(screen, box)),
                  (QStringList{QStringLiteral("projeh_code"), QStringLiteral("projeh_name")}))
            << box;
    auto captions = [](const std::vector<widgets::grid_column>& columns) {
        QStringList out;
        for (const widgets::grid_column& c : columns) out << c.name + QLatin1Char('=') + c.caption;
        return out;
    };
    conn().exec(
        QStringLiteral("INSERT INTO gharar_sanad (serial, \"number\", mozoh, \"final\", company) VALUES "
                       "(2, 'Q7', 'ساخت', '1', 1)"));
    for (const int kind : {treasury::cheque_receipt_kind, treasury::cheque_payment_kind}) {
        SCOPED_TRACE(kind);
        treasury::cheque_screen cheques(session, kind);
        for (const char* box : {"person_list", "person_list1"})
            EXPECT_EQ(captions(field<widgets::lookup_combo>(cheques, box)->list().columns()),
                      (QStringList{u"serial=سريال"_s, u"no_person=no_person"_s, u"name=نام"_s}))
                << box;
        for (const char* box : {"center_list", "center_list1"})
            EXPECT_EQ(captions(field<widgets::lookup_combo>(cheques, box)->list().columns()),
                      (QStringList{u"center_code=مركز"_s, u"center_name=نام"_s}))
                << box;
        for (const char* box : {"projeh_list", "projeh_list1"})
            EXPECT_EQ(captions(field<widgets::lookup_combo>(cheques, box)->list().columns()),
                      (QStringList{u"projeh_code=پروژه"_s, u"projeh_name=نام"_s}))
                << box;
        // The account lists show the serial beside the name; the box shows the name.
        const bool receipt = kind == treasury::cheque_receipt_kind;
        for (const auto& [name, caption] :
             {std::pair{receipt ? "pos_list" : "bank_list", receipt ? u"محل تحويل"_s : u"نام بانک"_s},
              std::pair{"bank_list1", u"بانك"_s}}) {
            SCOPED_TRACE(name);
            auto* accounts = field<QComboBox>(cheques, name);
            ASSERT_EQ(accounts->model()->columnCount(), 2);
            EXPECT_EQ(accounts->model()->headerData(0, Qt::Horizontal).toString(), u"serial"_s);
            EXPECT_EQ(accounts->model()->headerData(1, Qt::Horizontal).toString(), caption);
            ASSERT_GE(accounts->count(), 2);
            const qint64 serial = accounts->itemData(1).toLongLong();
            EXPECT_EQ(accounts->model()->index(1, 0).data().toString(), QString::number(serial));
            accounts->setCurrentIndex(1);
            EXPECT_EQ(accounts->currentData().toLongLong(), serial);
        }
        auto* contracts = field<widgets::lookup_combo>(cheques, "mgharar");
        ASSERT_EQ(contracts->rows().record_count(), 1);
        EXPECT_EQ(contracts->display_column(), QStringLiteral("number"));
        if (kind == treasury::cheque_receipt_kind) {
            EXPECT_EQ(captions(field<widgets::grid_drop_down>(cheques, "person_dropdown")->list().columns()),
                      (QStringList{u"serial=كد"_s, u"name=نام"_s}));
        }
    }
    // The cash documents' contract box offers the final contracts too; a contract typed is kept.
    // Their account lists show each cash box or account with its serial.
    for (const int kind : {treasury::cash_receipt_kind, treasury::cash_payment_kind}) {
        SCOPED_TRACE(kind);
        treasury::cash_screen cash(session, kind);
        for (const char* name : {"bank_list", "bank_list1"}) {
            SCOPED_TRACE(name);
            auto* accounts = field<QComboBox>(cash, name);
            ASSERT_EQ(accounts->model()->columnCount(), 2);
            EXPECT_EQ(accounts->model()->headerData(0, Qt::Horizontal).toString(), u"serial"_s);
            EXPECT_EQ(accounts->model()->headerData(1, Qt::Horizontal).toString(), u"بانک و صندوق"_s);
            const int at = accounts->findData(treasury_test::cash_box);
            ASSERT_GT(at, 0);
            EXPECT_EQ(accounts->model()->index(at, 0).data().toString(), QString::number(treasury_test::cash_box));
        }
        auto* contracts = field<widgets::lookup_combo>(cash, "mgharar");
        EXPECT_EQ(captions(contracts->list().columns()),
                  (QStringList{u"mozoh=موضوع قرارداد"_s, u"person_name=طرف قرارداد"_s, u"date=تاريخ"_s,
                               u"number=شماره"_s}));
        ASSERT_EQ(contracts->rows().record_count(), 1);
        EXPECT_EQ(contracts->display_column(), QStringLiteral("number"));
        click(cash, "m_append");
        contracts->setEditText(QStringLiteral(" Q9"));
        EXPECT_EQ(cash.read_document().gharar, QStringLiteral(" Q9"));
    }
}

// The search tab's contract filter lists the company's final contracts; a number it does not
// hold is refused on leaving, one it holds filters the search.
TEST_P(cash_screen_test, the_search_contract_filter_offers_the_final_contracts_only) {
    conn().exec(QStringLiteral("INSERT INTO gharar_sanad (serial, \"number\", mozoh, \"final\", company) VALUES "
                               "(2, 'Q7', 'ساخت', '1', 1)"));
    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    auto* contracts = field<widgets::lookup_combo>(screen, "mgharar1");
    ASSERT_EQ(contracts->rows().record_count(), 1);
    EXPECT_EQ(contracts->rows().text_at(0, contracts->rows().column_index(QStringLiteral("number"))).trimmed(),
              QStringLiteral("Q7"));
    EXPECT_EQ(contracts->display_column(), QStringLiteral("number"));
    said.messages.clear();
    contracts->setEditText(QStringLiteral("Q1"));  // on record, but not final
    EXPECT_FALSE(contracts->leave());
    EXPECT_EQ(said.messages.size(), 1);
    contracts->setEditText(QString());
    EXPECT_TRUE(contracts->leave());
}

// The search's cash-flow category is one of the company's categories of the screen's direction:
// a typed name not among them is refused and stays; an emptied box passes.
TEST_P(cash_screen_test, the_search_category_filter_offers_the_categories_of_the_direction) {
    conn().exec(
        QStringLiteral("INSERT INTO nagad_gardesh_nagad (name, amal, \"no\", company) VALUES "
                       "('فروش', 'عملياتي', 'ورود', 1), ('خريد', 'عملياتي', 'خروج', 1)"));
    for (const auto& [kind, offered] : {std::pair{treasury::cash_receipt_kind, QStringLiteral("فروش")},
                                        std::pair{treasury::cheque_payment_kind, QStringLiteral("خريد")}}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<QWidget> screen;
        if (kind == treasury::cash_receipt_kind)
            screen = std::make_unique<treasury::cash_screen>(session, kind);
        else
            screen = std::make_unique<treasury::cheque_screen>(session, kind);
        auto* categories = field<widgets::lookup_combo>(*screen, "sorat_list1");
        ASSERT_EQ(categories->rows().record_count(), 1);
        EXPECT_EQ(categories->rows().text_at(0, 0).trimmed(), offered);
        said.messages.clear();
        // The other direction's category.
        categories->setEditText(offered == QStringLiteral("فروش") ? QStringLiteral("خريد") : QStringLiteral("فروش"));
        EXPECT_FALSE(categories->leave());
        EXPECT_EQ(said.messages.value(0),
                  QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
        categories->setEditText(QString());
        EXPECT_TRUE(categories->leave());
    }
}

// The voucher a new document posts carries the description as the user typed it, blanks and
// all; the document itself stores it trimmed.
TEST_P(cash_screen_test, the_posted_voucher_carries_the_description_as_typed) {
    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    click(screen, "m_append");
    field<widgets::jalali_date_edit>(screen, "mdate")->set_date_text(QStringLiteral("1403/05/20"));
    field(screen, "mperson_code")->setText(QStringLiteral("1001"));
    auto* bank = field<QComboBox>(screen, "bank_list");
    bank->setCurrentIndex(bank->findData(treasury_test::cash_box));
    field<QComboBox>(screen, "moein_list")->setEditText(QStringLiteral("104001"));
    field(screen, "mmoney_res")->setText(QStringLiteral("1,000,000"));
    field<QComboBox>(screen, "mbabat")->setEditText(QStringLiteral("  اجاره "));
    EXPECT_EQ(treasury::voucher_explain(screen.read_document(), 4, 5),
              QStringLiteral("  اجاره  سريال  4 برگه  5 مورخ 1403/05/20"));
    click(screen, "m_update");
    ASSERT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT babat FROM nagad_sanad")).toString(), QStringLiteral("اجاره"));
}

// Without the update right the record buttons that write stay closed, and so does the picture
// save; the delete follows its own right, on a shown document as on the empty screen.
TEST_P(cash_screen_test, the_picture_save_follows_the_update_right) {
    struct case_ {
        QSet<QString> rights;
        bool writes, deletes;
    };
    const case_ cases[] = {{{QStringLiteral("MENU_NAGAD_UPDATEABLE"), QStringLiteral("MENU_NAGAD_DELETEABLE")},
                            true,
                            true},
                           {{QStringLiteral("MENU_NAGAD_DELETEABLE")}, false, true},
                           {{}, false, false}};
    for (const case_& c : cases) {
        SCOPED_TRACE(QStringList(c.rights.values()).join(u',').toStdString());
        treasury_test::sign_in(session, conn(), c.rights);
        for (const bool stored : {true, false}) {
            conn().exec(QStringLiteral("DELETE FROM nagad_sanad"));
            if (stored)
                treasury::cash_store(treasury_test::context(conn()))
                    .save(treasury_test::sample_cash(treasury::cash_receipt_kind), {}, {});
            treasury::cash_screen screen(session, treasury::cash_receipt_kind);
            ASSERT_EQ(screen.mode(), stored ? record_screen::screen_mode::shown : record_screen::screen_mode::empty);
            // (The empty screen has no document to store a picture for.)
            EXPECT_EQ(field<QPushButton>(screen, "picture_save")->isEnabled(), c.writes && stored) << stored;
            EXPECT_EQ(field<QPushButton>(screen, "m_append")->isEnabled(), c.writes) << stored;
            EXPECT_EQ(field<QPushButton>(screen, "m_delete")->isEnabled(), c.deletes) << stored;
        }
    }
}

// Leaving a settlement list counts its total again; the invoice lists go back to their first
// row then, the statement and petty-cash lists stay on theirs.
TEST_P(cash_screen_test, leaving_a_settlement_list_totals_it_and_the_invoice_lists_return_to_their_first_row) {
    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    click(screen, "m_append");
    for (const auto& [name, total, first] : {std::tuple{"SSDBGrid4", "sum_zavlin", true},
                                             std::tuple{"SSDBGrid5", "sum_kharid", true},
                                             std::tuple{"SSDBGrid9", "sum_sorat", false},
                                             std::tuple{"SSDBGrid10", "sum_tankhah", false}}) {
        SCOPED_TRACE(name);
        auto* grid = field<widgets::data_grid>(screen, name);
        ASSERT_EQ(grid->row_count(), 1);
        grid->add_row({});
        grid->set_text(0, QStringLiteral("money"), QStringLiteral("1,500"));
        grid->set_text(1, QStringLiteral("money"), QStringLiteral("2000"));
        grid->set_current(1, QStringLiteral("money"));
        emit grid->left();
        EXPECT_EQ(field(screen, total)->text(), QStringLiteral("3,500"));
        EXPECT_EQ(grid->current_row(), first ? 0 : 1);
    }
}

// The person button opens the master of the person's kind on the document's person, only where
// the user may open that master; nothing is said otherwise.
TEST_P(cash_screen_test, the_person_button_opens_the_persons_master_of_its_kind_with_its_right) {
    struct case_ {
        const char* no_person;
        const char* screen;
        const char* right;
    } const cases[] = {{"1", "FILE_real", "MENU_FILE_REAL"}, {"2", "FILE_unreal", "MENU_FILE_UNREAL"}};
    for (const int kind : {treasury::cash_receipt_kind, treasury::cash_payment_kind})
        for (const case_& c : cases) {
            SCOPED_TRACE(c.screen);
            treasury_test::sign_in(session, conn(), {QStringLiteral("MENU_NAGAD_UPDATEABLE")});
            treasury::cash_screen screen(session, kind);
            click(screen, "m_append");
            field(screen, "mperson_code")->setText(QStringLiteral("1001"));
            field(screen, "mno_person")->setText(QString::fromLatin1(c.no_person));
            keyed_stub persons(QString::fromLatin1(c.screen));
            click(screen, "SSCommand1");
            EXPECT_TRUE(persons.keys.isEmpty());
            session.rights << QString::fromLatin1(c.right);
            click(screen, "SSCommand1");
            EXPECT_EQ(persons.keys, QList<QVariant>{QStringLiteral("1001")});
        }
    EXPECT_TRUE(said.messages.isEmpty());
    EXPECT_TRUE(said.errors.isEmpty());
}

// A deposit slip no document holds is said and leaves the document's fields in sight, but no
// document stands behind them: a new document cancelled after it clears the screen. Found, the
// slip's document is shown, and Cancel after New shows it again.
TEST_P(cash_screen_test, a_failed_slip_search_leaves_no_document_to_go_back_to) {
    treasury::cash_document d = treasury_test::sample_cash(treasury::cash_receipt_kind);
    d.fish = QStringLiteral("F77");
    treasury::cash_store(treasury_test::context(conn())).save(d, {}, {});
    for (const bool found : {true, false}) {
        SCOPED_TRACE(found);
        said.notices.clear();
        treasury::cash_screen screen(session, treasury::cash_receipt_kind);
        ASSERT_EQ(screen.mode(), record_screen::screen_mode::shown);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(field(screen, "mfish"), &dbl);
        auto* box = field(screen, "mfind_fish");
        ASSERT_FALSE(box->isHidden());
        box->setText(found ? QStringLiteral("F77") : QStringLiteral("F78"));
        emit box->editingFinished();
        EXPECT_EQ(said.notices.value(0), found ? QString() : QStringLiteral(" اين شماره فيش وجود ندارد "));
        EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("1"));
        click(screen, "m_append");
        click(screen, "m_cancel");
        EXPECT_EQ(screen.mode(), found ? record_screen::screen_mode::shown : record_screen::screen_mode::empty);
    }
}

// A settlement row naming an invoice not on record is refused with its list on that row (blank
// rows above it counted as rows); a list that passed is put back on its first row.
TEST_P(cash_screen_test, a_refused_settlement_row_becomes_its_lists_current_row) {
    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    click(screen, "m_append");
    field<widgets::jalali_date_edit>(screen, "mdate")->set_date_text(QStringLiteral("1403/05/20"));
    field(screen, "mperson_code")->setText(QStringLiteral("1001"));
    auto* bank = field<QComboBox>(screen, "bank_list");
    bank->setCurrentIndex(bank->findData(treasury_test::cash_box));
    field(screen, "mmoney_res")->setText(QStringLiteral("1,000,000"));
    auto* sales = field<widgets::data_grid>(screen, "SSDBGrid4");
    auto* petty = field<widgets::data_grid>(screen, "SSDBGrid10");
    for (int r = 0; r < 3; ++r) sales->add_row({});
    sales->set_text(0, QStringLiteral("name"), QStringLiteral("F1"));
    sales->set_text(0, QStringLiteral("money"), QStringLiteral("1000"));
    sales->set_text(2, QStringLiteral("name"), QStringLiteral("F9"));
    sales->set_text(2, QStringLiteral("money"), QStringLiteral("1000"));
    sales->set_current(3, QStringLiteral("money"));
    petty->add_row({});
    petty->set_current(1, QStringLiteral("money"));
    click(screen, "m_update");
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad")), 0);
    EXPECT_EQ(sales->current_row(), 2);
    EXPECT_EQ(petty->current_row(), 0);
}

// Of the cash screens' grids only the search list keeps a saved layout, in its screen's file.
TEST_P(cash_screen_test, only_the_search_list_keeps_a_saved_layout) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session.layout_report_folder = folder.path();
    for (const auto& [kind, file] : {std::pair{treasury::cash_receipt_kind, "nagad_sanad_res_nagad2.grd"},
                                     std::pair{treasury::cash_payment_kind, "nagad_sanad_pay_nagad2.grd"}}) {
        treasury::cash_screen screen(session, kind);
        screen.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).contains(QString::fromLatin1(file))) << file;
    }
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    EXPECT_EQ(written.size(), 2) << written.join(u' ').toStdString();
}

// The screen acts on the settings as it read them when it opened: a lock of marked documents
// turned on or off meanwhile reaches it when it is opened again.
TEST_P(cash_screen_test, the_delete_follows_the_settings_as_the_screen_opened) {
    treasury::cash_store(treasury_test::context(conn())).save(treasury_test::sample_cash(treasury::cash_receipt_kind),
                                                              {}, {});
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET control_red = 1"));
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked);
        conn().exec(QStringLiteral("UPDATE nagad_setup SET control_green = ?"), {locked ? 1 : 0});
        treasury::cash_screen screen(session, treasury::cash_receipt_kind);
        ASSERT_EQ(screen.mode(), record_screen::screen_mode::shown);
        conn().exec(QStringLiteral("UPDATE nagad_setup SET control_green = ?"), {locked ? 0 : 1});
        said.messages.clear();
        click(screen, "m_delete");
        EXPECT_EQ(said.messages.value(0),
                  locked ? QStringLiteral(" سند تاييد كنترل شده است .... حذف امكان پذير نيست ") : QString());
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad")), locked ? 1 : 0);
    }
}

// The cash box is picked or typed: on leaving, a typed name must be the cash box picked (on the
// search tab, the row the list stands on); an emptied document box names no cash box, code 0.
TEST_P(cash_screen_test, a_typed_cash_box_must_be_the_one_picked) {
    treasury::cash_screen screen(session, treasury::cash_receipt_kind);
    click(screen, "m_append");
    const auto leave = [](QComboBox* box) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->lineEdit(), &out);
    };
    for (const char* name : {"bank_list", "bank_list1"}) {
        SCOPED_TRACE(name);
        auto* bank = field<QComboBox>(screen, name);
        ASSERT_TRUE(bank->isEditable());
        bank->setCurrentIndex(bank->findData(treasury_test::cash_box));
        const QString picked = bank->currentText();
        said.messages.clear();
        bank->setEditText(QStringLiteral("صندوق ناشناخته"));
        leave(bank);
        EXPECT_EQ(said.messages.value(0), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
        bank->setEditText(picked);
        leave(bank);
        EXPECT_EQ(said.messages.size(), 1);
    }
    auto* bank = field<QComboBox>(screen, "bank_list");
    bank->setEditText(QString());
    leave(bank);
    EXPECT_EQ(field(screen, "mbank_code")->text(), QStringLiteral("0"));
    EXPECT_EQ(screen.read_document().bank, 0);
}

ZAVLIN_BOTH_BACKENDS(cash_screen_test);

}  // namespace
