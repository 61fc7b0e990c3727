// The SMS screen driven offscreen on SQLite and PostgreSQL: the recipients handed over by a
// person screen, the settings kept at close with the password protected, a send through the
// web service that marks the refused rows and logs only the accepted one, the modem file, and
// the refusals before anything is sent.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "../masterdata/masterdata_fixture.h"
#include "../platform/io/local_servers.h"
#include "library/find_file.h"
#include "library/refusal.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "masterdata/persons/person_recipients.h"
#include "shell/recipient_list.h"
#include "office/messaging/account_rights.h"
#include "office/messaging/email_form.h"
#include "office/messaging/fax_form.h"
#include "office/messaging/recipient_file.h"
#include "office/messaging/sms_form.h"
#include "office/messaging/sms_store.h"
#include <QImage>
#include <QTextEdit>
#include "platform/io/secret_box.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "test_db.h"
#include "../library/ui_test_support.h"

namespace {

// Persian text is compared and stored as decoded UTF-8, so this source and its string literals
// must stay UTF-8. Plain ASCII names go through QStringLiteral instead.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Each test starts with freshly set-up tables and session values and its own prompt recorder.
// Tests should therefore not count on rows, rights or recorded notices from one another.
class sms_form_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip or fatal failure inside the base SetUp only leaves that function. Without this
        // check the code below would go on to use a connection that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("sms_setup"), QStringLiteral("sms_carbar_control"),
                                                QStringLiteral("carbar"), QStringLiteral("fax_setup"),
                                                QStringLiteral("fax_carbar_control"), QStringLiteral("mail_setup"),
                                                QStringLiteral("mail_carbar_control")});
        // Serial 7 must equal the session's user_serial below. This one row is also what the log's
        // user box lists in the web send test. The column name attach is quoted because ATTACH is
        // a keyword in SQLite.
        conn().exec(QStringLiteral("INSERT INTO carbar (serial, active, company, name, \"attach\") VALUES (7, 0, 1, ?, '')"),
                    {u("مدير")});
        // The screens are constructed without arguments, so the connection, company, user, folders
        // and rights they work with have to be in the shared session before the first one is
        // built.
        session_state& s = current_session();
        s.conn = &conn();
        s.company = 1;
        s.user_serial = 7;
        s.user_name = u("مدير");
        s.today = QStringLiteral("1403/05/20");
        s.program_folder = database().folder();
        s.export_folder = database().folder();
        // Only the SMS right is given at the start. The fax and mail tests rely on that for their
        // refusals and add the further right themselves. Assigning the whole set here also drops a
        // right that an earlier test added.
        s.rights = {QStringLiteral("MENU_AMKAN_SMS")};
    }
    void TearDown() override {
        // Any error prompt fails the test, even when the test body never looks at it. Expected
        // send failures must therefore arrive as notices, not as errors.
        EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QStringLiteral(" | ")).toStdString();
        // Closing a screen can write its settings, so screens left open are closed while the
        // session still has its connection. Clearing the pointer and the base TearDown come after
        // that.
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        current_session().conn = nullptr;
        test_db::backend_test::TearDown();
    }
    template <class T = QLineEdit>
    T* field(QWidget& w, const char* name) {
        // The lookup needs both the object name and the widget type to match. EXPECT is used
        // because ASSERT cannot stand in a function that returns a value, so a missing widget is
        // reported by name and null is returned.
        T* f = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // Counts every log row of company 1, including the row that a deletion of the log writes about
    // itself.
    int logged() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM sms_carbar_control WHERE company = 1")).toInt(); }
    // Messages, notices and questions pile up in order over the whole test. An index such as
    // value(1) thus depends on all earlier steps, and a new step in the middle can shift the later
    // indexes.
    scripted_prompts said;
};

}  // namespace

