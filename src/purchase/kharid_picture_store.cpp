/*
 * Keeps picture rows under a document's serial and changes them only after the document itself has
 * been checked. The writers share one course: return at once for serial 0, open a transaction, run
 * check_invoice, change rows through delete_rows and insert, commit; a refusal leaves before the
 * commit. The readers ask for no right and open no transaction. The kind argument selects rows of
 * the pictures table, while kind_ names the document whose right and header are checked, so the
 * caller has to pair the two properly.
 */
#include "purchase/kharid_picture_store.h"

#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "purchase/kharid_invoice_record.h"
#include "purchase/kharid_invoice_store.h"
#include "purchase/kharid_invoice_texts.h"

using namespace Qt::StringLiterals;

namespace purchase {

namespace {

// Used both when the loaded identity no longer holds and when the header row is not found.
const QString deleted_meanwhile = u" اين اطلاعات توسط كاربر ديگري حذف شده است "_s;

}  // namespace

// The store keeps only the address of the document kind, so the kind given to either constructor
// must outlive it.
kharid_picture_store::kharid_picture_store(db::connection& c, int company, rights_guard rights)
    : kharid_picture_store(c, company, std::move(rights), kharid_invoice_document_kind()) {}

void kharid_picture_store::check_invoice(const documents::document_identity& loaded) {
    rights_.require(kind_->update_right);
    // A serial alone does not prove it is the same document, since a delete can move another one
    // onto it; so the identity is compared before the header is read by serial.
    if (!documents::identity_holds(c_, *kind_, company_, loaded)) throw refusal(deleted_meanwhile);
    const db::dialect& d = c_.sql();
    const db::quoter q(d);
    // The document's kinds (one, or several sharing a run of serials), bound.
    db::binds b{company_, loaded.serial};
    QStringList marks;
    // A single kind and a list are brought to one form, so that the IN list gets one mark per
    // kind. Two kinds give "?, ?" with the values bound after company and serial, in the order of
    // the text. The list must hold at least one kind.
    const QVariantList kinds = kind_->kind_value.typeId() == QMetaType::QVariantList ? kind_->kind_value.toList()
                                                                                     : QVariantList{kind_->kind_value};
    for (const QVariant& k : kinds) {
        marks << u"?"_s;
        b.push_back(k);
    }
    const db::row_set head = c_.query(db::named(d,
                                                u"SELECT {final}, {control_red}, {control_green} FROM {sale_book} "
                                                u"WHERE {company} = ? AND {serial} = ? AND {no_sanad} IN (%1)")
                                          .arg(marks.join(u", "_s)),
                                      b);
    if (head.empty()) throw refusal(deleted_meanwhile);
    if (head.value_at(0, 0).toLongLong() == 1) throw refusal(texts::final_no_save);
    // Either mark counts, red or green; a null column reads as 0 and so as unmarked.
    const bool marked = head.value_at(0, 1).toLongLong() != 0 || head.value_at(0, 2).toLongLong() != 0;
    if (marked && marks_lock_) {
        // Here control_green is the company's switch, not a document's mark. MAX returns one row
        // even without settings, and its null reads as 0, which locks nothing.
        const QVariant lock = c_.scalar(
            u"SELECT MAX(%1) FROM %2 WHERE %3 = ?"_s.arg(q("control_green"), q("kharid_setup"), q("company")),
            {company_});
        if (lock.toLongLong() == 1) throw refusal(texts::controlled_no_save);
    }
}

namespace {
// Without a radif the ordering makes the first row the one with the lowest number. A row whose
// picture is empty is still returned; only picture treats it as missing.
std::optional<stored_picture> picture_row(db::connection& c, int company, int kind, qint64 serial,
                                          std::optional<int> radif) {
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    QString sql = db::named(
        d, u"SELECT {radif}, {picture} FROM {pictures} WHERE {company} = ? AND {no_sanad} = ? AND {sanad} = ?");
    db::binds b{company, kind, serial};
    if (radif) {
        sql += u" AND %1 = ?"_s.arg(q("radif"));
        b.push_back(*radif);
    }
    sql += u" ORDER BY %1"_s.arg(q("radif"));
    const db::row_set rows = c.query(sql, b);
    if (rows.empty()) return std::nullopt;
    return stored_picture{rows.value_at(0, 0).toInt(), rows.value_at(0, 1).toByteArray()};
}
}  // namespace

// The number is taken literally here: 0 looks for a row numbered 0, not for the first row as in
// picture.
std::optional<stored_picture> kharid_picture_store::row(int kind, qint64 serial, int radif) {
    return picture_row(c_, company_, kind, serial, radif);
}

std::optional<stored_picture> kharid_picture_store::first_row(int kind, qint64 serial) {
    return picture_row(c_, company_, kind, serial, std::nullopt);
}

std::optional<QByteArray> kharid_picture_store::picture(int kind, qint64 serial, int radif) {
    const auto r = picture_row(c_, company_, kind, serial, radif > 0 ? std::optional<int>(radif) : std::nullopt);
    if (!r || r->bytes.isEmpty()) return std::nullopt;
    return r->bytes;
}

// Gives 0 when the kind has no rows, so the first picture that add stores becomes number 1.
int kharid_picture_store::last_radif(int kind, qint64 serial) {
    const db::dialect& d = c_.sql();
    return c_
        .scalar(db::named(d,
                          u"SELECT COALESCE(MAX({radif}), 0) FROM {pictures} WHERE {company} = ? AND {no_sanad} = ? "
                          u"AND {sanad} = ?"),
                {company_, kind, serial})
        .toInt();
}

int kharid_picture_store::count(int kind, qint64 serial) {
    const db::dialect& d = c_.sql();
    const db::quoter q(d);
    return c_
        .scalar(u"SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?"_s.arg(q("pictures"), q("company"),
                                                                                 q("no_sanad"), q("sanad")),
                {company_, kind, serial})
        .toInt();
}

void kharid_picture_store::insert(int kind, qint64 serial, int radif, const QByteArray& image) {
    const db::dialect& d = c_.sql();
    c_.exec(
        db::named(
            d, u"INSERT INTO {pictures} ({no_sanad}, {sanad}, {radif}, {company}, {picture}) VALUES (?, ?, ?, ?, ?)"),
        {kind, serial, radif, company_, image});
}

// Without a radif every row of the kind under this serial goes. It neither checks nor renumbers;
// that is left to the callers, which hold the transaction.
void kharid_picture_store::delete_rows(int kind, qint64 serial, std::optional<int> radif) {
    const db::dialect& d = c_.sql();
    const db::quoter q(d);
    QString sql =
        u"DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?"_s.arg(q("pictures"), q("company"), q("no_sanad"), q("sanad"));
    db::binds b{company_, kind, serial};
    if (radif) {
        sql += u" AND %1 = ?"_s.arg(q("radif"));
        b.push_back(*radif);
    }
    c_.exec(sql, b);
}

void kharid_picture_store::save_only(int kind, const documents::document_identity& loaded, const QByteArray& image) {
    if (loaded.serial == 0) return;
    db::transaction t(c_);
    check_invoice(loaded);
    delete_rows(kind, loaded.serial, std::nullopt);
    if (!image.isEmpty()) insert(kind, loaded.serial, 1, image);
    t.commit();
}

int kharid_picture_store::add(int kind, const documents::document_identity& loaded, const QByteArray& image) {
    if (loaded.serial == 0 || image.isEmpty()) return 0;
    db::transaction t(c_);
    check_invoice(loaded);
    // Read inside the transaction and after the check: with pictures 1 to 3 stored, the new one
    // becomes 4.
    const int radif = last_radif(kind, loaded.serial) + 1;
    insert(kind, loaded.serial, radif, image);
    t.commit();
    return radif;
}

void kharid_picture_store::replace(int kind, const documents::document_identity& loaded, int radif,
                                   const QByteArray& image) {
    if (loaded.serial == 0) return;
    db::transaction t(c_);
    check_invoice(loaded);
    // Deleting first keeps one row per number, and a number that had no row simply gains one.
    delete_rows(kind, loaded.serial, radif);
    if (!image.isEmpty()) insert(kind, loaded.serial, radif, image);
    t.commit();
}

void kharid_picture_store::remove(int kind, const documents::document_identity& loaded, int radif) {
    // Number 0 is a picture not stored yet: nothing to delete and no gap to close.
    if (loaded.serial == 0 || radif < 1) return;
    db::transaction t(c_);
    check_invoice(loaded);
    delete_rows(kind, loaded.serial, radif);
    const db::dialect& d = c_.sql();
    // Closes the gap after the delete: removing 2 from 1, 2, 3, 4 turns 3 into 2 and 4 into 3. Run
    // before the delete, it would put a second row on number 2 and the delete would take both.
    c_.exec(db::named(d,
                      u"UPDATE {pictures} SET {radif} = {radif} - 1 WHERE {company} = ? AND {no_sanad} = ? AND {sanad} "
                      u"= ? AND {radif} > ?"),
            {company_, kind, loaded.serial, radif});
    t.commit();
}

void kharid_picture_store::remove_all(int kind, const documents::document_identity& loaded) {
    if (loaded.serial == 0) return;
    db::transaction t(c_);
    check_invoice(loaded);
    delete_rows(kind, loaded.serial, std::nullopt);
    t.commit();
}

}  // namespace purchase
