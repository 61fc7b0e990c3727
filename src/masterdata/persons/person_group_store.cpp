/*
 * Keeps a company's numbered groups of persons in file_collection, one row per member, with the
 * group's name and attach repeated in each row. Because remove closes the gap it leaves by
 * renumbering the later groups, a number alone does not identify a group. load therefore records
 * the name, a count of like-named groups and a numbering stamp, and save and remove hand these to
 * still_holds before they change an existing group. These steps run under one numbering lock per
 * company, so numbers cannot move between the check and the write.
 */
#include "masterdata/persons/person_group_store.h"

#include <algorithm>

#include "masterdata/master_audit.h"
#include "masterdata/persons/person_rules.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace masterdata::persons {

namespace {
QString S(const char* s) {
    return QString::fromUtf8(s);
}
// The groups are numbered per company; saves and deletes of groups take this numbering lock.
db::serial_key group_numbers(int company) {
    return db::serial_key{QStringLiteral("file_collection"), company};
}
QString audit_text(int serial) {
    return S(" مجموع اشخاص به شماره ") + QString::number(serial);
}
// check and save share this test, so a group that passes check has at least one line that save
// will store.
bool is_stored(const group_member& m) {
    return !m.person.trimmed().isEmpty() && !m.name.trimmed().isEmpty();
}
}  // namespace

// Each member row repeats the name, so MIN only reduces a group's rows to a single name for the
// grouping.
std::vector<std::pair<int, QString>> person_group_store::groups() {
    db::row_set r = c().query(db::named(c(),
                                        u"SELECT {serial}, MIN({name}) AS name FROM {file_collection} WHERE "
                                        "{company} = ? GROUP BY {serial} ORDER BY {serial}"),
                              {ctx_.company});
    std::vector<std::pair<int, QString>> out;
    for (int i = 0; i < r.record_count(); ++i)
        out.emplace_back(r.value_at(i, 0).toInt(), r.value_at(i, 1).toString().trimmed());
    return out;
}

namespace {
// The stamp every delete of a group moves: the later groups' numbers changed.
const QString numbering_stamp_table = QStringLiteral("file_collection_numbers");
}  // namespace

std::optional<person_group> person_group_store::load(int serial) {
    // The rows, the count below and the numbering's stamp are read under the numbering lock, so
    // that no delete falls between them.
    db::transaction tx(c());
    db::lock_serials(c(), group_numbers(ctx_.company));
    // The left join keeps a member whose person is not in file_person: the code still comes from
    // the group's row, while the person's own columns are null.
    db::row_set r = c().query(db::named(c(),
                                        u"SELECT g.{serial}, g.{name}, g.{attach}, g.{person}, p.{no_person}, "
                                        "p.{family}, p.{name} AS pname, p.{laghab} FROM {file_collection} g "
                                        "LEFT JOIN {file_person} p ON p.{company} = g.{company} AND p.{serial} = "
                                        "g.{person} WHERE g.{company} = ? AND g.{serial} = ? ORDER BY g.{radif}"),
                              {ctx_.company, serial});
    if (r.empty()) return std::nullopt;
    person_group g;
    g.serial = serial;
    g.name = r.value_at(0, QStringLiteral("name")).toString().trimmed();
    g.attach = r.value_at(0, QStringLiteral("attach")).toString().trimmed();
    g.named_below = groups_named_below(g.name, serial);
    g.numbering_stamp = get_table_status_time(c(), numbering_stamp_table, ctx_.company);
    // What follows works on the rows already fetched and needs no further query, so the
    // transaction ends here.
    tx.commit();
    for (int i = 0; i < r.record_count(); ++i) {
        const QString name = display_name(r.value_at(i, QStringLiteral("family")).toString(),
                                          r.value_at(i, QStringLiteral("pname")).toString(),
                                          r.value_at(i, QStringLiteral("laghab")).toString());
        g.members.push_back({r.value_at(i, QStringLiteral("person")).toString().trimmed(),
                             r.value_at(i, QStringLiteral("no_person")).toInt(), name});
    }
    return g;
}