TEST_P(sms_form_test, handed_over_persons_become_distinct_numbered_rows_in_name_order) {
    using namespace masterdata::persons;
    // Four entries become two rows: person 3 has no number and drops out, and the second copy of
    // person 1 is merged. The remaining two are sorted by name, so person 1, handed over second,
    // becomes row 0 with radif 1, and 0912 lands in row 1.
    recipient_handover::instance().put(channel::sms, {{QStringLiteral("2"), u("شرکت ب"), QStringLiteral("0912"), {}},
                                                      {QStringLiteral("1"), u("شرکت الف"), QStringLiteral("0935"), {}},
                                                      {QStringLiteral("3"), u("شرکت ج"), QString(), {}},
                                                      {QStringLiteral("1"), u("شرکت الف"), QStringLiteral("0935"), {}}});
    office::sms_form f;
    auto* grid = field<widgets::data_grid>(f, "SSDBGrid1");
    // The row count is asserted, not just expected, since the checks below read rows 0 and 1.
    ASSERT_EQ(grid->row_count(), 2);
    EXPECT_EQ(grid->text(0, QStringLiteral("person_name")), u("شرکت الف"));
    EXPECT_EQ(grid->text(0, QStringLiteral("radif")), QStringLiteral("1"));
    EXPECT_EQ(grid->text(1, QStringLiteral("tel")), QStringLiteral("0912"));
    EXPECT_FALSE(recipient_handover::instance().waiting(channel::sms)) << "the list is taken once";
    // A new company's row: page one ticked, the parameter box's default.
    EXPECT_TRUE(field<QCheckBox>(f, "select1")->isChecked());
    EXPECT_EQ(field(f, "mParameter")->text(), QStringLiteral("COM3, 9600"));

    // The blanks around the sample must be gone in the rows. The call with false puts the trimmed
    // word in, and the call with true appends it after one space, giving the word twice.
    field(f, "msubject")->setText(u(" سلام "));
    f.copy_sample(false);
    f.copy_sample(true);
    EXPECT_EQ(grid->text(1, QStringLiteral("subject")), u("سلام سلام"));
}

// Without the using directive of the other tests, recipient_handover here is the function taking a
// recipient_kind, which gives access to one list per kind. All three lists are filled before the
// first screen opens, which shows that taking one leaves the others alone.
TEST_P(sms_form_test, the_toolbar_hand_over_reaches_each_messaging_screen_once) {
    // The values are positional: ready text, name, mail address, fax number and mobile number,
    // then the person's number. The second person has no mobile number, so only the first reaches
    // the SMS grid, with the ready text as its subject.
    recipient_handover(recipient_kind::sms) =
        std::vector<recipient_row>{{u("متن آماده"), u("ب"), QString(), QString(), QStringLiteral("0912"), QStringLiteral("2")},
                                   {QString(), u("الف"), QString(), QString(), QString(), QStringLiteral("1")}};
    recipient_handover(recipient_kind::mail) =
        std::vector<recipient_row>{{QString(), u("ج"), QStringLiteral("c@example.test"), QString(), QString(), QStringLiteral("3")}};
    recipient_handover(recipient_kind::fax) =
        std::vector<recipient_row>{{QString(), u("د"), QString(), QStringLiteral("0218,"), QString(), QStringLiteral("4")}};
    office::sms_form sms;
    auto* sms_grid = field<widgets::data_grid>(sms, "SSDBGrid1");
    ASSERT_EQ(sms_grid->row_count(), 1) << "a person without a mobile number is left out";
    EXPECT_EQ(sms_grid->text(0, QStringLiteral("subject")), u("متن آماده"));
    office::email_form mail;
    EXPECT_EQ(field<widgets::data_grid>(mail, "SSDBGrid1")->text(0, QStringLiteral("email")), QStringLiteral("c@example.test"));
    office::fax_form fax;
    // The trailing comma of the handed-over number 0218, is stripped on the way into the grid.
    EXPECT_EQ(field<widgets::data_grid>(fax, "SSDBGrid1")->text(0, QStringLiteral("fax")), QStringLiteral("0218"));
    // The first SMS screen is still open here, so the list is emptied when a screen takes it, not
    // when that screen goes away.
    office::sms_form again;
    EXPECT_EQ(field<widgets::data_grid>(again, "SSDBGrid1")->row_count(), 0) << "the list was taken";
}

