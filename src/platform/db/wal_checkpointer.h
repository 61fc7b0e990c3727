#pragma once

#include <QByteArray>
#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

namespace db {

// The checkpoints of an SQLite connection in write-ahead-log mode, mostly run on a thread of
// their own.
//
// Left to itself the library copies the log back into the database file inside the commit that
// makes the log reach 1,000 pages, and the next write, which begins the log afresh, flushes its
// first page to disk: with a document's save writing some hundred pages, one save in ten waited
// for a copy and three flushes, several times as long as the save itself. Here a commit that
// leaves 1,000 pages not yet copied only wakes a helper thread, which runs the same passive
// checkpoint on a handle of its own (opened for each checkpoint, closed after it) while the
// connection goes on writing: a passive checkpoint never holds up a writer.
//
// The log begins afresh only at a write that starts when every page of it has been copied. While
// a clerk pauses between saves the helper has finished by the next one, so the log stays as short
// as before; while saves follow each other without a pause it never would, and the log would
// grow without end. So once the log holds `restart_pages`, the next transaction first copies
// what the helper has not yet copied itself (the last few saves' pages) and then begins the log
// afresh: one write in some hundred waits, for a short copy.
//
// What reaches the file, and when it is safe on disk, stays as before; only who waits for the
// copies changes. Attached databases keep the library's own checkpoints, in the commit.
class wal_checkpointer {
public:
    // Takes over the automatic checkpoints of `db`'s main database.
    explicit wal_checkpointer(sqlite3* db, int pages = 1000, int restart_pages = 16000);
    // Waits for a checkpoint under way and ends the thread; the connection may close after.
    ~wal_checkpointer();
    wal_checkpointer(const wal_checkpointer&) = delete;
    wal_checkpointer& operator=(const wal_checkpointer&) = delete;

    // Called before a write transaction begins (outside any transaction): copies the rest of a
    // long log, so that this transaction begins the log afresh.
    void before_write();

private:
    static int on_commit(void* self, sqlite3* db, const char* name, int pages);
    void committed(int pages);
    void run();

    sqlite3* db_;
    QByteArray path_;  // the main database file
    int pages_, restart_pages_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int logged_ = 0;  // pages in the log after the last commit
    int copied_ = 0;  // of those, copied by the helper's last checkpoint
    bool wanted_ = false, running_ = false, stopping_ = false;
    bool restart_ = false;  // the log is long: the next transaction copies the rest itself
    std::thread thread_;    // started by the first checkpoint asked for
};

}  // namespace db
