#pragma once

// The frame of the report benchmarks: a list of named report reads, each timed as its screen runs
// it, the best of a few runs printed with the rows it listed, on PostgreSQL and then SQLite.

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/connection.h"

namespace bench {

// A report read by its figure's name; the read answers the number of rows it listed.
using report_reads = std::vector<std::pair<std::string, std::function<int()>>>;

struct report_timing {
    std::vector<std::string> only;     // the reads named on the command line; every read when empty
    std::vector<std::string> no_goal;  // reads printed without a goal and left out of the slowest
    std::vector<std::pair<std::string, double>> goal_ms;  // reads with a goal of their own (ms)
    std::vector<std::string> at_once;  // reads whose goal holds at every size of the year (a first page)
    std::vector<std::string> small_year_only;  // reads left out of a large year (a print of every line)
    int runs = 2;
    // One more run of each read with its SQLite statements timed, to stderr; every report
    // benchmark's reads are when ZAVLIN_BENCH_PROFILE is set.
    bool profiled = false;
};

// Times each read of `reads` that `t` names, printing `<prefix><name>_rows` and
// `<prefix><name>_ms` (goal 500 ms unless listed in `no_goal` or `goal_ms`, in a large year that of
// report_goal_ms), and the most resident memory its runs held above what the program held before
// it, `<prefix><name>_peak_mb` (goal memory_goal_mb); answers the slowest with a goal of at most 500 ms. A read that fails (one over the command
// limit) is printed as failed and the others still run.
double time_report_reads(db::connection& c, const report_reads& reads, const report_timing& t,
                         const std::string& prefix);

// One back-end's run of a report benchmark: on a database kept by an earlier run (reused_database)
// `read_back` finds what the reads need; otherwise a fresh database is made and its tables built, `fill` writes
// the year into it (with no command limit; its time printed as `<prefix>fill_ms`) and the database is
// dropped after. `time` then runs the reads, each command limited to 30 s, and answers the slowest.
double run_on_database(db::backend kind, const QString& folder, const std::string& prefix,
                       const std::function<void(db::connection&)>& fill,
                       const std::function<void(db::connection&)>& read_back,
                       const std::function<double(db::connection&)>& time);

// A report benchmark's whole run: `run(kind, folder, prefix, only)` on PostgreSQL when the test
// cluster is there (prefix "pg_"), then on SQLite, each answering its slowest read, printed as
// `pg_slowest_ms` and `slowest_ms`, after the year's size (`invoices`); the program's peak resident
// memory (`peak_rss_mb`, the writing of the year included) follows as it ends, as every
// benchmark's does. `only` holds the read names given on the command line.
// Answers the program's exit code; an error is printed under the program's name.
using report_run = std::function<double(db::backend kind, const QString& folder, const std::string& prefix,
                                        const std::vector<std::string>& only)>;
int report_bench_main(int argc, char** argv, const char* program, const report_run& run);

}  // namespace bench
