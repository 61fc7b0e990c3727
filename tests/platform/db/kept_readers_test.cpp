// The connections of reads beside a session connection, kept for its next reads beside: used again
// only by the same session (never by one of another database or login, nor after it reconnects
// or its parameters change), never after a read on them failed or left them changed, closed with
// the session (before its SQLite file closes), and the rows always those of fresh connections.

#include "platform/db/kept_readers.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <mutex>
#include <stdexcept>

#include "platform/db/reads_beside.h"
#include "platform/db/sliced_read.h"
#include "platform/db/streamed_row.h"
#include "test_db.h"

namespace {

constexpr int parts = 4;

class kept_readers_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        fill(conn(), 0);
    }
    // The table `h` with 200 rows whose amounts start at `base`.
    static void fill(db::connection& c, int base) {
        c.exec(QStringLiteral("CREATE TABLE h (serial INTEGER, amount INTEGER)"));
        for (int s = 1; s <= 200; ++s)
            c.exec(QStringLiteral("INSERT INTO h (serial, amount) VALUES (?, ?)"), {s, base + s});
    }
    // A read in parts: the amounts of rows over `least`, sorted, and who read each part
    // (PostgreSQL: the server process of each list past the first; SQLite: nothing).
    //
    // The test cluster's connections are shared with every test running beside this one: when
    // they are all taken, the server refuses a connection beside the session, whose list the
    // session then reads on its own connection, and the next read opens one for it. Such a read
    // is read again (for a few seconds at most) until each list past the first is read beside
    // the session, so that what a case compares is the connections it kept, not the room the
    // other tests left on the server.
    struct parts_read {
        QList<qint64> amounts;
        QList<int> who;
    };
    static parts_read read_in_parts(db::connection& c, int least = 0) {
        parts_read out;
        if (c.kind() == db::backend::sqlite) {
            std::vector<QList<qint64>> got(parts);
            db::each_row_in_slices(
                c, QStringLiteral("SELECT h.amount FROM h WHERE h.amount > ?"), {least}, QStringLiteral("h"),
                QStringLiteral("h.rowid"),
                [&](int slice, const db::streamed_row& r) {
                    qint64 v = 0;
                    r.whole_number(0, v);
                    got[size_t(slice)].push_back(v);
                },
                parts);
            for (const QList<qint64>& g : got) out.amounts += g;
        } else {
            std::vector<db::reads> lists;
            for (int k = 0; k < parts; ++k)
                lists.push_back(
                    {{QStringLiteral("SELECT amount FROM h WHERE amount > ? AND serial % ? = ?"), {least, parts, k}},
                     {QStringLiteral("SELECT pg_backend_pid()"), {}}});
            QDeadlineTimer patience(10000);
            for (;;) {
                const std::vector<db::row_set> got = db::query_beside(c, lists);
                out = parts_read();
                const int session = got[1].value_at(0, 0).toInt();
                for (int k = 0; k < parts; ++k) {
                    const db::row_set& r = got[size_t(2 * k)];
                    for (int i = 0; i < r.record_count(); ++i) out.amounts.push_back(r.value_at(i, 0).toLongLong());
                    if (k > 0) out.who.push_back(got[size_t(2 * k + 1)].value_at(0, 0).toInt());
                }
                if (!out.who.contains(session) || patience.hasExpired()) break;
                QThread::msleep(20);
            }
        }
        std::sort(out.amounts.begin(), out.amounts.end());
        return out;
    }
    // The same amounts read by the connection alone.
    static QList<qint64> read_alone(db::connection& c, int least = 0) {
        QList<qint64> out;
        const db::row_set r = c.query(QStringLiteral("SELECT amount FROM h WHERE amount > ? ORDER BY amount"), {least});
        for (int i = 0; i < r.record_count(); ++i) out.push_back(r.value_at(i, 0).toLongLong());
        return out;
    }
    // Whether the server still has the processes `pids`, waiting a moment for them to end.
    bool still_running(db::connection& c, const QList<int>& pids, int patience_ms = 10000) {
        QDeadlineTimer patience(patience_ms);
        for (;;) {
            int running = 0;
            for (const int pid : pids)
                running +=
                    c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt();
            if (running == 0 || patience.hasExpired()) return running > 0;
            QThread::msleep(10);
        }
    }
    static QSet<int> set_of(const QList<int>& l) { return QSet<int>(l.begin(), l.end()); }
};

