#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include "masterdata/master_context.h"

namespace db {
class connection;
class write_group;
}  // namespace db

// The bookkeeping every master-data write does inside its transaction: the audit row of the
// area's usage log and the lookup stamp in `tables_status` that tells other sessions to re-read
// their cached lists. The stamps and the server clock are the library's.
namespace masterdata {

// The action words of the audit rows.
namespace amal {
inline const QString insert = QStringLiteral("درج");
inline const QString update = QStringLiteral("بروزآوري");
inline const QString remove = QStringLiteral("حذف");
inline const QString change = QStringLiteral("تغيير");
}  // namespace amal

// Writes one audit row (`datetime` in the server's Solar Hijri audit format, `serial`, `name`,
// `amal`, `attach`, `company`) into `audit_table` (for example `stock_carbar_control`). Call it
// inside the write's transaction.
void write_audit_row(db::connection& c, const QString& audit_table, const master_context& ctx, const QString& action,
                     const QString& attach);
// The same row, written with the other writes of `g` (see db::write_group).
void write_audit_row(db::write_group& g, const QString& audit_table, const master_context& ctx, const QString& action,
                     const QString& attach);

// Marks `table` of `company` as changed (always to a newer stamp than the one it replaces).
void update_tables_status(db::connection& c, const QString& table, int company);

// The stamp of `table` for `company`; the empty text when the table was never stamped.
QString get_table_status_time(db::connection& c, const QString& table, int company);

// The lookup-stamp protocol of a cached list: reads the stamp of `table` and compares it with
// the one last seen (kept in `seen`, the session's stamps, under the lower-case table name).
// Returns true when the list must be read again, and then keeps the new stamp as the one seen.
bool lookup_is_stale(QHash<QString, QDateTime>& seen, db::connection& c, const QString& table, int company);

}  // namespace masterdata
