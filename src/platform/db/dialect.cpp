/*
 * Supplies the SQL fragments, value conversions and catalogue reads in which SQLite and PostgreSQL
 * differ. Quoting and upserts are built once for both; two classes local to this file fill in the
 * rest, and make() picks between them. Many overrides only return text for the caller to splice
 * into a statement, and an empty text means that the back-end needs nothing there. The catalogue
 * reads and PostgreSQL's numbering lock run statements on the connection handed in. The dialect
 * objects hold no state, and catalogue names come back in lower case to match what quote() writes.
 */
#include "platform/db/dialect.h"

#include <QSqlQuery>

#include "platform/db/connection.h"
#include "platform/db/numbering_steps.h"
#include "platform/db/row_set.h"

namespace db {

QString backend_name(backend b) {
    return b == backend::sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
}

QString dialect::quote(const QString& identifier) const {
    QString s = identifier;
    // A quote inside the name is doubled so that it cannot end the identifier early: a"B comes out
    // as "a""b".
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // Names are kept in lower case on both back-ends, so that a table written `Sale_Book` in
    // one place and `sale_book` in another is one table.
    return QLatin1Char('"') + s.toLower() + QLatin1Char('"');
}

QString dialect::quote_list(const QStringList& identifiers) const {
    QStringList out;
    out.reserve(identifiers.size());
    for (const QString& i : identifiers) out << quote(i);
    return out.join(QStringLiteral(", "));
}

// For table t, columns id and name and key id this gives INSERT INTO "t" ("id", "name") VALUES (?,
// ?) ON CONFLICT ("id") DO UPDATE SET "name" = excluded."name". Both databases reject the
// statement unless a unique index or primary key covers exactly the key columns.
QString dialect::upsert(const QString& table, const QStringList& columns, const QStringList& keys) const {
    QStringList marks, sets;
    for (const QString& c : columns) {
        marks << QStringLiteral("?");
        // Keys are matched without regard to case because quote() folds both spellings to one
        // column.
        if (!keys.contains(c, Qt::CaseInsensitive)) sets << quote(c) + QStringLiteral(" = excluded.") + quote(c);
    }
    // The four texts go into one arg() call, which replaces them in a single pass; chained calls
    // would also replace a %1 that came in with a name.
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) ")
                      .arg(quote(table), quote_list(columns), marks.join(QStringLiteral(", ")), quote_list(keys));
    // When every column is a key there is nothing to set, and an empty SET list would be a syntax
    // error; the row already there then stays as it is.
    sql += sets.isEmpty() ? QStringLiteral("DO NOTHING")
                          : QStringLiteral("DO UPDATE SET ") + sets.join(QStringLiteral(", "));
    return sql;
}

