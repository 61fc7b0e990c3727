#include "platform/db/reads_beside.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/db/kept_readers.h"
#include "platform/db/pg_rows.h"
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
    // The clients' connections open to the test's database (PostgreSQL), or 0. The server's own
    // processes (an autovacuum worker of the new database, a query's parallel workers) come and go
    // by themselves and are not counted.
    int open_connections() {
        return GetParam() == db::backend::postgres
                   ? conn()
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                "current_database() AND backend_type = 'client backend'"))
                         .toInt()
                   : 0;
    }
    // Checks that `count` connections are left open beside those kept for the session's next
    // reads beside (kept_readers.h): the server ends a closed connection's process a moment after
    // the client closed it, so this waits for it (ten seconds at most).
    void expect_open_connections(int count) {
        count += db::kept_readers_of(conn());
        QDeadlineTimer patience(10000);
        int open = open_connections();
        while (open > count && !patience.hasExpired()) {
            QThread::msleep(10);
            open = open_connections();
        }
        EXPECT_EQ(open, count);
    }
    // The server process that answers a read (PostgreSQL), or nothing.
    QString backend_of() const {
        return GetParam() == db::backend::postgres ? QStringLiteral("SELECT CAST(pg_backend_pid() AS TEXT) AS who")
                                                   : QStringLiteral("SELECT 'file' AS who");
    }
};

// Another client: it takes the advisory lock `key` and, as soon as `waiting` connections wait
// for that lock (or after ten seconds), commits a row of `part` into `lines` and lets the lock go.
// It looks at the waiting connections every `poll_ms`.
class committing_client {
public:
    committing_client(const db::connection_params& p, int key, int waiting, const QString& part, int poll_ms)
        : thread_([this, p, key, waiting, part, poll_ms] {
              const std::unique_ptr<db::connection> w = db::connection::open(p);
              w->exec(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(key));
              locked_.set_value();
              QDeadlineTimer patience(10000);
              while (!patience.hasExpired() &&
                     w->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT "
                                              "granted AND objid = %1")
                                   .arg(key))
                             .toInt() < waiting)
                  QThread::msleep(poll_ms);
              w->exec(QStringLiteral("INSERT INTO lines (doc, part, amount) VALUES (8, ?, 1)"), {part});
              written_ = true;
              w->exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(key));
          }) {
        locked_.get_future().wait();
    }
    committing_client(const committing_client&) = delete;
    committing_client& operator=(const committing_client&) = delete;
    ~committing_client() {
        if (thread_.joinable()) thread_.join();
    }
    // Waits for the client to end: whether it committed its row.
    bool committed() {
        thread_.join();
        return written_;
    }

private:
    std::promise<void> locked_;
    std::atomic<bool> written_{false};
    std::thread thread_;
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

