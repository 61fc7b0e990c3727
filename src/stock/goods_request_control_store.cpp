/*
 * Reads and replaces one company's control rows and its per-user restriction rows, for the goods
 * side or the purchase side. A request_control_side, built once per side, supplies the table
 * names, the kind number, the messages and the right, so the same methods serve both. load(),
 * limits() and fingerprint() give a caller the stored state. save() takes that fingerprint back,
 * checks the new rows, compares the digest with the present one and rewrites the rows in one
 * transaction. Restriction rows of both sides lie in one table, told apart by `no_sanad`.
 */
#include "stock/goods_request_control_store.h"

#include <QSet>

#include "documents/document_audit.h"
#include "library/refusal.h"
#include "masterdata/base_data/list_fingerprint.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace stock {

namespace {

// Reads the bytes as Latin-1, so it suits the plain table and column names; the Persian messages
// have to go through QStringLiteral instead.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

// Trims a cell for binding and turns a null QString into an empty one, so an untouched cell is
// bound as empty text and not as a null string: " 12 " becomes "12", a null string becomes "".
QVariant text(const QString& s) {
    const QString t = s.trimmed();
    return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t);
}

// Asks for one row at most, because just the presence of a match counts, not its content.
bool exists(db::connection& c, const QString& sql, const db::binds& values) {
    return !c.query(c.sql().limit(sql, 1), values).empty();
}

}  // namespace

// The values fill the struct by position, so they must stay in the order of its fields; a field
// inserted in the middle shifts the ones after it. The static object is built on the first call
// and lives on to the end of the program, which lets stores keep a reference to it.
const request_control_side& goods_request_control_side() {
    static const request_control_side s{n("stock_control_request"),
                                        1,
                                        n("stock_request_person"),
                                        n("stock_carbar_control"),
                                        QStringLiteral(" كنترل درخواست کالا در تنظيمات انبارداري "),
                                        QStringLiteral(" نام شخص درخواست کننده وارد نشده است . "),
                                        QStringLiteral(" نام واحد وارد نشده است . "),
                                        n("stock_control_request"),
                                        QStringLiteral("كنترل درخواست كالا & انبارداري"),
                                        QString(),
                                        n("MENU_STOCK_CARBAR")};
    return s;
}

// Kind 2 keeps this side's restriction rows apart from those of kind 1 in the shared
// `control_request` table. The control and requester tables are the side's own.
const request_control_side& purchase_request_control_side() {
    static const request_control_side s{n("kharid_control_request"),
                                        2,
                                        n("kharid_request_person"),
                                        n("kharid_carbar_control"),
                                        QStringLiteral(" كنترل درخواست خريد كالا در تنظيمات خريد "),
                                        QStringLiteral(" نام شخص بايد وارد گردد . "),
                                        QStringLiteral(" نام واحد بايد وارد گردد . "),
                                        n("kharid_control_request"),
                                        QStringLiteral("كنترل درخواست خريد كالا"),
                                        QStringLiteral("(محدود نمودن مراکز ، پروژه ها و قراردادها"),
                                        n("MENU_KHARID_SETUP")};
    return s;
}

// The connection and the side are held by reference, so both must outlive the store; a side built
// as a temporary would dangle.
goods_request_control_store::goods_request_control_store(db::connection& c, int company, int user_serial,
                                                         QString user_name, rights_guard rights,
                                                         const request_control_side& side)
    : c_(c),
      company_(company),
      user_serial_(user_serial),
      user_name_(std::move(user_name)),
      rights_(std::move(rights)),
      side_(side) {}

std::vector<request_control_row> goods_request_control_store::load(bool* turned_off) {
    db::row_set r = c_.query(db::named(c_,
                                       u"SELECT {person}, {vahead}, {carbar}, {active} FROM "
                                       "%1 WHERE {company} = ?")
                                 .arg(c_.sql().quote(side_.control_table)),
                             {company_});
    std::vector<request_control_row> out;
    if (turned_off) *turned_off = false;
    for (r.move_first(); !r.eof(); r.move_next()) {
        // The switch is stored on all control rows with the same value, so the first row is
        // enough. A company without control rows reads as not turned off.
        if (out.empty() && turned_off) *turned_off = r.integer(n("active")) != 0;
        out.push_back({r.text(n("person")).trimmed(), r.text(n("vahead")).trimmed(), r.text(n("carbar")).trimmed()});
    }
    return out;
}

