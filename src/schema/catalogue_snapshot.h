#pragma once

// What the database holds, read from the catalogue once per pass and kept up to date in memory as
// the pass creates things, so that each guard is a set look-up instead of a query to the server.
// Relations and indexes are read at once. Columns are read when a guard first asks for them: on
// PostgreSQL every column in one query, on SQLite the asked table's alone (SQLite reads a
// table's columns by parsing its definition, so reading all of them costs a parse of every
// table, which a pass that probes three tables does not need).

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
    bool has_column(const QString& table, const QString& column);
    bool has_index(const QString& name) const { return indexes_.contains(name.toLower()); }

    void add_table(const QString& table, const QStringList& columns);
    void drop_table(const QString& table);
    void add_column(const QString& table, const QString& column);
    void add_index(const QString& name) { indexes_.insert(name.toLower()); }

private:
    void load_columns(const QString& table);

    db::connection* c_ = nullptr;
    bool all_columns_ = false;
    QSet<QString> columns_read_;  // tables whose columns are known (SQLite)
    QSet<QString> relations_;
    QSet<QString> columns_;  // "table.column"
    QSet<QString> indexes_;
};

}  // namespace schema
