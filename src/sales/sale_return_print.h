#pragma once

// The printed sales return `sale_sanad_return_old1_REP`: one page with the company as seller and
// the buyer, fourteen line slots, the totals with the final sum in words and up to five additions
// and deductions, filled from the return as the screen holds it. A return with more lines or
// additions than the page holds prints only after the user agreed to the warning that counts them.

#include <QString>

#include "platform/report/report_page.h"
#include "sales/sale_invoice_rules.h"
#include "sales/sale_return_queries.h"
#include "sales/sale_return_record.h"

struct session_state;
class QWidget;

namespace sales {

inline const QString return_print_layout = QStringLiteral("sale_sanad_return_old1_REP");

struct return_print_data {
    sale_return ret;        // header, lines in grid order, additions in grid order
    invoice_totals totals;  // as the screen shows them
    return_print_parties parties;
    // Every row of the additions grid at its position, blank ones too: the amount cell and the
    // name cell as the grid holds them. The k-th row prints in the k-th slot.
    std::vector<std::pair<QString, QString>> addition_rows;
};

// The warning shown before printing a return whose lines or additions do not all fit (an addition
// row with an amount beyond the last slot); '' when everything fits.
QString return_overflow_warning(const return_print_data& data);

struct rendered_return {
    report::report_document document;
    QString message;  // a notice about the user's copy of the layout ('' none)
};

// The pages of the printed return.
rendered_return render_return_print(const return_print_data& data, const session_state& s);

// The print button of the return screen: the preview of the printed return (after the warning,
// when the page cannot hold it all). Declared with the print layouts by register_return_screens.
void show_return_print(QWidget* screen);

}  // namespace sales
