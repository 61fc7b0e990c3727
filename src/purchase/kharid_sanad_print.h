#pragma once

// The four printed layouts of a purchase invoice, `kharid_sanad_num1_REP` to
// `kharid_sanad_num4_REP`: the document and its vendor at the head, one detail row per stored
// line, the totals (and in the third and fourth layouts the additions, the vendor's balance
// sentence, the shipping details and the signatures) after the last line. The print rule of the
// purchase invoice screen picks one by the purchase setting `form_factor`; the layout prints the
// invoice as the screen shows it, edits not yet saved included.

#include <QHash>
#include <QString>

#include "platform/report/report_page.h"
#include "purchase/kharid_invoice_queries.h"
#include "purchase/kharid_invoice_rules.h"

struct session_state;

namespace purchase {

QString kharid_print_layout(int form);  // "kharid_sanad_num<form>_REP"

struct kharid_print_data {
    kharid_invoice invoice;  // as the screen shows it
    kharid_totals totals;
    kharid_print_vendor vendor;
    std::optional<account_totals> balance;  // the vendor's account over final vouchers (the third layout)
    QHash<QString, QString> scores;          // item code -> its "امتياز" attribute (the fourth layout; none "0")
};

struct rendered_kharid {
    report::report_document document;
    QString message;  // a notice about the user's copy of the layout ('' none)
};

rendered_kharid render_kharid_print(int form, const kharid_print_data& data, const session_state& s);

// Declares the four layouts with the print button.
void register_kharid_prints();

}  // namespace purchase