// A second read in parts gives the rows of the first and of the connection alone, on the
// connections the first left (PostgreSQL: the same server processes; SQLite: its handles).
TEST_P(kept_readers_test, the_next_read_uses_the_kept_connections_and_gives_the_same_rows) {
    db::connection& c = conn();
    const QList<qint64> alone = read_alone(c, 20);
    const parts_read first = read_in_parts(c, 20);
    EXPECT_EQ(first.amounts, alone);
    EXPECT_EQ(db::kept_readers_of(c), c.kind() == db::backend::postgres ? parts - 1 : parts);
    c.exec(QStringLiteral("INSERT INTO h (serial, amount) VALUES (?, ?)"), {201, 5000});
    const parts_read second = read_in_parts(c, 20);
    EXPECT_EQ(second.amounts, read_alone(c, 20));
    EXPECT_EQ(second.amounts.size(), alone.size() + 1);
    EXPECT_EQ(set_of(second.who), set_of(first.who));
    EXPECT_EQ(db::kept_readers_of(c), c.kind() == db::backend::postgres ? parts - 1 : parts);
}

// A session of another database (both back-ends) or of another login (PostgreSQL) reads its own
// rows on connections of its own, and leaves the first session's kept connections to it.
TEST_P(kept_readers_test, a_session_of_another_database_or_login_never_gets_the_kept_connections) {
    db::connection& c = conn();
    const bool server = c.kind() == db::backend::postgres;
    const parts_read mine = read_in_parts(c);
    for (const bool other_login : {false, true}) {
        if (other_login && !server) continue;  // SQLite has no logins
        SCOPED_TRACE(other_login ? "another login" : "another database");
        std::unique_ptr<test_db::scratch_database> elsewhere;
        std::unique_ptr<db::connection> other;
        const QString role = QStringLiteral("kept_other_%1").arg(QRandomGenerator::global()->generate());
        if (other_login) {
            c.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'other-one'").arg(role));
            c.exec(QStringLiteral("GRANT SELECT ON h TO %1").arg(role));
            db::connection_params p = database().params();
            p.login = role;
            p.password = QStringLiteral("other-one");
            p.password_alt.clear();
            other = db::connection::open(p);
        } else {
            elsewhere = std::make_unique<test_db::scratch_database>(c.kind());
            other = elsewhere->open();
            fill(*other, 1000);
        }
        const parts_read theirs = read_in_parts(*other);
        EXPECT_EQ(theirs.amounts, read_alone(*other));
        EXPECT_EQ(theirs.amounts.front(), other_login ? 1 : 1001);
        EXPECT_TRUE(set_of(theirs.who).intersect(set_of(mine.who)).isEmpty());
        for (const int pid : theirs.who) {
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT usename FROM pg_stat_activity WHERE pid = ?"), {pid}).toString(),
                      other_login ? role : other->params().login);
        }
        other.reset();
        const parts_read again = read_in_parts(c);
        EXPECT_EQ(again.amounts, read_alone(c));
        EXPECT_EQ(set_of(again.who), set_of(mine.who));
        if (other_login) {
            EXPECT_FALSE(still_running(c, theirs.who));
            c.exec(QStringLiteral("DROP OWNED BY %1").arg(role));
            c.exec(QStringLiteral("DROP ROLE %1").arg(role));
        }
    }
}

// A session's kept connections close with it: PostgreSQL's server processes end, a database of
// closed sessions drops without FORCE, and SQLite's session closes its file last, putting the
// log back into it. A session opened after reads on connections of its own.
TEST_P(kept_readers_test, closing_the_session_closes_its_kept_connections) {
    db::connection& c = conn();
    const bool server = c.kind() == db::backend::postgres;
    test_db::scratch_database own_database(c.kind());
    std::unique_ptr<db::connection> session = own_database.open();
    fill(*session, 0);
    const parts_read before = read_in_parts(*session);
    EXPECT_EQ(before.amounts, read_alone(*session));
    EXPECT_EQ(db::kept_readers_of(*session), server ? parts - 1 : parts);
    session.reset();
    const QString file = own_database.params().sqlite_path();
    if (server)
        EXPECT_FALSE(still_running(c, before.who));
    else
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
    session = own_database.open();
    const parts_read after = read_in_parts(*session);
    EXPECT_EQ(after.amounts, before.amounts);
    EXPECT_TRUE(set_of(after.who).intersect(set_of(before.who)).isEmpty());
    session.reset();
    if (server) {
        // The test's own database is dropped by its fixture; this one here, as a client would.
        EXPECT_FALSE(still_running(c, after.who));
        const std::unique_ptr<db::connection> admin = db::connection::open(test_db::postgres_server());
        const QString name = own_database.params().database;
        admin->exec(QStringLiteral("DROP DATABASE %1").arg(c.sql().quote(name)));
    }
}