// Both the stored name and the given one are trimmed, so padding does not hide a match. `radif`
// sets the order but is not returned: rows stored under 1 and 3 come back as the first and second
// entry.
std::vector<request_limit_row> goods_request_control_store::limits(const QString& user) {
    db::row_set r = c_.query(db::named(c_,
                                       u"SELECT {center}, {projeh}, {gharar} FROM {control_request} WHERE "
                                       "{company} = ? AND {no_sanad} = ? AND TRIM({carbar}) = ? "
                                       "ORDER BY {radif}"),
                             {company_, side_.kind, user.trimmed()});
    std::vector<request_limit_row> out;
    for (r.move_first(); !r.eof(); r.move_next())
        out.push_back({r.text(n("center")).trimmed(), r.text(n("projeh")).trimmed(), r.text(n("gharar")).trimmed()});
    return out;
}

QStringList goods_request_control_store::users() {
    db::row_set r = c_.query(db::named(c_, u"SELECT DISTINCT {name} FROM {carbar} WHERE {company} = ? ORDER BY {name}"),
                             {company_});
    QStringList out;
    for (r.move_first(); !r.eof(); r.move_next()) out << r.text(n("name")).trimmed();
    return out;
}

QStringList goods_request_control_store::persons() {
    // A table name cannot be bound as a value, so it is quoted and put in for %1; the company
    // still goes in as a bound value.
    db::row_set r = c_.query(db::named(c_, u"SELECT {person_name} FROM %1 WHERE {company} = ? ORDER BY {person_name}")
                                 .arg(c_.sql().quote(side_.person_table)),
                             {company_});
    QStringList out;
    for (r.move_first(); !r.eof(); r.move_next()) out << r.text(n("person_name")).trimmed();
    return out;
}

namespace {

// The group table of a kind and its member column: a fixed pair, never a typed name.
std::pair<QString, QString> group_table(request_group g) {
    // Contracts leave the switch by `break` and share the final return, so the function also
    // returns a pair for a value outside the enumeration.
    switch (g) {
    case request_group::centres:
        return {n("center_collection"), n("center")};
    case request_group::projects:
        return {n("projeh_collection"), n("projeh")};
    case request_group::contracts:
        break;
    }
    return {n("gharar_collection"), n("gharar")};
}

}  // namespace

// A collection table has one row per member, with the group's serial and name repeated on it.
// DISTINCT folds them: a group of three members gives one row here and three codes in
// group_members().
db::row_set goods_request_control_store::groups(request_group g) {
    const QString table = group_table(g).first;
    return c_.query(db::named(c_, u"SELECT DISTINCT {serial}, {name} FROM %1 WHERE {company} = ? ORDER BY {name}")
                        .arg(c_.sql().quote(table)),
                    {company_});
}

QStringList goods_request_control_store::group_members(request_group g, qint64 serial) {
    const auto [table, member] = group_table(g);
    const db::row_set r = c_.query(db::named(c_,
                                             u"SELECT %2 FROM %1 WHERE {company} = ? AND {serial} = ? ORDER BY "
                                             "{serial}, {radif}")
                                       .arg(c_.sql().quote(table), c_.sql().quote(member)),
                                   {company_, serial});
    QStringList out;
    // The member column differs by kind, so the value is read by its position, 0, and not by name.
    for (int i = 0; i < r.record_count(); ++i) out << r.value_at(i, 0).toString().trimmed();
    return out;
}

// Joins two digests: the control rows with their switch, then the side's restriction rows of all
// users. A change to another user's restrictions therefore also makes the result differ, although
// save() rewrites the restrictions of one user.
QString goods_request_control_store::fingerprint() {
    return masterdata::base_data::rows_fingerprint(c_,
                                                   db::named(c_,
                                                             u"SELECT {person}, {vahead}, {carbar}, {active} FROM %1 "
                                                             "WHERE {company} = ?")
                                                       .arg(c_.sql().quote(side_.control_table)),
                                                   {company_}) +
           masterdata::base_data::rows_fingerprint(
               c_,
               db::named(c_,
                         u"SELECT {carbar}, {radif}, {center}, {projeh}, {gharar} FROM "
                         "{control_request} WHERE {company} = ? AND {no_sanad} = ?"),
               {company_, side_.kind});
}

