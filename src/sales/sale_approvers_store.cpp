/*
 * Reads and replaces a company's ordered list of approvers in hasab_tayid. Saving rewrites the
 * whole list and numbers it in radif, the order in which reading returns it.
 */
#include "sales/sale_approvers_store.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {
// The read, the delete and the inserts all bind this as no_sanad, so they must agree on it; rows
// under other values are left alone.
constexpr int sale_sheets = 5;

// A trimmed text that binds as text even when empty (a null string would bind as NULL).
QString text(const QString& v) {
    const QString t = v.trimmed();
    return t.isNull() ? u""_s : t;
}
}  // namespace

std::vector<sale_approver> read_sale_approvers(db::connection& c, int company) {
    const db::dialect& d = c.sql();
    const db::row_set rows = c.query(
        db::named(d,
                  u"SELECT {name}, {onvan} FROM {hasab_tayid} WHERE {no_sanad} = ? AND {company} = ? ORDER BY {radif}"),
        {sale_sheets, company});
    std::vector<sale_approver> out;
    // A NULL name or onvan comes out as an empty string.
    for (int i = 0; i < rows.record_count(); ++i)
        out.push_back(
            {rows.value_at(i, u"name"_s).toString().trimmed(), rows.value_at(i, u"onvan"_s).toString().trimmed()});
    return out;
}

// The given rows replace the stored ones entirely, so an empty vector leaves the company with no
// approvers.
void save_sale_approvers(db::connection& c, int company, const rights_guard& rights,
                         const std::vector<sale_approver>& rows) {
    rights.require(u"MENU_SALE_SETUP"_s);
    const db::dialect& d = c.sql();
    // Holds the delete and the inserts together, so the emptied list is not committed on its own.
    db::transaction t(c);
    c.exec(u"DELETE FROM %1 WHERE %2 = ? AND %3 = ?"_s.arg(d.quote(u"hasab_tayid"_s), d.quote(u"no_sanad"_s),
                                                           d.quote(u"company"_s)),
           {sale_sheets, company});
    const QString insert = db::named(
        d, u"INSERT INTO {hasab_tayid} ({onvan}, {name}, {company}, {no_sanad}, {radif}) VALUES (?, ?, ?, ?, ?)");
    // Raised before each use: three rows get 1, 2 and 3 in vector order, blank entries included.
    int radif = 0;
    for (const sale_approver& a : rows) c.exec(insert, {text(a.onvan), text(a.name), company, sale_sheets, ++radif});
    t.commit();
}

}  // namespace sales
