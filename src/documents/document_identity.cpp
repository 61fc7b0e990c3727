#include "documents/document_identity.h"

#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

#include "documents/document_numbering.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace documents {

namespace {

// One row's columns [first, end) as one text of their values.
QString text_of(const db::row_set& r, int row, int first, int end) {
    QStringList values;
    values.reserve(end - first);
    for (int i = first; i < end; ++i) {
        const QVariant v = r.value_at(row, i);
        values << (v.isNull() ? QStringLiteral("\x01") : v.toString());
    }
    return values.join(QChar(0x1f));
}

// Each row as one text of its column values, sorted, so the stamp does not depend on the order
// the database returns the rows in.
QStringList texts_of(const db::row_set& r) {
    QStringList texts;
    const int columns = int(r.columns().size());
    texts.reserve(r.record_count());
    for (int row = 0; row < r.record_count(); ++row) texts << text_of(r, row, 0, columns);
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The condition that picks the document's rows of a table aliased `alias`, its values appended
// to `b`: the company, the kind (kinds that share a sequence match any of theirs; a kind with
// tables of its own has no kind column) and the serial.
QString document_rows(const db::dialect& d, const document_kind& kind, const QString& alias, int company,
                      qint64 serial, db::binds& b) {
    const QString at = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    b.push_back(company);
    QString sql = at + d.quote(kind.company_column) + QStringLiteral(" = ?");
    if (!kind.kind_column.isEmpty())
        sql += QStringLiteral(" AND ") + db::equals_any(d, at + d.quote(kind.kind_column), kind.kind_value, b);
    sql += QStringLiteral(" AND %1%2 = ?").arg(at, d.quote(kind.serial_column));
    b.push_back(serial);
    return sql;
}

// The statement reading every stored row of `table` for the document.
std::pair<QString, db::binds> rows_read(const db::dialect& d, const document_kind& kind, const QString& table,
                                        int company, qint64 serial) {
    db::binds b;
    const QString where = document_rows(d, kind, QString(), company, serial, b);
    return {QStringLiteral("SELECT * FROM %1 WHERE %2").arg(d.quote(table), where), b};
}

document_identity stamp_of(qint64 serial, const QStringList& header) {
    document_identity id;
    id.serial = serial;
    if (header.isEmpty()) return id;
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(header.join(QChar(0x1e)).toUtf8());
    id.stamp = h.result();
    return id;
}

document_identity stamp_of(qint64 serial, const QStringList& header, const QStringList& lines) {
    document_identity id;
    id.serial = serial;
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(header.join(QChar(0x1e)).toUtf8());
    h.addData(QByteArrayLiteral("\x1d"));
    h.addData(lines.join(QChar(0x1e)).toUtf8());
    id.stamp = h.result();
    return id;
}

document_identity identity_of(db::connection& c, const document_kind& kind, int company, qint64 serial,
                              db::row_set* header_rows) {
    // The header and the lines in one round trip, through the connection's kept statements (no
    // statement prepared each time). `header_rows`, when given, receives the header rows as read.
    const db::dialect& d = c.sql();
    std::vector<std::pair<QString, db::binds>> reads{rows_read(d, kind, kind.header_table, company, serial)};
    if (!kind.lines_table.isEmpty()) reads.push_back(rows_read(d, kind, kind.lines_table, company, serial));
    std::vector<db::row_set> read = c.query_all(reads);
    const QStringList header = texts_of(read[0]);
    if (header_rows) *header_rows = std::move(read[0]);
    if (kind.lines_table.isEmpty() || header.isEmpty()) return stamp_of(serial, header);
    return stamp_of(serial, header, texts_of(read[1]));
}

}  // namespace

document_identity read_document_identity(db::connection& c, const document_kind& kind, int company, qint64 serial) {
    return identity_of(c, kind, company, serial, nullptr);
}

document_identity identity_from_rows(const document_kind& kind, qint64 serial, const db::row_set& header_rows) {
    Q_ASSERT(kind.lines_table.isEmpty());
    Q_UNUSED(kind);
    return stamp_of(serial, texts_of(header_rows));
}

bool identity_holds(db::connection& c, const document_kind& kind, int company, const document_identity& loaded,
                    db::row_set* header_rows) {
    // Under the kind's locks, so no delete renumbers between this check and the caller's write.
    lock_document_serials(c, kind, company);
    return identity_unchanged(c, kind, company, loaded, header_rows);
}

bool identity_unchanged(db::connection& c, const document_kind& kind, int company, const document_identity& loaded,
                        db::row_set* header_rows) {
    if (!loaded.stored()) return false;
    return identity_of(c, kind, company, loaded.serial, header_rows).stamp == loaded.stamp;
}

}  // namespace documents
