/*
 * Keeps the numbered groups of centres or projects in one table with a row per member line, each
 * row repeating the group's number, name and remark. The numbers run without gaps, so a delete
 * moves later groups down and a number read earlier may no longer fit. `save` and `remove`
 * therefore take the serial lock inside a transaction and find the group again by its stored name
 * through `where_now` before touching rows. `save` replaces all the lines of a group at once,
 * after `check` has refused what cannot be stored. `taken_` carries a new group's number out of a
 * save that failed.
 */
#include "masterdata/base_data/cost_group_store.h"

#include "masterdata/master_audit.h"
#include "masterdata/master_refusal.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

#include <algorithm>

namespace masterdata::base_data {

namespace {
// Quotes table and column names for the SQL dialect of the connection; values are bound as
// parameters instead.
constexpr auto q = &db::quoted;
}  // namespace

// The LEFT JOIN keeps a member whose code is no longer in the side's table, with an empty name.
// The company test of that table belongs in the ON clause: in the WHERE it would drop such
// members.
std::optional<cost_group> cost_group_store::load(int serial) {
    db::connection& c = ctx_.c();
    // The values are read by position below: 0 number, 1 name, 2 remark, 3 member code, 4 member
    // name. A change of the select list must keep that order.
    const db::row_set rows = c.query(
        db::named(c,
                  u"SELECT g.{serial}, g.{name}, g.{attach}, g.%1, m.%2 FROM %3 g LEFT JOIN %4 m ON m.%5 = g.%1 AND "
                  u"m.{company} = g.{company} WHERE g.{company} = ? AND g.{serial} = ? ORDER BY g.{radif}")
            .arg(q(c, side_.ref_column), q(c, side_.name_column), q(c, table()), q(c, side_.table),
                 q(c, side_.code_column)),
        {ctx_.company, serial});
    if (rows.empty()) return std::nullopt;
    // The number, name and remark are taken from the first row, as `save` writes the same ones on
    // every line of a group.
    cost_group g;
    g.serial = int(rows.value_at(0, 0).toLongLong());
    // The name and remark as stored: the name is what finds the group again (where_now).
    g.name = rows.value_at(0, 1).toString();
    g.attach = rows.value_at(0, 2).toString();
    for (int i = 0; i < rows.record_count(); ++i)
        g.members.push_back({rows.value_at(i, 3).toString().trimmed(), rows.value_at(i, 4).toString().trimmed()});
    return g;
}

// MIN over no rows is NULL, which becomes 0, so 0 stands for a company without groups.
int cost_group_store::first_serial() {
    db::connection& c = ctx_.c();
    return c
        .scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 = ?")
                    .arg(q(c, QStringLiteral("serial")), q(c, table()), q(c, QStringLiteral("company"))),
                {ctx_.company})
        .toInt();
}

int cost_group_store::last_serial() {
    db::connection& c = ctx_.c();
    return c
        .scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?")
                    .arg(q(c, QStringLiteral("serial")), q(c, table()), q(c, QStringLiteral("company"))),
                {ctx_.company})
        .toInt();
}

// DISTINCT folds the lines of a group into one entry, which works because they all carry the same
// number and name.
std::vector<std::pair<int, QString>> cost_group_store::groups() {
    db::connection& c = ctx_.c();
    const db::row_set r = c.query(QStringLiteral("SELECT DISTINCT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                                      .arg(q(c, QStringLiteral("serial")), q(c, QStringLiteral("name")), q(c, table()),
                                           q(c, QStringLiteral("company"))),
                                  {ctx_.company});
    std::vector<std::pair<int, QString>> out;
    for (int i = 0; i < r.record_count(); ++i)
        out.emplace_back(r.value_at(i, 0).toInt(), r.value_at(i, 1).toString().trimmed());
    return out;
}

// True for a number above the highest in use: with 5 groups, 6 has vanished and 5 has not. In a
// company without groups the highest is 0, so 1 has vanished too.
bool cost_group_store::vanished(int serial) {
    return last_serial() + 1 <= serial;
}

