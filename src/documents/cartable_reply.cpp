/*
 * Records that a user has viewed a document referred to them, and sends their answer back.
 * reply_allowed compares the open document with the inbox context, and send_referral_answer then
 * checks the input, marks the referral and its inbox item as answered, puts a new item in the
 * referrer's inbox and logs the action. These writes share one transaction. A referred_kind
 * supplies the wording and the automation number, so the same code serves different document
 * kinds.
 */
#include "documents/cartable_reply.h"

#include "documents/audit_number.h"
#include "documents/referral_check.h"
#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace documents {

namespace {

// A date mask without digits, stored as the return date of a new inbox item.
const QString empty_date = QStringLiteral("    /  /  ");
const QString cr = QStringLiteral("\r");

// Qt binds a null QString as SQL NULL, so a null text is replaced by an empty one before it is
// bound.
QVariant text(const QString& s) {
    const QString t = s.trimmed();
    return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t);
}

}  // namespace

// Serial 12 is written " 12" for a blank-led kind and "12" otherwise; a negative serial looks the
// same in both.
QString referred_kind::audit_serial(qint64 serial) const {
    return audit_blank_led ? audit_number(serial) : QString::number(serial);
}

// The context must name this very document by kind and serial. Serial 0 is refused even when the
// context also holds 0, and tabs other than 0 and 3 do not allow a reply.
bool reply_allowed(const std::optional<cartable_context>& context, const referred_kind& kind, qint64 serial) {
    return context && context->kind_text.trimmed() == kind.kind_text && context->sanad == serial && serial != 0 &&
           (context->tab == 0 || context->tab == 3);
}

QString answer_for_mark(bool ok_mark, bool ticked) {
    if (!ticked) return QString();
    return ok_mark ? QStringLiteral("سند تاييد شد") : QStringLiteral("عدم تاييد سند");
}

void write_viewing_row(db::connection& c, const reply_actor& who, const referred_kind& kind,
                       const cartable_context& context) {
    const QString words = QLatin1Char(' ') + kind.viewing_words;
    c.exec(db::named(c,
                     u"INSERT INTO {dabir_carbar_control} ({datetime}, {serial}, {name}, {amal}, "
                     "{attach}, {company}) VALUES (?, ?, ?, ?, ?, ?)"),
           {server_now_jalali(c), who.user_serial, text(who.user_name), QStringLiteral("رويت"),
            words + (kind.viewing_blank_led ? audit_number(context.sanad) : QString::number(context.sanad)) + QStringLiteral(" ارجاع شده از ") + context.faras.trimmed(),
            who.company});
}

// Unpacks the arguments for the overload that takes plain values.
void require_open_referral(db::connection& c, const reply_actor& who, const referred_kind& kind, qint64 serial,
                           const cartable_context& context) {
    require_open_referral(c, who.company, context.inbox, serial, kind.automation, who.user_name);
}

void send_referral_answer(db::connection& c, const reply_actor& who, const referred_kind& kind, qint64 serial,
                          const cartable_context& context, const referral_answer& answer) {
    // Both input checks come before the transaction, so a refusal here has touched nothing in the
    // database.
    if (!answer.ok && !answer.not_ok)
        throw refusal(QStringLiteral(" گزينه تاييد سند و يا عدم تاييد سند بايد انتخاب گردد ") + cr + cr +
                      QStringLiteral("  ثبت امكان پذير نيست"));
    if (answer.text.isEmpty())
        throw refusal(QStringLiteral(" متن پاسخ وارد نشده است ") + cr + cr + QStringLiteral("  ثبت امكان پذير نيست"));
    const QString& words = kind.words;
    db::transaction tx(c);
    // Checked inside the transaction and before the first write, so an exception from it leaves no
    // part of the answer behind.
    require_open_referral(c, who, kind, serial, context);
    // Read once, so that the referral, the answered inbox item and the new item carry the same
    // time; the log row below reads the clock again.
    const QString now = server_now_jalali(c).trimmed();
    const QString reply = answer.text.trimmed();
    // For kind 13 this is the row that voucher_view_store::referrals lists, with its mark taken
    // from ok.
    c.exec(db::named(c,
                     u"UPDATE {dabir_auto_arja} SET {pasokh} = ?, {return_date} = ?, {person_pasokh} = ?, "
                     "{zaman_pasokh} = ?, {ok} = ? WHERE {no} = ? AND {company} = ? AND {inbox} = ? AND "
                     "{daftar_num} = ?"),
           {text(reply), who.today, text(who.user_name), now, answer.ok ? 1 : 0, kind.automation, who.company,
            context.inbox, serial});
    c.exec(db::named(c,
                     u"UPDATE {dabir_inbox} SET {pasokh} = ?, {return_date} = ?, {zaman_pasokh} = ?, "
                     "{person_pasokh} = ? WHERE {company} = ? AND {serial} = ?"),
           {text(reply), who.today, now, text(who.user_name), who.company, context.inbox});
    db::serial_key key;
    key.table = QStringLiteral("dabir_inbox");
    key.company = who.company;
    const qint64 item = db::next_serial(c, key);
    // Sender and receiver change places: the new item goes to context.faras and names the current
    // user as its sender. The reply is stored in pasokh2, while pasokh stays blank because this
    // item has no answer of its own.
    c.exec(db::named(c,
                     u"INSERT INTO {dabir_inbox} ({serial}, {sanad}, {radif}, {date}, {return_date}, "
                     "{girandeh}, {company}, {no}, {pasokh}, {mozoh}, {faras}, {olaviat}, {aghdam}, "
                     "{pasokh2}, {zaman_arja}) VALUES (?, ?, 0, ?, ?, ?, ?, '0', '', ?, ?, ?, ?, ?, ?)"),
           {item, context.sanad, who.today, empty_date, text(context.faras), who.company, text(context.mozoh),
            text(who.user_name), QStringLiteral("فوري"),
            kind.reply_lead + words + QString::number(serial) + QStringLiteral(" پاسخ داده شد "), text(reply), now});
    c.exec(db::named(c,
                     u"INSERT INTO {dabir_carbar_control} ({datetime}, {serial}, {name}, {amal}, "
                     "{attach}, {company}) VALUES (?, ?, ?, ?, ?, ?)"),
           {server_now_jalali(c), who.user_serial, text(who.user_name), QStringLiteral("پاسخ"),
            QLatin1Char(' ') + words + kind.audit_serial(context.sanad) + QStringLiteral(" ارسال شده از ") +
                context.faras.trimmed() + kind.audit_tail,
            who.company});
    // The last step: an exception anywhere above leaves the function before the commit.
    tx.commit();
}

}  // namespace documents