std::optional<int> person_group_store::first_serial() {
    // MIN over no rows gives null, which becomes nullopt; last_serial treats MAX in the same way.
    const QVariant v =
        c().scalar(db::named(c(), u"SELECT MIN({serial}) FROM {file_collection} WHERE {company} = ?"), {ctx_.company});
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}
std::optional<int> person_group_store::last_serial() {
    const QVariant v =
        c().scalar(db::named(c(), u"SELECT MAX({serial}) FROM {file_collection} WHERE {company} = ?"), {ctx_.company});
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}
// A forecast taken without the numbering lock: 5 when the last group is 4, and 1 when there are
// none. save draws its own number, which may differ if another group was stored in between.
int person_group_store::next_serial() {
    return last_serial().value_or(0) + 1;
}

// Returns the refusal instead of throwing it, and nullopt when the group may be stored.
std::optional<refusal> person_group_store::check(const person_group& g, bool is_new, const QString& old_name) {
    if (g.name.trimmed().isEmpty())
        return refusal(S(" نام وارد نشده است .... ثبت امكان پذير نيست "), QStringLiteral("mname"));
    // Only a line with both a code and a name is stored, so a group of none such would store nothing
    // and an existing group would vanish.
    if (std::none_of(g.members.begin(), g.members.end(), is_stored))
        return refusal(S(" شخص وارد نشده است .... ثبت امكان پذير نيست "), {});
    // An existing group that keeps its name is not looked up, since its own rows would be found
    // and the name would count as taken.
    if (is_new || g.name.trimmed() != old_name.trimmed()) {
        const bool taken =
            c().scalar(c().sql().limit(
                           db::named(c(), u"SELECT 1 FROM {file_collection} WHERE {company} = ? AND {name} = ?"), 1),
                       {ctx_.company, g.name.trimmed()})
                .isValid();
        if (taken)
            return refusal(S(" نام مجموعه قبلا ثبت شده است ") + QStringLiteral("\r\r") +
                                     S("امکان ثبت مجموعه با نامهاي تکراري وجود ندارد"),
                                 QStringLiteral("mname"));
    }
    return std::nullopt;
}

// Counts distinct numbers because a group has a row per member. With groups 2 and 5 of the same
// name, the result for 5 is 1; once group 2 is deleted, the former 5 is number 4 and its result is
// 0.
int person_group_store::groups_named_below(const QString& name, int serial) {
    return c().scalar(db::named(c(), u"SELECT COUNT(DISTINCT {serial}) FROM {file_collection} WHERE {company} = ? "
                                     "AND TRIM({name}) = ? AND {serial} < ?"),
                      {ctx_.company, name.trimmed(), serial})
        .toInt();
}

// Tells whether the number still means the group that was loaded. The tests go from cheap to
// costly, and the caller must hold the numbering lock for the answer to stay true while it writes.
bool person_group_store::still_holds(const person_group& loaded) {
    const QVariant now = c().scalar(
        db::named(c(), u"SELECT MIN({name}) FROM {file_collection} WHERE {company} = ? AND {serial} = ?"),
        {ctx_.company, loaded.serial});
    // MIN gives null when no row has the number any more, so a vanished group fails here just as a
    // renamed one does.
    if (!now.isValid() || now.isNull() || now.toString().trimmed() != loaded.name.trimmed()) return false;
    // With the stamp unchanged no group was deleted since the load, so the numbers have not moved.
    // The members are not compared in that case.
    if (get_table_status_time(c(), numbering_stamp_table, ctx_.company) == loaded.numbering_stamp) return true;
    // A negative count means that none was recorded, and the test is passed over.
    if (loaded.named_below >= 0 && groups_named_below(loaded.name, loaded.serial) != loaded.named_below) return false;
    // Name and count can agree by chance: if 4 and 5 bear the same name and 4 is deleted, the
    // former 5 becomes 4 with the same count below it. Only the member codes, compared in their
    // stored order, tell the two apart.
    QStringList stored, as_loaded;
    for (db::row_set r = c().query(db::named(c(), u"SELECT {person} FROM {file_collection} WHERE {company} = ? AND "
                                                  "{serial} = ? ORDER BY {radif}"),
                                   {ctx_.company, loaded.serial});
         !r.eof(); r.move_next())
        stored << r.text(0).trimmed();
    for (const group_member& m : loaded.members) as_loaded << m.person.trimmed();
    return stored == as_loaded;
}

