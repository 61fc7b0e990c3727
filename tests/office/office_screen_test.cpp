// The office automation's screens driven offscreen on SQLite and PostgreSQL with two users: the
// sender refers a sales invoice, a cash receipt and a printed report; the receiver's inbox alarm
// fires, the cartable lists the items, opens them through the screen registry (the invoice's
// review screen is not built: the standard notice), answers the cash receipt in its review
// screen, and the answer reaches the sender's cartable. Requests and messages are sent from the
// request sheet and the message form, and an unanswered item is withdrawn from the sent list.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include "../library/ui_test_support.h"
#include "../masterdata/masterdata_fixture.h"
#include "../treasury/treasury_fixture.h"
#include "accounting/voucher_store.h"
#include "library/cartable_link.h"
#include "library/document_referral.h"
#include "library/find_file.h"
#include "library/list_refresh.h"
#include "library/lookup_stamp_queries.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "office/messager.h"
#include "office/office_screens.h"
#include "office/payam.h"
#include "office/recipient_picker.h"
#include "office/referral_dialog.h"
#include "office/referral_grid.h"
#include "office_fixture.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/row_set_model.h"
#include "platform/widgets/jalali_date_edit.h"
#include "test_db.h"
#include "treasury/cash/cash_store.h"
#include "treasury/review/review_screen.h"

using masterdata_test::count;
using office_test::receiver;
using office_test::sender;

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

class office_screen_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        treasury_test::prepare_company(conn());
        treasury_test::prepare_cash(conn());
        office_test::prepare(conn());
        session_state& s = current_session();
        s.conn = &conn();
        s.company = 1;
        s.today = QStringLiteral("1403/05/20");
        s.rights = {QStringLiteral("MENU_SALE_SEND2AUTO"), QStringLiteral("MENU_NAGAD_SEND2AUTO")};
        login(sender);
        treasury::register_review_screens();
        office::register_office_screens();
    }
    void TearDown() override {
        EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QStringLiteral(" | ")).toStdString();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        current_session().conn = nullptr;
        test_db::backend_test::TearDown();
    }
    void login(const QString& user) {
        current_session().user_name = user;
        current_session().user_serial = user == sender ? 1 : 2;
    }
    template <class T = QLineEdit>
    T* field(QWidget& w, const char* name) {
        T* f = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // Closes the next modal dialog as soon as it shows, keeping the text of its label.
    QString close_next_dialog() {
        auto* text = new QString;
        QTimer::singleShot(0, [text] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (auto* l = d->findChild<QLabel*>(QStringLiteral("label"))) *text = l->text();
                d->reject();
            }
        });
        shown_.reset(text);
        return {};
    }
    QString last_dialog_text() const { return shown_ ? *shown_ : QString(); }
    // Refers through the document referral dialog, as a document screen's button opens it.
    void refer(int kind, qint64 serial, const QString& subject, const QString& to) {
        cartable_link::pending_document() = {kind, serial};
        office::referral_dialog d(office::referral_dialog::mode::document);
        field<QComboBox>(d, "mmozoh")->setCurrentText(subject);
        d.grid()->add_row({QString(), to, QString()});
        d.send();
    }
    scripted_prompts said;
    std::unique_ptr<QString> shown_;
};

