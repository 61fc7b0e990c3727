#pragma once

#include "platform/db/connection.h"

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

// Small helpers shared by the benchmark programs: figures are printed as `name: value` lines.
namespace bench {

inline void print(const char* name, double value, const char* unit = "") {
    std::printf("%s: %.3f%s%s\n", name, value, *unit ? " " : "", unit);
    std::fflush(stdout);
}

// The value below which a share `p` (0..1) of `v` lies.
inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, size_t(p * double(v.size())));
    std::nth_element(v.begin(), v.begin() + qsizetype(k), v.end());
    return v[k];
}

// Peak resident set size of this process in megabytes.
double peak_rss_mb();

bool postgres_available();
// A fresh database for a benchmark; PostgreSQL through the cluster that scripts/bench starts.
// `folder` receives SQLite files. Returns parameters for opening more connections.
db::connection_params fresh_database(db::backend kind, const QString& folder);
void drop_database(const db::connection_params& p);
// The server part of the parameters (no database named): how another process of a benchmark
// reaches the database that fresh_database made.
db::connection_params database_server(db::backend kind);

}  // namespace bench
