/*
 * Manages mail accounts, builds and sends a message over SMTP, and keeps an archive of the
 * attempts. A user's personal account, when set, replaces the company's; both are read in one
 * place, which hands the password on still sealed. load_mail_settings leaves it out and reports
 * only that one exists, while mail_account opens it, so sending needs an account from the latter.
 * The check functions throw a refusal and are not called by send_email, so a caller runs them
 * beforehand. A send then writes one archive row whether it succeeded or not.
 */
#include "office/messaging/mail_send.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include "library/refusal.h"
#include "office/messaging/message_log.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/io/mail_message.h"
#include "platform/io/secret_box.h"
#include "platform/io/smtp_sender.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// A text as it is stored: trimmed, never NULL.
QString stored(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s.trimmed();
}

// Addresses of a box or of the grid list: split at ";" or ",", blanks dropped.
QStringList split_addresses(const QString& text) {
    // Neighbouring separators and blank pieces leave no empty address: "a; ,b" gives "a" and "b".
    QStringList out;
    for (QString a : text.split(QRegularExpression(QStringLiteral("[;,]")))) {
        a = a.trimmed();
        if (!a.isEmpty()) out << a;
    }
    return out;
}

}  // namespace

namespace {

// The account's settings, and its stored (sealed) password.
std::pair<mail_settings, QString> read_account(db::connection& c, int company, int user_serial) {
    // Kept as a lambda because it runs again after the insert below.
    auto read = [&] {
        return c.query(QStringLiteral("SELECT display_name, user_name, pass_word, mail_server, mail_address, mail_port, ssl, "
                                      "file_attach1, file_attach2, file_attach3, subject, body FROM mail_setup WHERE "
                                      "company = ?"),
                       {company});
    };
    db::row_set r = read();
    // The company row is created on first use, since save_company_mail_settings only updates and
    // would otherwise store nothing.
    if (r.empty()) {
        c.exec(QStringLiteral("INSERT INTO mail_setup (company) VALUES (?)"), {company});
        r = read();
    }
    mail_settings s;
    QString sealed;
    if (!r.empty()) {
        s.display_name = r.text(QStringLiteral("display_name"));
        s.user_name = r.text(QStringLiteral("user_name"));
        sealed = r.text(QStringLiteral("pass_word")).trimmed();
        s.mail_server = r.text(QStringLiteral("mail_server"));
        s.mail_address = r.text(QStringLiteral("mail_address"));
        s.mail_port = r.text(QStringLiteral("mail_port"));
        s.ssl = r.integer(QStringLiteral("ssl")) != 0;
        s.file_attach1 = r.text(QStringLiteral("file_attach1"));
        s.file_attach2 = r.text(QStringLiteral("file_attach2"));
        s.file_attach3 = r.text(QStringLiteral("file_attach3"));
        s.subject = r.text(QStringLiteral("subject"));
        s.body = r.text(QStringLiteral("body"));
    }
    db::row_set p = c.query(
        QStringLiteral("SELECT mail_display_name, mail_user_name, mail_pass_word, mail_server, mail_address, mail_port, "
                       "mail_ssl, mail_file_attach1, mail_file_attach2, mail_file_attach3, mail_subject, mail_body FROM "
                       "carbar WHERE company = ? AND serial = ?"),
        {company, user_serial});
    // The personal display name alone decides which account is used. When it is set, all values
    // come from the user's row, even blank ones: a personal account without a server does not
    // borrow the company's, so one account's login is never mixed with another's server.
    if (!p.empty() && !p.text(QStringLiteral("mail_display_name")).isEmpty()) {
        s.display_name = p.text(QStringLiteral("mail_display_name"));
        s.user_name = p.text(QStringLiteral("mail_user_name"));
        sealed = p.text(QStringLiteral("mail_pass_word")).trimmed();
        s.mail_server = p.text(QStringLiteral("mail_server"));
        s.mail_address = p.text(QStringLiteral("mail_address"));
        s.mail_port = p.text(QStringLiteral("mail_port"));
        s.ssl = p.integer(QStringLiteral("mail_ssl")) != 0;
        s.file_attach1 = p.text(QStringLiteral("mail_file_attach1"));
        s.file_attach2 = p.text(QStringLiteral("mail_file_attach2"));
        s.file_attach3 = p.text(QStringLiteral("mail_file_attach3"));
        s.subject = p.text(QStringLiteral("mail_subject"));
        s.body = p.text(QStringLiteral("mail_body"));
    }
    // Set after the choice above, so it speaks of the account really in use. It lets a screen know
    // that a password exists without being given it.
    s.password_stored = !sealed.isEmpty();
    return {s, sealed};
}

// The stored form of a typed password; a failure is a refusal, never an empty password.
QString sealed_password(const QString& typed, const QByteArray& key) {
    try {
        // The limit applies to the sealed text, not the typed one, because the sealed text is what
        // gets stored. A cut value could not be opened again, so a longer one is refused.
        const QString sealed = io::seal_secret(typed.trimmed(), key);
        if (sealed.size() > 200)
            throw refusal(u(" رمز عبور طولاني تر از حد مجاز ميباشد "), QStringLiteral("mpass_word"));
        return sealed;
    } catch (const io::secret_error& e) {
        throw refusal(e.message(), QStringLiteral("mpass_word"));
    }
}

}  // namespace

