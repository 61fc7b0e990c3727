/*
 * Looks up once which columns of the given tables are indexed, then writes the self-assignments
 * for each update from that map.
 */
#include "platform/db/index_columns.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace db {

index_columns::index_columns(connection& c, const QStringList& tables) : d_(c.sql()) {
    // The map then stays empty, so restated() answers an empty text; an empty table list would
    // also make IN () a syntax error.
    if (c.kind() != backend::postgres || tables.isEmpty()) return;
    QStringList marks;
    binds names;
    for (const QString& t : tables) {
        marks << QStringLiteral("?");
        names.push_back(t.toLower());
    }
    // Key and included columns alike; expressions (attribute number 0) and columns that cannot be
    // set to themselves (always-generated identities, generated columns) are left out.
    const row_set r = c.query(
        QStringLiteral("SELECT DISTINCT lower(t.relname), lower(a.attname), a.attnum FROM pg_index i "
                       "JOIN pg_class t ON t.oid = i.indrelid "
                       "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = ANY (i.indkey) "
                       "WHERE t.relnamespace = current_schema()::regnamespace AND lower(t.relname) IN (%1) "
                       "AND a.attnum > 0 AND NOT a.attisdropped AND a.attidentity <> 'a' AND a.attgenerated = '' "
                       "ORDER BY 1, 3")
            .arg(marks.join(QStringLiteral(", "))),
        names);
    // DISTINCT has already reduced a column found in several indexes to one row, which matters
    // because PostgreSQL rejects an UPDATE that sets a column twice.
    for (int i = 0; i < r.record_count(); ++i)
        by_table_[r.value_at(i, 0).toString()] << r.value_at(i, 1).toString();
}

// With part and year indexed and year changed, this gives , "part" = "part". The leading comma
// needs an assignment before it.
QString index_columns::restated(const QString& table, const QStringList& changed) const {
    QString out;
    for (const QString& column : by_table_.value(table.toLower()))
        if (!changed.contains(column, Qt::CaseInsensitive))
            out += QStringLiteral(", %1 = %1").arg(d_.quote(column));
    return out;
}

}  // namespace db
