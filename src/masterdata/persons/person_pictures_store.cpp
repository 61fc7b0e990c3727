#include "masterdata/persons/person_pictures_store.h"

#include "masterdata/persons/person_rules.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace masterdata::persons {

namespace {

// A person's gallery is numbered by `radif` per company, kind and the code's number.
db::serial_key gallery_numbers(int company, int kind, qint64 person) {
    db::serial_key k;
    k.table = QStringLiteral("pictures");
    k.company = company;
    k.kind_column = QStringLiteral("no_sanad");
    k.kind = kind;
    k.serial_column = QStringLiteral("radif");
    k.record_column = QStringLiteral("sanad");
    k.record = person;
    return k;
}

}  // namespace

person_pictures_store::person_pictures_store(master_context ctx, person_kind kind)
    : ctx_(std::move(ctx)), kind_(codes_of(kind).pictures) {}

int person_pictures_store::count(const QString& code) {
    return c()
        .scalar(
            db::named(c(), u"SELECT COUNT(*) FROM {pictures} WHERE {company} = ? AND {no_sanad} = ? AND {sanad} = ?"),
            {ctx_.company, kind_, code_number(code)})
        .toInt();
}

std::optional<QByteArray> person_pictures_store::picture(const QString& code, int radif) {
    const db::row_set r = c().query(c().sql().limit(db::named(c(),
                                                              u"SELECT {radif}, {picture} FROM {pictures} WHERE {company} = ? "
                                                              "AND {no_sanad} = ? AND {sanad} = ? AND {radif} = ?"),
                                                    1),
                                    {ctx_.company, kind_, code_number(code), radif});
    if (r.empty()) return std::nullopt;
    return r.value_at(0, 1).toByteArray();
}

int person_pictures_store::highest_number(const QString& code) {
    return c()
        .scalar(db::named(c(), u"SELECT COALESCE(MAX({radif}), 0) FROM {pictures} WHERE {company} = ? AND "
                               "{no_sanad} = ? AND {sanad} = ?"),
                {ctx_.company, kind_, code_number(code)})
        .toInt();
}

int person_pictures_store::add(const QString& code, const QByteArray& image) {
    ctx_.rights.require(QStringLiteral("MENU_FILE_UPDATEABLE"));
    db::transaction tx(c());
    // Two users adding a picture to one person at once must not take the same number.
    const int radif = int(db::next_serial(c(), gallery_numbers(ctx_.company, kind_, code_number(code))));
    c().exec(db::named(c(),
                       u"INSERT INTO {pictures} ({company}, {sanad}, {no_sanad}, {radif}, {picture}) "
                       "VALUES (?, ?, ?, ?, ?)"),
             {ctx_.company, code_number(code), kind_, radif, image});
    tx.commit();
    return radif;
}

int person_pictures_store::store_over(const QString& code, int radif, const QByteArray& image) {
    ctx_.rights.require(QStringLiteral("MENU_FILE_UPDATEABLE"));
    db::transaction tx(c());
    // Under the gallery's lock nobody adds or deletes meanwhile: what is found is what is stored over.
    const db::serial_key numbers = gallery_numbers(ctx_.company, kind_, code_number(code));
    db::lock_serials(c(), numbers);
    const bool there = radif > 0 && c().scalar(db::named(c(), u"SELECT COUNT(*) FROM {pictures} WHERE {company} = ? AND "
                                                                 "{no_sanad} = ? AND {sanad} = ? AND {radif} = ?"),
                                               {ctx_.company, kind_, code_number(code), radif})
                                            .toInt() > 0;
    if (there) {
        c().exec(db::named(c(), u"UPDATE {pictures} SET {picture} = ? WHERE {company} = ? AND {no_sanad} = ? AND "
                                "{sanad} = ? AND {radif} = ?"),
                 {image, ctx_.company, kind_, code_number(code), radif});
    } else {
        radif = int(db::next_serial(c(), numbers));
        c().exec(db::named(c(),
                           u"INSERT INTO {pictures} ({company}, {sanad}, {no_sanad}, {radif}, {picture}) "
                           "VALUES (?, ?, ?, ?, ?)"),
                 {ctx_.company, code_number(code), kind_, radif, image});
    }
    tx.commit();
    return radif;
}

void person_pictures_store::remove(const QString& code, int radif) {
    ctx_.rights.require(QStringLiteral("MENU_FILE_UPDATEABLE"));
    db::transaction tx(c());
    db::lock_serials(c(), gallery_numbers(ctx_.company, kind_, code_number(code)));
    c().exec(db::named(
                 c(), u"DELETE FROM {pictures} WHERE {company} = ? AND {no_sanad} = ? AND {sanad} = ? AND {radif} = ?"),
             {ctx_.company, kind_, code_number(code), radif});
    c().exec(db::named(c(),
                       u"UPDATE {pictures} SET {radif} = {radif} - 1 WHERE {company} = ? AND {no_sanad} = ? AND "
                       "{sanad} = ? AND {radif} > ?"),
             {ctx_.company, kind_, code_number(code), radif});
    tx.commit();
}

}  // namespace masterdata::persons
