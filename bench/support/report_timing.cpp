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
        double best = 1e18;
        int rows = 0;
        for (int i = 0; i < t.runs; ++i) {
            QElapsedTimer one;
            one.start();
            rows = read();
            best = std::min(best, one.nsecsElapsed() / 1e6);
        }
        if (t.profiled) {
            statement_profile profile(c);
            read();
            std::fprintf(stderr, "%s%s:\n", prefix.c_str(), name.c_str());
            profile.print(stderr, 8);
        }
        std::printf("%s%s_rows: %d\n", prefix.c_str(), name.c_str(), rows);
        if (listed(t.no_goal, name)) {
            print(prefix + name + "_ms", best, "ms");
            continue;
        }
        double goal = 500;
        for (const auto& [read_name, ms] : t.goal_ms)
            if (read_name == name) goal = ms;
        print(prefix + name + "_ms", best, "ms", at_most(goal));
        slowest = std::max(slowest, best);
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
        c.set_timeout(30);
        slowest = time(c);
    }
    if (!reused) drop_database(p);
    return slowest;
}

int report_bench_main(int argc, char** argv, const char* program, const report_run& run) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::vector<std::string> only(argv + 1, argv + argc);
    try {
        if (postgres_available())
            print("pg_slowest_ms", run(db::backend::postgres, dir.path(), "pg_", only), "ms", at_most(500));
        print("slowest_ms", run(db::backend::sqlite, dir.path(), "", only), "ms", at_most(500));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
    return 0;
}

}  // namespace bench
