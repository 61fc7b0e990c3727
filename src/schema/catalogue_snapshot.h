#pragma once

// What the database holds, read from the catalogue once per pass (three queries) and kept up to
// date in memory as the pass creates things, so that each guard is a set look-up instead of a
// query to the server.

#include <QSet>
#include <QString>
#include <QStringList>

namespace db {
class connection;
}

namespace schema {

class catalogue_snapshot {
public:
    void read(db::connection& c);

    // Any relation of that name counts (a view too), without regard to case.
    bool has_table(const QString& table) const { return relations_.contains(table.toLower()); }
    bool has_column(const QString& table, const QString& column) const {
        return columns_.contains(table.toLower() + QLatin1Char('.') + column.toLower());
    }
    bool has_index(const QString& name) const { return indexes_.contains(name.toLower()); }

    void add_table(const QString& table, const QStringList& columns);
    void drop_table(const QString& table);
    void add_column(const QString& table, const QString& column);
    void add_index(const QString& name) { indexes_.insert(name.toLower()); }

private:
    QSet<QString> relations_;
    QSet<QString> columns_;  // "table.column"
    QSet<QString> indexes_;
};

}  // namespace schema