// Outside a transaction PostgreSQL answers the lists on two connections, the second kept for the
// next reads beside and no other left open; inside one the reads beside see what the transaction wrote, read on its connection.
TEST_P(reads_beside_test, reads_beside_on_a_connection_of_their_own_unless_a_transaction_is_open) {
    db::connection& c = conn();
    const bool server = c.kind() == db::backend::postgres;
    const int before = open_connections();
    std::vector<db::row_set> got = db::query_beside(c, {{backend_of(), {}}}, {{backend_of(), {}}});
    EXPECT_EQ(got[0].value_at(0, 0) != got[1].value_at(0, 0), server);
    expect_open_connections(before);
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

// PostgreSQL: lists that the caller reads itself are each handed on once with the connection to
// read them on, the first list the caller's and each other one its own outside a transaction,
// every list the caller's, in order, inside one; their rows come as the server wrote them (texts,
// NULLs, whole numbers and exact amounts), inside a transaction after the writes it still holds.
TEST_P(reads_beside_test, lists_the_caller_reads_get_their_connections_and_the_rows_as_written) {
    if (GetParam() != db::backend::postgres) return;  // rows as the server wrote them: PostgreSQL only
    db::connection& c = conn();
    const QString own = c.scalar(backend_of()).toString();
    struct list_read {
        size_t list;
        QString who;
        QStringList rows;  // "doc part amount-in-millionths", "<null>" for a NULL
    };
    auto read_lists = [&](size_t lists) {
        std::mutex m;
        std::vector<list_read> got;
        db::read_beside(c, lists, [&](db::connection& on, size_t list) {
            list_read r{list, {}, {}};
            db::read_pg_rows(on, backend_of(), {},
                             [&](const db::pg_rows& rows) { r.who = QString::fromUtf8(rows.text(0, 0).data()); });
            db::read_pg_rows(on, QStringLiteral("SELECT doc, part, amount FROM lines WHERE doc = ? ORDER BY amount, part"),
                             {int(list)}, [&](const db::pg_rows& rows) {
                                 for (int i = 0; i < rows.count(); ++i) {
                                     qint64 doc = 0, not_whole = 0;
                                     __int128 units = 0;
                                     EXPECT_FALSE(rows.whole_number(i, 1, not_whole));
                                     QStringList values{rows.whole_number(i, 0, doc) ? QString::number(doc) : QString()};
                                     values << (rows.is_null(i, 1)
                                                    ? QStringLiteral("<null>")
                                                    : QString::fromUtf8(rows.text(i, 1).data(), qsizetype(rows.text(i, 1).size())));
                                     values << (rows.units(i, 2, units) ? QString::number(qint64(units)) : QStringLiteral("<null>"));
                                     r.rows << values.join(u' ');
                                 }
                             });
            const std::lock_guard lock(m);
            got.push_back(std::move(r));
        });
        return got;
    };
    std::vector<list_read> got = read_lists(3);
    ASSERT_EQ(got.size(), 3u);
    std::sort(got.begin(), got.end(), [](const list_read& a, const list_read& b) { return a.list < b.list; });
    EXPECT_EQ(got[0].who, own);
    EXPECT_EQ(QSet<QString>({got[0].who, got[1].who, got[2].who}).size(), 3);
    EXPECT_EQ(got[0].rows.join(u", "), QStringLiteral("0 P2 7250000, 0 P4 14250000, 0 P1 21250000, 0 P3 28250000"));
    EXPECT_EQ(got[2].rows.size(), 5);
    EXPECT_EQ(c.transaction_depth(), 0);

    db::transaction tr(c);
    c.exec_later(QStringLiteral("INSERT INTO lines (doc, part, amount) VALUES (1, NULL, NULL)"));
    got = read_lists(3);
    ASSERT_EQ(got.size(), 3u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].list, i);
        EXPECT_EQ(got[i].who, own) << i;
    }
    ASSERT_FALSE(got[1].rows.isEmpty());
    EXPECT_EQ(got[1].rows.last(), QStringLiteral("1 <null> <null>"));
    tr.rollback();
}

