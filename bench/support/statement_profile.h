#pragma once

// Where a benchmark's database time goes: every statement an SQLite connection runs is timed by
// the library itself (its profile callback) and summed by statement text. Used when a figure
// misses its goal, to name the statements that dominate. PostgreSQL connections are not traced
// (the profile stays empty); the statements are the same text on both back-ends.

#include <QHash>
#include <QString>
#include <cstdio>

namespace db {
class connection;
}

namespace bench {

class statement_profile {
public:
    // Starts timing the statements of `c` (SQLite only) until destroyed.
    explicit statement_profile(db::connection& c);
    ~statement_profile();
    statement_profile(const statement_profile&) = delete;
    statement_profile& operator=(const statement_profile&) = delete;

    void reset() { by_text_.clear(); }
    // The `top` statements by total time, with their counts, mean and longest times and how many
    // runs took 5 ms or more (what makes a high percentile), to `out`.
    void print(std::FILE* out, int top = 20) const;

private:
    struct entry {
        qint64 count = 0;
        qint64 nanoseconds = 0;
        qint64 longest = 0;
        qint64 slow = 0;  // runs of 5 ms or more
    };
    static int on_trace(unsigned kind, void* self, void* statement, void* elapsed);

    void* handle_ = nullptr;  // sqlite3*
    QHash<QString, entry> by_text_;
};

}  // namespace bench
