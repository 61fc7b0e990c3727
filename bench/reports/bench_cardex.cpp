// The item cardex, the turnover by item group and the monthly comparison over a year of trade:
// 1,000,000 document lines (100,000 final invoices of 10 lines) over 10,000 items in 50 groups.
// cardex_ms: one item's movements over the year with the running balance and the item list of
// the period; turnover_ms: the turnover by group over the year with its totals. Each figure is
// the best of three runs; monthly_ms: the 12-month comparison per item over the year. SQLite,
// and PostgreSQL where the test cluster runs ("pg_" figures).
// Goals: cardex_ms <= 50, turnover_ms <= 500, monthly_ms <= 500.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "bench_support.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "reports/cardex_query.h"
#include "reports/comparison_query.h"
#include "reports/turnover_query.h"
#include "schema/schema_sequence.h"
#include "trade_data.h"

namespace {

const int invoice_count = bench::size(100000, 300);
constexpr int lines_per_invoice = 10;
constexpr int groups = 50;

struct figures {
    double insert_ms = 0, cardex_ms = 0, turnover_ms = 0, monthly_ms = 0;
    int cardex_lines = 0, turnover_rows = 0, monthly_rows = 0;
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
        o.opening_quantity = 0;
        const bench::trade_catalogue cat = bench::fill_trade_data(c, o);
        {
            db::transaction tr(c);
            for (size_t i = 0; i < cat.items.size(); ++i)
                c.exec(QStringLiteral("UPDATE stock_part SET band = ? WHERE number = ? AND company = ?"),
                       {QStringLiteral("گروه %1").arg(int(i % groups) + 1), cat.items[i].number, cat.company});
            tr.commit();
        }
        std::vector<bench::trade_invoice> invoices;
        invoices.reserve(invoice_count);
        for (int i = 0; i < invoice_count; ++i)
            invoices.push_back(bench::make_invoice(cat, i, lines_per_invoice, bench::spread_date(i, invoice_count)));
        QElapsedTimer t;
        t.start();
        bench::insert_invoices(c, cat, invoices);
        f.insert_ms = t.nsecsElapsed() / 1e6;
        if (kind == db::backend::postgres) c.exec(QStringLiteral("ANALYZE"));

        reports::cardex_filters cf;
        cf.date_from = QStringLiteral("1403/01/01");
        cf.date_to = QStringLiteral("1403/12/29");
        const QString part = invoices[invoice_count / 2].lines[0].part;
        f.cardex_ms = best_of_three([&] {
            const reports::cardex_result r = reports::cardex_movements(c, cat.company, cf, part);
            f.cardex_lines = r.lines.record_count();
        });

        reports::turn_filters tf;
        tf.date_from = QStringLiteral("1403/04/01");
        tf.date_to = QStringLiteral("1403/12/29");
        f.turnover_ms = best_of_three([&] {
            const reports::turn_result r = reports::run_turnover(c, cat.company, tf, reports::turn_key::band);
            f.turnover_rows = r.rows.record_count();
        });

        // The 12-month comparison per item over the whole year.
        reports::month_filters mf;
        f.monthly_ms = best_of_three([&] {
            const db::row_set r = reports::scale_month_by_item(c, cat.company, mf);
            f.monthly_rows = r.record_count();
        });
    }
    bench::drop_database(p);
    return f;
}

void print(const char* prefix, const figures& f) {
    const std::string pre(prefix);
    bench::print((pre + "invoices_insert_ms").c_str(), f.insert_ms, "ms");
    bench::print((pre + "cardex_ms").c_str(), f.cardex_ms, "ms", bench::at_most(50));
    bench::print((pre + "cardex_lines").c_str(), f.cardex_lines);
    bench::print((pre + "turnover_ms").c_str(), f.turnover_ms, "ms", bench::at_most(500));
    bench::print((pre + "turnover_rows").c_str(), f.turnover_rows);
    bench::print((pre + "monthly_ms").c_str(), f.monthly_ms, "ms", bench::at_most(500));
    bench::print((pre + "monthly_rows").c_str(), f.monthly_rows);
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
