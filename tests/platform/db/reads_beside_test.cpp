#include "platform/db/reads_beside.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <future>
#include <thread>

#include "platform/db/transaction.h"
#include "test_db.h"

namespace {

class reads_beside_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        db::connection& c = conn();
        c.exec(QStringLiteral("CREATE TABLE lines (doc INTEGER, part VARCHAR(20), amount NUMERIC(15,2))"));
        db::transaction tr(c);
        for (int i = 1; i <= 30; ++i)
            c.exec(QStringLiteral("INSERT INTO lines (doc, part, amount) VALUES (?, ?, ?)"),
                   {i % 7, QStringLiteral("P%1").arg(i % 5), QStringLiteral("%1.25").arg(i)});
        tr.commit();
    }
    static QStringList texts(const db::row_set& r) {
        QStringList out = r.columns();
        for (int i = 0; i < r.record_count(); ++i)
            for (const QVariant& v : r.row_at(i)) out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        return out;
    }
    // The server process that answers a read (PostgreSQL), or nothing.
    QString backend_of() const {
        return GetParam() == db::backend::postgres ? QStringLiteral("SELECT CAST(pg_backend_pid() AS TEXT) AS who")
                                                   : QStringLiteral("SELECT 'file' AS who");
    }
};

const db::reads here_reads = {
    {QStringLiteral("SELECT part, SUM(amount) AS amount FROM lines WHERE doc <> ? GROUP BY part ORDER BY part"), {3}},
    {QStringLiteral("SELECT COUNT(*) AS n FROM lines"), {}}};
const db::reads beside_reads = {
    {QStringLiteral("SELECT doc, MIN(part) AS part, SUM(amount) AS amount FROM lines WHERE amount > ? GROUP BY doc "
                    "ORDER BY doc"),
     {QStringLiteral("5")}},
    {QStringLiteral("SELECT part FROM lines WHERE doc = ? ORDER BY amount"), {2}}};

// The rows of both lists, here's first, are those query_all gives for the same reads, in or
// outside a transaction.
TEST_P(reads_beside_test, answers_the_rows_of_both_lists_as_one_read_after_another_would) {
    db::connection& c = conn();
    db::reads all = here_reads;
    all.insert(all.end(), beside_reads.begin(), beside_reads.end());
    const std::vector<db::row_set> expected = c.query_all(all);
    for (const bool in_transaction : {false, true}) {
        SCOPED_TRACE(in_transaction);
        db::transaction tr(c);
        if (!in_transaction) tr.commit();
        const std::vector<db::row_set> got = db::query_beside(c, here_reads, beside_reads);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(texts(got[i]), texts(expected[i])) << i;
        if (in_transaction) tr.commit();
    }
}

// Outside a transaction PostgreSQL answers the lists on two connections, the second closed
// afterwards; inside one the reads beside see what the transaction wrote, read on its connection.
TEST_P(reads_beside_test, reads_beside_on_a_connection_of_their_own_unless_a_transaction_is_open) {
    db::connection& c = conn();
    const bool server = c.kind() == db::backend::postgres;
    auto open_connections = [&] {
        return server ? c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                "current_database()"))
                            .toInt()
                      : 0;
    };
    const int before = open_connections();
    std::vector<db::row_set> got = db::query_beside(c, {{backend_of(), {}}}, {{backend_of(), {}}});
    EXPECT_EQ(got[0].value_at(0, 0) != got[1].value_at(0, 0), server);
    // The server ends the second connection's process a moment after the client closed it.
    QDeadlineTimer patience(10000);
    while (open_connections() > before && !patience.hasExpired()) QThread::msleep(10);
    EXPECT_EQ(open_connections(), before);
    {
        db::transaction tr(c);
        c.exec(QStringLiteral("INSERT INTO lines (doc, part, amount) VALUES (9, 'NEW', 1)"));
        got = db::query_beside(c, {{backend_of(), {}}},
                               {{backend_of(), {}}, {QStringLiteral("SELECT COUNT(*) FROM lines WHERE doc = ?"), {9}}});
        EXPECT_EQ(got[0].value_at(0, 0), got[1].value_at(0, 0));
        EXPECT_EQ(got[2].value_at(0, 0).toInt(), 1);
        tr.rollback();
    }
}

