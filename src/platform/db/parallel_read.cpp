#include "platform/db/parallel_read.h"

#include "platform/db/connection.h"

namespace db {

namespace {

// PostgreSQL's cap on the parallel workers of one step of a plan, and its costs of starting them
// and of handing a row from a worker on.
const QString per_step = QStringLiteral("max_parallel_workers_per_gather");
const QString setup_cost = QStringLiteral("parallel_setup_cost");
const QString tuple_cost = QStringLiteral("parallel_tuple_cost");

void set(connection& c, const QString& name, const QString& value) {
    if (c.kind() == backend::sqlite)
        c.exec(QStringLiteral("PRAGMA threads = %1").arg(value.toInt()));
    else
        c.exec(QStringLiteral("SELECT set_config(?, ?, false)"), {name, value});
}

}  // namespace

parallel_read::parallel_read(connection& c, int workers) : c_(c) {
    auto setting = [&](const QString& name) {
        return c.kind() == backend::sqlite ? c.scalar(QStringLiteral("PRAGMA threads")).toString()
                                           : c.scalar(QStringLiteral("SELECT current_setting(?)"), {name}).toString();
    };
    // Raised to `workers`, never lowered.
    if (const QString before = setting(per_step); before.toInt() < workers) {
        set(c, per_step, QString::number(workers));
        before_.emplace_back(per_step, before);
    }
    if (c.kind() == backend::sqlite) return;
    // Lowered to a tenth of the defaults, never raised.
    for (const auto& [name, value] : {std::pair{setup_cost, 100.0}, std::pair{tuple_cost, 0.01}}) {
        const QString before = setting(name);
        if (before.toDouble() <= value) continue;
        set(c, name, QString::number(value));
        before_.emplace_back(name, before);
    }
}

parallel_read::~parallel_read() {
    try {
        for (const auto& [name, value] : before_) set(c_, name, value);
    } catch (...) {
        // Only after a statement failed inside a transaction: PostgreSQL then refuses everything
        // until the rollback, and the rollback undoes the changes as well.
    }
}

}  // namespace db
