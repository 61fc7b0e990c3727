// The invoice screen's search over a year of trade: 100,000 sales invoices of 10 lines. A search
// by buyer and date range (the first quarter), then the listing of the lines of every invoice it
// found, as the list tab reads them on each row change. Each figure is the best of three runs.
// SQLite, and PostgreSQL where the test cluster runs (figures prefixed "pg_").
// Goals: search_ms <= 200, lines_ms <= 200, pg_search_ms <= 200.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "bench_support.h"
#include "platform/db/connection.h"
#include "sales/sale_invoice_search.h"
#include "schema/schema_sequence.h"
#include "trade_data.h"

namespace {

const int invoice_count = bench::size(100000, 300);
constexpr int lines_per_invoice = 10;

struct figures {
    double insert_ms = 0, search_ms = 0, lines_ms = 0;
    int found = 0, lines = 0;
};

double best_of_three(const std::function<void()>& f) {
    double best = 1e18;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

figures run(db::backend kind, const QString& folder) {
    figures f;
    const db::connection_params p = bench::fresh_database(kind, folder);
    {
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        schema::run_sequence(c, schema::caller::rebuild);
        const bench::trade_catalogue cat = bench::fill_trade_data(c, {});
        std::vector<bench::trade_invoice> invoices;
        invoices.reserve(invoice_count);
        for (int i = 0; i < invoice_count; ++i)
            invoices.push_back(bench::make_invoice(cat, i, lines_per_invoice, bench::spread_date(i, invoice_count)));
        QElapsedTimer t;
        t.start();
        bench::insert_invoices(c, cat, invoices);
        f.insert_ms = t.nsecsElapsed() / 1e6;
        // A server's automatic statistics run takes a bulk write into account within a minute;
        // without them PostgreSQL plans the search and the line lists from guesses. The reads
        // are timed as they run on such a server.
        if (c.kind() == db::backend::postgres) c.exec(QStringLiteral("ANALYZE"));

        sales::invoice_search_filters filters;
        filters.person = invoices[0].person;
        filters.date_from = QStringLiteral("1403/01/01");
        filters.date_to = QStringLiteral("1403/03/31");
        db::row_set found;
        f.search_ms = best_of_three([&] {
            found = sales::search_invoices(c, cat.company, filters);
            f.found = found.record_count();
        });
        f.lines_ms = best_of_three([&] {
            int lines = 0;
            for (int i = 0; i < found.record_count(); ++i)
                lines +=
                    sales::found_invoice_lines(c, cat.company, found.value_at(i, QStringLiteral("serial")).toLongLong())
                        .record_count();
            f.lines = lines;
        });
    }
    bench::drop_database(p);
    return f;
}

void print(const char* prefix, const figures& f) {
    const std::string pre(prefix);
    bench::print((pre + "invoices_insert_ms").c_str(), f.insert_ms, "ms");
    bench::print((pre + "search_ms").c_str(), f.search_ms, "ms");
    bench::print((pre + "search_found").c_str(), f.found);
    bench::print((pre + "lines_ms").c_str(), f.lines_ms, "ms");
    bench::print((pre + "lines_listed").c_str(), f.lines);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    try {
        if (bench::postgres_available()) print("pg_", run(db::backend::postgres, dir.path()));
        print("", run(db::backend::sqlite, dir.path()));
    } catch (const db::db_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
