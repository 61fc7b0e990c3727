#include "office/messaging/sms_store.h"

#include "library/refusal.h"
#include "office/messaging/message_log.h"
#include "office/messaging/sms_delivery.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "platform/io/secret_box.h"

namespace office {

namespace {

// A text as it is stored: never NULL, cut to the column's width.
QString stored(const QString& s, int width) {
    return s.isNull() ? QStringLiteral("") : s.left(width);
}

}  // namespace

sms_settings load_sms_settings(db::connection& c, int company) {
    auto read = [&] {
        return c.query(db::named(c,
                                 u"SELECT {mode}, protocol, parameter, port, carbar1, password1, subject, no_sms, "
                                 "select_sms FROM sms_setup WHERE company = ?"),
                       {company});
    };
    db::row_set r = read();
    if (r.empty()) {
        c.exec(QStringLiteral("INSERT INTO sms_setup (company) VALUES (?)"), {company});
        r = read();
    }
    sms_settings s;
    if (r.empty()) return s;
    s.mode = r.text(QStringLiteral("mode"));
    s.protocol = r.text(QStringLiteral("protocol"));
    s.parameter = r.text(QStringLiteral("parameter"));
    s.port = r.text(QStringLiteral("port"));
    s.carbar1 = r.text(QStringLiteral("carbar1"));
    s.password_stored = !r.text(QStringLiteral("password1")).trimmed().isEmpty();
    s.subject = r.text(QStringLiteral("subject"));
    s.no_sms = r.integer(QStringLiteral("no_sms"));
    s.select_sms = r.text(QStringLiteral("select_sms"));
    return s;
}

QString sms_account_password(db::connection& c, int company, const QByteArray& key) {
    const QString stored_value = c.scalar(QStringLiteral("SELECT password1 FROM sms_setup WHERE company = ?"), {company}).toString();
    try {
        return io::open_secret(stored_value.trimmed(), key);
    } catch (const io::secret_error& e) {
        throw refusal(e.message());
    }
}

void save_sms_settings(db::connection& c, int company, const sms_settings& s, const QByteArray& key,
                       const rights_guard& rights) {
    rights.require(QStringLiteral("MENU_AMKAN_SMS"), QStringLiteral(" امکان دسترسي نداريد "));
    const QString typed = s.password1.trimmed();
    QString sealed;
    if (!typed.isEmpty()) {
        try {
            sealed = io::seal_secret(typed, key);
        } catch (const io::secret_error& e) {
            throw refusal(e.message(), QStringLiteral("vittahdxu2"));
        }
        if (sealed.size() > 200)
            throw refusal(QStringLiteral(" رمز عبور طولاني تر از حد مجاز ميباشد "), QStringLiteral("vittahdxu2"));
    } else {
        // A password an older installation stored in clear is protected now.
        sealed = io::protect_clear(
            c.scalar(QStringLiteral("SELECT password1 FROM sms_setup WHERE company = ?"), {company}).toString(), key, 200);
    }
    db::transaction t(c);
    c.exec(db::named(c,
                     u"UPDATE sms_setup SET {mode} = ?, protocol = ?, parameter = ?, port = ?, carbar1 = ?, "
                     "subject = ?, no_sms = ?, select_sms = ? WHERE company = ?"),
           {stored(s.mode, 30), stored(s.protocol, 30), stored(s.parameter, 30), stored(s.port, 10),
            stored(s.carbar1, 50), stored(s.subject, 200), s.no_sms, stored(s.select_sms, 100), company});
    if (!sealed.isEmpty())
        c.exec(QStringLiteral("UPDATE sms_setup SET password1 = ? WHERE company = ?"), {sealed, company});
    t.commit();
}

db::row_set sms_log(db::connection& c, int company, const QString& from, const QString& to, int user_serial) {
    QString sql = db::named(c,
                            u"SELECT {attach}, serial, name, {datetime} AS {date}, amal FROM sms_carbar_control "
                            "WHERE company = ? AND substr({datetime}, 1, 10) BETWEEN ? AND ?");
    db::binds b{company, from, to};
    if (user_serial != 0) {
        sql += QStringLiteral(" AND serial = ?");
        b.push_back(user_serial);
    }
    sql += db::named(c, u" ORDER BY {datetime}");
    return c.query(sql, b);
}

void delete_sms_log(const sms_sender& who, const QString& stamp, const rights_guard& rights) {
    rights.require(QStringLiteral("MENU_AMKAN_SMS"), QStringLiteral(" امکان دسترسي نداريد "));
    delete_message_log(*who.conn, QStringLiteral("sms_carbar_control"), QStringLiteral("sms_carbar_control"),
                       {who.company, who.user_serial, who.user_name, stamp, QString(), cleared_log_text()});
}

}  // namespace office
