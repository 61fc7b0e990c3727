#include "masterdata/coded_list_queries.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace masterdata {

std::vector<coded_list_entry> file_list_group(db::connection& c, int kind, int company) {
    const auto& d = c.sql();
    db::row_set rows = c.query(db::named(d,
                                         u"SELECT {explain}, {radif}, {number} FROM {list_group} WHERE {code} = ? AND "
                                         u"{company} = ? ORDER BY {radif}"),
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
    const QVariant v = c.scalar(
        d.limit(db::named(
                    d, u"SELECT {radif} FROM {list_group} WHERE {code} = ? AND {company} = ? AND TRIM({explain}) = ?"),
                1),
        {kind, company, text.trimmed()});
    return v.toString().trimmed();
}

}  // namespace masterdata