// Works in a fixed order: right, row checks, comparison with `seen`, then the writes. A refusal or
// a declined question thus comes before the first delete. Refused rows leave by exception, a
// declined question by `false`, so a caller has to handle both.
bool goods_request_control_store::save(const std::vector<request_control_row>& rows, bool turned_off,
                                       const QString& user, const std::vector<request_limit_row>& limits,
                                       const QString& seen, const std::function<bool(const QString&)>& ask) {
    // The control decides what every user may request: only the holder of its right changes it.
    rights_.require(side_.update_right);
    for (std::size_t i = 0; i < limits.size(); ++i) {
        const request_limit_row& l = limits[i];
        // Counts rows from 1 for the user, so limits[0] is reported as row 1; the same number is
        // stored as `radif` below.
        const QString line = QStringLiteral("خطا در خط") + QLatin1Char(' ') + QString::number(i + 1) + QLatin1Char('\r');
        // An empty cell means no restriction of that sort and is not looked up. A filled one must
        // exist in the company's own records, compared without padding on either side.
        if (!l.gharar.trimmed().isEmpty() &&
            !exists(c_, db::named(c_, u"SELECT 1 FROM {gharar_sanad} WHERE {company} = ? AND TRIM({number}) = ?"),
                    {company_, l.gharar.trimmed()}))
            throw refusal(line + QStringLiteral(" شماره قرارداد ثبت نشده ميباشد "));
        if (!l.center.trimmed().isEmpty() &&
            !exists(c_, db::named(c_, u"SELECT 1 FROM {center} WHERE {company} = ? AND TRIM({center_code}) = ?"),
                    {company_, l.center.trimmed()}))
            throw refusal(line + QStringLiteral(" مرکز ثبت نشده ميباشد "));
        if (!l.projeh.trimmed().isEmpty() &&
            !exists(c_, db::named(c_, u"SELECT 1 FROM {projeh} WHERE {company} = ? AND TRIM({projeh_code}) = ?"),
                    {company_, l.projeh.trimmed()}))
            throw refusal(line + QStringLiteral(" پروژه ثبت نشده ميباشد "));
    }
    // This loop runs before the check for missing fields, so two rows that both lack a user are
    // refused as a repeated name, not as a missing one.
    QSet<QString> names;
    for (const request_control_row& r : rows) {
        if (names.contains(r.carbar))
            throw refusal(QStringLiteral(" نام کاربر تکراري وارد شده است ..... ذخيره امكان پذير نيست "));
        names.insert(r.carbar);
    }
    for (const request_control_row& r : rows) {
        if (r.person.trimmed().isEmpty()) throw refusal(side_.no_person);
        if (r.vahead.trimmed().isEmpty()) throw refusal(side_.no_unit);
        if (r.carbar.trimmed().isEmpty()) throw refusal(QStringLiteral(" نام كاربر وارد نشده است . "));
    }
    // An empty `seen` skips the comparison and its queries. When the digests differ, a missing
    // `ask` counts as a no. The question comes before the transaction opens, so nothing is held in
    // the database while the user thinks.
    if (!seen.isEmpty() && fingerprint() != seen &&
        (!ask || !ask(masterdata::base_data::changed_meanwhile_refusal())))
        return false;

    // From here to commit() the deletes, inserts and audit row belong together: a delete kept
    // without its inserts would leave the user without restrictions and the company without
    // control rows.
    db::transaction tx(c_);
    // Removes the rows of this user and this kind; other users' rows and the other side's rows for
    // the same user stay.
    c_.exec(db::named(c_,
                      u"DELETE FROM {control_request} WHERE {company} = ? AND {no_sanad} = ? AND "
                      "TRIM({carbar}) = ?"),
            {company_, side_.kind, user.trimmed()});
    for (std::size_t i = 0; i < limits.size(); ++i) {
        const request_limit_row& l = limits[i];
        // Blank rows are dropped but still use up their number: with the second of three rows
        // blank, the others are stored under 1 and 3, which keeps their order in limits().
        if (l.center.trimmed().isEmpty() && l.projeh.trimmed().isEmpty() && l.gharar.trimmed().isEmpty()) continue;
        c_.exec(db::named(c_,
                          u"INSERT INTO {control_request} ({center}, {carbar}, {projeh}, {gharar}, "
                          "{company}, {no_sanad}, {radif}) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {text(l.center), text(user), text(l.projeh), text(l.gharar), company_, side_.kind, qint64(i + 1)});
    }
    const QString control = c_.sql().quote(side_.control_table);
    // Clears the control rows of the whole company, not of one user, so `rows` must hold the full
    // list: a user left out of it loses the control row.
    c_.exec(db::named(c_, u"DELETE FROM %1 WHERE {company} = ?").arg(control), {company_});
    for (const request_control_row& r : rows)
        c_.exec(db::named(c_,
                          u"INSERT INTO %1 ({person}, {carbar}, {vahead}, {company}, "
                          "{active}) VALUES (?, ?, ?, ?, ?)")
                    .arg(control),
                {text(r.person), text(r.carbar), text(r.vahead), company_, turned_off ? 1 : 0});
    // The audit row is written inside the transaction, so it is kept exactly when the change is.
    // Of the document kind, just the audit table is set here.
    documents::document_kind kind;
    kind.audit_table = side_.audit_table;
    documents::write_document_audit(c_, kind, {company_, user_serial_, user_name_}, documents::amal::update,
                                    side_.audit_text);
    tx.commit();
    return true;
}

}  // namespace stock
