#include "documents/document_identity.h"

#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>
#include <optional>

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

// Every stored row of `table` for the document, as texts_of() gives them. Read through the
// connection's kept statements: one round trip on PostgreSQL, no statement prepared each time.
// `rows`, when given, receives the rows as read.
QStringList row_texts(db::connection& c, const document_kind& kind, const QString& table, int company, qint64 serial,
                      db::row_set* rows = nullptr) {
    const db::dialect& d = c.sql();
    db::binds b;
    const QString where = document_rows(d, kind, QString(), company, serial, b);
    db::row_set r = c.query(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(d.quote(table), where), b);
    QStringList texts = texts_of(r);
    if (rows) *rows = std::move(r);
    return texts;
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

// The header and the lines of a document that has one header row, read in one statement: every
// line joined to the header, after a count of the header rows and between the two a mark that
// tells a line from its absence. Answers nullopt when the document has not exactly one header
// row (then the two tables are read apart).
std::optional<document_identity> identity_in_one_read(db::connection& c, const document_kind& kind, int company,
                                                      qint64 serial) {
    const db::dialect& d = c.sql();
    db::binds b;
    const QString header_count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                     .arg(d.quote(kind.header_table),
                                          document_rows(d, kind, QString(), company, serial, b));
    const QString line_of = document_rows(d, kind, QStringLiteral("zl"), company, serial, b);
    const QString header_of = document_rows(d, kind, QStringLiteral("zh"), company, serial, b);
    const db::row_set r = c.query(
        QStringLiteral("SELECT (%1) AS zavlin_header_rows, zh.*, CASE WHEN zl.%2 IS NULL THEN 0 ELSE 1 END AS "
                       "zavlin_line_row, zl.* FROM %3 zh LEFT JOIN %4 zl ON %5 WHERE %6")
            .arg(header_count, d.quote(kind.company_column), d.quote(kind.header_table), d.quote(kind.lines_table),
                 line_of, header_of),
        b);
    if (r.empty()) return stamp_of(serial, QStringList());
    if (r.value_at(0, 0).toLongLong() != 1) return std::nullopt;
    const int columns = int(r.columns().size());
    int mark = 1;
    while (mark < columns && r.columns().at(mark).compare(QLatin1String("zavlin_line_row"), Qt::CaseInsensitive) != 0)
        ++mark;
    const QStringList header{text_of(r, 0, 1, mark)};
    QStringList lines;
    for (int row = 0; row < r.record_count(); ++row)
        if (r.value_at(row, mark).toLongLong() == 1) lines << text_of(r, row, mark + 1, columns);
    std::sort(lines.begin(), lines.end());
    return stamp_of(serial, header, lines);
}

document_identity identity_of(db::connection& c, const document_kind& kind, int company, qint64 serial,
                              db::row_set* header_rows) {
    // One round trip for a kind with lines, unless the caller keeps the header rows.
    if (!kind.lines_table.isEmpty() && !header_rows)
        if (auto id = identity_in_one_read(c, kind, company, serial)) return *id;
    const QStringList header = row_texts(c, kind, kind.header_table, company, serial, header_rows);
    if (kind.lines_table.isEmpty() || header.isEmpty()) return stamp_of(serial, header);
    return stamp_of(serial, header, row_texts(c, kind, kind.lines_table, company, serial));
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
