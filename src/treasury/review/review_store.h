#pragma once

// The review of a treasury document referred into a user's cartable: the reply (approval or
// rejection with an answer) that answers the cartable row and the referral record, sends a
// message back to the sender and writes a usage-log row, all in one transaction; and the marks a
// reviewer may set. The review screens of the four kinds use it; all its SQL is here.

#include <QString>
#include <QtGlobal>

#include <vector>

#include "treasury/cash/cash_store.h"
#include "treasury/cheque_store.h"

namespace treasury {

// The four review screens: their kind text, referral kind and document words.
struct review_kind {
    int kind = 1;       // treasury kind 1 to 4
    QString screen;     // `nagad_sanad_res_nagad_view` ...
    QString kind_text;  // "دريافت نقدي" ...
    int referral = 14;  // `no` of `dabir_auto_arja`
    QString words;      // "سند دريافت نقدي به شماره سريال " ...
};
const review_kind& review_kind_of(int kind);

// What the cartable row that opened a review screen hands it; empty when the screen was not
// opened from the cartable (then no reply can be given).
struct review_context {
    qint64 inbox = 0;  // `serial` of the `dabir_inbox` row
    qint64 document = 0;
    QString subject, sender, kind_text;
    QString given;  // a row of the answered or sent list: the answer it holds, only shown

    bool empty() const { return inbox == 0; }
};

// The context the next opening of a review screen takes (set by the cartable when it opens one).
review_context& pending_review_context();

struct review_reply {
    bool approved = false;
    bool rejected = false;
    QString answer;
    QString today;  // the session's date, the answer's date
};

class review_store {
public:
    explicit review_store(treasury_context ctx);

    // Answers the cartable row of `context` for the document shown (`shown_serial`). Refuses a
    // reply with no choice or no answer, and one whose context does not match the document shown.
    void reply(int kind, const review_context& context, qint64 shown_serial, const review_reply& reply);
    // The usage-log row "رويت" of a review opened from a cartable row (`kind_text`, `document`,
    // `sender`) on that row's own document; nothing for a document shown otherwise.
    void log_viewing(int kind, const QString& kind_text, qint64 document, const QString& sender, qint64 shown_serial);

    // The approval marks (and the delivery mark of a cheque payment) as the reviewer sets them,
    // each written at once. A mark needs its right (MENU_NAGAD_CONTROL_RED, _GREEN; the delivery
    // MENU_NAGAD_UPDATEABLE, and MENU_NAGAD_UPDATEABLE_FINAL on a final document): refused
    // without it. `loaded` is the document as the screen loaded it: refused, with nothing written,
    // when it no longer holds its serial unchanged (another user changed, deleted or moved it).
    // Each mark writes an audit row of its old and new value.
    void set_mark(int kind, const documents::document_identity& loaded, const QString& column, bool on);

private:
    treasury_context ctx_;
};

}  // namespace treasury
