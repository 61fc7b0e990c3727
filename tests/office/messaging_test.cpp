// The SMS deliveries and the SMS screen's store on SQLite and PostgreSQL: only messages that the
// modem or the web service accepted are logged, all with the run's one time stamp; the modem
// file; the settings row with its protected password; the log of a period and its deletion.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QTemporaryDir>
#include <functional>

#include "../masterdata/masterdata_fixture.h"
#include "../platform/io/local_servers.h"
#include "library/refusal.h"
#include "office/messaging/mail_send.h"
#include "office/messaging/recipient_file.h"
#include "office/messaging/sms_delivery.h"
#include "office/messaging/sms_store.h"
#include "platform/db/row_set.h"
#include "platform/io/gsm_modem.h"
#include "platform/io/secret_box.h"
#include "test_db.h"

using namespace office;

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

const QString stamp = QStringLiteral("1403/05/09  10:20:30 ");

class sms_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("sms_setup"), QStringLiteral("sms_carbar_control")});
        who.conn = &conn();
        who.company = 1;
        who.user_serial = 7;
        who.user_name = u("مدير");
    }
    // Log rows of the company, as (stamp, attach).
    std::vector<std::pair<QString, QString>> logged(int company = 1) {
        db::row_set r = conn().query(
            QStringLiteral("SELECT \"datetime\", \"attach\", amal, serial, name FROM sms_carbar_control WHERE company = ? "
                           "ORDER BY \"attach\""),
            {company});
        std::vector<std::pair<QString, QString>> out;
        for (r.move_first(); !r.eof(); r.move_next()) {
            EXPECT_EQ(r.integer(QStringLiteral("serial")), 7);
            out.emplace_back(r.text(QStringLiteral("datetime")), r.text(QStringLiteral("attach")));
        }
        return out;
    }
    std::vector<sms_recipient> four_rows() {
        return {{u("متن يک & a=b"), u("09121"), u("شرکت الف")},
                {u("متن دو"), u("09122"), u("شرکت ب")},
                {u("متن سه"), u("09123"), u("شرکت ج")},
                {u("متن چهار"), u("09124"), u("شرکت د")}};
    }
    sms_sender who;
};

}  // namespace

TEST_P(sms_test, modem_messages_are_logged_only_when_the_modem_reports_them_sent) {
    local_servers::modem_pair pair;
    ASSERT_TRUE(pair.started());
    io::gsm_modem modem;
    ASSERT_TRUE(modem.open(pair.device(), false));
    modem.set_reply_timeout(1500);
    std::vector<sms_recipient> rows = four_rows();
    rows.push_back({u("متن پنج"), u("09125"), u("شرکت ه")});
    const sms_run run = sms_send_at_commands(modem, who, stamp, rows);
    EXPECT_EQ(run.sent, 2);
    EXPECT_EQ(run.not_sent, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(run.all_sent());
    const auto log = logged();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].first, stamp);
    EXPECT_EQ(log[1].first, stamp);
    EXPECT_EQ(log[0].second, u(" متن ارسالي : متن يک & a=b ارسال بشماره : 09121 به شرکت : شرکت الف"));
    EXPECT_TRUE(pair.seen().contains(u("TEXT متن پنج")));

    io::gsm_modem closed;
    EXPECT_THROW(sms_send_at_commands(closed, who, stamp, rows), std::runtime_error);
    EXPECT_EQ(logged().size(), 2u) << "a port that is not open sends and logs nothing";
}

TEST_P(sms_test, web_messages_are_logged_only_when_the_service_accepts_them) {
    local_servers::sms_service service;
    ASSERT_GT(service.port(), 0);
    sms_web_service s;
    s.address = QStringLiteral("127.0.0.1:%1").arg(service.port());
    s.accepted_reply = QStringLiteral("^[1-9][0-9]*$");
    s.ca_file = service.cert();
    s.timeout_seconds = 2;
    std::vector<sms_recipient> rows = four_rows();
    rows.push_back({u("بعد از تاخير"), u("09121"), u("شرکت و")});
    const sms_run run = sms_send_web(s, u(" user "), u(" pass&word "), who, stamp, rows);
    // 1 accepted; 2 refused by the service; 3 HTTP 500; 4 timed out, which ends the run.
    EXPECT_EQ(run.sent, 1);
    EXPECT_EQ(run.not_sent, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(run.stopped.isEmpty());
    EXPECT_FALSE(run.stopped.contains(QStringLiteral("pass&word")));
    const auto log = logged();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].second.contains(QStringLiteral("09121")));
    EXPECT_TRUE(service.requests().contains("username=user&password=pass%26word&to=09121&text="))
        << "the form is sent whole with trimmed values";

    struct accept_case {
        long status;
        const char* body;
        bool accepted;
    } cases[] = {{200, "123456", true}, {200, " 42\n", true}, {200, "-5", false}, {200, "0", false},
                 {200, "", false},      {500, "123", false},  {302, "123", false}};
    for (const auto& c : cases) EXPECT_EQ(sms_web_accepted(s, c.status, c.body), c.accepted) << c.status << c.body;

    sms_web_service nowhere;
    EXPECT_THROW(Persian_sms(nowhere, u("u"), u("p"), u("0912"), u("t")), std::runtime_error);
}

