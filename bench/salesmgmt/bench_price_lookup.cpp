// The price and discount look-up of the sales documents over a large company: 10,000 items,
// 100,000 price announcement rows and 100,000 discount announcement rows (1,000 announcements of
// each kind, a third of them for one buyer, with date and quantity windows), then the unit price
// and the company discount of every line of 10-line invoices. Prints the median time of one
// invoice's 10 lines read at once, `lookup_10_lines_us`, and line by line, on SQLite, and on
// PostgreSQL where the test cluster runs (prefixed "pg_"). Goal: 500 µs or less on SQLite.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "library/jalali_calendar.h"
#include "library/sale_price_queries.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "schema/schema_sequence.h"
#include "trade_data.h"

namespace {

const int announcements = bench::size(1000, 240);
constexpr int rows_per_announcement = 100;
const int invoices = bench::size(300, 30);

QString date_of(int month, int day) {
    return QStringLiteral("1403/%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

// Both announcement tables: announcement n covers items from n × 37 on for one month of the
// year, every third one for a single buyer.
void fill_announcements(db::connection& c, const bench::trade_catalogue& cat) {
    db::transaction t(c);
    db::statement price(c, QStringLiteral("INSERT INTO sale_price (company, serial, radif, date, person, person_sale,"
                                          " batel, fori, part, fee, date1, date2, quantity1, quantity2, onvan, tasviyeh)"
                                          " VALUES (?, ?, ?, ?, ?, '', 0, 0, ?, ?, ?, ?, ?, ?, '', '')"));
    db::statement discount(c, QStringLiteral("INSERT INTO sale_takhfif (company, serial, radif, date, person,"
                                             " person_sale, batel, fori, part, fee, darsad, date1, date2, quantity1,"
                                             " quantity2, money1, money2, nobat)"
                                             " VALUES (?, ?, ?, ?, ?, '', 0, 0, ?, 0, ?, ?, ?, 0, 0, 0, 0, '')"));
    const int items = int(cat.items.size());
    for (int n = 0; n < announcements; ++n) {
        const int month = 1 + n % 12;
        const QString buyer = n % 3 == 0 ? cat.persons[std::size_t(n) % cat.persons.size()].serial : QString();
        for (int r = 0; r < rows_per_announcement; ++r) {
            const bench::trade_item& item = cat.items[std::size_t((n * 37 + r * 101) % items)];
            price.exec({cat.company, n + 1, r + 1, date_of(month, 1), buyer, item.number, item.price + 10 * (n % 7),
                        date_of(month, 1), date_of(month, 29), 1, 1000});
            discount.exec({cat.company, n + 1, r + 1, date_of(month, 1), buyer, item.number, 2 + n % 5,
                           date_of(month, 1), empty_jalali_date});
        }
    }
    t.commit();
}

struct figures {
    double median_us = 0;
    double single_us = 0;
    bool priced = false;
};

figures run(db::backend kind, const QString& folder) {
    figures f;
    const db::connection_params p = bench::fresh_database(kind, folder);
    {
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        schema::run_sequence(c, schema::caller::rebuild);
        const bench::trade_catalogue cat = bench::fill_trade_data(c, {});
        fill_announcements(c, cat);
        c.exec(QStringLiteral("ANALYZE"));
        std::vector<double> times, single_times;
        qint64 priced_lines = 0, mismatches = 0;
        for (int i = 0; i < invoices; ++i) {
            const bench::trade_invoice inv = bench::make_invoice(cat, i, 10, bench::spread_date(i, invoices));
            std::vector<sale_line_query> lines;
            for (const bench::trade_line& l : inv.lines) {
                sale_line_query q;
                q.customer = i % 2 == 0 ? inv.person : QString();
                q.item = l.part;
                q.quantity = *core::quantity::from_whole(l.quantity);
                q.date = inv.date;
                lines.push_back(q);
            }
            // The document's way: the prices of all lines and their discounts on the priced
            // amounts, in one reading.
            QElapsedTimer t;
            t.start();
            const std::vector<priced_line> priced = lookup_priced_lines(c, cat.company, lines);
            times.push_back(t.nsecsElapsed() / 1e3);
            for (const priced_line& p : priced)
                if (!p.fee.is_zero()) ++priced_lines;
            // The same figures as the prices first, then the discounts on the priced amounts.
            const std::vector<core::quantity> fees = lookup_sale_prices(c, cat.company, lines);
            for (std::size_t k = 0; k < lines.size(); ++k)
                lines[k].line_amount = priced_amount(fees[k], lines[k].quantity);
            const std::vector<core::money> discounts = lookup_discounts(c, cat.company, lines);
            for (std::size_t k = 0; k < lines.size(); ++k)
                if (priced[k].fee != fees[k] || priced[k].discount != discounts[k]) ++mismatches;
            // Line by line, as a screen does when one line changes.
            t.restart();
            for (const sale_line_query& q : lines) {
                lookup_sale_price(c, cat.company, q);
                lookup_discount(c, cat.company, q);
            }
            single_times.push_back(t.nsecsElapsed() / 1e3);
        }
        std::sort(single_times.begin(), single_times.end());
        f.single_us = single_times[single_times.size() / 2];
        std::sort(times.begin(), times.end());
        f.median_us = times[times.size() / 2];
        f.priced = priced_lines == qint64(invoices) * 10 && mismatches == 0;
        if (priced_lines != qint64(invoices) * 10) std::fprintf(stderr, "some lines found no price\n");
        if (mismatches != 0) std::fprintf(stderr, "the one reading and the two readings differ\n");
    }
    bench::drop_database(p);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bool ok = true;
    try {
        if (bench::postgres_available()) {
            const figures pg = run(db::backend::postgres, dir.path());
            bench::print("pg_lookup_10_lines_us", pg.median_us, "us");
            bench::print("pg_lookup_10_lines_one_by_one_us", pg.single_us, "us");
            ok &= pg.priced;
        }
        const figures lite = run(db::backend::sqlite, dir.path());
        bench::print("lookup_10_lines_us", lite.median_us, "us", bench::at_most(500));
        bench::print("lookup_10_lines_one_by_one_us", lite.single_us, "us");
        ok &= lite.priced;
    } catch (const db::db_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return ok ? 0 : 1;
}