// A change of the session's parameters (its command time-out) drops the kept connections: the
// reads after it run on fresh connections, with the new time-out.
TEST_P(kept_readers_test, changed_parameters_drop_the_kept_connections) {
    db::connection& c = conn();
    const parts_read before = read_in_parts(c);
    c.set_timeout(7);
    const parts_read after = read_in_parts(c);
    EXPECT_EQ(after.amounts, before.amounts);
    EXPECT_EQ(db::kept_readers_of(c), c.kind() == db::backend::postgres ? parts - 1 : parts);
    if (c.kind() != db::backend::postgres) return;
    EXPECT_TRUE(set_of(after.who).intersect(set_of(before.who)).isEmpty());
    const std::vector<db::row_set> timeouts = db::query_beside(
        c, std::vector<db::reads>(parts, {{QStringLiteral("SELECT current_setting('statement_timeout')"), {}}}));
    for (const db::row_set& r : timeouts) EXPECT_EQ(r.value_at(0, 0).toString(), QStringLiteral("7s"));
}

// PostgreSQL: a connection whose read threw, that was left in a failed transaction, with a
// setting of its own or holding a lock is closed, never handed to a later read; the others are
// kept, and every later read begins as a fresh connection would. SQLite: a part whose rows threw
// closes its handle.
TEST_P(kept_readers_test, a_connection_left_failed_or_changed_is_never_used_again) {
    db::connection& c = conn();
    if (c.kind() == db::backend::sqlite) {
        EXPECT_THROW(db::each_row_in_slices(
                         c, QStringLiteral("SELECT h.amount FROM h WHERE h.amount > ?"), {0}, QStringLiteral("h"),
                         QStringLiteral("h.rowid"),
                         [](int slice, const db::streamed_row&) {
                             if (slice == 1) throw std::runtime_error("a part's rows fail");
                         },
                         parts),
                     std::runtime_error);
        EXPECT_EQ(db::kept_readers_of(c), parts - 1);
        EXPECT_EQ(read_in_parts(c).amounts, read_alone(c));
        return;
    }
    const QString fresh_memory = c.scalar(QStringLiteral("SELECT current_setting('work_mem')")).toString();
    const struct {
        const char* what;
        std::function<void(db::connection&)> spoil;
    } cases[] = {
        {"a read that throws", [](db::connection&) { throw std::runtime_error("the caller's read fails"); }},
        {"a failure caught by the read",
         [](db::connection& on) {
             try {
                 on.query(QStringLiteral("SELECT 1 / (COUNT(*) - COUNT(*)) FROM h"));
             } catch (const db::db_error&) {
             }
         }},
        {"a setting of its own",
         [](db::connection& on) { on.scalar(QStringLiteral("SELECT set_config('work_mem', '1MB', false)")); }},
        {"a lock held past the read",
         [](db::connection& on) { on.scalar(QStringLiteral("SELECT pg_advisory_lock(4711)")); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        read_in_parts(c);  // the kept connections of the case before are used, or fresh ones opened
        std::vector<int> who(parts, 0);
        try {
            db::read_beside(c, parts, [&](db::connection& on, size_t list) {
                who[list] = on.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
                if (list == 1) k.spoil(on);
            });
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(db::kept_readers_of(c), parts - 2);
        const parts_read after = read_in_parts(c);
        EXPECT_EQ(after.amounts, read_alone(c));
        EXPECT_FALSE(after.who.contains(who[1]));
        EXPECT_TRUE(after.who.contains(who[2]));
        EXPECT_FALSE(still_running(c, {who[1]}));
        const std::vector<db::row_set> settings = db::query_beside(
            c, std::vector<db::reads>(parts,
                                      {{QStringLiteral("SELECT current_setting('work_mem'), "
                                                       "(SELECT COUNT(*) FROM pg_locks WHERE pid = pg_backend_pid() "
                                                       "AND locktype = 'advisory')"),
                                        {}}}));
        for (const db::row_set& r : settings) {
            EXPECT_EQ(r.value_at(0, 0).toString(), fresh_memory);
            EXPECT_EQ(r.value_at(0, 1).toInt(), 0);
        }
    }
}

// PostgreSQL: kept connections the server ended give way to fresh ones, the rows unchanged; a
// database dropped WITH (FORCE) under a session with kept connections drops at once, and the
// session then closes without waiting on them.
TEST_P(kept_readers_test, connections_the_server_ended_or_a_dropped_database_leave_nothing_hanging) {
    db::connection& c = conn();
    if (c.kind() != db::backend::postgres) return;  // a server's connections only
    const parts_read before = read_in_parts(c);
    for (const int pid : before.who) c.scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    EXPECT_FALSE(still_running(c, before.who));
    const parts_read after = read_in_parts(c);
    EXPECT_EQ(after.amounts, before.amounts);
    EXPECT_TRUE(set_of(after.who).intersect(set_of(before.who)).isEmpty());
    EXPECT_EQ(db::kept_readers_of(c), parts - 1);

    test_db::scratch_database dropped(c.kind());
    std::unique_ptr<db::connection> session = dropped.open();
    fill(*session, 0);
    const parts_read kept = read_in_parts(*session);
    EXPECT_EQ(db::kept_readers_of(*session), parts - 1);
    const std::unique_ptr<db::connection> admin = db::connection::open(test_db::postgres_server());
    admin->exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(c.sql().quote(dropped.params().database)));
    EXPECT_THROW(read_in_parts(*session), db::db_error);
    session.reset();
    EXPECT_FALSE(still_running(c, kept.who));
}

// A change of the schema between two reads in parts (a column's type that the session changes)
// leaves the next read as a fresh connection would read it: a kept connection's statements
// prepared for the old columns are never run again.
TEST_P(kept_readers_test, a_read_after_the_schema_changed_reads_as_fresh_connections_would) {
    db::connection& c = conn();
    const parts_read before = read_in_parts(c, 20);
    c.exec(c.kind() == db::backend::postgres ? QStringLiteral("ALTER TABLE h ALTER COLUMN amount TYPE BIGINT")
                                             : QStringLiteral("ALTER TABLE h ADD COLUMN note TEXT"));
    const parts_read after = read_in_parts(c, 20);
    EXPECT_EQ(after.amounts, before.amounts);
    EXPECT_EQ(after.amounts, read_alone(c, 20));
}

// The columns change while a read beside runs (another client changes a column's type while a
// kept connection reads, after its statements of the read before were prepared): the read after
// it still reads as fresh connections would, none of them running a statement prepared for the
// old columns. (The lists past the first read `h`: the session's own statements are not kept
// readers'.)
TEST_P(kept_readers_test, a_change_of_the_columns_during_a_read_keeps_its_connections_from_the_next) {
    db::connection& c = conn();
    const bool server = c.kind() == db::backend::postgres;
    auto amounts_beside = [&] {
        std::vector<QList<qint64>> got(parts);
        db::read_beside(c, parts, [&](db::connection& on, size_t list) {
            if (list == 0) return;
            const db::row_set r = on.query(QStringLiteral("SELECT amount FROM h WHERE amount > ? AND serial % ? = ?"),
                                           {20, parts, int(list)});
            for (int i = 0; i < r.record_count(); ++i) got[list].push_back(r.value_at(i, 0).toLongLong());
        });
        QList<qint64> out;
        for (const QList<qint64>& g : got) out += g;
        std::sort(out.begin(), out.end());
        return out;
    };
    const QList<qint64> before = amounts_beside();
    EXPECT_EQ(before.size(), 135);  // the rows over 20 but those of serial % 4 = 0
    // The call that changes the columns reads nothing of `h`, whose change waits for its readers.
    db::read_beside(c, parts, [&](db::connection& on, size_t list) {
        on.scalar(QStringLiteral("SELECT 1"));
        if (list != 1) return;
        const std::unique_ptr<db::connection> other = db::connection::open(database().params());
        other->exec(server ? QStringLiteral("ALTER TABLE h ALTER COLUMN amount TYPE BIGINT")
                           : QStringLiteral("ALTER TABLE h ADD COLUMN note TEXT"));
    });
    EXPECT_EQ(amounts_beside(), before);
}

// A read in parts that comes at once after another, while the kept connections of the other may
// still be checked, reads on those connections (the same server processes, none opened anew);
// one whose check fails (a setting of its own, a lock held past the read) is never used again,
// and the read it was given begins as on a fresh connection.
TEST_P(kept_readers_test, a_read_at_once_after_another_waits_for_the_check_of_its_connections) {
    db::connection& c = conn();
    const parts_read first = read_in_parts(c);
    for (int i = 0; i < 5; ++i) {
        const parts_read next = read_in_parts(c);
        EXPECT_EQ(next.amounts, first.amounts);
        EXPECT_EQ(set_of(next.who), set_of(first.who));
    }
    if (c.kind() != db::backend::postgres) return;  // a server's connections only
    const QString fresh_memory = c.scalar(QStringLiteral("SELECT current_setting('work_mem')")).toString();
    const struct {
        const char* what;
        QString spoil;
    } cases[] = {
        {"a setting of its own", QStringLiteral("SELECT set_config('work_mem', '1MB', false)")},
        {"a lock held past the read", QStringLiteral("SELECT pg_advisory_lock(4711)")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<int> who(parts, 0);
        db::read_beside(c, parts, [&](db::connection& on, size_t list) {
            who[list] = on.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
            if (list == 1) on.scalar(k.spoil);
        });
        const std::vector<db::row_set> got = db::query_beside(
            c, std::vector<db::reads>(parts,
                                      {{QStringLiteral("SELECT pg_backend_pid(), current_setting('work_mem'), "
                                                       "(SELECT COUNT(*) FROM pg_locks WHERE pid = pg_backend_pid() "
                                                       "AND locktype = 'advisory')"),
                                        {}}}));
        QList<int> after;
        for (const db::row_set& r : got) {
            after.push_back(r.value_at(0, 0).toInt());
            EXPECT_EQ(r.value_at(0, 1).toString(), fresh_memory);
            EXPECT_EQ(r.value_at(0, 2).toInt(), 0);
        }
        EXPECT_FALSE(after.contains(who[1]));
        EXPECT_TRUE(after.contains(who[2]));
        EXPECT_TRUE(after.contains(who[3]));
        EXPECT_FALSE(still_running(c, {who[1]}));
        EXPECT_EQ(db::kept_readers_of(c), parts - 1);
    }
}

// PostgreSQL: the works of one call each read on a connection of their own, also where the first
// has ended before the next is given (the call's thread slowed between them, as on a loaded
// machine): the next goes to another kept connection, never after the first on the same one.
TEST_P(kept_readers_test, each_work_of_one_call_reads_on_a_connection_of_its_own) {
    db::connection& c = conn();
    if (c.kind() != db::backend::postgres) return;  // a server's connections only
    const parts_read first = read_in_parts(c);
    ASSERT_EQ(db::kept_readers_of(c), parts - 1);
    std::mutex m;
    QList<int> who;
    const auto work = [&](db::connection* on) {
        if (!on) return db::after_read::drop;
        const int pid = on->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        const std::lock_guard lock(m);
        who.push_back(pid);
        return db::after_read::keep;
    };
    {
        db::postgres_readers readers(c);
        readers.start(work);
        // The first work has ended and its connection is free again once the connection, its
        // transaction ended, is checked (the check asks for the channels it listens to).
        QDeadlineTimer patience(10000);
        int ended = 0;
        while (ended == 0 && !patience.hasExpired()) {
            QThread::msleep(5);
            const std::lock_guard lock(m);
            if (who.isEmpty()) continue;
            ended = c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? "
                                            "AND query LIKE '%pg_listening_channels%'"),
                             {who.front()})
                        .toInt();
        }
        ASSERT_EQ(ended, 1);
        for (int k = 1; k < parts - 1; ++k) readers.start(work);
    }
    EXPECT_EQ(who.size(), parts - 1);
    EXPECT_EQ(set_of(who), set_of(first.who));
    EXPECT_EQ(db::kept_readers_of(c), parts - 1);
}
}  // namespace

ZAVLIN_BOTH_BACKENDS(kept_readers_test);
