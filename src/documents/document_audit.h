#pragma once

// The bookkeeping rows a document save or delete writes inside its transaction: the audit row of
// the kind's usage log and the row of the document action log.

#include <QString>
#include <QtGlobal>
#include <utility>
#include <vector>

#include "documents/document_identity.h"
#include "documents/document_kind.h"

namespace db {
class connection;
class write_group;
}

namespace documents {

// Who is working: the rows name the user, and every statement is scoped to the company.
struct document_actor {
    int company = 0;
    int user_serial = 0;
    QString user_name;
};

// The audit action words.
namespace amal {
inline const QString insert = QStringLiteral("درج");
inline const QString update = QStringLiteral("بروزآوري");
inline const QString remove = QStringLiteral("حذف");
inline const QString store = QStringLiteral("ثبت");
}  // namespace amal

// One row of the kind's audit table (`datetime` from the server clock, `serial`, `name`, `amal`,
// `attach`, `company`).
void write_document_audit(db::connection& c, const document_kind& kind, const document_actor& who,
                          const QString& action, const QString& attach);

// The same row with its `datetime` already read from the server clock (server_now_jalali), for a
// writer that read the clock together with its other values.
void write_document_audit(db::connection& c, const document_kind& kind, const document_actor& who,
                          const QString& action, const QString& attach, const QString& datetime);

// Several such rows in one statement, in this order: (action, attach) pairs.
void write_document_audits(db::connection& c, const document_kind& kind, const document_actor& who,
                           const std::vector<std::pair<QString, QString>>& rows);
// The same, sent with the other writes of `g` (see db::write_group).
void write_document_audits(db::write_group& g, const document_kind& kind, const document_actor& who,
                           const std::vector<std::pair<QString, QString>>& rows);

// One row of the document action log for document `serial` of the kind.
void log_document_action(db::connection& c, const document_kind& kind, const document_actor& who, qint64 serial,
                         const QString& action);
// The same, sent with the other writes of `g`.
void log_document_action(db::write_group& g, const document_kind& kind, const document_actor& who, qint64 serial,
                         const QString& action);

// The end every document save shares, inside its transaction once the document's rows are
// written: the action-log row (insert for a new document, else store), the audit row (insert or
// update) with `attach`, and the document's identity as now stored, which the save answers (the
// caller commits).
document_identity record_document_save(db::connection& c, const document_kind& kind, const document_actor& who,
                                       qint64 serial, bool is_new, const QString& attach);

}  // namespace documents
