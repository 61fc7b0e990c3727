/*
 * Writes the audit row and the action-log row that go with a document's save or other action, each
 * skipped when the kind has no place for it. The overloads taking a connection and no `datetime`
 * end in the `write_group` one, which reads the server clock and batches the rows. A save passes
 * through `record_document_save`, which logs, audits and then reads the stored identity back.
 */
#include "documents/document_audit.h"

#include "library/action_log_store.h"
#include "library/jalali_calendar.h"
#include "platform/db/connection.h"
#include "platform/db/row_batch.h"
#include "platform/db/write_group.h"

namespace documents {

namespace {
// A null string is bound as an empty one, so a missing user name or attachment does not reach the
// column as a null string.
QVariant text(const QString& s) {
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}
}  // namespace

void write_document_audit(db::connection& c, const document_kind& kind, const document_actor& who,
                          const QString& action, const QString& attach) {
    write_document_audits(c, kind, who, {{action, attach}});
}

// Reads no clock: `datetime` is stored exactly as the caller passes it.
void write_document_audit(db::connection& c, const document_kind& kind, const document_actor& who,
                          const QString& action, const QString& attach, const QString& datetime) {
    if (kind.audit_table.isEmpty()) return;
    const db::dialect& d = c.sql();
    // An audit row nothing reads back: sent with the next statement (see connection::exec_later).
    c.exec_later(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?)")
                     .arg(d.quote(kind.audit_table),
                          d.quote_list({QStringLiteral("datetime"), QStringLiteral("serial"), QStringLiteral("name"),
                                        QStringLiteral("amal"), QStringLiteral("attach"), QStringLiteral("company")})),
                 {datetime, who.user_serial, text(who.user_name), action, text(attach.left(500)), who.company});
}

void write_document_audits(db::connection& c, const document_kind& kind, const document_actor& who,
                           const std::vector<std::pair<QString, QString>>& rows) {
    // The group lives only for this call, so the rows are sent before it returns.
    db::write_group g(c);
    write_document_audits(g, kind, who, rows);
    g.run();
}

void write_document_audits(db::write_group& g, const document_kind& kind, const document_actor& who,
                           const std::vector<std::pair<QString, QString>>& rows) {
    // Tested before the clock is read, so a kind without an audit table costs no query.
    if (kind.audit_table.isEmpty() || rows.empty()) return;
    db::connection& c = g.conn();
    const db::dialect& d = c.sql();
    // Read once through the group's own connection: all rows of one call carry the same time, and
    // only their order in `rows` tells them apart.
    const QString now = server_now_jalali(c);
    db::row_batch batch(
        g,
        QStringLiteral("INSERT INTO %1 (%2)")
            .arg(d.quote(kind.audit_table),
                 d.quote_list({QStringLiteral("datetime"), QStringLiteral("serial"), QStringLiteral("name"),
                               QStringLiteral("amal"), QStringLiteral("attach"), QStringLiteral("company")})),
        QStringLiteral("(?, ?, ?, ?, ?, ?)"));
    // `attach` is cut to its first 500 characters: one of 620 loses its last 120.
    for (const auto& [action, attach] : rows)
        batch.add({now, who.user_serial, text(who.user_name), action, text(attach.left(500)), who.company});
    batch.flush();
}

void log_document_action(db::connection& c, const document_kind& kind, const document_actor& who, qint64 serial,
                         const QString& action) {
    // Code 0 means the kind keeps no action log. The `::` below calls the library's global
    // function, not the overloads of this namespace.
    if (kind.action_log_code == 0) return;
    ::log_document_action(c, who.user_name, who.company, serial, kind.action_log_code, action);
}

void log_document_action(db::write_group& g, const document_kind& kind, const document_actor& who, qint64 serial,
                         const QString& action) {
    if (kind.action_log_code == 0) return;
    ::log_document_action(g, who.user_name, who.company, serial, kind.action_log_code, action);
}

document_identity record_document_save(db::connection& c, const document_kind& kind, const document_actor& who,
                                       qint64 serial, bool is_new, const QString& attach) {
    // A first save gives `insert` in both rows; a later one gives `store` here but `update` in the
    // audit row.
    log_document_action(c, kind, who, serial, is_new ? amal::insert : amal::store);
    write_document_audit(c, kind, who, is_new ? amal::insert : amal::update, attach);
    return read_document_identity(c, kind, who.company, serial);
}

}  // namespace documents
