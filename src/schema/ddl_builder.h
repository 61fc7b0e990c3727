#pragma once

// Turns table declarations into one dialect's DDL. Every identifier goes through
// dialect::quote (lower case, quoted), so columns such as `date`, `user` and `order` work and a
// table written with a capital letter somewhere is still one table.
//
// Text columns on PostgreSQL are declared with the collation "C": they compare, sort and index
// byte by byte, as SQLite compares text, so that a list, a range of dates or codes and a look-up
// come out the same on both back-ends whatever language the server was set up with (UTF-8 byte
// order is code-point order), and the server never goes through its language collation for
// them. A database whose text columns were made with the server's own collation (by an older
// release) keeps it for the columns added to it: see keep_server_collation().

#include <QString>
#include <QStringList>

#include "schema/table_declaration.h"

namespace db {
class dialect;
}

namespace schema {

class ddl_builder {
public:
    explicit ddl_builder(const db::dialect& d) : d_(d) {}

    // The column type of this dialect for a declared type.
    QString column_type(const QString& declared) const;
    // The type a column is stored with: column_type, and for text on PostgreSQL its collation.
    QString stored_type(const QString& declared) const;
    // New text columns take the server's collation instead of "C", as the other text columns
    // of a database made before they were bytewise: a comparison of a "C" column with one of
    // another collation is made in "C", and then the other column's index cannot serve it.
    void keep_server_collation(bool keep) { server_collation_ = keep; }
    // The default as an SQL literal of this dialect for the column's type, or empty for none.
    QString default_sql(const column_decl& c) const;
    QString default_sql(const QString& declared_type, const QString& literal) const;
    // "name TYPE [COLLATE "C"] [DEFAULT x] [NOT NULL]"
    QString column_definition(const column_decl& c) const;

    QString create_table(const table_decl& t) const;
    QString create_table(const table_decl& t, const QString& as_name) const;
    QStringList create_indexes(const table_decl& t) const;
    QString add_column(const QString& table, const column_decl& c) const;
    // The seed row's INSERT, or empty when the table has none.
    QString seed_insert(const table_decl& t) const;

    // Index names are unique per database on both back-ends, while the declarations repeat them
    // from table to table (`serial` on most tables): the stored name carries its table.
    static QString index_name(const QString& table, const QString& index);

    // True when the declared type is a number type (a text default such as '' means 0).
    static bool is_number_type(const QString& declared);

private:
    const db::dialect& d_;
    bool server_collation_ = false;
};

}  // namespace schema
