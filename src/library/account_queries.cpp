/*
 * Answers short questions about accounts in hasab_hasab and the code width in hasab_setup. Each
 * query comes after a test that its table exists, so a database without accounting gives an empty
 * answer instead of an SQL error. ledger_takes_detail rests on ledger_detail_flag, which shares
 * account_row with account_exists.
 */
#include "library/account_queries.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace {

// Callers have already ruled out a blank number and a missing table. At most one row with the
// single column taf_ok comes back, so an empty set means that there is no such account.
db::row_set account_row(db::connection& c, int company, int level, const QString& number) {
    const db::dialect& d = c.sql();
    return c.query(
        d.limit(
            db::named(d,
                      u"SELECT {taf_ok} FROM {hasab_hasab} WHERE {company} = ? AND {level_hasab} = ? AND {number} = ?"),
            1),
        {company, level, number.trimmed()});
}

}  // namespace

std::optional<bool> ledger_takes_detail(db::connection& c, int company, const QString& number) {
    const std::optional<qlonglong> flag = ledger_detail_flag(c, company, number);
    if (!flag) return std::nullopt;
    // A stored 1 alone means yes. Any other value, say 0 or 2, gives false, while nullopt is kept
    // for an account that was not found.
    return *flag == 1;
}

std::optional<qlonglong> ledger_detail_flag(db::connection& c, int company, const QString& number) {
    if (number.trimmed().isEmpty() || !c.table_exists(QStringLiteral("hasab_hasab"))) return std::nullopt;
    const db::row_set r = account_row(c, company, ledger_level, number);
    if (r.empty()) return std::nullopt;
    return r.value_at(0, 0).toLongLong();
}

bool account_exists(db::connection& c, int company, int level, const QString& number) {
    if (number.trimmed().isEmpty() || !c.table_exists(QStringLiteral("hasab_hasab"))) return false;
    return !account_row(c, company, level, number).empty();
}

QString account_name(db::connection& c, int company, int level, const QString& number) {
    if (number.trimmed().isEmpty() || !c.table_exists(QStringLiteral("hasab_hasab"))) return {};
    const db::dialect& d = c.sql();
    return c
        .scalar(
            d.limit(
                db::named(
                    d, u"SELECT {name} FROM {hasab_hasab} WHERE {company} = ? AND {level_hasab} = ? AND {number} = ?"),
                1),
            {company, level, number.trimmed()})
        .toString()
        .trimmed();
}

int general_code_width(db::connection& c, int company) {
    if (!c.table_exists(QStringLiteral("hasab_setup"))) return 0;
    const db::dialect& d = c.sql();
    // toInt turns a value that is no number into 0, the same answer as for a missing table.
    return c
        .scalar(d.limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(d.quote(QStringLiteral("col_width")), d.quote(QStringLiteral("hasab_setup")),
                                 d.quote(QStringLiteral("company"))),
                        1),
                {company})
        .toInt();
}
