#pragma once

#include "printing/invoice_print_data.h"

class QWidget;
namespace db {
class connection;
}
namespace sales {
class shown_invoice;
}

// The printed invoices from the sales invoice screen: the print command shows each layout that
// the registry names for the company's form number in its own preview window (print and PDF
// export from there); the variant choosers are screens of their own.
namespace printing {

// The invoice as the invoice screen `screen` holds it (`shown`). Each line's tax is the tax stored
// with it while the invoice is as last loaded or saved, else the tax its save will write (at the
// rates of company `company` read on `c`).
invoice_print_data invoice_data_from_screen(QWidget& screen, sales::shown_invoice& shown, db::connection& c,
                                            int company);

// Shows one invoice layout for the invoice screen; false when `screen` shows no invoice.
bool show_invoice_layout(const QString& layout, QWidget* screen);

// After layout `layout` printed the document `screen` shows: the lines grid stands on the last
// line the layout printed (its last line, or the last the layout holds) and the additions grid on
// its first row, as the layout's fill left them.
void leave_grids_as_printed(QWidget* screen, const QString& layout);

// Declares the invoice layouts to the print command and the choosers to the screen registry.
void register_invoice_prints();

}  // namespace printing
