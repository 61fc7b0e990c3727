#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <chrono>
#include <climits>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "platform/db/driver_values.h"
#include "platform/db/pg_values.h"
#include "platform/db/planner_statistics.h"
#include "platform/db/reads_handed_on.h"
#include "platform/db/row_parts.h"
#include "platform/db/row_set.h"
#include "platform/db/sqlite_values.h"
#include "platform/db/statement.h"
#include "platform/db/streamed_row.h"
#include "platform/db/wal_checkpointer.h"

namespace db {

namespace {

// A new fiscal-year file is readable and writable by its owner alone, in a folder that only he
// may enter when it is made here: whoever reads the file reads every company's data. SQLite gives
// its log, index and journal files the permissions of the database file. A folder or file that is
// there already keeps the permissions its owner gave it.
void make_private_database_file(const QString& path) {
    const QFileInfo info(path);
    QStringList made;
    for (QString f = info.absolutePath(); !QFileInfo::exists(f);) {
        made.prepend(f);
        const QString up = QFileInfo(f).path();
        if (up == f) break;
        f = up;
    }
    QDir().mkpath(info.absolutePath());
    for (const QString& folder : made)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

// A value of a libpq connection string, quoted so that blanks, quotes and backslashes in it stay
// part of it.
QString conninfo_value(QString v) {
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// The server answers the small reads a screen makes one after another (a look-up, an invoice's
// lines) within a fraction of a millisecond. Their first answer is awaited awake that long:
// asleep, the thread is woken only some ten microseconds after the answer came, which a look-up
// feels as much as the server's work on it. Past that, or when the connection fails, the answer
// is awaited asleep as before (PQgetResult).
void await_answer(PGconn* pg) {
    constexpr auto awake = std::chrono::microseconds(400);
    const auto until = std::chrono::steady_clock::now() + awake;
    while (PQisBusy(pg) == 1 && PQconsumeInput(pg) == 1 && PQisBusy(pg) == 1 &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::yield();  // the server may be waiting for this processor
}

// What a connection holds of the writes of exec_later before it sends them: a unit of work's
// few rows go with its next statement, a batch of thousands in parts of this size.
constexpr size_t held_statements_limit = 64;
constexpr size_t held_values_limit = 100000;

}  // namespace

namespace {

// A server on this machine (by name, loop-back address or socket folder): no one sits between.
bool local_host(const QString& host) {
    const QString h = host.trimmed().toLower();
    return h.isEmpty() || h.startsWith(QLatin1Char('/')) || h == QLatin1String("localhost") ||
           h.startsWith(QLatin1String("127.")) || h == QLatin1String("::1");
}

}  // namespace

QString postgres_options(const connection_params& p, int wait_seconds) {
    QStringList o{QStringLiteral("connect_timeout=%1").arg(wait_seconds)};
    // A password goes to a server on another machine only over TLS with its certificate checked,
    // unless the settings name another mode.
    QString mode = p.ssl_mode.trimmed();
    if (mode.isEmpty() && !local_host(p.host)) mode = QStringLiteral("verify-full");
    if (!mode.isEmpty()) o << QStringLiteral("sslmode=") + conninfo_value(mode);
    if (!p.ssl_root_cert.trimmed().isEmpty())
        o << QStringLiteral("sslrootcert=") + conninfo_value(p.ssl_root_cert.trimmed());
    if (!p.channel_binding.trimmed().isEmpty())
        o << QStringLiteral("channel_binding=") + conninfo_value(p.channel_binding.trimmed());
    return o.join(QLatin1Char(';'));
}

// The prepared statements a connection keeps (see connection.h), by statement text.
struct kept_statements {
    static constexpr int limit = 256;  // past this many texts the kept statements start afresh
    QHash<QString, QSqlQuery> writes;
    QHash<QString, QSqlQuery> reads;
    // SQLite: the statements of query(), prepared and owned by the driver (which finalises them
    // when it closes) and run through the library's own interface (see query()).
    QHash<QString, QSqlQuery> rows;
    // PostgreSQL: the names of the statements of query(), prepared on the server (see
    // query_postgres()), and the number of the next name.
    QHash<QString, QByteArray> pg_rows;
    int pg_named = 0;
    qsizetype size() const { return reads.size() + writes.size() + rows.size() + pg_rows.size(); }
};

namespace {

QAtomicInt connection_counter;

// The SQLite library keeps memory statistics that nothing here reads, behind a process-wide lock
// taken on every allocation it makes (several for each row a statement writes). They are turned
// off once, before the library starts; once it has started the call is refused and changes nothing.
void skip_sqlite_memory_statistics() {
    static const int done = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)done;
}

// Whether a statement run without values changes the schema (a prepared statement on
// PostgreSQL may then no longer match its table).
bool changes_schema(const QString& sql) {
    const QString head = sql.trimmed().left(8).toUpper();
    return head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER")) ||
           head.startsWith(QLatin1String("DROP")) || head.startsWith(QLatin1String("VACUUM"));
}

QString unique_name() {
    return QStringLiteral("zavlin_%1").arg(connection_counter.fetchAndAddRelaxed(1));
}

QString message_missing_year(const QString& name) {
    return QStringLiteral("پایگاه داده این سال مالی وجود ندارد: %1").arg(name);
}

QString message_not_a_database(const QString& name) {
    return QStringLiteral("فایل %1 پایگاه داده معتبر نیست.").arg(name);
}

// How the PostgreSQL server answered a refused connection (libpq's English texts).
enum class refusal { missing_database, login, unreachable };

refusal classify_refusal(const QString& native) {
    if (native.contains(QStringLiteral("database \"")) && native.contains(QStringLiteral("does not exist")))
        return refusal::missing_database;
    if (native.contains(QStringLiteral("password"), Qt::CaseInsensitive) ||
        native.contains(QStringLiteral("authentication"), Qt::CaseInsensitive) ||
        native.contains(QStringLiteral("role \"")) || native.contains(QStringLiteral("no pg_hba.conf entry")))
        return refusal::login;
    return refusal::unreachable;
}

QString replace_secret(QString text, const QString& secret) {
    if (!secret.isEmpty()) text.replace(secret, QStringLiteral("***"));
    return text;
}

}  // namespace

connection_params connection_params::for_year(int year) const {
    connection_params p = *this;
    if (kind == backend::sqlite)
        p.database = QStringLiteral("Account%1.sqlite").arg(year);
    else
        p.database = QStringLiteral("account%1").arg(year);
    return p;
}

QString connection_params::sqlite_path() const {
    if (QFileInfo(database).isAbsolute() || folder.isEmpty()) return database;
    return QDir(folder).filePath(database);
}

namespace {

// SQLite plans a query by the statistics ANALYZE keeps in `sqlite_stat1`. A file that never had
// them is planned by guesses that may walk a whole table in the wrong order: over a year of
// invoices the debtors list took six seconds instead of under one, a profit report thirty. A
// sample of each index is enough and reads little of the file.
void sample_statistics(sqlite3* h) {
    // Never waits for another writer: the statistics can be taken at the next chance.
    sqlite3_busy_timeout(h, 0);
    sqlite3_exec(h, "PRAGMA analysis_limit=400; ANALYZE", nullptr, nullptr, nullptr);
}

// A connection that changed this many rows since the statistics were last taken through it takes
// them again when it closes, so that the next session plans by what the file now holds (sessions
// that change a few rows leave them).
constexpr long long changes_before_statistics = 10000;
// A file of this many pages with no statistics at all gets them when it opens (an older file,
// or one written by a program that never took them); smaller files are planned well without.
constexpr int pages_before_statistics = 2500;

// Per open handle: its count of changed rows when the statistics were last taken through it.
std::mutex statistics_mutex;
std::unordered_map<const sqlite3*, long long>& statistics_taken_at() {
    static std::unordered_map<const sqlite3*, long long> at;
    return at;
}

}  // namespace

namespace detail {

bool sample_statistics_when_changed(sqlite3* h, long long least) {
    if (!h) return false;
    const long long now = sqlite3_total_changes64(h);
    {
        const std::lock_guard<std::mutex> lock(statistics_mutex);
        long long& at = statistics_taken_at()[h];
        if (now - at < least) return false;
        at = now;
    }
    sample_statistics(h);
    return true;
}

void discount_changes(sqlite3* h, long long rows) {
    if (!h || rows <= 0) return;
    const std::lock_guard<std::mutex> lock(statistics_mutex);
    statistics_taken_at()[h] += rows;
}

void forget_statistics(sqlite3* h) {
    const std::lock_guard<std::mutex> lock(statistics_mutex);
    statistics_taken_at().erase(h);
}

}  // namespace detail

connection::connection(const connection_params& params)
    : params_(params), name_(unique_name()), dialect_(dialect::make(params.kind)) {}

connection::~connection() {
    // Prepared statements still alive are released first; an open statement keeps SQLite from
    // closing the file.
    for (statement* s : statements_) s->detach();
    statements_.clear();
    kept_.reset();
    if (kind() == backend::sqlite && db_.isOpen())
        if (auto* h = static_cast<sqlite3*>(sqlite_handle())) {
            if (depth_ == 0) detail::sample_statistics_when_changed(h, changes_before_statistics);
            detail::forget_statistics(h);
        }
    // A checkpoint under way on its own handle ends first, so that the helper never holds the
    // file open past this connection (the last connection's close copies the log back and
    // removes it).
    checkpointer_.reset();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

std::unique_ptr<connection> connection::open(const connection_params& params) {
    std::unique_ptr<connection> c(new connection(params));
    if (params.kind == backend::sqlite) {
        const QString path = params.sqlite_path();
        const QFileInfo info(path);
        if (!info.exists() && !params.create_if_missing) throw db_error(message_missing_year(info.fileName()));
        // The file is never opened here to look at its header: the locks SQLite holds on a
        // database file belong to the process, and closing any other descriptor of that file
        // drops them all, those of this process's open connections included. Another program
        // closing the file then takes itself for its last user and removes the write-ahead log
        // and its index under those connections, which from then on neither see the others'
        // writes nor let them see their own. A file that is no database fails the first read
        // (prepare_session) instead.
        if (info.exists() && !info.isFile()) throw db_error(message_not_a_database(info.fileName()));
        if (!info.exists()) make_private_database_file(path);
        skip_sqlite_memory_statistics();
        c->db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->name_);
        c->db_.setDatabaseName(path);
        if (!c->db_.open())
            throw db_error(QStringLiteral("پایگاه داده باز نشد: %1").arg(info.fileName()), c->db_.lastError().text());
    } else {
        c->db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), c->name_);
        c->db_.setHostName(params.host);
        c->db_.setPort(params.port);
        c->db_.setDatabaseName(params.database);
        c->db_.setUserName(params.login);
        const int wait = params.timeout_seconds <= 0 ? 60 : qBound(2, params.timeout_seconds, 60);
        c->db_.setConnectOptions(postgres_options(params, wait));
        bool ok = c->db_.open(params.login, params.password);
        // The second credential is tried only when the server refused the first one, not when
        // it could not be reached at all (that would double the wait for nothing).
        if (!ok && !params.password_alt.isEmpty() && classify_refusal(c->db_.lastError().text()) == refusal::login)
            ok = c->db_.open(params.login, params.password_alt);
        if (!ok) {
            const QString native = c->redact(c->db_.lastError().text());
            switch (classify_refusal(native)) {
                case refusal::missing_database:
                    throw db_error(message_missing_year(params.database), native);
                case refusal::login:
                    throw db_error(QStringLiteral("سرور نام کاربر یا رمز عبور را نپذیرفت."), native);
                case refusal::unreachable:
                    break;
            }
            throw db_error(QStringLiteral("ارتباط با سرور %1 برقرار نشد.").arg(params.host), native);
        }
    }
    c->prepare_session();
    return c;
}

void connection::prepare_session() {
    if (kind() == backend::sqlite) {
        apply_sqlite_timeout();
        sqlite3_progress_handler(static_cast<sqlite3*>(sqlite_handle()), 1000, &connection::progress_check, this);
        // A file that merely looks like SQLite fails here rather than in the middle of a save.
        QSqlQuery q(db_);
        if (!q.exec(QStringLiteral("PRAGMA schema_version")))
            throw db_error(message_not_a_database(QFileInfo(params_.sqlite_path()).fileName()), q.lastError().text());
        q.finish();
        // Several programs may open one file: with write-ahead logging readers never wait for
        // the writer, and the one writer at a time is serialised by BEGIN IMMEDIATE plus the busy
        // time-out. NORMAL synchronisation in this mode cannot corrupt the file; at worst the
        // last commits before a power cut are lost, never half of one.
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // The log is copied back into the file beside the saves, not inside one of them.
        checkpointer_ = std::make_unique<wal_checkpointer>(static_cast<sqlite3*>(sqlite_handle()));
        exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        if (scalar(QStringLiteral("PRAGMA page_count")).toLongLong() >= pages_before_statistics &&
            !scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_stat1'")).isValid()) {
            sample_statistics(static_cast<sqlite3*>(sqlite_handle()));
            apply_sqlite_timeout();
        }
    } else {
        exec(QStringLiteral("SET client_encoding TO 'UTF8'"));
        // The client runs short interactive queries; compiling them just in time costs more
        // than it saves (a person search took a second instead of a tenth of one).
        exec(QStringLiteral("SET jit = off"));
        // Reports sum and sort hundreds of thousands of lines; in the server's default working
        // memory (4 MB) their groupings spill to disk or are planned as sorts. The session asks
        // for 32 MB, unless the server already gives it more.
        exec(QStringLiteral("SELECT set_config('work_mem', '32MB', false) "
                            "WHERE pg_size_bytes(current_setting('work_mem')) < pg_size_bytes('32MB')"));
        set_timeout(params_.timeout_seconds);
    }
}

void connection::before_write() {
    if (checkpointer_) checkpointer_->before_write();
}

void* connection::postgres_handle() {
    const QVariant h = db_.driver()->handle();
    // The driver's type name for it is libpq's struct name.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

void* connection::sqlite_handle() {
    const QVariant h = db_.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

void connection::apply_sqlite_timeout() {
    const int seconds = params_.timeout_seconds;
    const int ms = seconds <= 0 || seconds > INT_MAX / 1000 ? INT_MAX : seconds * 1000;
    sqlite3_busy_timeout(static_cast<sqlite3*>(sqlite_handle()), ms);
}

void connection::set_timeout(int seconds) {
    params_.timeout_seconds = seconds;
    if (kind() == backend::postgres)
        exec(QStringLiteral("SET statement_timeout = %1").arg(qint64(qMax(0, seconds)) * 1000));
    else
        apply_sqlite_timeout();
}

void connection::arm_timeout() {
    deadline_ms_ = params_.timeout_seconds > 0 && kind() == backend::sqlite
                       ? QDeadlineTimer::current().deadline() + qint64(params_.timeout_seconds) * 1000
                       : 0;
}

int connection::progress_check(void* self) {
    const qint64 deadline = static_cast<connection*>(self)->deadline_ms_;
    return deadline != 0 && QDeadlineTimer::current().deadline() > deadline ? 1 : 0;
}

QString quoted(const connection& c, QAnyStringView identifier) {
    return c.sql().quote(identifier.toString());
}

QString mask_passwords(QString text) {
    static const QRegularExpression literal(
        QStringLiteral("(PASSWORD\\s+)(E?'(?:[^']|'')*'|\\$\\$.*?\\$\\$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    text.replace(literal, QStringLiteral("\\1'***'"));
    return text;
}

QString connection::redact(QString text) const {
    return mask_passwords(replace_secret(replace_secret(std::move(text), params_.password), params_.password_alt));
}

db_error query_error(backend kind, const QString& code, const QString& native, const QString& sql) {
    QString text = mask_passwords(native);
    if (!code.isEmpty()) text = code + QStringLiteral(": ") + text;
    const QString shown_sql = mask_passwords(sql);
    bool timed_out = false, locked = false;
    if (kind == backend::sqlite) {
        const int primary = code.toInt() & 0xff;
        timed_out = primary == SQLITE_INTERRUPT;
        locked = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    } else {
        timed_out = code == QLatin1String("57014");                                 // query_canceled: statement_timeout
        locked = code == QLatin1String("55P03") || code == QLatin1String("40P01");  // lock not available, deadlock
    }
    if (timed_out)
        return db_error(QStringLiteral("زمان اجرای دستور پایگاه داده به پایان رسید و کار انجام نشد."), text, shown_sql);
    if (locked)
        return db_error(QStringLiteral("پایگاه داده در دست کاربر دیگری است؛ کار انجام نشد. لحظه‌ای بعد دوباره "
                                       "بکوشید."),
                        text, shown_sql);
    return db_error(QStringLiteral("خطا در اجرای دستور پایگاه داده."), text, shown_sql);
}

namespace {

backend kind_of(const QSqlQuery& query) {
    const QSqlDriver* d = query.driver();
    return d && d->dbmsType() == QSqlDriver::PostgreSQL ? backend::postgres : backend::sqlite;
}

}  // namespace

void throw_query_error(const QSqlQuery& query, const QString& sql) {
    const QSqlError e = query.lastError();
    throw query_error(kind_of(query), e.nativeErrorCode(), e.text(), sql);
}

void connection::fail(const QString& code, const QString& native, const QString& sql) {
    disarm_timeout();
    if (!failed_.empty()) failed_.back() = 1;
    throw query_error(kind(), code, redact(native), redact(sql));
}

void connection::fail(const QSqlQuery& query, const QString& sql) {
    const QSqlError e = query.lastError();
    fail(e.nativeErrorCode(), e.text(), sql);
}

QVariant connection::remembered(const QString& key) const {
    return depth_ > 0 ? remembered_.value(key) : QVariant();
}

void connection::remember(const QString& key, const QVariant& value) {
    if (depth_ > 0) remembered_.insert(key, value);
}

QSqlQuery connection::exec(const QString& sql, const binds& values) {
    send_held();
    if (!values.empty()) return kept_query(false, sql, values);
    if (changes_schema(sql)) forget_kept();
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    arm_timeout();
    if (!q.exec(sql)) fail(q, sql);
    disarm_timeout();
    return q;
}

QSqlQuery connection::kept_query(bool read, const QString& sql, const binds& values) {
    send_held();
    if (!kept_) kept_ = std::make_unique<kept_statements>();
    QHash<QString, QSqlQuery>& kept = read ? kept_->reads : kept_->writes;
    auto it = kept.find(sql);
    const bool again = it != kept.end();
    // A kept statement is handed out as a second handle on the same result: QSqlQuery's copy,
    // which Qt marks deprecated because two handles see one cursor. Reads never leave this file
    // and writes return no rows, so no caller is left reading a result that moves under it.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QSqlQuery q = again ? *it : QSqlQuery(db_);
    arm_timeout();
    if (!again) {
        q.setForwardOnly(true);
        if (!q.prepare(sql)) fail(q, sql);
    }
    for (size_t i = 0; i < values.size(); ++i) q.bindValue(int(i), values[i]);
    if (!q.exec()) {
        if (again) kept.erase(it);
        fail(q, sql);
    }
    disarm_timeout();
    // exec() keeps only statements that return no rows: a caller may still be reading the rows
    // of a query it was handed when it runs the same text again.
    if (!again && (read || !q.isSelect())) {
        if (kept_->size() >= kept_statements::limit) forget_kept();
        (read ? kept_->reads : kept_->writes).insert(sql, q);
    }
    return q;
    QT_WARNING_POP
}

QSqlQuery connection::kept_write(const QString& sql) {
    send_held();
    if (!kept_) kept_ = std::make_unique<kept_statements>();
    auto it = kept_->writes.find(sql);
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (it != kept_->writes.end()) return *it;
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) fail(q, sql);
    if (kept_->size() >= kept_statements::limit) forget_kept();
    kept_->writes.insert(sql, q);
    return q;
    QT_WARNING_POP
}

void* connection::sqlite_statement(const QSqlQuery& query, const QString& sql) {
    const QVariant h = query.result() ? query.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0 || !*static_cast<sqlite3_stmt* const*>(h.constData()))
        fail({}, QStringLiteral("no statement handle"), sql);
    return *static_cast<sqlite3_stmt* const*>(h.constData());
}

int connection::run_sqlite(void* stmt, const binds& values, const QString& sql) {
    auto* s = static_cast<sqlite3_stmt*>(stmt);
    auto* db = sqlite3_db_handle(s);
    // A kept statement the driver ran last is reset already; this makes sure of it.
    sqlite3_reset(s);
    // The UTF-8 copies of the bound texts, alive until the values are cleared.
    std::vector<QByteArray> texts;
    texts.reserve(values.size());
    auto give_up = [&](int rc) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        fail(QString::number(rc), text, sql);
    };
    for (size_t i = 0; i < values.size(); ++i) {
        const int rc = bind_sqlite_value(s, int(i) + 1, values[i], texts);
        if (rc != SQLITE_OK) give_up(rc);
    }
    arm_timeout();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) give_up(rc);
    disarm_timeout();
    const int changed = sqlite3_changes(db);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return changed;
}

void connection::forget_kept() {
    if (!kept_) return;
    kept_->reads.clear();
    kept_->writes.clear();
    kept_->rows.clear();
    if (!kept_->pg_rows.isEmpty()) {
        // Released on the server too. A release that fails (in a failed transaction) leaves a
        // statement no one runs again: every statement gets a name of its own.
        auto* pg = static_cast<PGconn*>(postgres_handle());
        for (const QByteArray& name : std::as_const(kept_->pg_rows))
            if (pg) PQclear(PQexec(pg, QByteArray("DEALLOCATE " + name).constData()));
        kept_->pg_rows.clear();
    }
}

namespace {

// The first word of a typed statement, upper-cased, after blanks, empty statements (";"),
// comments (block comments nest on PostgreSQL) and opening brackets.
QString first_word(const QString& sql) {
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        if (sql.at(i).isSpace() || sql.at(i) == QLatin1Char('(') || sql.at(i) == QLatin1Char(';')) {
            ++i;
        } else if (const int past = after_remark(sql, i, true); past != i) {
            i = past;
        } else {
            break;
        }
    }
    int j = i;
    while (j < n && (sql.at(j).isLetter() || sql.at(j) == QLatin1Char('_'))) ++j;
    return sql.mid(i, j - i).toUpper();
}

}  // namespace

