#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace db {

class connection;
class row_set;

// One unit of work: begun when made, committed by commit(), rolled back whole when it goes
// out of scope without a commit (an exception, an early return). On SQLite the outermost
// transaction takes the write lock at once (BEGIN IMMEDIATE), so two clients never both hold
// it; nested units become savepoints. A statement that fails inside a unit dooms it: commit()
// then rolls the unit back and throws, so a failure is never reported as a success. A step that
// may fail harmlessly goes into a nested unit of its own, which can be rolled back alone.
class transaction {
public:
    explicit transaction(connection& c);
    ~transaction();
    transaction(const transaction&) = delete;
    transaction& operator=(const transaction&) = delete;

    void commit();
    // Runs `reads` as the unit's last statements, after the writes it holds, then commits as
    // commit() does: on PostgreSQL the outermost unit sends them with its COMMIT, in one round
    // trip. Answers the reads' rows. A failure of a read or of the commit undoes the unit whole
    // and throws.
    std::vector<row_set> commit_after(const std::vector<std::pair<QString, std::vector<QVariant>>>& reads);
    void rollback();
    bool active() const { return !done_; }

private:
    void end_level();

    connection& c_;
    int level_;
    bool done_ = false;
};

}  // namespace db
