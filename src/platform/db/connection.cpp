#include "platform/db/connection.h"

#include "platform/db/row_set.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

namespace db {

namespace {

QAtomicInt connection_counter;

QString unique_name() { return QStringLiteral("zavlin_%1").arg(connection_counter.fetchAndAddRelaxed(1)); }

bool is_sqlite_file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (f.size() == 0) return true;  // an empty file becomes a database on first write
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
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

connection::connection(const connection_params& params)
    : params_(params), name_(unique_name()), dialect_(dialect::make(params.kind)) {}

connection::~connection() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

std::unique_ptr<connection> connection::open(const connection_params& params) {
    std::unique_ptr<connection> c(new connection(params));
    if (params.kind == backend::sqlite) {
        const QString path = params.sqlite_path();
        const QFileInfo info(path);
        if (!info.exists() && !params.create_if_missing)
            throw db_error(QStringLiteral("پایگاه داده این سال مالی وجود ندارد: %1").arg(info.fileName()));
        if (info.exists() && !is_sqlite_file(path))
            throw db_error(QStringLiteral("فایل %1 پایگاه داده معتبر نیست.").arg(info.fileName()));
        if (!info.exists()) QDir().mkpath(info.absolutePath());
        c->db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->name_);
        c->db_.setDatabaseName(path);
        c->db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(params.timeout_seconds * 1000));
        if (!c->db_.open())
            throw db_error(QStringLiteral("پایگاه داده باز نشد: %1").arg(info.fileName()), c->db_.lastError().text());
    } else {
        c->db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), c->name_);
        c->db_.setHostName(params.host);
        c->db_.setPort(params.port);
        c->db_.setDatabaseName(params.database);
        c->db_.setUserName(params.login);
        c->db_.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(qBound(2, params.timeout_seconds, 60)));
        bool ok = c->db_.open(params.login, params.password);
        if (!ok && !params.password_alt.isEmpty()) ok = c->db_.open(params.login, params.password_alt);
        if (!ok) {
            const QString native = c->db_.lastError().text();
            if (native.contains(QStringLiteral("does not exist")))
                throw db_error(QStringLiteral("پایگاه داده این سال مالی وجود ندارد: %1").arg(params.database), native);
            if (native.contains(QStringLiteral("password")) || native.contains(QStringLiteral("authentication")))
                throw db_error(QStringLiteral("سرور نام کاربر یا رمز عبور را نپذیرفت."), native);
            throw db_error(QStringLiteral("ارتباط با سرور %1 برقرار نشد.").arg(params.host), native);
        }
    }
    c->prepare_session();
    return c;
}

void connection::prepare_session() {
    if (kind() == backend::sqlite) {
        // A file that merely looks like SQLite fails here rather than in the middle of a save.
        QSqlQuery q(db_);
        if (!q.exec(QStringLiteral("PRAGMA schema_version")))
            throw db_error(QStringLiteral("فایل %1 پایگاه داده معتبر نیست.").arg(QFileInfo(params_.sqlite_path()).fileName()),
                           q.lastError().text());
        q.finish();
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    } else {
        exec(QStringLiteral("SET client_encoding TO 'UTF8'"));
        set_timeout(params_.timeout_seconds);
    }
}

void connection::set_timeout(int seconds) {
    params_.timeout_seconds = seconds;
    if (kind() == backend::postgres)
        exec(QStringLiteral("SET statement_timeout = %1").arg(qMax(0, seconds) * 1000));
    // SQLite waits for locks up to the busy time-out set when it was opened.
}

void throw_query_error(const QSqlQuery& query, const QString& sql) {
    const QSqlError e = query.lastError();
    QString native = e.text();
    if (!e.nativeErrorCode().isEmpty()) native = e.nativeErrorCode() + QStringLiteral(": ") + native;
    throw db_error(QStringLiteral("خطا در اجرای دستور پایگاه داده."), native, sql);
}

QSqlQuery connection::exec(const QString& sql, const binds& values) {
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (values.empty()) {
        if (!q.exec(sql)) throw_query_error(q, sql);
        return q;
    }
    if (!q.prepare(sql)) throw_query_error(q, sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) throw_query_error(q, sql);
    return q;
}

int connection::exec_count(const QString& sql, const binds& values) { return exec(sql, values).numRowsAffected(); }

QVariant connection::scalar(const QString& sql, const binds& values) {
    QSqlQuery q = exec(sql, values);
    if (q.next()) return q.value(0);
    return {};
}

row_set connection::query(const QString& sql, const binds& values) {
    QSqlQuery q = exec(sql, values);
    const QSqlRecord rec = q.record();
    QStringList cols;
    cols.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i) cols << rec.fieldName(i);
    std::vector<QVector<QVariant>> rows;
    while (q.next()) {
        QVector<QVariant> r(rec.count());
        for (int i = 0; i < rec.count(); ++i) r[i] = q.value(i);
        rows.push_back(std::move(r));
    }
    row_set rs(cols, std::move(rows));
    rs.remember_source(this, sql, values);
    return rs;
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

bool connection::table_exists(const QString& table) { return dialect_->relations(*this).contains(table.toLower()); }

bool connection::column_exists(const QString& table, const QString& column) {
    return dialect_->columns(*this, table).contains(column.toLower());
}

}  // namespace db