int connection::exec_single(const QString& sql) {
    send_held();
    if (changes_schema(sql)) forget_kept();
    const QByteArray text = sql.toUtf8();
    if (kind() == backend::postgres) {
        auto* pg = static_cast<PGconn*>(postgres_handle());
        if (!pg) fail(QString(), QStringLiteral("no connection"), sql);
        // Nothing that ends or steps outside the caller's transaction, changes the session's
        // settings, or moves data between the server's files or programs and the database.
        static const QStringList kept_out = {
            QStringLiteral("BEGIN"),   QStringLiteral("START"),    QStringLiteral("COMMIT"),
            QStringLiteral("END"),     QStringLiteral("ROLLBACK"), QStringLiteral("ABORT"),
            QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE"), QStringLiteral("PREPARE"),
            QStringLiteral("SET"),     QStringLiteral("RESET"),    QStringLiteral("DISCARD"),
            QStringLiteral("COPY"),    QStringLiteral("DEALLOCATE")};
        if (kept_out.contains(first_word(sql)))
            fail(QString(), QStringLiteral("a statement that ends the transaction, changes the session or copies files may not be run here"), sql);
        // What a statement can still change from inside (a function called in it) that would act
        // on the program's later writes unseen: the session's settings (set_config as well as SET:
        // the search path, the time zone, the string rules, read-only), the schemas the search path
        // names that exist (a schema of the login's name would take the writes of its tables'
        // names), the locks the session holds past the statement, its temporary tables, and the
        // triggers (with their functions) and rules of the database, each by its identity and
        // definition, not by count, so that one swapped for another shows. Compared after it ran;
        // a change fails the statement, and its transaction takes the change back.
        const auto session_mark = [pg]() {
            PGresult* m = PQexec(
                pg,
                "SELECT md5((SELECT string_agg(name || '=' || setting, ',' ORDER BY name) FROM pg_settings)) || '|' || "
                "array_to_string(current_schemas(true), ',') || '|' || "
                "md5(coalesce((SELECT string_agg(classid::text || ':' || objid::text || ':' || objsubid::text || ':' || "
                "mode, ',' ORDER BY classid, objid, objsubid, mode) FROM pg_locks "
                "WHERE locktype = 'advisory' AND pid = pg_backend_pid()), '')) || '|' || "
                "md5(coalesce((SELECT string_agg(oid::text, ',' ORDER BY oid) FROM pg_class "
                "WHERE relnamespace = pg_my_temp_schema()), '')) || '|' || "
                "md5(coalesce((SELECT string_agg(t.oid::text || ':' || t.tgfoid::text || ':' || t.tgtype::text || ':' || "
                "t.tgenabled::text || ':' || md5(p.prosrc), ',' ORDER BY t.oid) FROM pg_trigger t "
                "JOIN pg_proc p ON p.oid = t.tgfoid WHERE NOT t.tgisinternal), '')) || '|' || "
                "md5(coalesce((SELECT string_agg(r.oid::text || ':' || r.ev_enabled::text || ':' || md5(r.ev_action::text), "
                "',' ORDER BY r.oid) FROM pg_rewrite r WHERE r.rulename <> '_RETURN'), ''))");
            const QByteArray mark = PQresultStatus(m) == PGRES_TUPLES_OK && PQntuples(m) == 1
                                        ? QByteArray(PQgetvalue(m, 0, 0))
                                        : QByteArray();
            PQclear(m);
            return mark;
        };
        const QByteArray before = session_mark();
        arm_timeout();
        // The extended protocol runs one statement: "cannot insert multiple commands" otherwise.
        PGresult* r = PQexecParams(pg, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            const QString code = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
            const QString why = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            PQclear(r);
            fail(code, why, sql);
        }
        // A read answers the rows it read in its tag; only a change counts.
        const bool reads = QByteArray(PQcmdStatus(r)).startsWith("SELECT");
        const int n = QByteArray(PQcmdTuples(r)).toInt();
        PQclear(r);
        disarm_timeout();
        if (session_mark() != before) {
            // A lock of the session outlives the rollback: the session holds none of its own while a
            // typed statement runs, so every one goes.
            PQclear(PQexec(pg, "SELECT pg_advisory_unlock_all()"));
            fail(QString(), QStringLiteral("a statement that changes the session's settings or search path, keeps a lock, makes temporary tables or changes triggers or rules may not be run here"), sql);
        }
        return reads ? 0 : n;
    }
    auto* db = static_cast<sqlite3*>(sqlite_handle());
    if (!db) fail(QString(), QStringLiteral("no connection"), sql);
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    arm_timeout();
    // Refused while the statement is prepared (and prepared again on a schema change): what ends
    // or steps outside the caller's transaction, another database file, a setting of the
    // connection and a loaded extension.
    const auto kept_in = [](void*, int action, const char* detail, const char*, const char*, const char*) {
        switch (action) {
            case SQLITE_TRANSACTION:
            case SQLITE_SAVEPOINT:
            case SQLITE_ATTACH:
            case SQLITE_DETACH:
            case SQLITE_PRAGMA:
            // A temporary table or view of a table's name would take the program's later writes.
            case SQLITE_CREATE_TEMP_TABLE:
            case SQLITE_CREATE_TEMP_VIEW:
            case SQLITE_CREATE_TEMP_TRIGGER:
            case SQLITE_CREATE_TEMP_INDEX:
            // Nor a trigger, which would act on the program's later writes unseen.
            case SQLITE_CREATE_TRIGGER:
                return SQLITE_DENY;
            case SQLITE_FUNCTION:
                return detail && qstricmp(detail, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
            default:
                return SQLITE_OK;
        }
    };
    struct authorizer_scope {
        sqlite3* db;
        ~authorizer_scope() { sqlite3_set_authorizer(db, nullptr, nullptr); }
    } scope{db};
    sqlite3_set_authorizer(db, +kept_in, nullptr);
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, &tail) != SQLITE_OK || !stmt) {
        const int code = sqlite3_errcode(db);
        const QString why = code == SQLITE_AUTH
                                ? QStringLiteral("a statement that ends the transaction, attaches a file or changes "
                                                 "a setting may not be run here")
                                : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        fail(QString::number(code), why.isEmpty() ? QStringLiteral("empty statement") : why, sql);
    }
    if (tail && !QByteArray(tail).trimmed().isEmpty() && QByteArray(tail).trimmed() != ";") {
        sqlite3_finalize(stmt);
        fail(QString(), QStringLiteral("only one statement may be run at a time"), sql);
    }
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    const bool reads = sqlite3_stmt_readonly(stmt) != 0;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) fail(QString::number(rc), QString::fromUtf8(sqlite3_errmsg(db)), sql);
    disarm_timeout();
    return reads ? 0 : sqlite3_changes(db);
}

