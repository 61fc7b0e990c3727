/*
 * Keeps the numbered documents of one side and company in `hasab_nameh` and their pictures in
 * `pictures`, two tables whose rows are told apart by `no_sanad`. A document has no fixed key: a
 * delete moves the later ones down by one, so an edit or delete of a loaded document first finds
 * its present serial by comparing contents, then writes in the same transaction. Pictures hang on
 * the document's serial and are renumbered with it. The picture methods take that serial as given,
 * so the caller has to pass the current one. Rights are checked before a transaction opens, and
 * the document changes put their audit row inside it.
 */
#include "masterdata/base_data/archive_store.h"

#include <algorithm>

#include "masterdata/master_audit.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace masterdata::base_data {

namespace {

// The rights of a side's archive: its edit right for every write, its delete right for a delete.
QString update_right(archive_side side) {
    return side == archive_side::sale ? QStringLiteral("MENU_SALE_UPDATEABLE") : QStringLiteral("MENU_KHARID_UPDATEABLE");
}
QString delete_right(archive_side side) {
    return side == archive_side::sale ? QStringLiteral("MENU_SALE_DELETEABLE") : QStringLiteral("MENU_KHARID_DELETEABLE");
}

// Quotes a table or column name for the connection's database; names cannot be bound as values, so
// they are put into the SQL text.
constexpr auto q = &db::quoted;
// The blank date mask, the same text that archive_record starts its dates with.
const QString empty_date = QStringLiteral("    /  /  ");

// The comparison with the mask is needed beside the last test: the mask trims to "/  /", and
// without its slashes two blanks remain, which is not empty. The last test catches texts such as
// blanks alone or "//".
bool date_given(const QString& d) {
    return !d.isEmpty() && d != empty_date && !d.trimmed().remove(QLatin1Char('/')).isEmpty();
}

// An empty text bound as text, not as NULL, so that it equals the empty texts stored.
QString not_null(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

QString audit_table(archive_side s) {
    return s == archive_side::sale ? QStringLiteral("sale_carbar_control") : QStringLiteral("kharid_carbar_control");
}

// Leaves `twins` and `twins_before` at 0, so a record straight from search() is refused by
// where_now(); load() fills them in.
archive_record from_row(const db::row_set& r, int i) {
    archive_record a;
    a.serial = int(r.value_at(i, QStringLiteral("serial")).toLongLong());
    a.date = r.value_at(i, QStringLiteral("date")).toString();
    a.mozoh = r.value_at(i, QStringLiteral("mozoh")).toString();
    a.tabag = r.value_at(i, QStringLiteral("tabag")).toString();
    a.band = r.value_at(i, QStringLiteral("band")).toString();
    a.baygan_place = r.value_at(i, QStringLiteral("baygan_place")).toString();
    a.baygan_date = r.value_at(i, QStringLiteral("baygan_date")).toString();
    a.attach = r.value_at(i, QStringLiteral("attach")).toString();
    a.nameh = r.value_at(i, QStringLiteral("nameh")).toString();
    return a;
}

}  // namespace

int archive_store::kind() const {
    return side_ == archive_side::sale ? 4 : 3;
}
// Must give the same numbers as picture_kind_of() below: documents are deleted with their pictures
// through this one, while archive_pictures stores and reads through the other.
int archive_store::picture_kind() const {
    return side_ == archive_side::sale ? 74 : 73;
}

std::optional<archive_record> archive_store::load(int serial) {
    db::connection& c = ctx_.c();
    const db::row_set r =
        c.query(c.sql().limit(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                                  .arg(q(c, "hasab_nameh"), q(c, "company"), q(c, "no_sanad"), q(c, "serial")),
                              1),
                {ctx_.company, kind(), serial});
    if (r.empty()) return std::nullopt;
    archive_record a = from_row(r, 0);
    // The twins include the document itself. With equal contents at serials 2, 5 and 9, loading 5
    // gives `twins` = 3 and `twins_before` = 1.
    const std::vector<int> twins = serials_like(a);
    a.twins = int(twins.size());
    a.twins_before = int(std::count_if(twins.begin(), twins.end(), [serial](int s) { return s < serial; }));
    return a;
}

// The order by serial matters, because `twins_before` is used as an index into this list. COALESCE
// lets a stored NULL match an empty text, as the QString comparison below does too.
std::vector<int> archive_store::serials_like(const archive_record& r) {
    db::connection& c = ctx_.c();
    // The short texts narrow the rows in the database; every column is then compared whole.
    const db::row_set rows = c.query(
        db::named(c, u"SELECT * FROM {hasab_nameh} WHERE {company} = ? AND {no_sanad} = ? AND COALESCE({mozoh}, '') = ? "
                     u"AND COALESCE({tabag}, '') = ? AND COALESCE({band}, '') = ? AND COALESCE({baygan_place}, '') = ? "
                     u"ORDER BY {serial}"),
        {ctx_.company, kind(), not_null(r.mozoh), not_null(r.tabag), not_null(r.band), not_null(r.baygan_place)});
    std::vector<int> out;
    for (int i = 0; i < rows.record_count(); ++i) {
        const archive_record a = from_row(rows, i);
        // Compared again here because the database may treat texts as equal that differ, for
        // example in case, depending on its collation; the dates, `attach` and `nameh` are not in
        // the WHERE at all.
        if (a.date == r.date && a.mozoh == r.mozoh && a.tabag == r.tabag && a.band == r.band &&
            a.baygan_place == r.baygan_place && a.baygan_date == r.baygan_date && a.attach == r.attach &&
            a.nameh == r.nameh)
            out.push_back(a.serial);
    }
    return out;
}

// MAX over no rows is NULL, which toInt() turns into 0, so the first document saved gets serial 1.
int archive_store::last_serial() {
    db::connection& c = ctx_.c();
    return c
        .scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %4 = ?")
                    .arg(q(c, "serial"), q(c, "hasab_nameh"), q(c, "company"), q(c, "no_sanad")),
                {ctx_.company, kind()})
        .toInt();
}

