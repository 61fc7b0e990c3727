/*
 * Reads and changes the pictures of a pro-forma in the pictures table: a single picture of its
 * own, and a series of request pictures numbered by radif under a second kind. Each change opens a
 * transaction, calls check_change, does its row work and commits, so a refusal ends it before
 * anything is committed. New request pictures go after the highest number, and a deletion moves
 * the later ones down, which lets the screen step through them by adding or subtracting one. The
 * row helpers neither check nor commit; that is left to the methods that call them.
 */
#include "sales/sale_proforma_pictures.h"

#include "documents/document_identity.h"
#include "documents/document_pictures.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "sales/sale_proforma_store.h"
#include "sales/sale_proforma_texts.h"
#include "sales/sale_settings.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

namespace texts = proforma_texts;

constexpr auto q = &db::quoted;

}  // namespace

sale_proforma_pictures::sale_proforma_pictures(sale_invoice_context ctx) : ctx_(std::move(ctx)) {}

// Call it after opening the transaction and before the first write, so that the check and the
// change belong together. The right comes first, then the comparison with the loaded document,
// then the state of the document.
void sale_proforma_pictures::check_change(const proforma_picture_owner& owner) {
    // Every picture write goes through here, inside its transaction: it needs the right to change
    // sales documents and the pro-forma as it was loaded.
    ctx_.rights.require(u"MENU_SALE_UPDATEABLE"_s);
    db::connection& c = *ctx_.conn;
    if (!documents::identity_holds(c, sale_proforma_document_kind(), ctx_.company, owner.loaded))
        throw refusal(texts::changed_by_others);
    // MAX returns a row even when no header matches; its null then counts as 0, which is not
    // final.
    const QVariant final = c.scalar(
        db::named(c, u"SELECT MAX({final}) FROM {sale_book} WHERE {company} = ? AND {no_sanad} = ? AND {serial} = ?"),
        {ctx_.company, sale_proforma_kind, owner.loaded.serial});
    if (final.toLongLong() == 1) throw refusal(texts::picture_final);
    // The settings are loaded only if the owner carries one of the two control marks. Either mark
    // blocks the change, provided the company's control_green setting is 1.
    if ((owner.control_red || owner.control_green) && load_sale_settings(c, ctx_.company).sale.control_green == 1)
        throw refusal(texts::picture_controlled);
}

std::optional<QByteArray> sale_proforma_pictures::picture(qint64 serial) {
    return documents::read_document_picture(*ctx_.conn, ctx_.company, proforma_picture_kind, serial);
}

// Expects an open transaction and a number that is free for this kind and serial; it does not look
// for an existing row.
void sale_proforma_pictures::insert_row(int kind, qint64 serial, qint64 radif, const QByteArray& image) {
    db::connection& c = *ctx_.conn;
    c.exec(
        db::named(
            c, u"INSERT INTO {pictures} ({no_sanad}, {sanad}, {radif}, {company}, {picture}) VALUES (?, ?, ?, ?, ?)"),
        {kind, serial, radif, ctx_.company, image});
}

void sale_proforma_pictures::save_picture(const proforma_picture_owner& owner, const QByteArray& image) {
    // Serial 0 stands for a pro-forma not saved yet: there is no number to file a picture under,
    // so the call ends quietly.
    if (owner.loaded.serial == 0) return;
    db::connection& c = *ctx_.conn;
    db::transaction t(c);
    check_change(owner);
    documents::replace_document_picture(c, ctx_.company, proforma_picture_kind, owner.loaded.serial, image);
    t.commit();
}

void sale_proforma_pictures::delete_picture(const proforma_picture_owner& owner) {
    // Removing is a replacement by an empty image, and so passes the same checks in the same
    // transaction.
    save_picture(owner, QByteArray());
}

std::optional<numbered_picture> sale_proforma_pictures::request_row(qint64 serial, qint64 radif) {
    db::connection& c = *ctx_.conn;
    // The picture is column 0 and the number column 1, while numbered_picture takes the number
    // first; the indexes below depend on the order of the SELECT.
    const db::row_set r = c.query(c.sql().limit(db::named(c,
                                                          u"SELECT {picture}, {radif} FROM {pictures} WHERE {no_sanad} "
                                                          u"= ? AND {sanad} = ? AND {company} = ? AND {radif} = ?"),
                                                1),
                                  {proforma_request_picture_kind, serial, ctx_.company, radif});
    if (r.empty()) return std::nullopt;
    return numbered_picture{r.value_at(0, 1).toLongLong(), r.value_at(0, 0).toByteArray()};
}

