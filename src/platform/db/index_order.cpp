#include "platform/db/index_order.h"

#include <utility>
#include <vector>

namespace db {

namespace {

const QString sorting = QStringLiteral("enable_sort");
// Where the setting before is kept while the read runs.
const QString kept_sorting = QStringLiteral("zavlin.enable_sort_before");

}  // namespace

row_set query_in_index_order(connection& c, const QString& sql, const binds& values) {
    if (c.kind() != backend::postgres) return c.query(sql, values);
    // A read that fails undoes the change with the rest of its round trip (the transaction, or the
    // round trip's own when there is none, rolls back).
    std::vector<std::pair<QString, binds>> reads{
        // The inner read runs before the outer change.
        {QStringLiteral("SELECT set_config(?, b.setting, false), set_config(?, 'off', false) FROM "
                        "(SELECT current_setting(?) AS setting OFFSET 0) b"),
         {kept_sorting, sorting, sorting}},
        {sql, values},
        {QStringLiteral("SELECT set_config(?, current_setting(?), false)"), {sorting, kept_sorting}}};
    std::vector<row_set> read = c.query_all(reads);
    return std::move(read[1]);
}

}  // namespace db