TEST_P(sms_test, the_modem_file_is_utf16_with_the_fixed_lines_and_replaces_the_last) {
    const QString folder = database().folder();
    std::vector<sms_recipient> rows = four_rows();
    rows.resize(2);
    QFile old(QDir(folder).filePath(QStringLiteral("7_sms.CSV")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x'));
    old.close();
    const QString path = sms_write_modem_file(folder, 7, rows);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("7_sms.CSV"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_EQ(text, u("\"Name\",\"Mobile\"\r\n\"شرکت الف\",\"'09121\",\"\"\r\n\"شرکت ب\",\"'09122\",\"\"\r\n"));
    EXPECT_TRUE(logged().empty());
    // Names are quoted whole and never become formulas in the spreadsheet that opens the file.
    const struct {
        const char *in, *out;
    } cells[] = {{"علي \"رضا\", شرکت", "\"علي \"\"رضا\"\", شرکت\""},
                 {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
                 {"+98912", "\"'+98912\""},
                 {"-1", "\"'-1\""},
                 {"@SUM(A1)", "\"'@SUM(A1)\""},
                 {"a\r\nb", "\"a\r\nb\""}};
    for (const auto& c : cells) EXPECT_EQ(sms_csv_cell(u(c.in)), u(c.out)) << c.in;
    EXPECT_THROW(sms_write_modem_file(QDir(folder).filePath(QStringLiteral("missing")), 7, rows), std::runtime_error);
}

TEST_P(sms_test, settings_keep_the_password_protected_and_the_log_stays_per_company) {
    QTemporaryDir keys;
    const QByteArray key = io::installation_secret_key(keys.path());
    sms_settings s = load_sms_settings(conn(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM sms_setup WHERE company = 1")).toInt(), 1);
    EXPECT_EQ(s.no_sms, 1);
    EXPECT_FALSE(s.password_stored);
    s.carbar1 = u("کاربر");
    s.password1 = QStringLiteral("secret-99");
    s.select_sms = u("اينترنت - Persian");
    // The settings are written for a user who may send messages; anyone else's save changes nothing.
    const rights_guard sender_right({QStringLiteral("MENU_AMKAN_SMS")});
    EXPECT_THROW(save_sms_settings(conn(), 1, s, key, rights_guard({QStringLiteral("MENU_AMKAN_EMAIL")})), refusal);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT password1 FROM sms_setup WHERE company = 1")).toString(), QString());
    save_sms_settings(conn(), 1, s, key, sender_right);
    const QString stored = conn().scalar(QStringLiteral("SELECT password1 FROM sms_setup WHERE company = 1")).toString();
    EXPECT_TRUE(io::is_sealed(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("secret")));
    // The settings read for the screen never carry the password; a send opens it.
    sms_settings back = load_sms_settings(conn(), 1);
    EXPECT_TRUE(back.password1.isEmpty());
    EXPECT_TRUE(back.password_stored);
    EXPECT_EQ(back.select_sms, u("اينترنت - Persian"));
    EXPECT_EQ(sms_account_password(conn(), 1, key), QStringLiteral("secret-99"));
    // A save with the box left empty (a clerk closing the screen, another client with another
    // key) keeps the stored password as it is.
    back.subject = u("نمونه");
    save_sms_settings(conn(), 1, back, QByteArray(), sender_right);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT password1 FROM sms_setup WHERE company = 1")).toString(), stored);
    // A new password that cannot be protected (no valid key) is refused, never stored empty.
    back.password1 = QStringLiteral("new-pw");
    EXPECT_THROW(save_sms_settings(conn(), 1, back, QByteArray(), sender_right), refusal);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT password1 FROM sms_setup WHERE company = 1")).toString(), stored);
    // Another installation's key does not open it: a refusal, not an empty password sent on.
    QTemporaryDir other_keys;
    EXPECT_THROW(sms_account_password(conn(), 1, io::installation_secret_key(other_keys.path())), refusal);
    // An older clear password is read as it stands, and protected by the next save even with the
    // box left empty; a client without a valid key leaves it as it was.
    conn().exec(QStringLiteral("UPDATE sms_setup SET password1 = 'old-clear' WHERE company = 1"));
    EXPECT_EQ(sms_account_password(conn(), 1, key), QStringLiteral("old-clear"));
    back.password1.clear();
    save_sms_settings(conn(), 1, back, QByteArray(), sender_right);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT password1 FROM sms_setup WHERE company = 1")).toString(),
              QStringLiteral("old-clear"));
    save_sms_settings(conn(), 1, back, key, sender_right);
    EXPECT_TRUE(io::is_sealed(conn().scalar(QStringLiteral("SELECT password1 FROM sms_setup WHERE company = 1")).toString()));
    EXPECT_EQ(sms_account_password(conn(), 1, key), QStringLiteral("old-clear"));

    const sms_recipient r{u("متن"), u("0912"), u("نام")};
    log_sms_sent(who, QStringLiteral("1403/05/09  10:00:00 "), r);
    log_sms_sent(who, QStringLiteral("1403/05/11  10:00:00 "), r);
    sms_sender other = who;
    other.company = 2;
    other.user_serial = 8;
    log_sms_sent(other, QStringLiteral("1403/05/09  10:00:00 "), r);
    EXPECT_EQ(sms_log(conn(), 1, u("1403/05/09"), u("1403/05/10"), 0).record_count(), 1);
    EXPECT_EQ(sms_log(conn(), 1, u("1403/05/01"), u("1403/05/31"), 0).record_count(), 2);
    EXPECT_EQ(sms_log(conn(), 1, u("1403/05/01"), u("1403/05/31"), 8).record_count(), 0);
    // Only a user who may send messages deletes the log.
    EXPECT_THROW(delete_sms_log(who, stamp, rights_guard({QStringLiteral("MENU_AMKAN_EMAIL")})), refusal);
    EXPECT_EQ(sms_log(conn(), 1, u("1403/05/01"), u("1403/05/31"), 0).record_count(), 2);
    delete_sms_log(who, stamp, rights_guard({QStringLiteral("MENU_AMKAN_SMS")}));
    db::row_set left = sms_log(conn(), 1, u("1403/01/01"), u("1403/12/30"), 0);
    ASSERT_EQ(left.record_count(), 1);
    EXPECT_EQ(left.text(QStringLiteral("attach")), u(" حذف كليه اطلاعات كنترل كاربران "));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM sms_carbar_control WHERE company = 1 AND amal = ''"))
                  .toInt(),
              1)
        << "the record row's action is empty, not NULL";
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM sms_carbar_control WHERE company = 2")).toInt(), 1)
        << "another company's log is kept";
}

TEST(recipient_files, lists_round_trip_sorted_by_name_under_the_dated_name) {
    EXPECT_EQ(recipient_file_name(QStringLiteral("SMS_file"), QStringLiteral("1403/05/09  09:05:00 "), QTime(9, 5)),
              QStringLiteral("SMS_file14030509_9_5.xml"));
    QTemporaryDir dir;
    const std::vector<listed_recipient> rows{{u(" متن "), u(" ب "), QStringLiteral(" 0912 ")}, {QString(), u("الف"), QStringLiteral("0935")}};
    const QString path = save_recipient_file(dir.path(), QStringLiteral("SMS_file"), QStringLiteral("tel"),
                                             QStringLiteral("1403/05/09  09:05:00 "), rows);
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("SMS_file14030509_")));
    const auto back = load_recipient_file(path, QStringLiteral("tel"));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].person_name, u("الف"));
    EXPECT_EQ(back[1].subject, u("متن"));
    EXPECT_EQ(back[1].address, QStringLiteral("0912"));
    // A second save in the same minute replaces the file; a file of another kind is refused.
    EXPECT_NO_THROW(save_recipient_file(dir.path(), QStringLiteral("SMS_file"), QStringLiteral("tel"),
                                        QStringLiteral("1403/05/09  09:05:00 "), rows));
    EXPECT_THROW(load_recipient_file(path, QStringLiteral("email")), std::runtime_error);
    EXPECT_THROW(load_recipient_file(dir.filePath(QStringLiteral("none.xml")), QStringLiteral("tel")), std::runtime_error);
}

