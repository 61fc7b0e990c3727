#include "schema/catalogue_snapshot.h"

#include "platform/db/connection.h"

namespace schema {

void catalogue_snapshot::read(db::connection& c) {
    c_ = &c;
    relations_ = c.sql().relations(c);
    indexes_ = c.sql().indexes(c);
    columns_.clear();
    columns_read_.clear();
    all_columns_ = false;
}

void catalogue_snapshot::load_columns(const QString& t) {
    if (all_columns_ || columns_read_.contains(t) || !c_) return;
    if (c_->kind() == db::backend::postgres) {
        columns_.unite(c_->sql().all_columns(*c_));
        all_columns_ = true;
        return;
    }
    for (const QString& col : c_->sql().columns(*c_, t)) columns_.insert(t + QLatin1Char('.') + col);
    columns_read_.insert(t);
}

bool catalogue_snapshot::has_column(const QString& table, const QString& column) {
    const QString t = table.toLower();
    if (!relations_.contains(t)) return false;
    load_columns(t);
    return columns_.contains(t + QLatin1Char('.') + column.toLower());
}

void catalogue_snapshot::add_table(const QString& table, const QStringList& columns) {
    const QString t = table.toLower();
    relations_.insert(t);
    columns_read_.insert(t);
    for (const QString& col : columns) columns_.insert(t + QLatin1Char('.') + col.toLower());
}

void catalogue_snapshot::drop_table(const QString& table) {
    const QString t = table.toLower();
    relations_.remove(t);
    columns_read_.remove(t);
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
