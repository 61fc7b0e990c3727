// Profit and loss per item over a year of trade: 100,000 final invoices of 10 lines, each with
// its accounting-final warehouse issue valued at four fifths of the invoice. profit_ms: the
// per-item profit of the whole year with its totals; profit_invoice_ms: the per-invoice list of
// the year. Each figure is the best of three runs. SQLite, and PostgreSQL where the test
// cluster runs ("pg_" figures). A database kept by an earlier run (ZAVLIN_BENCH_KEEP) is read again
// without writing it anew when ZAVLIN_BENCH_REUSE_SQLITE names its file or ZAVLIN_BENCH_REUSE_PG its
// database on the test cluster (no insert figure then).
// Goals: profit_ms <= 500, profit_invoice_ms <= 500.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "bench_support.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "reports/profit_query.h"
#include "schema/schema_sequence.h"
#include "trade_data.h"

namespace {

const int invoice_count = bench::size(100000, 300);
constexpr int lines_per_invoice = 10;

struct figures {
    double insert_ms = 0, profit_ms = 0, invoice_ms = 0;
    int items = 0, invoices = 0;
    QString total_profit;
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

void measure(db::connection& c, int company, figures& f) {
    reports::profit_filters pf;
    pf.date_from = QStringLiteral("1403/01/01");
    pf.date_to = QStringLiteral("1403/12/29");
    f.profit_ms = best_of_three([&] {
        const reports::profit_result r = reports::run_profit(c, company, pf, reports::profit_key::part);
        f.items = r.rows.record_count();
        f.total_profit = r.totals.profit;
    });
    f.invoice_ms = best_of_three([&] {
        const reports::profit_result r = reports::run_profit(c, company, pf, reports::profit_key::factor);
        f.invoices = r.rows.record_count();
    });
}

figures run(db::backend kind, const QString& folder) {
    figures f;
    if (const std::optional<db::connection_params> reused = bench::reused_database(kind)) {
        auto conn = db::connection::open(*reused);
        measure(*conn, bench::trade_options{}.company, f);
        return f;
    }
    const db::connection_params p = bench::fresh_database(kind, folder);
    {
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        c.set_timeout(0);  // writing a year of trade takes longer than a command's usual limit
        schema::run_sequence(c, schema::caller::rebuild);
        bench::trade_options o;
        o.opening_quantity = 0;
        const bench::trade_catalogue cat = bench::fill_trade_data(c, o);
        std::vector<bench::trade_invoice> invoices;
        invoices.reserve(invoice_count);
        for (int i = 0; i < invoice_count; ++i)
            invoices.push_back(bench::make_invoice(cat, i, lines_per_invoice, bench::spread_date(i, invoice_count)));
        QElapsedTimer t;
        t.start();
        bench::insert_invoices(c, cat, invoices);
        {
            // Each invoice's issue: the same serial, kind 2, its lines at four fifths of the sale.
            db::transaction tr(c);
            const QString date = c.sql().quote(QStringLiteral("date"));
            c.exec(QStringLiteral("UPDATE sale_book SET sanad_stock = serial WHERE company = ? AND no_sanad = 1"),
                   {cat.company});
            c.exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, "
                                  "company) SELECT serial, 2, %1, 1, 1, 0, CAST(sum_amount * 4 / 5 AS BIGINT), company "
                                  "FROM sale_book WHERE company = ? AND no_sanad = 1")
                       .arg(date),
                   {cat.company});
            c.exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, radif, part, o_amount, company) "
                                  "SELECT serial, 2, radif, part, amount * 4 / 5, company FROM sale_book_radif "
                                  "WHERE company = ? AND no_sanad = 1"),
                   {cat.company});
            tr.commit();
        }
        f.insert_ms = t.nsecsElapsed() / 1e6;
        c.exec(QStringLiteral("ANALYZE"));
        measure(c, cat.company, f);
    }
    bench::drop_database(p);
    return f;
}

void print(const char* prefix, const figures& f) {
    const std::string pre(prefix);
    if (f.insert_ms > 0) bench::print((pre + "invoices_insert_ms").c_str(), f.insert_ms, "ms");  // not when reused
    bench::print((pre + "profit_ms").c_str(), f.profit_ms, "ms", bench::at_most(500));
    bench::print((pre + "profit_items").c_str(), f.items);
    bench::print((pre + "profit_invoice_ms").c_str(), f.invoice_ms, "ms", bench::at_most(500));
    bench::print((pre + "profit_invoices").c_str(), f.invoices);
    std::printf("%stotal_profit: %s rials\n", pre.c_str(), qPrintable(f.total_profit));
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
