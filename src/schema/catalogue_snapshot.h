#pragma once

// What the database holds, read from the catalogue once per pass and kept up to date in memory as
// the pass creates things, so that each guard is a set look-up instead of a query to the server.
// Relations and indexes are read at once. Columns are read when a guard first asks for them: on
// PostgreSQL every column in one query, on SQLite the asked table's alone (SQLite reads a
// table's columns by parsing its definition, so reading all of them costs a parse of every
// table, which a pass that probes three tables does not need).

#include <optional>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace db {
class connection;
}

namespace schema {

// A column's type as the guards of the upgrade steps compare it: the declared kind (tinyint,
// int, bigint, numeric, varchar, char, image, datetime), its length (text, -1 for unlimited)
// and its precision (numbers: tinyint 3, int 10, bigint 19, numeric as declared).
struct column_type_info {
    QString base;
    int length = -1;
    int precision = -1;
};

// The type info of a declared type (int, varchar(50), numeric(15,2), money ...).
column_type_info type_info_of_declared(const QString& declared);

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
    void drop_index(const QString& name) { indexes_.remove(name.toLower()); }
    void drop_column(const QString& table, const QString& column);
    // A table made by the server from another (its columns are read again when asked).
    void forget(const QString& table);

    // True when a text column of the schema's tables compares by the server's collation
    // instead of byte by byte ("C"): the database was made before text columns were bytewise.
    // Read from the catalogue when first asked; false on SQLite.
    bool text_in_server_collation();

    // The type of a present column (read from the catalogue when first asked).
    column_type_info column_type(const QString& table, const QString& column);
    void set_column_type(const QString& table, const QString& column, const column_type_info& t);

private:
    void load_columns(const QString& table);
    void load_types(const QString& table);

    QHash<QString, column_type_info> types_;  // "table.column"
    QSet<QString> types_read_;
    bool all_types_ = false;

    db::connection* c_ = nullptr;
    std::optional<bool> server_collation_;
    bool all_columns_ = false;
    QSet<QString> columns_read_;  // tables whose columns are known (SQLite)
    QSet<QString> relations_;
    QSet<QString> columns_;  // "table.column"
    QSet<QString> indexes_;
};

}  // namespace schema
