#pragma once

// The printed customer request, on the layout the sales setting `form_request` chooses:
// `sale_request_rep` (a plain sheet with quantities and the settlement terms) or
// `sale_request2_REP` (a priced sheet with seller and buyer blocks, discounts and totals). The
// header comes from the screen as typed; the lines from the request as last loaded.

#include <QHash>
#include <QString>

#include "platform/report/report_page.h"
#include "sales/sale_request_record.h"
#include "sales/sale_return_queries.h"

struct session_state;
class QWidget;

namespace sales {

inline const QString request_plain_layout = QStringLiteral("sale_request_rep");
inline const QString request_priced_layout = QStringLiteral("sale_request2_REP");

struct request_print_data {
    // The header as the screen shows it.
    QString serial, date, person, person_sale, person_code, attach, tasvihe1, tasvihe2, tasvihe3;
    // The lines as last loaded.
    std::vector<sale_request_line> lines;
    QHash<QString, QString> units;    // item code → unit
    return_print_parties parties;     // the company as seller and the buyer
};

struct rendered_request {
    report::report_document document;
    QString message;  // a notice about the user's copy of the layout ('' none)
};

// The pages of the request on `layout` (one of the two names above).
rendered_request render_request_print(const QString& layout, const request_print_data& data, const session_state& s);

// The discount percent of a line: 100 × both discounts ÷ amount to two decimals, 0 for a zero
// amount.
QString request_discount_percent(const sale_request_line& l);

}  // namespace sales