// PostgreSQL: rows handed on as they arrive are the rows of the whole answer, in its order, one
// at a time; a read that fails after some rows came throws as a whole read does (and dooms the
// open transaction), and a caller that stops early leaves the connection free for its next read.
TEST_P(reads_beside_test, rows_handed_on_as_they_arrive_are_those_of_the_whole_answer) {
    if (GetParam() != db::backend::postgres) return;  // rows as the server wrote them: PostgreSQL only
    db::connection& c = conn();
    auto texts_of = [](const db::pg_rows& rows, QStringList& out) {
        for (int i = 0; i < rows.count(); ++i)
            out << QString::fromUtf8(rows.text(i, 0).data(), qsizetype(rows.text(i, 0).size())) + u' ' +
                       (rows.is_null(i, 1) ? QStringLiteral("<null>") : QString::fromUtf8(rows.text(i, 1).data()));
    };
    const QString sql = QStringLiteral("SELECT doc, part FROM lines WHERE doc >= ? ORDER BY doc, part");
    QStringList whole, arriving;
    int handed = 0;
    db::read_pg_rows(c, sql, {2}, [&](const db::pg_rows& rows) { texts_of(rows, whole); });
    db::read_pg_rows_as_they_come(c, sql, {2}, [&](const db::pg_rows& rows) {
        EXPECT_EQ(rows.count(), 1);
        ++handed;
        texts_of(rows, arriving);
    });
    EXPECT_EQ(whole.size(), 21);
    EXPECT_EQ(arriving, whole);
    EXPECT_EQ(handed, 21);

    // Rows that came before the failure were handed on; the connection reads on after it.
    QStringList before_failure;
    EXPECT_THROW(db::read_pg_rows_as_they_come(c, QStringLiteral("SELECT doc, 6 / (doc - 3) FROM (SELECT doc FROM lines "
                                                                              "ORDER BY doc DESC, part OFFSET 0) x"), {},
                                               [&](const db::pg_rows& rows) { texts_of(rows, before_failure); }),
                 db::db_error);
    EXPECT_EQ(before_failure.size(), 12);  // the docs 6, 5 and 4
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM lines")).toInt(), 30);

    // A caller that stops at the first of many rows: the rest is dropped, the next read is answered.
    struct enough {};
    int taken = 0;
    EXPECT_THROW(db::read_pg_rows_as_they_come(c, QStringLiteral("SELECT g, 'x' FROM generate_series(1, 2000000) g"), {},
                                               [&](const db::pg_rows&) {
                                                   ++taken;
                                                   throw enough{};
                                               }),
                 enough);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM lines WHERE doc = 2")).toInt(), 5);
    EXPECT_EQ(c.transaction_depth(), 0);

    // Inside a transaction: after the writes it still holds; a failure dooms it.
    db::transaction tr(c);
    c.exec_later(QStringLiteral("INSERT INTO lines (doc, part, amount) VALUES (9, NULL, NULL)"));
    arriving.clear();
    db::read_pg_rows_as_they_come(c, sql, {9}, [&](const db::pg_rows& rows) { texts_of(rows, arriving); });
    EXPECT_EQ(arriving, QStringList{QStringLiteral("9 <null>")});
    EXPECT_THROW(db::read_pg_rows_as_they_come(c, QStringLiteral("SELECT 1 / 0, 1"), {}, [](const db::pg_rows&) {}),
                 db::db_error);
    EXPECT_THROW(c.scalar(QStringLiteral("SELECT 1")), db::db_error);
    tr.rollback();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM lines")).toInt(), 30);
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
    committing_client writer(p, 4711, 1, QStringLiteral("LATE"), 5);
    const QString count = QStringLiteral("SELECT COUNT(*) AS n FROM lines");
    const std::vector<db::row_set> got = db::query_beside(
        c, {{count, {}}}, {{QStringLiteral("SELECT pg_advisory_lock(4711) AS waited"), {}}, {count, {}}});
    ASSERT_TRUE(writer.committed());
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

// More than two lists, some of them empty: the rows of every list, in the order of the lists, are
// those query_all gives for the same reads one after another, in or outside a transaction.
TEST_P(reads_beside_test, answers_the_rows_of_any_number_of_lists_in_their_order) {
    db::connection& c = conn();
    const db::reads third = {{QStringLiteral("SELECT part, COUNT(*) AS n FROM lines GROUP BY part ORDER BY part"), {}}};
    const db::reads fourth = {{QStringLiteral("SELECT MAX(amount) AS most FROM lines WHERE doc = ?"), {4}},
                              {QStringLiteral("SELECT doc FROM lines WHERE part = ? ORDER BY amount"), {QStringLiteral("P3")}}};
    const std::vector<std::vector<db::reads>> shapes = {
        {here_reads, beside_reads, third},
        {here_reads, beside_reads, third, fourth},
        {here_reads, {}, fourth, {}, third},
        {{}, third, fourth},
        {fourth, {}, {}},
        {third, here_reads, fourth, beside_reads, third, fourth},
    };
    for (size_t shape = 0; shape < shapes.size(); ++shape) {
        const std::vector<db::reads>& lists = shapes[shape];
        db::reads all;
        for (const db::reads& list : lists) all.insert(all.end(), list.begin(), list.end());
        const std::vector<db::row_set> expected = c.query_all(all);
        for (const bool in_transaction : {false, true}) {
            SCOPED_TRACE(testing::Message() << "shape " << shape << (in_transaction ? ", in a transaction" : ""));
            db::transaction tr(c);
            if (!in_transaction) tr.commit();
            const std::vector<db::row_set> got = db::query_beside(c, lists);
            ASSERT_EQ(got.size(), expected.size());
            for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(texts(got[i]), texts(expected[i])) << i;
            if (in_transaction) tr.commit();
            EXPECT_EQ(c.transaction_depth(), 0);
        }
    }
}

// PostgreSQL reads each list past the first on a connection of its own, and leaves none open but
// those it keeps.
TEST_P(reads_beside_test, each_list_past_the_first_reads_on_a_connection_of_its_own) {
    if (GetParam() != db::backend::postgres) return;  // SQLite reads every list on the connection
    db::connection& c = conn();
    const int before = open_connections();
    const QString own = c.scalar(backend_of()).toString();
    const std::vector<db::row_set> got =
        db::query_beside(c, {{{backend_of(), {}}}, {{backend_of(), {}}}, {}, {{backend_of(), {}}}, {{backend_of(), {}}}});
    ASSERT_EQ(got.size(), 4u);
    QSet<QString> backends;
    for (const db::row_set& r : got) backends.insert(r.value_at(0, 0).toString());
    EXPECT_EQ(got[0].value_at(0, 0).toString(), own);
    EXPECT_EQ(backends.size(), 4);
    expect_open_connections(before);
}

// PostgreSQL: every list reads the database as it was when the call began. A row another client
// commits while three later lists wait (for a lock that client holds) is seen by none of them,
// though they count only after that commit.
TEST_P(reads_beside_test, every_list_reads_the_database_as_it_was_when_the_call_began) {
    if (GetParam() != db::backend::postgres) return;  // SQLite reads every list on the connection
    db::connection& c = conn();
    const db::connection_params p = database().params();
    constexpr int waiting = 3;
    committing_client writer(p, 4712, waiting, QStringLiteral("LATE"), 5);
    const QString count = QStringLiteral("SELECT COUNT(*) AS n FROM lines");
    const db::reads after_the_lock = {{QStringLiteral("SELECT pg_advisory_lock_shared(4712) AS waited"), {}}, {count, {}}};
    const std::vector<db::row_set> got =
        db::query_beside(c, {{{count, {}}}, after_the_lock, after_the_lock, after_the_lock});
    ASSERT_TRUE(writer.committed());
    ASSERT_EQ(got.size(), 7u);
    for (const size_t i : {0u, 2u, 4u, 6u}) EXPECT_EQ(got[i].value_at(0, 0).toInt(), 30) << i;
    EXPECT_EQ(c.transaction_depth(), 0);
    EXPECT_EQ(c.scalar(count).toInt(), 31);
}

// PostgreSQL: the other connections read the snapshot the caller's connection began with, not
// one of their own taken once they are open. Another client commits a row as soon as the first
// list waits (for a lock that client holds), while the other connections are being opened: the
// lists that count at once see the database without it too.
TEST_P(reads_beside_test, the_other_connections_read_the_snapshot_the_first_one_began_with) {
    if (GetParam() != db::backend::postgres) return;  // SQLite reads every list on the connection
    db::connection& c = conn();
    const db::connection_params p = database().params();
    committing_client writer(p, 4713, 1, QStringLiteral("EARLY"), 1);
    const QString count = QStringLiteral("SELECT COUNT(*) AS n FROM lines");
    const std::vector<db::row_set> got = db::query_beside(
        c, {{{QStringLiteral("SELECT pg_advisory_lock(4713) AS waited"), {}}, {count, {}}}, {{count, {}}}, {{count, {}}},
            {{count, {}}}});
    ASSERT_TRUE(writer.committed());
    ASSERT_EQ(got.size(), 5u);
    for (const size_t i : {1u, 2u, 3u, 4u}) EXPECT_EQ(got[i].value_at(0, 0).toInt(), 30) << i;
    EXPECT_EQ(c.scalar(count).toInt(), 31);
}

// A failing read in any list, or in two, throws the failure of the earliest list once every list
// ended, and leaves the connection as it was: usable, outside a transaction, with its own settings.
TEST_P(reads_beside_test, a_failing_list_among_several_throws_the_earliest_failure_after_all_ended) {
    db::connection& c = conn();
    const bool server = c.kind() == db::backend::postgres;
    const QString cap = server ? QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')")
                               : QStringLiteral("PRAGMA threads");
    const QString before = c.scalar(cap).toString();
    const int connections = open_connections();
    auto bad = [](int list) {
        return db::reads{{QStringLiteral("SELECT missing_%1 FROM lines").arg(list), {}}};
    };
    const struct {
        std::vector<int> failing;
        int thrown;
    } cases[] = {{{0}, 0}, {{1}, 1}, {{2}, 2}, {{3}, 3}, {{1, 3}, 1}, {{0, 2}, 0}, {{3, 2}, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "failing lists " << testing::PrintToString(k.failing));
        std::vector<db::reads> lists = {here_reads, beside_reads, here_reads, beside_reads};
        for (const int list : k.failing) lists[size_t(list)] = bad(list);
        try {
            db::query_beside(c, lists);
            ADD_FAILURE() << "no failure thrown";
        } catch (const db::db_error& e) {
            EXPECT_EQ(e.sql(), bad(k.thrown).front().first);
        }
        EXPECT_EQ(c.transaction_depth(), 0);
        EXPECT_EQ(c.scalar(cap).toString(), before);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM lines")).toInt(), 30);
        expect_open_connections(connections);
    }
}

// PostgreSQL: a login that may hold only some of the connections reads the lists of those the
// server refuses on the first one: with room for none, one or two more connections of four lists,
// every list's rows come in order.
TEST_P(reads_beside_test, the_lists_of_refused_connections_are_read_on_the_first) {
    if (GetParam() != db::backend::postgres) return;  // SQLite reads every list on the connection
    db::connection& c = conn();
    const std::vector<db::reads> lists = {here_reads, beside_reads, here_reads, beside_reads};
    db::reads all;
    for (const db::reads& list : lists) all.insert(all.end(), list.begin(), list.end());
    const std::vector<db::row_set> expected = c.query_all(all);
    for (const int limit : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "connection limit " << limit);
        const QString role = QStringLiteral("limited_%1").arg(QRandomGenerator::global()->generate());
        c.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'a-few' CONNECTION LIMIT %2").arg(role).arg(limit));
        c.exec(QStringLiteral("GRANT SELECT ON lines TO %1").arg(role));
        {
            db::connection_params p = database().params();
            p.login = role;
            p.password = QStringLiteral("a-few");
            p.password_alt.clear();
            const std::unique_ptr<db::connection> limited = db::connection::open(p);
            const std::vector<db::row_set> got = db::query_beside(*limited, lists);
            ASSERT_EQ(got.size(), expected.size());
            for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(texts(got[i]), texts(expected[i])) << i;
            std::vector<db::reads> who(4, {{backend_of(), {}}});
            QSet<QString> backends;
            for (const db::row_set& r : db::query_beside(*limited, who)) backends.insert(r.value_at(0, 0).toString());
            // The server holds a login to its limit only roughly while several connections
            // start at once; with the caller's connection its only one, it refuses every other.
            if (limit == 1) {
                EXPECT_EQ(backends.size(), 1);
            }
            EXPECT_EQ(limited->transaction_depth(), 0);
        }
        // The server ends the login's processes a moment after their clients closed them.
        QDeadlineTimer patience(10000);
        while (c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE usename = ?"), {role}).toInt() > 0 &&
               !patience.hasExpired())
            QThread::msleep(10);
        c.exec(QStringLiteral("DROP OWNED BY %1").arg(role));
        c.exec(QStringLiteral("DROP ROLE %1").arg(role));
    }
}