TEST(sms_rules, methods_kinds_protocols_and_status_messages) {
    EXPECT_EQ(sms_methods().size(), 10);
    EXPECT_EQ(sms_method_of(u("Gsm روش دوم")), sms_method::at_commands);
    EXPECT_EQ(sms_method_of(u("اينترنت - Persian")), sms_method::web_persian);
    EXPECT_EQ(sms_method_of(u("اينترنت - RightSMS")), sms_method::web_unsupported);
    EXPECT_EQ(sms_method_of(QString()), sms_method::none);
    EXPECT_EQ(sms_mode_number(QStringLiteral("Bluetooth")), 3);
    EXPECT_EQ(sms_mode_number(QStringLiteral("USB")), 1);
    EXPECT_EQ(sms_protocol_number(QStringLiteral("Nokia MBUS")), 4);
    EXPECT_EQ(sms_protocol_number(QStringLiteral("x")), 1);
    struct status_case {
        std::int16_t status;
        const char* text;
    } cases[] = {{-59, " ERR_PORT_NOT_EXIST "}, {-20, " ERR_SMS_SERVICE "}, {-9, " ERR_PHONE_BUSY "},
                 {-5, " ERR_PORT_CLOSED "},    {-4, " ERR_PORT_OPENED "}, {-2, " ERR_PORT_FAIL "},
                 {-1, " ERR_FAIL "},           {0, " ايراد نامشخص است 0"}, {-7, " ايراد نامشخص است -7"}};
    for (const auto& c : cases) EXPECT_EQ(sms_status_message(c.status), u(c.text)) << c.status;
}

