// Sales pro-formas through the real pro-forma store on SQLite: the save of a 10-line pro-forma
// (median of 1,000 saves into a company with 10,000 items and persons), then the conversion of
// 1,000 final pro-formas into sales invoices, each invoice with the pro-forma's link in its own
// transaction. Optional argument: the number of pro-formas (default 1,000).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "platform/db/connection.h"
#include "sale_invoice_data.h"
#include "sales/sale_proforma_store.h"
#include "schema/schema_sequence.h"
#include "trade_data.h"

namespace {

constexpr int company = 1;
constexpr int lines_per_proforma = 10;

// Takes the vector by value, so the sort leaves the caller's order alone. An even count yields the
// upper of the two middle values: with 1,000 times, index 500 is the 501st smallest. An empty
// vector gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct figures {
    double save_p50_ms = 0, convert_ms = 0;
    bool failed = false;
};

figures run(const QString& folder, int count) {
    figures f;
    const db::connection_params p = bench::fresh_database(db::backend::sqlite, folder);
    {
        // The connection lives in this inner block so that it is closed before drop_database runs.
        // It is also declared before the context and the store, which reach it through a raw
        // pointer, and so outlives them.
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        schema::run_sequence(c, schema::caller::rebuild);
        bench::trade_options o;
        const bench::trade_catalogue cat = bench::fill_trade_data(c, o);
        sales::sale_invoice_context ctx;
        ctx.conn = &c;
        ctx.company = company;
        ctx.user_serial = 1;
        ctx.user_name = QStringLiteral("محک");
        ctx.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")});
        sales::sale_proforma_store store(ctx);

        std::vector<double> times;
        std::vector<qint64> serials;
        for (int i = 0; i < count; ++i) {
            sales::proforma_save_request r;
            r.proforma.document = bench::to_sale_invoice(
                cat, bench::make_invoice(cat, i, lines_per_proforma, bench::spread_date(i, count)));
            // Totals are summed from the lines before the clock starts, so the timed part is the
            // store's save alone.
            for (const auto& l : r.proforma.document.lines) r.proforma.document.sum_amount += l.amount;
            r.proforma.document.sum_amount_f = r.proforma.document.sum_amount;
            QElapsedTimer t;
            t.start();
            // The callback returns false whatever text it is given, so the run needs nobody to
            // answer.
            const auto out = store.save(r, [](const QString&) { return false; });
            times.push_back(double(t.nsecsElapsed()) / 1e6);
            if (!out.saved()) {
                std::fprintf(stderr, "pro-forma %d not saved: %s\n", i,
                             out.refused ? qPrintable(out.refused->message()) : "");
                f.failed = true;
                // One unsaved pro-forma ends the run, because the conversion below needs all the
                // serials. Both figures then keep their initial 0 and main exits with 1.
                return f;
            }
            serials.push_back(out.serial);
        }
        f.save_p50_ms = median(times);

        // A clerk finalises them, then converts the whole list.
        c.exec(QStringLiteral(R"(UPDATE "sale_book" SET "final" = 1 WHERE "company" = ? AND "no_sanad" = 3)"),
               {company});
        // Started after the UPDATE, so finalising is not counted in the conversion time.
        QElapsedTimer t;
        t.start();
        const auto out = store.convert_to_invoices(serials, QStringLiteral("1403/12/29"));
        f.convert_ms = double(t.elapsed());
        // A short result fails the run even without a refusal: 29 invoices from 30 serials print
        // "29 of 30 converted" with no reason after it.
        if (out.refused || out.invoices.size() != serials.size()) {
            std::fprintf(stderr, "%zu of %zu converted: %s\n", out.invoices.size(), serials.size(),
                         out.refused ? qPrintable(out.refused->message()) : "");
            f.failed = true;
        }
    }
    bench::drop_database(p);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = bench::size_argument(argc, argv, 1000, 30, 10);
    QTemporaryDir dir;
    figures f;
    try {
        f = run(dir.path(), count);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // The figures are printed for a failed run too; only the exit code and stderr tell it apart.
    bench::print("save_p50_ms", f.save_p50_ms, "ms");
    bench::print("convert_1000_ms", f.convert_ms, "ms");
    return f.failed ? 1 : 0;
}
