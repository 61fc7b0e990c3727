// Receivables on SQLite and PostgreSQL: 100,000 final invoices of 10 lines for 1,000 buyers and
// 30,000 cash and cheque receipts settling them; the debtors list up to the year's end
// (`debtors_ms`), the unsettled invoices of one buyer (`unsettled_ms`) and that buyer's statement
// (`statement_ms`), each the best of three runs. Optional argument: the number of invoices.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "accounting/buyer_statement_query.h"
#include "accounting/receivables_query.h"
#include "accounting/unsettled_query.h"
#include "bench_support.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "schema/schema_sequence.h"
#include "trade_data.h"

namespace {

constexpr int company = 1;

void run(db::backend kind, const QString& folder, const char* prefix, int count) {
    const db::connection_params p = bench::fresh_database(kind, folder);
    {
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        schema::run_sequence(c, schema::caller::rebuild);
        bench::trade_options o;
        o.persons = bench::size(1000, 100);
        o.items = bench::size(2000, 200);
        const bench::trade_catalogue cat = bench::fill_trade_data(c, o);
        std::vector<bench::trade_invoice> invoices;
        invoices.reserve(size_t(count));
        for (int i = 0; i < count; ++i) invoices.push_back(bench::make_invoice(cat, i, 10, bench::spread_date(i, count)));
        bench::insert_invoices(c, cat, invoices);
        c.exec(QStringLiteral("UPDATE sale_book SET sum_amount_f = sum_amount - sum_takhfif WHERE company = ?"), {company});
        // Three invoices in ten are settled in part by a treasury document of their own: cash
        // receipts and cashed cheques in turn, each with its settlement link.
        const QString date = c.sql().quote(QStringLiteral("date"));
        const QString fin = c.sql().quote(QStringLiteral("final"));
        const QString no = c.sql().quote(QStringLiteral("no"));
        c.exec(QStringLiteral("INSERT INTO nagad_sanad (company, serial, no_sanad, %3, person, money_res, check_hasab, "
                              "situation, %2, batel, %1) SELECT company, serial, CASE WHEN serial % 2 = 0 THEN 1 ELSE 3 END, "
                              "CASE WHEN serial % 2 = 0 THEN ? ELSE ? END, person, CAST(sum_amount_f / 2 AS bigint), "
                              "CASE WHEN serial % 2 = 0 THEN '' ELSE factor END, CASE WHEN serial % 2 = 0 THEN 0 ELSE 3 END, "
                              "'1', 0, %1 FROM sale_book WHERE company = ? AND no_sanad = 1 AND serial % 10 < 3")
                   .arg(date, fin, no),
               {QStringLiteral("نقد"), QStringLiteral("چک"), company});
        c.exec(QStringLiteral("INSERT INTO nagad_sanad_factor (company, serial, no_sanad, number_check, zavlin, amount) "
                              "SELECT company, serial, no_sanad, check_hasab, CAST(serial AS varchar(20)), money_res "
                              "FROM nagad_sanad WHERE company = ?"),
               {company});
        if (kind == db::backend::postgres) c.exec(QStringLiteral("ANALYZE"));
        const qint64 documents = c.scalar(QStringLiteral("SELECT COUNT(*) FROM nagad_sanad")).toLongLong();
        std::printf("%sinvoices: %d\n%streasury_documents: %lld\n", prefix, count, prefix, documents);
        std::fflush(stdout);
    }
    auto conn = db::connection::open(p);
    // Runs `list` three times and prints its row count and best time as `name`_rows, `name`_ms.
    auto best_of_three = [&](const char* name, const std::function<db::row_set()>& list) {
        double best = -1;
        int rows = 0;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            const db::row_set r = list();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            rows = r.record_count();
            best = best < 0 ? ms : std::min(best, ms);
        }
        std::printf("%s%s_rows: %d\n", prefix, name, rows);
        bench::print(std::string(prefix) + name + "_ms", best, "ms", bench::at_most(500));
    };
    accounting::debtors_filter f;
    f.date = QStringLiteral("1403/12/29");
    best_of_three("debtors", [&] { return accounting::debtors_list(*conn, company, f); });
    // The unsettled invoices of the buyer of the first invoice, and that buyer's statement up to
    // the year's end.
    accounting::unsettled_filter u;
    u.date = f.date;
    u.person = conn->scalar(QStringLiteral("SELECT person FROM sale_book WHERE company = ? AND no_sanad = 1 AND serial = 1"),
                            {company})
                   .toString()
                   .trimmed();
    best_of_three("unsettled", [&] { return accounting::invoice_balances(*conn, company, u); });
    accounting::statement_options so;
    so.person = u.person;
    so.date = f.date;
    best_of_three("statement", [&] { return accounting::buyer_statement(*conn, company, so); });
    conn.reset();
    bench::drop_database(p);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = bench::size_argument(argc, argv, 100000, 300);
    QTemporaryDir dir;
    run(db::backend::sqlite, dir.path(), "", count);
    if (bench::postgres_available()) run(db::backend::postgres, dir.path(), "pg_", count);
    return 0;
}
