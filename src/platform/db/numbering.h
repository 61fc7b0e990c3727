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
    QString kind_column;  // empty: one sequence per company
    // The kind; a QVariantList when several kinds share one sequence (sales returns of the
    // current and of earlier years).
    QVariant kind;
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

}  // namespace db
