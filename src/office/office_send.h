#pragma once

// What the office automation writes when something is sent: the referral of a saved document
// (one referral, inbox and usage row per recipient), and the work item that requests, internal
// messages and referred reports become (the item row, its referrals, inbox rows, usage rows and
// attached files). Each send is one transaction: a failure leaves nothing behind. Serials are
// taken under the numbering lock, so two users sending at once never share a number.

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "office/office_store.h"

namespace office {

// A text as it is written: never NULL, an empty text stays empty.
inline QString stored_text(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

// One row of a referral grid.
struct referral_row {
    QString priority;   // "عادي" / "فوري"; empty: "عادي"
    QString recipient;  // a user's name; empty rows are skipped (they keep their position)
    QString action;     // empty: "ارسال جهت اطلاع"
};

// The checks before a referral is sent, with their messages (the date, the subject, the rows).
// Throws refusal with the control to focus.
void check_referral(const QString& date, const QString& subject, const std::vector<referral_row>& rows);

// The referral row and the inbox row of one recipient of an item of `kind` numbered `number`,
// inside the caller's transaction; returns the inbox serial. Both rows take the server's time as
// the referral time, the inbox row only with `inbox_time`.
qint64 refer_item(db::connection& c, const office_context& ctx, int kind, qint64 number, int radif,
                  const referral_row& r, const QString& subject, bool inbox_time = true);

// The checks of the report referral: date, subject, request text, rows.
void check_report_referral(const QString& date, const QString& subject, const QString& text,
                           const std::vector<referral_row>& rows);

// Refers a saved document of `kind` (13 to 29) to the recipients. Refuses without the send
// right of the kind's area. Returns the inbox serials written, in grid order.
std::vector<qint64> refer_document(const office_context& ctx, int kind, qint64 serial, const QString& subject,
                                   const std::vector<referral_row>& rows);

// A file that goes with a work item: its bytes are read before the send begins.
struct attached_file {
    QString path;
    QString title;  // `attach` of its `data_public` row
    QByteArray data;
};
// Reads the file whole; throws refusal " فايل قابل خواندن نيست " when it cannot be read.
attached_file read_attachment(const QString& path, const QString& title);

// A work item (`dabir_auto_car`, kind 5) referred to the grid's recipients.
struct work_item {
    QString subject;  // `mozoh`
    QString text;     // `attach`: the request or message text
    std::vector<referral_row> rows;
    std::vector<attached_file> files;
    // The usage texts: written after the item ("درج") and per recipient ("ارجاع"), each
    // followed by the item's number (and " ارجاع به " with the recipient).
    QString insert_log;
    QString refer_log;
    bool closing_log = false;  // the "درج" row comes after the referrals instead of before
    bool inbox_time = true;    // the inbox rows take the referral time (`zaman_arja`) too
    // The kind's own row (a request table), written inside the same transaction with the item's
    // number; may be empty.
    std::function<void(db::connection&, qint64 item)> own_rows;
};

struct sent_item {
    qint64 item = 0;
    std::vector<qint64> inbox;  // per recipient, in grid order
};

sent_item send_work_item(const office_context& ctx, const work_item& w);

// Refers a printed report as a new work item: its pages (the files of `page_folder`, by name)
// go with it, titled with the report's caption and the page number.
sent_item refer_report(const office_context& ctx, const QString& subject, const QString& text,
                       const std::vector<referral_row>& rows, const QString& caption, const QString& page_folder);

}  // namespace office
