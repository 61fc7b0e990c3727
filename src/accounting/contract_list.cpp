/*
 * Forwards the contracts query to the reports code and tests typed text against a value as a
 * case-sensitive substring.
 */
#include "accounting/contract_list.h"

#include "reports/report_lists.h"

namespace accounting {

db::row_set final_contracts(db::connection& c, int company) {
    return reports::final_contracts(c, company);
}

bool contract_filter_accepts(const QString& value, const QString& typed) {
    const QString t = typed.trimmed();
    return t.isEmpty() || value.contains(t);
}

}  // namespace accounting
