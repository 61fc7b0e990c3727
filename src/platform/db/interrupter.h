#pragma once

#include <mutex>

struct pg_cancel;
struct sqlite3;

namespace db {

class connection;

// Stops, from any thread, the statement that a connection runs in its own thread: PostgreSQL
// asks the server to cancel it, SQLite interrupts it; it then fails as a cancelled statement
// does. A stop reaches only the statement running at that moment: work of several statements
// checks stopped() between them, or the one that stops it stops again until the work has ended.
class interrupter {
public:
    interrupter() = default;
    ~interrupter();
    interrupter(const interrupter&) = delete;
    interrupter& operator=(const interrupter&) = delete;

    // In the thread of `c`: its statements are the ones stopped until detach(), which comes
    // before `c` closes.
    void attach(connection& c);
    void detach();
    // Any thread.
    void stop();
    bool stopped() const;

private:
    mutable std::mutex m_;
    bool stopped_ = false;
    pg_cancel* postgres_ = nullptr;
    sqlite3* sqlite_ = nullptr;
};

}  // namespace db
