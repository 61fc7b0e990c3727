#include "masterdata/base_data/base_queries.h"

#include "masterdata/base_data/cost_side.h"
#include "platform/db/connection.h"

namespace masterdata::base_data {

db::row_set company_users(db::connection& c, int company) {
    const auto& d = c.sql();
    return c.query(QStringLiteral("SELECT DISTINCT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %2")
                       .arg(d.quote(QStringLiteral("serial")), d.quote(QStringLiteral("name")),
                            d.quote(QStringLiteral("carbar")), d.quote(QStringLiteral("company"))),
                   {company});
}

db::row_set activity_log(db::connection& c, log_side side, int company, const QString& from, const QString& to,
                         std::optional<int> user_serial) {
    const auto& d = c.sql();
    const QString table =
        side == log_side::sale ? QStringLiteral("sale_carbar_control") : QStringLiteral("kharid_carbar_control");
    const QString date = d.substring(d.quote(QStringLiteral("datetime")), QStringLiteral("1"), QStringLiteral("10"));
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 >= ? AND %3 <= ?")
                      .arg(d.quote(table), d.quote(QStringLiteral("company")), date);
    db::binds binds{company, from, to};
    if (user_serial) {
        sql += QStringLiteral(" AND %1 = ?").arg(d.quote(QStringLiteral("serial")));
        binds.push_back(*user_serial);
    }
    sql += QStringLiteral(" ORDER BY %1").arg(d.quote(QStringLiteral("datetime")));
    return c.query(sql, binds);
}

db::row_set cost_pick_list(db::connection& c, bool projects, int company) {
    const cost_side& s = projects ? projeh_side() : center_side();
    const auto& d = c.sql();
    bool only_active = false;
    if (c.table_exists(s.setup_table))
        only_active = c.scalar(d.limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                           .arg(d.quote(QStringLiteral("active")), d.quote(s.setup_table),
                                                d.quote(QStringLiteral("company"))),
                                       1),
                               {company})
                          .toInt() == 1;
    QString sql =
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
            .arg(d.quote(s.name_column), d.quote(s.code_column), d.quote(s.table), d.quote(QStringLiteral("company")));
    if (only_active) sql += QStringLiteral(" AND %1 = 1").arg(d.quote(QStringLiteral("active")));
    sql += QStringLiteral(" ORDER BY %1").arg(d.quote(s.name_column));
    return c.query(sql, {company});
}

}  // namespace masterdata::base_data
