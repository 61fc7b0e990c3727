#include "reports/next_year_database.h"

#include "library/session_state.h"
#include "schema/admin/fiscal_year_databases.h"

using namespace Qt::StringLiterals;

namespace reports {

std::optional<db::connection_params> next_year_database(const session_state& s) {
    if (!s.conn) return std::nullopt;
    const db::connection_params here = s.conn->params();
    const QString wanted = u"account"_s + QString::number(s.fiscal_year + 1);
    for (const QString& name : schema::admin::list_fiscal_year_databases(here))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return schema::admin::database_params(here, name);
    return std::nullopt;
}

QString missing_year_text(const session_state& s) {
    return u" سال مالي "_s + QString::number(s.fiscal_year + 1) + u" وجود ندارد "_s;
}

}  // namespace reports