TEST_P(office_screen_test, referred_documents_and_a_report_reach_the_receiver_and_the_answer_comes_back) {
    accounting::voucher_store vouchers;
    treasury::cash_store(treasury_test::context(conn(), &vouchers)).save(treasury_test::sample_cash(treasury::cash_receipt_kind), {}, {});
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, company) VALUES (512, 1, 1)"));

    refer(24, 512, u("بررسي فاکتور"), receiver);
    refer(14, 1, u("بررسي فاکتور"), receiver);
    EXPECT_EQ(said.notices, (QStringList{u(" ارسال شد "), u(" ارسال شد ")}));
    {
        // A subject typed rather than picked, and no rows: refused, nothing written.
        cartable_link::pending_document() = {24, 512};
        office::referral_dialog d(office::referral_dialog::mode::document);
        EXPECT_FALSE(d.chk_sanad());
        EXPECT_EQ(said.messages.last(), u(" موضوع وارد نشده است \r\r  ثبت امكان پذير نيست "));
    }
    // The printed report: its exported pages go with it and are removed when the dialog closes.
    const QString pages = database().folder() + QStringLiteral("/automation/report");
    QDir().mkpath(pages);
    QFile page(pages + QStringLiteral("/sale_list_REP.Tiff"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("II*\0page");
    page.close();
    cartable_link::pending_report() = {u("دفتر فروش"), pages};
    {
        office::referral_dialog d(office::referral_dialog::mode::report);
        EXPECT_EQ(d.objectName(), QStringLiteral("dabir_auto_car_report"));
        field<QComboBox>(d, "mmozoh")->setCurrentText(u("گزارش ماهانه"));
        field<QTextEdit>(d, "mattach")->setPlainText(u("لطفا بررسي شود"));
        d.transfer({receiver, u("ناشناس")});  // the report takes every picked name
        EXPECT_EQ(d.grid()->row_count(), 2);
        d.grid()->remove_row(1);
        d.send();
        EXPECT_EQ(field(d, "mserial")->text(), QStringLiteral("1"));
    }
    EXPECT_TRUE(QDir(pages).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(count(conn(), QStringLiteral("data_public"), QStringLiteral("no_sanad = 5 AND sanad = 1")), 1);

    // The receiver: the alarm counts the session's period (set by the login and the changes, here
    // 2 where the profile holds 1). A check that falls while the connection cannot be used is
    // skipped, and the next comes one whole period later.
    login(receiver);
    current_session().inbox_alarm_time = 2;
    current_session().inbox_alarm_ticks = 1;
    QStringList alarms;
    const auto poll = [&](bool open) { office::poll_automation_inbox(open, [&](const QString& t) { alarms << t; }); };
    poll(true);
    poll(false);
    poll(true);
    EXPECT_TRUE(alarms.isEmpty());
    poll(true);
    EXPECT_EQ(alarms, QStringList{QStringLiteral("\r") + u(" پيغامي از نرم افزار اتوماسيون اداري براي شما ارسال شده است ")});
    // A period of 0 (a company change to a profile whose alarms are switched off) never checks.
    current_session().inbox_alarm_time = 0;
    for (int i = 0; i < 3; ++i) poll(true);
    EXPECT_EQ(alarms.size(), 1);

    auto* cartable = new office::payam;
    widgets::data_grid* list = cartable->received();
    ASSERT_EQ(list->row_count(), 3);
    EXPECT_EQ(list->text(0, QStringLiteral("no")), u("فاکتور فروش"));
    EXPECT_EQ(list->text(1, QStringLiteral("no")), u("دريافت نقدي"));
    EXPECT_EQ(list->text(2, QStringLiteral("no")), u("گردش كار"));
    // The invoice's review screen is not built yet: the standard notice, nothing marked.
    said.notices.clear();
    cartable->open_row(false, 0);
    EXPECT_EQ(said.notices, QStringList{u("صفحه «فاکتور فروش» هنوز در دسترس نيست")});
    // A deleted document is refused with its message.
    conn().exec(QStringLiteral("DELETE FROM sale_book WHERE serial = 512"));
    cartable->open_row(false, 0);
    EXPECT_EQ(said.messages.last(), u(" اين شماره سريال فروش وجود ندارد \r\r شماره سريال 512"));

    // The cash receipt opens in its review screen with the row handed over, and is answered.
    cartable->open_row(false, 1);
    QWidget* review = find_open_screen(QStringLiteral("nagad_sanad_res_nagad_view"));
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(field<QPushButton>(*review, "m_save")->isEnabled());
    field<QCheckBox>(*review, "ok")->setChecked(true);
    field<QPlainTextEdit>(*review, "mpasokh")->setPlainText(u("تاييد شد"));
    field<QPushButton>(*review, "m_save")->click();
    // The cartable's row turns red with the answer and opens no more.
    EXPECT_EQ(list->text(1, QStringLiteral("pasokh")), u("تاييد شد"));
    said.notices.clear();
    cartable->open_row(false, 1);
    EXPECT_TRUE(said.notices.isEmpty());
    cartable->close();

    // The sender finds the answer as a message in the received list.
    login(sender);
    office::payam mine;
    ASSERT_EQ(mine.received()->row_count(), 1);
    EXPECT_EQ(mine.received()->text(0, QStringLiteral("no")), u("پيام"));
    EXPECT_EQ(mine.received()->text(0, QStringLiteral("pasokh2")), u("تاييد شد"));
    close_next_dialog();
    mine.open_row(false, 0);
    // The answer stands below the original, a blank line between them.
    EXPECT_TRUE(last_dialog_text().endsWith(u("\n\nتاييد شد"))) << last_dialog_text().toStdString();
    EXPECT_FALSE(last_dialog_text().contains(QLatin1Char('\r')));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pasokh FROM dabir_inbox WHERE girandeh = ?"), {sender}).toString(),
              u("رويت شد"));
}

TEST_P(office_screen_test, requests_and_messages_are_sent_and_an_unanswered_item_is_withdrawn) {
    office::payam cartable;
    cartable.request_tabs()->setCurrentIndex(0);
    // The profile filled the personnel code and the employee's name.
    EXPECT_EQ(field(cartable, "person_mor")->text(), QStringLiteral("P1"));
    EXPECT_EQ(field(cartable, "person_name_mor")->text(), u("علي رضايي"));
    field<QComboBox>(cartable, "mmor")->setCurrentText(u("استحقاقي"));
    field(cartable, "mday")->setText(QStringLiteral("2"));
    // The number boxes of the panels take no letter.
    for (const char* box : {"mday", "mclock_mar", "mmoney_mos", "magsat_vam", "mmoney"}) {
        QLineEdit* e = field(cartable, box);
        const QString before = e->text();
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(e, &letter);
        EXPECT_EQ(e->text(), before) << box;
    }
    field<widgets::jalali_date_edit>(cartable, "mdate1_mor")->set_date_text(QStringLiteral("1403/05/21"));
    field<widgets::jalali_date_edit>(cartable, "mdate2_mor")->set_date_text(QStringLiteral("1403/05/22"));
    // Without a subject: refused, nothing written.
    cartable.send_request();
    EXPECT_EQ(said.messages.last(), u(" موضوع وارد نشده است ....  ثبت امكان پذير نيست "));
    field<QComboBox>(cartable, "mmozoh_nameh")->setCurrentText(u("گزارش ماهانه"));
    cartable.request_grid()->add_picked({receiver}, true);
    said.answers = {false};  // the confirmation answered no
    cartable.send_request();
    EXPECT_EQ(count(conn(), QStringLiteral("person_mor_request")), 0);
    cartable.send_request();
    EXPECT_EQ(said.notices.last(), u(" ارسال شد "));
    EXPECT_EQ(count(conn(), QStringLiteral("person_mor_request")), 1);
    EXPECT_EQ(field(cartable, "person_mor")->text(), QStringLiteral("P1"));  // stays for the next request
    EXPECT_EQ(field<QComboBox>(cartable, "mmor")->currentText(), QString());
    EXPECT_EQ(cartable.request_grid()->row_count(), 0);

    // A goods request from its panel: the document and its referral; unit and person stay chosen.
    cartable.request_tabs()->setCurrentIndex(6);
    field<QComboBox>(cartable, "vahead_REQUEST")->setCurrentIndex(0);
    field<QComboBox>(cartable, "person_list_vahead")->setCurrentText(u("انباردار"));
    auto* lines = field<widgets::data_grid>(cartable, "SSDBGrid_list_request");
    // Its quantity cell takes numbers only; the other cells take any text.
    const auto* quantity_keys = lines->key_filter(lines->column_index(QStringLiteral("quantity")));
    ASSERT_NE(quantity_keys, nullptr);
    EXPECT_TRUE((*quantity_keys)(QLatin1Char('7')) && (*quantity_keys)(QLatin1Char('.')));
    EXPECT_FALSE((*quantity_keys)(QLatin1Char('a')));
    EXPECT_EQ(lines->key_filter(lines->column_index(QStringLiteral("description"))), nullptr);
    // A centre or project of "0" is no centre and passes the cell; an unknown code does not.
    for (const char* name : {"center_DropDown", "projeh_DropDown"}) {
        auto* codes = lines->findChild<widgets::grid_drop_down*>(QString::fromLatin1(name));
        ASSERT_NE(codes, nullptr) << name;
        EXPECT_TRUE(codes->validate(QStringLiteral(" 0 "))) << name;
        EXPECT_FALSE(codes->validate(QStringLiteral("ZZ9"))) << name;
        EXPECT_EQ(codes->search_mode(), widgets::lookup_combo::search_mode::contains) << name;
    }
    // A project defined while the cartable is open is taken once its stamp moved, by the lines of
    // both panels and by the money request; another company's project is not.
    conn().exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('P77', ?, 1), ('P88', ?, 2)"),
                {u("پروژه نو"), u("پروژه ديگر")});
    update_tables_status(conn(), QStringLiteral("projeh"), 1);
    auto* project_list = lines->findChild<widgets::grid_drop_down*>(QStringLiteral("projeh_DropDown"));
    EXPECT_TRUE(project_list->validate(QStringLiteral("P77")));
    EXPECT_FALSE(project_list->validate(QStringLiteral("P88")));
    auto* money_projects = field<widgets::lookup_combo>(cartable, "mprojeh");
    ASSERT_EQ(money_projects->rows().record_count(), 1);
    EXPECT_EQ(money_projects->rows().text_at(0, QStringLiteral("projeh_code")).trimmed(), QStringLiteral("P77"));
    auto* purchase_lines = field<widgets::data_grid>(cartable, "SSDBGrid_list_kharid");
    EXPECT_EQ(purchase_lines->findChild<widgets::grid_drop_down*>(QStringLiteral("projeh_DropDown"))->rows().record_count(), 1);
    lines->add_row({QStringLiteral("100"), u("پيچ"), QStringLiteral("4"), {}, {}, {}, {}});
    field<QComboBox>(cartable, "mmozoh_nameh")->setCurrentText(u("گزارش ماهانه"));
    cartable.request_grid()->add_picked({receiver}, true);
    cartable.send_request();
    EXPECT_EQ(said.messages.last(), u(" واحد درخواست کننده وارد نشده است "));
    field<QComboBox>(cartable, "vahead_REQUEST")->addItem(u("انبار"));
    field<QComboBox>(cartable, "vahead_REQUEST")->setCurrentText(u("انبار"));
    cartable.send_request();
    EXPECT_EQ(count(conn(), QStringLiteral("stock_request_radif"), QStringLiteral("part = '100' AND quantity = 4")), 1);
    EXPECT_EQ(lines->row_count(), 0);
    EXPECT_EQ(field<QComboBox>(cartable, "person_list_vahead")->currentText(), u("انباردار"));

    // Without the right of the kind, the request is refused in the action.
    conn().exec(QStringLiteral("UPDATE dabir_adari SET request_vam = 0 WHERE name = ?"), {sender});
    cartable.request_tabs()->setCurrentIndex(2);
    cartable.send_request();
    EXPECT_EQ(said.messages.last(), u(" دسترسي به فرم درخواست وام نداريد "));

    // An internal message to the receiver: urgent, with its own subject and action.
    {
        office::messager m;
        m.send();
        EXPECT_EQ(said.messages.last(), u(" متن پيام وارد نشده است .... "));
        field<QTextEdit>(m, "mmessage")->setPlainText(u("جلسه ساعت ده"));
        // One recipient goes into the empty row the list keeps; removing it brings the row back.
        auto* recipients = field<widgets::data_grid>(m, "SSDBGrid1");
        ASSERT_EQ(recipients->row_count(), 1);
        // The recipient cell takes no typed character: a name is picked from its list.
        const auto* typed = recipients->key_filter(recipients->column_index(QStringLiteral("user_name")));
        ASSERT_NE(typed, nullptr);
        EXPECT_FALSE((*typed)(QLatin1Char('a')) || (*typed)(QChar(0x0639)));
        recipients->remove_row(0);
        QCoreApplication::processEvents();
        ASSERT_EQ(recipients->row_count(), 1);
        recipients->set_text(0, QStringLiteral("user_name"), receiver);
        field(m, "mpath")->setText(database().folder() + QStringLiteral("/missing.txt"));
        m.send();
        EXPECT_EQ(said.messages.last(), u(" مسير بطور صحيح مشخص نشده است .... "));
        field(m, "mpath")->clear();
        m.send();
        EXPECT_EQ(said.notices.last(), u(" پيام ارسال شد "));
    }
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox"), QStringLiteral("girandeh = ? AND olaviat = ? AND mozoh = ?"),
                    {receiver, u("فوري"), u("ارجاع کار")}),
              1);
    // The message's inbox row keeps no referral time; its referral row has one.
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox"), QStringLiteral("mozoh = ? AND zaman_arja = ''"), {u("ارجاع کار")}), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_auto_arja"), QStringLiteral("\"no\" = 5 AND mahal = ? AND zaman_arja = ''"),
                    {receiver}),
              0);

    // The sent list holds both; the unanswered message is withdrawn, a seen one is kept.
    cartable.fill_sent();
    ASSERT_EQ(cartable.sent()->row_count(), 3);
    conn().exec(QStringLiteral("UPDATE dabir_inbox SET pasokh = ? WHERE mozoh = ?"), {u("رويت شد"), u("گزارش ماهانه")});
    cartable.sent()->set_current(0, QStringLiteral("mozoh"));
    cartable.withdraw();
    EXPECT_EQ(said.messages.last(), u(" ارجاع داراي پاسخ ميباشد .... حذف امكان پذير نيست "));
    cartable.sent()->set_current(2, QStringLiteral("mozoh"));
    cartable.withdraw();
    EXPECT_EQ(said.notices.last(), u(" حذف شد "));
    EXPECT_EQ(cartable.sent()->row_count(), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_auto_arja"), QStringLiteral("mahal = ?"), {receiver}), 2);
}

