#pragma once

// The answer to a document referred to the user in the office automation: when the user opened
// the document from the cartable item about it, the review screen's reply tab approves or rejects
// it with an answer. The answer goes onto the referral and the cartable item, a new cartable item
// carries it back to the sender, and an audit row records it, all in one transaction; the
// document itself does not change. Values are bound.

#include <QString>
#include <optional>

namespace db {
class connection;
}

namespace documents {

// What the cartable tells a screen it opened: the item's document serial, the item's own
// number, its subject, its sender, its kind text and the cartable tab it was opened from.
struct cartable_context {
    qint64 sanad = 0;
    qint64 inbox = 0;
    QString mozoh, faras, kind_text;
    QString pasokh;  // the answer already given (items of the answered and sent tabs)
    int tab = 0;
};

// A kind of document referred through the office automation, as the reply names it: its code in
// the referrals (`dabir_auto_arja.no`), the kind text the cartable shows, the words that name one
// document of the kind in the answer and its usage-log row ("رسيد انبار به شماره سريال "), and
// those of the usage-log row of a viewing (the same unless a kind words it otherwise).
struct referred_kind {
    int automation = 0;
    QString kind_text;
    QString words;
    QString viewing_words = words;
    // Words the usage-log row of an answer ends with (empty unless the kind adds some).
    QString audit_tail = QString();
    // What the answer's message to the sender starts with before `words` (a blank for the kinds
    // whose message begins with one).
    QString reply_lead = QString();
    // Whether the usage-log row of an answer writes the serial after a blank of its own (as most
    // kinds do) or straight after `words`.
    bool audit_blank_led = true;
    // The same for the usage-log row of a viewing.
    bool viewing_blank_led = true;

    QString audit_serial(qint64 serial) const;
};

// Whether the reply may be sent on the screen of `kind` showing `serial`: the context is about
// this document and was opened from the cartable's tab of items to answer (0) or of referrals (3).
bool reply_allowed(const std::optional<cartable_context>& context, const referred_kind& kind, qint64 serial);

struct referral_answer {
    bool ok = false, not_ok = false;
    QString text;
};

// The text the answer box takes when a mark is ticked ('' when it is cleared).
QString answer_for_mark(bool ok_mark, bool ticked);

struct reply_actor {
    int company = 0;
    int user_serial = 0;
    QString user_name;
    QString today;
};

// The audit row of a document opened from its cartable item ("رويت").
void write_viewing_row(db::connection& c, const reply_actor& who, const referred_kind& kind,
                       const cartable_context& context);

// Refuses (throws `refusal`) unless the cartable item `context` refers document `serial` of `kind`
// to the user `who`, or to the user `who` stands in for, and is still unanswered: the items a
// cartable lets its user answer. Read on `c`; called inside the answer's transaction.
void require_open_referral(db::connection& c, const reply_actor& who, const referred_kind& kind, qint64 serial,
                           const cartable_context& context);

// Checks the answer (throws `refusal` when neither mark is ticked, the text is empty or the
// referral is not open to the user, as `require_open_referral`) and writes it in one
// transaction: the referral, the cartable item, the answer item to the sender (its number taken
// under the inbox numbering lock) and the audit row.
void send_referral_answer(db::connection& c, const reply_actor& who, const referred_kind& kind, qint64 serial,
                          const cartable_context& context, const referral_answer& answer);

}  // namespace documents
