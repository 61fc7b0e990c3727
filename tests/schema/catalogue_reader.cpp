#include "catalogue_reader.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "platform/db/connection.h"

namespace schema_test {

// "numeric(18)" becomes "NUMERIC(18,0)", while "NUMERIC(18,4)" stays as it is because the anchored
// pattern allows no comma. Blanks go first, since the pattern has no room for them.
QString normal_type(const QString& t) {
    QString s = t.toUpper().remove(QLatin1Char(' '));
    static const QRegularExpression num(QStringLiteral("^(NUMERIC|DECIMAL_TEXT)\\((\\d+)\\)$"));
    if (auto m = num.match(s); m.hasMatch()) s = QStringLiteral("%1(%2,0)").arg(m.captured(1), m.captured(2));
    return s;
}

QString normal_default(const QString& d) {
    QString s = d.trimmed();
    // Matches one cast at the end of the text: 'x'::character varying becomes 'x', and
    // 0::numeric(18,2) becomes 0.
    static const QRegularExpression cast(QStringLiteral("::[a-z ]+(\\(\\d+(,\\d+)?\\))?$"));
    s.remove(cast);
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) s = s.mid(1, s.size() - 2);
    // The two stores spell an empty binary value differently. The cast must already be gone here,
    // or PostgreSQL's '\x'::bytea would not match.
    if (s == QLatin1String("'\\x'") || s == QLatin1String("X''")) s = QStringLiteral("''");
    return s;
}

catalogue read_catalogue(db::connection& c) {
    catalogue out;
    if (c.kind() == db::backend::sqlite) {
        QSqlQuery q = c.exec(QStringLiteral(
            "SELECT lower(m.name), lower(p.name), p.type, p.\"notnull\", p.dflt_value FROM sqlite_master m, "
            "pragma_table_info(m.name) p WHERE m.type = 'table' ORDER BY m.name, p.cid"));
        // A column without a default has a NULL dflt_value, which toString turns into an empty
        // string. The collation is left empty on this store.
        while (q.next())
            out.tables[q.value(0).toString()].push_back({q.value(1).toString(), normal_type(q.value(2).toString()),
                                                         q.value(3).toInt() != 0,
                                                         normal_default(q.value(4).toString()), QString()});
        QSqlQuery ix = c.exec(QStringLiteral(
            "SELECT lower(il.name), lower(m.name), lower(ii.name) FROM sqlite_master m, pragma_index_list(m.name) il, "
            "pragma_index_info(il.name) ii WHERE m.type = 'table' ORDER BY il.name, ii.seqno"));
        // The query gives one row per index column, so rows are gathered by index name first. Rows
        // (ix, sale, company) and (ix, sale, serial) end as ix → "sale:company,serial"; the order
        // by seqno keeps the key order.
        QMap<QString, QPair<QString, QStringList>> acc;
        while (ix.next()) {
            auto& e = acc[ix.value(0).toString()];
            e.first = ix.value(1).toString();
            e.second << ix.value(2).toString();
        }
        for (auto it = acc.begin(); it != acc.end(); ++it)
            out.indexes[it.key()] = QStringList{it->first + QLatin1Char(':') + it->second.join(QLatin1Char(','))};
    } else {
        // information_schema.columns lists the columns of views too; the join on BASE TABLE drops
        // them.
        QSqlQuery q = c.exec(QStringLiteral(
            "SELECT lower(c.table_name), lower(c.column_name), c.data_type, c.character_maximum_length, "
            "c.numeric_precision, c.numeric_scale, c.is_nullable, c.column_default, c.collation_name "
            "FROM information_schema.columns c JOIN information_schema.tables t "
            "ON t.table_schema = c.table_schema AND t.table_name = c.table_name AND t.table_type = 'BASE TABLE' "
            "WHERE c.table_schema = current_schema() ORDER BY c.table_name, c.ordinal_position"));
        while (q.next()) {
            const QString dt = q.value(2).toString();
            QString type;
            // PostgreSQL reports the long type name and keeps length and precision in separate
            // columns, so the short form is rebuilt here: "character varying" with length 40 gives
            // VARCHAR(40). Timestamps with and without time zone both become TIMESTAMP.
            if (dt == QLatin1String("smallint"))
                type = QStringLiteral("SMALLINT");
            else if (dt == QLatin1String("integer"))
                type = QStringLiteral("INTEGER");
            else if (dt == QLatin1String("bigint"))
                type = QStringLiteral("BIGINT");
            else if (dt == QLatin1String("numeric"))
                type = QStringLiteral("NUMERIC(%1,%2)").arg(q.value(4).toInt()).arg(q.value(5).toInt());
            else if (dt == QLatin1String("character varying"))
                type = QStringLiteral("VARCHAR(%1)").arg(q.value(3).toInt());
            else if (dt == QLatin1String("character"))
                type = QStringLiteral("CHAR(%1)").arg(q.value(3).toInt());
            else if (dt.startsWith(QLatin1String("timestamp")))
                type = QStringLiteral("TIMESTAMP");
            else
                type = dt.toUpper();
            out.tables[q.value(0).toString()].push_back({q.value(1).toString(), normal_type(type),
                                                         q.value(6).toString() == QLatin1String("NO"),
                                                         normal_default(q.value(7).toString()),
                                                         q.value(8).toString()});
        }
        // indkey is an array of column numbers; WITH ORDINALITY keeps each one's position, which a
        // plain join would lose. An expression key has number 0, matches no pg_attribute row and
        // so drops out of the list.
        QSqlQuery ix =
            c.exec(QStringLiteral("SELECT lower(i.relname), lower(t.relname), lower(a.attname) FROM pg_index x "
                                  "JOIN pg_class t ON t.oid = x.indrelid JOIN pg_class i ON i.oid = x.indexrelid "
                                  "JOIN pg_namespace n ON n.oid = t.relnamespace "
                                  "CROSS JOIN LATERAL unnest(x.indkey) WITH ORDINALITY k(attnum, ord) "
                                  "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
                                  "WHERE n.nspname = current_schema() ORDER BY i.relname, k.ord"));
        QMap<QString, QPair<QString, QStringList>> acc;
        while (ix.next()) {
            auto& e = acc[ix.value(0).toString()];
            e.first = ix.value(1).toString();
            e.second << ix.value(2).toString();
        }
        for (auto it = acc.begin(); it != acc.end(); ++it)
            out.indexes[it.key()] = QStringList{it->first + QLatin1Char(':') + it->second.join(QLatin1Char(','))};
    }
    return out;
}

}  // namespace schema_test
