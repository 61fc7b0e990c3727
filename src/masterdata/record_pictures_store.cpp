/*
 * Reads and changes the pictures of one record, which the statements find by company, kind and
 * trimmed code. The changing methods first require the right, then work inside a transaction whose
 * commit is their last database step, so an exception on the way leaves the table as it was.
 * Adding and removing both go through the same numbering key, because both depend on the current
 * highest number.
 */
#include "masterdata/record_pictures_store.h"

#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace masterdata {

namespace {
constexpr auto q = &db::quoted;

// A record's pictures are numbered by `radif` per company, kind and record code.
db::serial_key picture_numbers(int company, int kind, const QString& code) {
    // The key has to name the same columns and use the same trimmed code as the statements below.
    // With an untrimmed code, "12 " and "12" would be numbered separately although their rows
    // belong to one record.
    db::serial_key k;
    k.table = QStringLiteral("pictures");
    k.company = company;
    k.kind_column = QStringLiteral("no_sanad");
    k.kind = kind;
    k.serial_column = QStringLiteral("radif");
    k.record_column = QStringLiteral("number");
    k.record = code.trimmed();
    return k;
}
}  // namespace

std::optional<QByteArray> record_pictures_store::picture(const QString& code, int radif) {
    db::connection& cn = c();
    db::row_set r = cn.query(cn.sql().limit(db::named(cn,
                                                      u"SELECT {picture} FROM {pictures} WHERE {company} = ? AND "
                                                      u"{no_sanad} = ? AND {number} = ? AND {radif} = ?"),
                                            1),
                             {ctx_.company, kind_, code.trimmed(), radif});
    if (r.empty()) return std::nullopt;
    const QByteArray bytes = r.value_at(0, 0).toByteArray();
    // A NULL picture column also converts to an empty byte array, so it is reported like a missing
    // row. Use has_row to tell the two apart.
    if (bytes.isEmpty()) return std::nullopt;
    return bytes;
}

bool record_pictures_store::has_row(const QString& code, int radif) {
    db::connection& cn = c();
    return !cn.query(cn.sql().limit(db::named(cn,
                                              u"SELECT {radif} FROM {pictures} WHERE {company} = ? AND "
                                              u"{no_sanad} = ? AND {number} = ? AND {radif} = ?"),
                                    1),
                     {ctx_.company, kind_, code.trimmed(), radif})
                .empty();
}

int record_pictures_store::last_radif(const QString& code) {
    db::connection& cn = c();
    // MAX over no rows is NULL, and COALESCE turns that into 0.
    return cn
        .scalar(db::named(cn,
                          u"SELECT COALESCE(MAX({radif}), 0) FROM {pictures} WHERE {company} = ? AND {no_sanad} = ? "
                          u"AND {number} = ?"),
                {ctx_.company, kind_, code.trimmed()})
        .toInt();
}

int record_pictures_store::count(const QString& code) {
    db::connection& cn = c();
    // Rows with an empty picture are counted too. For a record numbered 1 to 3 this gives 3, the
    // same as last_radif.
    return cn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                    .arg(q(cn, "pictures"), q(cn, "company"), q(cn, "no_sanad"), q(cn, "number")),
                {ctx_.company, kind_, code.trimmed()})
        .toInt();
}

// The number is drawn and the row inserted in one transaction, so the number is not given out
// without its row. A record holding 1 to 3 gets 4, and the caller receives it only after the
// commit.
int record_pictures_store::add(const QString& code, const QByteArray& image) {
    ctx_.rights.require(right_);
    db::connection& cn = c();
    db::transaction tx(cn);
    // Two users adding a picture to one record at once must not take the same number.
    const int radif = int(db::next_serial(cn, picture_numbers(ctx_.company, kind_, code)));
    cn.exec(
        db::named(
            cn, u"INSERT INTO {pictures} ({company}, {no_sanad}, {number}, {radif}, {picture}) VALUES (?, ?, ?, ?, ?)"),
        {ctx_.company, kind_, code.trimmed(), radif, image});
    tx.commit();
    return radif;
}

void record_pictures_store::replace(const QString& code, int radif, const QByteArray& image) {
    ctx_.rights.require(right_);
    db::connection& cn = c();
    db::transaction tx(cn);
    // Deleting a number that has no row is no error, so the insert below serves both the replaced
    // and the new picture. A plain UPDATE would silently store nothing in the second case.
    cn.exec(db::named(
                cn, u"DELETE FROM {pictures} WHERE {company} = ? AND {no_sanad} = ? AND {number} = ? AND {radif} = ?"),
            {ctx_.company, kind_, code.trimmed(), radif});
    cn.exec(
        db::named(
            cn, u"INSERT INTO {pictures} ({company}, {no_sanad}, {number}, {radif}, {picture}) VALUES (?, ?, ?, ?, ?)"),
        {ctx_.company, kind_, code.trimmed(), radif, image});
    tx.commit();
}

void record_pictures_store::remove(const QString& code, int radif) {
    ctx_.rights.require(right_);
    db::connection& cn = c();
    db::transaction tx(cn);
    // The lock comes before any row is touched, since an add running at the same time would
    // otherwise pick its number from a sequence that is just being shifted.
    db::lock_serials(cn, picture_numbers(ctx_.company, kind_, code));
    cn.exec(db::named(
                cn, u"DELETE FROM {pictures} WHERE {company} = ? AND {no_sanad} = ? AND {number} = ? AND {radif} = ?"),
            {ctx_.company, kind_, code.trimmed(), radif});
    // With pictures 1 to 4 and radif 2, the delete leaves 1, 3 and 4, and this turns 3 into 2 and
    // 4 into 3. The delete has to come first, or the old 3 would meet a 2 that still exists.
    cn.exec(db::named(cn,
                      u"UPDATE {pictures} SET {radif} = {radif} - 1 WHERE {company} = ? AND {no_sanad} = ? AND "
                      u"{number} = ? AND {radif} > ?"),
            {ctx_.company, kind_, code.trimmed(), radif});
    tx.commit();
}

}  // namespace masterdata
