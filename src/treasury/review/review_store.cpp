#include "treasury/review/review_store.h"

#include "documents/document_audit.h"
#include "documents/document_identity.h"
#include "documents/referral_check.h"
#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace treasury {

namespace {

QString n(const char* s) {
    return QString::fromUtf8(s);
}

const QString refused_tail = QStringLiteral("\r\r") + QStringLiteral("  ثبت امكان پذير نيست");

}  // namespace

const review_kind& review_kind_of(int kind) {
    static const review_kind kinds[] = {
        {1, n("nagad_sanad_res_nagad_view"), n("دريافت نقدي"), 14, n("سند دريافت نقدي به شماره سريال ")},
        {2, n("nagad_sanad_pay_nagad_view"), n("پرداخت نقدي"), 15, n("سند پرداخت نقدي به شماره سريال ")},
        {3, n("nagad_sanad_res_check_view"), n("دريافت چک"), 16, n("سند دريافت چک به شماره سريال ")},
        {4, n("nagad_sanad_pay_check_view"), n("پرداخت چک"), 17, n("سند پرداخت چک به شماره سريال ")},
    };
    return kinds[std::clamp(kind, 1, 4) - 1];
}

review_context& pending_review_context() {
    static review_context context;
    return context;
}

review_store::review_store(treasury_context ctx) : ctx_(std::move(ctx)) {}

void review_store::reply(int kind, const review_context& context, qint64 shown_serial, const review_reply& r) {
    const review_kind& k = review_kind_of(kind);
    // A reply needs the cartable row of this very document.
    if (context.empty() || context.document != shown_serial || context.kind_text.trimmed() != k.kind_text)
        throw refusal(n(" سند فوق توسط كاربران ديگر حذف شده است "));
    if (!r.approved && !r.rejected)
        throw refusal(n(" گزينه تاييد سند و يا عدم تاييد سند بايد انتخاب گردد ") + refused_tail);
    if (r.answer.isEmpty()) throw refusal(n(" متن پاسخ وارد نشده است ") + refused_tail);
    db::connection& c = *ctx_.conn;
    const QString answer = r.answer.trimmed().left(500);
    const QString today = r.today;
    db::transaction t(c);
    // Only the user the document went to, or that user's substitute, answers it, and only once.
    documents::require_open_referral(c, ctx_.company, context.inbox, shown_serial, k.referral, ctx_.user_name);
    const QString now = server_now_jalali(c).trimmed();
    c.exec(n("UPDATE dabir_inbox SET pasokh = ?, return_date = ?, zaman_pasokh = ?, person_pasokh = ? WHERE "
             "company = ? AND serial = ?"),
           {answer, today, now, ctx_.user_name, ctx_.company, context.inbox});
    c.exec(db::named(
               c,
               u"UPDATE dabir_auto_arja SET pasokh = ?, return_date = ?, person_pasokh = ?, zaman_pasokh = ?, ok = ? "
               "WHERE company = ? AND {no} = ? AND inbox = ? AND daftar_num = ?"),
           {answer, today, ctx_.user_name, now, r.approved ? 1 : 0, ctx_.company, k.referral, context.inbox,
            shown_serial});
    // The message back is numbered under the lock of the company's cartable rows.
    db::serial_key key;
    key.table = n("dabir_inbox");
    key.company = ctx_.company;
    const qint64 serial = db::next_serial(c, key);
    c.exec(db::named(
               c,
               u"INSERT INTO dabir_inbox (serial, sanad, radif, {date}, return_date, girandeh, company, {no}, pasokh, "
               "mozoh, faras, olaviat, aghdam, pasokh2, zaman_arja) VALUES (?, ?, 0, ?, ?, ?, ?, '0', '', ?, ?, ?, ?, "
               "?, ?)"),
           {serial, shown_serial, today, QStringLiteral("    /  /  "), context.sender.trimmed(), ctx_.company,
            context.subject.trimmed(), ctx_.user_name.trimmed(), n("فوري"),
            k.words + QString::number(shown_serial) + n(" پاسخ داده شد "), answer, now});
    c.exec(
        db::named(
            c,
            u"INSERT INTO dabir_carbar_control ({datetime}, serial, name, amal, attach, company) VALUES (?, ?, ?, ?, "
            "?, ?)"),
        {server_now_jalali(c), ctx_.user_serial, ctx_.user_name, n("پاسخ"),
         QLatin1Char(' ') + k.words + QString::number(shown_serial) + n(" ارسال شده از ") + context.sender.trimmed(),
         ctx_.company});
    t.commit();
}

