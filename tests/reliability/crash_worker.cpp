// A client that saves and deletes sales invoices in a loop until it is killed. The crash test
// starts it on a prepared company and kills it with SIGKILL at random moments.
//
//   reliability_crash_worker sqlite <folder> <file> <seed>
//   reliability_crash_worker postgres <database> <seed>      (server from ZAVLIN_TEST_PG_*)

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>

#include "../documents/sale_invoice_fixture.h"
#include "platform/db/connection.h"
#include "test_db.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    db::connection_params p;
    quint32 seed = 1;
    if (args.size() == 5 && args[1] == QLatin1String("sqlite")) {
        p.kind = db::backend::sqlite;
        p.folder = args[2];
        p.database = args[3];
        seed = args[4].toUInt();
    } else if (args.size() == 4 && args[1] == QLatin1String("postgres")) {
        p = test_db::postgres_server();
        p.database = args[2];
        seed = args[3].toUInt();
    } else {
        std::fprintf(stderr, "usage: reliability_crash_worker sqlite FOLDER FILE SEED | postgres DATABASE SEED\n");
        return 2;
    }
    auto conn = db::connection::open(p);
    sale_test::writers w;
    sales::sale_invoice_store store(sale_test::context(*conn, &w));
    QRandomGenerator random(seed);
    // An invoice unfinalised for a delete that a kill cut short is final again, so that the saves
    // of this run are stored final (a new invoice is not, while an earlier one is not final).
    conn->exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE company = 1 AND no_sanad = 1 AND final = 0 AND "
                              "hasab <> 0"));
    std::printf("ready\n");
    std::fflush(stdout);
    for (int i = 0;; ++i) {
        sales::save_request r;
        r.invoice = sale_test::sample_invoice(1 + int(random.bounded(20)));
        (void)store.save(r, [](const QString&) { return true; });
        if (i % 3 != 2) continue;
        // Delete a random invoice: finalised invoices are refused, so it is unfinalised first.
        const qint64 last = store.last_serial();
        if (last == 0) continue;
        const qint64 victim = 1 + qint64(random.bounded(quint32(last)));
        conn->exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE company = 1 AND no_sanad = 1 AND serial = ?"),
                   {victim});
        sales::delete_request d;
        d.loaded = store.identity(victim);
        d.loaded_factor = QString::number(victim);
        (void)store.remove(d, [](const QString&) { return true; });
    }
}
