/*
 * Empties one company's part of a messaging log and leaves a row naming who did it, and lists the
 * users a log can be narrowed to. The delete and the insert share one transaction, so the two take
 * effect together.
 */
#include "office/messaging/message_log.h"

#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace office {

using namespace Qt::StringLiterals;

db::row_set message_log_users(db::connection& c, int company) {
    return c.query(QStringLiteral("SELECT DISTINCT serial, name, company FROM carbar WHERE company = ? ORDER BY name, serial"),
                   {company});
}

void delete_message_log(db::connection& c, const QString& log_table, const QString& record_table,
                        const log_deletion& who) {
    // The record row's texts are stored empty, never as NULL, as the log's other rows hold them.
    auto text = [](const QString& s, int length) { return s.isNull() ? QString(u""_s) : s.left(length); };
    db::transaction t(c);
    // The delete runs before the insert: where `log_table` and `record_table` are the same table,
    // the other order would wipe out the record row as well.
    c.exec(QStringLiteral("DELETE FROM %1 WHERE company = ?").arg(log_table), {who.company});
    c.exec(db::named(c, QStringLiteral("INSERT INTO %1 ({datetime}, serial, name, amal, {attach}, company) "
                                       "VALUES (?, ?, ?, ?, ?, ?)")
                            .arg(record_table)),
           {who.stamp, who.user_serial, text(who.user_name, 50), text(who.amal, 20), text(who.attach, 500), who.company});
    t.commit();
}

QString cleared_log_text() {
    return QStringLiteral(" حذف كليه اطلاعات كنترل كاربران ");
}

}  // namespace office