int connection::exec_count(const QString& sql, const binds& values) {
    if (values.empty()) return exec(sql, values).numRowsAffected();
    QSqlQuery q = kept_query(true, sql, values);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

QVariant connection::scalar(const QString& sql, const binds& values) {
    // On PostgreSQL through the row reader, which sends the held writes in the same round trip.
    if (kind() == backend::postgres) {
        const row_set r = query(sql, values);
        return r.empty() ? QVariant() : r.value_at(0, 0);
    }
    QSqlQuery q = values.empty() ? exec(sql, values) : kept_query(true, sql, values);
    QVariant v;
    if (q.next())
        v = q.value(0);
    else if (q.lastError().isValid())
        fail(q, sql);
    q.finish();  // a kept statement left part-read would hold SQLite's read snapshot
    return v;
}

// On SQLite the same rows as the driver's path below, read straight from the library: a report that
// lists a year of documents reads hundreds of thousands of values, and the driver's copies of
// each row (its row cache, then the query's value, then the row set's) cost more than the
// statement itself. Values are bound and read exactly as the driver binds and reads them
// (sqlite_values.h); a statement run with values is kept prepared by its text, as the driver's
// reads are.
std::pair<QSqlQuery, bool> connection::kept_read(const QString& sql, const binds& values) {
    if (!sqlite_handle()) fail({}, QStringLiteral("no database handle"), sql);
    if (values.empty() && changes_schema(sql)) forget_kept();
    if (!kept_) kept_ = std::make_unique<kept_statements>();
    // The driver prepares the statement and keeps it (by its text, when it has values) and
    // finalises it when the handle closes; the rows are read by the caller, the driver's cursor
    // is never moved.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    auto it = values.empty() ? kept_->rows.end() : kept_->rows.find(sql);
    const bool again = it != kept_->rows.end();
    QSqlQuery q = again ? *it : QSqlQuery(db_);
    QT_WARNING_POP
    arm_timeout();
    if (!again) {
        q.setForwardOnly(true);
        if (!q.prepare(sql)) fail(q, sql);
    }
    return {q, again};
}

void connection::bind_read(void* stmt, const binds& values, std::vector<QByteArray>& texts, const QString& sql) {
    auto* s = static_cast<sqlite3_stmt*>(stmt);
    texts.reserve(values.size());
    if (sqlite3_bind_parameter_count(s) != int(values.size()))
        fail({}, QStringLiteral("Parameter count mismatch"), sql);
    for (size_t i = 0; i < values.size(); ++i) {
        const int rc = bind_sqlite_value(s, int(i) + 1, values[i], texts);
        if (rc != SQLITE_OK)
            fail(QString::number(rc), QString::fromUtf8(sqlite3_errmsg(static_cast<sqlite3*>(sqlite_handle()))), sql);
    }
}

row_set connection::query(const QString& sql, const binds& values, int room) {
    if (kind() == backend::sqlite) {
        auto* db = static_cast<sqlite3*>(sqlite_handle());
        auto [q, again] = kept_read(sql, values);
        auto* s = static_cast<sqlite3_stmt*>(sqlite_statement(q, sql));
        // The UTF-8 copies of the bound texts, alive until the guard below clears the values.
        std::vector<QByteArray> texts;
        // Reset and its values cleared on every way out (a text is bound without a copy).
        struct release {
            sqlite3_stmt* s;
            ~release() {
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
            }
        } guard{s};
        bind_read(s, values, texts, sql);
        const int count = sqlite3_column_count(s);
        QStringList cols;
        cols.reserve(count);
        for (int i = 0; i < count; ++i) cols << sqlite_column_name(s, i);
        std::vector<column_kind> kinds = sqlite_column_kinds(s);
        // A long result is made into rows a run of rows at a time on threads beside this one while
        // the statement goes on, each run's raw values let go once its rows are made: the whole
        // result is never held raw beside its rows. A few runs at most wait to be made.
        constexpr qsizetype run_rows = 8192;
        constexpr size_t runs_waiting = 4;
        auto make_run = [cols, count, room](const sqlite_rows& read) {
            row_set::filler into(count, room);
            std::vector<column_texts> texts_of(static_cast<size_t>(count));
            for (qsizetype row = 0; row < read.size(); ++row) {
                for (int i = 0; i < count; ++i) into.put(read.value(row, i, texts_of[size_t(i)]));
                into.end_row();
            }
            return into.done(cols);
        };
        std::deque<std::future<row_set>> making;
        row_set out(cols, {});
        auto run_of = [&](sqlite_rows&& read) {
            making.push_back(std::async(std::launch::async, [&make_run, r = std::move(read)] { return make_run(r); }));
            while (making.size() > runs_waiting) {
                out.append(making.front().get());
                making.pop_front();
            }
        };
        sqlite_rows read(count);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            read.add(s);
            if (read.size() == run_rows) {
                run_of(std::move(read));
                read = sqlite_rows(count);
            }
        }
        if (rc != SQLITE_DONE) fail(QString::number(rc), QString::fromUtf8(sqlite3_errmsg(db)), sql);
        disarm_timeout();
        sqlite3_reset(s);  // the values are copied out: the read's snapshot is let go at once
        if (!values.empty() && !again) {
            if (kept_->size() >= kept_statements::limit) forget_kept();
            kept_->rows.insert(sql, q);
        }
        while (!making.empty()) {
            out.append(making.front().get());
            making.pop_front();
        }
        // The last rows (a short result's all) in parts at once, with texts shared within the part.
        out.append(row_set::made_in_parts(cols, read.size(), room, [&](qsizetype from, qsizetype to, row_set::filler& into) {
            std::vector<column_texts> texts_of(static_cast<size_t>(count));
            for (qsizetype row = from; row < to; ++row) {
                for (int i = 0; i < count; ++i) into.put(read.value(row, i, texts_of[size_t(i)]));
                into.end_row();
            }
        }));
        out.set_kinds(std::move(kinds));
        out.remember_source(this, sql, values);
        return out;
    }
    return std::move(run_postgres({{sql, values}}, {}, room).front());
}

