#include "schema/replication_publisher.h"

#include <QSqlQuery>

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace schema {

bool replication_published(db::connection& c) {
    if (c.kind() != db::backend::postgres) return false;
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_publication")).toInt() > 0;
}

QStringList publish_tables_for_replication(db::connection& c) {
    QStringList added;
    if (c.kind() != db::backend::postgres) return added;
    QSqlQuery pub = c.exec(QStringLiteral("SELECT pubname, puballtables FROM pg_publication ORDER BY pubname LIMIT 1"));
    if (!pub.next()) return added;
    const QString publication = pub.value(0).toString();
    if (pub.value(1).toBool()) return added;  // a publication of all tables takes new ones by itself
    pub.finish();

    QStringList candidates;
    {
        QSqlQuery q = c.exec(
            QStringLiteral("SELECT c.relname, c.relreplident, "
                           "EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = c.oid AND i.indisprimary) "
                           "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') AND NOT EXISTS ("
                           "SELECT 1 FROM pg_publication_tables t WHERE t.pubname = ? AND t.schemaname = n.nspname "
                           "AND t.tablename = c.relname) ORDER BY c.relname"),
            {publication});
        while (q.next()) {
            const QString table = q.value(0).toString();
            const bool needs_identity = !q.value(2).toBool() && q.value(1).toString() == QLatin1String("d");
            candidates << (needs_identity ? QStringLiteral("+") : QString()) + table;
        }
    }
    const db::dialect& d = c.sql();
    for (const QString& entry : candidates) {
        const bool needs_identity = entry.startsWith(QLatin1Char('+'));
        const QString table = needs_identity ? entry.mid(1) : entry;
        db::transaction tx(c);
        if (needs_identity) c.exec(QStringLiteral("ALTER TABLE %1 REPLICA IDENTITY FULL").arg(d.quote(table)));
        c.exec(QStringLiteral("ALTER PUBLICATION %1 ADD TABLE %2").arg(d.quote(publication), d.quote(table)));
        tx.commit();
        added << table;
    }
    return added;
}

}  // namespace schema
