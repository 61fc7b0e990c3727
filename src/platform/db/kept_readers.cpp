#include "platform/db/kept_readers.h"

#include <libpq-events.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QSqlDriver>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/db/row_set.h"

namespace db {

namespace {

// At most this many connections (or handles) are kept for one session: enough for a read in
// twelve parts. A call that needs more opens the others for itself and closes them after it.
constexpr size_t most_kept = 12;
// A kept PostgreSQL connection left unused this long is closed: it holds one of the server's
// connections, which other clients may want.
constexpr auto idle_life = std::chrono::minutes(2);

bool same_params(const connection_params& a, const connection_params& b) {
    return a.kind == b.kind && a.folder == b.folder && a.host == b.host && a.port == b.port &&
           a.database == b.database && a.login == b.login && a.password == b.password &&
           a.password_alt == b.password_alt && a.timeout_seconds == b.timeout_seconds && a.ssl_mode == b.ssl_mode &&
           a.ssl_root_cert == b.ssl_root_cert && a.channel_binding == b.channel_binding && a.create_if_missing == b.create_if_missing;
}

// What a PostgreSQL connection holds past its transactions: the settings it changed for itself
// (those it opened with among them), and whether it made temporary tables, holds advisory locks
// or cursors past their transaction, or listens. (Its prepared statements are its own: the
// connection keeps them for the statements it runs again.) A kept connection is used again only while
// it holds exactly what it held when it was opened.
const QString session_state = QStringLiteral(
    "SELECT COALESCE((SELECT string_agg(name || '=' || setting, ',' ORDER BY name) FROM pg_settings "
    "WHERE source IN ('session', 'client')), '') || "
    "CASE WHEN EXISTS (SELECT 1 FROM pg_class WHERE relnamespace = pg_my_temp_schema()) THEN ' temp' ELSE '' END || "
    "CASE WHEN EXISTS (SELECT 1 FROM pg_locks WHERE pid = pg_backend_pid() AND locktype = 'advisory') "
    "THEN ' locks' ELSE '' END || "
    "CASE WHEN EXISTS (SELECT 1 FROM pg_cursors WHERE is_holdable) THEN ' cursors' ELSE '' END || "
    "CASE WHEN EXISTS (SELECT 1 FROM pg_listening_channels()) THEN ' listens' ELSE '' END");

// What the database's columns are: each change of a table's or view's columns (one added,
// dropped or of another type, a table made anew) leaves its rows in the catalogue with the
// transaction that made it. A kept connection's statements, prepared on the server for the
// columns as they were, would fail once a column they answer changed its type ("cached plan must
// not change result type") where a fresh connection reads: it is used again only while the
// columns are those read before its last work began. The rows' transactions are summed as their
// distance from a fixed one (age() of the row less age() of transaction 3, both from the same
// latest transaction), which holds while later transactions come and costs the scan half of
// turning each into a text and a number; the catalogue's rows of the first transactions, which
// age() counts as infinitely old, stay out of the sum and in the count.
const QString schema_state = QStringLiteral(
    "SELECT COUNT(*) || ':' || COALESCE(SUM(CAST(age(xmin) AS BIGINT) - age(CAST('3' AS xid))) "
    "FILTER (WHERE age(xmin) < 2147483647), 0) FROM pg_attribute");

// The library's handle of the session connection (PGconn* or sqlite3*), or null.
void* native_of(connection& c) {
    const QSqlDriver* d = c.handle().driver();
    if (!d) return nullptr;
    const QVariant h = d->handle();
    if (!h.isValid()) return nullptr;
    if (c.kind() == backend::postgres) {
        if (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0) return nullptr;
        return *static_cast<PGconn* const*>(h.constData());
    }
    if (qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

}  // namespace

namespace detail {

// The works of one call still running.
struct kept_round {
    std::mutex m;
    std::condition_variable cv;
    int running = 0;
    void begin() {
        const std::lock_guard lock(m);
        ++running;
    }
    void end() {
        const std::lock_guard lock(m);
        --running;
        cv.notify_all();
    }
    void wait() {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return running == 0; });
    }
    // schema_state, read once for the call by the first of its kept connections that asks, a
    // reused one before its work or a fresh one as it opens (the others wait for it: one scan of
    // the catalogue rather than one on each connection).
    QString columns_now(connection& on) {
        const std::lock_guard lock(columns_m);
        if (!columns_read) {
            columns = on.scalar(schema_state).toString();
            columns_read = true;
        }
        return columns;
    }

private:
    std::mutex columns_m;
    QString columns;
    bool columns_read = false;
};

// One thread and the connection it opened, used in that thread only (Qt's drivers require it).
// It reads what it is given, one work at a time, and ends (closing its connection) when the work
// spoils it, when it is told to, or after idle_life without work. `keep`: false for a worker of
// one call only, which ends after its work.
struct kept_worker {
    kept_worker(const connection_params& p, bool keep, postgres_readers::work w, std::shared_ptr<kept_round> r)
        : params(p), keep(keep), work(std::move(w)), round(r), given_by(r), busy(true), thread([this] { loop(); }) {}
    ~kept_worker() {
        {
            const std::lock_guard lock(m);
            quit = true;
            cv.notify_all();
        }
        thread.join();
    }
    kept_worker(const kept_worker&) = delete;
    kept_worker& operator=(const kept_worker&) = delete;

