/*
 * Reads and writes the picture rows of service documents, addressed by company, kind code,
 * document number and page. Each public write returns early when there is no document number,
 * opens a transaction, runs `check`, changes rows through the private helpers and commits last. An
 * exception on the way therefore leaves before the commit. The reading methods make none of these
 * checks.
 */
#include "sales/services/service_picture_store.h"

#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "sales/services/service_kinds.h"
#include "sales/services/service_texts.h"

namespace services {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

QByteArray service_picture_store::load(int kind, qint64 sanad, qint64 radif) {
    const db::dialect& d = c_.sql();
    const db::row_set r = c_.query(
        db::named(
            d,
            u"SELECT {picture} FROM {pictures} WHERE {company} = ? AND {no_sanad} = ? AND {sanad} = ? AND {radif} = ?"),
        {company_, kind, sanad, radif});
    // No row and a row with an empty picture look the same to the caller: both give an empty
    // array.
    return r.empty() ? QByteArray() : r.value_at(0, 0).toByteArray();
}

qint64 service_picture_store::last_page(qint64 sheet) {
    const db::dialect& d = c_.sql();
    // MAX over no rows is NULL, which converts to 0. `add_page` relies on that to number the first
    // page 1.
    return c_
        .scalar(
            db::named(d, u"SELECT MAX({radif}) FROM {pictures} WHERE {company} = ? AND {no_sanad} = ? AND {sanad} = ?"),
            {company_, sheet_request_picture_code, sheet})
        .toLongLong();
}

void service_picture_store::check(int kind, const documents::document_identity& loaded) {
    // Any code other than the request's counts as a sheet, so 79 and 80 both take the sheet's
    // right, identity and final test.
    const bool sheet = kind != request_picture_code;
    const documents::document_kind& doc = sheet ? service_sheet_kind() : service_request_kind();
    rights_.require(doc.update_right);
    // The identity is tested before the final flag is read. After a renumbering the same number
    // may belong to another sheet, and the flag would then be that sheet's.
    if (!documents::identity_holds(c_, doc, company_, loaded)) throw refusal(texts::deleted_by_others_short);
    if (!sheet) return;
    const db::dialect& d = c_.sql();
    const bool final = c_.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                     .arg(d.quote(n("final")), d.quote(n("sale_pas_barg")), d.quote(n("company")),
                                          d.quote(n("serial"))),
                                 {company_, loaded.serial})
                           .toInt() == 1;
    if (final) throw refusal(texts::final_no_save);
}

void service_picture_store::delete_rows(int kind, qint64 sanad, qint64 radif) {
    const db::dialect& d = c_.sql();
    QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                      .arg(d.quote(n("pictures")), d.quote(n("company")), d.quote(n("no_sanad")), d.quote(n("sanad")));
    db::binds values{company_, kind, sanad};
    // Pages start at 1, which leaves 0, the default, free to mean every page of the kind. The
    // extra condition and its value are added together to keep the placeholders and binds in step.
    if (radif > 0) {
        sql += QStringLiteral(" AND %1 = ?").arg(d.quote(n("radif")));
        values.push_back(radif);
    }
    c_.exec(sql, values);
}

void service_picture_store::insert(int kind, qint64 sanad, qint64 radif, const QByteArray& bytes) {
    const db::dialect& d = c_.sql();
    c_.exec(
        db::named(
            d, u"INSERT INTO {pictures} ({no_sanad}, {sanad}, {radif}, {company}, {picture}) VALUES (?, ?, ?, ?, ?)"),
        {kind, sanad, radif, company_, bytes});
}

void service_picture_store::replace(int kind, const documents::document_identity& loaded, const QByteArray& bytes) {
    if (loaded.serial == 0) return;
    db::transaction t(c_);
    check(kind, loaded);
    // No page is passed, so every row of the kind goes before the new one is written as page 1.
    // This suits codes 78 and 79, which have one picture; with 80 it would drop all the sheet's
    // pages.
    delete_rows(kind, loaded.serial);
    if (!bytes.isEmpty()) insert(kind, loaded.serial, 1, bytes);
    t.commit();
}

void service_picture_store::remove_all(int kind, const documents::document_identity& loaded) {
    if (loaded.serial == 0) return;
    db::transaction t(c_);
    check(kind, loaded);
    delete_rows(kind, loaded.serial);
    t.commit();
}

qint64 service_picture_store::add_page(const documents::document_identity& sheet, const QByteArray& bytes) {
    if (sheet.serial == 0 || bytes.isEmpty()) return 0;
    db::transaction t(c_);
    check(sheet_request_picture_code, sheet);
    // The number is taken inside the transaction and after the check: with pages 1 to 3 stored,
    // the new one becomes 4.
    const qint64 page = last_page(sheet.serial) + 1;
    insert(sheet_request_picture_code, sheet.serial, page, bytes);
    t.commit();
    return page;
}

void service_picture_store::replace_page(const documents::document_identity& sheet, qint64 page,
                                         const QByteArray& bytes) {
    if (sheet.serial == 0 || page <= 0) return;
    db::transaction t(c_);
    check(sheet_request_picture_code, sheet);
    delete_rows(sheet_request_picture_code, sheet.serial, page);
    if (!bytes.isEmpty()) insert(sheet_request_picture_code, sheet.serial, page, bytes);
    t.commit();
}

qint64 service_picture_store::remove_page(const documents::document_identity& sheet, qint64 page) {
    if (sheet.serial == 0 || page <= 0) return 0;
    {
        db::transaction t(c_);
        check(sheet_request_picture_code, sheet);
        // The delete must come before the shift. If page 3 were moved to 2 first, it would share
        // that number with the page being removed and be deleted with it.
        delete_rows(sheet_request_picture_code, sheet.serial, page);
        const db::dialect& d = c_.sql();
        c_.exec(db::named(d,
                          u"UPDATE {pictures} SET {radif} = {radif} - 1 WHERE {company} = ? AND {no_sanad} = ? AND "
                          u"{sanad} = ? AND {radif} > ?"),
                {company_, sheet_request_picture_code, sheet.serial, page});
        t.commit();
    }
    // Read after the commit, so it counts the shifted pages. Removing 2 of 4 leaves 3 pages and
    // returns 2, now the former page 3; removing 4 of 4 returns 3; removing the only page returns
    // 0.
    const qint64 last = last_page(sheet.serial);
    return page <= last ? page : last;
}

}  // namespace services
