#include "office/messaging/sms_store.h"

#include "office/messaging/sms_delivery.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/io/secret_box.h"

namespace office {

namespace {

// A text as it is stored: never NULL, cut to the column's width.
QString stored(const QString& s, int width) {
    return s.isNull() ? QStringLiteral("") : s.left(width);
}

}  // namespace

sms_settings load_sms_settings(db::connection& c, int company, const QByteArray& key) {
    auto read = [&] {
        return c.query(QStringLiteral("SELECT \"mode\", protocol, parameter, port, carbar1, password1, subject, no_sms, "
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
    s.password1 = io::open_secret(r.text(QStringLiteral("password1")), key);
    s.subject = r.text(QStringLiteral("subject"));
    s.no_sms = r.integer(QStringLiteral("no_sms"));
    s.select_sms = r.text(QStringLiteral("select_sms"));
    return s;
}

void save_sms_settings(db::connection& c, int company, const sms_settings& s, const QByteArray& key) {
    c.exec(QStringLiteral("UPDATE sms_setup SET \"mode\" = ?, protocol = ?, parameter = ?, port = ?, carbar1 = ?, "
                          "password1 = ?, subject = ?, no_sms = ?, select_sms = ? WHERE company = ?"),
           {stored(s.mode, 30), stored(s.protocol, 30), stored(s.parameter, 30), stored(s.port, 10), stored(s.carbar1, 50),
            stored(io::seal_secret(s.password1, key), 200), stored(s.subject, 200), s.no_sms, stored(s.select_sms, 100),
            company});
}

db::row_set sms_log(db::connection& c, int company, const QString& from, const QString& to, int user_serial) {
    QString sql = QStringLiteral("SELECT \"attach\", serial, name, \"datetime\" AS \"date\", amal FROM sms_carbar_control "
                                 "WHERE company = ? AND substr(\"datetime\", 1, 10) BETWEEN ? AND ?");
    db::binds b{company, from, to};
    if (user_serial != 0) {
        sql += QStringLiteral(" AND serial = ?");
        b.push_back(user_serial);
    }
    sql += QStringLiteral(" ORDER BY \"datetime\"");
    return c.query(sql, b);
}

void delete_sms_log(const sms_sender& who, const QString& stamp) {
    db::transaction t(*who.conn);
    who.conn->exec(QStringLiteral("DELETE FROM sms_carbar_control WHERE company = ?"), {who.company});
    who.conn->exec(QStringLiteral("INSERT INTO sms_carbar_control (\"datetime\", serial, name, amal, \"attach\", company) "
                                  "VALUES (?, ?, ?, '', ?, ?)"),
                   {stamp, who.user_serial, who.user_name.left(50), QStringLiteral(" حذف كليه اطلاعات كنترل كاربران "),
                    who.company});
    t.commit();
}

}  // namespace office
