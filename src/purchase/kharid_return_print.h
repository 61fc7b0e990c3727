#pragma once

// The printed purchase return `kharid_sanad_return_old1_REP` "صورتحساب برگشت از خريد كالا و
// خدمات": one page with the company as buyer and the vendor as seller, fourteen numbered line
// slots (the first fourteen lines of the stored return; quantities and amounts without sign),
// the totals with the final amount in words, the remark and up to five additions and deductions.
// The print button of the return screen shows it.

#include <QString>

#include "platform/report/report_page.h"
#include "purchase/kharid_invoice_rules.h"

struct session_state;

namespace purchase {

inline const QString kharid_return_print_layout = QStringLiteral("kharid_sanad_return_old1_REP");
// The form's slots for lines and for additions and deductions.
inline constexpr int kharid_return_line_slots = 14;
inline constexpr int kharid_return_addition_slots = 5;

struct kharid_return_print_data {
    kharid_invoice document;  // the stored return with the screen's signs
    kharid_totals totals;     // as the screen shows them
};

struct rendered_kharid_return {
    report::report_document document;
    QString message;  // a notice about the user's copy of the layout ('' none)
};

rendered_kharid_return render_kharid_return_print(const kharid_return_print_data& data, const session_state& s);

}  // namespace purchase
