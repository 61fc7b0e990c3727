/*
 * Builds the two queries of the activity viewer with bound values and runs them on the caller's
 * connection.
 */
#include "session/activity_queries.h"

#include "platform/db/connection.h"

namespace session {

db::row_set carbar_control_rows(db::connection& conn, const QString& from_date, const QString& to_date,
                                std::optional<int> user_serial) {
    // Cutting the stamp to its date keeps the whole last day in the range; a full stamp would sort
    // after the bare end date.
    QString sql = QStringLiteral(R"(SELECT * FROM "carbar_control" WHERE substr("datetime", 1, 10) BETWEEN ? AND ?)");
    db::binds b = {from_date, to_date};
    // The value is appended last, matching the order of the question marks.
    if (user_serial) {
        sql += QStringLiteral(R"( AND "serial" = ?)");
        b.push_back(*user_serial);
    }
    sql += QStringLiteral(R"( ORDER BY "datetime")");
    return conn.query(sql, b);
}

db::row_set company_users(db::connection& conn, int company) {
    return conn.query(
        QStringLiteral(R"(SELECT DISTINCT "serial", trim("name") AS "name", "company" FROM "carbar" WHERE "company" = ?
                                        ORDER BY "serial")"),
        {company});
}

}  // namespace session
