/*
 * Validates and writes everything that leaves a user as a referral or work item. The check
 * functions only test the entries and throw; they are separate calls, and the send functions do
 * not run them. Both sends number their rows and go through refer_item once per recipient, so a
 * document and a work item leave the same pair of linked rows. A report is first turned into a
 * work item and then sent like any other.
 */
#include "office/office_send.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "office/office_kinds.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// A priority of blanks counts as empty, so "  " is stored as the normal priority. Both rows of a
// referral use this function and therefore agree.
QString priority_of(const referral_row& r) {
    const QString p = r.priority.trimmed();
    return p.isEmpty() ? normal_priority() : p;
}

QString action_of(const referral_row& r) {
    const QString a = r.action.trimmed();
    return a.isEmpty() ? for_information() : a;
}

// Call it inside the transaction that inserts the row, so that the number and the row are
// committed together.
qint64 next_inbox(db::connection& c, int company) {
    db::serial_key key;
    key.table = QStringLiteral("dabir_inbox");
    key.company = company;
    return db::next_serial(c, key);
}

// The time is the server's, so rows from different workstations share one clock. The text is cut
// to 500 characters rather than refused, so a long recipient name cannot stop a send.
void usage_row(db::connection& c, const office_context& ctx, const QString& amal, const QString& attach) {
    c.exec(db::named(c,
                     u"INSERT INTO dabir_carbar_control ({datetime}, serial, name, amal, attach, company) VALUES "
                     "(?, ?, ?, ?, ?, ?)"),
           {server_now_jalali(c), ctx.user_serial, stored_text(ctx.user_name), amal, stored_text(attach.left(500)),
            ctx.company});
}

}  // namespace

// The referral row and the inbox row of one recipient, linked by the inbox serial.
qint64 refer_item(db::connection& c, const office_context& ctx, int kind, qint64 number, int radif,
                 const referral_row& r, const QString& subject, bool inbox_time) {
    // Read once, so the referral and the inbox row carry exactly the same time.
    const QString now = server_now_jalali(c).trimmed();
    // The number is needed before the first insert because the referral stores it in `inbox`.
    // Withdrawing an item or marking a message as seen later finds the referral through that
    // column.
    const qint64 inbox = next_inbox(c, ctx.company);
    c.exec(db::named(c,
                     u"INSERT INTO dabir_auto_arja (radif, daftar_num, olaviat, arja_date, mahal, return_date, "
                     "aghdam, pasokh, company, {no}, faras, status, inbox, zaman_arja) VALUES (?, ?, ?, ?, ?, "
                     "?, ?, '', ?, ?, ?, ?, ?, ?)"),
           {radif, number, priority_of(r), stored_text(ctx.today), stored_text(r.recipient.trimmed()), empty_date(),
            action_of(r).left(100), ctx.company, kind, stored_text(ctx.user_name), referred_status(), inbox, now});
    // The action is cut to 1000 characters here but to 100 in the referral row, so the inbox may
    // hold the longer text. The kind is written as text here and as a number there.
    c.exec(db::named(c,
                     u"INSERT INTO dabir_inbox (serial, sanad, radif, {date}, return_date, girandeh, company, "
                     "{no}, pasokh, mozoh, faras, olaviat, aghdam, zaman_arja) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                     "'', ?, ?, ?, ?, ?)"),
           {inbox, number, radif, stored_text(ctx.today), empty_date(), stored_text(r.recipient.trimmed()), ctx.company,
            QString::number(kind), stored_text(subject.trimmed().left(100)), stored_text(ctx.user()), priority_of(r),
            action_of(r).left(1000), inbox_time ? now : QStringLiteral("")});
    return inbox;
}

namespace {

const QString refused_tail = QStringLiteral("\r\r") + u("  ثبت امكان پذير نيست ");

}  // namespace

