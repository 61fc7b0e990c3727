/*
 * Applies small writes to one stored return, each going through the same steps: the right is
 * required, a transaction opens, the loaded identity is compared with what is stored, and only
 * then does the update run and commit. Refusals are thrown before any write. A loaded serial of 0
 * means there is nothing to write to, and the call ends quietly. The lookups at the end and the
 * picture read open no transaction.
 */
#include "sales/sale_return_side.h"

#include "documents/document_pictures.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "sales/sale_invoice_store.h"
#include "sales/sale_return_store.h"
#include "sales/sale_return_texts.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

constexpr auto q = &db::quoted;

// Must run inside the caller's transaction and before its first write, since the updates below
// find their rows by serial alone and would otherwise hit whichever return now holds that number.
void check_identity(db::connection& c, int company, const documents::document_identity& loaded) {
    if (!documents::identity_holds(c, sale_return_document_kind(), company, loaded))
        throw refusal(return_texts::changed_by_others);
}

// Inside the transaction: the return is still the one loaded and not final.
void check_picture_write(db::connection& c, int company, const documents::document_identity& loaded) {
    // Identity comes first so that the final flag read next belongs to the return the user loaded.
    check_identity(c, company, loaded);
    // Both kinds draw on one sequence of serials, so kinds 5 and 7 with a serial point to a single
    // return and the caller need not know which kind it is. MAX gives one value over the matching
    // rows, and null when there are none, which reads as 0, not final.
    const QVariant final = c.scalar(
        db::named(
            c, u"SELECT MAX({final}) FROM {sale_book} WHERE {company} = ? AND {no_sanad} IN (?, ?) AND {serial} = ?"),
        {company, sale_return_earlier_kind, sale_return_kind, loaded.serial});
    if (final.toLongLong() == 1) throw refusal(return_texts::final_no_save);
}

}  // namespace

void write_return_control_mark(db::connection& c, int company, const rights_guard& rights,
                               const documents::document_identity& loaded, control_mark mark, bool on) {
    if (loaded.serial == 0) return;
    // The right is looked up under the invoice's document kind, while the identity check uses the
    // return's own kind.
    rights.require(control_mark_right(sale_invoice_document_kind(), mark));
    db::transaction t(c);
    check_identity(c, company, loaded);
    // A column name cannot be a bound value, so %1 is filled with one of two fixed names; a mark
    // other than red selects the green column.
    c.exec(db::named(c, u"UPDATE {sale_book} SET %1 = ? WHERE {company} = ? AND {no_sanad} IN (?, ?) AND {serial} = ?")
               .arg(q(c, mark == control_mark::red ? "control_red" : "control_green")),
           {on ? 1 : 0, company, sale_return_earlier_kind, sale_return_kind, loaded.serial});
    t.commit();
}

void save_return_picture(db::connection& c, int company, const rights_guard& rights,
                         const documents::document_identity& loaded, const QByteArray& image) {
    // Required before the serial test, so a user without the right is refused even when no return
    // is loaded.
    rights.require(u"MENU_SALE_UPDATEABLE"_s);
    if (loaded.serial == 0) return;
    db::transaction t(c);
    check_picture_write(c, company, loaded);
    documents::replace_document_picture(c, company, sale_return_picture_kind, loaded.serial, image);
    t.commit();
}

void delete_return_picture(db::connection& c, int company, const rights_guard& rights,
                           const documents::document_identity& loaded) {
    // The empty image makes the replacement a removal, and the right, identity and final checks
    // apply unchanged.
    save_return_picture(c, company, rights, loaded, QByteArray());
}

std::optional<QByteArray> return_picture(db::connection& c, int company, qint64 serial) {
    return documents::read_document_picture(c, company, sale_return_picture_kind, serial);
}

void write_return_links(db::connection& c, int company, const rights_guard& rights,
                        const documents::document_identity& loaded, qint64 hasab, qint64 sanad_stock) {
    if (loaded.serial == 0) return;
    rights.require(u"MENU_SALE_ARTABAT_UPDATEABLE"_s);
    db::transaction t(c);
    check_identity(c, company, loaded);
    // Only a final return takes the numbers by hand.
    const QVariant final = c.scalar(
        db::named(
            c, u"SELECT MAX({final}) FROM {sale_book} WHERE {company} = ? AND {no_sanad} IN (?, ?) AND {serial} = ?"),
        {company, sale_return_earlier_kind, sale_return_kind, loaded.serial});
    // The opposite condition to the picture writes: here only a final value of 1 goes on to the
    // update.
    if (final.toLongLong() != 1) return;
    c.exec(db::named(c,
                     u"UPDATE {sale_book} SET {hasab} = ?, {sanad_stock} = ? WHERE {company} = ? AND {no_sanad} IN (?, "
                     u"?) AND {serial} = ?"),
           {hasab, sanad_stock, company, sale_return_earlier_kind, sale_return_kind, loaded.serial});
    t.commit();
}

void write_return_pos_nasab(db::connection& c, int company, const rights_guard& rights,
                            const documents::document_identity& loaded, bool pos, bool nasab) {
    if (loaded.serial == 0) return;
    rights.require(u"MENU_SALE_UPDATEABLE"_s);
    db::transaction t(c);
    check_identity(c, company, loaded);
    c.exec(db::named(c,
                     u"UPDATE {sale_book} SET {pos} = ?, {nasab} = ? WHERE {company} = ? AND {no_sanad} IN (?, ?) AND "
                     u"{serial} = ?"),
           {pos ? 1 : 0, nasab ? 1 : 0, company, sale_return_earlier_kind, sale_return_kind, loaded.serial});
    t.commit();
}

bool return_linked_document_exists(db::connection& c, int company, bool voucher, qint64 number) {
    const QString sql = voucher ? u"SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?"_s.arg(q(c, "hasab_sanad"), q(c, "company"),
                                                                                   q(c, "paygir"))
                                : u"SELECT 1 FROM %1 WHERE %2 = ? AND %3 = 1 AND %4 = ?"_s.arg(
                                      q(c, "stock_book"), q(c, "company"), q(c, "no_sanad"), q(c, "serial"));
    // Both statements bind company and then number, so one call serves either; the receipt's kind
    // 1 is fixed in its text.
    return !c.query(sql, {company, number}).empty();
}

}  // namespace sales
