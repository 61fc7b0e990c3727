// The voucher view, the dashboard and the contracts list driven offscreen on both back-ends: the
// view opens on the tracking number its opener names, shows its lines and balance, switches its
// account columns, refuses a source document that does not exist and steps through its pictures;
// the dashboard opens with its figures; the contracts list hands over the number chosen.

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "../masterdata/masterdata_fixture.h"
#include "accounting/hasab_dashbord.h"
#include "accounting/hasab_gharar.h"
#include "accounting/hasab_sanad_view.h"
#include "library/cartable_link.h"
#include "library/screen_registry.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/widgets/data_grid.h"
#include "test_db.h"
#include "treasury/cash/cash_store.h"

namespace {

class voucher_view_screen_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        masterdata_test::create_tables(
            conn(), {QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"), QStringLiteral("hasab_hasab"),
                     QStringLiteral("hasab_setup"), QStringLiteral("hasab_sanad_save"), QStringLiteral("pictures"),
                     QStringLiteral("dabir_auto_arja"), QStringLiteral("center"), QStringLiteral("projeh"),
                     QStringLiteral("sale_book"), QStringLiteral("stock_book"), QStringLiteral("nagad_sanad"),
                     QStringLiteral("nagad_bank"), QStringLiteral("nagad_sanad_factor"), QStringLiteral("file_person"),
                     QStringLiteral("person_hogog"), QStringLiteral("tolid_generate"), QStringLiteral("stock_part"),
                     QStringLiteral("gharar_sanad"), QStringLiteral("company"), QStringLiteral("dabir_inbox"),
                     QStringLiteral("dabir_carbar_control")});
        session.conn = &conn();
        session.company = 1;
        session.user_serial = 1;
        session.user_name = QStringLiteral("كاربر");
        session.today = QStringLiteral("1403/05/20");
        session.fiscal_year = 1403;
        session.rights = {QStringLiteral("MENU_AMKAN_ROYAT")};
        conn().exec(QStringLiteral(
            "INSERT INTO hasab_sanad (serial, \"date\", \"final\", paygir, company) VALUES (4, '1403/05/20', '1', 11, 1)"));
        conn().exec(QStringLiteral(
            "INSERT INTO hasab_sanad_radif (serial, radif, \"number\", number3, number4, number5, \"explain\", debit, "
            "credit, sale, company) VALUES (4, 1, '104001/0101', '104', '001', '0101', 'فروش', 900, 0, 5, 1), "
            "(4, 2, '201001', '201', '001', '', 'انبار', 0, 400, 0, 1)"));
        conn().exec(QStringLiteral("INSERT INTO hasab_hasab (\"number\", name, level_hasab, company) VALUES "
                                   "('104001', 'طرف حساب', 4, 1), ('0101', 'نمونه', 5, 1)"));
    }
    QLineEdit* box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    session_state session;
    scripted_prompts said;
};

}  // namespace

