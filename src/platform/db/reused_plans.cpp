#include "platform/db/reused_plans.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace db {

namespace {

const QString mode = QStringLiteral("plan_cache_mode");
const QString generic = QStringLiteral("force_generic_plan");
// Where the setting before is kept while the reads of one round trip run.
const QString kept_mode = QStringLiteral("zavlin.plan_cache_mode_before");

}  // namespace

std::vector<std::pair<QString, binds>> reused_plans::around(const std::vector<std::pair<QString, binds>>& reads) {
    std::vector<std::pair<QString, binds>> all;
    all.reserve(reads.size() + 2);
    // The inner read runs before the outer changes.
    all.push_back({QStringLiteral("SELECT set_config(?, b.setting, false), set_config(?, ?, false) FROM "
                                  "(SELECT current_setting(?) AS setting OFFSET 0) b"),
                   {kept_mode, mode, generic, mode}});
    all.insert(all.end(), reads.begin(), reads.end());
    all.push_back({QStringLiteral("SELECT set_config(?, current_setting(?), false)"), {mode, kept_mode}});
    return all;
}

namespace {

// The rows of the reads among what a round trip of reused_plans::around answered.
std::vector<row_set> inner(std::vector<row_set> read) {
    return std::vector<row_set>(std::make_move_iterator(read.begin() + 1), std::make_move_iterator(read.end() - 1));
}

}  // namespace

std::vector<row_set> reused_plans::query_all(connection& c, const std::vector<std::pair<QString, binds>>& reads) {
    if (c.kind() != backend::postgres) return c.query_all(reads);
    return inner(c.query_all(around(reads)));
}

std::vector<row_set> reused_plans::query_all(connection& c, const std::vector<std::pair<QString, binds>>& reads,
                                             const read_handler& each) {
    if (c.kind() != backend::postgres) return query_all_handed_on(c, reads, each);
    // The first and the last of what the round trip answers are the setting's.
    return inner(query_all_handed_on(c, around(reads), [&](size_t read, row_set& rows) {
        if (read >= 1 && read <= reads.size()) each(read - 1, rows);
    }));
}

std::vector<row_set> reused_plans::commit_after(connection& c, transaction& tx,
                                                const std::vector<std::pair<QString, binds>>& reads) {
    if (c.kind() != backend::postgres) return tx.commit_after(reads);
    // A read that fails undoes the change with the rest of the unit.
    return inner(tx.commit_after(around(reads)));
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