void check_referral(const QString& date, const QString& subject, const std::vector<referral_row>& rows) {
    // Two tests are needed: an untouched date field holds slashes between blanks, so trimming does
    // not make it empty. The first failure throws, so the user sees one message at a time.
    if (date == empty_date() || date.trimmed().isEmpty())
        throw refusal(u(" تاريخ وارد نشده است ") + QStringLiteral("\r\r") + u("  ثبت امكان پذير نيست"),
                      QStringLiteral("mdate"));
    if (subject.trimmed().isEmpty()) throw refusal(u(" موضوع وارد نشده است ") + refused_tail, QStringLiteral("mmozoh"));
    if (rows.empty()) throw refusal(u(" گيرنده مشخص نشده است ") + refused_tail, QStringLiteral("SSDBGrid1"));
    for (const referral_row& r : rows)
        if (r.recipient.trimmed().isEmpty()) throw refusal(u(" گيرنده مشخص نشده است "));
}

void check_report_referral(const QString& date, const QString& subject, const QString& text,
                           const std::vector<referral_row>& rows) {
    const QString tail = u(" ....  ثبت امكان پذير نيست");
    if (date == empty_date() || date.trimmed().isEmpty())
        throw refusal(u(" تاريخ وارد نشده است") + tail, QStringLiteral("mdate"));
    if (subject.trimmed().isEmpty()) throw refusal(u(" موضوع وارد نشده است") + tail + u(" "), QStringLiteral("mmozoh"));
    // The request text is required here, unlike in check_referral, because it becomes the body of
    // the new work item.
    if (text.trimmed().isEmpty())
        throw refusal(u(" متن درخواست وارد نشده است") + tail + u(" "), QStringLiteral("mattach"));
    if (rows.empty()) throw refusal(u(" رديفهاي ارجاع وارد نشده است") + tail + u(" "), QStringLiteral("SSDBGrid1"));
    for (const referral_row& r : rows)
        if (r.recipient.trimmed().isEmpty()) throw refusal(u(" گيرنده مشخص نشده است "));
}

std::vector<qint64> refer_document(const office_context& ctx, int kind, qint64 serial, const QString& subject,
                                   const std::vector<referral_row>& rows) {
    const item_kind* k = kind_of(kind);
    // A kind without a referral phrase cannot be referred through this function, and a serial of 0
    // or below means there is no saved document.
    if (!k || k->referral_phrase.isEmpty() || serial <= 0) throw refusal(u(" سند فوق توسط كاربران ديگر حذف شده است "));
    // The right is checked here as well as on the button that opened the dialog.
    if (!k->right.isEmpty() && !ctx.rights.contains(k->right))
        throw refusal(u(" امکان ارسال سند به اتوماسيون وجود ندارد ") + QStringLiteral("\r\r") +
                      u("براي انجام اين عمل دسترسي لازم را نداريد"));
    db::connection& c = *ctx.conn;
    std::vector<qint64> out;
    db::transaction t(c);
    // `radif` is the grid position, not a running count. With the rows A, blank, B, the referrals
    // get 0 and 2 while the result holds two serials.
    for (size_t i = 0; i < rows.size(); ++i) {
        const referral_row& r = rows[i];
        if (r.recipient.trimmed().isEmpty()) continue;
        out.push_back(refer_item(c, ctx, kind, serial, int(i), r, subject));
        usage_row(c, ctx, u("ارجاع"),
                  k->referral_phrase + QString::number(serial) + u(" ارجاع به ") + r.recipient.trimmed());
    }
    t.commit();
    return out;
}

attached_file read_attachment(const QString& path, const QString& title) {
    QFile f(path.trimmed());
    // The isFile test turns away folders and missing paths before opening. An empty path fails it
    // too.
    if (!QFileInfo(f).isFile() || !f.open(QIODevice::ReadOnly))
        throw refusal(u(" فايل ") + path.trimmed() + u(" قابل خواندن نيست "));
    return {path.trimmed(), title, f.readAll()};
}