TEST_P(voucher_view_screen_test, the_view_shows_a_voucher_switches_its_columns_and_checks_its_sources) {
    accounting::hasab_sanad_view view(session, 11);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(box(view, "mserial")->text(), QStringLiteral("4"));
    EXPECT_EQ(box(view, "mpaygir")->text(), QStringLiteral("11"));
    EXPECT_EQ(box(view, "sum_debit")->text(), QStringLiteral("900"));
    EXPECT_EQ(box(view, "mandeh")->text(), QStringLiteral("500"));
    EXPECT_EQ(box(view, "con_mandeh")->text(), QStringLiteral("بد"));
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(lines->row_count(), 2);
    EXPECT_EQ(lines->text(0, QStringLiteral("hasab_name")), QStringLiteral("طرف حساب"));
    EXPECT_EQ(lines->text(1, QStringLiteral("number5")), QStringLiteral("0"));  // no detail account
    EXPECT_EQ(box(view, "MSALE")->text(), QStringLiteral("5"));
    EXPECT_EQ(box(view, "moeinname")->text(), QStringLiteral("طرف حساب"));

    auto* switcher = view.findChild<QPushButton*>(QStringLiteral("mcon_hasab"));
    switcher->click();
    EXPECT_TRUE(view.code_mode());
    EXPECT_EQ(switcher->text(), QStringLiteral("نام حساب"));
    EXPECT_TRUE(lines->isColumnHidden(lines->column_index(QStringLiteral("hasab_name"))));
    EXPECT_FALSE(lines->isColumnHidden(lines->column_index(QStringLiteral("num_hasab"))));
    switcher->click();
    EXPECT_EQ(switcher->text(), QStringLiteral("كد حساب"));

    // The sales invoice 5 does not exist: its message, nothing opened.
    view.open_source(QStringLiteral("SSCommand3"));
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" خطا اين شماره فاکتور فروش وجود ندارد "));
    // Without the viewing right nothing happens and nothing is said.
    session.rights.clear();
    said.messages.clear();
    view.open_source(QStringLiteral("SSCommand3"));
    EXPECT_TRUE(said.messages.isEmpty());

    // Pictures 1, 2 holding no image, and 3: the next after 1 finds 2 empty and stays; without
    // row 2 the next after 1 is the highest, 3; the previous of 3 is 2, which is none.
    conn().exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, picture) VALUES (1, 4, 1, 1, ?), "
                               "(1, 4, 1, 2, ?), (1, 4, 1, 3, ?)"),
                {QByteArray("x"), QByteArray(""), QByteArray("y")});
    view.show_first_picture();
    EXPECT_EQ(view.picture_no(), 1);
    view.next_picture();
    EXPECT_EQ(view.picture_no(), 1);
    conn().exec(QStringLiteral("DELETE FROM pictures WHERE sanad = 4 AND radif = 2"));
    view.next_picture();
    EXPECT_EQ(view.picture_no(), 3);
    view.previous_picture();
    EXPECT_EQ(view.picture_no(), 3);

    // The reply cannot be sent without a referral.
    EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled());
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
}

// Opened from one screen on a voucher and then from another on a second voucher, the open view
// shows the second, whatever an earlier opener left behind.
TEST_P(voucher_view_screen_test, the_view_opened_again_keeps_the_voucher_it_shows) {
    conn().exec(QStringLiteral(
        "INSERT INTO hasab_sanad (serial, \"date\", \"final\", paygir, company) VALUES (5, '1403/05/21', '1', 12, 1)"));
    conn().exec(QStringLiteral("INSERT INTO hasab_sanad_radif (serial, radif, \"number\", number3, \"explain\", debit, "
                               "credit, company) VALUES (5, 1, '201001', '201', 'انبار', 300, 0, 1)"));
    accounting::register_voucher_view_screens();
    session_state& global = current_session();
    global = session;
    for (const qint64 paygir : {12, 11})
        ASSERT_TRUE(open_named_screen_on(nullptr, QStringLiteral("hasab_sanad_view"), QStringLiteral("سند حسابداري"),
                                         paygir));
    QWidget* open = find_open_screen(QStringLiteral("hasab_sanad_view"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(box(*open, "mpaygir")->text(), QStringLiteral("12"));
    EXPECT_EQ(box(*open, "mserial")->text(), QStringLiteral("5"));
    delete open;
    global = session_state();
}

// Opened by a document screen while the cartable's selected row refers the same voucher, the view
// counts as opened for that referral: the viewing is logged and, on the received list, the reply
// is allowed. A row about another voucher, or of another kind, changes nothing.
TEST_P(voucher_view_screen_test, the_cartables_selected_row_counts_when_it_refers_the_voucher_shown) {
    accounting::register_voucher_view_screens();
    session_state& global = current_session();
    global.conn = &conn();
    global.company = 1;
    global.user_serial = 1;
    global.user_name = session.user_name;
    global.today = session.today;
    struct case_ {
        qint64 document;
        const char* kind_text;
        bool answerable;
        int seen_rows;
        bool reply;
    };
    const case_ cases[] = {{12, "سند حسابداري", true, 0, false},
                           {11, "رسيد انبار", true, 0, false},
                           {11, "سند حسابداري", false, 1, false},
                           {11, "سند حسابداري", true, 2, true}};
    for (const case_& c : cases) {
        cartable_link::set_selection_source([&c] {
            return std::optional<cartable_link::item>(cartable_link::item{
                5, c.document, 1, 13, QString::fromUtf8(c.kind_text), QStringLiteral("موضوع"), QStringLiteral("فرستنده"),
                c.answerable});
        });
        std::unique_ptr<QWidget> view(screen_registry::create_on(QStringLiteral("hasab_sanad_view"), qint64(11), nullptr));
        ASSERT_TRUE(view);
        EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("dabir_carbar_control")), c.seen_rows) << c.document;
        EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled(), c.reply) << c.document;
    }
    // A row of the answered list shows the answer already given.
    cartable_link::set_selection_source([] {
        cartable_link::item i{5, 11, 1, 13, QStringLiteral("سند حسابداري"), QStringLiteral("موضوع"),
                              QStringLiteral("فرستنده"), false};
        i.answer = QStringLiteral("تاييد شد");
        return std::optional<cartable_link::item>(i);
    });
    {
        std::unique_ptr<QWidget> view(screen_registry::create_on(QStringLiteral("hasab_sanad_view"), qint64(11), nullptr));
        EXPECT_EQ(view->findChild<QPlainTextEdit*>(QStringLiteral("mpasokh"))->toPlainText(), QStringLiteral("تاييد شد"));
        EXPECT_FALSE(view->findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled());
    }
    cartable_link::set_selection_source({});
    std::unique_ptr<QWidget> alone(screen_registry::create(QStringLiteral("hasab_sanad_view"), nullptr));
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("dabir_carbar_control")), 3);
    alone.reset();
    global.conn = nullptr;
}