// Beyond the end it returns the last picture again: with pictures 1 to 3 and current 3, number 4
// is not found, MAX gives 3 and picture 3 comes back. With current 0 it starts at the first. No
// result means that there are no pictures or that the one found has no bytes.
std::optional<numbered_picture> sale_proforma_pictures::next_request_picture(qint64 serial, qint64 current) {
    std::optional<numbered_picture> p = request_row(serial, current + 1);
    if (!p) {
        db::connection& c = *ctx_.conn;
        const QVariant last = c.scalar(
            db::named(c, u"SELECT MAX({radif}) FROM {pictures} WHERE {no_sanad} = ? AND {sanad} = ? AND {company} = ?"),
            {proforma_request_picture_kind, serial, ctx_.company});
        if (last.isNull()) return std::nullopt;
        p = request_row(serial, last.toLongLong());
    }
    if (!p || p->bytes.isEmpty()) return std::nullopt;
    return p;
}

// Has no fallback as the forward step has: from 2 it goes to 1, and from 1 or below there is
// nothing before it.
std::optional<numbered_picture> sale_proforma_pictures::previous_request_picture(qint64 serial, qint64 current) {
    if (current <= 1) return std::nullopt;
    std::optional<numbered_picture> p = request_row(serial, current - 1);
    if (!p || p->bytes.isEmpty()) return std::nullopt;
    return p;
}

qint64 sale_proforma_pictures::request_picture_count(qint64 serial) {
    db::connection& c = *ctx_.conn;
    return c
        .scalar(u"SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?"_s.arg(q(c, "pictures"), q(c, "no_sanad"),
                                                                                    q(c, "sanad"), q(c, "company")),
                {proforma_request_picture_kind, serial, ctx_.company})
        .toLongLong();
}

// Returns the number given to the picture, or 0 when nothing was stored because the pro-forma has
// no serial or the image is empty.
qint64 sale_proforma_pictures::add_request_picture(const proforma_picture_owner& owner, const QByteArray& image) {
    if (owner.loaded.serial == 0 || image.isEmpty()) return 0;
    db::connection& c = *ctx_.conn;
    db::transaction t(c);
    check_change(owner);
    // With no pictures yet, MAX is null and reads as 0, so the first one gets number 1. The number
    // is taken inside the transaction that also inserts the row.
    const qint64 radif =
        c.scalar(db::named(
                     c, u"SELECT MAX({radif}) FROM {pictures} WHERE {no_sanad} = ? AND {sanad} = ? AND {company} = ?"),
                 {proforma_request_picture_kind, owner.loaded.serial, ctx_.company})
            .toLongLong() +
        1;
    insert_row(proforma_request_picture_kind, owner.loaded.serial, radif, image);
    t.commit();
    return radif;
}

// Leaves a gap in the numbers. delete_request_picture closes it, and replace_request_picture fills
// it again with the new image.
void sale_proforma_pictures::remove_request_row(qint64 serial, qint64 radif) {
    db::connection& c = *ctx_.conn;
    c.exec(
        db::named(c, u"DELETE FROM {pictures} WHERE {no_sanad} = ? AND {sanad} = ? AND {company} = ? AND {radif} = ?"),
        {proforma_request_picture_kind, serial, ctx_.company, radif});
}

void sale_proforma_pictures::replace_request_picture(const proforma_picture_owner& owner, qint64 radif,
                                                     const QByteArray& image) {
    if (owner.loaded.serial == 0) return;
    // Handed over before a transaction is opened here, because delete_request_picture opens its
    // own.
    if (image.isEmpty()) {
        delete_request_picture(owner, radif);
        return;
    }
    db::transaction t(*ctx_.conn);
    check_change(owner);
    // The old row goes first and the new one takes the same number, so the other pictures keep
    // their places. The shared transaction prevents a failed insert from costing the old picture.
    remove_request_row(owner.loaded.serial, radif);
    insert_row(proforma_request_picture_kind, owner.loaded.serial, radif, image);
    t.commit();
}

qint64 sale_proforma_pictures::delete_request_picture(const proforma_picture_owner& owner, qint64 radif) {
    if (owner.loaded.serial == 0) return 0;
    db::connection& c = *ctx_.conn;
    db::transaction t(c);
    check_change(owner);
    remove_request_row(owner.loaded.serial, radif);
    // Closes the gap: after deleting 2 from 1, 2, 3, 4, the old 3 becomes 2 and the old 4 becomes
    // 3. The row must be gone before this runs, or two pictures would share number 2.
    c.exec(db::named(c,
                     u"UPDATE {pictures} SET {radif} = {radif} - 1 WHERE {no_sanad} = ? AND {sanad} = ? AND {company} "
                     u"= ? AND {radif} > ?"),
           {proforma_request_picture_kind, owner.loaded.serial, ctx_.company, radif});
    // Counted before the commit on the same connection, so it already reflects the deletion; in
    // the example above it gives 3, which is also the highest number left.
    const qint64 left = request_picture_count(owner.loaded.serial);
    t.commit();
    return left;
}

}  // namespace sales