namespace {

class sqlite_dialect final : public dialect {
public:
    backend kind() const override { return backend::sqlite; }
    QString substring(const QString& e, const QString& s, const QString& l) const override {
        return QStringLiteral("substr(%1, %2, %3)").arg(e, s, l);
    }
    QString read_only_session() const override { return QStringLiteral("PRAGMA query_only = ON"); }
    QString byte_order() const override { return {}; }
    // For a table whose key is made by identity_type(), the rowid is that key itself. A WITHOUT
    // ROWID table has no such column.
    QString row_locator(const QString& alias) const override { return alias + QStringLiteral(".rowid"); }
    QString stored_order(const QString&) const override { return {}; }
    bool nulls_first() const override { return true; }
    QVariant bigint_value(qint64 v) const override { return QVariant(qlonglong(v)); }
    QString varying_text(const QString& expr) const override { return expr; }
    QString exact_number(const QString& expr) const override { return expr; }
    // SQLite takes this as a demand: the statement fails to prepare if the index does not exist or
    // cannot serve the read.
    QString walk_by(const QString& index) const override { return QStringLiteral(" INDEXED BY ") + index; }
    // The plus also strips the column's type affinity, so a value compared with it is no longer
    // converted to the column's type: the text '5' does not equal a stored integer 5.
    QString unindexed(const QString& expr) const override { return QStringLiteral("+") + expr; }
    QString planned_apart() const override { return {}; }
    QString unquoted_name(const QString& name) const override { return name; }
    // The column list is ignored here, since a plain JOIN offers all the table's columns. A caller
    // that uses one outside the list would work here and fail on PostgreSQL.
    QString looked_up_join(const QString& table, const QString& alias, const QString&, const QString& on) const override {
        return QStringLiteral(" JOIN %1 %2 ON %3").arg(table, alias, on);
    }
    QString one_process_reads() const override { return {}; }
    QString planned_joins_setting() const override { return {}; }
    bool reads_on_server() const override { return false; }
    QString blob_type() const override { return QStringLiteral("BLOB"); }
    // SQLite accepts AUTOINCREMENT only on a column typed exactly INTEGER PRIMARY KEY; it keeps
    // numbers of deleted rows from being given out again.
    QString identity_type() const override { return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"); }

    QSet<QString> relations(connection& c) const override {
        QSet<QString> out;
        // The connection's own temporary work tables count as well.
        QSqlQuery q =
            c.exec(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type IN ('table','view') "
                                  "UNION SELECT lower(name) FROM sqlite_temp_master WHERE type IN ('table','view')"));
        while (q.next()) out.insert(q.value(0).toString());
        return out;
    }
    QStringList columns(connection& c, const QString& table) const override {
        QStringList out;
        QSqlQuery q =
            c.exec(QStringLiteral("SELECT lower(name) FROM pragma_table_info(?) ORDER BY cid"), {table.toLower()});
        while (q.next()) out << q.value(0).toString();
        return out;
    }
    // The function takes its argument from the row of m, so it runs once for each table or view: t
    // with columns a and b adds t.a and t.b.
    QSet<QString> all_columns(connection& c) const override {
        QSet<QString> out;
        QSqlQuery q = c.exec(QStringLiteral(
            "SELECT lower(m.name) || '.' || lower(p.name) FROM sqlite_master m, pragma_table_info(m.name) p "
            "WHERE m.type IN ('table','view') "
            "UNION SELECT lower(m.name) || '.' || lower(p.name) FROM sqlite_temp_master m, pragma_table_info(m.name) p "
            "WHERE m.type IN ('table','view')"));
        while (q.next()) out.insert(q.value(0).toString());
        return out;
    }
    // Unlike relations(), this leaves out indexes on temporary tables, and so does the PostgreSQL
    // version.
    QSet<QString> indexes(connection& c) const override {
        QSet<QString> out;
        QSqlQuery q = c.exec(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'index'"));
        while (q.next()) out.insert(q.value(0).toString());
        return out;
    }
    void lock_numbering(connection&, const std::vector<std::pair<QString, int>>&) const override {
        // The outermost transaction began with BEGIN IMMEDIATE and holds the database's only
        // write lock until it ends: no other client can number in between.
    }
};

class postgres_dialect final : public dialect {
public:
    backend kind() const override { return backend::postgres; }
    QString substring(const QString& e, const QString& s, const QString& l) const override {
        return QStringLiteral("substr(%1, %2, %3)").arg(e, s, l);
    }
    // This sets the default for transactions begun later; one already open keeps its mode.
    QString read_only_session() const override {
        return QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
    }
    // The leading space lets it follow an expression directly. An index serves such a comparison
    // only if it was built with the same collation.
    QString byte_order() const override { return QStringLiteral(" COLLATE \"C\""); }
    // The ctid is the place of a row version: an update gives the row a new one, so a ctid must
    // not be kept across writes.
    QString row_locator(const QString& alias) const override { return alias + QStringLiteral(".ctid"); }
    QString stored_order(const QString& alias) const override { return row_locator(alias); }
    bool nulls_first() const override { return false; }
    // Negative values have to stay signed, because -5 as unsigned would read 18446744073709551611.
    QVariant bigint_value(qint64 v) const override { return v < 0 ? QVariant(qlonglong(v)) : QVariant(qulonglong(v)); }
    // The cast drops the padding: 'ab' in a character(5) column comes back without its three
    // trailing blanks.
    QString varying_text(const QString& expr) const override { return QStringLiteral("CAST(%1 AS varchar)").arg(expr); }
    QString exact_number(const QString& expr) const override { return QStringLiteral("CAST(%1 AS NUMERIC)").arg(expr); }
    QString walk_by(const QString&) const override { return {}; }
    QString unindexed(const QString& expr) const override { return expr; }
    QString planned_apart() const override { return QStringLiteral(" OFFSET 0"); }
    QString unquoted_name(const QString& name) const override { return name.toLower(); }
    QString looked_up_join(const QString& table, const QString& alias, const QString& columns,
                           const QString& on) const override {
        // The alias names both the inner table and the lateral result, so the conditions and the
        // outer query can use the same alias, the latter for the listed columns only. As with an
        // inner join, a row before it that finds no match is dropped.
        return QStringLiteral(" CROSS JOIN LATERAL (SELECT %1 FROM %2 %3 WHERE %4 OFFSET 0) %3").arg(columns, table, alias, on);
    }
    // The third argument of set_config limits each setting to the current transaction, so this
    // must run inside one to affect later reads. One SELECT sets both in a single round trip.
    QString one_process_reads() const override {
        // Nor compiled expressions: such a read, of a part of a year, is over before compiling
        // them pays (the server compiles a read it guesses long, at the cost of some 15 to 40 ms).
        return QStringLiteral("SELECT set_config('max_parallel_workers_per_gather', '0', true), set_config('jit', 'off', true)");
    }
    QString planned_joins_setting() const override { return QStringLiteral("join_collapse_limit"); }
    bool reads_on_server() const override { return true; }
    QString blob_type() const override { return QStringLiteral("BYTEA"); }
    // BY DEFAULT lets an INSERT supply its own number, as SQLite's key does, but such a number
    // does not advance the sequence behind the column.
    QString identity_type() const override {
        return QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    }