// The sealed password is dropped here: pass_word stays empty and password_stored tells whether
// there is one.
mail_settings load_mail_settings(db::connection& c, int company, int user_serial) {
    return read_account(c, company, user_serial).first;
}

// Gives the account ready for sending, with its password opened by `key`. A password that cannot
// be opened ends in a refusal, so no send starts with an empty one in its place.
mail_settings mail_account(db::connection& c, int company, int user_serial, const QByteArray& key) {
    auto [s, sealed] = read_account(c, company, user_serial);
    try {
        s.pass_word = io::open_secret(sealed, key);
    } catch (const io::secret_error& e) {
        throw refusal(e.message());
    }
    return s;
}

void save_company_mail_settings(db::connection& c, int company, const mail_settings& s, const QByteArray& key,
                                const rights_guard& rights) {
    rights.require(QStringLiteral("MENU_AMKAN_EMAIL"), u(" امکان دسترسي نداريد "));
    const QString typed = s.pass_word.trimmed();
    QString sealed;
    // A blank box means "keep the password", as the loaded settings never show it. If one is
    // stored, server and login must then match the stored ones after trimming: changing the server
    // from "a" to "b" with a blank box is refused before anything is written. With no password
    // stored, the comparison is skipped.
    if (typed.isEmpty()) {
        // The stored password goes on only to the server and the login it was given for.
        const db::row_set kept = c.query(QStringLiteral("SELECT mail_server, user_name, pass_word FROM mail_setup WHERE company = ?"),
                                         {company});
        const QString password = kept.empty() ? QString() : kept.text(QStringLiteral("pass_word")).trimmed();
        if (!password.isEmpty() && (kept.text(QStringLiteral("mail_server")).trimmed() != stored(s.mail_server) ||
                                    kept.text(QStringLiteral("user_name")).trimmed() != stored(s.user_name)))
            throw refusal(u(" رمز عبور وارد نشده است .... ذخيره امكان پذير نيست "), QStringLiteral("mpass_word"));
        // A password an older installation stored in clear is protected now.
        sealed = io::protect_clear(password, key, 200);
    } else {
        sealed = sealed_password(typed, key);
    }
    // Settings and password are two updates, and the transaction keeps a new server or login from
    // being stored without the password that belongs to it. Sealing is done before it opens, so a
    // refusal there leaves the row as it was.
    db::transaction t(c);
    c.exec(QStringLiteral("UPDATE mail_setup SET display_name = ?, user_name = ?, mail_server = ?, mail_address = ?, "
                          "mail_port = ?, ssl = ?, file_attach1 = ?, file_attach2 = ?, file_attach3 = ?, subject = ?, "
                          "body = ? WHERE company = ?"),
           {stored(s.display_name), stored(s.user_name), stored(s.mail_server), stored(s.mail_address),
            stored(s.mail_port), s.ssl ? 1 : 0, stored(s.file_attach1), stored(s.file_attach2), stored(s.file_attach3),
            stored(s.subject), stored(s.body), company});
    // An empty value means there is nothing to store, and the password column is left alone.
    if (!sealed.isEmpty())
        c.exec(QStringLiteral("UPDATE mail_setup SET pass_word = ? WHERE company = ?"), {sealed, company});
    t.commit();
}

// Writes into the user's own row in carbar, which must already exist, since only updates are made.
// The settings take effect in read_account once the display name is filled; with a blank one the
// company's account stays in use.
void save_personal_mail_settings(db::connection& c, int company, int user_serial, const mail_settings& s,
                                 const QByteArray& key) {
    const QString typed = s.pass_word.trimmed();
    // Without a new password, one an older installation stored in clear is protected now.
    const QString sealed =
        !typed.isEmpty()
            ? sealed_password(typed, key)
            : io::protect_clear(c.scalar(QStringLiteral("SELECT mail_pass_word FROM carbar WHERE company = ? AND serial = ?"),
                                         {company, user_serial})
                                    .toString(),
                                key, 200);
    // As for the company, the password is sealed beforehand and both updates take effect together
    // or not at all.
    db::transaction t(c);
    c.exec(QStringLiteral("UPDATE carbar SET mail_display_name = ?, mail_user_name = ?, "
                          "mail_server = ?, mail_address = ?, mail_port = ?, mail_ssl = ?, mail_file_attach1 = ?, "
                          "mail_file_attach2 = ?, mail_file_attach3 = ?, mail_subject = ?, mail_body = ? WHERE company = ? "
                          "AND serial = ?"),
           {stored(s.display_name), stored(s.user_name), stored(s.mail_server), stored(s.mail_address),
            stored(s.mail_port), s.ssl ? 1 : 0, stored(s.file_attach1), stored(s.file_attach2), stored(s.file_attach3),
            stored(s.subject), stored(s.body), company, user_serial});
    // Skipped when no password was typed and none was stored.
    if (!sealed.isEmpty())
        c.exec(QStringLiteral("UPDATE carbar SET mail_pass_word = ? WHERE company = ? AND serial = ?"),
               {sealed, company, user_serial});
    t.commit();
}