// A stored recipient list is chosen in the program's own XML file-choice dialog on each messaging
// screen, and its rows become the screen's recipients.
TEST_P(sms_form_test, a_recipient_list_is_chosen_in_the_programs_xml_file_dialog) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    session_state& s = current_session();
    const QString kept_folder = s.find_file_folder;
    // The dialog has to look in the temporary folder, because the file is selected below by its
    // bare name.
    s.find_file_folder = dir.path();
    // One entry per screen: the prefix of the saved file, the column that holds the number or
    // address both in the file and in the grid, and a factory for the screen. The same steps then
    // run for all three.
    const struct {
        const char* prefix;
        const char* field;
        std::function<QWidget*()> open;
    } screens[] = {
        {"SMS_file", "tel", [] { return new office::sms_form; }},
        {"email_file", "email", [] { return new office::email_form; }},
        {"fax_file", "fax", [] { return new office::fax_form; }},
    };
    for (const auto& k : screens) {
        SCOPED_TRACE(k.prefix);
        const QString file = office::save_recipient_file(dir.path(), QString::fromLatin1(k.prefix), QString::fromLatin1(k.field),
                                                         QStringLiteral("1403/05/09  09:05:00 "),
                                                         {{QString(), u("علي"), QStringLiteral("0912")}});
        // The screen is never closed in this loop, so the unique_ptr owns it and destroys it at
        // the end of each round.
        std::unique_ptr<QWidget> screen(k.open());
        QString dialog;
        // The handler must be registered before the click, because the click does not return until
        // the modal dialog is done. The captured locals are therefore still alive when it runs.
        on_next_modal([&](QWidget* w) {
            dialog = w->objectName();
            if (auto* d = qobject_cast<find_file*>(w)) {
                EXPECT_EQ(d->pattern(), QStringLiteral("*.XML"));
                // The pattern is widened only after it has been checked, so selecting the file
                // does not depend on how the filter treats the letter case of its extension.
                d->set_pattern(QStringLiteral("*.*"));
                EXPECT_TRUE(d->select_file(QFileInfo(file).fileName()));
                // The direct connection runs the click at once, inside the handler, so the dialog
                // is accepted before the handler returns.
                QMetaObject::invokeMethod(w->findChild<QPushButton*>(QStringLiteral("ok")), "click", Qt::DirectConnection);
            }
        }, 3000);
        screen->findChild<QPushButton*>(QStringLiteral("find"))->click();
        EXPECT_EQ(dialog, QStringLiteral("find_file_xml"));
        auto* grid = field<widgets::data_grid>(*screen, "SSDBGrid1");
        ASSERT_EQ(grid->row_count() > 0, true);
        EXPECT_EQ(grid->text(0, QString::fromLatin1(k.field)), QStringLiteral("0912"));
        // Comparing QFileInfo objects asks whether both name the same file, so a differently
        // written path to it still passes.
        EXPECT_EQ(QFileInfo(screen->findChild<QLineEdit*>(QStringLiteral("mfile_file"))->text()), QFileInfo(file));
        // Removing the file leaves the folder to the next screen's own file.
        QFile::remove(file);
    }
    s.find_file_folder = kept_folder;
}

