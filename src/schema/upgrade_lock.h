#pragma once

// One upgrader at a time. Two clients that log in together on a new or old database would
// otherwise both find a table missing and both create it. The lock is held for a whole pass:
//   - PostgreSQL: a session-level advisory lock on a fixed key; each table or group then runs in
//     its own transaction.
//   - SQLite: the database's single write lock, taken at once by BEGIN IMMEDIATE and held by one
//     outer transaction for the pass; each table or group is a savepoint inside it, and what
//     succeeded is committed even when a later unit fails.
// A second client waits (up to the command time-out) and then reads a catalogue that already
// holds what the first one created.

#include <memory>

#include "platform/db/transaction.h"

namespace db {
class connection;
}

namespace schema {

class upgrade_lock {
public:
    explicit upgrade_lock(db::connection& c);
    ~upgrade_lock();
    upgrade_lock(const upgrade_lock&) = delete;
    upgrade_lock& operator=(const upgrade_lock&) = delete;

    // Keeps the work done so far (SQLite: commits the outer transaction) and releases the lock.
    void release();

private:
    db::connection& c_;
    std::unique_ptr<db::transaction> outer_;
    bool advisory_ = false;
};

}  // namespace schema
