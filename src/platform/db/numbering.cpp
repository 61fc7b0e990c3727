#include "platform/db/numbering.h"

#include "platform/db/connection.h"

namespace db {

qint64 next_serial(connection& c, const serial_key& key) {
    if (c.transaction_depth() == 0)
        throw db_error(
            QStringLiteral("شماره سند فقط درون تراکنش ذخیره گرفته می‌شود."));
    const dialect& d = c.sql();
    const QString lock_key =
        key.table.toLower() + QLatin1Char('/') + key.kind_column.toLower() + QLatin1Char('=') + key.kind.toString();
    d.lock_numbering(c, lock_key, key.company);
    QString sql = QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE %3 = ?")
                      .arg(d.quote(key.serial_column), d.quote(key.table), d.quote(key.company_column));
    binds values{key.company};
    if (!key.kind_column.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(d.quote(key.kind_column));
        values.push_back(key.kind);
    }
    return c.scalar(sql, values).toLongLong() + 1;
}

}  // namespace db
