#include "platform/db/reused_plans.h"

#include "platform/db/connection.h"

namespace db {

namespace {

const QString mode = QStringLiteral("plan_cache_mode");
const QString generic = QStringLiteral("force_generic_plan");
// Where the setting before is kept while the reads of one round trip run.
const QString kept_mode = QStringLiteral("zavlin.plan_cache_mode_before");

}  // namespace

std::vector<row_set> reused_plans::query_all(connection& c, const std::vector<std::pair<QString, binds>>& reads) {
    if (c.kind() != backend::postgres) return c.query_all(reads);
    std::vector<std::pair<QString, binds>> all;
    all.reserve(reads.size() + 2);
    // The inner read runs before the outer changes.
    all.push_back({QStringLiteral("SELECT set_config(?, b.setting, false), set_config(?, ?, false) FROM "
                                  "(SELECT current_setting(?) AS setting OFFSET 0) b"),
                   {kept_mode, mode, generic, mode}});
    all.insert(all.end(), reads.begin(), reads.end());
    all.push_back({QStringLiteral("SELECT set_config(?, current_setting(?), false)"), {mode, kept_mode}});
    std::vector<row_set> read = c.query_all(all);
    return std::vector<row_set>(std::make_move_iterator(read.begin() + 1), std::make_move_iterator(read.end() - 1));
}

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