// The goods panel's lines: the item lists show the stock of each item, an item the list lacks
// is refused without a message and empties the twin cell; the required fields are those of the
// opening; the referral grid stands on a row without recipient, else on its first row; its
// lists open as wide as their columns, the actions only on the panels that say so; a typed
// priority stands.
TEST_P(office_screen_test, the_goods_lines_and_the_referral_grid_of_the_request_sheet) {
    conn().exec(QStringLiteral("UPDATE stock_part SET quantity = 1234.5, f_quantity = 7, tabag = 'T1', band = 'B2'"));
    office::payam cartable;
    // Settings changed after the opening rule only the next opening.
    conn().exec(QStringLiteral("UPDATE stock_setup SET alzam_center_request = 1"));
    cartable.request_tabs()->setCurrentIndex(6);
    auto* lines = field<widgets::data_grid>(cartable, "SSDBGrid_list_request");
    auto* by_number = lines->findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown1"));
    auto* by_name = lines->findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown2"));
    ASSERT_TRUE(by_number && by_name);
    for (auto* list : {by_number, by_name}) {
        ASSERT_EQ(list->rows().record_count(), 1);
        EXPECT_DOUBLE_EQ(list->rows().value_at(0, QStringLiteral("quantity")).toDouble(), 1234.5);
        EXPECT_DOUBLE_EQ(list->rows().value_at(0, QStringLiteral("f_quantity")).toDouble(), 7);
        EXPECT_EQ(list->rows().text_at(0, QStringLiteral("band")).trimmed(), QStringLiteral("B2"));
        EXPECT_EQ(list->list().data(list->list().index(0, list->rows().column_index(QStringLiteral("quantity"))), Qt::DisplayRole).toString(),
                  QStringLiteral("1,234.5"));
    }
    lines->add_row({QStringLiteral("100"), u("پيچ"), QStringLiteral("4"), {}, {}, {}, {}});
    lines->set_current(0, QStringLiteral("part"));
    const auto shown = said.messages.size();
    struct typed {
        widgets::grid_drop_down* list;
        const char* text;
        bool taken;
        const char* part;
        const char* name;
    };
    for (const typed& c : {typed{by_number, "999", false, "100", ""}, typed{by_number, " 100 ", true, "100", "پيچ"},
                           typed{by_name, "مهره", false, "", "پيچ"}, typed{by_name, "پيچ", true, "100", "پيچ"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.list->validate(u(c.text)), c.taken);
        EXPECT_EQ(lines->text(0, QStringLiteral("part")), u(c.part));
        EXPECT_EQ(lines->text(0, QStringLiteral("part_name")), u(c.name));
        EXPECT_EQ(c.list->position(), 0);
    }
    EXPECT_EQ(said.messages.size(), shown);  // refused without a message

    auto* grid = cartable.request_grid();
    grid->add_row({receiver, QString(), QString()});
    grid->add_row({QStringLiteral("  "), QString(), QString()});
    grid->add_row({receiver, QString(), QString()});
    grid->set_current(2, QStringLiteral("arja"));
    field<QComboBox>(cartable, "vahead_REQUEST")->addItem(u("انبار"));
    field<QComboBox>(cartable, "vahead_REQUEST")->setCurrentText(u("انبار"));
    field<QComboBox>(cartable, "person_list_vahead")->setCurrentText(u("انباردار"));
    field<QComboBox>(cartable, "mmozoh_nameh")->setCurrentText(u("گزارش ماهانه"));
    cartable.send_request();
    EXPECT_EQ(said.messages.last(), u(" گيرنده مشخص نشده است "));
    EXPECT_EQ(grid->current_row(), 1);
    grid->set_text(1, QStringLiteral("arja"), receiver);
    // A typed priority is no choice from the list but stands as typed.
    EXPECT_TRUE(grid->findChild<widgets::grid_drop_down*>(QStringLiteral("olaviat_DropDown"))->validate(u("خيلي فوري")));
    grid->set_text(1, QStringLiteral("olaviat"), u("خيلي فوري"));
    said.answers = {false};
    cartable.send_request();
    EXPECT_EQ(grid->current_row(), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_request")), 0);
    cartable.send_request();  // no centre, as the settings of the opening allowed
    EXPECT_EQ(said.notices.last(), u(" ارسال شد "));
    EXPECT_EQ(count(conn(), QStringLiteral("stock_request_radif"), QStringLiteral("part = '100' AND center = ''")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_auto_arja"), QStringLiteral("olaviat = ?"), {u("خيلي فوري")}), 1);

    grid->add_row({receiver, QString(), QString()});
    grid->set_column_width(QStringLiteral("arja"), 210);
    grid->set_column_width(QStringLiteral("aghdam"), 300);
    auto widths = [](widgets::grid_drop_down* list) {
        std::vector<int> out;
        for (const auto& c : list->list().columns()) out.push_back(c.width);
        return out;
    };
    emit grid->recipient_list()->opened();
    EXPECT_EQ(widths(grid->recipient_list()), (std::vector<int>{210, 210}));
    for (const auto& [tab, width] : {std::pair{1, 260}, std::pair{6, 260}, std::pair{3, 300}}) {
        cartable.request_tabs()->setCurrentIndex(tab);
        emit grid->action_list()->opened();
        EXPECT_EQ(widths(grid->action_list()), std::vector<int>{width}) << tab;
    }
}

// The subject passes only as the entry last picked from its list; an empty one may be left.
TEST_P(office_screen_test, the_request_subject_passes_only_as_the_entry_last_picked) {
    office::payam cartable;
    auto* subject = field<QComboBox>(cartable, "mmozoh_nameh");
    const int picked = subject->findText(u("گزارش ماهانه"));
    ASSERT_GE(picked, 0);
    // The list holds the subjects only, none chosen at first.
    EXPECT_EQ(subject->findText(QString()), -1);
    EXPECT_EQ(subject->currentText(), QString());
    auto leave = [subject] {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(subject->lineEdit(), &out);
    };
    const auto shown = said.messages.size();
    subject->setCurrentIndex(-1);
    leave();
    subject->setEditText(u("گزارش ماهانه"));
    leave();
    EXPECT_EQ(said.messages.size(), shown + 1);
    subject->setCurrentIndex(picked);
    leave();
    EXPECT_EQ(said.messages.size(), shown + 1);
}

// The picker reads the user's saved layout of its first list into both lists, and writes none.
TEST_P(office_screen_test, the_recipient_picker_reads_its_saved_layout_into_both_lists) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session_state& s = current_session();
    const QString before = s.layout_report_folder;
    s.layout_report_folder = folder.path();
    {
        office::recipient_picker plain;
        EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("ssdbgrid1.grd"))));
    }
    widgets::data_grid saved;
    saved.set_columns({widgets::make_column("vahead", QStringLiteral("واحد"), 333),
                       widgets::make_column("arja", QStringLiteral("گيرنده"), 311)});
    ASSERT_TRUE(saved.save_layout(QDir(folder.path()).filePath(QStringLiteral("ssdbgrid1.grd"))));
    office::recipient_picker picker;
    auto* units = picker.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto* users = picker.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid2"));
    ASSERT_TRUE(units && users);
    EXPECT_EQ(units->columnWidth(units->column_index(QStringLiteral("vahead"))), 333);
    EXPECT_EQ(users->columnWidth(users->column_index(QStringLiteral("arja"))), 311);
    // Each drop-down opens as wide as its column, the saved width or one resized since.
    auto* unit_list = picker.findChild<widgets::grid_drop_down*>(QStringLiteral("vahead_DropDown"));
    auto* user_list = picker.findChild<widgets::grid_drop_down*>(QStringLiteral("arja_DropDown"));
    ASSERT_TRUE(unit_list && user_list);
    emit unit_list->opened();
    EXPECT_EQ(unit_list->list().columns().front().width, 333);
    users->set_column_width(QStringLiteral("arja"), 260);
    emit user_list->opened();
    EXPECT_EQ(user_list->list().columns().front().width, 260);
    s.layout_report_folder = before;
}

TEST_P(office_screen_test, the_recipient_pickers_chart_shows_the_units_and_on_a_click_their_members_once) {
    // Management above finance and sales; a box naming an unknown upper box, and a box twice.
    for (const auto& [node, parent, radif] :
         {std::tuple{"مديريت", "", 1}, std::tuple{"مالي", "مديريت", 2}, std::tuple{"فروش", "مديريت", 3},
          std::tuple{"انبار", "نيست", 4}, std::tuple{"مالي", "فروش", 5}})
        conn().exec(QStringLiteral("INSERT INTO dabir_auto_chart (company, node, parent, radif) VALUES (1, ?, ?, ?)"),
                    {u(node), u(parent), radif});
    conn().exec(QStringLiteral("UPDATE dabir_adari SET vahead = ? WHERE name = ?"), {u("مالي"), receiver});
    office::recipient_picker picker;
    QTreeWidget* tree = picker.chart();
    ASSERT_EQ(tree->objectName(), QStringLiteral("TreeView1"));
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* top = tree->topLevelItem(0);
    EXPECT_EQ(top->text(0), u("مديريت"));
    EXPECT_TRUE(top->isExpanded());
    ASSERT_EQ(top->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), u("انبار"));
    QTreeWidgetItem* finance = top->child(0);
    EXPECT_EQ(finance->text(0), u("مالي"));
    EXPECT_EQ(top->child(1)->childCount(), 0);

    // A unit clicked twice shows its active member once, in bold; a box with boxes under it and
    // a member's own box gain nothing.
    for (int click = 0; click < 2; ++click) emit tree->itemClicked(finance, 0);
    ASSERT_EQ(finance->childCount(), 1);
    EXPECT_EQ(finance->child(0)->text(0), receiver);
    EXPECT_TRUE(finance->font(0).bold());
    emit tree->itemClicked(top, 0);
    EXPECT_EQ(top->childCount(), 2);
    EXPECT_FALSE(top->font(0).bold());
    emit tree->itemClicked(finance->child(0), 0);
    EXPECT_EQ(finance->child(0)->childCount(), 0);
}

