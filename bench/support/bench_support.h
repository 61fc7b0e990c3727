#pragma once

#include "platform/db/connection.h"

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Small helpers shared by the benchmark programs: figures are printed as `name: value` lines,
// with their goal where they have one: `pg_run_ms: 1800.000 ms (goal <= 2000)`.
namespace bench {

// What a figure must reach; `none` for a figure that is only shown.
struct goal {
    enum class side { none, at_most, at_least };
    side which = side::none;
    double value = 0;
    bool met(double v) const {
        return which == side::none || (which == side::at_most ? v <= value : v >= value);
    }
};
inline goal at_most(double v) { return {goal::side::at_most, v}; }
inline goal at_least(double v) { return {goal::side::at_least, v}; }

inline void print(const char* name, double value, const char* unit = "", goal g = {}) {
    std::printf("%s: %.3f%s%s", name, value, *unit ? " " : "", unit);
    if (g.which != goal::side::none)
        std::printf(" (goal %s %g%s)", g.which == goal::side::at_most ? "<=" : ">=", g.value,
                    g.met(value) ? "" : ", missed");
    std::printf("\n");
    std::fflush(stdout);
}
inline void print(const std::string& name, double value, const char* unit = "", goal g = {}) {
    print(name.c_str(), value, unit, g);
}

// True when the test command runs the program (ZAVLIN_BENCH_SMALL set): every benchmark then
// works on a few hundred rows, so that one that no longer runs fails the tests within seconds.
// The figures of such a run mean nothing.
bool small_run();
// `full` in a real run, `small` in the test command's run.
inline int size(int full, int small) { return small_run() ? small : full; }
// The first argument as a count when given, else size(full, small); at least `least`.
int size_argument(int argc, char** argv, int full, int small, int least = 1);

// The value below which a share `p` (0..1) of `v` lies.
inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, size_t(p * double(v.size())));
    std::nth_element(v.begin(), v.begin() + qsizetype(k), v.end());
    return v[k];
}

// The size of the year the report benchmarks write: ZAVLIN_BENCH_INVOICES invoices (100,000 when
// unset; scripts/bench runs 100,000 and 1,000,000). A count given for the 100,000-invoice year
// grows with it: per_year(30000, 120) is 300,000 at a million invoices, and `small` in the test
// command's run.
qint64 year_invoices();
int per_year(qint64 at_100k, int small);
// True for the year of a million invoices and more, whose goals are those of a company ten times
// larger (report_goal_ms).
bool large_year();
// The goal of a report read of `kind` whose goal at 100,000 invoices is `own_ms`: the same for a
// read that must answer at once whatever the year's size (`at_once`, a grid's first page); in a
// large year at most 1,000 ms on PostgreSQL and 2,000 ms on SQLite for every other read.
double report_goal_ms(db::backend kind, double own_ms, bool at_once = false);
// What no report may hold in memory: 500 MB resident.
constexpr double memory_goal_mb = 500;

// Peak resident set size of this process in megabytes, over its whole run.
double peak_rss_mb();
// The peak resident set size since the last reset_peak_memory() (VmHWM), in megabytes. The reset
// first hands the memory the allocator keeps free back to the system, so that what an earlier
// step freed is not counted; where the system refuses the reset (an old kernel), the peak is that
// of the whole process so far, and peak_memory_reset() says so.
void reset_peak_memory();
double peak_memory_mb();
bool peak_memory_reset();

// True when the test cluster that scripts/bench and scripts/test start can be reached. When the
// run promised a cluster (ZAVLIN_TEST_PG_REQUIRED) and none is there, the program ends with a
// failure instead of leaving PostgreSQL out.
bool postgres_available();
// A fresh database for a benchmark; PostgreSQL through the cluster that scripts/bench starts.
// `folder` receives SQLite files. Returns parameters for opening more connections.
db::connection_params fresh_database(db::backend kind, const QString& folder);
// Drops what fresh_database made, unless ZAVLIN_BENCH_KEEP names a folder to keep it in.
void drop_database(const db::connection_params& p);
// The server part of the parameters (no database named): how another process of a benchmark
// reaches the database that fresh_database made.
db::connection_params database_server(db::backend kind);
// A database kept by an earlier run (ZAVLIN_BENCH_KEEP) to read again without writing it anew, for
// study: ZAVLIN_BENCH_REUSE_SQLITE names the SQLite file, ZAVLIN_BENCH_REUSE_PG the PostgreSQL
// database on the test cluster; none when the variable is not set.
std::optional<db::connection_params> reused_database(db::backend kind);

}  // namespace bench
