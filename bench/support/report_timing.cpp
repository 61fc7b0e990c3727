#include "report_timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>

#include "bench_support.h"
#include "schema/schema_sequence.h"
#include "statement_profile.h"

namespace bench {

namespace {

bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

double time_report_reads(db::connection& c, const report_reads& reads, const report_timing& t,
                         const std::string& prefix) {
    double slowest = 0;
    for (const auto& [name, read] : reads) {
        if (!t.only.empty() && !listed(t.only, name)) continue;
        if (large_year() && listed(t.small_year_only, name)) {
            std::printf("%s%s_ms: not read at %lld invoices (it holds every line of the year)\n", prefix.c_str(),
                        name.c_str(), year_invoices());
            continue;
        }
        double best = 1e18;
        int rows = 0;
        // What the read holds at most over its runs: the peak resident memory above what the
        // program held when the first began (the peak reset there, read after the last; the row
        // sets of a run are freed before the next, so the peak is that of one run). What the read
        // leaves behind (a connection's page cache grown by it) counts to it; what earlier reads
        // left, and the program itself, do not.
        reset_peak_memory();
        const double held_before = peak_memory_mb();
        try {
            for (int i = 0; i < t.runs; ++i) {
                QElapsedTimer one;
                one.start();
                rows = read();
                best = std::min(best, one.nsecsElapsed() / 1e6);
            }
        } catch (const std::exception& e) {
            // A read over the command limit, or one that fails: a figure over its goal, and the
            // other reads still run.
            std::printf("%s%s_ms: failed (goal, missed): %s\n", prefix.c_str(), name.c_str(), e.what());
            std::fflush(stdout);
            continue;
        }
        // A read may leave less resident than it found (the allocator gave back what an earlier
        // read freed): it held nothing above it then.
        const double peak_mb = std::max(0.0, peak_memory_mb() - held_before);
        if (t.profiled || qEnvironmentVariableIsSet("ZAVLIN_BENCH_PROFILE")) {
            statement_profile profile(c);
            read();
            std::fprintf(stderr, "%s%s:\n", prefix.c_str(), name.c_str());
            profile.print(stderr, 8);
        }
        std::printf("%s%s_rows: %d\n", prefix.c_str(), name.c_str(), rows);
        if (listed(t.no_goal, name)) {
            print(prefix + name + "_ms", best, "ms");
        } else {
            double goal = 500;
            for (const auto& [read_name, ms] : t.goal_ms)
                if (read_name == name) goal = ms;
            print(prefix + name + "_ms", best, "ms", at_most(report_goal_ms(c.kind(), goal, listed(t.at_once, name))));
            // The slowest is held to the reports' goal: a read with a longer goal of its own is not in it.
            if (goal <= 500) slowest = std::max(slowest, best);
        }
        print(prefix + name + "_peak_mb", peak_mb, "MB", at_most(memory_goal_mb));
    }
    return slowest;
}

double run_on_database(db::backend kind, const QString& folder, const std::string& prefix,
                       const std::function<void(db::connection&)>& fill,
                       const std::function<void(db::connection&)>& read_back,
                       const std::function<double(db::connection&)>& time) {
    const std::optional<db::connection_params> reused = reused_database(kind);
    const db::connection_params p = reused ? *reused : fresh_database(kind, folder);
    double slowest = 0;
    {
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        if (reused) {
            read_back(c);
        } else {
            c.set_timeout(0);  // writing a year of documents takes longer than a command's usual limit
            schema::run_sequence(c, schema::caller::rebuild);
            QElapsedTimer t;
            t.start();
            fill(c);
            print(prefix + "fill_ms", double(t.elapsed()), "ms");
        }
        // A read that takes longer than this fails as over its goal; a large year's limit leaves
        // room to see by how much.
        c.set_timeout(large_year() ? 120 : 30);
        slowest = time(c);
    }
    if (!reused) drop_database(p);
    return slowest;
}

int report_bench_main(int argc, char** argv, const char* program, const report_run& run) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::vector<std::string> only(argv + 1, argv + argc);
    if (small_run())
        std::printf("invoices: the test command's few\n");
    else
        std::printf("invoices: %lld\n", year_invoices());
    reset_peak_memory();
    if (!peak_memory_reset()) std::printf("note: the peak memory of each read is that of the program so far\n");
    try {
        if (postgres_available())
            print("pg_slowest_ms", run(db::backend::postgres, dir.path(), "pg_", only), "ms",
                  at_most(report_goal_ms(db::backend::postgres, 500)));
        print("slowest_ms", run(db::backend::sqlite, dir.path(), "", only), "ms",
              at_most(report_goal_ms(db::backend::sqlite, 500)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
    return 0;
}

}  // namespace bench