TEST_P(office_screen_test, leaving_the_unit_list_fills_the_recipients_with_the_members_of_its_units) {
    conn().exec(QStringLiteral("UPDATE dabir_adari SET vahead = ? WHERE name = ?"), {u("مالي"), receiver});
    conn().exec(QStringLiteral("UPDATE dabir_adari SET vahead = ? WHERE name = ?"), {u("فروش"), sender});
    conn().exec(QStringLiteral("INSERT INTO dabir_adari (company, serial, name, active, vahead) VALUES (1, 3, ?, 1, ?)"),
                {u("بازنشسته"), u("مالي")});
    office::recipient_picker picker;
    widgets::data_grid* users = picker.recipients();
    users->add_row({u("دستي")});
    // Without unit rows nothing changes.
    picker.fill_from_units();
    ASSERT_EQ(users->row_count(), 1);
    // Two units: the active members of both, by name, in place of the rows typed before.
    picker.units()->add_row({u("مالي")});
    picker.units()->add_row({u("فروش")});
    picker.fill_from_units();
    QStringList names;
    for (int r = 0; r < users->row_count(); ++r) names << users->text(r, QStringLiteral("arja"));
    QStringList expected{receiver, sender};
    expected.sort();
    EXPECT_EQ(names, expected);
    // The confirmed list is the recipients list row by row: a blank row does not cut it off, and
    // a name listed twice comes back twice.
    users->add_row({QString()});
    users->add_row({receiver});
    picker.confirm();
    EXPECT_EQ(picker.names(), expected + QStringList{receiver});
    // Unit rows left blank empty the recipients.
    picker.units()->clear_rows();
    picker.units()->add_row({QString()});
    picker.fill_from_units();
    EXPECT_EQ(users->row_count(), 0);
}

// The request sheet's subject box and the referral dialog's narrow their list alike.
TEST_P(office_screen_test, f9_in_the_subject_box_narrows_its_list_to_the_typed_text) {
    office::payam cartable;
    office::referral_dialog referral(office::referral_dialog::mode::document);
    for (QComboBox* subject : {field<QComboBox>(cartable, "mmozoh_nameh"), field<QComboBox>(referral, "mmozoh")}) {
        ASSERT_NE(subject, nullptr);
        SCOPED_TRACE(subject->objectName().toStdString());
        auto* rows = qobject_cast<QListView*>(subject->view());
        ASSERT_NE(rows, nullptr);
        auto shown = [&] {
            QStringList out;
            for (int i = 0; i < subject->count(); ++i)
                if (!rows->isRowHidden(i) && !subject->itemText(i).isEmpty()) out << subject->itemText(i);
            return out;
        };
        auto f9 = [&] {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
            QCoreApplication::sendEvent(subject->lineEdit(), &key);
        };
        subject->setEditText(u(" ماهانه "));
        f9();
        EXPECT_EQ(shown(), QStringList{u("گزارش ماهانه")});
        EXPECT_EQ(subject->currentText(), u(" ماهانه "));
        subject->hidePopup();
        EXPECT_EQ(shown().size(), 2);
        subject->setEditText(u("ماهانه"));
        f9();
        subject->setEditText(QString());
        f9();
        EXPECT_EQ(shown().size(), 2);
        subject->hidePopup();
    }
}

TEST_P(office_screen_test, the_referral_check_stays_on_a_row_without_recipient_and_else_goes_to_the_first_row) {
    cartable_link::pending_document() = {24, 512};
    office::referral_dialog d(office::referral_dialog::mode::document);
    field<QComboBox>(d, "mmozoh")->setCurrentText(u("بررسي فاکتور"));
    auto* grid = d.grid();
    grid->add_row({QString(), receiver, QString()});
    grid->add_row({QString(), QStringLiteral("  "), QString()});
    grid->add_row({QString(), receiver, QString()});
    grid->set_current(2, QStringLiteral("arja"));
    EXPECT_FALSE(d.chk_sanad());
    EXPECT_EQ(said.messages.last(), u(" گيرنده مشخص نشده است "));
    EXPECT_EQ(grid->current_row(), 1);
    grid->set_text(1, QStringLiteral("arja"), receiver);
    grid->set_current(2, QStringLiteral("arja"));
    EXPECT_TRUE(d.chk_sanad());
    EXPECT_EQ(grid->current_row(), 0);
}

// The advance and loan amounts are typed plain, left-aligned, up to 9 characters, and shown
// grouped, right-aligned, up to 11 once left.
TEST_P(office_screen_test, the_advance_and_loan_amounts_group_on_leaving) {
    office::payam cartable;
    for (const char* name : {"mmoney_mos", "mmoney_vam"}) {
        SCOPED_TRACE(name);
        QLineEdit* box = field(cartable, name);
        ASSERT_NE(box, nullptr);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &in);
        EXPECT_EQ(box->maxLength(), 9);
        EXPECT_TRUE(box->alignment() & Qt::AlignLeft);
        box->setText(QStringLiteral("1250000"));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
        EXPECT_EQ(box->text(), QStringLiteral("1,250,000"));
        EXPECT_EQ(box->maxLength(), 11);
        EXPECT_TRUE(box->alignment() & Qt::AlignRight);
        QCoreApplication::sendEvent(box, &in);
        EXPECT_EQ(box->text(), QStringLiteral("1250000"));
        box->setText(QStringLiteral("0"));
        QCoreApplication::sendEvent(box, &out);
        EXPECT_EQ(box->text(), QString());
    }
}

TEST_P(office_screen_test, the_kind_lists_change_only_by_choosing_never_by_a_typed_letter) {
    office::payam cartable;
    for (const char* name : {"no_payam", "no_payam1", "mmor"}) {
        SCOPED_TRACE(name);
        auto* box = field<QComboBox>(cartable, name);
        ASSERT_NE(box, nullptr);
        ASSERT_GE(box->count(), 2);
        if (QString::fromLatin1(name) == QStringLiteral("mmor")) {
            EXPECT_EQ(box->findText(QString()), -1) << "no blank entry";
        }
        box->setCurrentIndex(0);
        const QString letter = box->itemText(box->count() - 1).left(1);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
        QCoreApplication::sendEvent(box, &key);
        EXPECT_EQ(box->currentIndex(), 0);
    }
}

// The cartable's subjects stay as they were when it opened, until it is opened again.
TEST_P(office_screen_test, the_referral_subjects_defined_while_the_dialog_is_open_are_offered_on_the_next_drop_down) {
    cartable_link::pending_document() = {24, 512};
    office::referral_dialog d(office::referral_dialog::mode::document);
    office::payam cartable;
    auto* subject = field<QComboBox>(d, "mmozoh");
    auto* cartable_subject = field<QComboBox>(cartable, "mmozoh_nameh");
    ASSERT_NE(subject, nullptr);
    ASSERT_NE(cartable_subject, nullptr);
    const int before = subject->count();
    const int cartable_before = cartable_subject->count();
    conn().exec(QStringLiteral("INSERT INTO list_desc (code, \"explain\", company, radif) VALUES (2, ?, 1, 3)"), {u("جلسه هيئت مديره")});
    update_tables_status(conn(), list_desc_stamp(), 1);
    for (QComboBox* box : {subject, cartable_subject}) {
        QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QApplication::sendEvent(box->lineEdit(), &f4);
        box->hidePopup();
    }
    EXPECT_EQ(subject->count(), before + 1);
    EXPECT_GE(subject->findText(u("جلسه هيئت مديره")), 0);
    EXPECT_EQ(cartable_subject->count(), cartable_before);
    EXPECT_LT(cartable_subject->findText(u("جلسه هيئت مديره")), 0);
    office::payam reopened;
    EXPECT_GE(field<QComboBox>(reopened, "mmozoh_nameh")->findText(u("جلسه هيئت مديره")), 0);
}

TEST_P(office_screen_test, the_referral_subject_passes_only_as_the_entry_last_picked) {
    cartable_link::pending_document() = {24, 512};
    office::referral_dialog d(office::referral_dialog::mode::document);
    auto* subject = field<QComboBox>(d, "mmozoh");
    ASSERT_NE(subject, nullptr);
    const int picked = subject->findText(u("گزارش ماهانه"));
    ASSERT_GT(picked, 0);
    auto leave = [subject] {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(subject->lineEdit(), &out);
    };
    subject->setCurrentIndex(0);
    subject->setEditText(u("گزارش ماهانه"));
    const auto shown = said.messages.size();
    leave();
    EXPECT_EQ(said.messages.size(), shown + 1);
    subject->setCurrentIndex(picked);
    leave();
    EXPECT_EQ(said.messages.size(), shown + 1);
}