// Deletes only move numbers down, so the group stands at its loaded number or below. A group
// loaded as 7 is found at 6 after another user deletes group 3. The answer holds for certain only
// while the caller keeps the serial lock.
std::optional<int> cost_group_store::where_now(const QString& stored_name, int serial) {
    db::connection& c = ctx_.c();
    const QVariant at = c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %4 = ? AND %1 <= ?")
                                     .arg(q(c, QStringLiteral("serial")), q(c, table()), q(c, QStringLiteral("company")),
                                          q(c, QStringLiteral("name"))),
                                 {ctx_.company, stored_name, serial});
    // MAX returns a row even when nothing matches, with NULL in it; that means the group was
    // deleted or renamed meanwhile.
    if (!at.isValid() || at.isNull()) return std::nullopt;
    return at.toInt();
}

// The one rule for which lines are written, shared by `check` and `save` so that they cannot
// disagree. A code without a name beside it is left out, just like a blank line.
bool cost_group_store::stored_line(const cost_group_member& m) {
    return !m.code.trimmed().isEmpty() && !m.name.trimmed().isEmpty();
}

void cost_group_store::check(const cost_group& g, bool adding, const QString& old_name) {
    if (g.name.trimmed().isEmpty())
        throw master_refusal(QStringLiteral(" نام وارد نشده است .... ثبت امكان پذير نيست "), QStringLiteral("mname"));
    // A group none of whose lines would be stored would leave its number without a row.
    if (std::none_of(g.members.begin(), g.members.end(), stored_line))
        throw master_refusal(side_.kind == cost_kind::center
                                 ? QStringLiteral(" مراكز هزينه وارد نشده است .... ثبت امكان پذير نيست ")
                                 : QStringLiteral(" پروژه وارد نشده است .... ثبت امكان پذير نيست "));
    // An edit that keeps its name skips the count, because it would find the group's own rows: a
    // group of 3 lines would count 3 and be refused as its own duplicate.
    if (adding || g.name.trimmed() != old_name.trimmed()) {
        db::connection& c = ctx_.c();
        const int n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                                   .arg(q(c, table()), q(c, QStringLiteral("company")), q(c, QStringLiteral("name"))),
                               {ctx_.company, g.name.trimmed()})
                          .toInt();
        if (n > 0)
            throw master_refusal(
                QStringLiteral(" نام مجموعه قبلا ثبت شده است \r\rامکان ثبت مجموعه با نامهاي تکراري وجود ندارد"),
                QStringLiteral("mname"));
    }
}

