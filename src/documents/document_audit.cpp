#include "documents/document_audit.h"

#include "library/action_log_store.h"
#include "library/jalali_calendar.h"
#include "platform/db/connection.h"

namespace documents {

namespace {
QVariant text(const QString& s) {
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}
}  // namespace

void write_document_audit(db::connection& c, const document_kind& kind, const document_actor& who,
                          const QString& action, const QString& attach) {
    if (kind.audit_table.isEmpty()) return;
    write_document_audit(c, kind, who, action, attach, server_now_jalali(c));
}

void write_document_audit(db::connection& c, const document_kind& kind, const document_actor& who,
                          const QString& action, const QString& attach, const QString& datetime) {
    if (kind.audit_table.isEmpty()) return;
    const db::dialect& d = c.sql();
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?)")
               .arg(d.quote(kind.audit_table),
                    d.quote_list({QStringLiteral("datetime"), QStringLiteral("serial"), QStringLiteral("name"),
                                  QStringLiteral("amal"), QStringLiteral("attach"), QStringLiteral("company")})),
           {datetime, who.user_serial, text(who.user_name), action, text(attach.left(500)), who.company});
}

void log_document_action(db::connection& c, const document_kind& kind, const document_actor& who, qint64 serial,
                         const QString& action) {
    if (kind.action_log_code == 0) return;
    ::log_document_action(c, who.user_name, who.company, serial, kind.action_log_code, action);
}

}  // namespace documents