TEST_P(sms_form_test, settings_are_kept_at_close_with_the_password_protected) {
    {
        // Allocated with new because this screen deletes itself once closed; f must not be used
        // after the close.
        auto* f = new office::sms_form;
        field<QComboBox>(*f, "mselect_sms")->setCurrentText(u("اينترنت - Persian"));
        field(*f, "mcarbar1")->setText(u("کاربر"));
        field(*f, "vittahdxu2")->setText(QStringLiteral("pw-123"));
        // click() is used instead of setChecked() because only a real click emits clicked(). The
        // chosen page is stored as its number, so select4 becomes 4 in no_sms.
        field<QCheckBox>(*f, "select4")->click();
        f->close();
    }
    // The row is read straight after close() with no event loop in between, so the saving has to
    // happen within the close itself.
    const QString stored = conn().scalar(QStringLiteral("SELECT password1 FROM sms_setup WHERE company = 1")).toString();
    EXPECT_TRUE(io::is_sealed(stored));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT no_sms FROM sms_setup WHERE company = 1")).toInt(), 4);
    {
        // The password is never read back into the box; closing again keeps it as stored.
        office::sms_form again;
        EXPECT_EQ(field(again, "vittahdxu2")->text(), QString());
        EXPECT_EQ(field(again, "vittahdxu2")->placeholderText(), u("(ذخيره شده)"));
        EXPECT_EQ(field(again, "vittahdxu2")->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(field<QCheckBox>(again, "select4")->isChecked());
        EXPECT_EQ(field<QComboBox>(again, "mselect_sms")->currentText(), u("اينترنت - Persian"));
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT password1 FROM sms_setup WHERE company = 1")).toString(), stored);
    // Any user who may send messages keeps his change of the account at the close, as an
    // administrator would.
    auto* clerk = new office::sms_form;
    clerk->show();
    field(*clerk, "mcarbar1")->setText(u("کاربر دوم"));
    field(*clerk, "vittahdxu2")->setText(QStringLiteral("pw-456"));
    EXPECT_TRUE(clerk->close());  // the screen deletes itself once closed
    EXPECT_TRUE(said.messages.isEmpty());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT carbar1 FROM sms_setup WHERE company = 1")).toString(), u("کاربر دوم"));
    // The key is taken for the same folder that the session names as program_folder. Only then can
    // the password sealed by the screen be opened here and compared as plain text.
    EXPECT_EQ(office::sms_account_password(conn(), 1, office::installation_key(database().folder())),
              QStringLiteral("pw-456"));
}

TEST_P(sms_form_test, a_web_send_logs_the_accepted_row_and_marks_the_others) {
    local_servers::sms_service service;
    ASSERT_GT(service.port(), 0);
    {
        // The block matters: QSettings writes its file at the latest when it is destroyed, and the
        // screen must find the address, certificate and timeout there when it sends.
        QSettings ini(QDir(database().folder()).filePath(QStringLiteral("messaging.ini")), QSettings::IniFormat);
        // The test service's port is known only at run time, so the address is put together here.
        ini.setValue(QStringLiteral("sms/persian_address"), QStringLiteral("127.0.0.1:%1").arg(service.port()));
        ini.setValue(QStringLiteral("sms/ca_file"), service.cert());
        ini.setValue(QStringLiteral("sms/timeout_seconds"), 2);
    }
    office::sms_form f;
    field<QComboBox>(f, "mselect_sms")->setCurrentText(u("اينترنت - Persian"));
    f.send();
    // An empty grid stops the send before any question is asked, which is why the scripted answer
    // is set only later.
    EXPECT_EQ(said.messages.value(0), u(" ليست شماره موبايلها خالي ميباشد .... ارسال امكان پذير نيست "));
    f.add_recipient({u("متن"), QStringLiteral("09121"), u("الف")});
    f.add_recipient({u("متن"), QStringLiteral("09122"), u("ب")});
    // This answer serves the next question only. The sends further down go ahead although no
    // further answer is queued.
    said.answers = {false};
    f.send();
    EXPECT_EQ(logged(), 0) << "no means no";
    // The account goes as the boxes hold it, saved or not.
    field(f, "mcarbar1")->setText(QStringLiteral(" box-user "));
    field(f, "vittahdxu2")->setText(QStringLiteral("typed-pw"));
    // Two rows go out and one is accepted, so the log gains exactly one row. The refused row is
    // enough for the notice to report a problem with the send.
    f.send();
    EXPECT_EQ(logged(), 1);
    EXPECT_EQ(said.notices.value(0), u(" اشکالي در ارسال اس ام اس وجود دارد "));
    // The user name was typed with blanks around it and is sent trimmed. The search text ends at
    // text= because the message itself follows in encoded form.
    EXPECT_TRUE(service.requests().contains("username=box-user&password=typed-pw&to=09121&text=")) << service.requests().toStdString();

    // Index -1 leaves no sending method chosen. The refusal is message 1: the empty list gave
    // message 0, and neither the declined send nor the web send added one.
    field<QComboBox>(f, "mselect_sms")->setCurrentIndex(-1);
    f.send();
    EXPECT_EQ(said.messages.value(1), u(" يکي از روشهاي ارسال بايد انتخاب گردد .... ارسال امكان پذير نيست "));
    field<QComboBox>(f, "mselect_sms")->setCurrentText(u("Gsm روش دوم"));
    f.send();
    EXPECT_EQ(said.notices.value(1), u(" اشکالي در ارسال اس ام اس وجود دارد ")) << "the port was never opened";
    field<QComboBox>(f, "mselect_sms")->setCurrentText(u("Gsm روش سوم"));
    f.send();
    // The modem file is named after the user's serial, 7, and goes into export_folder. Writing it
    // logs nothing, so the count below stays at 1.
    EXPECT_TRUE(QFile::exists(QDir(database().folder()).filePath(QStringLiteral("7_sms.CSV"))));
    EXPECT_TRUE(said.notices.value(2).endsWith(u(" براي ارسال از طريق برنامه خارجي مودم ايجاد گرديد ")));
    EXPECT_EQ(logged(), 1);
    // A modem file that cannot be written is a send failure, not an error of the program.
    current_session().export_folder = QDir(database().folder()).filePath(QStringLiteral("no-such-folder"));
    f.send();
    EXPECT_EQ(said.notices.value(3), u(" اشکالي در ارسال اس ام اس وجود دارد "));
    EXPECT_TRUE(said.errors.isEmpty());
    current_session().export_folder = database().folder();

    // The log's user box lists serial and name and shows the name.
    auto* users = field<widgets::lookup_combo>(f, "list_carbar");
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->display_column(), QStringLiteral("name"));
    EXPECT_EQ(users->value_column(), QStringLiteral("serial"));
    // The single record is the user inserted in SetUp, listed even though its active value is 0.
    ASSERT_EQ(users->rows().record_count(), 1);
    EXPECT_EQ(users->rows().text_at(0, QStringLiteral("name")), u("مدير"));
    f.show_log();
    EXPECT_EQ(field<widgets::data_grid>(f, "SSDBGrid2")->row_count(), 0) << "the log rows are dated by the server's clock";
    // The count is 1 before and after, but not for the same row: the logged message goes and the
    // row recording the deletion takes its place.
    f.delete_log();
    EXPECT_EQ(logged(), 1) << "only the deletion row stays";
}

TEST_P(sms_form_test, a_fax_goes_into_the_outbox_as_pdf_with_its_numbers) {
    using namespace masterdata::persons;
    // Commas at the end are stripped before a number is judged. 02188, becomes 02188 and stays,
    // while a lone comma becomes empty and that person gets no row.
    recipient_handover::instance().put(channel::fax, {{QStringLiteral("1"), u("شرکت الف"), QStringLiteral("02188,"), {}},
                                                      {QStringLiteral("2"), u("شرکت ب"), QStringLiteral(","), {}}});
    office::fax_form f;
    auto* grid = field<widgets::data_grid>(f, "SSDBGrid1");
    ASSERT_EQ(grid->row_count(), 1);
    EXPECT_EQ(grid->text(0, QStringLiteral("fax")), QStringLiteral("02188"));
    field(f, "mssl")->setText(QStringLiteral("9"));
    field(f, "mdisplay_name")->setText(u("دفتر"));
    const QString picture = QDir(database().folder()).filePath(QStringLiteral("page.png"));
    QImage page(200, 280, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before saving to give a defined
    // page.
    page.fill(Qt::white);
    ASSERT_TRUE(page.save(picture));
    field(f, "mfile_attach1")->setText(picture);
    f.send();
    const QString outbox = QDir(database().folder()).filePath(QStringLiteral("automation/fax_outbox"));
    // Each fax makes a pair in the outbox: the document turned into a PDF, though a PNG was
    // attached, and a text file with its numbers.
    const QStringList pdfs = QDir(outbox).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(local_servers::read_all(QDir(outbox).filePath(pdfs[0])).startsWith("%PDF"));
    const QStringList lists = QDir(outbox).entryList({QStringLiteral("*.txt")});
    ASSERT_EQ(lists.size(), 1);
    // The first line is the display name. Each number then gets a line with the mssl value, a
    // comma, the number, a tab and the person's name, here 9,02188 and the company.
    EXPECT_EQ(QString::fromUtf8(local_servers::read_all(QDir(outbox).filePath(lists[0]))), u("دفتر\n9,02188\tشرکت الف\n"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT \"attach\" FROM fax_carbar_control")).toString(),
              u(" در صف ارسال بشماره : 02188 به شرکت : شرکت الف"))
        << "the fax waits in the outbox: the log does not call it sent";
    EXPECT_TRUE(said.notices.value(0).contains(u("PDF")));

    field(f, "mfile_attach1")->setText(QDir(database().folder()).filePath(QStringLiteral("missing.doc")));
    f.send();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM fax_carbar_control")).toInt(), 1) << "a failed fax is not logged";
    EXPECT_EQ(said.notices.last(), u(" اشکالي در ارسال فکس وجود دارد ")) << "a missing document fails the send";
    // Only a user who may send faxes deletes the log.
    EXPECT_THROW(office::delete_fax_log(conn(), 1, 7, u("مدير"), QStringLiteral("1403/05/20  12:00:00"),
                                        rights_guard({QStringLiteral("MENU_AMKAN_SMS")})),
                 refusal);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM fax_carbar_control")).toInt(), 1);
    // A send whose log cannot be written leaves nothing in the outbox and says so.
    field(f, "mfile_attach1")->setText(picture);
    // Dropping the table makes the logging step fail while the document itself is fine. It has to
    // come after the last check that reads this table.
    conn().exec(QStringLiteral("DROP TABLE fax_carbar_control"));
    f.send();
    EXPECT_EQ(said.notices.last(), u(" اشکالي در ارسال فکس وجود دارد "));
    // Two files are the PDF and the number list of the first fax, so the failed send has taken its
    // own pair away again.
    EXPECT_EQ(QDir(outbox).entryList(QDir::Files).size(), 2) << "only the first fax and its list stay";
    // Every closing by a user who may send faxes keeps the four boxes, trimmed, without a
    // question; the next opening shows them. Only the fax right writes them.
    current_session().rights.insert(QStringLiteral("MENU_AMKAN_FAX"));
    {
        office::fax_form other;
        other.show();
        field(other, "mssl")->setText(QStringLiteral(" 7 "));
        // Questions asked by the earlier sends are forgotten here, so the check below covers the
        // close alone.
        said.questions.clear();
        other.close();
        EXPECT_TRUE(said.questions.isEmpty());
        EXPECT_FALSE(other.isVisible());
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT mail_port FROM fax_setup WHERE company = 1")).toString(), QStringLiteral("7"));
    EXPECT_EQ(office::fax_form().findChild<QLineEdit*>(QStringLiteral("mssl"))->text(), QStringLiteral("7"));
    EXPECT_THROW(office::save_fax_settings(conn(), 1, rights_guard({QStringLiteral("MENU_AMKAN_SMS")}), {}), refusal);
    // The first screen has been open all along with 9 in its box, so closing it overwrites the 7
    // saved by the other screen. The screen closed last decides what is stored.
    f.close();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT mail_port FROM fax_setup WHERE company = 1")).toString(), QStringLiteral("9"));
    current_session().rights.remove(QStringLiteral("MENU_AMKAN_FAX"));
}

// An attachment is chosen in the system's file dialog as every file is: at the folder of the last
// file chosen, with the one "all files" entry, and its folder (with its separator) kept for the
// next choice.
TEST_P(sms_form_test, a_mail_attachment_is_chosen_in_the_common_file_dialog) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("a.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    session_state& s = current_session();
    const QString kept = s.last_file_folder;
    s.last_file_folder = dir.path() + u'/';
    office::email_form mail;
    QString started;
    QStringList filters;
    // If something other than a file dialog comes up, the handler leaves it alone and started
    // stays empty, which the check after the click reports.
    on_next_modal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        if (!d) return;
        started = d->directory().absolutePath();
        filters = d->nameFilters();
        accept_file_dialog(d, file);
    }, 3000);
    mail.findChild<QPushButton*>(QStringLiteral("mfind1"))->click();
    EXPECT_EQ(started, QDir(dir.path()).absolutePath());
    EXPECT_EQ(filters, QStringList{QStringLiteral("All files (*.*)")});
    // Both paths are brought to forward slashes, because the box may show the platform's own
    // separators.
    EXPECT_EQ(QDir::fromNativeSeparators(mail.findChild<QLineEdit*>(QStringLiteral("mfile_attach1"))->text()),
              QDir::fromNativeSeparators(file));
    EXPECT_EQ(s.last_file_folder, dir.path() + u'/');
    s.last_file_folder = kept;
}