int cost_group_store::save(const cost_group& g, bool adding, const QString& old_name) {
    ctx_.rights.require(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    // Cleared first, so that a number left by an earlier failed save is not mistaken for one taken
    // by this save.
    taken_ = 0;
    check(g, adding, old_name);
    db::connection& c = ctx_.c();
    db::transaction tx(c);
    int serial = g.serial;
    // Two users' new groups take numbers apart, and no delete moves the groups during a save.
    if (adding) {
        serial = int(db::next_serial(c, serials()));
        taken_ = serial;
    } else {
        db::lock_serials(c, serials());
        // The group loaded, wherever another user's delete has moved it since.
        const std::optional<int> at = where_now(old_name, serial);
        if (!at) throw master_refusal(QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . "));
        serial = *at;
        // The old lines go and the present ones are inserted afresh, so lines added, dropped or
        // reordered need no matching. Both steps share the transaction.
        c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                   .arg(q(c, table()), q(c, QStringLiteral("company")), q(c, QStringLiteral("serial"))),
               {ctx_.company, serial});
    }
    const QString insert =
        db::named(c, u"INSERT INTO %1 ({serial}, {radif}, %2, {name}, {company}, {attach}) VALUES (?, ?, ?, ?, ?, ?)")
            .arg(q(c, table()), q(c, side_.ref_column));
    // The index is stored as `radif`, counting skipped lines too: with a blank second line, the
    // first and third are stored as 0 and 2. Loading orders by it but closes the gap.
    for (int i = 0; i < int(g.members.size()); ++i) {
        const cost_group_member& m = g.members[i];
        if (!stored_line(m)) continue;
        c.exec(insert, {serial, i, m.code.trimmed(), g.name.trimmed(), ctx_.company, g.attach.trimmed()});
    }
    const QString what = side_.kind == cost_kind::center ? QStringLiteral(" تعريف مجموع مركز به شماره ")
                                                         : QStringLiteral(" تعريف مجموع پروژه به شماره ");
    write_audit_row(c, QStringLiteral("carbar_control"), ctx_, adding ? amal::insert : amal::update,
                    what + QString::number(serial));
    tx.commit();
    // Reset only once the commit has succeeded; an exception before this leaves the number for the
    // screen to show.
    taken_ = 0;
    return serial;
}

// An account refers to a group through a column of `hasab_hasab` that bears the name of the group
// table and holds the group's number. Where that column does not exist, no account can use a
// group. The text returned is a complete refusal naming one such account.
std::optional<QString> cost_group_store::used_by_account(int serial) {
    db::connection& c = ctx_.c();
    const QString column = table();
    if (!c.column_exists(QStringLiteral("hasab_hasab"), column)) return std::nullopt;
    const db::row_set r =
        c.query(c.sql().limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                  .arg(q(c, QStringLiteral("number")), q(c, QStringLiteral("hasab_hasab")),
                                       q(c, QStringLiteral("company")), q(c, column)),
                              1),
                {ctx_.company, serial});
    if (r.empty()) return std::nullopt;
    const QString words = side_.kind == cost_kind::center ? QStringLiteral(" مجموع مراکز در حسابهاي معين با کد ")
                                                          : QStringLiteral(" مجموع پروژه در حسابهاي معين با کد ");
    return words + r.value_at(0, 0).toString().trimmed() +
           QStringLiteral(" داراي گردش ميباشد \r\r حذف امكان پذير نيست ");
}

void cost_group_store::remove(const QString& stored_name, int serial) {
    ctx_.rights.require(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    db::connection& c = ctx_.c();
    db::transaction tx(c);
    db::lock_serials(c, serials());  // the renumbering below must not meet a save's new number
    // The group loaded, wherever another user's delete has moved it since; looked up under the
    // lock, so that no delete moves it between finding and removing it.
    const std::optional<int> at = where_now(stored_name, serial);
    if (!at) throw master_refusal(QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . "));
    serial = *at;
    // Asked again under the lock and with the number found just now, since the number the screen
    // asked about may have moved.
    if (const auto use = used_by_account(serial)) throw master_refusal(*use, QStringLiteral("mserial"));
    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
               .arg(q(c, table()), q(c, QStringLiteral("company")), q(c, QStringLiteral("serial"))),
           {ctx_.company, serial});
    // Closes the gap: after deleting 3 of 5 groups, 4 becomes 3 and 5 becomes 4. It must follow
    // the delete, or the rows of group 4 would take number 3 and be deleted with it.
    c.exec(QStringLiteral("UPDATE %1 SET %2 = %2 - 1 WHERE %3 = ? AND %2 > ?")
               .arg(q(c, table()), q(c, QStringLiteral("serial")), q(c, QStringLiteral("company"))),
           {ctx_.company, serial});
    // The accounts' references move by the same step, so that an account on group 5 follows it to
    // 4. No account is left on the removed number, as the check above refused that case.
    if (c.column_exists(QStringLiteral("hasab_hasab"), table()))
        c.exec(QStringLiteral("UPDATE %1 SET %2 = %2 - 1 WHERE %3 = ? AND %2 > ?")
                   .arg(q(c, QStringLiteral("hasab_hasab")), q(c, table()), q(c, QStringLiteral("company"))),
               {ctx_.company, serial});
    const QString what = side_.kind == cost_kind::center ? QStringLiteral(" تعريف مجموع مركز به شماره ")
                                                         : QStringLiteral(" تعريف مجموع پروژه به شماره ");
    // Written before the commit, so the audit row and the delete stand or fall together. It names
    // the number the group had when it was removed, which the next group may hold by now.
    write_audit_row(c, QStringLiteral("carbar_control"), ctx_, amal::remove, what + QString::number(serial));
    tx.commit();
}

}  // namespace masterdata::base_data
