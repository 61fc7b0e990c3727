/*
 * Updates single groups of columns in a stored header row: a control mark, the taxpayer fields, or
 * a voucher or stock slip number. Each write requires its right before it opens a transaction,
 * then confirms inside the transaction that the loaded identity still holds, and then updates by
 * company, kind and serial. That order matters because a serial can pass to another invoice after
 * a delete, so the serial alone does not prove that the row is the one on screen. A refusal is
 * thrown before the commit.
 */
#include "sales/sale_invoice_header_writes.h"

#include "documents/audit_number.h"
#include "documents/document_audit.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_store.h"
#include "sales/sale_invoice_store_texts.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

const QString deleted_meanwhile = u" اين اطلاعات توسط كاربر ديگري حذف شده است "_s;
const QString no_serial = u" شماره سريال فاکتور مشخص نشده است "_s;
const QString no_save = u"ذخيره امکان پذير نيست  "_s;
const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

// A trimmed text that binds as text even when empty (a null string would bind as NULL).
QString text(const QString& v) {
    const QString t = v.trimmed();
    return t.isNull() ? u""_s : t;
}

void check_identity(db::connection& c, int company, const documents::document_identity& loaded) {
    if (!documents::identity_holds(c, sale_invoice_document_kind(), company, loaded)) throw refusal(deleted_meanwhile);
}

}  // namespace

QString control_mark_right(const documents::document_kind& kind, control_mark mark) {
    // Keeps the first two parts of the update right, so MENU_SALE_UPDATEABLE gives MENU_SALE and
    // then MENU_SALE_CONTROL_RED. A book name with an underscore of its own would be cut short
    // here.
    return kind.update_right.section(u'_', 0, 1) + (mark == control_mark::red ? u"_CONTROL_RED"_s : u"_CONTROL_GREEN"_s);
}

void write_control_mark(db::connection& c, int company, const rights_guard& rights,
                        const documents::document_identity& loaded, control_mark mark, bool on) {
    write_control_mark(c, company, rights, sale_invoice_document_kind(), loaded, mark, on);
}

void write_control_mark(db::connection& c, int company, const rights_guard& rights, const documents::document_kind& kind,
                        const documents::document_identity& loaded, control_mark mark, bool on) {
    // A serial of 0 means there is no stored row to mark, so the call ends quietly, before the
    // right is even asked for.
    if (loaded.serial == 0) return;
    rights.require(control_mark_right(kind, mark));
    db::transaction t(c);
    if (!documents::identity_holds(c, kind, company, loaded)) throw refusal(deleted_meanwhile);
    const QString column = mark == control_mark::red ? u"control_red"_s : u"control_green"_s;
    // A kind may stand for several kind values (one series over two kinds of return).
    db::binds b{on ? 1 : 0};
    // equals_any adds its kind values to `b`, so this call must stay between the mark's value and
    // the company: the binds have to follow the order of the question marks in the UPDATE.
    const QString of_kind = db::equals_any(c.sql(), c.sql().quote(kind.kind_column), kind.kind_value, b);
    b.push_back(company);
    b.push_back(loaded.serial);
    c.exec(db::named(c, u"UPDATE %1 SET %2 = ? WHERE %3 AND {company} = ? AND {serial} = ?")
               .arg(c.sql().quote(kind.header_table), c.sql().quote(column), of_kind),
           b);
    t.commit();
}

QString stored_branch(const QString& typed) {
    QString b = typed;
    b.remove(u' ');
    // "12" becomes "0012" and an empty branch "0000"; a text longer than four characters is kept
    // whole, as rightJustified does not truncate by default.
    return b.rightJustified(4, u'0');
}

