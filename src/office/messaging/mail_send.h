#pragma once

// The e-mail screen's rules and SQL: the sender account of the company or of the user (password
// protected under the installation's key), the checks before a send, the body as it goes out,
// the send over SMTP from this client and the archive row of its outcome in
// `mail_carbar_control` ("sent" only when the server accepted the message, "failed" otherwise).
// No server setting is changed to send mail. Every value is bound.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "library/rights_guard.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace office {

// The twelve settings of an account.
struct mail_settings {
    QString display_name, mail_address, mail_server, user_name, mail_port;
    // Empty when read for the screen (the stored password is never shown); on a save, a new
    // password typed into the write-only box (empty: the stored one stays); for a send, the
    // stored password opened.
    QString pass_word;
    bool password_stored = false;  // the account holds a password
    bool ssl = false;
    QString file_attach1, file_attach2, file_attach3, subject, body;
};

// The company's row (created when missing), replaced whole by the user's personal settings when
// the user's personal sender name is not empty. The password is not opened.
mail_settings load_mail_settings(db::connection& c, int company, int user_serial);
// The same account with its stored password opened, for a send only. Throws refusal when the
// password does not open under the key.
mail_settings mail_account(db::connection& c, int company, int user_serial, const QByteArray& key);
// The company's account, saved by a user who may send mail (throws refusal otherwise). The
// stored password stays only while the server and the login stay: a change of either needs the
// password typed again, so the stored one never reaches a server it was not given for. A
// password that cannot be protected is refused, never stored empty.
void save_company_mail_settings(db::connection& c, int company, const mail_settings& s, const QByteArray& key,
                                const rights_guard& rights);
void save_personal_mail_settings(db::connection& c, int company, int user_serial, const mail_settings& s,
                                 const QByteArray& key);
void delete_personal_mail_settings(db::connection& c, int company, int user_serial);

// The account check: throws refusal with the message and the box to focus. A password already
// stored counts as given.
void check_mail_account(const mail_settings& s);

enum class mail_field { to, cc, bcc };
struct mail_send_request {
    QStringList addresses;  // the grid's addresses, in grid order
    mail_field field = mail_field::to;
    QString to_text, cc_text, bcc_text;  // the address boxes (the chosen field's box is ignored)
    QString subject, body;
    bool text_format = true;  // Text: each line becomes an RTL paragraph; HTML: the body as typed
    QStringList attachments;  // file paths
};
// The checks before a send, in the screen's order; throws refusal. `any_format_chosen`: Text or
// HTML is ticked; `any_field_chosen`: TO, CC or BCC is ticked.
void check_mail_send(const mail_send_request& r, bool any_format_chosen = true, bool any_field_chosen = true);
// Every attached file can be read before the send is confirmed; otherwise nothing goes out and
// nothing is archived.
void check_mail_attachments(const mail_send_request& r);
// The body as it is sent.
QString mail_body_html(const QString& body, bool text_format);

struct mail_outcome {
    bool sent = false;
    QString error;  // for the error log; never holds the password
};
// Sends the message over an encrypted connection only (a server that offers no TLS gets nothing)
// and writes its archive row for the company. `ca_file`: certificates to trust in place of the
// system's.
mail_outcome send_email(db::connection& c, int company, const mail_settings& account, const mail_send_request& r,
                        const QString& ca_file = {});

// The archive rows of the company with the status ("sent" or "failed"), newest first.
db::row_set mail_archive(db::connection& c, int company, const QString& status);
// Empties the company's archive and writes the audit row that records it, in one transaction.
// Only a user who may send mail deletes the company's archive; throws refusal otherwise.
void delete_mail_archive(db::connection& c, int company, int user_serial, const QString& user_name,
                         const QString& stamp, const rights_guard& rights);

}  // namespace office