// Expects a group that check has passed, as it does not call check itself. Returns the group's
// number, or nullopt with nothing written when the number no longer means the loaded group.
std::optional<int> person_group_store::save(person_group g, bool is_new, const person_group* loaded) {
    ctx_.rights.require(QStringLiteral("MENU_FILE_UPDATEABLE"));
    db::transaction tx(c());
    if (is_new) {
        g.serial = int(db::next_serial(c(), group_numbers(ctx_.company)));
    } else {
        db::lock_serials(c(), group_numbers(ctx_.company));  // no delete moves the groups until this save ends
        if (!loaded || !still_holds(*loaded)) return std::nullopt;
        // All old rows go and the current lines are inserted afresh, which covers added, removed
        // and reordered members alike.
        c().exec(db::named(c(), u"DELETE FROM {file_collection} WHERE {company} = ? AND {serial} = ?"),
                 {ctx_.company, g.serial});
    }
    db::statement ins(c(), db::named(c(),
                                     u"INSERT INTO {file_collection} ({serial}, {radif}, {person}, {name}, "
                                     "{company}, {no_person}, {attach}) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (size_t i = 0; i < g.members.size(); ++i) {
        const group_member& m = g.members[i];
        if (!is_stored(m)) continue;
        // The line's index serves as radif, so skipped lines leave gaps: with the second of three
        // lines blank, 0 and 2 are stored. Reading only sorts by it.
        ins.exec(bound({g.serial, qint64(i), m.person.trimmed(), g.name.trimmed(), ctx_.company, m.no_person,
                        g.attach.trimmed()}));
    }
    write_audit_row(c(), QStringLiteral("carbar_control"), ctx_, is_new ? amal::insert : amal::update,
                    audit_text(g.serial));
    tx.commit();
    return g.serial;
}

// Returns false, with nothing changed, when the number no longer means the loaded group.
bool person_group_store::remove(const person_group& loaded) {
    ctx_.rights.require(QStringLiteral("MENU_FILE_DELETEABLE"));
    const int serial = loaded.serial;
    db::transaction tx(c());
    db::lock_serials(c(), group_numbers(ctx_.company));  // the renumbering below must not meet a save's new number
    if (!still_holds(loaded)) return false;
    c().exec(db::named(c(), u"DELETE FROM {file_collection} WHERE {company} = ? AND {serial} = ?"),
             {ctx_.company, serial});
    // Must follow the delete, or the next group would take the number of the rows being removed.
    // With groups 1 to 5, removing 3 turns 4 into 3 and 5 into 4.
    c().exec(
        db::named(c(), u"UPDATE {file_collection} SET {serial} = {serial} - 1 WHERE {company} = ? AND {serial} > ?"),
        {ctx_.company, serial});
    // Part of the same transaction as the renumbering, so a group loaded earlier meets a changed
    // stamp and goes through the fuller tests of still_holds.
    update_tables_status(c(), numbering_stamp_table, ctx_.company);
    write_audit_row(c(), QStringLiteral("carbar_control"), ctx_, amal::remove, audit_text(serial));
    tx.commit();
    return true;
}

// Each stored list gets the same fixed name and check is not consulted, so several groups can
// share a name; still_holds has to allow for that. The one kind given applies to all codes.
int person_group_store::store_list_as_group(const QStringList& codes, person_kind kind) {
    db::transaction tx(c());
    const int serial = int(db::next_serial(c(), group_numbers(ctx_.company)));
    db::statement ins(c(), db::named(c(),
                                     u"INSERT INTO {file_collection} ({serial}, {name}, {person}, {no_person}, "
                                     "{company}, {attach}, {radif}) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    qint64 radif = 0;
    // radif starts at 1 here and at 0 in save, which makes no difference as it only orders the
    // rows within a group.
    for (const QString& code : codes)
        ins.exec(
            {serial, S("مجموعه اشخاص نمونه"), code.trimmed(), int(kind), ctx_.company, QStringLiteral(""), ++radif});
    tx.commit();
    return serial;
}

}  // namespace masterdata::persons
