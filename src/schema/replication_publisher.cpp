/*
 * Brings a PostgreSQL publication up to date with the tables of the current schema.
 * publish_tables_for_replication() picks the first publication, lists the tables it lacks, gives
 * each a row identity where needed and adds it. Other backends return at once, before a PostgreSQL
 * catalogue is queried.
 */
#include "schema/replication_publisher.h"

#include <QSqlQuery>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace schema {

bool replication_published(db::connection& c) {
    if (c.kind() != db::backend::postgres) return false;
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_publication")).toInt() > 0;
}

// The default is evaluated for each existing row, so a filled table gets distinct identifiers and
// the primary key can be built in the same statement. A quote inside the name is doubled: a"b
// becomes "a""b".
void add_row_identifier(db::connection& c, const QString& table) {
    // The name as the catalogue spells it.
    const QString name = QLatin1Char('"') + QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                         QLatin1Char('"');
    c.exec(QStringLiteral(R"(ALTER TABLE %1 ADD COLUMN "rowguid" uuid NOT NULL DEFAULT gen_random_uuid(), )"
                          R"(ADD PRIMARY KEY ("rowguid"))")
               .arg(name));
}

QStringList publish_tables_for_replication(db::connection& c) {
    QStringList added;
    if (c.kind() != db::backend::postgres) return added;
    QSqlQuery pub = c.exec(QStringLiteral("SELECT pubname, puballtables FROM pg_publication ORDER BY pubname LIMIT 1"));
    if (!pub.next()) return added;
    const QString publication = pub.value(0).toString();
    if (pub.value(1).toBool()) return added;  // a publication of all tables takes new ones by itself
    pub.finish();

    struct candidate {
        QString table;
        bool keyed = false;     // a primary key of its own
        bool has_guid = false;  // a `rowguid` column
        bool default_identity = false;
    };
    // The list is read to its end before the first ALTER, so the changes do not disturb the query
    // they come from.
    std::vector<candidate> candidates;
    {
        QSqlQuery q = c.exec(
            QStringLiteral("SELECT c.relname, c.relreplident, "
                           "EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = c.oid AND i.indisprimary), "
                           "EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attname = 'rowguid' "
                           "AND NOT a.attisdropped) "
                           "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') AND NOT EXISTS ("
                           "SELECT 1 FROM pg_publication_tables t WHERE t.pubname = ? AND t.schemaname = n.nspname "
                           "AND t.tablename = c.relname) ORDER BY c.relname"),
            {publication});
        while (q.next())
            candidates.push_back({q.value(0).toString(), q.value(2).toBool(), q.value(3).toBool(),
                                  q.value(1).toString() == QLatin1String("d")});
    }
    const db::dialect& d = c.sql();
    for (const candidate& k : candidates) {
        // Identity and membership are committed together, table by table. If the third fails, the
        // first two stay published and the next run starts from the third.
        db::transaction tx(c);
        // A table with a primary key is added as it is. One with only `rowguid` is changed just
        // when its identity is still the default "d"; another setting is kept.
        if (!k.keyed && !k.has_guid)
            add_row_identifier(c, k.table);
        else if (!k.keyed && k.default_identity)
            c.exec(QStringLiteral("ALTER TABLE %1 REPLICA IDENTITY FULL").arg(d.quote(k.table)));
        c.exec(QStringLiteral("ALTER PUBLICATION %1 ADD TABLE %2").arg(d.quote(publication), d.quote(k.table)));
        tx.commit();
        added << k.table;
    }
    return added;
}

}  // namespace schema