ZAVLIN_BOTH_BACKENDS(sms_test);

namespace {

class mail_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("mail_setup"), QStringLiteral("mail_carbar_control"),
                                                QStringLiteral("carbar"), QStringLiteral("carbar_control")});
        for (const char* right : {"A", "B"})
            conn().exec(QStringLiteral("INSERT INTO carbar (serial, active, company, name, \"attach\") VALUES (7, 0, 1, ?, ?)"),
                        {u("مدير"), QString::fromLatin1(right)});
        key = io::installation_secret_key(keys.path());
    }
    QString refusal_of(const std::function<void()>& f) {
        try {
            f();
        } catch (const refusal& r) {
            return r.message() + QStringLiteral("|") + r.focus();
        }
        return {};
    }
    QTemporaryDir keys;
    QByteArray key;
};

}  // namespace

TEST_P(mail_test, company_and_personal_accounts_keep_their_passwords_protected) {
    mail_settings s = load_mail_settings(conn(), 1, 7);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM mail_setup WHERE company = 1")).toInt(), 1);
    EXPECT_TRUE(s.mail_address.isEmpty());
    EXPECT_FALSE(s.ssl);
    s.mail_address = QStringLiteral("office@example.test");
    s.mail_server = QStringLiteral("smtp.example.test");
    s.user_name = QStringLiteral("office");
    s.pass_word = QStringLiteral("company-pw");
    s.display_name = QStringLiteral("   ");
    s.file_attach1 = QStringLiteral("/home/clerk/price-list.pdf");
    s.file_attach2 = QStringLiteral("  /home/clerk/terms.txt ");
    const rights_guard mail_right({QStringLiteral("MENU_AMKAN_EMAIL")});
    EXPECT_THROW(save_company_mail_settings(conn(), 1, s, key, rights_guard({QStringLiteral("MENU_AMKAN_SMS")})), refusal)
        << "only a user who may send mail";
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT mail_address FROM mail_setup")).toString(), QString());
    save_company_mail_settings(conn(), 1, s, key, mail_right);
    const QString sealed = conn().scalar(QStringLiteral("SELECT pass_word FROM mail_setup")).toString();
    EXPECT_TRUE(io::is_sealed(sealed));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT display_name FROM mail_setup")).toString(), QString());
    // Read for the screen, the password stays closed; a save without a new one keeps it; the default
    // attachments come back as typed, trimmed, and a second save keeps them.
    mail_settings shown = load_mail_settings(conn(), 1, 7);
    EXPECT_EQ(shown.file_attach1, QStringLiteral("/home/clerk/price-list.pdf"));
    EXPECT_EQ(shown.file_attach2, QStringLiteral("/home/clerk/terms.txt"));
    EXPECT_EQ(shown.file_attach3, QString());
    EXPECT_TRUE(shown.pass_word.isEmpty());
    EXPECT_TRUE(shown.password_stored);
    EXPECT_EQ(refusal_of([&] { check_mail_account(shown); }), QString());
    save_company_mail_settings(conn(), 1, shown, QByteArray(), mail_right);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pass_word FROM mail_setup")).toString(), sealed);
    // The stored password never goes on to another server or login: changing either without
    // typing the password again is refused and the row stays as it was.
    for (const auto& [server, user] : {std::pair{"smtp.elsewhere.test", "office"}, std::pair{"smtp.example.test", "other"}}) {
        mail_settings moved = shown;
        moved.mail_server = QString::fromLatin1(server);
        moved.user_name = QString::fromLatin1(user);
        EXPECT_EQ(refusal_of([&] { save_company_mail_settings(conn(), 1, moved, QByteArray(), mail_right); }),
                  u(" رمز عبور وارد نشده است .... ذخيره امكان پذير نيست |mpass_word"))
            << server << " " << user;
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT mail_server FROM mail_setup")).toString(), QStringLiteral("smtp.example.test"));
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT user_name FROM mail_setup")).toString(), QStringLiteral("office"));
    }
    mail_settings moved = shown;
    moved.mail_server = QStringLiteral(" smtp.example.test ");  // the same server, blanks aside
    moved.subject = u("قيمت");
    save_company_mail_settings(conn(), 1, moved, QByteArray(), mail_right);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT subject FROM mail_setup")).toString(), u("قيمت"));
    EXPECT_EQ(load_mail_settings(conn(), 1, 7).file_attach2, QStringLiteral("/home/clerk/terms.txt"));
    EXPECT_EQ(mail_account(conn(), 1, 7, key).pass_word, QStringLiteral("company-pw"));
    // An older clear password is protected by the next save, the box left empty.
    conn().exec(QStringLiteral("UPDATE mail_setup SET pass_word = ' old-pw '"));
    save_company_mail_settings(conn(), 1, moved, key, mail_right);
    EXPECT_TRUE(io::is_sealed(conn().scalar(QStringLiteral("SELECT pass_word FROM mail_setup")).toString()));
    EXPECT_EQ(mail_account(conn(), 1, 7, key).pass_word, QStringLiteral("old-pw"));
    conn().exec(QStringLiteral("UPDATE mail_setup SET pass_word = ?"), {sealed});

    // Personal columns count only with a personal sender name; then all twelve replace the company's.
    conn().exec(QStringLiteral("UPDATE carbar SET mail_server = 'ignored'"));
    EXPECT_EQ(load_mail_settings(conn(), 1, 7).mail_server, QStringLiteral("smtp.example.test"));
    mail_settings mine;
    mine.display_name = u("علي");
    mine.mail_address = QStringLiteral("ali@example.test");
    mine.pass_word = QStringLiteral("mine-pw");
    save_personal_mail_settings(conn(), 1, 7, mine, key);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM carbar WHERE mail_display_name = ?"), {u("علي")}).toInt(), 2);
    const mail_settings personal = mail_account(conn(), 1, 7, key);
    EXPECT_EQ(personal.mail_address, QStringLiteral("ali@example.test"));
    EXPECT_EQ(personal.pass_word, QStringLiteral("mine-pw"));
    EXPECT_EQ(personal.mail_server, QString()) << "an empty personal value replaces the company's too";
    conn().exec(QStringLiteral("UPDATE carbar SET mail_pass_word = 'mine-clear' WHERE serial = 7"));
    mine.pass_word.clear();
    save_personal_mail_settings(conn(), 1, 7, mine, key);
    const db::row_set rows = conn().query(QStringLiteral("SELECT mail_pass_word FROM carbar WHERE serial = 7"));
    ASSERT_EQ(rows.record_count(), 2);
    for (int i = 0; i < rows.record_count(); ++i) EXPECT_TRUE(io::is_sealed(rows.text_at(i, QStringLiteral("mail_pass_word"))));
    EXPECT_EQ(mail_account(conn(), 1, 7, key).pass_word, QStringLiteral("mine-clear"));
    delete_personal_mail_settings(conn(), 1, 7);
    EXPECT_EQ(mail_account(conn(), 1, 7, key).pass_word, QStringLiteral("company-pw"));

    struct check_case {
        const char *address, *user, *password, *server, *expected;
    } cases[] = {{"", "u", "p", "s", " آدرس ايميل فرستنده وارد نشده است .... ذخيره امكان پذير نيست |mmail_address"},
                 {"a@b.c", "", "p", "s", " نام کاربري وارد نشده است .... ذخيره امكان پذير نيست |muser_name"},
                 {"a@b.c", "u", "", "s", " رمز عبور وارد نشده است .... ذخيره امكان پذير نيست |mpass_word"},
                 {"a@b.c", "u", "p", "", " سرورSMTP وارد نشده است .... ذخيره امكان پذير نيست |mmail_server"},
                 {"a@b.c", "u", "p", " ", ""}};
    for (const auto& c : cases) {
        mail_settings m;
        m.mail_address = u(c.address);
        m.user_name = u(c.user);
        m.pass_word = u(c.password);
        m.mail_server = u(c.server);
        EXPECT_EQ(refusal_of([&] { check_mail_account(m); }), u(c.expected));
    }
}

