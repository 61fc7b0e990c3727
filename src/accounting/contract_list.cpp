#include "accounting/contract_list.h"

#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

namespace accounting {

db::row_set final_contracts(db::connection& c, int company) {
    return c.query(db::named(c,
                             u"SELECT g.{number}, g.{date}, g.person, g.mozoh, "
                             "TRIM(COALESCE(p.family, '') || ' ' || COALESCE(p.name, '') || ' ' || "
                             "COALESCE(p.laghab, '')) AS person_name FROM gharar_sanad g JOIN file_person p ON "
                             "p.company = g.company AND p.serial = g.person WHERE g.company = ? AND "
                             "g.{final} = '1' ORDER BY g.{number}"),
                   {company});
}

bool contract_filter_accepts(const QString& value, const QString& typed) {
    const QString t = typed.trimmed();
    return t.isEmpty() || value.contains(t);
}

}  // namespace accounting
