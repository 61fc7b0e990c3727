#pragma once

// What the sales invoice review writes: the viewing of a referred invoice, the POS and threshold
// marks, and the recipient's reply to the referral (answer and approval on the referral and on
// the recipient's cartable item, a message carrying the answer back to the sender, the audit
// row), each in its own transaction with every value bound. The invoice itself is never changed
// by a reply.

#include <QString>

#include "documents/document_identity.h"
#include "sales/sale_invoice_store.h"

namespace sales {

// The referral a review was opened for, as the cartable's current row showed it at load. All
// texts are empty when the cartable was not open or showed no row.
struct cartable_referral {
    bool cartable_open = false;
    int tab = -1;      // the cartable's current tab
    QString sanad;     // serial of the referred document
    QString serial;    // the recipient's item in `dabir_inbox`
    QString mozoh;     // subject, trimmed
    QString faras;     // the sender's name, trimmed
    QString no;        // the row's kind as the cartable shows it, trimmed
    QString pasokh;    // the row's answer (answered and sent items)

    // The row refers the invoice `invoice_serial`.
    bool names_invoice(qint64 invoice_serial) const;
    // The reply can be given: the cartable is open on the recipient's own or stand-in items
    // (tabs 0 and 3) and its row refers this invoice.
    bool can_reply(qint64 invoice_serial) const;
};

// The kind of a sales-invoice row in the cartable.
inline const QString invoice_referral_kind = QStringLiteral("فاکتور فروش");

class sale_invoice_review {
public:
    explicit sale_invoice_review(sale_invoice_context ctx);

    // The viewed row of the automation audit, when the row refers the invoice shown.
    void log_viewing(const cartable_referral& r, qint64 invoice_serial);

    // Stores both marks on the invoice the screen loaded (`loaded`), refusing when another user
    // changed or moved it since, or when the user lacks MENU_SALE_UPDATEABLE; answers the
    // invoice's identity after the write.
    documents::document_identity set_marks(const documents::document_identity& loaded, bool pos, bool nasab);

    // The reply: refuses without a choice or without an answer (nothing written); otherwise
    // writes the referral's answer, the recipient's item, the sender's message and the audit row
    // in one transaction. `answer` is the text as typed; `today` (the session's day) dates the
    // answer and the sender's message, the server's clock their time.
    void reply(const cartable_referral& r, qint64 invoice_serial, bool approve, bool reject, const QString& answer,
               const QString& today);

private:
    sale_invoice_context ctx_;
};

}  // namespace sales
