// Backup and restore of a fiscal-year database holding 1,000,000 document lines
// (`sale_book_radif`), in three files with the backup screen's default compression, on SQLite
// and (where the test cluster runs) PostgreSQL. Prints the database size and MB/s of the backup
// (copy, files, verification) and of the restore, the size being that of the database.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_support.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "schema/admin/backup_naming_rules.h"
#include "schema/admin/database_backup.h"
#include "schema/schema_sequence.h"

namespace {

// Must be a multiple of rows_per_statement, because fill() sends only full batches: 1,000,000
// lines make 20,000 statements of 50 rows, 500 lines make 10.
const int lines = bench::size(1000000, 500);
constexpr int rows_per_statement = 50;

// Builds one INSERT with 50 groups of 10 placeholders and runs it again for every 50 rows, all
// within a single transaction, so the rows are committed together at the end.
void fill(db::connection& c) {
    const QString columns = QStringLiteral(
        R"(("company", "no_sanad", "serial", "radif", "date", "part", "quantity", "fee", "amount", "description"))");
    QStringList one;
    for (int i = 0; i < 10; ++i) one << QStringLiteral("?");
    const QString row = QStringLiteral("(") + one.join(u',') + QStringLiteral(")");
    QStringList many;
    for (int i = 0; i < rows_per_statement; ++i) many << row;
    db::transaction tx(c);
    db::statement insert(
        c, QStringLiteral("INSERT INTO \"sale_book_radif\" ") + columns + QStringLiteral(" VALUES ") + many.join(u','));
    db::binds values;
    values.reserve(10 * rows_per_statement);
    // Counting starts at 1 so that the batch test below first holds after the fiftieth row; from 0
    // it would hold after a single row, with 10 values for 500 placeholders.
    for (int x = 1; x <= lines; ++x) {
        const int fee = 1000 + x % 991;
        // Row 1234, for example, gets serial 123, radif 4, part P1234, quantity 2, fee 1243 and
        // amount 2486. Serial and radif together differ for every x.
        values.insert(values.end(),
                      {1, 1, x / 10, x % 10, QStringLiteral("1403/05/12"), QStringLiteral("P%1").arg(x % 5000), x % 7,
                       fee, (x % 7) * fee, QStringLiteral("شرح رديف %1").arg(x)});
        if (x % rows_per_statement == 0) {
            insert.exec(values);
            values.clear();
        }
    }
    tx.commit();
}

double database_mb(db::connection& c) {
    if (c.kind() == db::backend::sqlite) {
        // Only the main file is measured below, so the pages still in the write-ahead log are
        // moved into it first.
        c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return double(QFileInfo(c.params().sqlite_path()).size()) / (1024.0 * 1024.0);
    }
    return c.scalar(QStringLiteral("SELECT pg_database_size(current_database())")).toDouble() / (1024.0 * 1024.0);
}

void measure(db::backend kind, const QString& folder, const char* prefix) {
    const db::connection_params p = bench::fresh_database(kind, folder);
    // Declared outside the block because they are printed after it; the block ends the life of the
    // connection before the database p is dropped.
    double mb = 0, backup_s = 0, restore_s = 0;
    {
        auto c = db::connection::open(p);
        schema::run_sequence(*c, schema::caller::rebuild);
        fill(*c);
        mb = database_mb(*c);

        schema::admin::backup_request r;
        r.files = schema::admin::backup_file_paths(folder, QStringLiteral("bench_%1").arg(prefix), 3);
        r.compress = true;
        QElapsedTimer t;
        t.start();
        schema::admin::backup_database(*c, r);
        backup_s = t.nsecsElapsed() / 1e9;

        db::connection_params target = bench::fresh_database(kind, folder);
        if (kind == db::backend::sqlite) QFile::remove(target.sqlite_path());
        // Restarted here so that making the target database does not count as restore time.
        t.restart();
        schema::admin::restore_backup(r.files, target);
        restore_s = t.nsecsElapsed() / 1e9;
        bench::drop_database(target);
        for (const QString& f : r.files) QFile::remove(f);
    }
    bench::drop_database(p);
    const std::string name(prefix);
    bench::print((name + "_database_mb").c_str(), mb, "MB");
    // Both rates divide the size of the source database, not of the compressed files: 300 MB
    // restored in 6 s prints 50.
    bench::print((name + "_restore_mb_s").c_str(), mb / restore_s, "MB/s");
    bench::print((name + "_backup_mb_s").c_str(), mb / backup_s, "MB/s");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    try {
        if (bench::postgres_available())
            measure(db::backend::postgres, folder.path(), "pg");
        else
            std::printf("pg: skipped (no test cluster)\n");
        measure(db::backend::sqlite, folder.path(), "sqlite");
    } catch (const db::db_error& e) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(e.message() + QStringLiteral(" | ") + e.native()));
        return 1;
    }
    return 0;
}
