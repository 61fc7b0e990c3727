#include "platform/db/reused_plans.h"

#include "platform/db/connection.h"

namespace db {

namespace {

const QString mode = QStringLiteral("plan_cache_mode");
const QString generic = QStringLiteral("force_generic_plan");

}  // namespace

reused_plans::reused_plans(connection& c) : c_(c) {
    if (c.kind() != backend::postgres) return;
    // Read and changed in one round trip: the inner read runs before the outer change.
    const QString before = c.scalar(QStringLiteral("SELECT b.setting, set_config(?, ?, false) FROM "
                                                   "(SELECT current_setting(?) AS setting OFFSET 0) b"),
                                    {mode, generic, mode})
                               .toString();
    if (before != generic) before_ = before;
}

reused_plans::~reused_plans() {
    if (before_.isEmpty()) return;
    try {
        c_.scalar(QStringLiteral("SELECT set_config(?, ?, false)"), {mode, before_});  // one round trip, as a read
    } catch (...) {
        // Only after a statement failed inside a transaction: PostgreSQL then refuses everything
        // until the rollback, and the rollback undoes the change as well.
    }
}

}  // namespace db
