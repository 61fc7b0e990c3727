#include "masterdata/coded_list_queries.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace masterdata {

std::vector<coded_list_entry> file_list_group(db::connection& c, int kind, int company) {
    const auto& d = c.sql();
    db::row_set rows = c.query(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ? ORDER BY %2")
                                   .arg(d.quote(QStringLiteral("explain")), d.quote(QStringLiteral("radif")),
                                        d.quote(QStringLiteral("number")), d.quote(QStringLiteral("list_group")),
                                        d.quote(QStringLiteral("code")), d.quote(QStringLiteral("company"))),
                               {kind, company});
    std::vector<coded_list_entry> out;
    for (int i = 0; i < rows.record_count(); ++i) {
        out.push_back({rows.value_at(i, 0).toString().trimmed(), rows.value_at(i, 1).toString().trimmed(),
                       rows.value_at(i, 2).toString().trimmed()});
    }
    return out;
}

QString coded_list_code(db::connection& c, int kind, int company, const QString& text) {
    const auto& d = c.sql();
    const QVariant v =
        c.scalar(d.limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND TRIM(%5) = ?")
                             .arg(d.quote(QStringLiteral("radif")), d.quote(QStringLiteral("list_group")),
                                  d.quote(QStringLiteral("code")), d.quote(QStringLiteral("company")),
                                  d.quote(QStringLiteral("explain"))),
                         1),
                 {kind, company, text.trimmed()});
    return v.toString().trimmed();
}

}  // namespace masterdata
