/*
 * Hooks SQLite's profile trace on a connection's raw handle, adds the time of each finished
 * statement to an entry kept under its text, and prints the entries from the largest total down.
 * The constructor registers the object's own address with SQLite and the destructor uses the same
 * handle to unregister it, so the connection has to stay open for as long as the profile lives.
 */
#include "statement_profile.h"

#include <sqlite3.h>

#include <QSqlDriver>
#include <algorithm>
#include <vector>

#include "platform/db/connection.h"

namespace bench {

statement_profile::statement_profile(db::connection& c) {
    if (c.kind() != db::backend::sqlite) return;
    const QVariant v = c.handle().driver()->handle();
    // The driver hands its handle out as a QVariant; the type name is checked before the cast, and
    // a mismatch leaves `handle_` null, so nothing is traced.
    if (qstrcmp(v.typeName(), "sqlite3*") != 0) return;
    sqlite3* db = *static_cast<sqlite3* const*>(v.data());
    handle_ = db;
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE,
                     [](unsigned kind, void* self, void* p, void* x) { return on_trace(kind, self, p, x); }, this);
}

statement_profile::~statement_profile() {
    if (handle_) sqlite3_trace_v2(static_cast<sqlite3*>(handle_), 0, nullptr, nullptr);
}

int statement_profile::on_trace(unsigned kind, void* self, void* statement, void* elapsed) {
    if (kind != SQLITE_TRACE_PROFILE) return 0;
    auto* me = static_cast<statement_profile*>(self);
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    // Runs of white space are collapsed, so one statement laid out in two ways shares an entry.
    // The text keeps its placeholders, which sums runs with different bound values together.
    entry& e = me->by_text_[QString::fromUtf8(sql ? sql : "?").simplified()];
    const qint64 ns = qint64(*static_cast<sqlite3_int64*>(elapsed));
    ++e.count;
    e.nanoseconds += ns;
    e.longest = std::max(e.longest, ns);
    if (ns >= 5'000'000) ++e.slow;
    return 0;
}

void statement_profile::print(std::FILE* out, int top) const {
    std::vector<std::pair<QString, entry>> rows;
    qint64 total = 0, count = 0;
    for (auto it = by_text_.cbegin(); it != by_text_.cend(); ++it) {
        rows.emplace_back(it.key(), it.value());
        total += it.value().nanoseconds;
        count += it.value().count;
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.second.nanoseconds > b.second.nanoseconds; });
    std::fprintf(out, "-- statements: %lld runs, %.1f ms in all\n", static_cast<long long>(count), total / 1e6);
    // Each statement's first 400 characters, or the whole text with ZAVLIN_BENCH_PROFILE_WHOLE set
    // (to run it again by hand).
    const bool whole = qEnvironmentVariableIsSet("ZAVLIN_BENCH_PROFILE_WHOLE");
    for (int i = 0; i < std::min<int>(top, int(rows.size())); ++i) {
        const auto& [sql, e] = rows[size_t(i)];
        std::fprintf(out, "%9.1f ms %8lld x %8.3f ms (longest %7.2f ms, %5lld of 5 ms or more)  %s\n",
                     e.nanoseconds / 1e6, static_cast<long long>(e.count),
                     e.nanoseconds / 1e6 / double(std::max<qint64>(1, e.count)), e.longest / 1e6,
                     static_cast<long long>(e.slow), qPrintable(whole ? sql : sql.left(400)));
    }
    std::fflush(out);
}

}  // namespace bench
