#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/db/connection.h"

struct sqlite3;

namespace db {

namespace detail {
struct kept_pool;
struct kept_worker;
struct kept_round;
}  // namespace detail

// The connections that read beside a session connection (reads_beside.h, sliced_read.h) are kept
// open between calls, for the next read beside of the same session: a PostgreSQL connection took
// some ten milliseconds to open and set up, and twelve of them opened at once started the last
// read up to a tenth of a second after the first; a SQLite handle read the schema anew, ten
// milliseconds for a year's file. They belong to the one session connection they were opened for
// (its database, login and settings as it opened them) and are closed as it closes, as its
// connection parameters change, when they stay unused for two minutes, and when the application
// ends. A connection whose read failed or that is left in any other state than a fresh one's is
// closed, never used again.

// What a read beside leaves of its connection: clean and to be kept, spoiled (closed), or not
// even begun because the connection failed at once, as a kept one the server has ended does (the
// read is then given a fresh connection, or none).
enum class after_read { keep, drop, again };

// PostgreSQL: the reads beside `c` of one call, each in a thread of its own, that thread's
// connection to `c`'s database open for it, a kept one where one is free. `work(on)` is called in
// that thread with the connection, or with none (null) where no connection could be opened, and
// answers what it left of it. Used by the thread of `c` only.
class postgres_readers {
public:
    using work = std::function<after_read(connection* on)>;
    explicit postgres_readers(connection& c);
    // Waits for every started work.
    ~postgres_readers();
    postgres_readers(const postgres_readers&) = delete;
    postgres_readers& operator=(const postgres_readers&) = delete;

    // Throws std::system_error when no thread can be had (the work is then not called).
    void start(work w);
    // Returns once every started work has ended and its connection was kept or closed.
    void wait();

private:
    connection_params params_;
    std::shared_ptr<detail::kept_pool> pool_;                    // null: nothing is kept for this session
    std::vector<std::unique_ptr<detail::kept_worker>> passing_;  // workers of this call only
    std::shared_ptr<detail::kept_round> round_;
};

// SQLite: read-only handles to the file of `c` (opened SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX
// by the caller), kept for the next read in parts. Used by the thread of `c`; a handle taken may
// be used by any one thread at a time until it is given back.
class sqlite_readers {
public:
    explicit sqlite_readers(connection& c);
    // A kept handle, or null: the caller opens one.
    sqlite3* take();
    // Keeps `h` when `clean` and it is left without a transaction or statement, closes it otherwise.
    void give_back(sqlite3* h, bool clean);

private:
    std::shared_ptr<detail::kept_pool> pool_;
};

// The connections and handles kept for `c`, for a test: PostgreSQL's open ones, SQLite's handles.
int kept_readers_of(connection& c);

}  // namespace db