int archive_store::first_serial() {
    db::connection& c = ctx_.c();
    return c
        .scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 = ? AND %4 = ?")
                    .arg(q(c, "serial"), q(c, "hasab_nameh"), q(c, "company"), q(c, "no_sanad")),
                {ctx_.company, kind()})
        .toInt();
}

// Looks at the number alone: with a last serial of 7, serial 8 has vanished and 7 has not. A
// delete further down can leave another document under the same serial, which where_now() tells by
// the contents.
bool archive_store::vanished(int serial) {
    return last_serial() + 1 <= serial;
}

// With `adding` false the row at `r.serial` is overwritten whatever it holds now; save_edit() is
// the way to write to a document that may have moved.
int archive_store::save(archive_record r, bool adding) {
    ctx_.rights.require(update_right(side_));
    db::transaction tx(ctx_.c());
    // The next serial is taken inside the write transaction, so two users saving at once do not
    // store the same number.
    if (adding) r.serial = last_serial() + 1;
    write(r, adding);
    tx.commit();
    return r.serial;
}

// The lookup runs inside the transaction that writes, and a return without commit comes before
// anything is written. Once changed contents are saved, `seen` no longer matches the stored row,
// so a further edit needs a fresh load().
std::optional<int> archive_store::save_edit(archive_record r, const archive_record& seen) {
    ctx_.rights.require(update_right(side_));
    db::transaction tx(ctx_.c());
    const std::optional<int> at = where_now(seen);
    if (!at) return std::nullopt;
    r.serial = *at;
    write(r, false);
    tx.commit();
    return r.serial;
}

