#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace db {

enum class backend { sqlite, postgres };

QString backend_name(backend b);

class connection;

// What differs between SQLite and PostgreSQL. Everything else is one SQL text for both.
class dialect {
public:
    virtual ~dialect() = default;
    virtual backend kind() const = 0;

    // Identifier quoting: every table and column name of the schema goes through here, so
    // reserved words such as `date`, `user` and `order` work as column names.
    QString quote(const QString& identifier) const;
    // A comma-separated list of quoted names.
    QString quote_list(const QStringList& identifiers) const;

    // `INSERT ... ON CONFLICT (keys) DO UPDATE` for both dialects, with `?` placeholders for
    // `columns` in order.
    QString upsert(const QString& table, const QStringList& columns, const QStringList& keys) const;

    // Appends a row limit to a SELECT.
    QString limit(const QString& select, int rows) const { return select + QStringLiteral(" LIMIT %1").arg(rows); }

    // Text concatenation and substring, written the same on both back-ends.
    QString concat(const QStringList& parts) const { return parts.join(QStringLiteral(" || ")); }
    virtual QString substring(const QString& expr, const QString& start, const QString& length) const = 0;
    // The statement that makes the rest of a session read only: nothing it runs may write.
    virtual QString read_only_session() const = 0;
    // Appended to a text (a column or an expression) that is to compare and order by its bytes
    // alone, as SQLite compares every text: PostgreSQL's language collation costs it a library
    // call per comparison and orders otherwise.
    virtual QString byte_order() const = 0;
    // Binary large object type name for DDL.
    virtual QString blob_type() const = 0;
    // Auto-numbered integer key for DDL.
    virtual QString identity_type() const = 0;

    // Catalogue: names (lower-case) of every table and view, read in one query.
    virtual QSet<QString> relations(connection& c) const = 0;
    // Catalogue: lower-case column names of one table, in order, read in one query.
    virtual QStringList columns(connection& c, const QString& table) const = 0;
    // Catalogue: every (table.column) in lower case, read in one query (one pass of probes).
    virtual QSet<QString> all_columns(connection& c) const = 0;
    // Catalogue: lower-case names of every index.
    virtual QSet<QString> indexes(connection& c) const = 0;

    // Serialises allocators of numbering keys inside the caller's transaction: takes the lock of
    // each (key, company) in the order given, waiting for each in turn, in one statement.
    virtual void lock_numbering(connection& c, const std::vector<std::pair<QString, int>>& locks) const = 0;
    void lock_numbering(connection& c, const QString& key, int company) const { lock_numbering(c, {{key, company}}); }

    static std::unique_ptr<dialect> make(backend b);
};

}  // namespace db