// The referred voucher answered from the cartable's received list: nothing is stored without a
// mark; a rejection is written onto the referral and the user's item, a new urgent item carries
// the answer (apostrophe and all) back to the sender, the answer is logged, and the view closes.
// Opened again, the referral shows its rejection mark.
TEST_P(voucher_view_screen_test, the_referral_reply_reaches_the_sender_and_closes_the_view) {
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, company, radif, \"no\", inbox, faras, mahal, "
                               "pasokh, zaman_arja, ok) VALUES (11, 1, 1, 13, 5, 'فرستنده', 'كاربر', '', "
                               "'1403/05/20 09:00', 0)"));
    conn().exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, radif, company, \"no\", mozoh, faras, pasokh, "
                               "girandeh) VALUES (5, 11, 1, 1, '13', 'موضوع', 'فرستنده', '', 'كاربر')"));
    cartable_link::item referral{5, 11, 1, 13, QStringLiteral("سند حسابداري"), QStringLiteral("موضوع"),
                                 QStringLiteral("فرستنده"), true, false, QString()};
    // The cartable the referral came from stays open to take the answer.
    cartable_link::set_answer_listener([](qint64, const QString&) {});
    QPointer<accounting::hasab_sanad_view> view = new accounting::hasab_sanad_view(session, 11, referral);
    auto* save = view->findChild<QPushButton*>(QStringLiteral("m_save"));
    ASSERT_TRUE(save->isEnabled());
    said.answers = {true};
    save->click();
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" گزينه تاييد سند و يا عدم تاييد سند بايد انتخاب گردد ") +
                                          QStringLiteral("\r\r  ثبت امكان پذير نيست"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM dabir_inbox")).toInt(), 1);

    auto* ok = view->findChild<QCheckBox*>(QStringLiteral("ok"));
    auto* not_ok = view->findChild<QCheckBox*>(QStringLiteral("not_ok"));
    auto* answer = view->findChild<QPlainTextEdit*>(QStringLiteral("mpasokh"));
    ok->click();
    not_ok->click();
    EXPECT_FALSE(ok->isChecked());
    EXPECT_EQ(answer->toPlainText(), QStringLiteral("عدم تاييد سند"));
    answer->setPlainText(QStringLiteral("مبلغ 'رديف دو' اشتباه است"));
    said.answers = {true};
    save->click();
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();

    const db::row_set arja = conn().query(
        QStringLiteral("SELECT pasokh, ok, person_pasokh, return_date FROM dabir_auto_arja WHERE inbox = 5"));
    ASSERT_EQ(arja.record_count(), 1);
    EXPECT_EQ(arja.value_at(0, 0).toString().trimmed(), QStringLiteral("مبلغ 'رديف دو' اشتباه است"));
    EXPECT_EQ(arja.value_at(0, 1).toInt(), 0);
    EXPECT_EQ(arja.value_at(0, 2).toString().trimmed(), QStringLiteral("كاربر"));
    EXPECT_EQ(arja.value_at(0, 3).toString().trimmed(), QStringLiteral("1403/05/20"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pasokh FROM dabir_inbox WHERE serial = 5")).toString().trimmed(),
              QStringLiteral("مبلغ 'رديف دو' اشتباه است"));
    const db::row_set sent = conn().query(QStringLiteral(
        "SELECT serial, sanad, girandeh, faras, olaviat, aghdam, pasokh2, mozoh FROM dabir_inbox WHERE serial <> 5"));
    ASSERT_EQ(sent.record_count(), 1);
    EXPECT_EQ(sent.value_at(0, 0).toLongLong(), 6);
    EXPECT_EQ(sent.value_at(0, 1).toLongLong(), 11);
    EXPECT_EQ(sent.value_at(0, 2).toString().trimmed(), QStringLiteral("فرستنده"));
    EXPECT_EQ(sent.value_at(0, 3).toString().trimmed(), QStringLiteral("كاربر"));
    EXPECT_EQ(sent.value_at(0, 4).toString().trimmed(), QStringLiteral("فوري"));
    EXPECT_EQ(sent.value_at(0, 5).toString(), QStringLiteral("سند حسابداري به شماره پيگيري 11 پاسخ داده شد "));
    EXPECT_EQ(sent.value_at(0, 6).toString().trimmed(), QStringLiteral("مبلغ 'رديف دو' اشتباه است"));
    EXPECT_EQ(sent.value_at(0, 7).toString().trimmed(), QStringLiteral("موضوع"));
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("dabir_carbar_control")), 2);  // viewing, answer
    const db::row_set log =
        conn().query(QStringLiteral("SELECT amal, attach FROM dabir_carbar_control WHERE amal = ?"), {QStringLiteral("پاسخ")});
    ASSERT_EQ(log.record_count(), 1);
    EXPECT_EQ(log.value_at(0, 0).toString().trimmed(), QStringLiteral("پاسخ"));
    // The usage log writes the tracking number straight after the words, the viewing row too.
    EXPECT_EQ(log.value_at(0, 1).toString(), QStringLiteral(" سند حسابداري به شماره پيگيري 11 ارسال شده از فرستنده"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT attach FROM dabir_carbar_control WHERE amal = ?"), {QStringLiteral("رويت")})
                  .toString(),
              QStringLiteral(" سند حسابداري به شماره پيگيري 11 ارجاع شده از فرستنده"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
    cartable_link::set_answer_listener({});

    accounting::hasab_sanad_view again(session, 11);
    auto* referrals = again.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid_auto"));
    ASSERT_EQ(referrals->row_count(), 1);
    EXPECT_EQ(referrals->text(0, QStringLiteral("not_ok")), QStringLiteral("-1"));
    EXPECT_EQ(referrals->text(0, QStringLiteral("ok")), QStringLiteral("0"));
}

// The line grid's layout is written to the user's folder when missing and read back the next
// time; the settings' columns still decide over what the file says.
TEST_P(voucher_view_screen_test, the_saved_grid_layout_is_written_once_and_the_settings_override_it) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session.layout_report_folder = folder.path();
    const QString file = QDir(folder.path()).filePath(QStringLiteral("hasab_sanad_view.grd"));
    auto gharar_hidden = [&] {
        accounting::hasab_sanad_view view(session, 11);
        auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        return lines->isColumnHidden(lines->column_index(QStringLiteral("gharar")));
    };
    EXPECT_TRUE(gharar_hidden());  // the new settings row shows no contract column
    ASSERT_TRUE(QFileInfo::exists(file));
    const QDateTime written = QFileInfo(file).lastModified();
    conn().exec(QStringLiteral("UPDATE hasab_setup SET gharar = 1 WHERE company = 1"));
    EXPECT_FALSE(gharar_hidden());
    conn().exec(QStringLiteral("UPDATE hasab_setup SET gharar = 0 WHERE company = 1"));
    EXPECT_TRUE(gharar_hidden());
    EXPECT_EQ(QFileInfo(file).lastModified(), written);  // read, not written again
}

TEST_P(voucher_view_screen_test, a_missing_voucher_shows_the_empty_state) {
    accounting::hasab_sanad_view view(session, 99);
    EXPECT_FALSE(view.shown());
    EXPECT_EQ(box(view, "mserial")->text(), QStringLiteral("0"));
    EXPECT_EQ(box(view, "MDATE")->text(), QStringLiteral("    /  /  "));
    EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("mcon_hasab"))->isEnabled());
}