    // Gives `w` to this worker when it is free, or still checking the connection its last work
    // left (the work then begins once the check is done); answers whether it took it. A worker
    // that already read for the call `r` takes no second work of it, even once it is free: the
    // works of one call run beside one another, each on a connection of its own, and one that
    // ended early (the call's thread slowed between two works) would otherwise read a later one
    // after it while another kept connection stayed idle.
    bool give(const postgres_readers::work& w, const std::shared_ptr<kept_round>& r) {
        const std::lock_guard lock(m);
        if (busy || done || given_by.lock() == r) return false;
        work = w;
        round = r;
        given_by = r;
        busy = true;
        cv.notify_all();
        return true;
    }
    bool ended() const {
        const std::lock_guard lock(m);
        return done;
    }

    // Waits while the connection of the last work is being checked (see loop()).
    void settle() {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return !checking; });
    }

private:
    void loop() {
        std::unique_ptr<connection> own;
        QString fresh;  // session_state of `own` as it was opened
        bool check = false;
        for (;;) {
            if (check) {
                // The connection of the work before, kept as its call ended, is checked now, on
                // this thread's own time: the call did not wait for it. A work given meanwhile
                // waits for the check; it begins on a fresh connection where this one fails.
                check = false;
                if (!left_fresh(*own, fresh)) own.reset();
                const std::lock_guard lock(m);
                checking = false;
                if (!own && !work) done = true;
                cv.notify_all();
                if (done) return;
            }
            postgres_readers::work w;
            std::shared_ptr<kept_round> r;
            {
                std::unique_lock lock(m);
                cv.wait_for(lock, idle_life, [&] { return quit || bool(work); });
                if (!work) {
                    done = true;
                    break;
                }
                w = std::move(work);
                work = nullptr;
                r = std::move(round);
            }
            const bool kept = run(w, *r, own, fresh) && keep;
            if (!kept) own.reset();  // closed before the call learns that its work has ended
            w = nullptr;
            {
                const std::lock_guard lock(m);
                busy = false;
                done = !kept;
                checking = kept;
            }
            r->end();
            if (!kept) return;
            check = true;
        }
        own.reset();
    }

