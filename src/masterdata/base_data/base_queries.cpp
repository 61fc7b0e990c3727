/*
 * Reads the row sets that the base-data screens show: users, activity logs, pick lists, accounts
 * and tax kinds. Each function builds its SQL from fixed text and names quoted for the connected
 * database, and passes values only as binds, with the company always among them. Two of them
 * rework the rows in memory afterwards, to trim the texts and turn a flag into a word.
 */
#include "masterdata/base_data/base_queries.h"

#include "library/lookup_catalogue.h"

#include "masterdata/base_data/cost_side.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

namespace masterdata::base_data {

db::row_set company_users(db::connection& c, int company) {
    const auto& d = c.sql();
    // DISTINCT covers the pair, so a serial stored under two names appears twice.
    return c.query(QStringLiteral("SELECT DISTINCT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %2")
                       .arg(d.quote(QStringLiteral("serial")), d.quote(QStringLiteral("name")),
                            d.quote(QStringLiteral("carbar")), d.quote(QStringLiteral("company"))),
                   {company});
}

// The placeholders are positional: the binds are company, from, to and then the optional user, in
// the order in which the conditions are added.
db::row_set activity_log(db::connection& c, log_side side, int company, const QString& from, const QString& to,
                         std::optional<int> user_serial) {
    const auto& d = c.sql();
    const QString table =
        side == log_side::sale ? QStringLiteral("sale_carbar_control") : QStringLiteral("kharid_carbar_control");
    // Only the date part is compared. A longer text sorts after its own beginning, so testing the
    // whole column against `to` would lose the entries of the last day. Text order equals date
    // order only while both bounds are ten characters long and written like the stored dates.
    const QString date = d.substring(d.quote(QStringLiteral("datetime")), QStringLiteral("1"), QStringLiteral("10"));
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 >= ? AND %3 <= ?")
                      .arg(d.quote(table), d.quote(QStringLiteral("company")), date);
    db::binds binds{company, from, to};
    // Tests whether a user was given, not its value, so a serial of 0 still filters.
    if (user_serial) {
        sql += QStringLiteral(" AND %1 = ?").arg(d.quote(QStringLiteral("serial")));
        binds.push_back(*user_serial);
    }
    // Added last because ORDER BY must follow the optional condition.
    sql += QStringLiteral(" ORDER BY %1").arg(d.quote(QStringLiteral("datetime")));
    return c.query(sql, binds);
}

// The name comes first and the code second in each row, whichever side is asked for; the column
// names themselves differ by side.
db::row_set cost_pick_list(db::connection& c, bool projects, int company) {
    const cost_side& s = projects ? projeh_side() : center_side();
    const auto& d = c.sql();
    // The setting as the session's lists were last bound with it, as the shared list takes it.
    const bool only_active = cost_list_active_only(c, projects, company);
    QString sql =
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
            .arg(d.quote(s.name_column), d.quote(s.code_column), d.quote(s.table), d.quote(QStringLiteral("company")));
    // A row whose `active` is null is left out too, as null never equals 1.
    if (only_active) sql += QStringLiteral(" AND %1 = 1").arg(d.quote(QStringLiteral("active")));
    sql += QStringLiteral(" ORDER BY %1").arg(d.quote(s.name_column));
    return c.query(sql, {company});
}

namespace {

// Shared by the ledger and detail lists, which differ in the level they ask for and the columns
// they keep.
db::row_set account_rows(db::connection& c, int company, int level) {
    const auto& d = c.sql();
    return c.query(db::named(d,
                             u"SELECT {number}, {name}, {taf_ok} FROM {hasab_hasab} WHERE {company} = ? AND "
                             u"{level_hasab} = ? ORDER BY {number}"),
                   {company, level});
}

}  // namespace

// A `taf_ok` of 1 becomes "بله"; any other value, null included, converts to something else and
// becomes "خير".
db::row_set ledger_account_list(db::connection& c, int company) {
    const db::row_set r = account_rows(c, company, 4);
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < r.record_count(); ++i)
        rows.push_back({r.value_at(i, 0).toString().trimmed(), r.value_at(i, 1).toString().trimmed(),
                        r.value_at(i, 2).toLongLong() == 1 ? QStringLiteral("بله") : QStringLiteral("خير")});
    return db::row_set({QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("taf_ok")}, std::move(rows));
}

// Drops `taf_ok`, which the shared query also reads, so the result has two columns.
db::row_set detail_account_list(db::connection& c, int company) {
    const db::row_set r = account_rows(c, company, 5);
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < r.record_count(); ++i)
        rows.push_back({r.value_at(i, 0).toString().trimmed(), r.value_at(i, 1).toString().trimmed()});
    return db::row_set({QStringLiteral("number"), QStringLiteral("name")}, std::move(rows));
}

db::row_set tax_kind_list(db::connection& c, int company) {
    const auto& d = c.sql();
    return c.query(
        db::named(
            d, u"SELECT {serial}, {name} FROM {sale_add_menus} WHERE {company} = ? AND {arzesh} = 1 ORDER BY {serial}"),
        {company});
}

// A blank code returns at once without a query. Only the given code is trimmed, not the stored
// one. When no row matches, the null value turns into an empty text.
QString center_name_of(db::connection& c, int company, const QString& code) {
    if (code.trimmed().isEmpty()) return {};
    const auto& d = c.sql();
    return c
        .scalar(d.limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                            .arg(d.quote(QStringLiteral("center_name")), d.quote(QStringLiteral("center")),
                                 d.quote(QStringLiteral("company")), d.quote(QStringLiteral("center_code"))),
                        1),
                {company, code.trimmed()})
        .toString()
        .trimmed();
}

}  // namespace masterdata::base_data
