#include "documents/document_identity.h"

#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>

#include "documents/document_numbering.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace documents {

namespace {

// Every stored row of `table` for the document, each as one text of its column values. The rows
// are sorted, so the stamp does not depend on the order the database returns them in.
QStringList row_texts(db::connection& c, const document_kind& kind, const QString& table, int company, qint64 serial) {
    const db::dialect& d = c.sql();
    const db::row_set r = c.query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
            .arg(d.quote(table), d.quote(kind.company_column), d.quote(kind.kind_column), d.quote(kind.serial_column)),
        {company, kind.kind_value, serial});
    QStringList rows;
    rows.reserve(r.record_count());
    const int columns = int(r.columns().size());
    for (int i = 0; i < r.record_count(); ++i) {
        const QVector<QVariant>& row = r.row_at(i);
        QString values;
        for (int k = 0; k < columns; ++k) {
            if (k > 0) values += QChar(0x1f);
            values += row[k].isNull() ? QStringLiteral("\x01") : row[k].toString();
        }
        rows << values;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace

document_identity read_document_identity(db::connection& c, const document_kind& kind, int company, qint64 serial) {
    document_identity id;
    id.serial = serial;
    const QStringList header = row_texts(c, kind, kind.header_table, company, serial);
    if (header.isEmpty()) return id;
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(header.join(QChar(0x1e)).toUtf8());
    if (!kind.lines_table.isEmpty()) {
        h.addData(QByteArrayLiteral("\x1d"));
        h.addData(row_texts(c, kind, kind.lines_table, company, serial).join(QChar(0x1e)).toUtf8());
    }
    id.stamp = h.result();
    return id;
}

bool identity_holds(db::connection& c, const document_kind& kind, int company, const document_identity& loaded) {
    // Under the numbering lock, so no delete renumbers between this check and the caller's write.
    lock_document_serials(c, kind, company);
    if (!loaded.stored()) return false;
    return read_document_identity(c, kind, company, loaded.serial).stamp == loaded.stamp;
}

}  // namespace documents