// The row itself stays, as it holds the user. Blanking the display name is what sends read_account
// back to the company's account; the password is blanked too, so none remains behind.
void delete_personal_mail_settings(db::connection& c, int company, int user_serial) {
    c.exec(QStringLiteral("UPDATE carbar SET mail_display_name = '', mail_user_name = '', mail_pass_word = '', "
                          "mail_server = '', mail_address = '', mail_port = '', mail_ssl = 0, mail_file_attach1 = '', "
                          "mail_file_attach2 = '', mail_file_attach3 = '', mail_subject = '', mail_body = '' WHERE "
                          "company = ? AND serial = ?"),
           {company, user_serial});
}

// The first missing value ends the check, so the user is told of one at a time, in the order
// address, login, password, server.
void check_mail_account(const mail_settings& s) {
    if (s.mail_address.isEmpty())
        throw refusal(u(" آدرس ايميل فرستنده وارد نشده است .... ذخيره امكان پذير نيست "), QStringLiteral("mmail_address"));
    if (s.user_name.isEmpty())
        throw refusal(u(" نام کاربري وارد نشده است .... ذخيره امكان پذير نيست "), QStringLiteral("muser_name"));
    // An empty password passes when one is stored, because settings from load_mail_settings carry
    // only the flag.
    if (s.pass_word.isEmpty() && !s.password_stored)
        throw refusal(u(" رمز عبور وارد نشده است .... ذخيره امكان پذير نيست "), QStringLiteral("mpass_word"));
    if (s.mail_server.isEmpty())
        throw refusal(u(" سرورSMTP وارد نشده است .... ذخيره امكان پذير نيست "), QStringLiteral("mmail_server"));
}

// Stops at the first thing missing. The two flags come from the caller, as the request does not
// tell whether the user made a choice.
void check_mail_send(const mail_send_request& r, bool any_format_chosen, bool any_field_chosen) {
    if (r.addresses.isEmpty())
        throw refusal(u(" ليست آدرس ايميل ها خالي ميباشد .... ارسال امكان پذير نيست "));
    if (r.subject.isEmpty())
        throw refusal(u(" Subject وارد نشده است .... ارسال امكان پذير نيست "), QStringLiteral("msubject"));
    // A format matters only when there is text, so a mail with an empty body passes without one.
    if (!r.body.isEmpty() && !any_format_chosen)
        throw refusal(u(" بايد يکي از موارد Text و يا HTML انتخاب گردد .... ارسال امكان پذير نيست "), QStringLiteral("mtext"));
    if (!any_field_chosen)
        throw refusal(u(" بايد يکي از موارد To و يا CC و يا BCC انتخاب گردد .... ارسال امكان پذير نيست "),
                      QStringLiteral("msubject"));
}

// Lets a missing or unreadable file be refused before a send is tried and archived. A request
// without attachments passes.
void check_mail_attachments(const mail_send_request& r) {
    for (const QString& path : r.attachments) {
        const QFileInfo f(path.trimmed());
        if (!f.isFile() || !f.isReadable()) throw refusal(u(" اشکالي در كپي به سرور وجود دارد "));
    }
}

// Plain text becomes one right-to-left paragraph per line: "a\r\nb" gives two, and an empty line
// gives an empty paragraph. Only "\r\n" separates lines; a lone "\n" stays inside its paragraph.
// Text that is already HTML is just trimmed.
QString mail_body_html(const QString& body, bool text_format) {
    if (!text_format) return body.trimmed();
    QString out;
    for (const QString& piece : body.split(QStringLiteral("\r\n")))
        out += QStringLiteral("<p DIR=\"RTL\">") + piece + QStringLiteral("</p>");
    return (QStringLiteral("<html><body>") + out + QStringLiteral("</body></html>")).trimmed();
}

