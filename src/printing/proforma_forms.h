#pragma once

#include "printing/invoice_layouts.h"

class QWidget;
namespace sales {
class shown_proforma;
}

// The printed sales pro-formas: list-style layouts filled from the pro-forma as the pro-forma
// screen holds it, run by the invoice layouts' machinery (design, print settings, company block,
// lines as records), under the pro-forma's own layout names.
namespace printing {

// The pro-forma as the screen `screen` shows it (`shown`), saved or not: header, terms, the lines
// grid (each line's share of the discount-type deductions as the screen's totals left it), the
// additions grid and the screen's totals.
invoice_print_data proforma_data_from_screen(QWidget& screen, sales::shown_proforma& shown);

// The pro-forma layouts: the four column sets of form 1 (row number, item code and name,
// quantity, cartons, unit price, amount and remark, with the expiry date and with the three
// currency columns as the screen's lines grid shows them) and the other formats. Safe to call
// again.
void register_proforma_forms();

// The layouts the serial print of the pro-forma screen prints for a form number, in order: for
// form 1 the one whose columns match the lines grid's expiry and currency columns; none for a
// number it does not print.
QStringList proforma_serial_layouts(int form, bool expiry, bool dollar);

// Every pro-forma layout that is built.
QStringList proforma_layout_names();

// Shows one pro-forma layout for the pro-forma screen; false when `screen` shows no pro-forma.
bool show_proforma_layout(const QString& layout, QWidget* screen);

// Declares the pro-forma layouts to the print command.
void register_proforma_prints();

}  // namespace printing