void save_taxpayer_fields(const sale_invoice_context& ctx, const documents::document_identity& loaded,
                          const QString& loaded_taxid, const taxpayer_fields& f) {
    ctx.rights.require(u"MENU_SALE_UPDATEABLE"_s);
    db::connection& c = *ctx.conn;
    const int company = ctx.company;
    if (loaded.serial == 0) throw refusal(no_serial + u"\n\r\n\r"_s + no_save, u"mtaxid"_s);
    QString cash_text = f.pish_par.trimmed();
    cash_text.remove(u',');
    qint64 cash = 0;
    if (!cash_text.isEmpty()) {
        bool ok = false;
        const double v = cash_text.toDouble(&ok);
        if (!ok) throw refusal(invalid_text, u"MPISH_PAR"_s);
        // Rounds halves away from zero, since the cast alone would drop the fraction: "1,250.5"
        // becomes 1251 and "-2.5" becomes -3. An empty amount never gets here and stays 0.
        cash = qint64(v < 0 ? v - 0.5 : v + 0.5);
    }
    const QString taxid = f.taxid.trimmed();
    const db::quoter q(c);
    db::transaction t(c);
    check_identity(c, company, loaded);
    // An unchanged number is not looked up again, so a duplicate already stored does not block a
    // change to the other fields.
    if (!taxid.isEmpty() && taxid != loaded_taxid.trimmed()) {
        const db::row_set other = c.query(db::named(c,
                                                    u"SELECT {serial} FROM {sale_book} WHERE {no_sanad} = 1 AND "
                                                    u"{company} = ? AND {taxid} = ? AND {serial} <> ?"),
                                          {company, taxid, loaded.serial});
        if (!other.empty())
            throw refusal(store_texts::duplicate_taxid + other.value_at(0, u"serial"_s).toString().trimmed(),
                          u"mtaxid"_s);
    }
    c.exec(db::named(c,
                     u"UPDATE {sale_book} SET {tasviyeh} = ?, {pish_par} = ?, {inp} = ?, {inty} = ?, {taxid} = ?, "
                     u"{shoab} = ?, {tax_gharar} = ?, {ins} = ? ") +
               u"WHERE %1 = 1 AND %2 = ? AND %3 = ?"_s.arg(q(u"no_sanad"_s), q(u"company"_s), q(u"serial"_s)),
           {text(f.tasviyeh), cash, text(f.inp), text(f.inty), text(taxid), stored_branch(f.shoab), text(f.tax_gharar),
            text(f.ins), company, loaded.serial});
    t.commit();
}

void write_invoice_link(const sale_invoice_context& ctx, const documents::document_identity& loaded, bool voucher,
                        qint64 value) {
    if (loaded.serial == 0) return;
    ctx.rights.require(u"MENU_SALE_ARTABAT_UPDATEABLE"_s);
    db::connection& c = *ctx.conn;
    const int company = ctx.company;
    const QString column = voucher ? u"hasab"_s : u"sanad_stock"_s;
    // 0 skips the lookup because it names no document; it removes the link.
    if (value != 0 && !linked_document_exists(c, company, voucher, value))
        throw refusal(u" اين شماره سند وجود ندارد "_s, voucher ? u"MHASAB"_s : u"msanad_stock"_s);
    db::transaction t(c);
    db::row_set stored;
    // The identity check also fills `stored`, and the reads of row 0 below rely on it not being
    // empty.
    if (!documents::identity_holds(c, sale_invoice_document_kind(), company, loaded, &stored) || stored.empty())
        throw refusal(deleted_meanwhile);
    // Only a final invoice takes the number by hand.
    if (stored.value_at(0, u"final"_s).toLongLong() != 1) return;
    const qint64 before = stored.value_at(0, column).toLongLong();
    // Typing the same number again writes neither the row nor an audit entry.
    if (before == value) return;
    c.exec(db::named(c, u"UPDATE {sale_book} SET %1 = ? WHERE {no_sanad} = 1 AND {company} = ? AND {serial} = ?")
               .arg(c.sql().quote(column)),
           {value, company, loaded.serial});
    // Written before the commit so that the link and its audit row are stored together. The text
    // ends, for example, in " hasab: 0 > 57".
    documents::write_document_audit(c, sale_invoice_document_kind(),
                                    documents::document_actor{company, ctx.user_serial, ctx.user_name},
                                    documents::amal::update,
                                    store_texts::audit_invoice + documents::audit_number(loaded.serial) +
                                        u" %1: %2 > %3"_s.arg(column).arg(before).arg(value));
    t.commit();
}

}  // namespace sales
