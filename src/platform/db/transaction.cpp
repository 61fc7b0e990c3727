#include "platform/db/transaction.h"

#include <sqlite3.h>

#include "platform/db/connection.h"
#include "platform/db/planner_statistics.h"
#include "platform/db/row_set.h"

namespace db {

namespace {
// Rows a connection changes, since the planner statistics were last taken through it, before a
// commit takes them again.
constexpr long long changes_in_session = 50000;
}  // namespace

transaction::transaction(connection& c) : c_(c), level_(c.depth_) {
    // PostgreSQL: read committed whatever the server's default, so that a statement run after
    // waiting for a lock (the numbering lock) sees what the lock's last holder committed.
    if (level_ == 0 && c_.kind() == backend::sqlite) {
        c_.before_write();
        c_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else if (level_ == 0) {
        // Held, like a write nobody reads: it goes to the server with the transaction's first
        // statement, in the same round trip.
        c_.send_held();
        c_.held_.emplace_back(QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED"), binds{});
        c_.begin_held_ = true;
    } else
        c_.exec(QStringLiteral("SAVEPOINT zv_%1").arg(level_));
    ++c_.depth_;
    c_.failed_.push_back(0);
}

transaction::~transaction() {
    if (!done_) {
        try {
            rollback();
        } catch (...) {
            // A destructor must not throw; the connection is left as the server left it.
        }
    }
}

void transaction::end_level() {
    done_ = true;
    --c_.depth_;
    if (c_.depth_ == 0) c_.remembered_.clear();
    if (!c_.failed_.empty()) c_.failed_.pop_back();
}

void transaction::commit() {
    if (done_) throw db_error(QStringLiteral("تراکنش پیش از این بسته شده است."));
    if (!c_.failed_.empty() && c_.failed_.back()) {
        // A statement of this unit failed: on PostgreSQL the server would answer COMMIT with a
        // silent ROLLBACK, on SQLite the rest would be kept. Neither may look like a success.
        rollback();
        throw db_error(QStringLiteral("یکی از دستورهای این کار خطا داد؛ هیچ بخشی از آن ذخیره نشد."));
    }
    end_level();
    try {
        // The writes the unit still holds (connection::exec_later) go with it.
        if (level_ == 0) {
            c_.exec_closing(QStringLiteral("COMMIT"));
            // A unit that changed a large part of the file (an import, a year's batch) leaves
            // statistics the planner can go by for the rest of the session.
            if (c_.kind() == backend::sqlite &&
                detail::sample_statistics_when_changed(static_cast<sqlite3*>(c_.sqlite_handle()), changes_in_session))
                c_.apply_sqlite_timeout();
        } else
            c_.exec_closing(QStringLiteral("RELEASE SAVEPOINT zv_%1").arg(level_));
    } catch (...) {
        // Nothing may stay open after a failed commit (SQLite keeps the transaction when COMMIT
        // fails): undo it whole, then report the failure.
        try {
            if (level_ == 0) {
                if (c_.kind() == backend::postgres ||
                    !sqlite3_get_autocommit(static_cast<sqlite3*>(c_.sqlite_handle())))
                    c_.exec(QStringLiteral("ROLLBACK"));
            } else {
                c_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT zv_%1").arg(level_));
                c_.exec(QStringLiteral("RELEASE SAVEPOINT zv_%1").arg(level_));
            }
        } catch (...) {
        }
        throw;
    }
}

std::vector<row_set> transaction::commit_after(const std::vector<std::pair<QString, std::vector<QVariant>>>& reads) {
    if (done_) commit();  // throws: the unit is closed already
    if (level_ != 0 || c_.kind() != backend::postgres || (!c_.failed_.empty() && c_.failed_.back())) {
        std::vector<row_set> rows = c_.query_all(reads);
        commit();
        return rows;
    }
    end_level();
    try {
        return c_.run_postgres(reads, QStringLiteral("COMMIT"));
    } catch (...) {
        // The server skipped the COMMIT after the failure: the transaction is undone whole.
        try {
            c_.exec(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        throw;
    }
}

void transaction::rollback() {
    if (done_) return;
    const bool never_begun = c_.drop_held();
    end_level();
    c_.remembered_.clear();
    if (never_begun) return;
    if (level_ == 0) {
        // SQLite itself ends a transaction after some errors (a full disk, an I/O error);
        // there is then nothing left to undo.
        if (c_.kind() == backend::sqlite && sqlite3_get_autocommit(static_cast<sqlite3*>(c_.sqlite_handle()))) return;
        c_.exec(QStringLiteral("ROLLBACK"));
    } else {
        c_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT zv_%1").arg(level_));
        c_.exec(QStringLiteral("RELEASE SAVEPOINT zv_%1").arg(level_));
    }
}

}  // namespace db
