#include "session/company_group_store.h"

#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/transaction.h"

namespace session::company_group_store {

namespace {

// Group codes run in one sequence over the whole table, taken by the database layer's numbering.
db::serial_key serials() {
    db::serial_key k;
    k.table = QStringLiteral("company_collection");
    k.company_column.clear();
    return k;
}
std::optional<int> one(db::connection& conn, const QString& sql) {
    const QVariant v = conn.scalar(sql);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toInt();
}
}  // namespace

std::optional<company_group> load(db::connection& conn, int serial) {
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
    return last_serial(conn).value_or(0) + 1;
}

bool name_taken(db::connection& conn, const QString& name, int company) {
    const QVariant v = conn.scalar(
        conn.sql().limit(QStringLiteral(R"(SELECT 1 FROM "company_collection" WHERE "company" = ? AND "name" = ?)"), 1),
        {company, name.trimmed()});
    return v.isValid() && !v.isNull();
}

std::optional<refusal> check_save(db::connection& conn, const company_group& g, bool is_new, const QString& old_name,
                                  int session_company) {
    if (g.name.isEmpty())
        return refusal{QStringLiteral(" نام وارد نشده است .... ثبت امكان پذير نيست "), QStringLiteral("mname")};
    if (g.members.empty())
        return refusal{QStringLiteral(" شركت وارد نشده است .... ثبت امكان پذير نيست "), QStringLiteral("SSDBGrid1")};
    if ((is_new || g.name != old_name) && name_taken(conn, g.name, session_company))
        return refusal{QStringLiteral(" نام مجموعه قبلا ثبت شده است ") + QStringLiteral("\n\n") +
                           QStringLiteral("امکان ثبت مجموعه با نامهاي تکراري وجود ندارد"),
                       QStringLiteral("mname")};
    return std::nullopt;
}

std::optional<int> where_now(db::connection& conn, const QString& stored_name, int serial) {
    const QVariant at = conn.scalar(
        QStringLiteral(R"(SELECT MAX("serial") FROM "company_collection" WHERE "name" = ? AND "serial" <= ?)"),
        {stored_name.trimmed(), serial});
    if (!at.isValid() || at.isNull()) return std::nullopt;
    return at.toInt();
}

namespace {

// The groups screen's writes: its own right and the edit right of the administration area.
void require_group_rights(const rights_guard& rights) {
    rights.require(QStringLiteral("MENU_AMKAN_COMPANY_COLLECTION"));
    rights.require(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
}

}  // namespace

int save(db::connection& conn, const company_group& group, bool is_new, const audit_actor& who,
         const rights_guard& rights) {
    require_group_rights(rights);
    db::transaction tx(conn);
    int serial = group.serial;
    if (is_new) {
        serial = int(db::next_serial(conn, serials()));
    } else {
        conn.exec(QStringLiteral(R"(DELETE FROM "company_collection" WHERE "serial" = ?)"), {serial});
    }
    int radif = 0;
    for (const auto& [code, name] : group.members) {
        if (code.trimmed().isEmpty() || name.trimmed().isEmpty()) {
            ++radif;
            continue;
        }
        conn.exec(
            QStringLiteral(
                R"(INSERT INTO "company_collection" ("serial", "name", "radif", "attach", "company") VALUES (?, ?, ?, ?, ?))"),
            {serial, group.name.trimmed(), radif,
             group.attach.trimmed().isNull() ? QStringLiteral("") : group.attach.trimmed(), code.trimmed().toInt()});
        ++radif;
    }
    write_audit(conn, who, is_new ? QStringLiteral("درج") : QStringLiteral("بروزآوري"),
                QStringLiteral(" تعريف مجموع شركت يا موسسه به شماره ") + QString::number(serial));
    tx.commit();
    return serial;
}

void remove(db::connection& conn, int serial, const audit_actor& who, const rights_guard& rights) {
    require_group_rights(rights);
    db::transaction tx(conn);
    db::lock_serials(conn, serials());  // the renumbering below must not meet a save's new number
    conn.exec(QStringLiteral(R"(DELETE FROM "company_collection" WHERE "serial" = ?)"), {serial});
    conn.exec(QStringLiteral(R"(UPDATE "company_collection" SET "serial" = "serial" - 1 WHERE "serial" > ?)"),
              {serial});
    write_audit(conn, who, QStringLiteral("حذف"),
                QStringLiteral(" تعريف مجموع شركت به شماره ") + QString::number(serial));
    tx.commit();
}

}  // namespace session::company_group_store
