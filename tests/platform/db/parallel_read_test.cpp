#include "platform/db/parallel_read.h"

#include <string>

#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "test_db.h"

namespace {

class parallel_read_test : public test_db::backend_test {
protected:
    // The connection's cap on helper threads (SQLite) or parallel workers per step (PostgreSQL).
    int cap() {
        db::connection& c = conn();
        return c.kind() == db::backend::sqlite
                   ? c.scalar(QStringLiteral("PRAGMA threads")).toInt()
                   : c.scalar(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')")).toInt();
    }
    void set_cap(int n) {
        db::connection& c = conn();
        if (c.kind() == db::backend::sqlite)
            c.exec(QStringLiteral("PRAGMA threads = %1").arg(n));
        else
            c.exec(QStringLiteral("SET max_parallel_workers_per_gather = %1").arg(n));
    }
};

// Raised while the object lives, never lowered, and put back as it was.
TEST_P(parallel_read_test, raises_the_cap_while_it_lives_only) {
    struct row {
        int before, workers, during;
    };
    for (const row r : {row{0, 4, 4}, row{2, 4, 4}, row{6, 4, 6}, row{4, 4, 4}}) {
        SCOPED_TRACE(r.before);
        set_cap(r.before);
        {
            db::parallel_read cores(conn(), r.workers);
            EXPECT_EQ(cap(), r.during);
        }
        EXPECT_EQ(cap(), r.before);
    }
}

// PostgreSQL: each step's memory is raised to 32 MB while the object lives, never lowered.
TEST_P(parallel_read_test, gives_each_step_memory_enough_while_it_lives_only) {
    db::connection& c = conn();
    if (c.kind() != db::backend::postgres) return;  // SQLite has no such setting
    auto memory = [&] { return c.scalar(QStringLiteral("SELECT current_setting('work_mem')")).toString(); };
    for (const auto& [before, during] : {std::pair{"4MB", "32MB"}, std::pair{"32MB", "32MB"}, std::pair{"64MB", "64MB"}}) {
        SCOPED_TRACE(before);
        c.exec(QStringLiteral("SET work_mem = '%1'").arg(QLatin1String(before)));
        {
            db::parallel_read cores(c);
            EXPECT_EQ(memory(), QLatin1String(during));
        }
        EXPECT_EQ(memory(), QLatin1String(before));
    }
}

// A statement that fails inside leaves nothing changed behind it, whether it ran on its own or
// inside a transaction that is then rolled back; one that commits keeps the old cap too.
TEST_P(parallel_read_test, puts_the_cap_back_after_a_failure_and_inside_transactions) {
    db::connection& c = conn();
    set_cap(1);
    const QString bad = QStringLiteral("SELECT missing_column FROM missing_table");
    try {
        db::parallel_read cores(c);
        c.exec(bad);
        ADD_FAILURE() << "the statement should have failed";
    } catch (const db::db_error&) {
    }
    EXPECT_EQ(cap(), 1);
    {
        db::transaction tr(c);
        try {
            db::parallel_read cores(c);
            c.exec(bad);
        } catch (const db::db_error&) {
        }
        tr.rollback();
    }
    EXPECT_EQ(cap(), 1);
    {
        db::transaction tr(c);
        {
            db::parallel_read cores(c);
            EXPECT_EQ(cap(), 4);
        }
        tr.commit();
    }
    EXPECT_EQ(cap(), 1);
}

// PostgreSQL reckons starting workers and handing their rows on at a tenth of its defaults while
// the object lives (a server set lower keeps its own), and puts its values back afterwards.
TEST_P(parallel_read_test, lowers_the_costs_of_parallel_plans_while_it_lives_only) {
    db::connection& c = conn();
    if (c.kind() != db::backend::postgres) return;  // SQLite has no such costs
    auto cost = [&](const char* name) {
        return c.scalar(QStringLiteral("SELECT current_setting(?)"), {QString::fromLatin1(name)}).toDouble();
    };
    struct row {
        double setup_before, tuple_before, setup_during, tuple_during;
    };
    for (const row r : {row{1000, 0.1, 100, 0.01}, row{50, 0.005, 50, 0.005}}) {
        SCOPED_TRACE(r.setup_before);
        c.exec(QStringLiteral("SELECT set_config('parallel_setup_cost', ?, false), set_config('parallel_tuple_cost', ?, false)"),
               {QString::number(r.setup_before), QString::number(r.tuple_before)});
        {
            db::parallel_read cores(c);
            EXPECT_DOUBLE_EQ(cost("parallel_setup_cost"), r.setup_during);
            EXPECT_DOUBLE_EQ(cost("parallel_tuple_cost"), r.tuple_during);
        }
        EXPECT_DOUBLE_EQ(cost("parallel_setup_cost"), r.setup_before);
        EXPECT_DOUBLE_EQ(cost("parallel_tuple_cost"), r.tuple_before);
    }
}

// PostgreSQL: the scan of a table named is planned with every worker asked for while the object
// lives (the planner gives a table of some 2.5 MB none of its own), and the size from which the
// planner adds a worker is put back afterwards; a server set lower keeps its own size.
TEST_P(parallel_read_test, plans_a_named_tables_scan_with_every_worker_while_it_lives_only) {
    db::connection& c = conn();
    if (c.kind() != db::backend::postgres) return;  // SQLite plans no workers
    c.exec(QStringLiteral("CREATE TABLE year_lines (n bigint, t varchar(100))"));
    c.exec(QStringLiteral("INSERT INTO year_lines SELECT g, repeat('x', 100) FROM generate_series(1, 20000) g"));
    c.exec(QStringLiteral("ANALYZE year_lines"));
    // Every plan with workers costs less than one without, so that the planner gives as many as it may.
    c.exec(QStringLiteral("SET parallel_setup_cost = 0"));
    c.exec(QStringLiteral("SET parallel_tuple_cost = 0"));
    auto planned = [&] {
        const db::row_set plan = c.query(QStringLiteral("EXPLAIN SELECT count(*) FROM year_lines"));
        for (int i = 0; i < plan.record_count(); ++i) {
            const QString line = plan.value_at(i, 0).toString().trimmed();
            if (line.startsWith(QLatin1String("Workers Planned: "))) return line.section(u' ', -1).toInt();
        }
        return 0;
    };
    auto size = [&] {
        return c.scalar(QStringLiteral("SELECT current_setting('min_parallel_table_scan_size')")).toString();
    };
    struct row {
        const char* before;
        int workers, during;
    };
    for (const row r : {row{"8MB", 3, 3}, row{"8MB", 6, 6}, row{"8kB", 3, 6}}) {
        SCOPED_TRACE(std::string(r.before) + " " + std::to_string(r.workers));
        c.exec(QStringLiteral("SET min_parallel_table_scan_size = '%1'").arg(QLatin1String(r.before)));
        c.exec(QStringLiteral("SET max_parallel_workers_per_gather = 6"));
        const int alone = planned();
        {
            // Without a table the size stays as it is.
            db::parallel_read unnamed(c, r.workers);
            EXPECT_EQ(planned(), alone);
        }
        {
            db::parallel_read cores(c, r.workers, QStringLiteral("year_lines"));
            EXPECT_EQ(planned(), r.during);
        }
        EXPECT_EQ(size(), QLatin1String(r.before));
        EXPECT_EQ(planned(), alone);
    }
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(parallel_read_test);