// Each list that holds reads is handed on once, with the rows query_all gives for its reads; the
// rows it takes are left empty in the answer, the others are answered as read. PostgreSQL hands
// the lists past the first on the threads that read them, outside a transaction; otherwise every
// list is handed on on the caller's thread, in order.
TEST_P(reads_beside_test, each_list_is_handed_on_once_with_its_rows_and_what_it_takes_is_left_empty) {
    db::connection& c = conn();
    const bool server = c.kind() == db::backend::postgres;
    const db::reads third = {{QStringLiteral("SELECT part, COUNT(*) AS n FROM lines GROUP BY part ORDER BY part"), {}}};
    const std::vector<db::reads> lists = {here_reads, {}, beside_reads, third};
    db::reads all;
    for (const db::reads& list : lists) all.insert(all.end(), list.begin(), list.end());
    const std::vector<db::row_set> expected = c.query_all(all);
    for (const bool in_transaction : {false, true}) {
        SCOPED_TRACE(in_transaction ? "in a transaction" : "outside a transaction");
        std::mutex m;
        std::vector<size_t> order;
        std::map<size_t, std::vector<QStringList>> handed;
        std::map<size_t, std::thread::id> thread_of;
        db::transaction tr(c);
        if (!in_transaction) tr.commit();
        const std::vector<db::row_set> got =
            db::query_beside(c, lists, [&](size_t list, std::vector<db::row_set>& rows) {
                const std::lock_guard lock(m);
                order.push_back(list);
                thread_of[list] = std::this_thread::get_id();
                for (const db::row_set& r : rows) handed[list].push_back(texts(r));
                if (list == 2) rows[0] = db::row_set();  // the first rows of the list taken
            });
        if (in_transaction) tr.commit();
        EXPECT_EQ(c.transaction_depth(), 0);
        ASSERT_EQ(handed.size(), 3u);
        const std::pair<size_t, size_t> first_read_of[] = {{0, 0}, {2, 2}, {3, 4}};
        for (const auto& [list, first] : first_read_of) {
            SCOPED_TRACE(testing::Message() << "list " << list);
            ASSERT_EQ(handed[list].size(), lists[list].size());
            for (size_t i = 0; i < lists[list].size(); ++i) EXPECT_EQ(handed[list][i], texts(expected[first + i])) << i;
        }
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(texts(got[i]), i == 2 ? QStringList() : texts(expected[i])) << i;
        const bool apart = server && !in_transaction;
        EXPECT_EQ(thread_of[0], std::this_thread::get_id());
        for (const size_t list : {2u, 3u}) EXPECT_EQ(thread_of[list] != std::this_thread::get_id(), apart) << list;
        if (!apart) {
            EXPECT_EQ(order, (std::vector<size_t>{0, 2, 3}));
        }
    }
}

