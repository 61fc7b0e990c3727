#include "platform/db/sliced_read.h"

#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/db/kept_readers.h"
#include "platform/db/row_set.h"
#include "platform/db/sqlite_values.h"
#include "platform/db/streamed_row.h"

namespace db {

namespace {

// What the parts are told once each has begun its read.
enum class go_on { wait, read, begin_again, stop };

// One part: its handle and statement, closed with it (the handle kept for the session's next read
// in parts when the part ended cleanly), and how it ended.
struct part {
    sqlite3* h = nullptr;
    sqlite_readers* keeper = nullptr;
    sqlite3_stmt* s = nullptr;
    std::vector<QByteArray> texts;  // the UTF-8 copies of the bound texts
    QDeadlineTimer deadline = QDeadlineTimer::Forever;
    QString code, native;       // a failure of the library
    std::exception_ptr thrown;  // anything else the part's rows threw
    part() = default;
    part(const part&) = delete;
    part& operator=(const part&) = delete;
    ~part() {
        if (s) sqlite3_finalize(s);
        if (h && keeper)
            keeper->give_back(h, !failed());
        else if (h)
            sqlite3_close(h);
    }
    bool failed() const { return !code.isEmpty() || thrown; }
    bool record(int rc) {
        if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return false;
        code = QString::number(rc);
        native = QString::fromUtf8(h ? sqlite3_errmsg(h) : sqlite3_errstr(rc));
        return true;
    }
};

// The parts' meeting point: each says it has begun its read and waits to be told what next.
struct meeting {
    std::mutex m;
    std::condition_variable cv;
    int begun = 0;
    int round = 0;
    go_on told = go_on::wait;
};

// Interrupts a part's statement once the connection's command time-out has passed.
int past_deadline(void* p) {
    return static_cast<part*>(p)->deadline.hasExpired() ? 1 : 0;
}

void read_at_once(connection& c, const QString& sql, const binds& values, const QString& table, const QString& alias,
                  const std::function<void(int slice, const streamed_row&)>& each, int slices,
                  const std::vector<read_beside_slices>& beside);

}  // namespace

void each_row_in_slices(connection& c, const QString& sql, const binds& values, const QString& table,
                        const QString& alias, const std::function<void(int slice, const streamed_row&)>& each,
                        int slices) {
    each_row_in_slices(c, sql, values, table, alias, each, slices, {});
}

void each_row_in_slices(connection& c, const QString& sql, const binds& values, const QString& table,
                        const QString& alias, const std::function<void(int slice, const streamed_row&)>& each,
                        int slices, const std::vector<read_beside_slices>& beside) {
    read_at_once(c, sql, values, table, alias, each, std::max(slices, 1), beside);
}

void each_row_at_once(connection& c, const std::vector<read_beside_slices>& reads) {
    read_at_once(c, {}, {}, {}, {}, {}, 0, reads);
}

namespace {

// The slices of `sql` (none where `slices` is 0) and the reads beside them, at once.
void read_at_once(connection& c, const QString& sql, const binds& values, const QString& table, const QString& alias,
                  const std::function<void(int slice, const streamed_row&)>& each, int slices,
                  const std::vector<read_beside_slices>& beside) {
    auto whole = [&] {
        if (slices > 0) c.each_row(sql, values, [&](const streamed_row& r) { each(0, r); });
        for (const read_beside_slices& b : beside) c.each_row(b.sql, b.values, b.each);
    };
    const QString path = c.kind() == backend::sqlite ? c.params().sqlite_path() : QString();
    if (c.kind() != backend::sqlite || c.transaction_depth() > 0 || path.isEmpty() || !QFileInfo(path).isFile() ||
        (slices > 0 ? slices < 2 : beside.size() < 2))
        return whole();
    qint64 lo = 0, per = 0;
    if (slices > 0) {
        // Each end on its own: SQLite finds a lone MIN or MAX of the row number at one end of the
        // table, but steps through every row for the two of them together.
        const QString quoted = c.sql().quote(table);
        const row_set span =
            c.query(QStringLiteral("SELECT (SELECT MIN(rowid) FROM %1), (SELECT MAX(rowid) FROM %1)").arg(quoted));
        if (span.empty() || span.value_at(0, 0).isNull()) return whole();
        lo = span.value_at(0, 0).toLongLong();
        const qint64 hi = span.value_at(0, 1).toLongLong();
        per = (hi - lo) / slices + 1;
    }
    const QByteArray file = QFile::encodeName(path);
    const QByteArray text = (sql + QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(alias)).toUtf8();
    const int timeout = c.timeout_seconds();

    // The slices first, then the reads beside them.
    const int reads = slices + int(beside.size());
    std::vector<QByteArray> beside_texts;
    for (const read_beside_slices& b : beside) beside_texts.push_back(b.sql.toUtf8());
    // The handles of the session's last read in parts, where it left them, each already past
    // reading the file's schema; the others are opened by their parts. Made before the parts,
    // which give their handles back as they go.
    sqlite_readers kept(c);
    std::vector<part> parts(static_cast<size_t>(reads));
    for (part& p : parts) {
        p.keeper = &kept;
        p.h = kept.take();
    }
    meeting meet;
    auto begun = [&](part& p) {
        std::unique_lock lock(meet.m);
        const int round = meet.round;
        ++meet.begun;
        meet.cv.notify_all();
        meet.cv.wait(lock, [&] { return meet.round != round || p.failed(); });
        return meet.told;
    };
    auto run = [&](int k) {
        part& p = parts[size_t(k)];
        bool reading = false;  // told to read: the others no longer wait for this part
        const bool sliced = k < slices;
        const QByteArray& own_text = sliced ? text : beside_texts[size_t(k - slices)];
        const binds& own_values = sliced ? values : beside[size_t(k - slices)].values;
        try {
            // The time-out is set before the statement is prepared: preparing reads the schema,
            // which may meet a checkpoint or the log's recovery of another connection. The handle
            // is only ever used by one thread at a time (this one, then the caller's to close it),
            // so it goes without the library's lock, which every step and every value read of a
            // row would otherwise take and give back.
            if ((p.h || !p.record(sqlite3_open_v2(file.constData(), &p.h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                                  nullptr))) &&
                !p.record(sqlite3_busy_timeout(p.h, 5000)) &&
                !p.record(sqlite3_prepare_v2(p.h, own_text.constData(), int(own_text.size()), &p.s, nullptr))) {
                if (timeout > 0) p.deadline = QDeadlineTimer(qint64(timeout) * 1000);
                sqlite3_progress_handler(p.h, 1000, &past_deadline, &p);
                if (sqlite3_bind_parameter_count(p.s) != int(own_values.size()) + (sliced ? 2 : 0)) {
                    p.code = QString::number(SQLITE_RANGE);
                    p.native = QStringLiteral("Parameter count mismatch");
                }
                int at = 1;
                for (const QVariant& v : own_values)
                    if (p.failed() || p.record(bind_sqlite_value(p.s, at++, v, p.texts))) break;
                if (sliced && !p.failed()) p.record(sqlite3_bind_int64(p.s, at++, lo + k * per));
                if (sliced && !p.failed()) p.record(sqlite3_bind_int64(p.s, at, lo + (k + 1) * per - 1));
            }
            // The read's snapshot of the file is taken with the first page it reads, here, before
            // the parts are told to read.
            while (!p.failed() && !p.record(sqlite3_exec(p.h, "BEGIN; SELECT COUNT(*) FROM sqlite_master", nullptr,
                                                         nullptr, nullptr))) {
                const go_on next = begun(p);
                if (next != go_on::read) {
                    sqlite3_exec(p.h, "COMMIT", nullptr, nullptr, nullptr);
                    if (next == go_on::begin_again) continue;
                    return;
                }
                reading = true;
                const streamed_row row(p.s);
                int rc;
                if (sliced)
                    while ((rc = sqlite3_step(p.s)) == SQLITE_ROW) each(k, row);
                else
                    while ((rc = sqlite3_step(p.s)) == SQLITE_ROW) beside[size_t(k - slices)].each(row);
                p.record(rc);
                sqlite3_reset(p.s);
                sqlite3_exec(p.h, "COMMIT", nullptr, nullptr, nullptr);
                return;
            }
            begun(p);  // failed: said at once, without waiting
        } catch (...) {
            p.thrown = std::current_exception();
            if (!reading) begun(p);
        }
    };

    // No client may commit between the first part's beginning and the last one's: the parts would
    // read different states (a renumbering delete between them would count an invoice twice).
    // This connection's data version moves with every commit of another connection.
    auto version = [&] { return c.scalar(QStringLiteral("PRAGMA data_version")).toLongLong(); };
    qint64 before = version();
    std::vector<std::thread> threads;
    threads.reserve(parts.size());
    for (int k = 0; k < reads; ++k) threads.emplace_back(run, k);
    bool read = false;
    std::exception_ptr failure;  // of this connection's own statements
    for (int attempt = 0; attempt < 3 && !read; ++attempt) {
        std::unique_lock lock(meet.m);
        meet.cv.wait(lock, [&] { return meet.begun == reads; });
        bool failed = false;
        for (const part& p : parts) failed = failed || p.failed();
        qint64 now = before;
        if (!failed) {
            try {
                now = version();
            } catch (...) {
                failure = std::current_exception();
                failed = true;
            }
        }
        read = !failed && now == before;
        meet.told = read ? go_on::read : failed || attempt == 2 ? go_on::stop : go_on::begin_again;
        before = now;
        meet.begun = 0;
        ++meet.round;
        meet.cv.notify_all();
        if (failed) break;
    }
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
    for (size_t k = 0; k < parts.size(); ++k) {
        const part& p = parts[k];
        if (p.thrown) std::rethrow_exception(p.thrown);
        if (!p.code.isEmpty())
            throw query_error(backend::sqlite, p.code, p.native,
                              int(k) < slices ? sql : beside[k - size_t(slices)].sql);
    }
    // Other clients kept committing while the parts began: the connection reads it alone.
    if (!read) whole();
}

}  // namespace

}  // namespace db
