#include "library/settings_rows.h"

#include "platform/db/connection.h"

void ensure_settings_row(db::connection& c, const QString& table, int company) {
    const auto& d = c.sql();
    c.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT CAST(? AS integer) WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %2 = ?)")
               .arg(d.quote(table), d.quote(QStringLiteral("company"))),
           {company, company});
}