void connection::each_row(const QString& sql, const binds& values,
                          const std::function<void(const streamed_row&)>& each) {
    if (kind() != backend::sqlite) throw std::logic_error("each_row reads SQLite only");
    auto* db = static_cast<sqlite3*>(sqlite_handle());
    auto [q, again] = kept_read(sql, values);
    auto* s = static_cast<sqlite3_stmt*>(sqlite_statement(q, sql));
    std::vector<QByteArray> texts;
    struct release {
        connection* c;
        sqlite3_stmt* s;
        ~release() {
            c->disarm_timeout();
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } guard{this, s};
    bind_read(s, values, texts, sql);
    if (!values.empty() && !again) {
        if (kept_->size() >= kept_statements::limit) forget_kept();
        kept_->rows.insert(sql, q);
    }
    const streamed_row row(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) each(row);
    if (rc != SQLITE_DONE) fail(QString::number(rc), QString::fromUtf8(sqlite3_errmsg(db)), sql);
}

// On PostgreSQL the same rows as Qt's driver reads, taken from libpq's whole result on the
// driver's own connection: the driver reads a row set a row at a time (a result of its own for
// every row) and converts every value through its generic interface, which cost more than the
// statement itself for a year's documents. A statement with values is prepared on the server once
// per text (kept, as the driver's reads are) and run with the values the server reads from the
// driver's literals, so that it gets the same values either way. The held writes go in front of
// the reads, and `closing` after them, in the same round trip: the statements run one after
// another, and the server skips the rest after one fails.
std::vector<row_set> connection::run_postgres(const std::vector<std::pair<QString, binds>>& reads,
                                              const QString& closing, int room, const read_handler* each) {
    auto* pg = static_cast<PGconn*>(postgres_handle());
    const QString first_sql = !held_.empty() ? held_.front().first : !reads.empty() ? reads.front().first : closing;
    if (!pg) fail({}, QStringLiteral("no database handle"), first_sql);
    if (!kept_) kept_ = std::make_unique<kept_statements>();
    bool schema = false;
    for (const auto& [sql, values] : reads) schema = schema || (values.empty() && changes_schema(sql));
    // Reads held ahead go after these reads, in a round trip of reads that writes nothing.
    reads_ahead* const ahead =
        ahead_ && !reads.empty() && held_.empty() && closing.isEmpty() && ahead_->depth_ == depth_ && !schema ? ahead_
                                                                                                              : nullptr;
    const size_t ahead_count = ahead ? ahead->reads_.size() : 0;
    // The read `i` of this round trip: one of `reads`, then those held ahead.
    auto read_at = [&](size_t i) -> const std::pair<QString, binds>& {
        return i < reads.size() ? reads[i] : ahead->reads_[i - reads.size()];
    };
    // Released before this round trip names statements of its own.
    if (schema || kept_->size() + qsizetype(held_.size() + reads.size() + ahead_count) >= kept_statements::limit)
        forget_kept();
    // What this round trip runs, in order: for each statement the server answers, the text it
    // comes from, whether it is one of `reads`, and what is sent for it.
    struct part {
        const QString* sql;
        int read;                         // index in `reads`, or -1
        const binds* values = nullptr;    // a prepared statement's run: its values
        QByteArray name;                  // the prepared statement's name, when one is prepared or run
        QByteArray prepared;              // a statement prepared here: its text, placeholders numbered
    };
    std::vector<part> parts;
    QList<QString> named_now;  // texts prepared by this round trip
    const QSqlDriver& driver = *db_.driver();
    auto add = [&](const QString& sql, const binds& values, int read) {
        if (values.empty()) {
            parts.push_back({&sql, read, nullptr, {}, {}});
            return;
        }
        QByteArray name = kept_->pg_rows.value(sql);
        if (name.isEmpty()) {
            int count = 0;
            const QString numbered = numbered_placeholders(sql, count);
            if (count != int(values.size())) {
                for (const QString& named : std::as_const(named_now)) kept_->pg_rows.remove(named);
                fail({}, QStringLiteral("Parameter count mismatch"), sql);
            }
            name = "zavlin_rows_" + QByteArray::number(++kept_->pg_named);
            kept_->pg_rows.insert(sql, name);
            named_now << sql;
            parts.push_back({&sql, -1, nullptr, name, numbered.toUtf8()});
        }
        parts.push_back({&sql, read, &values, name, {}});
    };
    // The held writes leave the queue now: whatever happens to this round trip, they are not sent again.
    const std::vector<std::pair<QString, binds>> held = std::move(held_);
    held_.clear();
    begin_held_ = false;
    for (const auto& [sql, values] : held) add(sql, values, -1);
    for (size_t i = 0; i < reads.size() + ahead_count; ++i) add(read_at(i).first, read_at(i).second, int(i));
    if (!closing.isEmpty()) add(closing, {}, -1);
    auto forget_named_now = [&] {
        // A statement prepared by a failed round trip may not exist: its text is prepared again
        // under a new name next time.
        for (const QString& sql : std::as_const(named_now)) kept_->pg_rows.remove(sql);
    };

    // The statements go in one round trip, as a pipeline of the extended protocol: each
    // statement is prepared, bound to its values (sent as texts beside it) and run, and the
    // server sends a read's rows as it finds them. Written into one text of statements joined by
    // `;`, a prepared statement's run (EXECUTE) would first keep every row of its result on the
    // server and then send them: for a year's documents, a third of the time of the read. That
    // text is still sent where a value cannot go beside its statement (see pg_text_value), or
    // where a statement without values may hold more than one (the pipeline runs one per text).
    // The values' texts one after another in one buffer, each ended by the NUL that libpq reads
    // it to; where each starts (-1 for a null), pointed at once all are written.
    QByteArray texts;
    size_t bound = 0;
    for (const part& p : parts) bound += p.values ? p.values->size() : 0;
    texts.reserve(qsizetype(bound) * 12);
    std::vector<std::vector<qsizetype>> starts(parts.size());
    std::vector<std::vector<const char*>> given(parts.size());
    bool piped = true;
    for (size_t k = 0; k < parts.size() && piped; ++k) {
        const part& p = parts[k];
        if (!p.values) {
            piped = !p.sql->contains(u';');
            continue;
        }
        starts[k].resize(p.values->size());
        for (size_t i = 0; i < p.values->size() && piped; ++i) {
            bool null = false;
            const qsizetype start = texts.size();
            piped = pg_text_value(driver, (*p.values)[i], texts, null);
            if (null) {
                starts[k][i] = -1;
            } else {
                texts += '\0';
                starts[k][i] = start;
            }
        }
    }
    for (size_t k = 0; k < parts.size() && piped; ++k) {
        given[k].reserve(starts[k].size());
        for (const qsizetype start : starts[k]) given[k].push_back(start < 0 ? nullptr : texts.constData() + start);
    }

    // A result the driver left unread would refuse the query; libpq's PQexec drops it the same way.
    while (PGresult* left = PQgetResult(pg)) PQclear(left);
    // One read of a statement prepared before, with nothing held and nothing closing: its run goes
    // alone, outside a pipeline. A pipeline costs it an empty statement in front (below) and the
    // server a statement more to answer, on the small look-ups a screen asks one at a time.
    // Outside a pipeline libpq clears the driver's single-row mode itself for every new statement.
    const bool alone = piped && parts.size() == 1 && parts.front().values && parts.front().read == 0;
    piped = piped && !alone && PQenterPipelineMode(pg) == 1;
    // Leaves pipeline mode on every way out, once the server has answered all that was sent.
    struct pipeline {
        PGconn* pg;
        bool on;
        bool synced = false;  // the end of the pipeline is sent
        void finish() {
            if (!on) return;
            if (!synced && PQpipelineSync(pg) == 1) synced = true;
            int nothing = 0;
            while (synced && nothing < 2) {
                PGresult* r = PQgetResult(pg);
                if (!r) {
                    ++nothing;
                    continue;
                }
                nothing = 0;
                const bool end = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
                PQclear(r);
                if (end) break;
            }
            PQexitPipelineMode(pg);
            on = false;
        }
        ~pipeline() { finish(); }
    } pipe{pg, piped};
    if (piped) {
        // First an empty statement: Qt's driver leaves libpq's single-row mode set after each of
        // its reads, and libpq then gives the first statement of a pipeline its rows one result
        // at a time. The empty statement takes that mode; it answers with no rows.
        bool sent = PQsendQueryParams(pg, "", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        for (size_t k = 0; k < parts.size() && sent; ++k) {
            const part& p = parts[k];
            if (!p.prepared.isEmpty())
                sent = PQsendPrepare(pg, p.name.constData(), p.prepared.constData(), 0, nullptr) == 1;
            else if (p.values)
                sent = PQsendQueryPrepared(pg, p.name.constData(), int(given[k].size()), given[k].data(), nullptr,
                                           nullptr, 0) == 1;
            else
                sent = PQsendQueryParams(pg, p.sql->toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) ==
                       1;
            // A read handed on as soon as it is read: the server sends its rows at once rather
            // than with the answers of the statements after it.
            if (sent && each && p.read >= 0 && size_t(p.read) < reads.size() && k + 1 < parts.size())
                sent = PQsendFlushRequest(pg) == 1;
        }
        sent = sent && PQpipelineSync(pg) == 1;
        if (!sent) {
            const QString message = QString::fromUtf8(PQerrorMessage(pg));
            pipe.finish();
            forget_named_now();
            fail({}, message, first_sql);
        }
        pipe.synced = true;
    } else if (alone) {
        const part& p = parts.front();
        if (PQsendQueryPrepared(pg, p.name.constData(), int(given.front().size()), given.front().data(), nullptr,
                                nullptr, 0) != 1)
            fail({}, QString::fromUtf8(PQerrorMessage(pg)), first_sql);
        PQsetSingleRowMode(pg);
    } else {
        QByteArray text;
        for (const part& p : parts) {
            if (!text.isEmpty()) text += "; ";
            if (!p.prepared.isEmpty()) {
                text += "PREPARE " + p.name + " AS " + p.prepared;
            } else if (p.values) {
                QString literals;
                for (const QVariant& v : *p.values) {
                    if (!literals.isEmpty()) literals += QStringLiteral(", ");
                    literals += pg_literal(driver, v);
                }
                text += "EXECUTE " + p.name + " (" + literals.toUtf8() + ")";
            } else {
                text += p.sql->toUtf8();
            }
        }
        if (!PQsendQuery(pg, text.constData())) {
            forget_named_now();
            fail({}, QString::fromUtf8(PQerrorMessage(pg)), first_sql);
        }
    }
    await_answer(pg);
    // The whole result of each statement is read at once: a failure is an error, never a shortened list.
    std::vector<PGresult*> got(reads.size() + ahead_count, nullptr);
    // Each read's rows, made as soon as its result has come, while the server runs the statements
    // after it.
    std::vector<row_set> made(reads.size() + ahead_count);
    const QSql::NumericalPrecisionPolicy precision = db_.numericalPrecisionPolicy();
    // A read whose rows come one by one (libpq's single-row mode, asked for each read of a
    // pipeline as its answer begins): each row is made as it comes and its result let go, so a
    // long read never holds the server's whole answer beside its rows.
    struct coming {
        QStringList cols;
        std::vector<pg_kind> kinds;
        std::vector<column_kind> declared;
        std::vector<column_texts> texts;
        std::optional<row_set::filler> into;
    };
    std::vector<coming> streams(reads.size() + ahead_count);
    auto add_coming = [&](coming& c, const PGresult* res) {
        const int count = PQnfields(res);
        if (!c.into) {
            for (int i = 0; i < count; ++i) {
                c.cols << QString::fromUtf8(PQfname(res, i));
                c.kinds.push_back(pg_kind_of(PQftype(res, i)));
                c.declared.push_back(pg_column_kind(res, i));
            }
            c.texts.resize(size_t(count));
            c.into.emplace(count, room);
        }
        for (int i = 0; i < count; ++i)
            c.into->put(pg_value(res, 0, i, c.kinds[size_t(i)], precision, c.texts[size_t(i)]));
        c.into->end_row();
    };
    auto make = [&](const PGresult* res) {
        const int count = PQnfields(res), size = PQntuples(res);
        QStringList cols;
        cols.reserve(count);
        std::vector<pg_kind> kinds;
        std::vector<column_kind> declared;
        for (int i = 0; i < count; ++i) {
            cols << QString::fromUtf8(PQfname(res, i));
            kinds.push_back(pg_kind_of(PQftype(res, i)));
            declared.push_back(pg_column_kind(res, i));
        }
        // The result is only read from here on: a large one is converted in parts at once, each
        // part into its own rows, with texts shared within the part.
        row_set out = row_set::made_in_parts(cols, size, room, [&](qsizetype from, qsizetype to, row_set::filler& into) {
            std::vector<column_texts> texts_of(static_cast<size_t>(count));
            for (qsizetype row = from; row < to; ++row) {
                for (int i = 0; i < count; ++i)
                    into.put(pg_value(res, int(row), i, kinds[size_t(i)], precision, texts_of[size_t(i)]));
                into.end_row();
            }
        });
        out.set_kinds(std::move(declared));
        return out;
    };
    std::vector<char> answered_read(got.size(), 0);  // a read whose answer has come
    struct results {
        std::vector<PGresult*>& r;
        ~results() {
            for (PGresult* p : r) PQclear(p);
        }
    } release{got};
    PGresult* error = nullptr;
    const QString* error_sql = &first_sql;
    std::exception_ptr handling;  // what a call of `each` threw; no call is made after it
    size_t at = 0;
    // Result `r` of the statement `at`: kept when it is a read's, the first failure kept apart.
    auto take = [&](PGresult* r) {
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_SINGLE_TUPLE) {
            if (!error && at < parts.size() && parts[at].read >= 0) add_coming(streams[size_t(parts[at].read)], r);
            PQclear(r);
            return;
        }
        const bool ok = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
        if (!ok && !error) {
            error = r;
            if (at < parts.size()) error_sql = parts[at].sql;
        } else if (ok && at < parts.size() && parts[at].read >= 0 && !answered_read[size_t(parts[at].read)]) {
            got[size_t(parts[at].read)] = r;
            answered_read[size_t(parts[at].read)] = 1;
            if (!error) {
                const size_t read = size_t(parts[at].read);
                coming& c = streams[read];
                if (c.into) {
                    made[read] = c.into->done(std::move(c.cols));
                    made[read].set_kinds(std::move(c.declared));
                    c = coming();
                } else {
                    made[read] = make(r);
                }
                // The server's answer is let go once its rows are made, not held beside them
                // while the statements after it come.
                PQclear(r);
                got[read] = nullptr;
                made[read].remember_source(this, read_at(read).first, read_at(read).second);
                if (each && !handling && read < reads.size()) {
                    try {
                        (*each)(read, made[read]);
                    } catch (...) {
                        handling = std::current_exception();
                    }
                }
            }
        } else if (r != error) {
            PQclear(r);
        }
    };
    bool answered = true;
    if (piped) {
        // Each statement's results end with no result; the end of the pipeline comes last. Two
        // in a row mean the connection is gone.
        answered = false;
        int nothing = 0;
        bool opening = true;  // the empty statement's answer comes first
        while (nothing < 2) {
            PGresult* r = PQgetResult(pg);
            if (!r) {
                ++nothing;
                if (!opening) ++at;
                opening = false;
                // The next statement's answer begins: a read's rows are asked for one by one.
                if (nothing == 1 && at < parts.size() && parts[at].read >= 0) PQsetSingleRowMode(pg);
                continue;
            }
            nothing = 0;
            if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                answered = true;
                break;
            }
            if (opening)
                PQclear(r);
            else
                take(r);
        }
        // Left once all is answered; otherwise on the way out, after what is left is read.
        if (answered) {
            PQexitPipelineMode(pg);
            pipe.on = false;
        }
    } else {
        while (PGresult* r = PQgetResult(pg)) {
            const bool row = PQresultStatus(r) == PGRES_SINGLE_TUPLE;  // more of the same answer
            take(r);
            if (!row) ++at;
        }
    }
    if (error || at != parts.size() || !answered) {
        forget_named_now();
        const QString code = error ? QString::fromLatin1(PQresultErrorField(error, PG_DIAG_SQLSTATE)) : QString();
        QString message = QString::fromUtf8(error ? PQresultErrorMessage(error) : PQerrorMessage(pg));
        if (error) PQclear(error);
        if (!code.isEmpty()) message += QStringLiteral("(%1)").arg(code);
        const QString failed_sql = *error_sql;
        fail(code, message, failed_sql);
    }
    if (ahead) {
        ahead->rows_.assign(std::make_move_iterator(made.begin() + std::ptrdiff_t(reads.size())),
                            std::make_move_iterator(made.end()));
        ahead->read_ = true;
        ahead_ = nullptr;
    }
    if (handling) std::rethrow_exception(handling);
    std::vector<row_set> out;
    out.reserve(reads.size());
    for (size_t i = 0; i < reads.size(); ++i) out.push_back(std::move(made[i]));
    return out;
}

