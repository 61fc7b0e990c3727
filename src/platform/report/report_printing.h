#pragma once

#include <QString>

#include "platform/report/report_page.h"

class QPrinter;

// The printer target of a rendered report. Printing support (Qt Print Support, which brings in
// Qt Widgets) lives beside the preview and the designer, apart from the engine's core.
namespace report {

// Prints on the printer as it is set up (name, copies); every page takes its own paper size.
// False with a Persian message in `error` on failure.
bool print_document(const report_document& doc, QPrinter& printer, QString* error = nullptr);
// Prints on the named printer (empty: the default printer) without a dialog.
bool print_document(const report_document& doc, const QString& printer_name, QString* error = nullptr);

}  // namespace report
