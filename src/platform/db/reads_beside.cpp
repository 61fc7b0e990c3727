#include "platform/db/reads_beside.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/db/kept_readers.h"
#include "platform/db/parallel_read.h"

namespace db {

namespace {

const QString begin_reading = QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");

// Every list on `c`, one after another, each handed to `each` (when given) once all are read.
std::vector<row_set> all_on(connection& c, const std::vector<reads>& lists, const list_read& each, int room) {
    reads all;
    for (const reads& list : lists) all.insert(all.end(), list.begin(), list.end());
    std::vector<row_set> out;
    {
        const parallel_read cores(c);
        out = c.query_all(all, room);
    }
    if (!each) return out;
    size_t at = 0;
    for (size_t list = 0; list < lists.size(); ++list) {
        if (lists[list].empty()) continue;
        std::vector<row_set> rows(std::make_move_iterator(out.begin() + qsizetype(at)),
                                  std::make_move_iterator(out.begin() + qsizetype(at + lists[list].size())));
        each(list, rows);
        rows.resize(lists[list].size());
        for (size_t i = 0; i < rows.size(); ++i) out[at + i] = std::move(rows[i]);
        at += lists[list].size();
    }
    return out;
}

// The lists `asked` (two or more, in order) read by `read` beside one another, on PostgreSQL
// outside a transaction, as query_beside() reads its lists; `lists`: one more than the last.
void read_lists_beside(connection& c, size_t lists, const std::vector<size_t>& asked,
                       const std::function<void(connection&, size_t list)>& read) {
    // Every list reads one snapshot of the database: `c` reads in a read-only transaction that
    // hands its snapshot to the other connections, so a document renumbered or saved while they
    // begin is counted by every list or by none (a report that splits one read into parts would
    // otherwise count it twice or not at all). The transaction begins, names its snapshot and
    // takes the settings of a parallel read in one round trip; they end with it. The snapshot's
    // name is the server's own (hexadecimal digits and dashes), checked before it goes into the
    // command that takes it.
    const std::pair<QString, binds> cores = parallel_read_in_transaction(4, int(asked.size()));
    QString snapshot;
    try {
        snapshot = c.query_all({{begin_reading, {}}, {QStringLiteral("SELECT pg_export_snapshot()"), {}}, cores})[1]
                       .value_at(0, 0)
                       .toString();
    } catch (...) {
        try {
            c.exec(QStringLiteral("ROLLBACK"));
        } catch (...) {
            // The connection is gone: the server ended the transaction with it.
        }
        throw;
    }
    static const QRegularExpression snapshot_name(QStringLiteral("^[0-9A-Fa-f-]+$"));
    const QString take_snapshot = QStringLiteral("SET TRANSACTION SNAPSHOT '%1'").arg(snapshot);
    std::vector<std::exception_ptr> failed(lists);
    // The lists whose connection the server refused (one past its limit), read on `c` after its
    // own; and the connections not yet open nor refused.
    std::mutex m;
    std::condition_variable settled;
    std::vector<size_t> refused;
    size_t opening = 0;
    auto refuse = [&](size_t list) {
        const std::lock_guard lock(m);
        refused.push_back(list);
        --opening;
        settled.notify_one();
    };
    // Each other connection is opened and used in its own thread only, as Qt's driver requires of
    // a connection: one the session kept from its last read beside, or one opened now while `c`
    // already reads. Each ends its transaction before it is kept; one that fails at once (the
    // server ended it) gives way to a fresh one, one whose read failed is closed.
    postgres_readers others(c);
    for (size_t k = 1; k < asked.size(); ++k) {
        const size_t list = asked[k];
        if (!snapshot_name.match(snapshot).hasMatch()) {
            refused.push_back(list);  // read on `c`, in its snapshot
            continue;
        }
        {
            const std::lock_guard lock(m);
            ++opening;
        }
        try {
            others.start([&, list](connection* own) {
                if (!own) {
                    refuse(list);
                    return after_read::drop;
                }
                try {
                    own->query_all({{begin_reading, {}}, {take_snapshot, {}}, cores});
                } catch (...) {
                    return after_read::again;
                }
                {
                    const std::lock_guard lock(m);
                    --opening;
                    settled.notify_one();
                }
                try {
                    read(*own, list);
                } catch (...) {
                    failed[list] = std::current_exception();
                    return after_read::drop;
                }
                return after_read::keep;
            });
        } catch (const std::system_error&) {
            refuse(list);  // no thread to read it in
        }
    }
    auto read_here = [&](size_t list) {
        try {
            read(c, list);
            return true;
        } catch (...) {
            failed[list] = std::current_exception();
            return false;
        }
    };
    // Once its own list is read, `c` reads those of the refused connections, in their order.
    if (read_here(asked.front())) {
        std::unique_lock lock(m);
        settled.wait(lock, [&] { return opening == 0; });
        std::vector<size_t> left = std::move(refused);
        lock.unlock();
        std::sort(left.begin(), left.end());
        for (const size_t list : left)
            if (!read_here(list)) break;
    }
    // The snapshot lives as long as the transaction that made it: `c` ends it only once every
    // other connection has read.
    others.wait();
    const auto first_failure = std::find_if(failed.begin(), failed.end(), [](const auto& e) { return bool(e); });
    try {
        c.exec(first_failure != failed.end() ? QStringLiteral("ROLLBACK") : QStringLiteral("COMMIT"));
    } catch (...) {
        if (first_failure == failed.end()) throw;
    }
    if (first_failure != failed.end()) std::rethrow_exception(*first_failure);
}

}  // namespace

std::vector<row_set> query_beside(connection& c, const std::vector<reads>& lists, int room) {
    return query_beside(c, lists, list_read(), room);
}

std::vector<row_set> query_beside(connection& c, const std::vector<reads>& lists, const list_read& each, int room) {
    // The lists with reads in them, in order: the first is read on `c`, each other one on a
    // connection of its own.
    std::vector<size_t> asked;
    for (size_t i = 0; i < lists.size(); ++i)
        if (!lists[i].empty()) asked.push_back(i);
    if (c.kind() != backend::postgres || c.transaction_depth() > 0 || asked.size() < 2)
        return all_on(c, lists, each, room);
    std::vector<std::vector<row_set>> got(lists.size());
    read_lists_beside(c, lists.size(), asked, [&](connection& on, size_t list) {
        got[list] = on.query_all(lists[list], room);
        if (each) {
            each(list, got[list]);
            got[list].resize(lists[list].size());
        }
    });
    std::vector<row_set> out;
    for (size_t list = 0; list < lists.size(); ++list) {
        for (size_t i = 0; i < got[list].size(); ++i) {
            got[list][i].remember_source(&c, lists[list][i].first, lists[list][i].second);
            out.push_back(std::move(got[list][i]));
        }
    }
    return out;
}

void read_beside(connection& c, size_t lists, const std::function<void(connection&, size_t list)>& read) {
    if (c.kind() != backend::postgres || c.transaction_depth() > 0 || lists < 2) {
        for (size_t list = 0; list < lists; ++list) read(c, list);
        return;
    }
    std::vector<size_t> asked(lists);
    for (size_t list = 0; list < lists; ++list) asked[list] = list;
    read_lists_beside(c, lists, asked, read);
}

std::vector<row_set> query_beside(connection& c, const reads& here, const reads& beside, int room) {
    return query_beside(c, std::vector<reads>{here, beside}, room);
}

bool readable_beside(connection& c) {
    if (c.transaction_depth() > 0) return false;
    if (c.sql().reads_on_server()) return true;
    const QString path = c.params().sqlite_path();
    return !path.isEmpty() && QFileInfo(path).isFile();
}

std::vector<qint64> serial_bounds(qint64 first, qint64 last, int parts) {
    std::vector<qint64> bounds{std::numeric_limits<qint64>::min()};
    for (int k = 1; k < parts; ++k) bounds.push_back(qint64(first + (__int128(last) - first) * k / parts));
    bounds.push_back(std::numeric_limits<qint64>::max());
    return bounds;
}

}  // namespace db
