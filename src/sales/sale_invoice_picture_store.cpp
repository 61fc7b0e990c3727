/*
 * Puts and removes the scanned picture of a sales invoice behind one shared gate. The save and the
 * delete both return on serial 0, ask for the right, open a transaction, run check_invoice and
 * then call replace_document_picture, the delete with empty bytes. The check has to run in the
 * same transaction as the write, ahead of it; a refusal is thrown, so control never reaches the
 * commit.
 */
#include "sales/sale_invoice_picture_store.h"

#include "documents/document_pictures.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "sales/sale_invoice_store.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// The query of invoice_picture in sale_invoice_queries.cpp spells out the same 17; if one changes
// without the other, saved pictures are no longer found.
constexpr int invoice_pictures = 17;
const QString deleted_meanwhile = u" اين اطلاعات توسط كاربر ديگري حذف شده است "_s;

// Inside the transaction: the invoice is still the one loaded, not final and not locked by a mark.
void check_invoice(db::connection& c, int company, const documents::document_identity& loaded) {
    if (!documents::identity_holds(c, sale_invoice_document_kind(), company, loaded)) throw refusal(deleted_meanwhile);
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    const db::row_set head = c.query(db::named(d,
                                               u"SELECT {final}, {control_red}, {control_green} FROM {sale_book} WHERE "
                                               u"{no_sanad} = 1 AND {company} = ? AND {serial} = ?"),
                                     {company, loaded.serial});
    if (head.empty()) throw refusal(deleted_meanwhile);
    if (head.value_at(0, 0).toLongLong() == 1) throw refusal(u" سند قطعي شده ميباشد .... ثبت امكان پذير نيست "_s);
    // Either mark is enough and any nonzero number counts: red 0 with green 1 is marked.
    const bool marked = head.value_at(0, 1).toLongLong() != 0 || head.value_at(0, 2).toLongLong() != 0;
    if (marked) {
        const db::row_set setup = c.query(
            u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(q("control_green"), q("sale_setup"), q("company")), {company});
        // Only a stored 1 locks. With no settings row for the company, or another value in it, a
        // marked invoice stays writable.
        if (!setup.empty() && setup.value_at(0, 0).toLongLong() == 1)
            throw refusal(u" سند تاييد كنترل شده است .... ثبت امكان پذير نيست "_s);
    }
}

}  // namespace

// Nothing is written here, so the transaction ends without a commit.
void check_invoice_picture_writable(db::connection& c, int company, const documents::document_identity& loaded) {
    db::transaction t(c);
    check_invoice(c, company, loaded);
}

void save_invoice_picture(db::connection& c, int company, const rights_guard& rights,
                          const documents::document_identity& loaded, const QByteArray& image) {
    // Serial 0 is a silent no-op, decided before the right is asked for.
    if (loaded.serial == 0) return;
    rights.require(u"MENU_SALE_UPDATEABLE"_s);
    db::transaction t(c);
    check_invoice(c, company, loaded);
    documents::replace_document_picture(c, company, invoice_pictures, loaded.serial, image);
    t.commit();
}

void delete_invoice_picture(db::connection& c, int company, const rights_guard& rights,
                            const documents::document_identity& loaded) {
    if (loaded.serial == 0) return;
    rights.require(u"MENU_SALE_UPDATEABLE"_s);
    db::transaction t(c);
    check_invoice(c, company, loaded);
    documents::replace_document_picture(c, company, invoice_pictures, loaded.serial, QByteArray());
    t.commit();
}

}  // namespace sales