TEST_P(voucher_view_screen_test, the_dashboard_opens_with_its_figures_and_the_contract_list_hands_a_number_over) {
    conn().exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (1, 'الف'), (2, 'ب')"));
    conn().exec(QStringLiteral("INSERT INTO nagad_bank (serial, bank, shoab, num_hasab, no_hasab, first_inventory, "
                               "company) VALUES (1, 'صندوق', '', '1', 2, 1000, 1)"));
    accounting::set_account_balance_reader(treasury::account_balance);  // as the program installs it at start
    accounting::hasab_dashbord dashboard(session);
    EXPECT_EQ(dashboard.company(), 1);
    auto* cash = dashboard.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(cash->row_count(), 3);  // the account, a blank row, the total
    EXPECT_EQ(cash->text(2, QStringLiteral("text")), QStringLiteral("جمع کل"));
    EXPECT_EQ(dashboard.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid14"))->row_count(), 12);
    EXPECT_TRUE(box(dashboard, "sale")->text().isEmpty());  // no sales: empty, not "0"
    dashboard.choose_company(2, QStringLiteral("ب"));
    EXPECT_EQ(cash->row_count(), 0);  // a company without accounts

    // A run that fails after a change of company reports the error and shows no figure of the
    // company shown before under the new name.
    dashboard.choose_company(1, QStringLiteral("الف"));
    ASSERT_EQ(cash->row_count(), 3);
    conn().exec(QStringLiteral("DROP TABLE person_hogog"));
    dashboard.choose_company(2, QStringLiteral("ب"));
    EXPECT_FALSE(said.errors.isEmpty());
    EXPECT_EQ(cash->row_count(), 0);
    for (const char* grid : {"SSDBGrid1", "SSDBGrid2", "SSDBGrid3", "SSDBGrid4", "SSDBGrid5", "SSDBGrid6", "SSDBGrid7",
                             "SSDBGrid9", "SSDBGrid10", "SSDBGrid14"})
        EXPECT_EQ(dashboard.findChild<widgets::data_grid*>(QString::fromLatin1(grid))->row_count(), 0) << grid;
    said.errors.clear();

    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, company) VALUES ('1', 'ن', 'ع', '', 1)"));
    conn().exec(QStringLiteral("INSERT INTO gharar_sanad (serial, \"number\", person, mozoh, \"final\", company) VALUES "
                               "(1, 'Q12', '1', 'ساخت', '1', 1), (2, 'Q7', '1', 'تعمير', '1', 1)"));
    QString chosen;
    accounting::hasab_gharar list(session, chosen);
    EXPECT_EQ(list.shown_rows(), 2);
    box(list, "number")->setText(QStringLiteral("12"));
    EXPECT_EQ(list.shown_rows(), 1);
    box(list, "mozoh")->setText(QStringLiteral("تعمير"));  // replaces the number filter
    EXPECT_EQ(list.shown_rows(), 1);
    box(list, "mozoh")->clear();
    EXPECT_EQ(list.shown_rows(), 2);
    // Numbers sort as text: "Q12" before "Q7"; subjects by their text.
    list.sort_by(QStringLiteral("number"));
    auto* contracts = list.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    EXPECT_EQ(contracts->text(0, QStringLiteral("number")).trimmed(), QStringLiteral("Q12"));
    list.sort_by(QStringLiteral("mozoh"));
    EXPECT_EQ(contracts->text(0, QStringLiteral("number")).trimmed(), QStringLiteral("Q7"));  // "تعمير" before "ساخت"
    // Shown, each filter box lies over its column, a pixel wider; `mnumber` under the number
    // column with `ansaraf` just left of it, also after the column is widened.
    list.resize(1000, 600);
    list.show();
    QApplication::processEvents();
    auto left_of = [&](const char* field, QWidget* strip) {
        const int col = contracts->column_index(QString::fromLatin1(field));
        return strip->mapFrom(&list, contracts->viewport()->mapTo(&list, QPoint(contracts->columnViewportPosition(col), 0)))
            .x();
    };
    for (const char* field : {"mozoh", "person_name", "date", "number"}) {
        QLineEdit* f = box(list, field);
        EXPECT_EQ(f->x(), left_of(field, f->parentWidget())) << field;
        EXPECT_EQ(f->width(), contracts->columnWidth(contracts->column_index(QString::fromLatin1(field))) + 1) << field;
    }
    contracts->setColumnWidth(contracts->column_index(QStringLiteral("number")), 150);
    QLineEdit* picked = box(list, "mnumber");
    EXPECT_EQ(picked->x(), left_of("number", picked->parentWidget()));
    EXPECT_EQ(picked->width(), 150);
    EXPECT_EQ(box(list, "number")->width(), 151);
    EXPECT_EQ(list.findChild<QPushButton*>(QStringLiteral("ansaraf"))->geometry().right() + 2, picked->x());
    // A click on the current row puts its number back into the box typed over.
    contracts->set_current(0, QStringLiteral("number"));
    picked->setText(QStringLiteral("X"));
    emit contracts->clicked(contracts->model()->index(0, contracts->column_index(QStringLiteral("number"))));
    EXPECT_EQ(picked->text().trimmed(), contracts->text(0, QStringLiteral("number")).trimmed());
    box(list, "mnumber")->setText(QStringLiteral(" Q7 "));
    list.findChild<QPushButton*>(QStringLiteral("ansaraf"))->click();
    EXPECT_EQ(chosen, QStringLiteral("Q7"));
}

