#include "bench_support.h"

#include <QFile>
#include <QRandomGenerator>
#include <sys/resource.h>

namespace bench {

double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

bool postgres_available() { return !qEnvironmentVariableIsEmpty("ZAVLIN_TEST_PG_PORT"); }

static db::connection_params server() {
    db::connection_params p;
    p.kind = db::backend::postgres;
    p.host = qEnvironmentVariable("ZAVLIN_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    p.port = qEnvironmentVariableIntValue("ZAVLIN_TEST_PG_PORT");
    p.login = qEnvironmentVariable("ZAVLIN_TEST_PG_USER", QStringLiteral("zavlin"));
    p.password = qEnvironmentVariable("ZAVLIN_TEST_PG_PASSWORD");
    p.database = QStringLiteral("postgres");
    return p;
}

db::connection_params fresh_database(db::backend kind, const QString& folder) {
    db::connection_params p;
    if (kind == db::backend::sqlite) {
        p.kind = kind;
        p.folder = folder;
        p.database = QStringLiteral("bench_%1.sqlite").arg(QRandomGenerator::global()->generate());
        p.create_if_missing = true;
        QFile::remove(p.sqlite_path());
        return p;
    }
    p = server();
    const QString name = QStringLiteral("bench_%1").arg(QRandomGenerator::global()->generate());
    db::connection::open(p)->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
    p.database = name;
    return p;
}

void drop_database(const db::connection_params& p) {
    if (p.kind == db::backend::sqlite) {
        QFile::remove(p.sqlite_path());
        QFile::remove(p.sqlite_path() + QStringLiteral("-wal"));
        QFile::remove(p.sqlite_path() + QStringLiteral("-shm"));
        return;
    }
    db::connection::open(server())->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(p.database));
}

}  // namespace bench