sent_item send_work_item(const office_context& ctx, const work_item& w) {
    db::connection& c = *ctx.conn;
    sent_item out;
    db::transaction t(c);
    db::serial_key key;
    key.table = QStringLiteral("dabir_auto_car");
    key.company = ctx.company;
    // The number comes first because the item, its referrals, usage rows and files all refer to
    // it.
    out.item = db::next_serial(c, key);
    const QString number = QString::number(out.item);
    // Runs before the item row is written; an exception from it abandons the whole send. An empty
    // function is skipped.
    if (w.own_rows) w.own_rows(c, out.item);
    // The item row's subject column holds 40 characters; the inbox rows keep the whole subject.
    c.exec(db::named(c,
                     u"INSERT INTO dabir_auto_car (serial, {date}, mozoh, {attach}, pasokh, faras, company, "
                     "{final}, person_save) VALUES (?, ?, ?, ?, '', ?, ?, 0, ?)"),
           {out.item, stored_text(ctx.today), stored_text(w.subject.trimmed().left(40)),
            stored_text(w.text.trimmed().left(1000)), stored_text(ctx.user()), ctx.company, stored_text(ctx.user())});
    if (!w.closing_log) usage_row(c, ctx, u("درج"), w.insert_log + number);
    for (size_t i = 0; i < w.rows.size(); ++i) {
        const referral_row& r = w.rows[i];
        if (r.recipient.trimmed().isEmpty()) continue;
        // Kind 5 is the code of a work item; the files below are stored under the same code.
        out.inbox.push_back(refer_item(c, ctx, 5, out.item, int(i), r, w.subject, w.inbox_time));
        usage_row(c, ctx, u("ارجاع"), w.refer_log + number + u(" ارجاع به ") + r.recipient.trimmed());
    }
    // The files go into the same transaction, so a request is never left without its files.
    c.exec(QStringLiteral("DELETE FROM data_public WHERE company = ? AND no_sanad = 5 AND sanad = ?"),
           {ctx.company, out.item});
    // `radif` is the file's index from 0, and office_store::work_item_files reads the files back
    // in that order.
    for (size_t i = 0; i < w.files.size(); ++i) {
        const attached_file& f = w.files[i];
        c.exec(
            db::named(c,
                      u"INSERT INTO data_public (no_sanad, sanad, radif, company, {attach}, path, data) VALUES "
                      "(5, ?, ?, ?, ?, ?, ?)"),
            {out.item, int(i), ctx.company, stored_text(f.title.left(1000)), stored_text(f.path.left(1000)), f.data});
    }
    if (w.closing_log) usage_row(c, ctx, u("درج"), w.insert_log + number);
    t.commit();
    return out;
}

sent_item refer_report(const office_context& ctx, const QString& subject, const QString& text,
                       const std::vector<referral_row>& rows, const QString& caption, const QString& page_folder) {
    work_item w;
    w.subject = subject;
    w.text = text;
    w.rows = rows;
    w.insert_log = u(" مديريت گردش كار به شماره سند ");
    w.refer_log = u(" مديريت گردش كار به شماره سند ");
    w.closing_log = true;
    if (!page_folder.isEmpty()) {
        // Pages are numbered in name order, so the names need numbers of equal width: "p10" sorts
        // before "p2", but "p02" before "p10".
        const QFileInfoList pages = QDir(page_folder).entryInfoList(QDir::Files, QDir::Name);
        // Each page is read here, before send_work_item opens its transaction, so an unreadable
        // page stops the send with nothing written. Titles count from 1 while the stored `radif`
        // counts from 0.
        for (int i = 0; i < pages.size(); ++i)
            w.files.push_back(read_attachment(pages[i].absoluteFilePath(),
                                              caption + u(" صفحه ") + QLatin1Char(' ') + QString::number(i + 1)));
    }
    return send_work_item(ctx, w);
}

}  // namespace office
