// Received cheques at scale: a company holds 100,000 cheques (20,000 receipts of five cheques,
// due dates spread over two years). Measured through the real cheque store: the due-date list of
// one month, and one cheque's move into another state with its history row and its accounting
// voucher, each in its own transaction. SQLite first, then PostgreSQL where the test cluster runs
// (scripts/bench starts it). Optional argument: the number of cheques (default 100,000).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "accounting/voucher_store.h"
#include "bench_support.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "schema/schema_sequence.h"
#include "statement_profile.h"
#include "treasury/cheque_store.h"

namespace {

constexpr int company = 1;
constexpr int cheques_per_receipt = 5;
const int moves = bench::size(200, 20);

QString due_date(qint64 i) {
    const qint64 day = i % 720;  // two years of 12 months of 30 days
    return QStringLiteral("%1/%2/%3")
        .arg(1403 + day / 360)
        .arg(day % 360 / 30 + 1, 2, 10, QLatin1Char('0'))
        .arg(day % 30 + 1, 2, 10, QLatin1Char('0'));
}

// The cheques written straight into the tables, as the receipt save writes them, in one
// transaction: rows and their first history row.
void fill(db::connection& c, qint64 cheques) {
    db::transaction t(c);
    c.exec(QStringLiteral("INSERT INTO nagad_bank (serial, bank, shoab, num_hasab, no_hasab, company) VALUES "
                          "(1, 'صندوق', '', '1', 2, ?), (2, 'ملت', 'مرکزي', '100', 1, ?)"),
           {company, company});
    db::statement row(
        c, QStringLiteral("INSERT INTO nagad_sanad (serial, \"date\", no_sanad, \"no\", person, money_res, bank, "
                          "resead_date, check_hasab, bank_hasab, situation, situation_date, \"final\", barg, pos, "
                          "radif, company) VALUES (?, '1403/01/01', 3, 'چک', ?, ?, 1, ?, ?, 'ملت', 1, '1403/01/01', "
                          "'0', ?, 1, ?, ?)"));
    db::statement history(
        c, QStringLiteral("INSERT INTO nagad_sanad_situation (serial, check_hasab, radif, situation_code, "
                          "situation_name, \"date\", bank, sorat_bank, person_trans, babat_trans, hasab, "
                          "active, company) VALUES (?, ?, 1, 1, 'چک نزد صندوق', '1403/01/01', 1, '', '', '', 0, "
                          "0, ?)"));
    for (qint64 i = 0; i < cheques; ++i) {
        const qint64 serial = i / cheques_per_receipt + 1;
        const QString number = QStringLiteral("C%1").arg(i);
        row.exec({serial, QString::number(1000 + i % 5000), 1000000 + i, due_date(i), number, serial,
                  i % cheques_per_receipt, company});
        history.exec({serial, number, company});
    }
    t.commit();
}

struct figures {
    double due_list_ms = 0, state_change_p50_ms = 0;
    size_t due_rows = 0;
};

figures run(db::backend kind, const QString& folder, qint64 cheques) {
    const db::connection_params p = bench::fresh_database(kind, folder);
    figures f;
    {
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        schema::run_sequence(c, schema::caller::rebuild);
        fill(c, cheques);
        accounting::voucher_store vouchers;
        treasury::treasury_context ctx;
        ctx.conn = &c;
        ctx.company = company;
        ctx.user_serial = 1;
        ctx.user_name = QStringLiteral("محک");
        ctx.vouchers = &vouchers;
        treasury::cheque_store store(ctx);

        QElapsedTimer clock;
        std::vector<double> list_ms;
        for (int month = 1; month <= 5; ++month) {
            clock.restart();
            const auto list = store.due_list(QStringLiteral("1403/%1/01").arg(month, 2, 10, QLatin1Char('0')),
                                             QStringLiteral("1403/%1/31").arg(month, 2, 10, QLatin1Char('0')));
            list_ms.push_back(clock.nsecsElapsed() / 1e6);
            f.due_rows = list.size();
        }
        std::sort(list_ms.begin(), list_ms.end());
        f.due_list_ms = list_ms[list_ms.size() / 2];

        // ZAVLIN_BENCH_PROFILE=1 prints where the moves spend their time (SQLite).
        std::unique_ptr<bench::statement_profile> profile;
        if (qEnvironmentVariableIntValue("ZAVLIN_BENCH_PROFILE") == 1)
            profile = std::make_unique<bench::statement_profile>(c);
        // Moves of cheques spread over the company: sent for collection, with a two-line voucher.
        std::vector<double> move_ms;
        const qint64 receipts = cheques / cheques_per_receipt;
        for (int m = 0; m < moves; ++m) {
            const qint64 serial = 1 + (qint64(m) * 7919) % receipts;
            const qint64 index = (serial - 1) * cheques_per_receipt + m % cheques_per_receipt;
            treasury::state_change ch;
            ch.check_hasab = QStringLiteral("C%1").arg(index);
            ch.to = 2;
            ch.bank = 2;
            ch.date = QStringLiteral("1403/02/01");
            documents::voucher_line_request debit, credit;
            debit.moein = QStringLiteral("104");
            debit.debit = core::money::from_rials(1000000 + index);
            credit.moein = QStringLiteral("103");
            credit.credit = debit.debit;
            ch.voucher_lines = {debit, credit};
            // The identity the screen holds from showing the document; the move itself is timed.
            ch.loaded = store.identity(treasury::cheque_receipt_kind, serial);
            clock.restart();
            store.change_state(ch);
            move_ms.push_back(clock.nsecsElapsed() / 1e6);
        }
        if (profile) profile->print(stderr, 12);
        std::sort(move_ms.begin(), move_ms.end());
        f.state_change_p50_ms = move_ms[move_ms.size() / 2];
    }
    bench::drop_database(p);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 cheques = bench::size_argument(argc, argv, 100000, 300);
    QTemporaryDir dir;
    bench::print("cheques", double(cheques));
    const figures lite = run(db::backend::sqlite, dir.path(), cheques);
    bench::print("due_list_rows", double(lite.due_rows));
    bench::print("sqlite_due_list_ms", lite.due_list_ms, "ms");
    bench::print("sqlite_state_change_p50_ms", lite.state_change_p50_ms, "ms");
    double worst_list = lite.due_list_ms, worst_change = lite.state_change_p50_ms;
    if (bench::postgres_available()) {
        const figures pg = run(db::backend::postgres, dir.path(), cheques);
        bench::print("pg_due_list_ms", pg.due_list_ms, "ms");
        bench::print("pg_state_change_p50_ms", pg.state_change_p50_ms, "ms");
        worst_list = std::max(worst_list, pg.due_list_ms);
        worst_change = std::max(worst_change, pg.state_change_p50_ms);
    }
    bench::print("due_list_ms", worst_list, "ms");
    bench::print("state_change_p50_ms", worst_change, "ms");
    const bool met = worst_list <= 100 && worst_change <= 5;
    std::printf("goals %s (due list <= 100 ms, state change p50 <= 5 ms)\n", met ? "met" : "missed");
    return 0;
}
