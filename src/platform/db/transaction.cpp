#include "platform/db/transaction.h"

#include "platform/db/connection.h"

namespace db {

transaction::transaction(connection& c) : c_(c), level_(c.depth_) {
    if (level_ == 0)
        c_.exec(c_.kind() == backend::sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    else
        c_.exec(QStringLiteral("SAVEPOINT zv_%1").arg(level_));
    ++c_.depth_;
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

void transaction::commit() {
    if (done_) throw db_error(QStringLiteral("تراکنش پیش از این بسته شده است."));
    done_ = true;
    --c_.depth_;
    if (level_ == 0)
        c_.exec(QStringLiteral("COMMIT"));
    else
        c_.exec(QStringLiteral("RELEASE SAVEPOINT zv_%1").arg(level_));
}

void transaction::rollback() {
    if (done_) return;
    done_ = true;
    --c_.depth_;
    if (level_ == 0)
        c_.exec(QStringLiteral("ROLLBACK"));
    else {
        c_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT zv_%1").arg(level_));
        c_.exec(QStringLiteral("RELEASE SAVEPOINT zv_%1").arg(level_));
    }
}

}  // namespace db
