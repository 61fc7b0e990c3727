#include "platform/db/wal_checkpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace db {

wal_checkpointer::wal_checkpointer(sqlite3* db, int pages, int restart_pages)
    : db_(db), pages_(pages), restart_pages_(restart_pages) {
    const char* file = sqlite3_db_filename(db, "main");
    path_ = QByteArray(file ? file : "");
    // No file (a database in memory or a temporary one): no log, the library keeps its way.
    if (path_.isEmpty()) return;
    sqlite3_wal_hook(db, &wal_checkpointer::on_commit, this);
}

wal_checkpointer::~wal_checkpointer() {
    if (!path_.isEmpty()) sqlite3_wal_hook(db_, nullptr, nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

int wal_checkpointer::on_commit(void* self, sqlite3* db, const char* name, int pages) {
    auto* me = static_cast<wal_checkpointer*>(self);
    if (std::strcmp(name, "main") == 0)
        me->committed(pages);
    else if (pages >= me->pages_)
        sqlite3_wal_checkpoint(db, name);  // what the library itself does for an attached database
    return SQLITE_OK;
}

void wal_checkpointer::committed(int pages) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (pages < logged_) copied_ = 0;  // the log began afresh
        logged_ = pages;
        restart_ = pages >= restart_pages_;
        if (running_ || pages - copied_ < pages_) return;
        wanted_ = true;
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (...) {
                // No thread to be had (nothing may be thrown through the library): the next
                // transaction copies the log itself, as the library would have in this commit.
                wanted_ = false;
                restart_ = true;
                return;
            }
        }
    }
    wake_.notify_all();
}

void wal_checkpointer::before_write() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!restart_) return;
    restart_ = false;
    // The helper's copy under way ends first (two checkpoints never run at once: the second
    // would give way and copy nothing), and none starts until this one is done.
    wake_.wait(lock, [this] { return !running_; });
    running_ = true;
    lock.unlock();
    int log = 0, done = 0;
    const bool ok = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &done) == SQLITE_OK;
    lock.lock();
    running_ = false;
    if (ok) copied_ = std::min(done, logged_);
    lock.unlock();
    wake_.notify_all();
}

void wal_checkpointer::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return (wanted_ && !running_) || stopping_; });
        if (stopping_) return;
        wanted_ = false;
        running_ = true;
        lock.unlock();
        int copied = -1;
        sqlite3* own = nullptr;
        if (sqlite3_open_v2(path_.constData(), &own, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            // A read first opens the log on the new handle. A failed checkpoint leaves the log
            // for the next one (or for the last connection's close), as the library would.
            sqlite3_exec(own, "PRAGMA schema_version", nullptr, nullptr, nullptr);
            int log = 0, done = 0;
            if (sqlite3_wal_checkpoint_v2(own, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &done) == SQLITE_OK)
                copied = done;
        }
        sqlite3_close(own);
        lock.lock();
        running_ = false;
        // A log begun afresh meanwhile is shorter than what was copied of the old one.
        if (copied >= 0) copied_ = std::min(copied, logged_);
        // What the connection wrote meanwhile may already call for the next checkpoint; after a
        // failed one the next commit asks again.
        if (copied >= 0 && logged_ - copied_ >= pages_) wanted_ = true;
        lock.unlock();
        wake_.notify_all();
        lock.lock();
    }
}

}  // namespace db