// A row set read beside is read again on the caller's connection, and sees what was written since.
TEST_P(reads_beside_test, a_row_set_read_beside_is_read_again_on_the_callers_connection) {
    db::connection& c = conn();
    std::vector<db::row_set> got = db::query_beside(c, here_reads, beside_reads);
    db::row_set& parts_of_two = got[3];
    ASSERT_EQ(parts_of_two.record_count(), 5);
    c.exec(QStringLiteral("INSERT INTO lines (doc, part, amount) VALUES (2, 'LAST', 99)"));
    parts_of_two.requery();
    ASSERT_EQ(parts_of_two.record_count(), 6);
    EXPECT_EQ(parts_of_two.row_at(5)[0].toString(), QStringLiteral("LAST"));
}

// A failing read of either list throws once both ended, and leaves the connection as it was:
// usable, outside a transaction and with its own settings.
TEST_P(reads_beside_test, a_failure_of_either_list_throws_and_leaves_the_connection_as_it_was) {
    db::connection& c = conn();
    const QString cap = c.kind() == db::backend::postgres
                            ? QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')")
                            : QStringLiteral("PRAGMA threads");
    const QString before = c.scalar(cap).toString();
    const db::reads bad = {{QStringLiteral("SELECT missing_column FROM lines"), {}}};
    for (const bool here_fails : {true, false}) {
        SCOPED_TRACE(here_fails);
        EXPECT_THROW(db::query_beside(c, here_fails ? bad : here_reads, here_fails ? beside_reads : bad), db::db_error);
        EXPECT_EQ(c.transaction_depth(), 0);
        EXPECT_EQ(c.scalar(cap).toString(), before);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM lines")).toInt(), 30);
    }
}

// PostgreSQL: both lists read the database as it was when the call began. A row another client
// commits while the second list waits (for a lock that client holds) is seen by neither list,
// though the second list's count begins only after that commit.
TEST_P(reads_beside_test, both_lists_read_the_database_as_it_was_when_the_call_began) {
    if (GetParam() != db::backend::postgres) return;  // SQLite reads every list on the connection
    db::connection& c = conn();
    const db::connection_params p = database().params();
    std::promise<void> locked;
    std::atomic<bool> written{false};
    std::thread writer([&] {
        const std::unique_ptr<db::connection> w = db::connection::open(p);
        w->exec(QStringLiteral("SELECT pg_advisory_lock(4711)"));
        locked.set_value();
        QDeadlineTimer patience(10000);
        while (!patience.hasExpired() &&
               w->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted "
                                        "AND objid = 4711"))
                       .toInt() == 0)
            QThread::msleep(5);
        w->exec(QStringLiteral("INSERT INTO lines (doc, part, amount) VALUES (8, 'LATE', 1)"));
        written = true;
        w->exec(QStringLiteral("SELECT pg_advisory_unlock(4711)"));
    });
    locked.get_future().wait();
    const QString count = QStringLiteral("SELECT COUNT(*) AS n FROM lines");
    const std::vector<db::row_set> got = db::query_beside(
        c, {{count, {}}}, {{QStringLiteral("SELECT pg_advisory_lock(4711) AS waited"), {}}, {count, {}}});
    writer.join();
    ASSERT_TRUE(written);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].value_at(0, 0).toInt(), 30);
    EXPECT_EQ(got[2].value_at(0, 0).toInt(), 30);
    EXPECT_EQ(c.transaction_depth(), 0);
    EXPECT_EQ(c.scalar(count).toInt(), 31);
}

// PostgreSQL: a login that may hold one connection only reads both lists on it.
TEST_P(reads_beside_test, a_server_that_refuses_a_second_connection_reads_both_lists_on_the_first) {
    if (GetParam() != db::backend::postgres) return;  // SQLite reads every list on the connection
    db::connection& c = conn();
    const QString role = QStringLiteral("one_connection_%1").arg(QRandomGenerator::global()->generate());
    c.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'only-one' CONNECTION LIMIT 1").arg(role));
    c.exec(QStringLiteral("GRANT SELECT ON lines TO %1").arg(role));
    db::reads all = here_reads;
    all.insert(all.end(), beside_reads.begin(), beside_reads.end());
    const std::vector<db::row_set> expected = c.query_all(all);
    {
        db::connection_params p = database().params();
        p.login = role;
        p.password = QStringLiteral("only-one");
        p.password_alt.clear();
        const std::unique_ptr<db::connection> only = db::connection::open(p);
        const std::vector<db::row_set> got = db::query_beside(*only, here_reads, beside_reads);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(texts(got[i]), texts(expected[i])) << i;
    }
    c.exec(QStringLiteral("DROP OWNED BY %1").arg(role));
    c.exec(QStringLiteral("DROP ROLE %1").arg(role));
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(reads_beside_test);
