/*
 * Keeps a company's fax settings, writes the number list that goes beside a PDF, and writes, reads
 * and clears the fax log. Settings are one row per company, which loading creates and saving only
 * updates, so a load has to come first. Logging, listing and deletion share one table, and a row
 * written for a recipient can later be found by company, day and user.
 */
#include "office/messaging/fax_outbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "office/messaging/message_log.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace office {

// A company without a row gets one here, and the second read picks up the values the table gives a
// new row. save_fax_settings relies on this, as its UPDATE changes nothing when the row is absent.
fax_settings load_fax_settings(db::connection& c, int company) {
    auto read = [&] {
        return c.query(QStringLiteral("SELECT display_name, mail_address, mail_port, file_attach1 FROM fax_setup WHERE company = ?"),
                       {company});
    };
    db::row_set r = read();
    if (r.empty()) {
        c.exec(QStringLiteral("INSERT INTO fax_setup (company) VALUES (?)"), {company});
        r = read();
    }
    fax_settings s;
    if (r.empty()) return s;
    s.display_name = r.text(QStringLiteral("display_name"));
    s.mail_address = r.text(QStringLiteral("mail_address"));
    s.mail_port = r.text(QStringLiteral("mail_port"));
    s.file_attach1 = r.text(QStringLiteral("file_attach1"));
    return s;
}

void save_fax_settings(db::connection& c, int company, const rights_guard& rights, const fax_settings& s) {
    rights.require(QStringLiteral("MENU_AMKAN_FAX"), QStringLiteral(" امکان دسترسي نداريد "));
    // Passing each value through "%1" turns a null QString into an empty one that is not null. The
    // cut comes after the trim, so outer blanks do not use up the 100 or 200 characters.
    c.exec(QStringLiteral("UPDATE fax_setup SET display_name = ?, mail_address = ?, mail_port = ?, file_attach1 = ?, "
                          "subject = '', body = '' WHERE company = ?"),
           {QStringLiteral("%1").arg(s.display_name.trimmed().left(100)), QStringLiteral("%1").arg(s.mail_address.trimmed().left(100)),
            QStringLiteral("%1").arg(s.mail_port.trimmed().left(100)), QStringLiteral("%1").arg(s.file_attach1.trimmed().left(200)),
            company});
}

// Both parts are trimmed: code " 9 " and fax "555 " give "9,555", while a blank code gives "555"
// without a comma.
QString fax_dial_number(const QString& switchboard_code, const QString& fax) {
    const QString code = switchboard_code.trimmed();
    return (code.isEmpty() ? QString() : code + QLatin1Char(',')) + fax.trimmed();
}

QString fax_outbox_folder(const QString& program_folder) {
    return QDir(program_folder).filePath(QStringLiteral("automation/fax_outbox"));
}

QString write_fax_job_list(const QString& pdf_path, const QString& sender, const QString& switchboard_code,
                           const std::vector<fax_recipient>& rows) {
    // Only the last suffix is replaced, so "a.b.pdf" gets "a.b.txt" in the same folder; the shared
    // name ties the list to its document.
    const QFileInfo pdf(pdf_path);
    const QString path = pdf.absoluteDir().filePath(pdf.completeBaseName() + QStringLiteral(".txt"));
    QString text = sender.trimmed() + QLatin1Char('\n');
    for (const fax_recipient& r : rows)
        text += fax_dial_number(switchboard_code, r.fax) + QLatin1Char('\t') + r.person_name.trimmed() + QLatin1Char('\n');
    QFile f(path);
    const QByteArray bytes = text.toUtf8();
    // NewOnly makes the open fail when the list already exists, so an earlier job's numbers are
    // not overwritten. The flush brings out a write error here, before the path is returned as
    // good.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(bytes) != bytes.size() || !f.flush())
        throw std::runtime_error("fax list cannot be written");
    return path;
}

// The document goes into amal and the sentence with number and name into the attach column. The
// number stands before the name, so the cut at 500 characters shortens a long name first.
void log_fax_queued(db::connection& c, int company, int user_serial, const QString& user_name, const QString& stamp,
                    const QString& document, const fax_recipient& r) {
    c.exec(db::named(c,
                     u"INSERT INTO fax_carbar_control ({datetime}, serial, name, amal, {attach}, company) VALUES "
                     "(?, ?, ?, ?, ?, ?)"),
           {stamp, user_serial, user_name.left(50), document.trimmed().left(200),
            (QStringLiteral(" در صف ارسال بشماره : ") + r.fax.trimmed() + QStringLiteral(" به شرکت : ") +
             r.person_name.trimmed())
                .left(500),
            company});
}

// The first 10 characters of the stamp are compared as text, both ends included, so `from` and
// `to` must have the same form as the stamp's start. Equal bounds give a single day.
db::row_set fax_log(db::connection& c, int company, const QString& from, const QString& to, int user_serial) {
    QString sql = db::named(c,
                            u"SELECT amal, {attach}, serial, name, {datetime} AS {date} FROM fax_carbar_control "
                            "WHERE company = ? AND substr({datetime}, 1, 10) BETWEEN ? AND ?");
    db::binds b{company, from, to};
    // Serial 0 lists all users. Otherwise the condition and its value are both added last, which
    // keeps the binds in the order of the question marks.
    if (user_serial != 0) {
        sql += QStringLiteral(" AND serial = ?");
        b.push_back(user_serial);
    }
    sql += db::named(c, u" ORDER BY {datetime}");
    return c.query(sql, b);
}

void delete_fax_log(db::connection& c, int company, int user_serial, const QString& user_name, const QString& stamp,
                    const rights_guard& rights) {
    // Checked first, so a refused user deletes nothing. The fax log is named twice below because
    // it also takes the record of its own deletion, unlike the mail archive.
    rights.require(QStringLiteral("MENU_AMKAN_FAX"), QStringLiteral(" امکان دسترسي نداريد "));
    delete_message_log(c, QStringLiteral("fax_carbar_control"), QStringLiteral("fax_carbar_control"),
                       {company, user_serial, user_name, stamp, QString(), cleared_log_text()});
}

}  // namespace office