// A double click on a list enlarges it over SSDBGrid8's top and height with its own left and
// width, the other lists staying where they are; a second one puts it back. SSDBGrid7 keeps its
// top, and the lists that do not enlarge ignore the click.
TEST_P(voucher_view_screen_test, the_dashboards_lists_enlarge_over_the_area_and_go_back) {
    conn().exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (1, 'الف')"));
    accounting::set_account_balance_reader(treasury::account_balance);
    accounting::hasab_dashbord dashboard(session);
    dashboard.resize(1300, 800);
    dashboard.show();
    QApplication::processEvents();
    auto* tabs = dashboard.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    auto* area = dashboard.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid8"));
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->isVisible());
    ASSERT_NE(dashboard.findChild<QLabel*>(QStringLiteral("Label13")), nullptr);
    auto box_of = [&](const char* grid) {
        return dashboard.findChild<widgets::data_grid*>(QString::fromLatin1(grid))->parentWidget();
    };
    auto double_click = [&](const char* grid) {
        QWidget* viewport = dashboard.findChild<widgets::data_grid*>(QString::fromLatin1(grid))->viewport();
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
        QApplication::processEvents();
    };
    const struct {
        int tab;
        const char* grid;
        const char* other;
        bool keeps_top;
    } cases[] = {{0, "SSDBGrid2", "SSDBGrid3", false}, {0, "SSDBGrid10", "SSDBGrid1", false},
                 {1, "SSDBGrid7", "SSDBGrid9", true}, {1, "SSDBGrid6", "SSDBGrid5", false}};
    for (const auto& c : cases) {
        tabs->setCurrentIndex(c.tab);
        QApplication::processEvents();
        QWidget* box = box_of(c.grid);
        const QRect normal = box->geometry(), other = box_of(c.other)->geometry();
        double_click(c.grid);
        const QRect enlarged = box->geometry();
        EXPECT_EQ(enlarged.left(), normal.left()) << c.grid;
        EXPECT_EQ(enlarged.width(), normal.width()) << c.grid;
        EXPECT_EQ(enlarged.top(), c.keeps_top ? normal.top() : area->geometry().top()) << c.grid;
        EXPECT_EQ(enlarged.height(), area->geometry().height()) << c.grid;
        EXPECT_GT(enlarged.height(), normal.height()) << c.grid;
        EXPECT_EQ(box_of(c.other)->geometry(), other) << c.grid;
        EXPECT_TRUE(box_of(c.other)->isVisible()) << c.grid;
        double_click(c.grid);
        EXPECT_EQ(box->geometry(), normal) << c.grid;
        double_click(c.grid);
        EXPECT_EQ(box->geometry(), enlarged) << c.grid;
        double_click(c.grid);
        EXPECT_EQ(box->geometry(), normal) << c.grid;
    }
    tabs->setCurrentIndex(3);
    QApplication::processEvents();
    const QRect payroll = box_of("SSDBGrid4")->geometry();
    double_click("SSDBGrid4");
    EXPECT_EQ(box_of("SSDBGrid4")->geometry(), payroll);
}

ZAVLIN_BOTH_BACKENDS(voucher_view_screen_test);
