#include "shell/report/automation_queries.h"

#include "platform/db/connection.h"

bool automation_member(db::connection& c, int company, const QString& user_name) {
    const auto& d = c.sql();
    QVariant v = c.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 0 AND %3 = ? AND %4 = ?")
                              .arg(d.quote(QStringLiteral("dabir_adari")), d.quote(QStringLiteral("active")),
                                   d.quote(QStringLiteral("company")), d.quote(QStringLiteral("name"))),
                          {company, user_name});
    return v.toLongLong() > 0;
}
