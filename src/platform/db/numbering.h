#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace db {

class connection;
class dialect;

// What a document serial is numbered by: `serial_column` of `table` counts per `company`
// and, when `kind_column` is given, per kind (for example `no_sanad`), and when
// `record_column` is given, per record as well (a record's pictures are numbered from 1). An
// empty `company_column` numbers the whole table in one sequence (companies, users).
struct serial_key {
    QString table;
    int company = 0;
    QString kind_column{};  // empty: one sequence per company
    // The kind; a QVariantList when several kinds share one sequence (sales returns of the
    // current and of earlier years).
    QVariant kind{};
    QString serial_column = QStringLiteral("serial");
    QString company_column = QStringLiteral("company");
    QString record_column = {};  // empty: not per record
    QVariant record = {};
};

// "column = ?" for one value, "column IN (?, ?, ...)" for a QVariantList of values (several
// kinds that share one sequence); the values are appended to `values`. `column` is a quoted
// (or alias-qualified) name, never user text.
QString equals_any(const dialect& d, const QString& quoted_column, const QVariant& value,
                   std::vector<QVariant>& values);

// The next serial of `key`: highest stored + 1, read under a lock that two clients cannot
// both hold. Must be called inside the caller's transaction (throws db_error otherwise);
// the number is safe until that transaction ends, so save the row before committing.
qint64 next_serial(connection& c, const serial_key& key);

// Takes the same lock without reading a number: for work that renumbers the serials of `key`
// (a delete that closes the gap). Must be called inside the caller's transaction.
void lock_serials(connection& c, const serial_key& key);

// True when this transaction already holds the numbering lock of `key`.
bool holds_serials(const connection& c, const serial_key& key);

// Takes the numbering lock of `key`, waiting at most `milliseconds` for another client to let go
// of it; false when the wait ran out. On PostgreSQL a wait that runs out fails the innermost unit
// of work, so call this inside a nested db::transaction and roll that back on false. On SQLite
// the lock is the write transaction itself and this always answers true.
bool lock_serials_within(connection& c, const serial_key& key, int milliseconds);

// A second lock of `key`, apart from the numbering lock: held by work that moves the serials of
// stored documents (a delete that closes the gap) and by every write to a stored document, from
// before it takes the numbering lock to the end of its transaction. Saves of new documents take
// only the numbering lock, so they go on while such work runs up to its last step. Whoever takes
// both takes this one first. Inside the caller's transaction.
void lock_renumbering(connection& c, const serial_key& key);

// The renumbering lock of `key` and then its numbering lock, those not held yet in one round
// trip: what a write to a stored document takes.
void lock_renumbering_and_serials(connection& c, const serial_key& key);

}  // namespace db
