#include "session/shared_lookups.h"

#include "library/lookup_catalogue.h"
#include "library/lookup_stamp_queries.h"
#include "platform/db/connection.h"

namespace session {

const QStringList& shared_lookups::stamped_tables() {
    static const QStringList tables = {
        QStringLiteral("hasab_col"),  QStringLiteral("hasab_moein"),     QStringLiteral("hasab_colmoein"),
        QStringLiteral("hasab_taf"),  QStringLiteral("hasab_group_taf"), QStringLiteral("center"),
        QStringLiteral("projeh"),     QStringLiteral("file_person"),     QStringLiteral("stock"),
        QStringLiteral("stock_part"), QStringLiteral("stock_dish")};
    return tables;
}

void shared_lookups::bind(db::connection& conn, int company, QHash<QString, QDateTime>& stamps) {
    lists_.forget();
    // The centre, project and person lists take their active-only settings as they stand now.
    bind_list_settings(conn, company);
    const bool stamped = conn.table_exists(QStringLiteral("tables_status"));
    for (const QString& t : stamped_tables())
        stamps[t] = stamped ? table_status_stamp(get_table_status_time(conn, t, company)) : QDateTime();
}

}  // namespace session