    // Runs `w` on `own` (opened now when there is none); answers whether the work left `own` to
    // be kept, its transaction ended. A kept connection that fails at once is replaced by a fresh
    // one for the same work. A worker of one call only closes its connection after the work.
    bool run(const postgres_readers::work& w, kept_round& r, std::unique_ptr<connection>& own, QString& fresh) {
        bool reused = bool(own);
        if (reused) {
            try {
                if (r.columns_now(*own) != columns) reused = false;
            } catch (...) {
                reused = false;
            }
            if (!reused) own.reset();
        }
        for (;;) {
            if (!own) {
                try {
                    own = connection::open(params);
                    if (keep) {
                        fresh = own->scalar(session_state).toString();
                        // Read before the work prepares any statement: a change of the columns
                        // after it, even during this call, keeps the connection from the next.
                        columns = r.columns_now(*own);
                    }
                } catch (...) {
                    own.reset();
                }
            }
            after_read left = after_read::drop;
            try {
                left = w(own.get());
            } catch (...) {
                left = after_read::drop;
            }
            if (!own) return false;
            if (left == after_read::again) {
                own.reset();
                if (std::exchange(reused, false)) continue;
                try {
                    w(nullptr);
                } catch (...) {
                }
                return false;
            }
            if (left != after_read::keep || !keep) return false;
            // The read's transaction ends here, before the call learns that the work has ended.
            // The first statement fails where the work left a failed transaction behind (a
            // failure it caught), which would otherwise end unseen.
            try {
                own->query_all({{QStringLiteral("SELECT 1"), {}}, {QStringLiteral("COMMIT"), {}}});
                return true;
            } catch (...) {
                return false;
            }
        }
    }

    // Whether `own`, its transaction ended, holds exactly what it held as it was opened (`fresh`).
    static bool left_fresh(connection& own, const QString& fresh) {
        try {
            return own.scalar(session_state).toString() == fresh;
        } catch (...) {
            return false;
        }
    }

public:
    const connection_params params;
    const bool keep;

private:
    mutable std::mutex m;
    std::condition_variable cv;
    postgres_readers::work work;
    std::shared_ptr<kept_round> round;
    // The call of the last work given (a call that ended leaves it expired).
    std::weak_ptr<kept_round> given_by;
    // schema_state read before the work its connection was last used for (its thread's own)
    QString columns;
    // busy: a work given and not ended; checking: its connection, kept, not yet checked
    bool busy = false, checking = false, quit = false, done = false;
    std::thread thread;  // last: it starts once the rest is made
};

// What is kept for one session connection.
struct kept_pool {
    explicit kept_pool(const connection_params& p) : params(p) {}
    ~kept_pool() {
        for (sqlite3* h : handles) sqlite3_close(h);
        // Each worker's destructor waits for its thread, which closes its connection.
    }
    const connection_params params;
    std::mutex m;
    std::vector<std::unique_ptr<kept_worker>> workers;  // PostgreSQL
    std::vector<sqlite3*> handles;                      // SQLite: free handles
};

}  // namespace detail

namespace {

using detail::kept_pool;

// The pools by the library's handle of their session connection. Never destroyed: a session may
// close while the program ends.
struct pools {
    std::mutex m;
    std::unordered_map<const void*, std::shared_ptr<kept_pool>> by_session;
};
pools& kept() {
    static pools* p = new pools;
    return *p;
}

// Closes what is kept for the session connection `native`.
void forget(const void* native) {
    std::shared_ptr<kept_pool> gone;
    {
        pools& k = kept();
        const std::lock_guard lock(k.m);
        const auto it = k.by_session.find(native);
        if (it == k.by_session.end()) return;
        gone = std::move(it->second);
        k.by_session.erase(it);
    }
}

// As the application ends, while Qt's drivers are still there to close their connections.
void forget_all() {
    std::unordered_map<const void*, std::shared_ptr<kept_pool>> gone;
    pools& k = kept();
    const std::lock_guard lock(k.m);
    gone.swap(k.by_session);
}

// libpq tells of a connection closed or reset.
int on_postgres_event(PGEventId event, void* info, void*) {
    if (event == PGEVT_CONNDESTROY) forget(static_cast<PGEventConnDestroy*>(info)->conn);
    if (event == PGEVT_CONNRESET) forget(static_cast<PGEventConnReset*>(info)->conn);
    return 1;
}

// SQLite tells of a handle about to close, before it closes its file: the kept handles close
// first, so that the session's handle is the file's last and puts the log back into it.
int on_sqlite_event(unsigned event, void*, void* handle, void*) {
    if (event == SQLITE_TRACE_CLOSE) forget(handle);
    return 0;
}

// The pool of `c`, made on first use; null where none may be kept: the caller is not the thread
// of `c` (whose driver's hooks are set here), or `c` has no handle.
std::shared_ptr<kept_pool> pool_of(connection& c) {
    void* native = native_of(c);
    if (!native || QThread::currentThread() != c.handle().driver()->thread()) return nullptr;
    std::shared_ptr<kept_pool> p, stale;
    bool made = false;
    {
        pools& k = kept();
        const std::lock_guard lock(k.m);
        std::shared_ptr<kept_pool>& slot = k.by_session[native];
        if (slot && !same_params(slot->params, c.params())) stale = std::move(slot);
        if (!slot) {
            slot = std::make_shared<kept_pool>(c.params());
            made = true;
        }
        p = slot;
    }
    stale.reset();  // closed outside the lock
    if (made) {
        // A second registration on the same connection is refused: the first one stays.
        if (c.kind() == backend::postgres)
            PQregisterEventProc(static_cast<PGconn*>(native), &on_postgres_event, "zavlin kept readers", nullptr);
        else
            sqlite3_trace_v2(static_cast<sqlite3*>(native), SQLITE_TRACE_CLOSE, &on_sqlite_event, nullptr);
        static std::once_flag at_exit;
        if (QCoreApplication::instance()) std::call_once(at_exit, [] { qAddPostRoutine(&forget_all); });
    }
    return p;
}

// Ends the kept workers that ended by themselves.
void reap(kept_pool& p) {
    std::vector<std::unique_ptr<detail::kept_worker>> ended;
    {
        const std::lock_guard lock(p.m);
        const auto from =
            std::stable_partition(p.workers.begin(), p.workers.end(), [](const auto& w) { return !w->ended(); });
        std::move(from, p.workers.end(), std::back_inserter(ended));
        p.workers.erase(from, p.workers.end());
    }
}

}  // namespace