TEST_P(office_screen_test, the_settings_tab_shows_the_profile_and_a_save_keeps_only_the_alarm_and_substitute) {
    conn().exec(QStringLiteral("UPDATE dabir_adari SET arja_nameh = 1, arja_nameh_in = 0, arja_nameh_out = 1, arja_nameh_int = 0,"
                               " arja_baygan = 1, arja_car = 0, arja_fax = 0, arja_email = 1, vahead = ?, email = ? WHERE name = ?"),
                {u("مالي"), QStringLiteral("a@b.c"), sender});
    office::payam cartable;
    for (const auto& [name, on] : {std::pair{"MARJA_nameh", true}, std::pair{"MARJA_NAMEH_IN", false},
                                   std::pair{"MARJA_NAMEH_OUT", true}, std::pair{"MARJA_NAMEH_INT", false},
                                   std::pair{"MARJA_BAYGAN", true}, std::pair{"MARJA_CAR", false},
                                   std::pair{"MARJA_FAX", false}, std::pair{"MARJA_EMAIL", true}}) {
        SCOPED_TRACE(name);
        auto* b = field<QCheckBox>(cartable, name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->isChecked(), on);
        EXPECT_TRUE(b->isEnabled());
        b->setChecked(!on);
    }
    // The user's units and the kinds he receives are one-column grids under their captions.
    for (const auto& [name, caption] : {std::pair{"list_vahead", "واحد سازماني - محدويت ارسال ارجاع"},
                                        std::pair{"list_sanad", "محدوديت دريافت اسناد"}}) {
        auto* list = field<widgets::data_grid>(cartable, name);
        ASSERT_NE(list, nullptr) << name;
        EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), u(caption)) << name;
    }
    auto* unit = field(cartable, "mvahead");
    EXPECT_EQ(unit->text(), u("مالي"));
    EXPECT_FALSE(unit->isReadOnly());
    unit->setText(u("فروش"));
    field(cartable, "memail")->setText(QStringLiteral("x@y.z"));
    cartable.save_settings();
    QSqlQuery q = conn().exec(QStringLiteral("SELECT arja_nameh, arja_nameh_in, arja_email, vahead, email FROM dabir_adari WHERE name = ?"),
                              {sender});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toString().trimmed(), u("مالي"));
    EXPECT_EQ(q.value(4).toString().trimmed(), QStringLiteral("a@b.c"));
}

TEST_P(office_screen_test, the_substitute_picker_lists_the_users_by_name_and_code_and_shows_the_stored_one) {
    conn().exec(QStringLiteral("UPDATE dabir_adari SET person_add = ? WHERE name = ?"), {receiver, sender});
    office::payam cartable;
    auto* picker = field<widgets::lookup_combo>(cartable, "mperson_add");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentText(), receiver);
    const db::row_set& users = picker->rows();
    EXPECT_EQ(users.columns(), (QStringList{QStringLiteral("name"), QStringLiteral("serial")}));
    const QString code = conn().scalar(QStringLiteral("SELECT serial FROM carbar WHERE name = ?"), {receiver}).toString();
    EXPECT_EQ(picker->value(QStringLiteral("serial")).toString(), code);
}

TEST_P(office_screen_test, a_stored_substitute_no_longer_listed_is_shown_and_kept_by_a_save) {
    // The substitute left the active users: he is not offered, but he stays the stored one.
    conn().exec(QStringLiteral("UPDATE dabir_adari SET person_add = ? WHERE name = ?"), {u("بازنشسته"), sender});
    office::payam cartable;
    auto* picker = field<widgets::lookup_combo>(cartable, "mperson_add");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentText(), u("بازنشسته"));
    cartable.save_settings();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT person_add FROM dabir_adari WHERE name = ?"), {sender}).toString(),
              u("بازنشسته"));
    // Any other text is refused on leaving the box; a name picked from the list passes.
    picker->setEditText(u("ناشناس"));
    EXPECT_FALSE(picker->leave());
    EXPECT_EQ(said.messages.last(), u(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    ASSERT_TRUE(picker->select_value(receiver));
    emit picker->chosen(picker->position());
    EXPECT_TRUE(picker->leave());
    EXPECT_EQ(picker->currentText(), receiver);
    // Emptied, the box saves no substitute.
    picker->setEditText(QString());
    cartable.save_settings();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT person_add FROM dabir_adari WHERE name = ?"), {sender}).toString(),
              QString());
}

TEST_P(office_screen_test, the_subject_list_button_opens_the_letter_subjects_only_with_their_right) {
    register_screen(QStringLiteral("list_mozoh_nameh"), [](QWidget* p) {
        auto* w = new QWidget(p);
        w->setObjectName(QStringLiteral("list_mozoh_nameh"));
        return w;
    });
    office::payam cartable;
    auto* button = field<QPushButton>(cartable, "SSCommand");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(said.messages.last(), u(" دسترسي نداريد "));
    EXPECT_EQ(find_open_screen(QStringLiteral("list_mozoh_nameh")), nullptr);
    current_session().rights.insert(QStringLiteral("MENU_DABIR_AUTO2"));
    button->click();
    EXPECT_NE(find_open_screen(QStringLiteral("list_mozoh_nameh")), nullptr);
}

TEST_P(office_screen_test, personal_documents_are_stored_copied_out_and_never_run) {
    const QString folder = database().folder();
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString note = write("note.txt", "my note");
    const QString script = write("setup.sh", "#!/bin/sh\nrm -rf ~\n");
    office::payam cartable;
    widgets::data_grid* docs = cartable.documents();
    ASSERT_EQ(docs->row_count(), 1);  // the empty row for the next file
    docs->set_text(0, QStringLiteral("path"), note);
    docs->set_current(0, QStringLiteral("path"));
    cartable.store_document();
    EXPECT_EQ(said.messages.last(), u(" لطفا توضيحات فايل را وارد نماييد .... "));
    docs->set_text(0, QStringLiteral("desc"), u("يادداشت"));
    cartable.store_document();
    EXPECT_EQ(said.notices.last(), u(" ذخيره شد "));
    ASSERT_EQ(docs->row_count(), 2);
    docs->set_text(1, QStringLiteral("path"), script);
    docs->set_text(1, QStringLiteral("desc"), u("نصب"));
    cartable.store_documents();
    EXPECT_EQ(count(conn(), QStringLiteral("data_public"), QStringLiteral("no_sanad = 99 AND carbar = ?"), {sender}), 2);
    // Another user's list holds none of them.
    login(receiver);
    EXPECT_EQ(office::payam().documents()->row_count(), 1);
    login(sender);

    // A stored script is never opened; the stored note could be.
    docs->set_current(1, QStringLiteral("path"));
    cartable.run_document();
    EXPECT_TRUE(said.messages.last().contains(u("برنامه اجرايي")));
    // Copies onto the computer never replace a file already there.
    const QString out = folder + QStringLiteral("/out");
    QDir().mkpath(out);
    docs->set_current(0, QStringLiteral("path"));
    cartable.copy_document(out);
    cartable.copy_document(out);
    EXPECT_EQ(QDir(out).entryList(QDir::Files), (QStringList{QStringLiteral("note (2).txt"), QStringLiteral("note.txt")}));
    QFile copied(out + QStringLiteral("/note (2).txt"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("my note"));
    // A delete moves the later documents down.
    cartable.delete_document();
    ASSERT_EQ(docs->row_count(), 2);
    EXPECT_EQ(docs->text(0, QStringLiteral("desc")), u("نصب"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT radif FROM data_public WHERE no_sanad = 99")).toInt(), 0);
    // A file stored whole-list below an empty row (as a folder's files stand below it) is the
    // document its row shows once the list is read again: copied and deleted as such.
    docs->add_row({note, u("يادداشت"), QString()});
    cartable.store_documents();
    ASSERT_EQ(docs->row_count(), 3);
    EXPECT_EQ(docs->text(1, QStringLiteral("desc")), u("يادداشت"));
    const QString again = folder + QStringLiteral("/again");
    QDir().mkpath(again);
    docs->set_current(1, QStringLiteral("path"));
    cartable.copy_document(again);
    QFile second(again + QStringLiteral("/note.txt"));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), QByteArray("my note"));
    docs->set_current(1, QStringLiteral("path"));
    cartable.delete_document();
    EXPECT_EQ(count(conn(), QStringLiteral("data_public"), QStringLiteral("no_sanad = 99 AND carbar = ?"), {sender}), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT \"attach\" FROM data_public WHERE no_sanad = 99")).toString(), u("نصب"));
}

