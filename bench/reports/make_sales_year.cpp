// Writes the year of sales of sales_year.h (ZAVLIN_BENCH_INVOICES invoices) once, for the report
// benchmarks that read it to find it made (scripts/bench names it to them as ZAVLIN_BENCH_REUSE_SQLITE
// and ZAVLIN_BENCH_REUSE_PG):
//   make_sales_year sqlite /var/tmp/zavlin-bench-1m/sales_year.sqlite
//   make_sales_year postgres bench_year_1000000     (a new database on the test cluster)
// Prints the time of the writing (`fill_ms`, `pg_fill_ms`) and the rows written. With no argument
// it writes a year into a fresh database of either back-end and drops it again (the test
// command's run, at its small size).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <string>

#include "../../tests/support/test_cluster.h"
#include "bench_support.h"
#include "platform/db/connection.h"
#include "sales_year.h"
#include "schema/schema_sequence.h"

namespace {

void write_year(const db::connection_params& p, const std::string& prefix) {
    auto conn = db::connection::open(p);
    db::connection& c = *conn;
    c.set_timeout(0);  // writing a year takes longer than a command's usual limit
    schema::run_sequence(c, schema::caller::rebuild);
    QElapsedTimer t;
    t.start();
    bench::fill_sales_year(c, bench::sales_year_invoices());
    bench::print(prefix + "fill_ms", double(t.elapsed()), "ms");
    for (const char* table : {"sale_book", "sale_book_radif", "nagad_sanad"})
        std::printf("%s%s_rows: %lld\n", prefix.c_str(), table,
                    c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::printf("invoices: %lld\n", bench::sales_year_invoices());
    try {
        if (argc == 3 && std::string(argv[1]) == "sqlite") {
            const QFileInfo file(QString::fromLocal8Bit(argv[2]));
            db::connection_params p = bench::database_server(db::backend::sqlite);
            p.folder = file.absolutePath();
            p.database = file.fileName();
            p.create_if_missing = true;
            QFile::remove(p.sqlite_path());
            write_year(p, "");
            return 0;
        }
        if (argc == 3 && std::string(argv[1]) == "postgres") {
            if (!bench::postgres_available()) {
                std::fprintf(stderr, "make_sales_year: no PostgreSQL test cluster\n");
                return 1;
            }
            const QString name = QString::fromLatin1(argv[2]);
            test_cluster::drop_database(name);
            test_cluster::create_database(name);
            db::connection_params p = bench::database_server(db::backend::postgres);
            p.database = name;
            write_year(p, "pg_");
            return 0;
        }
        if (argc != 1) {
            std::fprintf(stderr, "usage: make_sales_year [sqlite FILE | postgres DATABASE]\n");
            return 2;
        }
        QTemporaryDir dir;
        if (bench::postgres_available()) {
            const db::connection_params p = bench::fresh_database(db::backend::postgres, dir.path());
            write_year(p, "pg_");
            bench::drop_database(p);
        }
        const db::connection_params p = bench::fresh_database(db::backend::sqlite, dir.path());
        write_year(p, "");
        bench::drop_database(p);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sales_year: %s\n", e.what());
        return 1;
    }
    return 0;
}