postgres_readers::postgres_readers(connection& c)
    : params_(c.params()), pool_(pool_of(c)), round_(std::make_shared<detail::kept_round>()) {
    if (pool_) reap(*pool_);
}

postgres_readers::~postgres_readers() {
    wait();
}

void postgres_readers::start(work w) {
    round_->begin();
    try {
        if (pool_) {
            const std::lock_guard lock(pool_->m);
            for (const auto& k : pool_->workers)
                if (k->give(w, round_)) return;
            if (pool_->workers.size() < most_kept) {
                pool_->workers.push_back(std::make_unique<detail::kept_worker>(params_, true, std::move(w), round_));
                return;
            }
        }
        passing_.push_back(std::make_unique<detail::kept_worker>(params_, false, std::move(w), round_));
    } catch (...) {
        round_->end();
        throw;
    }
}

void postgres_readers::wait() {
    round_->wait();
    passing_.clear();
}

sqlite_readers::sqlite_readers(connection& c) : pool_(pool_of(c)) {}

sqlite3* sqlite_readers::take() {
    if (!pool_) return nullptr;
    const std::lock_guard lock(pool_->m);
    if (pool_->handles.empty()) return nullptr;
    sqlite3* h = pool_->handles.back();
    pool_->handles.pop_back();
    return h;
}

void sqlite_readers::give_back(sqlite3* h, bool clean) {
    if (!h) return;
    sqlite3_progress_handler(h, 0, nullptr, nullptr);
    if (clean && pool_ && sqlite3_get_autocommit(h) && !sqlite3_next_stmt(h, nullptr)) {
        const std::lock_guard lock(pool_->m);
        if (pool_->handles.size() < most_kept) {
            pool_->handles.push_back(h);
            return;
        }
    }
    sqlite3_close(h);
}

int kept_readers_of(connection& c) {
    void* native = native_of(c);
    std::shared_ptr<kept_pool> p;
    {
        pools& k = kept();
        const std::lock_guard lock(k.m);
        const auto it = k.by_session.find(native);
        if (!native || it == k.by_session.end()) return 0;
        p = it->second;
    }
    const std::lock_guard own(p->m);
    // The connections still being checked after the call before are counted once the check is done.
    for (const auto& w : p->workers) w->settle();
    return int(p->handles.size() +
               size_t(std::count_if(p->workers.begin(), p->workers.end(), [](const auto& w) { return !w->ended(); })));
}

}  // namespace db