void review_store::log_viewing(int kind, const QString& kind_text, qint64 document, const QString& sender,
                               qint64 shown_serial) {
    const review_kind& k = review_kind_of(kind);
    if (shown_serial == 0 || document != shown_serial || kind_text.trimmed() != k.kind_text) return;
    db::connection& c = *ctx_.conn;
    c.exec(
        db::named(
            c,
            u"INSERT INTO dabir_carbar_control ({datetime}, serial, name, amal, attach, company) VALUES (?, ?, ?, ?, "
            "?, ?)"),
        {server_now_jalali(c), ctx_.user_serial, ctx_.user_name, n("رويت"),
         // The referred serial is written as the cartable hands it on, after a blank of its own.
         (QLatin1Char(' ') + k.words + QLatin1Char(' ') + QString::number(shown_serial) + n(" ارجاع شده از ") +
          sender.trimmed())
             .left(500),
         ctx_.company});
}

void review_store::set_mark(int kind, const documents::document_identity& loaded, const QString& column, bool on) {
    // The column comes from this fixed list, never from the caller's text.
    static const QStringList marks{QStringLiteral("control_red"), QStringLiteral("control_green"),
                                   QStringLiteral("tahvil")};
    if (!marks.contains(column) || (column == QLatin1String("tahvil") && kind != cheque_payment_kind)) return;
    if (loaded.serial == 0) return;
    // Each mark is set by the user who holds its right, the delivery by one who may change
    // treasury documents; none is locked by the document being final.
    if (column == QLatin1String("control_red")) {
        ctx_.rights.require(QStringLiteral("MENU_NAGAD_CONTROL_RED"));
    } else if (column == QLatin1String("control_green")) {
        ctx_.rights.require(QStringLiteral("MENU_NAGAD_CONTROL_GREEN"));
    } else {
        ctx_.rights.require(QStringLiteral("MENU_NAGAD_UPDATEABLE"));
    }
    db::connection& c = *ctx_.conn;
    const documents::document_kind& doc_kind =
        kind == cheque_receipt_kind || kind == cheque_payment_kind ? cheque_document_kind(kind) : cash_document_kind(kind);
    db::transaction t(c);
    // Under the kind's lock the serial still names the document the screen shows: after another
    // user's delete renumbered the later documents it names the next one, which is not marked.
    db::row_set header;
    if (!documents::identity_holds(c, doc_kind, ctx_.company, loaded, &header) || header.empty())
        throw refusal(n(" سند فوق توسط كاربران ديگر حذف شده است "));
    const qint64 before = header.value_at(0, header.column_index(column)).toLongLong();
    c.exec(QStringLiteral("UPDATE nagad_sanad SET %1 = ? WHERE company = ? AND no_sanad = ? AND serial = ?").arg(column),
           {on ? 1 : 0, ctx_.company, kind, loaded.serial});
    // The mark is kept in the document's audit as its other changes are.
    const documents::document_actor who{ctx_.company, ctx_.user_serial, ctx_.user_name};
    documents::write_document_audit(c, doc_kind, who, documents::amal::update,
                                    (review_kind_of(kind).words + QString::number(loaded.serial) +
                                     QStringLiteral(" %1: %2 > %3").arg(column).arg(before).arg(on ? 1 : 0)));
    t.commit();
}

}  // namespace treasury
