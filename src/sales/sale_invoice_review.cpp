/*
 * Writes what follows from looking at a sales invoice: the audit row of a viewing, the two marks,
 * and the answer to a referral. Marks and replies each run in a transaction that first checks the
 * stored state and only then writes. A reply changes the referral, the recipient's cartable item,
 * a new item for the sender and the audit row together, so a referral can't stand as answered
 * while its sender has no message. The checks made here refuse by throwing `refusal` with a text
 * for the user.
 */
#include "sales/sale_invoice_review.h"

#include "documents/referral_check.h"
#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"

namespace sales {

namespace {

const QString cr2 = QStringLiteral("\r\r");
const QString no_save = QStringLiteral("  ثبت امكان پذير نيست");
const QString choose = QStringLiteral(" گزينه تاييد سند و يا عدم تاييد سند بايد انتخاب گردد ");
const QString no_answer = QStringLiteral(" متن پاسخ وارد نشده است ");
const QString changed_by_others =
    QStringLiteral(" سند فوق توسط كاربران ديگر تغيير يافته و يا حذف شده است . لطفا سند را مجددا باز نماييد ");

// Latin-1 decoding suits plain ASCII names of tables and columns; Persian text has to go through
// QStringLiteral.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

// Runs on the caller's connection and opens no transaction of its own, so inside `reply` the row
// is committed together with the other writes. `attach` is cut to 500 characters.
void audit(db::connection& c, const sale_invoice_context& ctx, const QString& action, const QString& attach) {
    c.exec(QStringLiteral("INSERT INTO dabir_carbar_control (%1, serial, name, amal, attach, company) VALUES (?, ?, ?, "
                          "?, ?, ?)")
               .arg(c.sql().quote(n("datetime"))),
           {server_now_jalali(c), ctx.user_serial, ctx.user_name, action, attach.left(500), ctx.company});
}

}  // namespace

// A text that is not a number converts to 0, so an empty `sanad` would match an unsaved invoice,
// whose serial is 0; the last test rules that out.
bool cartable_referral::names_invoice(qint64 invoice_serial) const {
    return cartable_open && no.trimmed() == invoice_referral_kind && sanad.trimmed().toLongLong() == invoice_serial &&
           invoice_serial != 0;
}

bool cartable_referral::can_reply(qint64 invoice_serial) const {
    return (tab == 0 || tab == 3) && names_invoice(invoice_serial);
}

sale_invoice_review::sale_invoice_review(sale_invoice_context ctx) : ctx_(std::move(ctx)) {}

void sale_invoice_review::log_viewing(const cartable_referral& r, qint64 invoice_serial) {
    if (!r.names_invoice(invoice_serial)) return;
    audit(*ctx_.conn, ctx_, QStringLiteral("رويت"),
          QStringLiteral(" فاکتور فروش به شماره سريال ") + r.sanad + QStringLiteral(" ارجاع شده از ") + r.faras);
}

documents::document_identity sale_invoice_review::set_marks(const documents::document_identity& loaded, bool pos,
                                                            bool nasab) {
    ctx_.rights.require(QStringLiteral("MENU_SALE_UPDATEABLE"));
    db::connection& c = *ctx_.conn;
    const documents::document_kind& kind = sale_invoice_document_kind();
    db::transaction tx(c);
    // The marks land only on the invoice the screen shows: another user's delete or move since
    // the load would otherwise put them on whatever invoice now holds the serial.
    if (!documents::identity_holds(c, kind, ctx_.company, loaded)) throw refusal(changed_by_others);
    c.exec(QStringLiteral("UPDATE sale_book SET pos = ?, nasab = ? WHERE company = ? AND no_sanad = 1 AND serial = ?"),
           {pos ? 1 : 0, nasab ? 1 : 0, ctx_.company, loaded.serial});
    // Read before the commit, so the caller gets the identity as this transaction leaves it, not
    // as a later writer does. A further call should pass this one, because `loaded` describes the
    // invoice before the write.
    const documents::document_identity now = documents::read_document_identity(c, kind, ctx_.company, loaded.serial);
    tx.commit();
    return now;
}

void sale_invoice_review::reply(const cartable_referral& r, qint64 invoice_serial, bool approve, bool reject,
                                const QString& answer_text, const QString& today) {
    // `reject` matters only to this test: what gets stored is `approve` alone, as `ok` 1 or 0.
    // Both refusals come before any database access.
    if (!approve && !reject) throw refusal(choose + cr2 + no_save);
    if (answer_text.isEmpty()) throw refusal(no_answer + cr2 + no_save);
    db::connection& c = *ctx_.conn;
    const QString answer = answer_text.trimmed();
    // One reading of the server's clock serves the answered rows and the new message, so they
    // carry the same time.
    const QString now = server_now_jalali(c);
    const QString time = now.trimmed();
    db::transaction tx(c);
    // Only the user the invoice was referred to (or that user's substitute) answers, and only once.
    documents::require_open_referral(c, ctx_.company, r.serial.trimmed().toLongLong(), invoice_serial, 24,
                                     ctx_.user_name);
    c.exec(QStringLiteral("UPDATE dabir_auto_arja SET pasokh = ?, return_date = ?, person_pasokh = ?, zaman_pasokh = ?, "
                          "ok = ? WHERE no = 24 AND company = ? AND inbox = ? AND daftar_num = ?"),
           {answer, today, ctx_.user_name, time, approve ? 1 : 0, ctx_.company, r.serial.trimmed().toLongLong(),
            invoice_serial});
    c.exec(QStringLiteral("UPDATE dabir_inbox SET pasokh = ?, return_date = ?, zaman_pasokh = ?, person_pasokh = ? "
                          "WHERE company = ? AND serial = ?"),
           {answer, today, time, ctx_.user_name, ctx_.company, r.serial.trimmed().toLongLong()});
    // The sender's new item, numbered under the items' lock so that two writers never share one.
    db::serial_key key;
    key.table = n("dabir_inbox");
    key.company = ctx_.company;
    const qint64 item = db::next_serial(c, key);
    // Sender and recipient change places: `r.faras` becomes the receiver (`girandeh`) and the
    // current user the sender (`faras`). The answer goes into `pasokh2`, while `pasokh` and
    // `return_date` start blank because this new item has no answer yet.
    c.exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, radif, %1, return_date, girandeh, company, no, "
                          "pasokh, mozoh, faras, olaviat, aghdam, pasokh2, zaman_arja) VALUES (?, ?, 0, ?, ?, ?, ?, "
                          "'0', '', ?, ?, ?, ?, ?, ?)")
               .arg(c.sql().quote(n("date"))),
           {item, r.sanad.trimmed().toLongLong(), today, QStringLiteral("    /  /  "), r.faras.trimmed(), ctx_.company,
            r.mozoh.trimmed(), ctx_.user_name.trimmed(), QStringLiteral("فوري"),
            QStringLiteral("فاکتور فروش به شماره سريال ") + QString::number(invoice_serial) +
                QStringLiteral(" پاسخ داده شد "),
            answer, time});
    audit(c, ctx_, QStringLiteral("پاسخ"),
          QStringLiteral(" فاکتور فروش به شماره سريال ") + r.sanad + QStringLiteral(" ارسال شده از ") + r.faras);
    tx.commit();
}

}  // namespace sales
