#pragma once

#include <QString>

namespace db {

class connection;

// Lets the back-end put several processor cores on the statements run while it lives, for a
// read over most of a year's lines (a year's lines grouped by item), and puts the connection's
// own setting back when it ends. SQLite sorts a grouping's rows on up to `workers` helper
// threads; PostgreSQL may plan up to `workers` parallel workers for each step, never fewer than
// the server already allows. The rows are the same either way. Not for a statement whose
// ORDER BY leaves ties: their order may come out differently.
class parallel_read {
public:
    explicit parallel_read(connection& c, int workers = 4);
    ~parallel_read();
    parallel_read(const parallel_read&) = delete;
    parallel_read& operator=(const parallel_read&) = delete;

private:
    connection& c_;
    // The connection's value before, as the back-end writes it; empty when nothing was changed.
    QString before_;
};

}  // namespace db
