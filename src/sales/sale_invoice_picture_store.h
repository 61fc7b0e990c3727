#pragma once

// The scanned picture of a stored sales invoice: one `pictures` row of kind 17 (`sanad` = the
// invoice's serial, `radif` 1). Saving replaces the stored picture (an empty picture removes
// it); deleting removes it. Each is one transaction that first checks that the invoice the
// screen loaded is still the one stored under its serial, then refuses a final invoice and,
// when the sales settings lock marked invoices (`control_green` 1), one that carries a control
// mark. Both need MENU_SALE_UPDATEABLE. The invoice delete removes and renumbers the pictures
// with the invoices.

#include <QByteArray>

#include "documents/document_identity.h"
#include "library/rights_guard.h"

namespace db {
class connection;
}

namespace sales {

// Refuses when the invoice loaded is gone or changed, final, or locked by a control mark; the
// save and the delete run it again inside their transactions.
void check_invoice_picture_writable(db::connection& c, int company, const documents::document_identity& loaded);

void save_invoice_picture(db::connection& c, int company, const rights_guard& rights,
                          const documents::document_identity& loaded, const QByteArray& image);
void delete_invoice_picture(db::connection& c, int company, const rights_guard& rights,
                            const documents::document_identity& loaded);

}  // namespace sales
