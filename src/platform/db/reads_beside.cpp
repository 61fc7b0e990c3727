#include "platform/db/reads_beside.h"

#include <QRegularExpression>
#include <exception>
#include <memory>
#include <thread>

#include "platform/db/parallel_read.h"

namespace db {

std::vector<row_set> query_beside(connection& c, const reads& here, const reads& beside, int room) {
    std::vector<row_set> out;
    if (c.kind() != backend::postgres || c.transaction_depth() > 0 || beside.empty() || here.empty()) {
        reads all = here;
        all.insert(all.end(), beside.begin(), beside.end());
        const parallel_read cores(c);
        return c.query_all(all, room);
    }
    // Both lists read one snapshot of the database: `c` reads in a read-only transaction that
    // hands its snapshot to the second connection, so a document renumbered or saved while the
    // two begin is counted by both lists or by neither (a report that splits one read into
    // halves would otherwise count it twice or not at all). The snapshot's name is the server's
    // own (hexadecimal digits and dashes), checked before it goes into the command that takes it.
    c.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    QString snapshot;
    try {
        snapshot = c.scalar(QStringLiteral("SELECT pg_export_snapshot()")).toString();
    } catch (...) {
        c.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    static const QRegularExpression snapshot_name(QStringLiteral("^[0-9A-Fa-f-]+$"));
    const bool shareable = snapshot_name.match(snapshot).hasMatch();
    // The second connection is opened and used in its own thread only, as Qt's driver requires of
    // a connection; it is opened while `c` already reads.
    std::vector<row_set> besides;
    std::exception_ptr failed_beside;
    bool opened = false;
    std::thread other([&, params = c.params()] {
        if (!shareable) return;  // read on `c`, in its snapshot, afterwards
        std::unique_ptr<connection> second;
        try {
            second = connection::open(params);
            second->exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
            second->exec(QStringLiteral("SET TRANSACTION SNAPSHOT '%1'").arg(snapshot));
        } catch (...) {
            return;  // a server that takes no more connections: `c` reads these too, afterwards
        }
        opened = true;
        try {
            {
                const parallel_read cores(*second);
                besides = second->query_all(beside, room);
            }
            second->exec(QStringLiteral("COMMIT"));
        } catch (...) {
            failed_beside = std::current_exception();
        }
    });
    std::exception_ptr failed_here;
    try {
        const parallel_read cores(c);
        out = c.query_all(here, room);
    } catch (...) {
        failed_here = std::current_exception();
    }
    // The snapshot lives as long as the transaction that made it: `c` ends it only once the
    // second connection has read.
    other.join();
    if (!failed_here && !failed_beside && !opened) {
        try {
            const parallel_read cores(c);
            besides = c.query_all(beside, room);
        } catch (...) {
            failed_here = std::current_exception();
        }
    }
    try {
        c.exec(failed_here || failed_beside ? QStringLiteral("ROLLBACK") : QStringLiteral("COMMIT"));
    } catch (...) {
        if (!failed_here && !failed_beside) throw;
    }
    if (failed_here) std::rethrow_exception(failed_here);
    if (failed_beside) std::rethrow_exception(failed_beside);
    for (size_t i = 0; i < besides.size(); ++i) {
        besides[i].remember_source(&c, beside[i].first, beside[i].second);
        out.push_back(std::move(besides[i]));
    }
    return out;
}

}  // namespace db
