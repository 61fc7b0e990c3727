#include "schema/catalogue_snapshot.h"

#include "platform/db/connection.h"

namespace schema {

void catalogue_snapshot::read(db::connection& c) {
    relations_ = c.sql().relations(c);
    columns_ = c.sql().all_columns(c);
    indexes_ = c.sql().indexes(c);
}

void catalogue_snapshot::add_table(const QString& table, const QStringList& columns) {
    const QString t = table.toLower();
    relations_.insert(t);
    for (const QString& col : columns) columns_.insert(t + QLatin1Char('.') + col.toLower());
}

void catalogue_snapshot::drop_table(const QString& table) {
    const QString t = table.toLower();
    relations_.remove(t);
    const QString prefix = t + QLatin1Char('.');
    for (auto it = columns_.begin(); it != columns_.end();) {
        if (it->startsWith(prefix))
            it = columns_.erase(it);
        else
            ++it;
    }
    const QString ix_prefix = t + QStringLiteral("__");
    for (auto it = indexes_.begin(); it != indexes_.end();) {
        if (it->startsWith(ix_prefix))
            it = indexes_.erase(it);
        else
            ++it;
    }
}

void catalogue_snapshot::add_column(const QString& table, const QString& column) {
    columns_.insert(table.toLower() + QLatin1Char('.') + column.toLower());
}

}  // namespace schema
