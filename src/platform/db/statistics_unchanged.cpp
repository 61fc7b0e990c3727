/*
 * Measures the rows changed on a SQLite connection during the object's lifetime and passes that
 * number to discount_changes.
 */
#include "platform/db/statistics_unchanged.h"

#include <sqlite3.h>

#include <QSqlDriver>

#include "platform/db/connection.h"
#include "platform/db/planner_statistics.h"

namespace db {

statistics_unchanged::statistics_unchanged(connection& c) {
    if (c.kind() != backend::sqlite) return;
    const QVariant h = c.handle().driver()->handle();
    // The cast below reads the variant's storage as a sqlite3 pointer, so the type must match
    // first.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return;
    handle_ = *static_cast<sqlite3* const*>(h.constData());
    changes_ = sqlite3_total_changes64(static_cast<sqlite3*>(handle_));
}

statistics_unchanged::~statistics_unchanged() {
    if (!handle_) return;
    auto* h = static_cast<sqlite3*>(handle_);
    // A total of 100 at construction and 130 now discounts 30.
    detail::discount_changes(h, sqlite3_total_changes64(h) - changes_);
}

}  // namespace db
