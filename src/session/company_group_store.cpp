/*
 * Keeps company groups in one table with a row per member line, the group's name and remark
 * repeated on each row, so a group exists only while it has a row. Deleting a group moves higher
 * numbers down by one, and a number held since loading may then belong to another group. The
 * caller therefore takes an identity when it loads a group and hands it back to save or remove,
 * which find the group's present number under the numbering lock before writing. Each write checks
 * rights first, then changes rows and audit in one transaction.
 */
#include "session/company_group_store.h"

#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/transaction.h"

#include <algorithm>

namespace session::company_group_store {

namespace {

// Group codes run in one sequence over the whole table, taken by the database layer's numbering.
db::serial_key serials() {
    db::serial_key k;
    k.table = QStringLiteral("company_collection");
    k.company_column.clear();
    return k;
}
// MIN and MAX over an empty table still give one row holding NULL, so a null value means no group,
// not group 0.
std::optional<int> one(db::connection& conn, const QString& sql) {
    const QVariant v = conn.scalar(sql);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toInt();
}
// A member line is stored when it holds both a company code and a name.
bool stored_line(const std::pair<QString, QString>& line) {
    return !line.first.trimmed().isEmpty() && !line.second.trimmed().isEmpty();
}
// The codes of the groups named `name`, lowest first.
std::vector<int> named_serials(db::connection& conn, const QString& name) {
    std::vector<int> out;
    QSqlQuery q = conn.exec(
        QStringLiteral(R"(SELECT DISTINCT "serial" FROM "company_collection" WHERE "name" = ? ORDER BY "serial")"),
        {name.trimmed()});
    while (q.next()) out.push_back(q.value(0).toInt());
    return out;
}
std::vector<int> member_codes(db::connection& conn, int serial) {
    std::vector<int> out;
    // The order by line number matters: where_now compares this list element by element with the
    // codes taken at load.
    QSqlQuery q = conn.exec(
        QStringLiteral(R"(SELECT "company" FROM "company_collection" WHERE "serial" = ? ORDER BY "radif")"), {serial});
    while (q.next()) out.push_back(q.value(0).toInt());
    return out;
}
}  // namespace

std::optional<company_group> load(db::connection& conn, int serial) {
    // The left join keeps a line whose company is not found, with an empty name. Without it the
    // identity built from these members would lack that code and no longer match member_codes.
    QSqlQuery q = conn.exec(QStringLiteral(R"(SELECT g."serial", g."name", g."attach", g."company", c."name"
                                              FROM "company_collection" g LEFT JOIN "company" c ON c."serial" = g."company"
                                              WHERE g."serial" = ? ORDER BY g."radif")"),
                            {serial});
    std::optional<company_group> g;
    while (q.next()) {
        if (!g) {
            g.emplace();
            g->serial = q.value(0).toInt();
            g->name = q.value(1).toString().trimmed();
            g->attach = q.value(2).toString().trimmed();
        }
        g->members.emplace_back(q.value(3).toString(), q.value(4).toString().trimmed());
    }
    return g;
}

std::vector<group_entry> list(db::connection& conn) {
    std::vector<group_entry> out;
    QSqlQuery q =
        conn.exec(QStringLiteral(R"(SELECT DISTINCT "serial", "name" FROM "company_collection" ORDER BY "serial")"));
    while (q.next()) out.push_back({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return out;
}

std::optional<int> first_serial(db::connection& conn) {
    return one(conn, QStringLiteral(R"(SELECT MIN("serial") FROM "company_collection")"));
}
std::optional<int> last_serial(db::connection& conn) {
    return one(conn, QStringLiteral(R"(SELECT MAX("serial") FROM "company_collection")"));
}
int next_serial(db::connection& conn) {
    // Reserves nothing: a new group's stored number is taken by save inside its own transaction.
    // An empty table gives 1.
    return last_serial(conn).value_or(0) + 1;
}

bool name_taken(db::connection& conn, const QString& name) {
    const QVariant v = conn.scalar(
        conn.sql().limit(QStringLiteral(R"(SELECT 1 FROM "company_collection" WHERE "name" = ?)"), 1), {name.trimmed()});
    return v.isValid() && !v.isNull();
}

std::optional<refusal> check_save(db::connection& conn, const company_group& g, bool is_new, const QString& old_name) {
    if (g.name.isEmpty())
        return refusal{QStringLiteral("نام وارد نشده است .... ثبت امكان پذير نيست"), QStringLiteral("mname")};
    // Uses the same test as save, so a group that passes writes at least one row.
    if (std::none_of(g.members.begin(), g.members.end(), stored_line))
        return refusal{QStringLiteral("شركت وارد نشده است .... ثبت امكان پذير نيست")};
    // An edit that keeps its name skips the lookup, which would otherwise find the group's own
    // rows.
    if ((is_new || g.name != old_name) && name_taken(conn, g.name))
        return refusal{QStringLiteral("نام مجموعه قبلا ثبت شده است") + QStringLiteral("\n\n") +
                           QStringLiteral("امکان ثبت مجموعه با نامهاي تکراري وجود ندارد"),
                       QStringLiteral("mname")};
    return std::nullopt;
}

// Notes the group's place among those of the same name. With the name on 3, 5 and 8 and 5 loaded,
// named is 3 and rank is 1.
group_identity identify(db::connection& conn, const company_group& loaded) {
    group_identity id;
    id.serial = loaded.serial;
    id.name = loaded.name.trimmed();
    const std::vector<int> named = named_serials(conn, id.name);
    id.named = int(named.size());
    id.rank = int(std::count_if(named.begin(), named.end(), [&](int s) { return s < loaded.serial; }));
    for (const auto& line : loaded.members) id.companies.push_back(line.first.trimmed().toInt());
    return id;
}

std::optional<int> where_now(db::connection& conn, const group_identity& loaded) {
    const std::vector<int> now = named_serials(conn, loaded.name);
    const int size = int(now.size());
    // Deletes only lower numbers, so the group cannot stand above its loaded one. If 3, 5, 8
    // became 2, 4, 7 after group 1 went, rank 1 finds 4 for the loaded 5.
    if (size >= loaded.named) {
        // No group of the name is gone: the loaded one keeps its place among them.
        if (loaded.rank < size && now[size_t(loaded.rank)] <= loaded.serial) return now[size_t(loaded.rank)];
        return std::nullopt;
    }
    // A group of the name is gone, the loaded one or one below it: among the places the loaded
    // one can hold now, only the one still holding its members is it.
    const int gone = loaded.named - size;
    std::optional<int> found;
    // With 3, 5, 8 loaded at 5 and 3 deleted, the name is left on 4 and 7. One is gone, so places
    // 0 to 1 are tried: 7 is above 5 and drops out, and 4 is taken if its members match.
    for (int i = std::max(0, loaded.rank - gone); i <= std::min(loaded.rank, size - 1); ++i) {
        if (now[size_t(i)] > loaded.serial || member_codes(conn, now[size_t(i)]) != loaded.companies) continue;
        // Two candidates with the same members cannot be told apart, so neither is returned and
        // the caller writes to no group.
        if (found) return std::nullopt;
        found = now[size_t(i)];
    }
    return found;
}

namespace {

// The groups screen's writes: its own right and the edit right of the administration area.
void require_group_rights(const rights_guard& rights) {
    rights.require(QStringLiteral("MENU_AMKAN_COMPANY_COLLECTION"));
    rights.require(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
}

}  // namespace

std::optional<int> save(db::connection& conn, const company_group& group, const group_identity* loaded,
                        const audit_actor& who, const rights_guard& rights) {
    require_group_rights(rights);
    db::transaction tx(conn);
    int serial = 0;
    if (!loaded) {
        serial = int(db::next_serial(conn, serials()));
    } else {
        db::lock_serials(conn, serials());  // no delete moves the groups until this save ends
        const std::optional<int> at = where_now(conn, *loaded);
        // Leaves before any row is changed; the screen then offers to store the data as a new
        // group.
        if (!at) return std::nullopt;
        serial = *at;
        // An edit replaces all the group's rows, so lines removed on the screen vanish and the
        // rest take their new order.
        conn.exec(QStringLiteral(R"(DELETE FROM "company_collection" WHERE "serial" = ?)"), {serial});
    }
    int radif = 0;
    for (const auto& line : group.members) {
        if (!stored_line(line)) {
            // Skipped lines still use up a number: a member, an empty line and a member are stored
            // as 0 and 2. Readers only sort by it, so gaps do no harm.
            ++radif;
            continue;
        }
        const QString code = line.first.trimmed();
        // A null remark is replaced by an empty string, since a null QString would be bound as SQL
        // NULL.
        conn.exec(
            QStringLiteral(
                R"(INSERT INTO "company_collection" ("serial", "name", "radif", "attach", "company") VALUES (?, ?, ?, ?, ?))"),
            {serial, group.name.trimmed(), radif,
             group.attach.trimmed().isNull() ? QStringLiteral("") : group.attach.trimmed(), code.toInt()});
        ++radif;
    }
    write_audit(conn, who, loaded ? QStringLiteral("بروزآوري") : QStringLiteral("درج"),
                QStringLiteral("تعريف مجموع شركت يا موسسه به شماره") + QString::number(serial));
    tx.commit();
    return serial;
}

std::optional<int> remove(db::connection& conn, const group_identity& loaded, const audit_actor& who,
                          const rights_guard& rights) {
    require_group_rights(rights);
    db::transaction tx(conn);
    db::lock_serials(conn, serials());  // the renumbering below must not meet a save's new number
    const std::optional<int> at = where_now(conn, loaded);
    if (!at) return std::nullopt;
    const int serial = *at;
    conn.exec(QStringLiteral(R"(DELETE FROM "company_collection" WHERE "serial" = ?)"), {serial});
    // Must follow the delete: shifting first would put the next group's rows under the number
    // about to be deleted. Removing 4 of 6 turns 5 into 4 and 6 into 5, keeping the gapless run
    // that the screen's next and previous steps rely on.
    conn.exec(QStringLiteral(R"(UPDATE "company_collection" SET "serial" = "serial" - 1 WHERE "serial" > ?)"),
              {serial});
    write_audit(conn, who, QStringLiteral("حذف"),
                QStringLiteral("تعريف مجموع شركت به شماره") + QString::number(serial));
    tx.commit();
    // The number the group held when deleted, which can be lower than the one it was loaded under.
    return serial;
}

}  // namespace session::company_group_store
