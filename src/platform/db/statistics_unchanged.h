#pragma once

// A write that moves values of many rows inside the caller's transaction without changing what
// SQLite's planner statistics say of them: a delete's renumbering moves every later serial down
// by one, so each table keeps its rows and each index the spread of its values. The rows changed
// in the scope do not count toward the statistics that a commit (or the connection's close) takes
// again after many changed rows (planner_statistics.h): taken after such a move they would say
// what they said before, and a delete that moves a year's invoices would wait for them.
// Nothing changes on PostgreSQL, whose server keeps its own statistics.

namespace db {

class connection;

class statistics_unchanged {
public:
    explicit statistics_unchanged(connection& c);
    ~statistics_unchanged();
    statistics_unchanged(const statistics_unchanged&) = delete;
    statistics_unchanged& operator=(const statistics_unchanged&) = delete;

private:
    void* handle_ = nullptr;  // sqlite3*; null on PostgreSQL
    long long changes_ = 0;   // the handle's changed rows when the scope began
};

}  // namespace db
