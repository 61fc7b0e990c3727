#pragma once

#include <QString>

#include "platform/db/row_set.h"
#include "reports/report_period.h"

namespace db {
class connection;
}

// The currency breakdowns: the foreign-currency lines of the final, uncancelled invoices and
// returns of a period summed per key and currency kind.
namespace reports {

// The key of a breakdown: the item, the sales document's centre (header), the purchase line's
// centre or project, or the document's person.
enum class currency_key { part, header_center, line_center, projeh, person };

struct currency_filters {
    report_side side = report_side::sale;
    QString from, to;
    QString no_dollar;          // currency kind; empty: every kind
    bool with_returns = false;  // " با مرجوعي": returned lines netted with the sold ones
    bool only_returns = false;  // "فقط مرجوعي"
};

// One row per key and currency kind whose summed currency amount is not 0, ordered by key code:
// dollar, amount (absolute values of the sums, exact), the key's code and name columns (part,
// part_name; center, center_name; projeh, projeh_name; person, person_name, no_person) and
// no_dollar (trimmed). Lines whose key has no master row of the company are not counted. The
// totals are the sums of the rows.
struct currency_result {
    db::row_set rows;
    QString sum_dollar = QStringLiteral("0"), sum_amount = QStringLiteral("0");
};
currency_result run_currency(db::connection& c, int company, currency_key key, const currency_filters& f);

}  // namespace reports