// The cartable's first load lists the stored list alone (a row of another `sanad` waits for the
// reload after a delete); every load, import and copied description puts the list on its first
// row, and Delete takes an unwanted row off the list without storing or asking anything.
TEST_P(office_screen_test, personal_documents_list_from_its_first_row_and_drop_a_row_by_key) {
    auto stored = [&](int sanad, int radif, const QString& desc) {
        conn().exec(QStringLiteral("INSERT INTO data_public (no_sanad, sanad, radif, company, \"attach\", path, carbar, data) "
                                   "VALUES (99, ?, ?, ?, ?, ?, ?, ?)"),
                    {sanad, radif, 1, desc, desc + QStringLiteral(".txt"), sender, QByteArray("x")});
    };
    stored(0, 0, QStringLiteral("a"));
    stored(0, 1, QStringLiteral("b"));
    stored(7, 2, QStringLiteral("c"));
    office::payam cartable;
    widgets::data_grid* docs = cartable.documents();
    ASSERT_EQ(docs->row_count(), 3);
    EXPECT_EQ(docs->text(1, QStringLiteral("desc")), QStringLiteral("b"));
    EXPECT_EQ(docs->current_row(), 0);

    const QString folder = database().folder() + QStringLiteral("/import");
    QDir().mkpath(folder);
    for (const char* n : {"p.txt", "q.txt"}) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("y");
    }
    docs->set_current(2, QStringLiteral("path"));
    cartable.add_folder_files(folder);
    ASSERT_EQ(docs->row_count(), 5);
    EXPECT_EQ(docs->current_row(), 0);

    // An imported row not wanted is dropped by Delete on its header; nothing is stored or asked.
    said.messages.clear();
    docs->selectionModel()->clearSelection();
    docs->selectionModel()->select(docs->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(docs, &del);
    ASSERT_EQ(docs->row_count(), 4);
    EXPECT_TRUE(docs->text(3, QStringLiteral("path")).endsWith(QStringLiteral("q.txt")));
    EXPECT_TRUE(said.messages.isEmpty());
    EXPECT_EQ(count(conn(), QStringLiteral("data_public"), QStringLiteral("no_sanad = 99 AND carbar = ?"), {sender}), 3);

    docs->set_current(1, QStringLiteral("path"));
    cartable.copy_description();
    EXPECT_EQ(docs->text(3, QStringLiteral("desc")), QStringLiteral("b"));
    EXPECT_EQ(docs->current_row(), 0);

    // The reload after a delete reads every document of the user.
    docs->set_current(0, QStringLiteral("path"));
    cartable.delete_document();
    ASSERT_EQ(docs->row_count(), 3);
    EXPECT_EQ(docs->text(0, QStringLiteral("desc")), QStringLiteral("b"));
    EXPECT_EQ(docs->text(1, QStringLiteral("desc")), QStringLiteral("c"));
    EXPECT_EQ(docs->current_row(), 0);
}

TEST_P(office_screen_test, the_phone_book_and_a_daily_note_are_kept_and_the_note_reminds_once) {
    {
        office::payam cartable;
        widgets::data_grid* phone = cartable.phone_book();
        phone->add_row({u("همكار"), QString(), QStringLiteral("0912"), QStringLiteral("021"), u("احمدي"), u("رضا")});
        phone->add_row({u("بي نام"), QString(), QString(), QStringLiteral("1"), QString(), QString()});
        // A value longer than its column is refused with its line; nothing is cut or written.
        phone->set_text(1, QStringLiteral("tel"), QStringLiteral("0912345678901234567890"));
        cartable.save_phone_book();
        EXPECT_EQ(said.messages.last(), u("خطا در خط 2\r تلفن بيشتر از 20 حرف است . ثبت امكان پذير نيست "));
        EXPECT_EQ(count(conn(), QStringLiteral("dabir_auto_tel")), 0);
        phone->set_text(1, QStringLiteral("tel"), QStringLiteral("1"));
        phone->set_current(1, QStringLiteral("tel"));
        cartable.save_phone_book();
        EXPECT_EQ(said.notices.last(), u(" ذخيره شد "));
        EXPECT_EQ(phone->current_row(), 0);  // back on the first row
        // The calendar of month 5 (the fiscal year starts on a Tuesday here): today, the 20th.
        widgets::data_grid* days = cartable.calendar();
        int row = -1;
        QString column;
        for (int r = 0; r < days->row_count() && row < 0; ++r)
            for (int w = 1; w <= 6; ++w)
                if (days->text(r, QStringLiteral("w%1").arg(w)) == QStringLiteral("20")) {
                    row = r;
                    column = QStringLiteral("w%1").arg(w);
                }
        ASSERT_GE(row, 0);
        days->set_current(row, QStringLiteral("day"));
        cartable.save_note();
        EXPECT_EQ(said.messages.last(), u(" لطفا يك تاريخ معتبر انتخاب نماييد .... ثبت امكان پذير نيست "));
        days->set_current(row, column);
        cartable.choose_day();
        EXPECT_EQ(cartable.chosen_date().mid(4), QStringLiteral("/05/20"));
        field<QTextEdit>(cartable, "mattach")->setPlainText(u("جلسه با بانك"));
        field<QCheckBox>(cartable, "malarm")->setChecked(true);
        cartable.save_note();
    }
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_auto_tel"), QStringLiteral("carbar = ?"), {sender}), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("carbar_control")), 1);
    // The note is of today: the next opening puts one reminder into the inbox, and only one.
    current_session().fiscal_year = 1403;
    conn().exec(QStringLiteral("UPDATE dabir_auto_daily SET \"date\" = ?"), {current_session().today});
    office::payam again;
    ASSERT_EQ(again.received()->row_count(), 1);
    EXPECT_EQ(again.received()->text(0, QStringLiteral("no")), u("دفتر يادداشت"));
    EXPECT_EQ(again.phone_book()->row_count(), 1);
    EXPECT_EQ(again.phone_book()->current_row(), 0);  // loaded onto its first row
    office::payam third;
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox"), QStringLiteral("\"no\" = '9'")), 1);
    // Opening it marks it seen with a notice.
    third.open_row(false, 0);
    EXPECT_EQ(said.notices.last(), u(" رويت شد "));
}

TEST_P(office_screen_test, a_document_screens_button_opens_the_referral_dialog_for_its_document) {
    QWidget screen;
    auto* serial = new QLineEdit(&screen);
    serial->setObjectName(QStringLiteral("mserial"));
    // Without the area's right: refused before anything opens.
    session_state no_right = current_session();
    no_right.rights.clear();
    serial->setText(QStringLiteral("1"));
    EXPECT_THROW(refer_shown_document(&screen, no_right, QStringLiteral("MENU_NAGAD_SEND2AUTO"), 14), refusal);
    // No saved document: nothing opens.
    serial->setText(QStringLiteral("0"));
    refer_shown_document(&screen, current_session(), QStringLiteral("MENU_NAGAD_SEND2AUTO"), 14);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox")), 0);
    // The saved receipt 1: the dialog opens modally for it and sends.
    serial->setText(QStringLiteral("1"));
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<office::referral_dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->findChild<QComboBox*>(QStringLiteral("mmozoh"))->setCurrentText(QString::fromUtf8("بررسي فاکتور"));
        d->grid()->add_row({QString(), receiver, QString()});
        d->send();
    });
    refer_shown_document(&screen, current_session(), QStringLiteral("MENU_NAGAD_SEND2AUTO"), 14);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox"), QStringLiteral("\"no\" = '14' AND sanad = 1 AND girandeh = ?"),
                    {receiver}),
              1);
    EXPECT_EQ(cartable_link::pending_document().kind, 0);
}

TEST_P(office_screen_test, the_settings_keep_the_period_as_typed_and_the_general_request_text_comes_back) {
    conn().exec(QStringLiteral("INSERT INTO dabir_adari (company, serial, name, active) VALUES (1, 3, ?, 1)"), {u("بازنشسته")});
    office::payam cartable;
    // The archive lists' sender and recipient filters name every automation user, active or not.
    for (const char* box : {"list_carbar", "list_carbar1"}) EXPECT_GE(field<QComboBox>(cartable, box)->findText(u("بازنشسته")), 0) << box;
    // The period takes the number it starts with; a letter is not typed at all.
    QLineEdit* period = field(cartable, "malarm_time");
    for (const auto& [typed, saved] : {std::pair{"15", 15LL}, std::pair{"", 0LL}, std::pair{"1,5", 1LL}, std::pair{"7.5", 7LL},
                                       std::pair{"1234567", 1234567LL}}) {
        period->setText(QString::fromLatin1(typed));
        cartable.save_settings();
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT alarm_time FROM dabir_adari WHERE name = ?"), {sender}).toLongLong(), saved)
            << typed;
    }
    period->setText(QStringLiteral("3"));
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(period, &letter);
    EXPECT_EQ(period->text(), QStringLiteral("3"));
    // The general request's text comes from the profile as stored when its tab is opened empty,
    // and a text already typed stays.
    conn().exec(QStringLiteral("UPDATE dabir_adari SET nameh_form = ? WHERE name = ?"), {u("متن ذخيره شده"), sender});
    auto* text = field<QTextEdit>(cartable, "mattach_nameh");
    cartable.request_tabs()->setCurrentIndex(3);
    EXPECT_EQ(text->toPlainText(), u("متن ذخيره شده"));
    text->setPlainText(u("متن تازه"));
    cartable.request_tabs()->setCurrentIndex(0);
    conn().exec(QStringLiteral("UPDATE dabir_adari SET nameh_form = '' WHERE name = ?"), {sender});
    cartable.request_tabs()->setCurrentIndex(3);
    EXPECT_EQ(text->toPlainText(), u("متن تازه"));
    // The description and note boxes stop at what their rows store, so nothing is cut unseen.
    for (const auto& [box, most] : {std::pair{"mattach_mor", 300}, std::pair{"mattach_vam", 300}, std::pair{"mattach_nameh", 1000},
                                    std::pair{"mattach", 1000}}) {
        auto* t = field<QTextEdit>(cartable, box);
        t->setPlainText(QString(1200, QLatin1Char('x')));
        EXPECT_EQ(t->toPlainText().size(), most) << box;
    }
}

