#pragma once

#include <QString>

#include "platform/report/report_run.h"

class QWidget;

// The printed layouts of the receivables screens: the debtors lists and the ledger of one buyer
// (`sale_hasab_debit`), the buyers' statement in its three tabs (`sale_hasab_sorat`) and the
// persons' accounts (`sale_hasab_person`). Each prints a copy of the rows its grid shows, in the
// grid's order and under its filter, with the screen's date and options in the page header and
// the page and report totals in the page footer.
namespace accounting {

// Fills and renders `layout` from the open screen; `message` receives the notice of an unreadable
// user copy of the layout. Without a row in the layout's grid the document is empty.
report::report_document render_receivables_layout(QWidget* screen, const QString& layout, QString* message = nullptr);

// Declares the layouts with the print command.
void declare_receivables_layouts();

}  // namespace accounting