// PostgreSQL: a list is handed on as soon as it is read, while the others are still read. The
// second list waits for a lock that only the handling of the first lets go (its reads give up
// after ten seconds, failing the call); the rows of both come in order.
TEST_P(reads_beside_test, a_list_is_handed_on_while_the_others_are_still_read) {
    if (GetParam() != db::backend::postgres) return;  // SQLite reads every list on the connection
    db::connection& c = conn();
    const std::unique_ptr<db::connection> holder = db::connection::open(database().params());
    holder->exec(QStringLiteral("SELECT pg_advisory_lock(4714)"));
    const QString count = QStringLiteral("SELECT COUNT(*) AS n FROM lines");
    const db::reads after_the_lock = {{QStringLiteral("SELECT set_config('lock_timeout', '10s', true) AS waits"), {}},
                                      {QStringLiteral("SELECT pg_advisory_lock_shared(4714) AS waited"), {}},
                                      {count, {}}};
    std::atomic<bool> let_go{false};
    const std::vector<db::row_set> got =
        db::query_beside(c, {{{count, {}}}, after_the_lock}, [&](size_t list, std::vector<db::row_set>&) {
            if (list != 0) return;
            holder->exec(QStringLiteral("SELECT pg_advisory_unlock(4714)"));  // the caller's thread
            let_go = true;
        });
    EXPECT_TRUE(let_go);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].value_at(0, 0).toInt(), 30);
    EXPECT_EQ(got[3].value_at(0, 0).toInt(), 30);
}