    // pg_my_temp_schema() answers 0 while the session has no temporary schema, and 0 matches no
    // namespace.
    QSet<QString> relations(connection& c) const override {
        QSet<QString> out;
        QSqlQuery q = c.exec(
            QStringLiteral("SELECT lower(c.relname) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE (n.nspname = current_schema() OR n.oid = pg_my_temp_schema()) AND c.relkind IN "
                           "('r','v','m','p','f')"));
        while (q.next()) out.insert(q.value(0).toString());
        return out;
    }
    // Positive attribute numbers leave out system columns such as ctid, and attisdropped leaves
    // out removed columns, whose entries the catalogue keeps. Materialized views, which
    // relations() lists, are not covered here or in all_columns().
    QStringList columns(connection& c, const QString& table) const override {
        // The catalogue itself, as all_columns reads it, in one round trip of a statement kept
        // prepared: the standard's view of it took some 3 ms on the server and three round trips
        // per table, asked before every page of a book.
        const row_set found = c.query(
            QStringLiteral("SELECT lower(a.attname) FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                           "JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE (n.nspname = current_schema() OR n.oid = pg_my_temp_schema()) "
                           "AND c.relkind IN ('r','v','f','p') AND lower(c.relname) = ? "
                           "AND a.attnum > 0 AND NOT a.attisdropped "
                           "AND (pg_has_role(c.relowner, 'USAGE') OR "
                           "has_column_privilege(c.oid, a.attnum, 'SELECT, INSERT, UPDATE, REFERENCES')) "
                           "ORDER BY a.attnum"),
            {table.toLower()});
        QStringList out;
        out.reserve(found.record_count());
        for (int i = 0; i < found.record_count(); ++i) out << found.value_at(i, 0).toString();
        return out;
    }
    QSet<QString> all_columns(connection& c) const override {
        QSet<QString> out;
        // The catalogue itself rather than the standard's view of it, which costs twice as much to
        // read (a change of a code asks before every rewrite): the same tables, views and columns,
        // those the user may see.
        QSqlQuery q = c.exec(QStringLiteral(
            "SELECT lower(c.relname) || '.' || lower(a.attname) FROM pg_attribute a "
            "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE (n.nspname = current_schema() OR n.oid = pg_my_temp_schema()) AND c.relkind IN ('r','v','f','p') "
            "AND a.attnum > 0 AND NOT a.attisdropped "
            "AND (pg_has_role(c.relowner, 'USAGE') OR has_column_privilege(c.oid, a.attnum, 'SELECT, INSERT, UPDATE, REFERENCES'))"));
        while (q.next()) out.insert(q.value(0).toString());
        return out;
    }
    QSet<QString> indexes(connection& c) const override {
        QSet<QString> out;
        QSqlQuery q =
            c.exec(QStringLiteral("SELECT lower(indexname) FROM pg_indexes WHERE schemaname = current_schema()"));
        while (q.next()) out.insert(q.value(0).toString());
        return out;
    }
    // Two transactions that take the same locks in opposite orders would wait for each other, so
    // callers need to agree on one order.
    void lock_numbering(connection& c, const std::vector<std::pair<QString, int>>& locks) const override {
        // Held until the caller's transaction ends; the number read after it is then final.
        // Through scalar(), whose statement stays prepared: one round trip for the locks.
        if (locks.empty()) return;
        const auto [sql, values] = advisory_lock_statement(locks);
        c.scalar(sql, values);
    }
};

}  // namespace

// Any value other than sqlite gets the PostgreSQL dialect, so a new back-end needs its own branch
// here and in backend_name().
std::unique_ptr<dialect> dialect::make(backend b) {
    if (b == backend::sqlite) return std::make_unique<sqlite_dialect>();
    return std::make_unique<postgres_dialect>();
}

QStringList copied_columns(connection& c, const QString& table) {
    QStringList cols = c.sql().columns(c, table);
    // The remaining columns keep their order: id, rowguid, name becomes id, name.
    cols.removeIf([](const QString& col) { return col.compare(QLatin1String("rowguid"), Qt::CaseInsensitive) == 0; });
    return cols;
}

}  // namespace db
