#include "platform/db/wal_checkpointer.h"

#include <sqlite3.h>
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <string>

// The checkpoints of the write-ahead log on the helper thread (SQLite only: the PostgreSQL
// server keeps its own log). Small page counts stand in for the real ones, so that a few hundred
// small transactions cross them many times.

namespace {

constexpr int pages = 8;           // a checkpoint once this many pages are not yet copied
constexpr int restart_pages = 40;  // the log begins afresh past this many
constexpr int page_size = 4096;

sqlite3* open_file(const QString& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

void run(sqlite3* db, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << (err ? err : "");
    sqlite3_free(err);
}

qint64 count(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK);
    qint64 n = -1;
    if (sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

// One write transaction as db::transaction runs it: the checkpointer's turn, then BEGIN IMMEDIATE;
// each row carries about two pages.
void write_row(sqlite3* db, db::wal_checkpointer& cp, int i) {
    cp.before_write();
    run(db, "BEGIN IMMEDIATE");
    const std::string sql = "INSERT INTO t (id, v) VALUES (" + std::to_string(i) + ", zeroblob(6000))";
    run(db, sql.c_str());
    run(db, "COMMIT");
}

struct log_case {
    const char* name;
    bool reader;  // another connection holds a read transaction through the first half
};

class wal_checkpointer_test : public testing::TestWithParam<log_case> {};

TEST_P(wal_checkpointer_test, writes_without_pause_keep_every_row_and_a_short_log) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("year.sqlite"));
    const QString wal = path + QStringLiteral("-wal");
    constexpr int rows = 600;  // some 1,200 pages: thirty times the log's bound
    sqlite3* db = open_file(path);
    run(db, "PRAGMA journal_mode=WAL");
    run(db, "PRAGMA synchronous=NORMAL");
    // The log file is cut back each time the log begins afresh, so that its size tells the
    // log's length.
    run(db, "PRAGMA journal_size_limit=0");
    run(db, "CREATE TABLE t (id INTEGER PRIMARY KEY, v BLOB)");
    sqlite3* other = nullptr;
    qint64 largest_log = 0;
    {
        db::wal_checkpointer cp(db, pages, restart_pages);
        if (GetParam().reader) {
            // A reader's snapshot keeps the pages it may still read in the log; the log may grow
            // meanwhile and must shorten again once the reader is done.
            other = open_file(path);
            run(other, "BEGIN");
            EXPECT_EQ(count(other, "SELECT COUNT(*) FROM t"), 0);
        }
        for (int i = 1; i <= rows; ++i) {
            write_row(db, cp, i);
            if (other && i == rows / 2) {
                EXPECT_EQ(count(other, "SELECT COUNT(*) FROM t"), 0);  // still its own snapshot
                run(other, "COMMIT");
                EXPECT_EQ(count(other, "SELECT COUNT(*) FROM t"), rows / 2);
            }
            if (!other || i > rows / 2 + restart_pages)
                largest_log = std::max(largest_log, QFileInfo(wal).size());
        }
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM t"), rows);
    }
    // Past the bound by what the transactions between two restarts add, never by the thousand
    // pages written.
    EXPECT_LT(largest_log, qint64(restart_pages + 4 * pages) * page_size) << largest_log;
    if (other) {
        EXPECT_EQ(count(other, "SELECT COUNT(*) FROM t"), rows);
        sqlite3_close(other);
    }
    // The last connection's close copies the log back and removes it; the file alone holds all.
    ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
    EXPECT_FALSE(QFileInfo::exists(wal));
    sqlite3* again = open_file(path);
    EXPECT_EQ(count(again, "SELECT COUNT(*) FROM t"), rows);
    EXPECT_EQ(count(again, "SELECT SUM(length(v)) FROM t"), qint64(rows) * 6000);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(again, "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok");
    sqlite3_finalize(s);
    sqlite3_close(again);
}

INSTANTIATE_TEST_SUITE_P(logs, wal_checkpointer_test,
                         testing::Values(log_case{"alone", false}, log_case{"beside_a_reader", true}),
                         [](const testing::TestParamInfo<log_case>& i) { return std::string(i.param.name); });

}  // namespace
