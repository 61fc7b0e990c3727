#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "platform/db/connection.h"

namespace db {

// Lets the back-end put several processor cores on the statements run while it lives, for a
// read over most of a year's lines (a year's lines grouped by item), and puts the connection's
// own settings back when it ends. SQLite sorts a grouping's rows on up to `workers` helper
// threads; PostgreSQL may plan up to `workers` parallel workers for each step, never fewer than
// the server already allows, and reckons starting them and handing their rows on at a tenth of
// its usual cost (never more than the server's own): it cannot know how few groups a year's lines
// sum to per item, takes them for one per invoice, and so judged that moving each worker's partial
// sums costs more than scanning the year on one core (three times as slow). Each step may also
// take 32 MB (work_mem) before it spills to disk, never less than the server allows: enough to
// hash a year's lines per item and month in memory. The rows are the same either way. Not for a
// statement whose ORDER BY leaves ties: their order may come out differently.
//
// `table`: the scan of that table (a year's lines) is planned with all `workers` (never fewer than
// the planner would give it). PostgreSQL adds a worker only for every tripling of a table's size
// over min_parallel_table_scan_size (8 MB), so that a year of a million lines got four at most,
// where a read that sums a year's lines into many groups (per item and month, per buyer) runs its
// scan, join and first sums on every worker it is given, and only its last sums on one core. The
// threshold is lowered to the table's size over 3^(workers - 1): not further, so that the small
// tables joined to it (the items) are not split among the workers in its place, each worker then
// meeting every key. The server's own limits on the workers of all sessions still hold.
inline constexpr int year_workers = 8;  // the workers of such a read
class parallel_read {
public:
    explicit parallel_read(connection& c, int workers = 4, const QString& table = {});
    ~parallel_read();
    parallel_read(const parallel_read&) = delete;
    parallel_read& operator=(const parallel_read&) = delete;

private:
    connection& c_;
    // Each setting changed, with its value before as the back-end writes it.
    std::vector<std::pair<QString, QString>> before_;
};

// PostgreSQL: the settings parallel_read(c, workers) makes (without a table), as one statement
// that makes them for the rest of the transaction open on the connection that runs it: they end
// with it, so nothing is put back (a read that opens a transaction of its own sends it beside
// its first statements, in the same round trip). Of `sharing` connections that read at once,
// each plans no more workers than its share of the server's parallel workers (but never fewer
// than the server already allows): the server starts a step's workers only while it has any
// left, and the connection that starts last would otherwise find none and read on one core.
std::pair<QString, binds> parallel_read_in_transaction(int workers = 4, int sharing = 1);

}  // namespace db
