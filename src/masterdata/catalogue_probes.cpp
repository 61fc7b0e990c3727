#include "masterdata/catalogue_probes.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace masterdata {

namespace {

// The text of a PostgreSQL array of `names` in lower case, each once unless `every` asks for all.
QString text_array(const QStringList& names, bool every = false) {
    QSet<QString> seen;
    QStringList elements;
    for (const QString& name : names) {
        QString n = name.toLower();
        if (!every && seen.contains(n)) continue;
        seen.insert(n);
        n.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        elements << QLatin1Char('"') + n + QLatin1Char('"');
    }
    return QLatin1Char('{') + elements.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The relations named `t` in the database's schema and among the connection's own temporary
// ones (none, when it has no temporary schema).
#define RELATIONS_NAMED(t)                                                             \
    "to_regclass(quote_ident(current_schema()) || '.' || quote_ident(" t ")), "        \
    "to_regclass('pg_temp.' || quote_ident(" t "))"

}  // namespace

QSet<QString> present_tables(db::connection& c, const QStringList& tables) {
    if (c.kind() != db::backend::postgres) return c.sql().relations(c);
    QSet<QString> out;
    if (tables.isEmpty()) return out;
    // Any relation of the name: in these databases no index, sequence or type bears a table's
    // name, and asking the catalogue for its kind as well made the server plan a join.
    const db::row_set r = c.query(QStringLiteral("SELECT v.t FROM unnest(CAST(? AS text[])) AS v(t) "
                                                 "WHERE COALESCE(" RELATIONS_NAMED("v.t") ") IS NOT NULL"),
                                  {text_array(tables)});
    for (int i = 0; i < r.record_count(); ++i) out.insert(r.value_at(i, 0).toString());
    return out;
}

QSet<QString> written_columns(db::connection& c, const std::vector<std::pair<QString, QString>>& table_columns) {
    if (c.kind() != db::backend::postgres) return c.sql().all_columns(c);
    QSet<QString> out;
    if (table_columns.empty()) return out;
    QStringList tables, columns;
    for (const auto& [table, column] : table_columns) {
        tables << table;
        columns << column;
    }
    // Visible as in the catalogue's standard view of the columns: the user's own tables, or a
    // right on the column. A table of no pages holds no row, not even one another transaction
    // has not committed yet: an update of it changes nothing.
    const db::row_set r = c.query(
        QStringLiteral("SELECT v.t || '.' || v.c FROM unnest(CAST(? AS text[]), CAST(? AS text[])) AS v(t, c) "
                       "JOIN pg_class r ON r.oid IN (" RELATIONS_NAMED("v.t") ") "
                       "JOIN pg_attribute a ON a.attrelid = r.oid AND lower(a.attname) = v.c "
                       "WHERE r.relkind IN ('r','v','f','p') AND a.attnum > 0 AND NOT a.attisdropped "
                       "AND (pg_has_role(r.relowner, 'USAGE') OR "
                       "has_column_privilege(r.oid, a.attnum, 'SELECT, INSERT, UPDATE, REFERENCES')) "
                       "AND (r.relkind <> 'r' OR pg_relation_size(r.oid) > 0)"),
        {text_array(tables, true), text_array(columns, true)});
    for (int i = 0; i < r.record_count(); ++i) out.insert(r.value_at(i, 0).toString());
    return out;
}

}  // namespace masterdata
