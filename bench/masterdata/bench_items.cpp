// Items at scale: 50,000 items with their satellites saved through the item store (each in its
// own transaction with its audit row and stamp), the item screen's lookup list opened, a name
// search, and a code change of an item that 10,000 document lines use. SQLite, and PostgreSQL
// where the test cluster runs (its figures carry the prefix "pg_"); the SQLite figures come
// last. Optional argument: the number of items.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "library/lookup_catalogue.h"
#include "masterdata/stock_part_queries.h"
#include "masterdata/stock_part_store.h"
#include "masterdata/stock_rename_code_store.h"
#include "platform/db/transaction.h"
#include "schema/schema_sequence.h"

using namespace masterdata;

namespace {

// One database's results: a rate for the saves, which is better when higher, and milliseconds for
// the other three.
struct figures {
    double insert_per_s = 0, lookup_open_ms = 0, search_ms = 0, recode_ms = 0;
};

// The result holds a pointer to the connection, so c must outlive each store made from it. Company
// 1 here matches the company written into the document lines and passed to the lookup and the
// search.
master_context context(db::connection& c) {
    master_context m;
    m.conn = &c;
    m.company = 1;
    m.user_serial = 1;
    m.user_name = QStringLiteral("محک");
    m.today = QStringLiteral("1403/05/20");
    // The item store checks the right to edit items before it writes.
    m.rights = rights_guard({QStringLiteral("MENU_STOCK_UPDATEABLE"), QStringLiteral("MENU_SALE_UPDATEABLE")});
    return m;
}

// Measures in a fixed order on one database: saves, lookup, search, code change. Each later step
// needs the items saved by the first, and a failed check throws, so incomplete figures are not
// returned.
figures run(db::backend kind, const QString& folder, int items) {
    figures f;
    const db::connection_params p = bench::fresh_database(kind, folder);
    {
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        schema::run_sequence(c, schema::caller::rebuild);
        stock_part_store store(context(c));

        QElapsedTimer t;
        t.start();
        for (int i = 1; i <= items; ++i) {
            stock_part_record r;
            // Padded to six digits, so 42 becomes 000042 and codes sort as text in number order up
            // to 999999.
            r.number = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
            r.name = QStringLiteral("كالاي نمونه %1").arg(i);
            r.unit = QStringLiteral("عدد");
            r.tabag = QStringLiteral("طبقه %1").arg(i % 20);
            r.price = record_money::from_rials(1000 + i);
            r.places.push_back({QStringLiteral("001"),
                                {},
                                QStringLiteral("در"),
                                QStringLiteral("اتاق"),
                                QStringLiteral("قفسه"),
                                QString::number(i % 50)});
            r.indicators.push_back({QStringLiteral("رنگ"), QStringLiteral("آبي")});
            // Links each item to the one before, which is already saved: item 42 names 000041. The
            // first item has no predecessor, so it gets no link.
            if (i > 1) r.similar.push_back(QStringLiteral("%1").arg(i - 1, 6, 10, QLatin1Char('0')));
            store.save(r, true, {}, {});
        }
        // Nanoseconds to seconds: 50,000 items in 25 seconds give 2,000 per second. Building the
        // records is included in the time.
        f.insert_per_s = items / (t.nsecsElapsed() / 1e9);

        // The item used by 10,000 document lines.
        const QString used = QStringLiteral("%1").arg(items / 2, 6, 10, QLatin1Char('0'));
        {
            const auto& d = c.sql();
            // One transaction for all the lines, which are only preparation: the clock is
            // restarted before the next figure, so their cost appears nowhere.
            db::transaction tx(c);
            for (int i = 1; i <= bench::size(10000, 300); ++i) {
                c.exec(QStringLiteral(
                           "INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8, %9) VALUES (?, 1, ?, ?, 1, 2, 1000, 2000)")
                           .arg(d.quote(QStringLiteral("sale_book_radif")), d.quote(QStringLiteral("serial")),
                                d.quote(QStringLiteral("no_sanad")), d.quote(QStringLiteral("radif")),
                                d.quote(QStringLiteral("part")), d.quote(QStringLiteral("company")),
                                d.quote(QStringLiteral("quantity")), d.quote(QStringLiteral("fee")),
                                d.quote(QStringLiteral("amount"))),
                       {i / 10 + 1, i % 10 + 1, used});
            }
            tx.commit();
        }

        t.restart();
        // A new object, so the figure is that of its first opening of the list.
        lookup_lists lists;
        const db::row_set& list = lists.rows(c, 1, QStringLiteral("list_part"));
        f.lookup_open_ms = t.nsecsElapsed() / 1e6;
        // Checked after the time is taken. The list must hold exactly the saved items, otherwise a
        // short list would pass for a fast one.
        if (list.record_count() != items) throw std::runtime_error("the lookup list misses items");

        stock_part_search s;
        // Part of a stored name, without its first word: with 50,000 items it looks for number
        // 49999, close to the last one saved.
        s.name = QStringLiteral("نمونه %1").arg(items - 1);
        t.restart();
        const db::row_set found = search_items(c, 1, s);
        f.search_ms = t.nsecsElapsed() / 1e6;
        if (found.empty()) throw std::runtime_error("search found nothing");

        stock_rename_code_store rename(context(c));
        t.restart();
        // The new code is the old one behind R-, for example R-025000 for 025000, so it cannot
        // meet one of the six-digit codes made above. It comes last, leaving the codes unchanged
        // for the lookup and the search.
        rename.apply({used, QString(), true, QStringLiteral("R-") + used, {}});
        f.recode_ms = t.nsecsElapsed() / 1e6;
    }
    // Follows the end of the inner scope, so the stores and the connection are gone before the
    // database is dropped.
    bench::drop_database(p);
    return f;
}

void print(const char* prefix, const figures& f) {
    const std::string pre(prefix);
    // The only figure printed with a bound, at least 1,000 items per second.
    bench::print((pre + "insert_per_s").c_str(), f.insert_per_s, "1/s", bench::at_least(1000));
    bench::print((pre + "lookup_open_ms").c_str(), f.lookup_open_ms, "ms");
    bench::print((pre + "search_ms").c_str(), f.search_ms, "ms");
    bench::print((pre + "recode_ms").c_str(), f.recode_ms, "ms");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int items = bench::size_argument(argc, argv, 50000, 300, 10);
    QTemporaryDir dir;
    try {
        // The figures are printed after run() returns, so a database that fails prints none. A
        // failure on PostgreSQL also goes to the catch below and the SQLite run is not started.
        if (bench::postgres_available()) print("pg_", run(db::backend::postgres, dir.path(), items));
        print("", run(db::backend::sqlite, dir.path(), items));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
