// The batch work on sales invoices on SQLite: 20,000 non-final invoices of 10 lines, saved in an
// order their dates do not follow, are renumbered by date (nearly every invoice moves, with its
// lines and every row that carries its serial), then finalised in one batch, then given their
// warehouse issue slips in one batch through the stock slip writer. Optional argument: the
// number of invoices (default 20,000).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "statement_profile.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "sales/sale_final_batch.h"
#include "sales/sale_slip_batch.h"
#include "schema/schema_sequence.h"
#include "stock/stock_slip_store.h"
#include "trade_data.h"

namespace {

constexpr int company = 1;
constexpr int lines_per_invoice = 10;

struct figures {
    double renumber_ms = 0, finalise_ms = 0, slips_ms = 0;
    bool failed = false;
};

figures run(const QString& folder, int count) {
    figures f;
    const db::connection_params p = bench::fresh_database(db::backend::sqlite, folder);
    {
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        schema::run_sequence(c, schema::caller::rebuild);
        bench::trade_options o;
        const bench::trade_catalogue cat = bench::fill_trade_data(c, o);
        // Dates spread over the year, handed out in a scattered order.
        std::vector<bench::trade_invoice> invoices;
        invoices.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            const qint64 scattered = (qint64(i) * 7919) % count;
            invoices.push_back(bench::make_invoice(cat, i, lines_per_invoice, bench::spread_date(scattered, count)));
        }
        bench::insert_invoices(c, cat, invoices);
        c.exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE company = ? AND no_sanad = 1"), {company});

        stock::stock_slip_store slips;
        sales::sale_invoice_context ctx;
        ctx.conn = &c;
        ctx.company = company;
        ctx.user_serial = 1;
        ctx.user_name = QStringLiteral("محک");
        ctx.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_SODOR_SANAD")});
        ctx.slips = &slips;
        sales::sale_final_batch batch(ctx);
        const QString first = bench::spread_date(0, count), last = bench::spread_date(count - 1, count);

        QElapsedTimer t;
        t.start();
        if (!batch.renumber_by_date(sales::final_range::by_date, 0, first, last, nullptr)) f.failed = true;
        f.renumber_ms = double(t.elapsed());

        std::unique_ptr<bench::statement_profile> profile;
        if (qEnvironmentVariableIsSet("ZAVLIN_PROFILE")) profile = std::make_unique<bench::statement_profile>(c);
        t.restart();
        batch.finalise_invoices(sales::final_range::by_date, first, last, nullptr);
        f.finalise_ms = double(t.elapsed());
        if (profile) {
            profile->print(stderr, 8);
            profile->reset();
        }
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE company = ? AND no_sanad = 1 AND final = 1"),
                     {company})
                .toLongLong() != count) {
            std::fprintf(stderr, "not every invoice was finalised\n");
            f.failed = true;
        }

        // The book's list: every line, invoice by invoice.
        const db::row_set listed = c.query(
            QStringLiteral("SELECT serial, radif, no_sanad FROM sale_book_radif WHERE company = ? AND no_sanad = 1 "
                           "ORDER BY serial, radif"),
            {company});
        sales::slip_batch_request r;
        r.lines = listed;
        r.nature = QStringLiteral("فروش");
        t.restart();
        const sales::slip_batch_outcome out = sales::sale_slip_batch(ctx).issue(r, nullptr);
        f.slips_ms = double(t.elapsed());
        if (profile) profile->print(stderr, 8);
        if (out.documents != count) {
            std::fprintf(stderr, "%d of %d slips written\n", out.documents, count);
            f.failed = true;
        }
    }
    bench::drop_database(p);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = bench::size_argument(argc, argv, 20000, 200, 10);
    QTemporaryDir dir;
    figures f;
    try {
        f = run(dir.path(), count);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    bench::print("renumber_by_date_ms", f.renumber_ms, "ms");
    bench::print("finalise_all_ms", f.finalise_ms, "ms");
    bench::print("batch_stock_slips_ms", f.slips_ms, "ms");
    return f.failed ? 1 : 0;
}