std::vector<row_set> connection::query_all(const std::vector<std::pair<QString, binds>>& reads, int room) {
    if (kind() == backend::postgres) return run_postgres(reads, {}, room);
    std::vector<row_set> out;
    out.reserve(reads.size());
    for (const auto& [sql, values] : reads) out.push_back(query(sql, values, room));
    return out;
}

reads_ahead::reads_ahead(connection& c, std::vector<std::pair<QString, binds>> reads)
    : c_(c), reads_(std::move(reads)), depth_(c.depth_) {
    // One set of reads is held at a time: a newer one takes the place of an older one, which
    // reads its rows itself.
    if (c_.kind() == backend::postgres && !reads_.empty()) c_.ahead_ = this;
}

reads_ahead::~reads_ahead() {
    if (c_.ahead_ == this) c_.ahead_ = nullptr;
}

std::vector<row_set> reads_ahead::take() {
    if (c_.ahead_ == this) c_.ahead_ = nullptr;
    if (read_) {
        read_ = false;
        return std::move(rows_);
    }
    return c_.query_all(reads_);
}

std::vector<row_set> query_all_handed_on(connection& c, const std::vector<std::pair<QString, binds>>& reads,
                                         const read_handler& each, int room) {
    if (c.kind() == backend::postgres) return c.run_postgres(reads, {}, room, &each);
    // As on PostgreSQL: every read runs, and what the handling threw comes out after them.
    std::vector<row_set> out;
    out.reserve(reads.size());
    std::exception_ptr handling;
    for (size_t k = 0; k < reads.size(); ++k) {
        out.push_back(c.query(reads[k].first, reads[k].second, room));
        if (handling) continue;
        try {
            each(k, out.back());
        } catch (...) {
            handling = std::current_exception();
        }
    }
    if (handling) std::rethrow_exception(handling);
    return out;
}

