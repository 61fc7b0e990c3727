/*
 * Gives the benchmark programs their databases, their data sizes and their memory figures.
 * Environment variables steer most choices: how much data to write, whether databases are kept,
 * and which kept one to read again. A program takes parameters from fresh_database(), opens its
 * own connections with them and hands them back to drop_database(). Memory is read from the
 * kernel's peak mark, and two variables private to this code carry the earlier peak and the
 * outcome across a reset.
 */
#include "bench_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/resource.h>

// The test cluster's parameters, shared with the test fixtures.
#include "../../tests/support/test_cluster.h"

namespace bench {

namespace {
bool reset_done = false;
double peak_before_reset = 0;  // the program's peak up to the last reset of the peak
}  // namespace

double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // A reset lowers the kernel's mark, so the peak saved before it is compared too; ru_maxrss is
    // in kilobytes on Linux.
    return std::max({peak_before_reset, peak_memory_mb(), double(u.ru_maxrss) / 1024.0});
}

void reset_peak_memory() {
    // Saved before the mark is cleared, or the earlier peak would be lost to peak_rss_mb().
    peak_before_reset = std::max(peak_before_reset, peak_memory_mb());
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    // Writing 5 sets the peak mark back to the present resident size, which is why the free memory
    // is trimmed first. The flush sends the write now, so the stream's state tells whether the
    // kernel took it.
    clear << "5";
    clear.flush();
    reset_done = bool(clear);
}

bool peak_memory_reset() { return reset_done; }

double peak_memory_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // A line "VmHWM:  512000 kB" gives 512000 / 1024 = 500 MB.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

qint64 year_invoices() {
    bool ok = false;
    const qint64 n = qEnvironmentVariable("ZAVLIN_BENCH_INVOICES").toLongLong(&ok);
    return ok && n > 0 ? n : 100000;
}

// Multiplied before dividing, in 64 bits: 30000 at 250,000 invoices gives 75000.
int per_year(qint64 at_100k, int small) { return small_run() ? small : int(at_100k * year_invoices() / 100000); }

bool large_year() { return !small_run() && year_invoices() >= 1000000; }

double report_goal_ms(db::backend kind, double own_ms, bool at_once) {
    if (!large_year() || at_once) return own_ms;
    return kind == db::backend::postgres ? 1000 : 2000;
}

bool postgres_available() {
    if (test_cluster::available()) return true;
    if (test_cluster::required()) {
        std::fprintf(stderr, "the PostgreSQL test cluster was promised (ZAVLIN_TEST_PG_REQUIRED) but is not there\n");
        std::exit(1);
    }
    return false;
}

// Whatever non-empty value is set counts, even "0".
bool small_run() { return !qEnvironmentVariableIsEmpty("ZAVLIN_BENCH_SMALL"); }

int size_argument(int argc, char** argv, int full, int small, int least) {
    // Text that is not a number reads as 0 and so becomes `least`.
    if (argc > 1) return std::max(least, std::atoi(argv[1]));
    return std::max(least, size(full, small));
}

db::connection_params fresh_database(db::backend kind, const QString& folder) {
    db::connection_params p;
    if (kind == db::backend::sqlite) {
        p.kind = kind;
        // With a folder to keep the databases in, the file is made there at once: a benchmark that
        // fails half way keeps what it wrote too.
        const QString keep = qEnvironmentVariable("ZAVLIN_BENCH_KEEP");
        if (!keep.isEmpty()) QDir().mkpath(keep);
        p.folder = keep.isEmpty() ? folder : keep;
        // For SQLite only a path is chosen here, and the file appears when it is first opened; a
        // PostgreSQL database is created at once below.
        p.database = QStringLiteral("bench_%1.sqlite").arg(QRandomGenerator::global()->generate());
        p.create_if_missing = true;
        QFile::remove(p.sqlite_path());
        return p;
    }
    p = test_cluster::server();
    const QString name = QStringLiteral("bench_%1").arg(QRandomGenerator::global()->generate());
    test_cluster::create_database(name);
    p.database = name;
    return p;
}

db::connection_params database_server(db::backend kind) {
    if (kind == db::backend::sqlite) {
        db::connection_params p;
        p.kind = kind;
        return p;
    }
    return test_cluster::server();
}

void drop_database(const db::connection_params& p) {
    // ZAVLIN_BENCH_KEEP names a folder that keeps the benchmark's databases for study (query
    // plans, profiles): SQLite files are moved there, PostgreSQL databases stay on the cluster.
    const QString keep = qEnvironmentVariable("ZAVLIN_BENCH_KEEP");
    if (!keep.isEmpty()) {
        if (p.kind == db::backend::sqlite) {
            std::fprintf(stderr, "kept %s\n", qPrintable(p.sqlite_path()));
        } else {
            std::fprintf(stderr, "kept database %s\n", qPrintable(p.database));
        }
        return;
    }
    if (p.kind == db::backend::sqlite) {
        QFile::remove(p.sqlite_path());
        // In write-ahead mode SQLite keeps these two files beside the database, and they can
        // outlast it.
        QFile::remove(p.sqlite_path() + QStringLiteral("-wal"));
        QFile::remove(p.sqlite_path() + QStringLiteral("-shm"));
        return;
    }
    test_cluster::drop_database(p.database);
}

std::optional<db::connection_params> reused_database(db::backend kind) {
    const QString name = qEnvironmentVariable(kind == db::backend::sqlite ? "ZAVLIN_BENCH_REUSE_SQLITE"
                                                                          : "ZAVLIN_BENCH_REUSE_PG");
    if (name.isEmpty()) return std::nullopt;
    db::connection_params p = database_server(kind);
    if (kind == db::backend::sqlite) {
        // A path such as runs/bench_7.sqlite is split into the absolute folder of runs and the
        // file name.
        const QFileInfo file(name);
        p.folder = file.absolutePath();
        p.database = file.fileName();
    } else {
        p.database = name;
    }
    return p;
}

}  // namespace bench
