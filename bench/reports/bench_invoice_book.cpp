// The sales invoice book and the sales document summary over a year of trade: 100,000 final
// invoices of 10 lines. The book runs over the whole year with five filters (buyer, warehouse,
// centre, goods only, a quantity bound), the summary over the whole year and over one month.
// Each figure is the best of three runs of the query with its totals, as the screen computes
// them. SQLite, and PostgreSQL where the test cluster runs (figures prefixed "pg_").
// Goals: book_ms <= 500, summary_ms <= 300.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "bench_support.h"
#include "platform/db/connection.h"
#include "reports/doc_summary_query.h"
#include "reports/sale_book_query.h"
#include "schema/schema_sequence.h"
#include "trade_data.h"

namespace {

const int invoice_count = bench::size(100000, 300);
constexpr int lines_per_invoice = 10;

struct figures {
    double insert_ms = 0, book_ms = 0, summary_ms = 0, summary_month_ms = 0;
    int book_lines = 0, summary_rows = 0, summary_month_rows = 0;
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
        bench::trade_options o;
        o.service_every = 7;
        const bench::trade_catalogue cat = bench::fill_trade_data(c, o);
        std::vector<bench::trade_invoice> invoices;
        invoices.reserve(invoice_count);
        for (int i = 0; i < invoice_count; ++i)
            invoices.push_back(bench::make_invoice(cat, i, lines_per_invoice, bench::spread_date(i, invoice_count)));
        QElapsedTimer t;
        t.start();
        bench::insert_invoices(c, cat, invoices);
        f.insert_ms = t.nsecsElapsed() / 1e6;
        // A server's automatic vacuum takes a bulk write into account within a minute: it renews
        // the planner's statistics (without them PostgreSQL guesses the year's date range to be
        // narrow and reads the whole line date index for a few invoices) and marks the written
        // pages as seen by every transaction, so that a covering index is read without visiting
        // the table. The reads are timed as they run on such a server.
        if (c.kind() == db::backend::postgres) c.exec(QStringLiteral("VACUUM ANALYZE"));

        reports::sale_book_filters book;
        book.date_from = QStringLiteral("1403/01/01");
        book.date_to = QStringLiteral("1403/12/29");
        book.person = invoices[0].person;
        book.stock = invoices[0].stock;
        book.center = invoices[0].center;
        book.only_goods = true;
        book.quantity_from = QStringLiteral("2");
        f.book_ms = best_of_three([&] {
            const reports::sale_book_result r = reports::run_sale_book(c, cat.company, book);
            f.book_lines = r.lines.record_count();
        });

        reports::summary_filters year;
        year.date_from = QStringLiteral("1403/01/01");
        year.date_to = QStringLiteral("1403/12/29");
        f.summary_ms = best_of_three([&] {
            const reports::summary_result r = reports::run_sale_summary(c, cat.company, year);
            f.summary_rows = r.rows.record_count();
        });
        reports::summary_filters month = year;
        month.date_from = QStringLiteral("1403/07/01");
        month.date_to = QStringLiteral("1403/07/30");
        f.summary_month_ms = best_of_three([&] {
            const reports::summary_result r = reports::run_sale_summary(c, cat.company, month);
            f.summary_month_rows = r.rows.record_count();
        });
    }
    bench::drop_database(p);
    return f;
}

void print(const char* prefix, const figures& f) {
    const std::string pre(prefix);
    bench::print((pre + "invoices_insert_ms").c_str(), f.insert_ms, "ms");
    bench::print((pre + "book_ms").c_str(), f.book_ms, "ms", bench::at_most(500));
    bench::print((pre + "book_lines").c_str(), f.book_lines);
    bench::print((pre + "summary_ms").c_str(), f.summary_ms, "ms", bench::at_most(300));
    bench::print((pre + "summary_rows").c_str(), f.summary_rows);
    bench::print((pre + "summary_month_ms").c_str(), f.summary_month_ms, "ms", bench::at_most(300));
    bench::print((pre + "summary_month_rows").c_str(), f.summary_month_rows);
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