TEST_P(sms_form_test, the_mail_screen_sends_to_the_handed_over_persons_and_lists_the_archive) {
    // The folder is declared before the server that delivers into it, so it is destroyed after the
    // server.
    QTemporaryDir inbox;
    local_servers::tls_smtp_server server(inbox.path(), QStringLiteral("office"), QStringLiteral("pw"));
    ASSERT_GT(server.port(), 0);
    // The temporary QSettings is destroyed at the end of this statement, which writes the file
    // before the screen is built.
    QSettings(QDir(database().folder()).filePath(QStringLiteral("messaging.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("mail/ca_file"), server.cert());
    using namespace masterdata::persons;
    // The second person has no mail address and gets no row, so one recipient remains.
    recipient_handover::instance().put(channel::email, {{QStringLiteral("1"), u("علي"), QStringLiteral("ali@example.test"), {}},
                                                        {QStringLiteral("2"), u("رضا"), QString(), {}}});
    office::email_form f;
    auto* grid = field<widgets::data_grid>(f, "SSDBGrid1");
    ASSERT_EQ(grid->row_count(), 1);
    field(f, "msubject")->setText(u("سلام"));
    f.send();
    EXPECT_EQ(said.messages.value(0), u(" آدرس ايميل فرستنده وارد نشده است .... ذخيره امكان پذير نيست "));
    field(f, "mmail_address")->setText(QStringLiteral("office@example.test"));
    field(f, "muser_name")->setText(QStringLiteral("office"));
    field(f, "mpass_word")->setText(QStringLiteral("pw"));
    field(f, "mmail_server")->setText(QStringLiteral("127.0.0.1"));
    // setText() cuts text to the box's maximum length. The limit is raised so that a five-digit
    // port of the test server fits whole.
    field(f, "mmail_port")->setMaxLength(6);
    field(f, "mmail_port")->setText(QString::number(server.port()));
    field<QTextEdit>(f, "mbody")->setPlainText(u("متن"));
    // Mail goes only through the stored account: what the boxes hold counts once saved, by a
    // user who may send mail.
    f.send();
    EXPECT_EQ(said.messages.value(1), u(" آدرس ايميل فرستنده وارد نشده است .... ذخيره امكان پذير نيست "));
    // The session holds only the SMS right at this point, so the saving is refused with a message.
    // The same call succeeds once the mail right is inserted.
    f.save_settings(false);
    EXPECT_EQ(said.messages.value(2), u(" امکان دسترسي نداريد "));
    current_session().rights.insert(QStringLiteral("MENU_AMKAN_EMAIL"));
    f.save_settings(false);
    EXPECT_TRUE(io::is_sealed(conn().scalar(QStringLiteral("SELECT pass_word FROM mail_setup")).toString()));
    EXPECT_EQ(field(f, "mpass_word")->text(), QString()) << "the saved password is not shown again";
    // A slot filled from the stored settings (or typed) is not attached: only a file picked
    // while the screen is open goes with the mail.
    const QString price_list = QDir(database().folder()).filePath(QStringLiteral("price-list.txt"));
    {
        QFile out(price_list);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("prices");
    }
    // The path names an existing, readable file, so its absence from the log below comes from how
    // the slot was filled, not from a failure to find it.
    field(f, "mfile_attach2")->setText(price_list);
    f.send();
    EXPECT_EQ(said.notices.value(1), u(" ارسال گرديد "));
    EXPECT_TRUE(QFile::exists(QDir(inbox.path()).filePath(QStringLiteral("1.eml"))));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT file_attachments FROM mail_carbar_control")).toString(), QString());
    on_next_modal([&](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w)) {
            accept_file_dialog(d, price_list);
        }
    }, 3000);
    // This time the file comes from the dialog, so the third slot is attached while the typed
    // second slot still is not. The log therefore names one file only.
    f.findChild<QPushButton*>(QStringLiteral("mfind3"))->click();
    f.send();
    EXPECT_EQ(said.notices.value(2), u(" ارسال گرديد "));
    // Both sends may carry the same time. The second sort key then puts the row with a file name
    // ahead of the one with an empty text, so the first row read is the second mail.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT file_attachments FROM mail_carbar_control ORDER BY send_request_date DESC, "
                                           "file_attachments DESC"))
                  .toString(),
              QStringLiteral("price-list.txt"));
    field<QCheckBox>(f, "msent")->click();
    f.show_list();
    // Both mails that went out are listed. The sends refused for lack of a stored account left no
    // row.
    EXPECT_EQ(field<widgets::data_grid>(f, "SSDBGrid2")->row_count(), 2);
}

// Parameterised tests run only once they are instantiated. This line runs every test above on each
// of the two databases.
ZAVLIN_BOTH_BACKENDS(sms_form_test);