// Example: loaded at serial 5 with twins at 2, 5 and 9. After a delete of serial 3 the twins stand
// at 2, 4 and 8, and place 1 gives 4. After a delete of serial 2 two twins are left instead of
// three, and the answer is nothing.
std::optional<int> archive_store::where_now(const archive_record& seen) {
    const std::vector<int> twins = serials_like(seen);
    // The second test keeps the index below in range, also for a record that was not loaded and
    // has both counts at 0.
    if (int(twins.size()) != seen.twins || seen.twins_before >= seen.twins) return std::nullopt;
    const int at = twins[size_t(seen.twins_before)];
    // Catches a count that is right by chance. If the twin at 5 of 2, 5 and 9 is deleted and an
    // equal document is added at the end, the twins are 2, 8 and 9; place 1 gives 8, which cannot
    // be the one loaded at 5.
    if (at > seen.serial) return std::nullopt;
    return at;
}

// Opens no transaction, so the caller must hold one for the row and its audit entry to stand or
// fall together. Texts are stored trimmed except `nameh`, so the stored row can differ from `r`; a
// later `seen` has to come from load(), not from the record passed in.
void archive_store::write(const archive_record& r, bool adding) {
    db::connection& c = ctx_.c();
    // The order must match the first eight placeholders of both statements below.
    const db::binds values{r.date,        r.mozoh.trimmed(),        r.tabag.trimmed(), r.band.trimmed(),
                           r.baygan_date, r.baygan_place.trimmed(), r.nameh,           r.attach.trimmed()};
    if (adding) {
        db::binds all = values;
        all.insert(all.end(), {r.serial, ctx_.company, kind()});
        c.exec(db::named(c,
                         u"INSERT INTO {hasab_nameh} ({date}, {mozoh}, {tabag}, {band}, {baygan_date}, {baygan_place}, "
                         u"{nameh}, {attach}, {serial}, {company}, {no_sanad}) VALUES (?, ?, ?, ?, ?, "
                         u"?, ?, ?, ?, ?, ?)"),
               all);
    } else {
        db::binds all = values;
        // The three last values follow the WHERE here, serial at the end, whereas the INSERT takes
        // serial first.
        all.insert(all.end(), {ctx_.company, kind(), r.serial});
        c.exec(db::named(c,
                         u"UPDATE {hasab_nameh} SET {date} = ?, {mozoh} = ?, {tabag} = ?, {band} = ?, {baygan_date} = "
                         u"?, {baygan_place} = ?, {nameh} = ?, {attach} = ? WHERE {company} "
                         u"= ? AND {no_sanad} = ? AND {serial} = ?"),
               all);
    }
    write_audit_row(c, audit_table(side_), ctx_, adding ? amal::insert : amal::update,
                    (side_ == archive_side::sale ? QStringLiteral("فروش مدارك متفرقه به شماره ")
                                                 : QStringLiteral("خريد مدارك متفرقه به شماره ")) +
                        QString::number(r.serial));
}

// Deletes whatever document has this serial now; remove_shown() checks first that it is still the
// one the user saw.
void archive_store::remove(int serial) {
    ctx_.rights.require(delete_right(side_));
    db::transaction tx(ctx_.c());
    remove_at(serial);
    tx.commit();
}

bool archive_store::remove_shown(const archive_record& seen) {
    ctx_.rights.require(delete_right(side_));
    db::transaction tx(ctx_.c());
    const std::optional<int> at = where_now(seen);
    if (!at) return false;
    remove_at(*at);
    tx.commit();
    return true;
}

