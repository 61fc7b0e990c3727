#pragma once

// The private PostgreSQL cluster that scripts/common.sh starts for the tests and the benchmarks
// (start_postgres): its address and login come from ZAVLIN_TEST_PG_HOST / _PORT / _USER /
// _PASSWORD. Shared by the test fixtures and the benchmark support, header only.

#include <QString>

#include "platform/db/connection.h"

namespace test_cluster {

inline bool available() {
    return !qEnvironmentVariableIsEmpty("ZAVLIN_TEST_PG_PORT");
}

// True when the run promised a cluster (scripts/test sets ZAVLIN_TEST_PG_REQUIRED): a missing
// cluster is then a failure, never a silent skip.
inline bool required() { return !qEnvironmentVariableIsEmpty("ZAVLIN_TEST_PG_REQUIRED"); }

// Connection parameters of the cluster's maintenance database `postgres`.
inline db::connection_params server() {
    db::connection_params p;
    p.kind = db::backend::postgres;
    p.host = qEnvironmentVariable("ZAVLIN_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    p.port = qEnvironmentVariableIntValue("ZAVLIN_TEST_PG_PORT");
    p.login = qEnvironmentVariable("ZAVLIN_TEST_PG_USER", QStringLiteral("zavlin"));
    p.password = qEnvironmentVariable("ZAVLIN_TEST_PG_PASSWORD");
    p.database = QStringLiteral("postgres");
    return p;
}

// A new empty UTF-8 database of that name (a plain identifier the caller made up). With a
// language (an ICU locale name such as "fa"), the database's own collation orders text as that
// language does, as on a server set up in it.
inline void create_database(const QString& name, const QString& language = {}) {
    QString sql = QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name);
    if (!language.isEmpty()) sql += QStringLiteral(" LOCALE_PROVIDER icu ICU_LOCALE '%1'").arg(language);
    db::connection::open(server())->exec(sql);
}

// Drops the database, closing the connections still open to it.
inline void drop_database(const QString& name) {
    db::connection::open(server())->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

}  // namespace test_cluster