// Failures to read an attachment or to send come back in the outcome instead of being thrown, so
// the attempt reaches the archive either way.
mail_outcome send_email(db::connection& c, int company, const mail_settings& account, const mail_send_request& r,
                        const QString& ca_file) {
    io::mail_message m;
    m.from_address = account.mail_address.trimmed();
    m.from_name = account.display_name.trimmed();
    QStringList list;
    for (const QString& a : r.addresses)
        if (!a.trimmed().isEmpty()) list << a.trimmed();
    // The list is joined only to be split again below, so that grid addresses and typed boxes go
    // through the same splitting. An entry holding "a;b" thus becomes two recipients.
    const QString list_text = list.join(QLatin1Char(';'));
    // The address list replaces the text of the chosen field, and the other two keep what was
    // typed. With cc chosen and the list x, y, cc becomes "x;y" while to and bcc come from their
    // boxes.
    const QString to = r.field == mail_field::to ? list_text : r.to_text;
    const QString cc = r.field == mail_field::cc ? list_text : r.cc_text;
    const QString bcc = r.field == mail_field::bcc ? list_text : r.bcc_text;
    m.to = split_addresses(to);
    m.cc = split_addresses(cc);
    m.bcc = split_addresses(bcc);
    m.subject = r.subject.trimmed();
    m.body = mail_body_html(r.body, r.text_format);
    // Holds for both formats, since plain text has been wrapped in HTML above; the archive row
    // therefore says 'HTML' in each case.
    m.html = true;
    mail_outcome out;
    // The first unreadable file ends the loop, and its error keeps the mail from going out without
    // an attachment the user asked for.
    for (const QString& path : r.attachments) {
        io::mail_attachment a;
        if (!io::attachment_from_file(path, a)) {
            out.error = QStringLiteral("attachment cannot be read: ") + QFileInfo(path).fileName();
            break;
        }
        m.attachments.push_back(std::move(a));
    }
    // Taken before the connection is made, so the archive can tell the time of the request from
    // the time the mail was sent.
    const QDateTime requested = QDateTime::currentDateTime();
    if (out.error.isEmpty()) {
        io::smtp_account acc;
        acc.server = account.mail_server.trimmed();
        // The connection is always encrypted (TLS on port 465, STARTTLS required elsewhere), so the
        // account's password never crosses the network in the clear; the account's own flag
        // chooses only the usual port.
        acc.ssl = true;
        acc.port = io::smtp_port(account.mail_port, account.ssl);
        acc.user_name = account.user_name.trimmed();
        // Filled only when the account came from mail_account.
        acc.password = account.pass_word.trimmed();
        acc.ca_file = ca_file;
        const io::send_result sent = io::send_mail(acc, m);
        out.sent = sent.ok;
        out.error = sent.error;
    }
    // The archive gets the file names without their folders, and names all requested files, also
    // those after one that could not be read.
    QStringList names;
    for (const QString& p : r.attachments) names << QFileInfo(p).fileName();
    // Written for failures too: sent_date is then NULL and the status "failed". The recipients are
    // the texts before splitting, and the body is the finished HTML, not what was typed.
    c.exec(QStringLiteral("INSERT INTO mail_carbar_control (recipients, copy_recipients, blind_copy_recipients, subject, body, "
                          "body_format, file_attachments, send_request_date, sent_date, sent_status, company) VALUES (?, ?, "
                          "?, ?, ?, 'HTML', ?, ?, ?, ?, ?)"),
           {stored(to), stored(cc), stored(bcc), stored(m.subject), stored(m.body), names.join(QLatin1Char(';')), requested,
            out.sent ? QVariant(QDateTime::currentDateTime()) : QVariant(), out.sent ? u("sent") : u("failed"), company});
    return out;
}

// The status is compared exactly; send_email writes "sent" or "failed". The newest request comes
// first.
db::row_set mail_archive(db::connection& c, int company, const QString& status) {
    return c.query(QStringLiteral("SELECT send_request_date, sent_date, sent_status, recipients, copy_recipients, "
                                  "blind_copy_recipients, subject, body, body_format, file_attachments FROM "
                                  "mail_carbar_control WHERE company = ? AND sent_status = ? ORDER BY send_request_date DESC"),
                   {company, status});
}

void delete_mail_archive(db::connection& c, int company, int user_serial, const QString& user_name,
                         const QString& stamp, const rights_guard& rights) {
    // Stands before the deletion, so a refused user neither empties the archive nor leaves a
    // record of having done so.
    rights.require(QStringLiteral("MENU_AMKAN_EMAIL"), u(" امکان دسترسي نداريد "));
    // The archive has no user columns: its deletion is recorded in the main audit table.
    delete_message_log(c, QStringLiteral("mail_carbar_control"), QStringLiteral("carbar_control"),
                       {company, user_serial, user_name, stamp, u("حذف"), u(" حذف كليه اطلاعات آرشيو ايميل ")});
}

}  // namespace office