// Needs an open transaction from the caller, since a stop between the steps would leave a gap or
// pictures under the wrong document.
void archive_store::remove_at(int serial) {
    db::connection& c = ctx_.c();
    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
               .arg(q(c, "hasab_nameh"), q(c, "company"), q(c, "no_sanad"), q(c, "serial")),
           {ctx_.company, kind(), serial});
    // Must follow the delete. Removing 3 of 1 to 5 turns 4 into 3 and 5 into 4; shifted first,
    // document 4 would also be at 3 and be deleted with it.
    c.exec(QStringLiteral("UPDATE %1 SET %2 = %2 - 1 WHERE %3 = ? AND %4 = ? AND %2 > ?")
               .arg(q(c, "hasab_nameh"), q(c, "serial"), q(c, "company"), q(c, "no_sanad")),
           {ctx_.company, kind(), serial});
    // The pictures of the deleted document go before the shift, or those of the next document
    // would join them under the same `sanad`.
    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
               .arg(q(c, "pictures"), q(c, "company"), q(c, "no_sanad"), q(c, "sanad")),
           {ctx_.company, picture_kind(), serial});
    // Moves the pictures of later documents along with their documents; their `radif` within the
    // document stays.
    c.exec(QStringLiteral("UPDATE %1 SET %2 = %2 - 1 WHERE %3 = ? AND %4 = ? AND %2 > ?")
               .arg(q(c, "pictures"), q(c, "sanad"), q(c, "company"), q(c, "no_sanad")),
           {ctx_.company, picture_kind(), serial});
    // Records the serial the document had when it was deleted, which by now may belong to the one
    // that followed it.
    write_audit_row(c, audit_table(side_), ctx_, amal::remove,
                    (side_ == archive_side::sale ? QStringLiteral(" فروش مدارك متفرقه به شماره سند ")
                                                 : QStringLiteral(" خريد مدارك متفرقه به شماره سند ")) +
                        QString::number(serial));
}

// Bounds are inclusive, and a serial bound of 0 or a blank date means no bound. With an empty
// filter the result is the side's whole archive.
std::vector<archive_record> archive_store::search(const archive_filter& f) {
    db::connection& c = ctx_.c();
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ?")
                      .arg(q(c, "hasab_nameh"), q(c, "company"), q(c, "no_sanad"));
    db::binds b{ctx_.company, kind()};
    // Adds a condition and its value together, so placeholders and binds stay in step; `column`
    // and `op` go into the SQL as text and come from the literals below. A `serial_from` of 3 adds
    // a `serial` >= ? condition and binds 3.
    auto add = [&](const char* column, const char* op, const QVariant& v) {
        sql += QStringLiteral(" AND %1 %2 ?").arg(q(c, column), QString::fromLatin1(op));
        b.push_back(v);
    };
    if (f.serial_from != 0) add("serial", ">=", f.serial_from);
    if (f.serial_to != 0) add("serial", "<=", f.serial_to);
    if (date_given(f.date_from)) add("date", ">=", f.date_from);
    if (date_given(f.date_to)) add("date", "<=", f.date_to);
    // Trimmed because write() stores these texts trimmed, and the comparison is for the whole
    // value.
    if (!f.mozoh.trimmed().isEmpty()) add("mozoh", "=", f.mozoh.trimmed());
    if (!f.tabag.trimmed().isEmpty()) add("tabag", "=", f.tabag.trimmed());
    if (!f.band.trimmed().isEmpty()) add("band", "=", f.band.trimmed());
    if (date_given(f.baygan_date_from)) add("baygan_date", ">=", f.baygan_date_from);
    if (date_given(f.baygan_date_to)) add("baygan_date", "<=", f.baygan_date_to);
    if (!f.baygan_place.trimmed().isEmpty()) add("baygan_place", "=", f.baygan_place.trimmed());
    if (!f.attach.trimmed().isEmpty()) add("attach", "=", f.attach.trimmed());
    const db::row_set rows = c.query(sql, b);
    std::vector<archive_record> out;
    for (int i = 0; i < rows.record_count(); ++i) out.push_back(from_row(rows, i));
    return out;
}

namespace {

int picture_kind_of(archive_side s) {
    return s == archive_side::sale ? 74 : 73;
}

// The pictures of one document are numbered from 1 under the numbering lock, so two users
// adding to one document at once never take one number.
db::serial_key picture_numbers(int company, archive_side side, int serial) {
    db::serial_key k;
    k.table = QStringLiteral("pictures");
    k.company = company;
    k.kind_column = QStringLiteral("no_sanad");
    k.kind = picture_kind_of(side);
    k.serial_column = QStringLiteral("radif");
    // Narrows the numbering to one document; company and kind alone would give one run of numbers
    // for the side's whole archive.
    k.record_column = QStringLiteral("sanad");
    k.record = serial;
    return k;
}

}  // namespace

