// The trade-data generator itself: a company with 10,000 items, 10,000 persons, three
// warehouses with opening stock, its accounts and settings, then 20,000 invoices of 10 lines
// stored straight into the invoice tables. SQLite, and PostgreSQL where the test cluster runs
// (figures prefixed "pg_"). The counts read back must equal what was asked for, and each table's
// count must be the same on both back-ends.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/db/connection.h"
#include "schema/schema_sequence.h"
#include "trade_data.h"

namespace {

const int invoice_count = bench::size(20000, 300);
constexpr int lines_per_invoice = 10;

// Every table the data goes into, whose row counts the two back-ends must share.
const char* const written_tables[] = {"stock_part", "file_person", "stock_stock", "center", "hasab_hasab",
                                      "sale_add_menus", "sale_setup", "stock_setup", "hasab_setup", "stock_book",
                                      "stock_book_radif", "sale_book", "sale_book_radif"};

struct figures {
    double fill_ms = 0, invoices_ms = 0;
    bool counts_ok = false;
    std::vector<qint64> counts;  // of written_tables
};

figures run(db::backend kind, const QString& folder) {
    figures f;
    const db::connection_params p = bench::fresh_database(kind, folder);
    {
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        schema::run_sequence(c, schema::caller::rebuild);

        QElapsedTimer t;
        t.start();
        const bench::trade_catalogue cat = bench::fill_trade_data(c, {});
        f.fill_ms = t.nsecsElapsed() / 1e6;

        std::vector<bench::trade_invoice> invoices;
        invoices.reserve(invoice_count);
        for (int i = 0; i < invoice_count; ++i)
            invoices.push_back(
                bench::make_invoice(cat, i, lines_per_invoice, bench::spread_date(i, invoice_count)));
        t.restart();
        bench::insert_invoices(c, cat, invoices);
        f.invoices_ms = t.nsecsElapsed() / 1e6;

        auto count = [&](const char* table) {
            return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.sql().quote(QLatin1String(table))))
                .toLongLong();
        };
        f.counts_ok = count("stock_part") == bench::trade_options{}.items &&
                      count("file_person") == bench::trade_options{}.persons && count("stock_stock") == 3 &&
                      count("sale_setup") == 1 && count("sale_book") == invoice_count &&
                      count("sale_book_radif") == qint64(invoice_count) * lines_per_invoice;
        if (!f.counts_ok) std::fprintf(stderr, "row counts differ from those asked for\n");
        for (const char* table : written_tables) f.counts.push_back(count(table));
    }
    bench::drop_database(p);
    return f;
}

void print(const char* prefix, const figures& f) {
    const std::string pre(prefix);
    bench::print((pre + "fill_ms").c_str(), f.fill_ms, "ms");
    bench::print((pre + "invoices_insert_ms").c_str(), f.invoices_ms, "ms");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bool ok = true;
    std::optional<figures> pg;
    try {
        if (bench::postgres_available()) {
            pg = run(db::backend::postgres, dir.path());
            print("pg_", *pg);
            ok &= pg->counts_ok;
        }
        const figures lite = run(db::backend::sqlite, dir.path());
        print("", lite);
        ok &= lite.counts_ok;
        if (pg)
            for (size_t k = 0; k < std::size(written_tables); ++k)
                if (pg->counts[k] != lite.counts[k]) {
                    std::fprintf(stderr, "%s: %lld rows on PostgreSQL, %lld on SQLite\n", written_tables[k],
                                 static_cast<long long>(pg->counts[k]), static_cast<long long>(lite.counts[k]));
                    ok = false;
                }
    } catch (const db::db_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return ok ? 0 : 1;
}
