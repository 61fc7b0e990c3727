// 100,000 inserts of a ten-column row with bound values, in one transaction: through our
// database layer (a prepared db::statement) and through the SQLite C API directly, each into a
// fresh file with the same settings. Prints both times and `ratio: ours / direct` last.

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace {

// Set before main runs, and used both to build the rows and to report them, so the printed count
// is the count inserted.
const int row_count = bench::size(100000, 2000);

// Shared by all three ways of inserting. The table has no key and no index, so the times hold row
// storage only and no index upkeep.
const char* create_sql =
    "CREATE TABLE sale_book_radif (company INTEGER, no_sanad INTEGER, serial INTEGER, radif INTEGER, code VARCHAR(20), "
    "explain VARCHAR(100), amount BIGINT, price DOUBLE PRECISION, date VARCHAR(10), remark VARCHAR(100))";
// Names no columns, so the values go in by position: the bind numbers in direct() and the order in
// values() must both follow the column order of create_sql.
const char* insert_sql = "INSERT INTO sale_book_radif VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// One document line as the application holds it.
struct line {
    int company, no_sanad;
    qint64 serial;
    int radif;
    QString code, explain;
    qint64 amount;
    double price;
    QString date, remark;
};

// Derives every field from the row index, so each run gives the same data. Row 12345 gets no_sanad
// 2, serial 1235, radif 6, code 00102345, amount 18517500 and date 1403/10/21. Days stop at 29,
// which every month of the calendar has. The remark is a null string in two rows of three, so NULL
// binding is measured too.
std::vector<line> make_lines() {
    std::vector<line> out;
    out.reserve(row_count);
    for (int i = 0; i < row_count; ++i)
        out.push_back({1, 1 + i % 8, i / 10 + 1, i % 10 + 1,
                       QStringLiteral("%1").arg(100000 + i % 5000, 8, 10, QLatin1Char('0')),
                       QStringLiteral("کالای شماره %1 – بستهٔ «ک» و «ی»").arg(i % 5000), qint64(i) * 1500, 12500.25 + i,
                       QStringLiteral("1403/%1/%2")
                           .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                           .arg(i % 29 + 1, 2, 10, QLatin1Char('0')),
                       i % 3 ? QString() : QStringLiteral("یادداشت")});
    return out;
}

// Accepts SQLITE_DONE beside SQLITE_OK because sqlite3_step reports a finished insert that way. It
// ends the process instead of throwing, so the catch in main does not see failures of the direct
// run.
void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// A null string becomes SQL NULL, while an empty one stays empty text. The length is in bytes, two
// per UTF-16 unit, so an eight-character code passes 16. SQLITE_STATIC means SQLite keeps the
// pointer without copying: the string must stay unchanged until it is bound again or the statement
// is finalized, which holds because the rows outlive the statement.
void bind_text(sqlite3_stmt* s, int i, const QString& t) {
    if (t.isNull())
        sqlite3_bind_null(s, i);
    else
        sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * 2), SQLITE_STATIC);
}

double direct(const QString& path, const std::vector<line>& lines) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), db,
          "open");
    // Must come before BEGIN, since SQLite cannot switch to WAL inside a transaction.
    check(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr), db,
          "pragma");
    check(sqlite3_exec(db, create_sql, nullptr, nullptr, nullptr), db, "create");
    // Opening the file and creating the table stay outside the time; beginning, preparing,
    // inserting and committing are inside, as in the two runs through the layer.
    QElapsedTimer clock;
    clock.start();
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db, insert_sql, -1, &s, nullptr), db, "prepare");
    for (const line& l : lines) {
        sqlite3_bind_int(s, 1, l.company);
        sqlite3_bind_int(s, 2, l.no_sanad);
        sqlite3_bind_int64(s, 3, l.serial);
        sqlite3_bind_int(s, 4, l.radif);
        bind_text(s, 5, l.code);
        bind_text(s, 6, l.explain);
        sqlite3_bind_int64(s, 7, l.amount);
        sqlite3_bind_double(s, 8, l.price);
        bind_text(s, 9, l.date);
        bind_text(s, 10, l.remark);
        check(sqlite3_step(s), db, "step");
        // A statement must be reset before it can be bound again. Reset keeps the old bindings, so
        // all ten are set for every row; without the NULL bind, a row with no remark would repeat
        // an earlier one.
        sqlite3_reset(s);
    }
    // Finalized before the close, because sqlite3_close refuses a connection that still has open
    // statements.
    sqlite3_finalize(s);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    // Read before the close, so the work SQLite does on closing a WAL database is not counted.
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return ms;
}

// Called once per row inside the timed loops, so building the bind list is part of what the layer
// costs.
db::binds values(const line& l) {
    return {l.company, l.no_sanad, l.serial, l.radif, l.code, l.explain, l.amount, l.price, l.date, l.remark};
}

// Through our layer: one transaction, one prepared statement.
double ours(const db::connection_params& p, const std::vector<line>& lines) {
    auto c = db::connection::open(p);
    c->exec(QString::fromLatin1(create_sql));
    QElapsedTimer clock;
    clock.start();
    db::transaction tx(*c);
    db::statement ins(*c, QString::fromLatin1(insert_sql));
    for (const line& l : lines) ins.exec(values(l));
    tx.commit();
    return double(clock.nsecsElapsed()) / 1e6;
}

// Through connection::exec, which prepares the statement again for every row.
double ours_unprepared(const db::connection_params& p, const std::vector<line>& lines) {
    auto c = db::connection::open(p);
    c->exec(QString::fromLatin1(create_sql));
    QElapsedTimer clock;
    clock.start();
    db::transaction tx(*c);
    // Converted once outside the loop; the difference from ours() is then the exec call per row
    // and not the text conversion.
    const QString sql = QString::fromLatin1(insert_sql);
    for (const line& l : lines) c->exec(sql, values(l));
    tx.commit();
    return double(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Built once before any clock starts, and read by all three runs.
    const std::vector<line> lines = make_lines();
    try {
        const double direct_ms = direct(dir.filePath(QStringLiteral("direct.sqlite")), lines);
        const db::connection_params ours_db = bench::fresh_database(db::backend::sqlite, dir.path());
        const double ours_ms = ours(ours_db, lines);
        const db::connection_params exec_db = bench::fresh_database(db::backend::sqlite, dir.path());
        const double exec_ms = ours_unprepared(exec_db, lines);
        bench::print("rows", row_count);
        bench::print("direct_ms", direct_ms, "ms");
        bench::print("ours_statement_ms", ours_ms, "ms");
        bench::print("ours_exec_per_row_ms", exec_ms, "ms");
        // Above 1 means slower than the C API: 400 ms against 100 ms prints 4.
        bench::print("exec_per_row_ratio", exec_ms / direct_ms);
        bench::print("ratio", ours_ms / direct_ms);
    } catch (const db::db_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
