#pragma once

// The serial print of the pro-forma screen (`SSCommand16`) prints each listed pro-forma directly,
// with no dialog, in the layouts of the company's pro-forma form number. The layouts live above
// the sales screens, so the printing area hands its service in here when the program starts;
// until it has, the run prints nothing and says that the printed form is not ready.

#include <QString>
#include <functional>

#include "sales/sale_invoice_serial_print.h"

namespace sales {

class sale_sanad_pish;

struct serial_proforma_printer {
    // Prints the pro-forma the screen shows in the layouts of `form`. A layout that cannot hold
    // all of it prints only when `accept_overflow` answers yes to the warning with the counts;
    // otherwise nothing of this pro-forma prints.
    std::function<direct_print_outcome(sale_sanad_pish& screen, int form,
                                       const std::function<bool(const QString& warning)>& accept_overflow)>
        print;
};

serial_proforma_printer& serial_proforma_print();

}  // namespace sales
