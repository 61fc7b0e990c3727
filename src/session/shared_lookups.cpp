#include "session/shared_lookups.h"

#include "library/lookup_stamp_queries.h"
#include "platform/db/connection.h"

namespace session {

namespace {

// A company's setup row with `active` = 1 restricts its list to active rows.
bool setup_restricts(db::connection& conn, const QString& setup, int company) {
    if (!conn.table_exists(setup)) return false;
    const QVariant v = conn.scalar(
        conn.sql().limit(QStringLiteral(R"(SELECT "active" FROM %1 WHERE "company" = ?)").arg(conn.sql().quote(setup)),
                         1),
        {company});
    return v.isValid() && !v.isNull() && v.toInt() == 1;
}

struct list_source {
    const char* name;
    const char* table;
};

const list_source sources[] = {
    {"list_hasab_moein", "hasab_hasab"}, {"list_hasab_taf", "hasab_hasab"},   {"list_center", "center"},
    {"list_projeh", "projeh"},           {"list_file_person", "file_person"}, {"list_stock", "stock_stock"},
    {"list_part", "stock_part"},         {"empty_recordset", "stock_stock"},
};

// Which shared list a stamped table feeds.
QString list_of_table(const QString& table) {
    static const QHash<QString, QString> lists = {{QStringLiteral("file_person"), QStringLiteral("list_file_person")},
                                                  {QStringLiteral("stock_part"), QStringLiteral("list_part")},
                                                  {QStringLiteral("stock"), QStringLiteral("list_stock")},
                                                  {QStringLiteral("center"), QStringLiteral("list_center")},
                                                  {QStringLiteral("projeh"), QStringLiteral("list_projeh")},
                                                  {QStringLiteral("hasab_moein"), QStringLiteral("list_hasab_moein")},
                                                  {QStringLiteral("hasab_taf"), QStringLiteral("list_hasab_taf")}};
    return lists.value(table);
}

}  // namespace

const QStringList& shared_lookups::stamped_tables() {
    static const QStringList tables = {
        QStringLiteral("hasab_col"),  QStringLiteral("hasab_moein"),     QStringLiteral("hasab_colmoein"),
        QStringLiteral("hasab_taf"),  QStringLiteral("hasab_group_taf"), QStringLiteral("center"),
        QStringLiteral("projeh"),     QStringLiteral("file_person"),     QStringLiteral("stock"),
        QStringLiteral("stock_part"), QStringLiteral("stock_dish")};
    return tables;
}

void shared_lookups::load_list(db::connection& conn, int company, const QString& name) {
    QString table;
    for (const list_source& s : sources)
        if (name == QLatin1String(s.name)) table = QLatin1String(s.table);
    if (table.isEmpty()) return;
    if (!conn.table_exists(table)) {  // a database without that area's tables
        lists_[name] = db::row_set();
        return;
    }
    QString sql;
    db::binds b = {company};
    if (name == QLatin1String("list_hasab_moein")) {
        sql = QStringLiteral(R"(SELECT h.*, h."debit" - h."credit" AS "mandeh" FROM "hasab_hasab" h
                                WHERE h."company" = ? AND h."level_hasab" = 4 ORDER BY h."number")");
    } else if (name == QLatin1String("list_hasab_taf")) {
        sql = QStringLiteral(
            R"(SELECT h.*, h."debit" - h."credit" AS "mandeh", h."debit" - h."credit" AS "mandeh_end", 0 AS "mandeh_first",
                                       COALESCE((SELECT p."char_name" FROM "file_person" p WHERE p."company" = ? AND p."serial" = h."person"), '')
                                           AS "char_name"
                                FROM "hasab_hasab" h WHERE h."company" = ? AND h."level_hasab" = 5 ORDER BY h."name")");
        b = {company, company};
    } else if (name == QLatin1String("list_center")) {
        sql = QStringLiteral(R"(SELECT "center_name", "center_code" FROM "center" WHERE "company" = ?)") +
              (setup_restricts(conn, QStringLiteral("center_setup"), company) ? QStringLiteral(R"( AND "active" = 1)")
                                                                              : QString()) +
              QStringLiteral(R"( ORDER BY "center_name")");
    } else if (name == QLatin1String("list_projeh")) {
        sql = QStringLiteral(R"(SELECT "projeh_name", "projeh_code" FROM "projeh" WHERE "company" = ?)") +
              (setup_restricts(conn, QStringLiteral("projeh_setup"), company) ? QStringLiteral(R"( AND "active" = 1)")
                                                                              : QString()) +
              QStringLiteral(R"( ORDER BY "projeh_name")");
    } else if (name == QLatin1String("list_file_person")) {
        sql = QStringLiteral(
                  R"(SELECT "serial", trim(trim("family") || ' ' || trim("name") || ' ' || trim("laghab")) AS "name",
                                       "no_person", "char_name" FROM "file_person" WHERE "company" = ?)") +
              (setup_restricts(conn, QStringLiteral("file_setup"), company) ? QStringLiteral(R"( AND "active" = 1)")
                                                                            : QString()) +
              QStringLiteral(R"( ORDER BY 2)");
    } else if (name == QLatin1String("list_stock")) {
        sql = QStringLiteral(R"(SELECT "name", "serial" FROM "stock_stock" WHERE "company" = ? ORDER BY "name")");
    } else if (name == QLatin1String("list_part")) {
        sql = QStringLiteral(
            R"(SELECT "khadamat", "price", "name", "number", "unit", "tabag", "band", "active_product", "active_stock",
                                       "active_amval", "active_mavad", "active_kharid", "active_sale", "active", "quantity", "f_quantity",
                                       "last_kharid", "max_kharid", "last_sale", "max_sale"
                                FROM "stock_part" WHERE "company" = ? ORDER BY "name")");
    } else {
        sql = QStringLiteral(R"(SELECT * FROM "stock_stock" WHERE 1 = 0)");
        b = {};
    }
    lists_[name] = conn.query(sql, b);
}

void shared_lookups::bind(db::connection& conn, int company, QHash<QString, QDateTime>& stamps) {
    lists_.clear();
    for (const list_source& s : sources) load_list(conn, company, QLatin1String(s.name));
    for (const QString& t : stamped_tables()) stamps[t] = table_status_time(conn, t, company);
}

const db::row_set& shared_lookups::list(const QString& name) const {
    static const db::row_set none;
    const auto it = lists_.find(name);
    return it == lists_.end() ? none : it->second;
}

QDateTime shared_lookups::table_status_time(db::connection& conn, const QString& table, int company) {
    if (!conn.table_exists(QStringLiteral("tables_status"))) return {};
    return table_status_stamp(get_table_status_time(conn, table, company));
}

bool shared_lookups::refresh_if_changed(db::connection& conn, int company, const QString& table,
                                        QHash<QString, QDateTime>& stamps) {
    const QDateTime now = table_status_time(conn, table, company);
    if (stamps.value(table) == now && stamps.contains(table)) return false;
    stamps[table] = now;
    const QString list = list_of_table(table);
    if (!list.isEmpty()) load_list(conn, company, list);
    return true;
}

}  // namespace session