// A contract (kind 30) is named in the user's own received list only; the substitute's list, the
// same rows for the user he stands in for, shows the code. Kind 8 has no name anywhere.
TEST_P(office_screen_test, only_the_received_list_names_a_contract_and_kind_8_shows_its_code) {
    conn().exec(QStringLiteral("UPDATE dabir_adari SET person_add = ? WHERE name = ?"), {sender, receiver});
    for (const QString& to : {sender, receiver}) {
        office_test::add_inbox(conn(), to == sender ? 1 : 3, QStringLiteral("1403/05/01"), to, receiver, QStringLiteral("30"));
        office_test::add_inbox(conn(), to == sender ? 2 : 4, QStringLiteral("1403/05/02"), to, receiver, QStringLiteral("8"));
    }
    office::payam cartable;
    auto kinds = [](const widgets::data_grid* g) {
        QStringList out;
        for (int r = 0; r < g->row_count(); ++r) out << g->text(r, QStringLiteral("no"));
        return out;
    };
    EXPECT_EQ(kinds(cartable.received()), (QStringList{u("قراردادها"), QStringLiteral("8")}));
    EXPECT_EQ(kinds(cartable.substitute()), (QStringList{QStringLiteral("30"), QStringLiteral("8")}));
}

// A click on a cell of the received or the substitute's list chooses its whole row.
TEST_P(office_screen_test, a_click_on_a_received_or_substitute_row_chooses_the_whole_row) {
    conn().exec(QStringLiteral("UPDATE dabir_adari SET person_add = ? WHERE name = ?"), {sender, receiver});
    for (const QString& to : {sender, receiver})
        for (int n = 0; n < 2; ++n)
            office_test::add_inbox(conn(), (to == sender ? 1 : 3) + n, QStringLiteral("1403/05/01"), to, receiver, QStringLiteral("9"));
    office::payam cartable;
    cartable.show();
    for (const auto& [grid, tab] : {std::pair{cartable.received(), 0}, std::pair{cartable.substitute(), 3}}) {
        cartable.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(tab);
        ASSERT_EQ(grid->row_count(), 2) << tab;
        const QRect cell = grid->visualRect(grid->model()->index(1, grid->column_index(QStringLiteral("date"))));
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(cell.center()), grid->viewport()->mapToGlobal(QPointF(cell.center())), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &e);
        }
        EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, QModelIndex())) << tab;
        EXPECT_FALSE(grid->selectionModel()->isRowSelected(0, QModelIndex())) << tab;
    }
}

// An answer given in a review shows on the cartable only while it stands on the received or the
// substitute's list, and there on the answered item's row; on the other lists nothing changes.
TEST_P(office_screen_test, an_answer_shows_on_the_row_of_the_list_the_cartable_stands_on) {
    conn().exec(QStringLiteral("UPDATE dabir_adari SET person_add = ? WHERE name = ?"), {sender, receiver});
    for (const QString& to : {sender, receiver})
        for (int n = 0; n < 2; ++n)
            office_test::add_inbox(conn(), (to == sender ? 1 : 3) + n, QStringLiteral("1403/05/01"), to, receiver, QStringLiteral("9"));
    const struct {
        int tab;
        qint64 inbox;
        int received_row;    // the received list's row that shows the answer, -1 none
        int substitute_row;  // likewise the substitute's list
    } cases[] = {{0, 2, 1, -1}, {3, 3, -1, 0}, {0, 3, -1, -1}, {3, 1, -1, -1}, {1, 1, -1, -1}, {2, 4, -1, -1}};
    for (const auto& c : cases) {
        office::payam cartable;
        ASSERT_EQ(cartable.received()->row_count(), 2);
        ASSERT_EQ(cartable.substitute()->row_count(), 2);
        cartable.tabs()->setCurrentIndex(c.tab);
        cartable_link::answered(c.inbox, u("تاييد شد"));
        for (const auto& [grid, row] : {std::pair{cartable.received(), c.received_row},
                                        std::pair{cartable.substitute(), c.substitute_row}})
            for (int r = 0; r < grid->row_count(); ++r)
                EXPECT_EQ(grid->text(r, QStringLiteral("pasokh")), r == row ? u("تاييد شد") : QString())
                    << "tab " << c.tab << " inbox " << c.inbox << " row " << r;
    }
}

// The cartable's tabs show pictures; a tab's name is its tool tip and the strip's while it is current.
TEST_P(office_screen_test, the_cartable_tabs_show_pictures_with_their_names_as_tips) {
    office::payam cartable;
    QTabWidget* tabs = cartable.tabs();
    const char* names[] = {"پيامهاي رسيده", "پيامهاي قديمي پاسخ داده شده", "پيامهاي ارسالي", " شخص جايگزين",
                           "برگه درخواست", "دفتر تلفن", "دفتر يادداشت", "اسناد شخصي", "تنظيمات اعمال شده"};
    ASSERT_EQ(tabs->count(), int(std::size(names)));
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_EQ(tabs->tabToolTip(i), u(names[i])) << i;
        EXPECT_FALSE(tabs->tabIcon(i).isNull()) << i;
        EXPECT_TRUE(tabs->tabText(i).isEmpty()) << i;
    }
    tabs->setCurrentIndex(5);
    EXPECT_EQ(tabs->toolTip(), u("دفتر تلفن"));
}

// The amount of a money request is edited bare and shown grouped and rounded once left, so that
// the request text quotes the amount stored.
TEST_P(office_screen_test, the_money_amount_is_shown_rounded_and_grouped_once_left_and_the_text_quotes_it) {
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('C1', ?, 1)"), {u("تهران")});
    conn().exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('P9', ?, 1)"), {u("برج")});
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, name, family, laghab, company) VALUES ('7', ?, ?, ?, 1)"),
                {u("علي"), u("كريمي"), u("مهندس")});
    for (const char* number : {"Q-6", "Q-5", "Q-7"})
        conn().exec(QStringLiteral("INSERT INTO gharar_sanad (number, \"date\", person, mozoh, \"final\", company) "
                                   "VALUES (?, '1403/01/10', '7', ?, ?, 1)"),
                    {QString::fromLatin1(number), u("ساخت"), number == std::string("Q-7") ? QStringLiteral("0") : QStringLiteral("1")});
    office::payam cartable;
    // The centre, project and contract lists show codes beside names; the contracts are the final
    // ones by number with their party's name, in the panel and in the request lines alike.
    auto columns = [](const widgets::row_set_model& m) {
        QStringList out;
        for (const widgets::grid_column& c : m.columns()) out << c.name + QLatin1Char(':') + c.caption;
        return out;
    };
    auto* centre = field<widgets::lookup_combo>(cartable, "mcenter");
    auto* project = field<widgets::lookup_combo>(cartable, "mprojeh");
    auto* contract = field<widgets::lookup_combo>(cartable, "mgharar");
    ASSERT_TRUE(centre && project && contract);
    EXPECT_EQ(columns(centre->list()), (QStringList{u("center_code:مركز"), u("center_name:نام")}));
    EXPECT_EQ(columns(project->list()), (QStringList{u("projeh_code:پروژه"), u("projeh_name:نام")}));
    const QStringList contract_columns{u("mozoh:موضوع قرارداد"), u("person_name:طرف قرارداد"), u("date:تاريخ"), u("number:شماره")};
    EXPECT_EQ(columns(contract->list()), contract_columns);
    ASSERT_EQ(contract->rows().record_count(), 2);
    EXPECT_EQ(contract->rows().text_at(0, contract->rows().column_index(QStringLiteral("number"))), QStringLiteral("Q-5"));
    EXPECT_EQ(contract->rows().text_at(0, contract->rows().column_index(QStringLiteral("person_name"))), u("كريمي علي مهندس"));
    auto* lines_contracts = cartable.findChild<widgets::grid_drop_down*>(QStringLiteral("gharar_DropDown"));
    ASSERT_NE(lines_contracts, nullptr);
    EXPECT_EQ(columns(lines_contracts->list()), contract_columns);
    EXPECT_EQ(lines_contracts->rows().record_count(), 2);
    centre->set_position(0);
    project->set_position(0);
    contract->set_position(0);
    EXPECT_EQ(centre->currentText(), u("تهران"));
    EXPECT_EQ(contract->currentText(), QStringLiteral("Q-5"));
    cartable.request_tabs()->setCurrentIndex(5);
    QLineEdit* money = field(cartable, "mmoney");
    ASSERT_NE(money, nullptr);
    auto focus = [money](QEvent::Type t) {
        QFocusEvent e(t, Qt::TabFocusReason);
        QCoreApplication::sendEvent(money, &e);
    };
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {{"2500", "2,500"}, {"12.6", "13"}, {"1,250,000", "1,250,000"}, {"0", ""}};
    for (const auto& c : cases) {
        focus(QEvent::FocusIn);
        money->setText(QString::fromLatin1(c.typed));
        focus(QEvent::FocusOut);
        EXPECT_EQ(money->text(), QString::fromLatin1(c.left)) << c.typed;
        EXPECT_EQ(money->maxLength(), 15) << c.typed;
        EXPECT_TRUE(money->alignment() & Qt::AlignRight) << c.typed;
    }
    // Entered again, the box holds the bare number, aligned left, at most 12 characters.
    money->setText(QStringLiteral("2,500"));
    focus(QEvent::FocusIn);
    EXPECT_EQ(money->text(), QStringLiteral("2500"));
    EXPECT_TRUE(money->alignment() & Qt::AlignLeft);
    EXPECT_EQ(money->maxLength(), 12);
    money->setText(QStringLiteral("12.6"));
    focus(QEvent::FocusOut);

    field<QComboBox>(cartable, "mmozoh_nameh")->setCurrentText(u("گزارش ماهانه"));
    cartable.request_grid()->add_picked({receiver}, true);
    cartable.send_request();
    ASSERT_EQ(said.notices.last(), u(" ارسال شد "));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT money FROM person_money_request")).toLongLong(), 13);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT center || '/' || projeh || '/' || gharar FROM person_money_request")).toString(),
              QStringLiteral("C1/P9/Q-5"));
    const QString text = conn().scalar(QStringLiteral("SELECT \"attach\" FROM dabir_auto_car")).toString();
    EXPECT_TRUE(text.contains(u(" درخواست مبلغ 13 "))) << text.toStdString();
    EXPECT_TRUE(text.contains(u(" نام مرکز : تهران"))) << text.toStdString();
    // A sent request empties the panel: no list stands on a row.
    EXPECT_TRUE(centre->currentText().isEmpty());
    EXPECT_EQ(contract->position(), -1);
}

