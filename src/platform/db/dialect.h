#pragma once

#include <QSet>
#include <QVariant>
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
    // The place a table's row (by the table's alias) is stored at: unique in the table, and in
    // the order the rows were stored.
    virtual QString row_locator(const QString& alias) const = 0;
    // The order term (after a statement's own keys) that keeps rows alike in every key in the
    // order they were stored: the row's place where the back-end's sort leaves such rows in any
    // order (PostgreSQL); empty where the rows come in stored order as an index is walked
    // (SQLite), and a further key would sort them all again.
    virtual QString stored_order(const QString& alias) const = 0;
    // Whether an ascending order puts a row of no value before every value (SQLite) or after
    // them all (PostgreSQL).
    virtual bool nulls_first() const = 0;
    // A whole number as a bigint column's value is read: SQLite's driver gives it signed,
    // PostgreSQL's unsigned where it is not negative.
    virtual QVariant bigint_value(qint64 v) const = 0;
    // A text of fixed width as a text of varying width: PostgreSQL pads and compares a
    // character(n) by its own rules, SQLite stores every text as given.
    virtual QString varying_text(const QString& expr) const = 0;
    // A decimal as the server adds it exactly: PostgreSQL sums a numeric exactly, SQLite sums
    // what it stores.
    virtual QString exact_number(const QString& expr) const = 0;
    // Appended to a table of a FROM: the index (quoted) a read is to walk the table by, where
    // the back-end takes such a hint (SQLite); PostgreSQL plans every read itself.
    virtual QString walk_by(const QString& index) const = 0;
    // An expression (a column) written so that the planner reaches the rows by no index on it:
    // SQLite takes a unary plus for that (a condition on a mark nearly every row carries, which an
    // index would serve worse than the table's own order); PostgreSQL plans by its statistics, and
    // the expression stays as it is.
    virtual QString unindexed(const QString& expr) const = 0;
    // Appended to a subquery of a FROM (after its grouping): the planner reads it as a step of its
    // own, apart from the read around it. PostgreSQL, which would merge the two and guess the rows
    // of the whole anew, takes OFFSET 0 for that; SQLite reads such a subquery apart as it is.
    virtual QString planned_apart() const = 0;
    // The name a result column named without quotes (`AS by_Pass`) is known by: PostgreSQL folds
    // it to lower case, SQLite keeps it as written.
    virtual QString unquoted_name(const QString& name) const = 0;
    // A table (`table` `alias`) joined to the rows before it by `on` (conditions on the alias and
    // on those rows, values bound in their order), its rows looked up for each row before it, of
    // which the read takes `columns`: SQLite joins so by the table's index; PostgreSQL, which may
    // take each row before it for one of its own and hash the whole table, is given the look-up as
    // a step of its own (a lateral read the planner keeps apart).
    virtual QString looked_up_join(const QString& table, const QString& alias, const QString& columns,
                                   const QString& on) const = 0;
    // The setting, for the rest of a transaction, that keeps each of its reads on its own
    // server process (no parallel workers) and uncompiled; empty where reads have none (SQLite).
    virtual QString one_process_reads() const = 0;
    // The setting of how many of a FROM's tables the planner joins in the order it finds best
    // (the others joined as written); empty where there is none to set (SQLite).
    virtual QString planned_joins_setting() const = 0;
    // Whether reads go to a server (PostgreSQL: a read may be split into ranges read beside each
    // other on connections of their own, rows handed as the server's text) rather than to an
    // embedded file (SQLite: a read is split into slices stepped through by threads of the one
    // connection, values as stored).
    virtual bool reads_on_server() const = 0;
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

// The columns of `table` (lower-case, in order) that a copy of its rows writes: every one but the
// replication row identifier `rowguid`, which each row gets anew.
QStringList copied_columns(connection& c, const QString& table);

}  // namespace db
