#pragma once

// The serial print of the pro-forma screen (`SSCommand16`) prints each listed pro-forma directly,
// with no dialog, in the layouts of the company's pro-forma form number. The layouts live above
// the sales screens, so the printing area hands its service in here when the program starts
// (printing::register_proforma_prints); until it has, the run prints nothing and says that the
// printed form is not ready. The printer reads the screen it is handed as a shown_proforma
// (sale_shown_documents.h).

#include <QString>
#include <functional>

#include "sales/sale_invoice_serial_print.h"

namespace sales {

struct serial_proforma_printer {
    // Prints the pro-forma the screen shows in the layouts of `form`. A layout that cannot hold
    // all of it prints only when `accept_overflow` answers yes to the warning with the counts;
    // otherwise nothing of this pro-forma prints.
    std::function<direct_print_outcome(QWidget& screen, int form,
                                       const std::function<bool(const QString& warning)>& accept_overflow)>
        print;
};

inline serial_proforma_printer& serial_proforma_print() {
    static serial_proforma_printer p;
    return p;
}

}  // namespace sales
