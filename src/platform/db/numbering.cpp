#include "platform/db/numbering.h"

#include <QStringList>

#include "platform/db/connection.h"

namespace db {

QString equals_any(const dialect& d, const QString& quoted_column, const QVariant& value, binds& values) {
    Q_UNUSED(d);
    if (value.typeId() != QMetaType::QVariantList) {
        values.push_back(value);
        return quoted_column + QStringLiteral(" = ?");
    }
    const QVariantList list = value.toList();
    QStringList marks;
    for (const QVariant& v : list) {
        values.push_back(v);
        marks << QStringLiteral("?");
    }
    return quoted_column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

namespace {
// The kind as the lock names it: several kinds sharing a sequence are one lock.
QString kind_text(const QVariant& kind) {
    if (kind.typeId() != QMetaType::QVariantList) return kind.toString();
    QStringList parts;
    for (const QVariant& v : kind.toList()) parts << v.toString();
    return parts.join(QLatin1Char(','));
}
}  // namespace

void lock_serials(connection& c, const serial_key& key) {
    if (c.transaction_depth() == 0)
        throw db_error(
            QStringLiteral("شماره سند فقط درون تراکنش ذخیره گرفته می‌شود."));
    const QString lock_key =
        key.table.toLower() + QLatin1Char('/') + key.kind_column.toLower() + QLatin1Char('=') + kind_text(key.kind) +
        (key.record_column.isEmpty()
             ? QString()
             : QLatin1Char('/') + key.record_column.toLower() + QLatin1Char('=') + key.record.toString());
    const int company = key.company_column.isEmpty() ? 0 : key.company;
    // A lock is held to the end of the transaction: taking it again would only cost a round trip.
    const QString memo = QStringLiteral("lock:") + lock_key + QLatin1Char('#') + QString::number(company);
    if (c.remembered(memo).isValid()) return;
    c.sql().lock_numbering(c, lock_key, company);
    c.remember(memo, true);
}

qint64 next_serial(connection& c, const serial_key& key) {
    lock_serials(c, key);
    const dialect& d = c.sql();
    QString sql = QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE 1 = 1")
                      .arg(d.quote(key.serial_column), d.quote(key.table));
    binds values;
    if (!key.company_column.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(d.quote(key.company_column));
        values.push_back(key.company);
    }
    if (!key.kind_column.isEmpty()) {
        sql += QStringLiteral(" AND ") + equals_any(d, d.quote(key.kind_column), key.kind, values);
    }
    if (!key.record_column.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(d.quote(key.record_column));
        values.push_back(key.record);
    }
    return c.scalar(sql, values).toLongLong() + 1;
}

}  // namespace db