TEST_P(mail_test, a_mail_is_archived_as_sent_only_when_the_server_accepted_it) {
    QTemporaryDir inbox;
    local_servers::tls_smtp_server server(inbox.path());
    ASSERT_GT(server.port(), 0);
    mail_settings account;
    account.mail_address = QStringLiteral("office@example.test");
    account.display_name = u("دفتر");
    account.mail_server = QStringLiteral("127.0.0.1");
    account.mail_port = QString::number(server.port());
    QFile file(QDir(inbox.path()).filePath(u("پيوست.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("attached bytes");
    file.close();
    mail_send_request r;
    r.addresses = {QStringLiteral("ali@example.test"), QStringLiteral(" reza@example.test ")};
    r.field = mail_field::bcc;
    r.to_text = QStringLiteral("boss@example.test");
    r.subject = u(" گزارش ماهانه ");
    r.body = u("سطر يک\r\nسطر دو");
    r.attachments = {file.fileName()};
    EXPECT_EQ(refusal_of([&] { check_mail_send(r); }), QString());
    // A server that offers no encryption gets nothing, whatever the account says.
    {
        QTemporaryDir plain_inbox;
        local_servers::local_server plain({local_servers::helper("smtp_server.py"), plain_inbox.path()});
        ASSERT_GT(plain.port(), 0);
        mail_settings unsafe = account;
        unsafe.mail_port = QString::number(plain.port());
        unsafe.ssl = false;
        EXPECT_FALSE(send_email(conn(), 1, unsafe, r).sent);
        EXPECT_TRUE(QDir(plain_inbox.path()).entryList({QStringLiteral("*.eml")}).isEmpty());
        conn().exec(QStringLiteral("DELETE FROM mail_carbar_control"));
    }
    const mail_outcome ok = send_email(conn(), 1, account, r, server.cert());
    EXPECT_TRUE(ok.sent) << ok.error.toStdString();
    const QByteArray envelope = local_servers::read_all(QDir(inbox.path()).filePath(QStringLiteral("1.env")));
    EXPECT_TRUE(envelope.contains("reza@example.test") && envelope.contains("boss@example.test"));

    r.to_text = QStringLiteral("refused@example.test");
    EXPECT_FALSE(send_email(conn(), 1, account, r, server.cert()).sent);
    r.attachments = {QStringLiteral("/no/such/file")};
    r.to_text.clear();
    const mail_outcome unreadable = send_email(conn(), 1, account, r, server.cert());
    EXPECT_FALSE(unreadable.sent);
    EXPECT_EQ(QDir(inbox.path()).entryList({QStringLiteral("*.eml")}).size(), 1) << "nothing went out without its file";

    db::row_set sent = mail_archive(conn(), 1, QStringLiteral("sent"));
    ASSERT_EQ(sent.record_count(), 1);
    EXPECT_EQ(sent.text(QStringLiteral("blind_copy_recipients")), QStringLiteral("ali@example.test;reza@example.test"));
    EXPECT_EQ(sent.text(QStringLiteral("subject")), u("گزارش ماهانه"));
    EXPECT_EQ(sent.text(QStringLiteral("body")), u("<html><body><p DIR=\"RTL\">سطر يک</p><p DIR=\"RTL\">سطر دو</p></body></html>"));
    EXPECT_EQ(sent.text(QStringLiteral("file_attachments")), u("پيوست.txt"));
    EXPECT_FALSE(sent.value(QStringLiteral("sent_date")).isNull());
    EXPECT_EQ(mail_archive(conn(), 1, QStringLiteral("failed")).record_count(), 2);
    const rights_guard may_mail({QStringLiteral("MENU_AMKAN_EMAIL")});
    const QString deleted_at = QStringLiteral("1403/05/09  11:00:00 ");
    auto audit_rows = [&] {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt();
    };
    delete_mail_archive(conn(), 2, 7, u("مدير"), deleted_at, may_mail);
    EXPECT_EQ(mail_archive(conn(), 1, QStringLiteral("failed")).record_count(), 2) << "another company's delete keeps ours";
    EXPECT_EQ(refusal_of([&] {
                  delete_mail_archive(conn(), 1, 7, u("مدير"), deleted_at, rights_guard({QStringLiteral("MENU_AMKAN_SMS")}));
              }),
              u(" امکان دسترسي نداريد |"));
    EXPECT_EQ(mail_archive(conn(), 1, QStringLiteral("failed")).record_count(), 2) << "without the right nothing is deleted";
    EXPECT_EQ(audit_rows(), 1) << "a refused delete records nothing";
    delete_mail_archive(conn(), 1, 7, u("مدير"), deleted_at, may_mail);
    EXPECT_EQ(mail_archive(conn(), 1, QStringLiteral("failed")).record_count(), 0);
    // Each delete leaves its audit row: who, when, which company.
    db::row_set audit = conn().query(
        QStringLiteral("SELECT \"datetime\", serial, name, amal, \"attach\" FROM carbar_control WHERE company = 1"));
    ASSERT_EQ(audit.record_count(), 1);
    EXPECT_EQ(audit.text(QStringLiteral("datetime")), deleted_at);
    EXPECT_EQ(audit.integer(QStringLiteral("serial")), 7);
    EXPECT_EQ(audit.text(QStringLiteral("name")), u("مدير"));
    EXPECT_EQ(audit.text(QStringLiteral("amal")), u("حذف"));
    EXPECT_EQ(audit.text(QStringLiteral("attach")), u(" حذف كليه اطلاعات آرشيو ايميل "));

    struct send_check {
        bool rows;
        const char* subject;
        const char* body;
        bool format;
        const char* expected;
        bool field = true;
    } checks[] = {{false, "s", "", true, " ليست آدرس ايميل ها خالي ميباشد .... ارسال امكان پذير نيست |"},
                  {true, "", "", true, " Subject وارد نشده است .... ارسال امكان پذير نيست |msubject"},
                  {true, "s", "b", false, " بايد يکي از موارد Text و يا HTML انتخاب گردد .... ارسال امكان پذير نيست |mtext"},
                  {true, "s", "b", true, " بايد يکي از موارد To و يا CC و يا BCC انتخاب گردد .... ارسال امكان پذير نيست |msubject", false},
                  {true, "s", "", false, ""}};
    for (const auto& c : checks) {
        mail_send_request q;
        if (c.rows) q.addresses = {QStringLiteral("a@b.c")};
        q.subject = u(c.subject);
        q.body = u(c.body);
        EXPECT_EQ(refusal_of([&] { check_mail_send(q, c.format, c.field); }), u(c.expected));
    }
    // An attached file that cannot be read stops the send before it is confirmed.
    for (const auto& [path, expected] : {std::pair{file.fileName(), QString()},
                                         {QStringLiteral("/no/such/file"), u(" اشکالي در كپي به سرور وجود دارد |")},
                                         {inbox.path(), u(" اشکالي در كپي به سرور وجود دارد |")}}) {
        mail_send_request q;
        q.attachments = {path};
        EXPECT_EQ(refusal_of([&] { check_mail_attachments(q); }), expected) << path.toStdString();
    }
    EXPECT_EQ(mail_body_html(u("  <b>x</b> "), false), u("<b>x</b>"));
}

ZAVLIN_BOTH_BACKENDS(mail_test);
