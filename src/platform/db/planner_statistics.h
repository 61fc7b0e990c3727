#pragma once

// SQLite's planner statistics (what ANALYZE keeps in `sqlite_stat1`), kept fresh by the
// connection: taken over a sample of each index when a handle has changed many rows since they
// were last taken through it.
struct sqlite3;

namespace db::detail {

// Takes the statistics on `h` when it changed at least `least` rows since they were last taken
// through it (or since it opened). Never waits for another writer and never throws: a failure
// leaves the statistics as they were. Answers whether it took them (the handle's busy time-out
// is then 0 and must be set again).
bool sample_statistics_when_changed(sqlite3* h, long long least);

// Leaves `rows` changed rows of `h` out of the count above: rows whose values moved without
// changing what the statistics say of them (db/statistics_unchanged.h).
void discount_changes(sqlite3* h, long long rows);

// Forgets what was counted for `h`, which closes.
void forget_statistics(sqlite3* h);

}  // namespace db::detail
