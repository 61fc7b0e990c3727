#pragma once

// The serial print of the invoice screen (`SSCommand16`) prints each found invoice directly, with
// no dialog, through the invoice print registry. The registry lives above the sales screens, so
// it hands its two services in here when the program starts (printing::register_invoice_prints);
// until it has, the run prints nothing and says that the printed form is not ready. The printer
// reads the screen it is handed as a shown_invoice (sale_shown_documents.h).

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace sales {

struct direct_print_outcome {
    QStringList missing;   // layouts of the form number that are not built
    QStringList messages;  // notices about users' copies of layouts
    QString error;         // the printer's refusal ('' when printed)
    bool stopped = false;  // the stock-slip or overflow question was not answered yes: the run ends
};

struct serial_invoice_printer {
    // The variant chooser a form number asks once before the run ('' none).
    std::function<QString(int form)> chooser;
    // Prints the invoice the screen shows in the layouts of `form` (with the chooser's `variant`),
    // asking the stock-slip question through `ask_slip` and, before anything prints of an invoice
    // the form cannot hold whole, the warning through `ask_overflow`.
    std::function<direct_print_outcome(QWidget& screen, int form, int variant, const std::function<bool()>& ask_slip,
                                       const std::function<bool(const QString&)>& ask_overflow)>
        print;
};

inline serial_invoice_printer& serial_invoice_print() {
    static serial_invoice_printer p;
    return p;
}

}  // namespace sales
