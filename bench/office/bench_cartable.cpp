// The personal cartable at scale: 100,000 inbox items over 50 users of one company, a third of
// them answered, one in ten urgent. Measured through the real store: one user's received list
// with the counts of unanswered and urgent items (what the cartable shows when it opens), and
// the inbox alarm's check. SQLite first, then PostgreSQL where the test cluster runs (scripts/bench
// starts it). Optional argument: the number of items (default 100,000).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "office/office_store.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "schema/schema_sequence.h"

namespace {

// Fills a fresh database with generated inbox items, then times a user's list with its counts, and
// the alarm check, over 25 rounds. run does this for one backend and returns median milliseconds;
// main keeps the slower backend's figures and holds them against the goals. The texts from
// user_name tie the two phases together: rows are stored under them and the timed queries ask for
// them, so both must build them alike.
constexpr int company = 1;
constexpr int users = 50;
constexpr int rounds = 25;

QString user_name(int i) {
    return QStringLiteral("کاربر %1").arg(i);
}

// The items straight into the table, as the referrals write them, in one transaction.
void fill(db::connection& c, qint64 items) {
    db::transaction t(c);
    // Serials start at 1 and names at 0, so user_name(0) has serial 1.
    for (int i = 0; i < users; ++i)
        c.exec(QStringLiteral("INSERT INTO dabir_adari (company, serial, name, active, alarm_time, alarm_fori) VALUES "
                              "(?, ?, ?, 0, 5, ?)"),
               {company, i + 1, user_name(i), i % 2});
    db::statement row(c, QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, radif, \"date\", return_date, girandeh, "
                                        "faras, company, \"no\", pasokh, mozoh, olaviat, aghdam, zaman_arja) VALUES (?, ?, "
                                        "0, ?, '    /  /  ', ?, ?, ?, ?, ?, 'بررسي', ?, 'ارسال جهت اطلاع', ?)"));
    for (qint64 i = 0; i < items; ++i) {
        // Days stop at 29, which every month of the calendar has. Item 40 gives month 40 % 12 + 1
        // = 5 and day 40 % 29 + 1 = 12, so 1403/05/12.
        const QString date = QStringLiteral("1403/%1/%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 29 + 1, 2, 10, QLatin1Char('0'));
        const bool answered = i % 3 != 0;
        // The receiver changes with each item, the sender after every 50: item 120 goes to user 20
        // from user 2. As 10 divides 50, the urgent items all land on users 0, 10, 20, 30 and 40.
        row.exec({i + 1, i % 5000 + 1, date, user_name(int(i % users)), user_name(int((i / users) % users)), company,
                  QString::number(i % 30), answered ? QStringLiteral("رويت شد") : QStringLiteral(""),
                  i % 10 == 0 ? QStringLiteral("فوري") : QStringLiteral("عادي"), date + QStringLiteral("  10:00:00 ")});
    }
    t.commit();
}

struct figures {
    double inbox_ms = 0, alarm_check_ms = 0;
    size_t inbox_rows = 0;
};

// Sorts its own copy, so the caller's order stays. Needs at least one value; of 25 it takes index
// 12, of an even count the upper middle one.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

figures run(db::backend kind, const QString& folder, qint64 items) {
    const db::connection_params p = bench::fresh_database(kind, folder);
    figures f;
    {
        // Opened inside the block so that the connection is released before drop_database runs.
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        schema::run_sequence(c, schema::caller::rebuild);
        fill(c, items);
        std::vector<double> inbox, alarm;
        QElapsedTimer clock;
        for (int r = 0; r < rounds; ++r) {
            office::office_context ctx;
            ctx.conn = &c;
            ctx.company = company;
            // 7 and 50 share no factor, so the 25 rounds ask for 25 different users: 0, 7, 14 and
            // so on, ending with 24 * 7 % 50 = 18.
            ctx.user_name = user_name(r * 7 % users);
            office::office_store store(ctx);
            clock.restart();
            const auto rows = store.received(ctx.user_name);
            const office::inbox_counts n = store.counts(ctx.user_name);
            inbox.push_back(clock.nsecsElapsed() / 1e6);
            // Overwritten each round, so the printed row count is that of the last user, 18.
            f.inbox_rows = rows.size();
            (void)n;
            clock.restart();
            store.alarm_due();
            alarm.push_back(clock.nsecsElapsed() / 1e6);
        }
        f.inbox_ms = median(inbox);
        f.alarm_check_ms = median(alarm);
    }
    bench::drop_database(p);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 items = bench::size_argument(argc, argv, 100000, 300);
    QTemporaryDir dir;
    bench::print("items", double(items));
    bench::print("users", double(users));
    const figures lite = run(db::backend::sqlite, dir.path(), items);
    bench::print("inbox_rows", double(lite.inbox_rows));
    bench::print("sqlite_inbox_ms", lite.inbox_ms, "ms");
    bench::print("sqlite_alarm_check_ms", lite.alarm_check_ms, "ms");
    // Starts from SQLite, so without PostgreSQL the goals are judged on SQLite alone.
    double worst_inbox = lite.inbox_ms, worst_alarm = lite.alarm_check_ms;
    if (bench::postgres_available()) {
        const figures pg = run(db::backend::postgres, dir.path(), items);
        bench::print("pg_inbox_ms", pg.inbox_ms, "ms");
        bench::print("pg_alarm_check_ms", pg.alarm_check_ms, "ms");
        worst_inbox = std::max(worst_inbox, pg.inbox_ms);
        worst_alarm = std::max(worst_alarm, pg.alarm_check_ms);
    }
    bench::print("inbox_ms", worst_inbox, "ms");
    bench::print("alarm_check_ms", worst_alarm, "ms");
    // Both limits are inclusive. A miss changes only the printed word; the exit code stays 0.
    const bool met = worst_inbox <= 100 && worst_alarm <= 5;
    std::printf("goals %s (inbox <= 100 ms, alarm check <= 5 ms)\n", met ? "met" : "missed");
    return 0;
}
