// A client killed in the middle of its work leaves no half-written document: a child process
// saves and deletes invoices (each save with its voucher and stock slip) until it is killed with
// SIGKILL at a random moment; afterwards the database opens clean, every invoice has its lines,
// voucher and slip, nothing refers to an invoice that is not there, and the serials are dense.
// ZAVLIN_CRASH_ROUNDS sets the number of kills per back-end (10 unless told; 100 for the full run).

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

#include "../documents/sale_invoice_fixture.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "test_db.h"

namespace {

qint64 number(db::connection& c, const QString& sql) { return c.query(sql).value_at(0, 0).toLongLong(); }

// Every rule a finished save or delete keeps; returns what is broken, empty when nothing is.
QStringList broken_rules(db::connection& c) {
    QStringList broken;
    auto expect_zero = [&](const char* rule, const QString& sql) {
        const qint64 n = number(c, sql);
        if (n != 0) broken << QStringLiteral("%1: %2").arg(QLatin1String(rule)).arg(n);
    };
    const QString inv = QStringLiteral("company = 1 AND no_sanad = 1");
    expect_zero("duplicate serials",
                QStringLiteral("SELECT COUNT(*) FROM (SELECT serial FROM sale_book WHERE %1 GROUP BY serial "
                               "HAVING COUNT(*) > 1) d").arg(inv));
    expect_zero("gaps", QStringLiteral("SELECT COALESCE(MAX(serial), 0) - COUNT(*) FROM sale_book WHERE %1").arg(inv));
    expect_zero("invoices without lines",
                QStringLiteral("SELECT COUNT(*) FROM sale_book s WHERE %1 AND NOT EXISTS (SELECT 1 FROM "
                               "sale_book_radif r WHERE r.company = 1 AND r.no_sanad = 1 AND r.serial = s.serial)")
                    .arg(inv));
    expect_zero("lines without invoice",
                QStringLiteral("SELECT COUNT(*) FROM sale_book_radif r WHERE r.company = 1 AND r.no_sanad = 1 AND "
                               "NOT EXISTS (SELECT 1 FROM sale_book s WHERE s.company = 1 AND s.no_sanad = 1 AND "
                               "s.serial = r.serial)"));
    // A stored invoice is final with its voucher and slip, or (stored while an earlier one was not
    // final, or unfinalised for a delete) has both or neither: never one of the two alone.
    expect_zero("final invoices without voucher or slip",
                QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE %1 AND final = 1 AND (hasab = 0 OR "
                               "sanad_stock = 0)").arg(inv));
    expect_zero("voucher without slip or slip without voucher",
                QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE %1 AND (hasab = 0) <> (sanad_stock = 0)").arg(inv));
    expect_zero("invoices whose voucher is missing",
                QStringLiteral("SELECT COUNT(*) FROM sale_book s WHERE %1 AND s.hasab <> 0 AND NOT EXISTS (SELECT 1 "
                               "FROM hasab_sanad h WHERE h.company = 1 AND h.paygir = s.hasab)").arg(inv));
    expect_zero("invoices whose slip is missing",
                QStringLiteral("SELECT COUNT(*) FROM sale_book s WHERE %1 AND s.sanad_stock <> 0 AND NOT EXISTS "
                               "(SELECT 1 FROM stock_book b WHERE b.company = 1 AND b.serial = s.sanad_stock AND "
                               "b.kharid_zavlin = s.serial)").arg(inv));
    expect_zero("voucher lines of a missing invoice",
                QStringLiteral("SELECT COUNT(*) FROM hasab_sanad_radif r WHERE r.sale <> 0 AND NOT EXISTS (SELECT 1 "
                               "FROM sale_book s WHERE s.company = 1 AND s.no_sanad = 1 AND s.serial = r.sale)"));
    expect_zero("vouchers without lines",
                QStringLiteral("SELECT COUNT(*) FROM hasab_sanad h WHERE NOT EXISTS (SELECT 1 FROM hasab_sanad_radif "
                               "r WHERE r.company = h.company AND r.serial = h.serial)"));
    expect_zero("slips without lines",
                QStringLiteral("SELECT COUNT(*) FROM stock_book b WHERE b.kharid_zavlin <> 0 AND NOT EXISTS (SELECT 1 "
                               "FROM stock_book_radif r WHERE r.company = b.company AND r.no_sanad = b.no_sanad AND "
                               "r.serial = b.serial)"));
    return broken;
}

int rounds() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ZAVLIN_CRASH_ROUNDS", &ok);
    return ok && n > 0 ? n : 10;
}

class crash_test : public test_db::backend_test {};

TEST_P(crash_test, a_client_killed_at_random_moments_leaves_no_half_written_invoice) {
    sale_test::prepare_company(conn());
    const db::connection_params& p = database().params();
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    qint64 most = 0;
    for (int round = 0; round < rounds(); ++round) {
        QProcess worker;
        QStringList args;
        if (kind() == db::backend::sqlite)
            args << QStringLiteral("sqlite") << p.folder << p.database;
        else
            args << QStringLiteral("postgres") << p.database;
        worker.start(QStringLiteral(ZAVLIN_CRASH_WORKER), args << QString::number(random.generate()));
        ASSERT_TRUE(worker.waitForReadyRead(30000)) << "the worker did not start";
        QThread::msleep(20 + random.bounded(400));
        worker.kill();  // SIGKILL: no destructor, no rollback by the client
        ASSERT_TRUE(worker.waitForFinished(30000));

        auto fresh = database().open();
        if (kind() == db::backend::sqlite) {
            ASSERT_EQ(fresh->query(QStringLiteral("PRAGMA integrity_check")).value_at(0, 0).toString(),
                      QStringLiteral("ok"));
        }
        const QStringList broken = broken_rules(*fresh);
        ASSERT_TRUE(broken.isEmpty()) << "after kill " << round + 1 << ": " << broken.join(", ").toStdString();
        most = std::max(most, number(*fresh, QStringLiteral("SELECT COUNT(*) FROM hasab_sanad")));
    }
    EXPECT_GT(most, 0) << "the worker never stored an invoice";
}

ZAVLIN_BOTH_BACKENDS(crash_test);

}  // namespace