// Each referral dialog writes its grid's layout as the user's file when he has none, whatever the
// zoom, and leaves a file he has as it is; active, its grid shows black on light blue.
TEST_P(office_screen_test, the_referral_dialogs_write_their_grid_layout_only_when_missing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session_state& s = current_session();
    const QString before = s.layout_report_folder;
    const int zoom = s.zoom;
    s.layout_report_folder = folder.path();
    s.zoom = 0;
    for (const auto mode : {office::referral_dialog::mode::document, office::referral_dialog::mode::report}) {
        const QString file = QDir(folder.path())
                                 .filePath(mode == office::referral_dialog::mode::report ? QStringLiteral("dabir_auto_car_report.grd")
                                                                                         : QStringLiteral("dabir_auto_sanad.grd"));
        {
            cartable_link::pending_document() = {24, 512};
            office::referral_dialog d(mode);
        }
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        QFile mine(file);
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("the user's own layout");
        mine.close();
        {
            cartable_link::pending_document() = {24, 512};
            office::referral_dialog d(mode);
        }
        ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
        EXPECT_EQ(mine.readAll(), QByteArray("the user's own layout")) << file.toStdString();
    }
    s.layout_report_folder = before;
    s.zoom = zoom;

    cartable_link::pending_document() = {24, 512};
    office::referral_dialog d(office::referral_dialog::mode::document);
    QEvent activation(QEvent::ActivationChange);
    d.show();
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    QCoreApplication::processEvents();
    QCoreApplication::sendEvent(&d, &activation);
    EXPECT_EQ(d.grid()->palette().color(QPalette::Base), QColor(192, 192, 255));
    EXPECT_EQ(d.grid()->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(d.grid()->verticalHeader()->defaultSectionSize(), 300 * d.grid()->logicalDpiY() / 1440);
}

// The report's dialog keeps an F9 narrowing of its subjects when the list closes; the list opens
// whole again the next time. The document's dialog shows every subject as soon as it closes.
TEST_P(office_screen_test, the_report_referral_keeps_its_subject_narrowing_until_the_list_opens_again) {
    for (const auto mode : {office::referral_dialog::mode::report, office::referral_dialog::mode::document}) {
        const bool report = mode == office::referral_dialog::mode::report;
        SCOPED_TRACE(report);
        office::referral_dialog d(mode);
        auto* subject = field<QComboBox>(d, "mmozoh");
        auto* rows = qobject_cast<QListView*>(subject->view());
        ASSERT_NE(rows, nullptr);
        auto shown = [&] {
            int n = 0;
            for (int i = 0; i < subject->count(); ++i)
                if (!rows->isRowHidden(i) && !subject->itemText(i).isEmpty()) ++n;
            return n;
        };
        subject->setEditText(u("ماهانه"));
        // F9 reaches the box, as a person's key does.
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(subject, &f9);
        EXPECT_EQ(shown(), 1);
        subject->hidePopup();
        EXPECT_EQ(shown(), report ? 1 : 2);
        subject->showPopup();
        EXPECT_EQ(shown(), 2);
        subject->hidePopup();
    }
}

ZAVLIN_BOTH_BACKENDS(office_screen_test);

// The message form and the personal documents end their path refusals with dots; the request
// sheet's attachments say the same without them.
TEST(message_path, the_request_sheet_refuses_a_bad_path_without_the_trailing_dots) {
    QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("a.txt"))).open(QIODevice::WriteOnly);
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const QString folder = dir.path() + QLatin1Char('/');
    const struct {
        QString path;
        bool dots;
        const char* message;
    } cases[] = {
        {missing, true, " مسير بطور صحيح مشخص نشده است .... "},
        {missing, false, " مسير بطور صحيح مشخص نشده است "},
        {folder, true, " لطفا فايلي را مشخص نماييد .... "},
        {folder, false, " لطفا فايلي را مشخص نماييد "},
        {dir.filePath(QStringLiteral("a.txt")), false, ""},
    };
    for (const auto& c : cases) {
        QString said;
        try {
            office::check_message_path(c.path, QStringLiteral("SSDBGrid6"), c.dots);
        } catch (const refusal& r) {
            said = r.message();
        }
        EXPECT_EQ(said, u(c.message)) << c.path.toStdString() << c.dots;
    }
}

// The request sheet's file list: a row's file is picked by its search cell (the program's file
// finder) or by its path cell's button (the open-file dialog); a cancelled pick leaves the row.
TEST_P(office_screen_test, the_request_files_are_picked_by_the_search_cell_and_the_path_cells_button) {
    QTemporaryDir dir;
    for (const char* name : {"first.txt", "second.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    office::payam cartable;
    auto* files = field<widgets::data_grid>(cartable, "SSDBGrid6");
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->column_names(), (QStringList{QStringLiteral("seek"), QStringLiteral("path")}));
    EXPECT_EQ(files->findChild<QPushButton*>(QStringLiteral("seek")), nullptr);
    files->add_row({});
    files->show();
    auto click_seek = [&] { emit files->clicked(files->model()->index(0, files->column_index(QStringLiteral("seek")))); };
    // Acts on the dialog of type T as soon as it is shown.
    auto on_dialog = []<class T>(T*, std::function<void(T*)> act) {
        auto poll = std::make_shared<std::function<void(int)>>();
        *poll = [poll, act](int tries) {
            QTimer::singleShot(10, [poll, act, tries] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                        act(d);
                        return;
                    }
                if (tries > 0) (*poll)(tries - 1);
            });
        };
        (*poll)(300);
    };
    on_dialog(static_cast<find_file*>(nullptr), std::function<void(find_file*)>([&](find_file* finder) {
                  finder->set_folder(dir.path());
                  EXPECT_TRUE(finder->select_file(QStringLiteral("first.txt")));
                  finder->findChild<QPushButton*>(QStringLiteral("ok"))->click();
              }));
    click_seek();
    const QString first = QDir::fromNativeSeparators(files->text(0, QStringLiteral("path")));
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("first.txt"));
    on_dialog(static_cast<find_file*>(nullptr), std::function<void(find_file*)>([](find_file* finder) { finder->reject(); }));
    click_seek();
    EXPECT_EQ(QDir::fromNativeSeparators(files->text(0, QStringLiteral("path"))), first);

    files->set_current(0, QStringLiteral("path"));
    files->edit(files->currentIndex());
    auto* entry = qobject_cast<QLineEdit*>(files->indexWidget(files->currentIndex()));
    ASSERT_NE(entry, nullptr);
    auto* button = entry->findChild<QAction*>(QStringLiteral("cell_button"));
    ASSERT_NE(button, nullptr);
    const QString second = dir.filePath(QStringLiteral("second.txt"));
    on_dialog(static_cast<QFileDialog*>(nullptr), std::function<void(QFileDialog*)>([&](QFileDialog* d) {
                  accept_file_dialog(d, second);
              }));
    button->trigger();
    EXPECT_EQ(QDir::fromNativeSeparators(files->text(0, QStringLiteral("path"))), second);
}

// In the referral dialog both lists open as wide as their columns.
TEST_P(office_screen_test, the_referral_dialogs_lists_open_as_wide_as_their_columns) {
    cartable_link::pending_document() = {24, 512};
    office::referral_dialog d(office::referral_dialog::mode::document);
    auto widths = [](widgets::grid_drop_down* list) {
        std::vector<int> out;
        for (const auto& c : list->list().columns()) out.push_back(c.width);
        return out;
    };
    d.grid()->set_column_width(QStringLiteral("arja"), 205);
    d.grid()->set_column_width(QStringLiteral("aghdam"), 310);
    emit d.grid()->recipient_list()->opened();
    emit d.grid()->action_list()->opened();
    EXPECT_EQ(widths(d.grid()->recipient_list()), (std::vector<int>{205, 205}));
    EXPECT_EQ(widths(d.grid()->action_list()), std::vector<int>{310});
}

}  // namespace