// A list whose handling throws fails the call as a failing read of that list does: once every
// list ended, with what the handling threw, the connection left as it was.
TEST_P(reads_beside_test, a_list_whose_handling_throws_fails_the_call_after_all_ended) {
    db::connection& c = conn();
    const int connections = open_connections();
    for (const size_t failing : {0u, 1u, 2u}) {
        for (const bool in_transaction : {false, true}) {
            SCOPED_TRACE(testing::Message() << "list " << failing << (in_transaction ? ", in a transaction" : ""));
            std::mutex m;
            std::vector<size_t> handed;
            db::transaction tr(c);
            if (!in_transaction) tr.commit();
            try {
                db::query_beside(c, {here_reads, beside_reads, here_reads}, [&](size_t list, std::vector<db::row_set>&) {
                    {
                        const std::lock_guard lock(m);
                        handed.push_back(list);
                    }
                    if (list == failing) throw std::runtime_error("list " + std::to_string(list));
                });
                ADD_FAILURE() << "no failure thrown";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), "list " + std::to_string(failing));
            }
            // Read on the caller's connection one after another, the lists after the failing one
            // are not handed on.
            const bool apart = c.kind() == db::backend::postgres && !in_transaction;
            EXPECT_EQ(handed.size(), apart ? 3u : failing + 1);
            if (in_transaction) tr.commit();
            EXPECT_EQ(c.transaction_depth(), 0);
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM lines")).toInt(), 30);
            expect_open_connections(connections);
        }
    }
}

