// Backup and restore of a fiscal-year database holding 1,000,000 document lines, in three
// pieces, on SQLite and (where the test cluster runs) PostgreSQL; prints MB/s for each, the
// size being that of the backup files.

#include "bench_support.h"
#include "schema/database_backup.h"
#include "schema/schema_sequence.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Loads one table with generated rows, writes a backup of it, restores that backup into a second
// database and prints the file size and the speed of each direction. For each back-end, main calls
// measure, which creates the source database, builds the schema, has fill add the rows and then
// times the two operations. The restore reads the files the backup returned, so they are deleted
// only after it.
constexpr int lines = 1000000;

void fill(db::connection& c) {
    // Only the number source differs by back-end; the INSERT that follows is shared.
    const QString source = c.kind() == db::backend::sqlite
                               ? QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) ")
                               : QStringLiteral("WITH n(x) AS (SELECT generate_series(1, %1)) ");
    // Each value derives from x, so every run stores the same rows. For x = 12345: serial 1234,
    // radif 5, part P2345, quantity 4, fee 1453 and amount 5812.
    c.exec(source.arg(lines) +
           QStringLiteral("INSERT INTO sale_book_radif (company, no_sanad, serial, radif, part, quantity, fee, amount, description) "
                          "SELECT 1, 1, x / 10, x % 10, 'P' || (x % 5000), x % 7, 1000 + x % 991, (x % 7) * (1000 + x % 991), "
                          "'شرح رديف ' || x FROM n"));
}

void measure(db::backend kind, const QString& folder) {
    const db::connection_params p = bench::fresh_database(kind, folder);
    const QString name = kind == db::backend::sqlite ? QStringLiteral("sqlite") : QStringLiteral("pg");
    {
        auto c = db::connection::open(p);
        schema::run_sequence(*c, schema::caller::rebuild);
        fill(*c);
        const QString out = QDir(folder).filePath(name + QStringLiteral("_out"));
        QDir().mkpath(out);
        QElapsedTimer t;
        // The clock starts after the filling, so only the backup is measured.
        t.start();
        const QStringList files = schema::make_backup(*c, {out, QStringLiteral("bench"), 3, true});
        const double backup_s = t.nsecsElapsed() / 1e9;
        double mb = 0;
        for (const QString& f : files) mb += QFileInfo(f).size() / 1048576.0;

        db::connection_params target = bench::fresh_database(kind, folder);
        // Dropped here, the target still supplies the connection parameters that the restore
        // needs.
        if (kind == db::backend::sqlite) bench::drop_database(target);  // the restore makes the file
        // Restarting here keeps the creation of the target out of the restore time.
        t.restart();
        schema::restore_backup(files, target);
        const double restore_s = t.nsecsElapsed() / 1e9;
        bench::print((name + QStringLiteral("_backup_mb")).toUtf8().constData(), mb, "MB");
        bench::print((name + QStringLiteral("_backup_mb_s")).toUtf8().constData(), mb / backup_s, "MB/s");
        bench::print((name + QStringLiteral("_restore_mb_s")).toUtf8().constData(), mb / restore_s, "MB/s");
        bench::drop_database(target);
        for (const QString& f : files) QFile::remove(f);
    }
    // The inner block has ended, so the connection to the source is closed before its database is
    // dropped.
    bench::drop_database(p);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    try {
        measure(db::backend::sqlite, dir.path());
        if (bench::postgres_available())
            measure(db::backend::postgres, dir.path());
        else
            std::printf("pg: skipped (no test cluster)\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_backup: %s\n", e.what());
        return 1;
    }
    return 0;
}
