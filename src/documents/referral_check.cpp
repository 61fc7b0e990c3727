#include "documents/referral_check.h"

#include <QSqlQuery>

#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

namespace documents {

void require_open_referral(db::connection& c, int company, qint64 inbox, qint64 document_serial, int automation,
                           const QString& user_name) {
    // Two users answering one item at once: on PostgreSQL the item's row stays locked until the
    // answer's transaction ends, so the second waits and then finds it answered. On SQLite the
    // answer's transaction already holds the one write lock.
    const QString lock = c.kind() == db::backend::postgres ? QStringLiteral(" FOR UPDATE") : QString();
    QSqlQuery found = c.exec(db::named(c,
                                       u"SELECT {girandeh} FROM {dabir_inbox} WHERE {company} = ? AND {serial} = ? AND "
                                       "{sanad} = ? AND {no} = ? AND ({pasokh} = '' OR {pasokh} IS NULL)") +
                                 lock,
                             {company, inbox, document_serial, QString::number(automation)});
    const QString user = user_name.trimmed();
    bool open = false;
    if (found.next() && !user.isEmpty()) {
        const QString recipient = found.value(0).toString().trimmed();
        // A substitute answers the items of the user whose profile names it.
        open = recipient == user || c.scalar(db::named(c,
                                                       u"SELECT COUNT(*) FROM {dabir_adari} WHERE {company} = ? AND "
                                                       "TRIM({name}) = ? AND TRIM({person_add}) = ?"),
                                             {company, recipient, user})
                                            .toLongLong() > 0;
    }
    if (!open)
        throw refusal(QStringLiteral(" اين ارجاع به شما نيست و يا قبلا پاسخ داده شده است ") +
                      QStringLiteral("\r\r") + QStringLiteral("  ثبت امكان پذير نيست"));
}

}  // namespace documents
