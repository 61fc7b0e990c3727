/*
 * Reads a company's list of additions and deductions and the announced prices of an item, turning
 * rows into plain structs. The reads of the additions and deductions share one SELECT and one row
 * conversion, so a single entry and the full list are filled alike. Statement building and row
 * conversion can also be used separately by a caller that runs the query itself.
 */
#include "salesmgmt/sale_announcement_queries.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace salesmgmt {

namespace {

// kind_of() reads these columns by name, so a field added there needs its column here too.
const char* const kind_columns[] = {"serial",  "name",  "percent_add",   "num_add", "no_add",
                                    "arzesh",  "mabna", "mabna_takhfif", "takhfif", "zarib24",
                                    "zarib36", "moein", "taf",           "moein1",  "taf1"};

// The text ends in a WHERE with one placeholder, the company. Callers append further conditions or
// an ORDER BY, and their binds must start with the company.
QString kind_select(const db::dialect& d) {
    QStringList cols;
    for (const char* c : kind_columns) cols << d.quote(QLatin1String(c));
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
        .arg(cols.join(QStringLiteral(", ")), d.quote(QStringLiteral("sale_add_menus")),
             d.quote(QStringLiteral("company")));
}

add_menu_kind kind_of(const db::row_set& r) {
    add_menu_kind k;
    k.serial = r.text(QStringLiteral("serial")).trimmed();
    k.name = r.text(QStringLiteral("name")).trimmed();
    // A null percentage or amount becomes zero, so callers need not tell a missing value from 0.
    k.percent_add = core::rate::from_db(r.value(QStringLiteral("percent_add"))).value_or(core::rate());
    k.num_add = core::money::from_db(r.value(QStringLiteral("num_add"))).value_or(core::money());
    k.no_add = r.integer(QStringLiteral("no_add"));
    k.arzesh = r.integer(QStringLiteral("arzesh"));
    k.mabna = r.integer(QStringLiteral("mabna"));
    k.mabna_takhfif = r.integer(QStringLiteral("mabna_takhfif"));
    k.takhfif = r.integer(QStringLiteral("takhfif"));
    k.zarib24 = core::rate::from_db(r.value(QStringLiteral("zarib24"))).value_or(core::rate());
    k.zarib36 = core::rate::from_db(r.value(QStringLiteral("zarib36"))).value_or(core::rate());
    k.moein = r.text(QStringLiteral("moein")).trimmed();
    k.taf = r.text(QStringLiteral("taf")).trimmed();
    k.moein1 = r.text(QStringLiteral("moein1")).trimmed();
    k.taf1 = r.text(QStringLiteral("taf1")).trimmed();
    return k;
}

}  // namespace

std::pair<QString, db::binds> sale_add_menus_read(const db::connection& c, int company) {
    const auto& d = c.sql();
    // Only the text and its binds are built; the connection is used for its SQL dialect and no
    // query runs.
    return {kind_select(d) + QStringLiteral(" ORDER BY %1").arg(d.quote(QStringLiteral("serial"))), {company}};
}

std::vector<add_menu_kind> sale_add_menus_sp(db::connection& c, int company) {
    const auto [sql, values] = sale_add_menus_read(c, company);
    return add_menu_kinds_of(c.query(sql, values));
}

// The row set is taken by value because the loop moves its cursor.
std::vector<add_menu_kind> add_menu_kinds_of(db::row_set rows) {
    std::vector<add_menu_kind> out;
    out.reserve(std::size_t(rows.record_count()));
    for (rows.move_first(); !rows.eof(); rows.move_next()) out.push_back(kind_of(rows));
    return out;
}

std::optional<add_menu_kind> find_add_menu_kind(db::connection& c, int company, const QString& serial) {
    const auto& d = c.sql();
    // The stored code is trimmed in SQL and the given one in C++, so a stored " 12 " is found by
    // "12". At most one row is fetched.
    db::row_set rows =
        c.query(d.limit(kind_select(d) + QStringLiteral(" AND trim(%1) = ?").arg(d.quote(QStringLiteral("serial"))), 1),
                {company, serial.trimmed()});
    if (rows.empty()) return std::nullopt;
    rows.move_first();
    return kind_of(rows);
}

std::vector<fee_list_row> fee_list(db::connection& c, int company, const QString& part, const QString& buyer,
                                   const QString& agent) {
    const auto& d = c.sql();
    const db::quoter q(d);
    QString sql = db::named(d, u"SELECT {onvan}, {fee} FROM {sale_price} WHERE {company} = ? AND {part} = ?");
    db::binds b{company, part.trimmed()};
    // Each optional condition adds its placeholder and its bind together, which keeps them in
    // step. With a buyer but a blank agent the binds are company, part and buyer.
    if (!buyer.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(q("person"));
        b.push_back(buyer.trimmed());
    }
    if (!agent.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(q("person_sale"));
        b.push_back(agent.trimmed());
    }
    // Equal prices are ordered by serial, so their order stays the same from one read to the next.
    sql += QStringLiteral(" ORDER BY %1, %2").arg(q("fee"), q("serial"));
    db::row_set rows = c.query(sql, b);
    std::vector<fee_list_row> out;
    for (rows.move_first(); !rows.eof(); rows.move_next()) {
        fee_list_row r;
        r.onvan = rows.text(QStringLiteral("onvan")).trimmed();
        // A null price is listed as 0; the row is not dropped.
        r.fee = core::quantity::from_db(rows.value(QStringLiteral("fee"))).value_or(core::quantity());
        out.push_back(r);
    }
    return out;
}

}  // namespace salesmgmt