std::optional<QByteArray> archive_pictures::picture(int serial, int radif) {
    db::connection& c = ctx_.c();
    const QVariant v = c.scalar(c.sql().limit(db::named(c,
                                                        u"SELECT {picture} FROM {pictures} WHERE {company} = ? AND "
                                                        u"{no_sanad} = ? AND {sanad} = ? AND {radif} = ?"),
                                              1),
                                {ctx_.company, picture_kind_of(side_), serial, radif});
    const QByteArray bytes = v.toByteArray();
    // A missing row and a row with an empty picture give the same answer, nothing.
    if (bytes.isEmpty()) return std::nullopt;
    return bytes;
}

// Gives 0 for a document without pictures, as MAX over no rows is NULL.
int archive_pictures::last_radif(int serial) {
    db::connection& c = ctx_.c();
    return c
        .scalar(
            db::named(c, u"SELECT MAX({radif}) FROM {pictures} WHERE {company} = ? AND {no_sanad} = ? AND {sanad} = ?"),
            {ctx_.company, picture_kind_of(side_), serial})
        .toInt();
}

// The number is taken and the row inserted in one transaction, and the number is returned so that
// the caller can show the new picture. Whether a document `serial` exists is not checked here.
int archive_pictures::add(int serial, const QByteArray& image) {
    ctx_.rights.require(update_right(side_));
    db::connection& c = ctx_.c();
    db::transaction tx(c);
    const int radif = int(db::next_serial(c, picture_numbers(ctx_.company, side_, serial)));
    c.exec(
        db::named(
            c, u"INSERT INTO {pictures} ({company}, {no_sanad}, {sanad}, {radif}, {picture}) VALUES (?, ?, ?, ?, ?)"),
        {ctx_.company, picture_kind_of(side_), serial, radif, image});
    tx.commit();
    return radif;
}

// Deletes and inserts under the same `radif`, so the other pictures keep their numbers. Where no
// picture has that number the insert still adds one, so the caller must pass an existing number to
// keep the numbering without gaps.
void archive_pictures::replace(int serial, int radif, const QByteArray& image) {
    ctx_.rights.require(update_right(side_));
    db::connection& c = ctx_.c();
    db::transaction tx(c);
    c.exec(
        db::named(c, u"DELETE FROM {pictures} WHERE {company} = ? AND {no_sanad} = ? AND {sanad} = ? AND {radif} = ?"),
        {ctx_.company, picture_kind_of(side_), serial, radif});
    c.exec(
        db::named(
            c, u"INSERT INTO {pictures} ({company}, {no_sanad}, {sanad}, {radif}, {picture}) VALUES (?, ?, ?, ?, ?)"),
        {ctx_.company, picture_kind_of(side_), serial, radif, image});
    tx.commit();
}

// Asks for the side's edit right, not its delete right: taking out a picture counts as a change to
// the document.
void archive_pictures::remove(int serial, int radif) {
    ctx_.rights.require(update_right(side_));
    db::connection& c = ctx_.c();
    db::transaction tx(c);
    db::lock_serials(c, picture_numbers(ctx_.company, side_, serial));  // an add meanwhile must not meet the renumbering
    c.exec(
        db::named(c, u"DELETE FROM {pictures} WHERE {company} = ? AND {no_sanad} = ? AND {sanad} = ? AND {radif} = ?"),
        {ctx_.company, picture_kind_of(side_), serial, radif});
    // Closes the gap after the delete, in that order for the same reason as in remove_at():
    // removing 2 of 1 to 4 turns 3 into 2 and 4 into 3. A caller that holds a later `radif` has to
    // lower it by one.
    c.exec(db::named(c,
                     u"UPDATE {pictures} SET {radif} = {radif} - 1 WHERE {company} = ? AND {no_sanad} = ? AND {sanad} "
                     u"= ? AND {radif} > ?"),
           {ctx_.company, picture_kind_of(side_), serial, radif});
    tx.commit();
}

}  // namespace masterdata::base_data