void connection::exec_later(const QString& sql, const binds& values) {
    if (kind() == backend::sqlite || depth_ == 0) {
        exec(sql, values);
        return;
    }
    held_.emplace_back(sql, values);
    // A batch of any size (an import of thousands of rows) holds a bounded share of its rows:
    // past this, what is held goes now, in a round trip of its own, and a failure among it throws
    // from here.
    size_t held_values = 0;
    for (const auto& [unused, v] : held_) held_values += v.size();
    if (held_.size() >= held_statements_limit || held_values >= held_values_limit) send_held();
}

void connection::send_held() {
    if (held_.empty()) return;
    if (held_.size() == 1) {
        // One write alone costs its round trip either way; through the driver it stays prepared
        // with the driver's other statements.
        const std::pair<QString, binds> one = std::move(held_.front());
        held_.clear();
        begin_held_ = false;
        exec(one.first, one.second);
        return;
    }
    run_postgres({});
}

void connection::exec_closing(const QString& sql) {
    if (held_.empty()) {
        exec(sql);
        return;
    }
    run_postgres({}, sql);
}

void connection::exec_script(const QString& script) {
    QString current;
    const auto lines = script.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        current += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            const QString stmt = current.trimmed();
            if (!stmt.isEmpty() && stmt != QLatin1String(";")) exec(stmt);
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty()) exec(current.trimmed());
}

bool connection::table_exists(const QString& table) {
    const QString name = table.toLower();
    // A server keeps hundreds of relations: one under its own lower-case name is found by the
    // catalogue's name index instead of a read of them all (a catalogue scan, on every print).
    // Any other answer, a table whose name was quoted in mixed case among them, comes from the list.
    if (kind() == backend::postgres && !name.isEmpty()) {
        const row_set found = query(
            QStringLiteral("SELECT 1 FROM pg_class c WHERE c.relname = ? AND c.relkind IN ('r','v','m','p','f') AND "
                           "(c.relnamespace = pg_my_temp_schema() OR c.relnamespace = "
                           "(SELECT n.oid FROM pg_namespace n WHERE n.nspname = current_schema()))"),
            {name});
        if (!found.empty()) return true;
    }
    return dialect_->relations(*this).contains(name);
}

bool connection::column_exists(const QString& table, const QString& column) {
    return dialect_->columns(*this, table).contains(column.toLower());
}

}  // namespace db
