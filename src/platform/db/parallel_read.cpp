#include "platform/db/parallel_read.h"

#include "platform/db/connection.h"

namespace db {

namespace {

// PostgreSQL's cap on the parallel workers of one step of a plan.
const QString per_step = QStringLiteral("max_parallel_workers_per_gather");

void set(connection& c, const QString& value) {
    if (c.kind() == backend::sqlite)
        c.exec(QStringLiteral("PRAGMA threads = %1").arg(value.toInt()));
    else
        c.exec(QStringLiteral("SELECT set_config(?, ?, false)"), {per_step, value});
}

}  // namespace

parallel_read::parallel_read(connection& c, int workers) : c_(c) {
    const QString before = c.kind() == backend::sqlite
                               ? c.scalar(QStringLiteral("PRAGMA threads")).toString()
                               : c.scalar(QStringLiteral("SELECT current_setting(?)"), {per_step}).toString();
    if (before.toInt() >= workers) return;
    set(c, QString::number(workers));
    before_ = before;
}

parallel_read::~parallel_read() {
    if (before_.isEmpty()) return;
    try {
        set(c_, before_);
    } catch (...) {
        // Only after a statement failed inside a transaction: PostgreSQL then refuses everything
        // until the rollback, and the rollback undoes the change as well.
    }
}

}  // namespace db
