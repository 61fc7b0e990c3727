#include "platform/db/parallel_read.h"

#include <algorithm>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace db {

namespace {

// PostgreSQL's cap on the parallel workers of one step of a plan, and its costs of starting them
// and of handing a row from a worker on.
const QString per_step = QStringLiteral("max_parallel_workers_per_gather");
const QString setup_cost = QStringLiteral("parallel_setup_cost");
const QString tuple_cost = QStringLiteral("parallel_tuple_cost");
// A tenth of the server's defaults of the two.
constexpr double least_setup_cost = 100.0, least_tuple_cost = 0.01;
// The memory each step of a plan may take before it spills to disk: a year's lines summed per
// item and month make some seventy thousand groups, which the server's default of 4 MB holds
// neither as a hash table (the planner then sorts all the lines, on disk) nor sorted.
const QString step_memory = QStringLiteral("work_mem");
const QString least_step_memory = QStringLiteral("32MB");
// The table size from which the planner gives a scan a worker, and one more for every tripling.
const QString scan_size = QStringLiteral("min_parallel_table_scan_size");

void set(connection& c, const QString& name, const QString& value) {
    if (c.kind() == backend::sqlite)
        c.exec(QStringLiteral("PRAGMA threads = %1").arg(value.toInt()));
    else
        c.exec(QStringLiteral("SELECT set_config(?, ?, false)"), {name, value});
}

}  // namespace

parallel_read::parallel_read(connection& c, int workers, const QString& table) : c_(c) {
    auto setting = [&](const QString& name) {
        return c.kind() == backend::sqlite ? c.scalar(QStringLiteral("PRAGMA threads")).toString()
                                           : c.scalar(QStringLiteral("SELECT current_setting(?)"), {name}).toString();
    };
    // Raised to `workers`, never lowered.
    if (const QString before = setting(per_step); before.toInt() < workers) {
        set(c, per_step, QString::number(workers));
        before_.emplace_back(per_step, before);
    }
    if (c.kind() == backend::sqlite) return;
    // Raised to `least_step_memory`, never lowered.
    if (c.scalar(QStringLiteral("SELECT pg_size_bytes(current_setting(?)) < pg_size_bytes(?)"),
                 {step_memory, least_step_memory})
            .toBool()) {
        const QString before = setting(step_memory);
        set(c, step_memory, least_step_memory);
        before_.emplace_back(step_memory, before);
    }
    // Lowered to the table's size over 3^(workers - 1), in whole pages of 8 kB (at least one; the
    // server would round a size between two pages to the nearer), never raised.
    if (!table.isEmpty() && workers > 1) {
        qint64 tripled = 1;
        for (int w = 1; w < workers; ++w) tripled *= 3;
        const row_set sizes = c.query(
            QStringLiteral("SELECT GREATEST(1, COALESCE(pg_relation_size(to_regclass(?)), 0) / 8192 / ?) * 8, "
                           "pg_size_bytes(current_setting(?)) / 1024"),
            {table, tripled, scan_size});
        const qint64 wanted_kb = sizes.value_at(0, 0).toLongLong();
        if (wanted_kb < sizes.value_at(0, 1).toLongLong()) {
            const QString before = setting(scan_size);
            set(c, scan_size, QStringLiteral("%1kB").arg(wanted_kb));
            before_.emplace_back(scan_size, before);
        }
    }
    // Lowered to a tenth of the defaults, never raised.
    for (const auto& [name, value] : {std::pair{setup_cost, least_setup_cost}, std::pair{tuple_cost, least_tuple_cost}}) {
        const QString before = setting(name);
        if (before.toDouble() <= value) continue;
        set(c, name, QString::number(value));
        before_.emplace_back(name, before);
    }
}

parallel_read::~parallel_read() {
    try {
        for (const auto& [name, value] : before_) set(c_, name, value);
    } catch (...) {
        // Only after a statement failed inside a transaction: PostgreSQL then refuses everything
        // until the rollback, and the rollback undoes the changes as well.
    }
}

std::pair<QString, binds> parallel_read_in_transaction(int workers, int sharing) {
    // Each value raised or lowered as parallel_read does, and set to what it was where it stays.
    return {QStringLiteral(
                "SELECT set_config('max_parallel_workers_per_gather', "
                "GREATEST(CAST(current_setting('max_parallel_workers_per_gather') AS INTEGER), "
                "LEAST(?, CAST(current_setting('max_parallel_workers') AS INTEGER) / ?))::text, true), "
                "set_config('work_mem', CASE WHEN pg_size_bytes(current_setting('work_mem')) < pg_size_bytes(?) "
                "THEN ? ELSE current_setting('work_mem') END, true), "
                "set_config('parallel_setup_cost', "
                "LEAST(CAST(current_setting('parallel_setup_cost') AS DOUBLE PRECISION), ?)::text, true), "
                "set_config('parallel_tuple_cost', "
                "LEAST(CAST(current_setting('parallel_tuple_cost') AS DOUBLE PRECISION), ?)::text, true)"),
            {workers, std::max(1, sharing), least_step_memory, least_step_memory, least_setup_cost, least_tuple_cost}};
}

}  // namespace db