// Every list reads with the settings of a parallel read, on whichever connection it reads; of
// several connections at once each plans its share of the server's eight parallel workers (four
// at most, never fewer than its two), and the caller's connection has its own settings again after.
TEST_P(reads_beside_test, every_list_reads_with_the_settings_of_a_parallel_read) {
    db::connection& c = conn();
    const bool server = c.kind() == db::backend::postgres;
    const QString settings =
        server ? QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather') || ' ' || "
                                "current_setting('work_mem') || ' ' || current_setting('parallel_setup_cost') || ' ' || "
                                "current_setting('parallel_tuple_cost') AS s")
               : QStringLiteral("PRAGMA threads");
    const QString before = c.scalar(settings).toString();
    const struct {
        int lists;
        bool in_transaction;
        const char* expected;  // on PostgreSQL
    } cases[] = {{2, false, "4 32MB 100 0.01"}, {3, false, "2 32MB 100 0.01"}, {4, false, "2 32MB 100 0.01"},
                 {4, true, "4 32MB 100 0.01"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.lists << " lists" << (k.in_transaction ? ", in a transaction" : ""));
        db::transaction tr(c);
        if (!k.in_transaction) tr.commit();
        const std::vector<db::row_set> got =
            db::query_beside(c, std::vector<db::reads>(size_t(k.lists), {{settings, {}}}));
        if (k.in_transaction) tr.commit();
        ASSERT_EQ(got.size(), size_t(k.lists));
        for (const db::row_set& r : got)
            EXPECT_EQ(r.value_at(0, 0).toString(), server ? QString::fromLatin1(k.expected) : QStringLiteral("4"));
        EXPECT_EQ(c.scalar(settings).toString(), before);
    }
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(reads_beside_test);
