#include "schema/admin/database_backup.h"

#include <sqlite3.h>
#include <zlib.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDriver>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>

#include "platform/db/db_error.h"

namespace schema::admin {

namespace {

[[noreturn]] void fail(const QString& message, const QString& native = {}) {
    throw db::db_error(message, native);
}

const QString stage_copy = QStringLiteral("پشتيباني");
const QString stage_files = QStringLiteral("ايجاد فايلهاي پشتيبان");
const QString stage_check = QStringLiteral("کنترل پشتيبان");
const QString stage_restore = QStringLiteral("بازيابي");

void report(const stage_progress& p, const QString& stage, qint64 done, qint64 total) {
    if (!p) return;
    const int percent = total > 0 ? int(std::min<qint64>(100, done * 100 / total)) : 100;
    p(stage, percent);
}

// A private working folder (owner-only) in the user's temporary folder, removed afterwards.
std::unique_ptr<QTemporaryDir> work_folder() {
    auto dir = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("zavlin-backup-XXXXXX")));
    if (!dir->isValid()) fail(QStringLiteral(" پوشه موقت پشتيبان ايجاد نشد "), dir->errorString());
    QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

// zlib streams between two files: compression on backup, expansion on restore.
void deflate_file(const QString& from, const QString& to) {
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral(" فشرده سازي پشتيبان انجام نشد "), in.errorString() + out.errorString());
    z_stream z{};
    if (deflateInit(&z, 1) != Z_OK) fail(QStringLiteral(" فشرده سازي پشتيبان انجام نشد "));
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    bool ok = true;
    for (bool end = false; ok && !end;) {
        QByteArray data = in.read(1 << 20);
        end = data.isEmpty();
        z.next_in = reinterpret_cast<Bytef*>(data.data());
        z.avail_in = uInt(data.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = uInt(buffer.size());
            if (deflate(&z, end ? Z_FINISH : Z_NO_FLUSH) == Z_STREAM_ERROR) ok = false;
            const qint64 have = buffer.size() - z.avail_out;
            if (out.write(buffer.constData(), have) != have) ok = false;
        } while (ok && z.avail_out == 0);
    }
    deflateEnd(&z);
    if (!ok || !out.flush()) fail(QStringLiteral(" فشرده سازي پشتيبان انجام نشد "), out.errorString());
}

void inflate_file(const QString& from, const QString& to) {
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral(" باز کردن فايل فشرده پشتيبان انجام نشد "), in.errorString() + out.errorString());
    z_stream z{};
    if (inflateInit(&z) != Z_OK) fail(QStringLiteral(" باز کردن فايل فشرده پشتيبان انجام نشد "));
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        QByteArray data = in.read(1 << 20);
        if (data.isEmpty()) break;
        z.next_in = reinterpret_cast<Bytef*>(data.data());
        z.avail_in = uInt(data.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = uInt(buffer.size());
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
                inflateEnd(&z);
                fail(QStringLiteral(" فايل فشرده پشتيبان خراب است "));
            }
            const qint64 have = buffer.size() - z.avail_out;
            out.write(buffer.constData(), have);
        } while (z.avail_out == 0 && rc != Z_STREAM_END);
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END || !out.flush()) fail(QStringLiteral(" فايل فشرده پشتيبان کامل نيست "));
}

sqlite3* sqlite_of(db::connection& c) {
    const QVariant v = c.handle().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) fail(QStringLiteral(" اتصال پايگاه داده SQLite نيست "));
    sqlite3* h = *static_cast<sqlite3* const*>(v.constData());
    if (!h) fail(QStringLiteral(" اتصال پايگاه داده بسته است "));
    return h;
}

// Copies the open database into `path` with the online backup, in steps, so that progress can
// be shown and other clients' writes are not held up for the whole copy.
void sqlite_copy(sqlite3* source, const QString& path, const stage_progress& progress) {
    sqlite3* dest = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const QString why = dest ? QString::fromUtf8(sqlite3_errmsg(dest)) : QString();
        sqlite3_close(dest);
        fail(QStringLiteral(" فايل موقت پشتيبان ايجاد نشد "), why);
    }
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", source, "main");
    if (!b) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(dest));
        sqlite3_close(dest);
        fail(QStringLiteral(" عمل پشتيباني آغاز نشد "), why);
    }
    int rc = SQLITE_OK;
    try {
        while (true) {
            rc = sqlite3_backup_step(b, 2048);
            report(progress, stage_copy, sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b),
                   sqlite3_backup_pagecount(b));
            if (rc == SQLITE_DONE) break;
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                QThread::msleep(20);
                continue;
            }
            if (rc != SQLITE_OK) break;
        }
    } catch (...) {
        // Stopped from the progress report: the copy lets go of the open database at once.
        sqlite3_backup_finish(b);
        sqlite3_close(dest);
        throw;
    }
    sqlite3_backup_finish(b);
    QString why;
    if (rc == SQLITE_DONE) {
        // The copy stands alone: no write-ahead log beside it.
        char* err = nullptr;
        if (sqlite3_exec(dest, "PRAGMA journal_mode=DELETE", nullptr, nullptr, &err) != SQLITE_OK) {
            why = QString::fromUtf8(err ? err : "");
            rc = SQLITE_ERROR;
        }
        sqlite3_free(err);
    } else {
        why = QString::fromUtf8(sqlite3_errstr(rc));
    }
    sqlite3_close(dest);
    if (rc != SQLITE_DONE) fail(QStringLiteral(" عمل پشتيباني از اطلاعات انجام نشد "), why);
}

// SQLite's own check of a database file: the full integrity check, or the quick one (pages and
// records, not the agreement of indexes with their tables).
void sqlite_check(const QString& path, bool quick = false) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        fail(QStringLiteral(" فايل پشتيبان بانک اطلاعاتي سالم نيست "));
    }
    // A larger page cache and memory-mapped reads: the check visits the pages of every index.
    sqlite3_exec(h, "PRAGMA cache_size=-131072; PRAGMA mmap_size=1073741824", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    QString result;
    if (sqlite3_prepare_v2(h, quick ? "PRAGMA quick_check" : "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(h);
    if (result != QStringLiteral("ok")) fail(QStringLiteral(" فايل پشتيبان بانک اطلاعاتي سالم نيست "), result);
}

struct pg_login {
    QString host;
    int port = 5432;
    QString user;
    QStringList passwords;  // tried in order
    QString database;
};

pg_login login_of(const db::connection_params& p) {
    pg_login l{p.host, p.port, p.login, {}, p.database};
    l.passwords << p.password;
    if (!p.password_alt.isEmpty()) l.passwords << p.password_alt;
    return l;
}

QStringList connection_args(const pg_login& l) {
    QStringList a;
    if (!l.host.isEmpty()) a << QStringLiteral("--host=") + l.host;
    a << QStringLiteral("--port=") + QString::number(l.port) << QStringLiteral("--username=") + l.user
      << QStringLiteral("--no-password");
    return a;
}

// A line of a PostgreSQL password file that matches every server: the password with its ":"
// and "\" escaped.
QByteArray passfile_line(const QString& password) {
    QString p = password;
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    p.replace(QLatin1Char(':'), QStringLiteral("\\:"));
    return QByteArrayLiteral("*:*:*:*:") + p.toUtf8() + '\n';
}

// Runs a PostgreSQL client tool. The password reaches it through a password file of its own,
// readable by the owner only and removed when the tool ends, never through the environment
// (which other users' process listings may show). `tick` is called while it runs. Returns the
// tool's error output when it failed, an empty text when it succeeded.
QString run_tool(const QString& tool, const QStringList& args, const QString& password,
                 const std::function<void()>& tick) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGPASSWORD"));
    env.remove(QStringLiteral("PGPASSFILE"));
    QTemporaryFile passfile(QDir(QDir::tempPath()).filePath(QStringLiteral("zavlin-pgpass-XXXXXX")));
    if (!password.isEmpty()) {
        const QByteArray line = passfile_line(password);
        if (!passfile.open() || !passfile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            passfile.write(line) != line.size() || !passfile.flush())
            return QStringLiteral("the password file could not be written");
        env.insert(QStringLiteral("PGPASSFILE"), passfile.fileName());
    }
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("30"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(tool, args);
    if (!p.waitForStarted(30000)) return QStringLiteral("%1 could not be started").arg(QFileInfo(tool).fileName());
    wait_for_tool(p, tick);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return err.isEmpty() ? QStringLiteral("exit code %1").arg(p.exitCode()) : err;
    return {};
}

bool is_login_failure(const QString& err) {
    return err.contains(QStringLiteral("password authentication failed")) ||
           err.contains(QStringLiteral("no password supplied"));
}

QString run_with_login(const QString& tool, const QStringList& args, const pg_login& l,
                       const std::function<void()>& tick) {
    QString err;
    for (const QString& pw : l.passwords) {
        err = run_tool(tool, args, pw, tick);
        if (err.isEmpty() || !is_login_failure(err)) return err;
    }
    return err;
}

QString required_tool(const QString& name) {
    const QString t = postgres_tool(name);
    if (t.isEmpty()) fail(QStringLiteral(" برنامه %1 روي اين رايانه نصب نشده است ").arg(name));
    return t;
}

// pg_dump's custom archive of the database into `path`.
void pg_dump_into(db::connection& c, const QString& path, bool compress, const stage_progress& progress) {
    const QString tool = required_tool(QStringLiteral("pg_dump"));
    const qint64 size = c.scalar(QStringLiteral("SELECT pg_database_size(current_database())")).toLongLong();
    pg_login l = login_of(c.params());
    // The credentials the session connection actually opened with come first.
    if (!c.handle().password().isEmpty()) l.passwords.prepend(c.handle().password());
    QStringList args = connection_args(l);
    args << QStringLiteral("--format=custom") << QStringLiteral("--compress=%1").arg(compress ? 6 : 0)
         << QStringLiteral("--file=") + path << QStringLiteral("--dbname=") + l.database;
    const QString err = run_with_login(tool, args, l, [&] {
        // The archive is smaller than the database; the bar stops short of the end until done.
        report(progress, stage_copy, std::min<qint64>(QFileInfo(path).size(), size * 95 / 100), size);
    });
    if (!err.isEmpty()) fail(QStringLiteral(" عمل پشتيباني از اطلاعات انجام نشد "), err);
    report(progress, stage_copy, 1, 1);
}

void pg_check(const QString& archive) {
    const QString tool = required_tool(QStringLiteral("pg_restore"));
    const QString err = run_tool(tool, {QStringLiteral("--list"), archive}, QString(), {});
    if (!err.isEmpty()) fail(QStringLiteral(" فايل پشتيبان بانک اطلاعاتي سالم نيست "), err);
}

// Joins the files into `dir` and returns the path of the stream (expanded when compressed).
QString joined_stream(const QStringList& files, const QTemporaryDir& dir, stripe_set_info& info,
                      const stage_progress& progress) {
    const QString joined = dir.filePath(QStringLiteral("stream"));
    info = read_stripes(files, joined, [&](qint64 d, qint64 t) { report(progress, stage_check, d, t); });
    if (!info.compressed) return joined;
    const QString expanded = dir.filePath(QStringLiteral("stream.db"));
    inflate_file(joined, expanded);
    QFile::remove(joined);
    return expanded;
}

}  // namespace

void wait_for_tool(QProcess& p, const std::function<void()>& tick, int step_ms) {
    // The first tick comes as the tool starts, so that every run reports while the tool works
    // (a stop there ends it), however quickly it then ends. `tick` may run the event loop, which
    // can see the tool end first; waitForFinished then answers false for ever, so the state is
    // what ends the wait.
    if (tick && p.state() != QProcess::NotRunning) tick();
    while (p.state() != QProcess::NotRunning && !p.waitForFinished(step_ms))
        if (tick) tick();
}

QString postgres_tool(const QString& name) {
    QString t = QStandardPaths::findExecutable(name);
    if (t.isEmpty()) {
        const QDir root(QStringLiteral("/usr/lib/postgresql"));
        for (const QString& v : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed)) {
            const QString candidate = root.filePath(v + QStringLiteral("/bin/") + name);
            if (QFileInfo(candidate).isExecutable()) return candidate;
        }
    }
    return t;
}

backup_outcome backup_database(db::connection& c, const backup_request& request, const stage_progress& reports) {
    // Every report of the run is also where it looks at the time-out; a run past it stops there,
    // as a stop from the progress window does.
    const stage_progress progress = [&](const QString& stage, int percent) {
        if (request.deadline.hasExpired())
            fail(QStringLiteral(" عمل پشتيباني از اطلاعات انجام نشد "), QStringLiteral("time-out"));
        if (reports) reports(stage, percent);
    };
    if (request.files.isEmpty() || request.files.size() > 10) fail(QStringLiteral(" تعداد قطعه بايد بين 1 و 10 باشد "));
    if (!request.overwrite)
        for (const QString& f : request.files)
            if (QFileInfo::exists(f))
                fail(QStringLiteral(" فايل %1 در مسير مشخص شده وجود دارد ").arg(QFileInfo(f).fileName()));
    const QDir folder = QFileInfo(request.files.first()).absoluteDir();
    if (!folder.exists()) fail(QStringLiteral(" مسير %1 وجود ندارد ").arg(QDir::toNativeSeparators(folder.path())));

    const auto dir = work_folder();
    backup_outcome out;
    stripe_set_info info;
    info.created = request.created;
    QString stream;
    if (c.kind() == db::backend::sqlite) {
        info.backend = QStringLiteral("sqlite");
        info.database = QFileInfo(c.params().sqlite_path()).completeBaseName();
        const QString copy = dir->filePath(QStringLiteral("copy.db"));
        sqlite_copy(sqlite_of(c), copy, progress);
        report(progress, stage_check, 0, 100);
        out.database_bytes = QFileInfo(copy).size();
        // The integrity check of the copy runs beside its compression; both only read it.
        auto check = std::async(std::launch::async, [copy] { sqlite_check(copy); });
        stream = copy;
        if (request.compress) {
            stream = dir->filePath(QStringLiteral("copy.z"));
            deflate_file(copy, stream);
            info.compressed = true;
        }
        check.get();
        if (request.compress) QFile::remove(copy);
    } else {
        info.backend = QStringLiteral("postgres");
        info.database = c.params().database;
        stream = dir->filePath(QStringLiteral("dump"));
        pg_dump_into(c, stream, request.compress, progress);
        report(progress, stage_check, 0, 100);
        pg_check(stream);
        out.database_bytes = QFileInfo(stream).size();
    }
    // The stream was checked before it was cut; the files are read back against their checksums
    // before they take their names, which proves they hold exactly that stream and leaves an
    // older backup of the same names whole when they do not.
    out.set = write_stripes(
        stream, request.files, info, request.overwrite, [&](qint64 d, qint64 t) { report(progress, stage_files, d, t); },
        [&](qint64 d, qint64 t) { report(progress, stage_check, d, t); });
    QFile::remove(stream);
    return out;
}

stripe_set_info verify_backup(const QStringList& files, const stage_progress& progress) {
    const auto dir = work_folder();
    stripe_set_info info;
    const QString stream = joined_stream(files, *dir, info, progress);
    if (info.backend == QStringLiteral("sqlite"))
        sqlite_check(stream);
    else if (info.backend == QStringLiteral("postgres"))
        pg_check(stream);
    else
        fail(QStringLiteral(" نوع بانک اطلاعاتي پشتيبان شناخته نشده است "));
    return info;
}

void restore_backup(const QStringList& files, const db::connection_params& target, bool overwrite,
                    const stage_progress& progress) {
    const stripe_set_info head = read_stripe_header(files.value(0));
    const bool to_sqlite = target.kind == db::backend::sqlite;
    if (head.backend != (to_sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgres")))
        fail(QStringLiteral(" اين پشتيبان از نوع ديگري از بانک اطلاعاتي است "));

    const auto dir = work_folder();
    stripe_set_info info;
    if (to_sqlite) {
        const QString path = target.sqlite_path();
        const QFileInfo fi(path);
        if (fi.exists() && !overwrite) fail(QStringLiteral(" فايل %1 وجود دارد ").arg(fi.fileName()));
        QDir().mkpath(fi.absolutePath());
        // The database is rebuilt under a temporary name beside its final place and named only
        // when it is whole and sound.
        QTemporaryFile tmp(fi.absoluteDir().filePath(QStringLiteral(".") + fi.fileName() + QStringLiteral(".XXXXXX")));
        if (!tmp.open()) fail(QStringLiteral(" فايل بازيابي ايجاد نشد "), tmp.errorString());
        tmp.close();
        const QString joined = dir->filePath(QStringLiteral("stream"));
        info = read_stripes(files, head.compressed ? joined : tmp.fileName(),
                            [&](qint64 d, qint64 t) { report(progress, stage_check, d, t); });
        if (info.compressed) {
            inflate_file(joined, tmp.fileName());
            QFile::remove(joined);
        }
        report(progress, stage_restore, 50, 100);
        // The pieces matched the checksums of a stream that passed the full check when the
        // backup was made; the quick check confirms the file opens as a sound database.
        sqlite_check(tmp.fileName(), true);
        // The last report, where a stop still leaves the old file: nothing is reported after the
        // file takes its place.
        report(progress, stage_restore, 100, 100);
        // The restored file takes the old one's place in one step (a rename within the folder
        // replaces its target): if it cannot, the old database stays as it was. The old file's
        // journal goes only once the new file is in place.
        tmp.close();
        if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
            fail(QStringLiteral(" فايل %1 ايجاد نشد ").arg(fi.fileName()), QString::fromLocal8Bit(std::strerror(errno)));
        tmp.setAutoRemove(false);
        for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(path + suffix);
    } else {
        const QString stream = joined_stream(files, *dir, info, progress);
        const QString tool = required_tool(QStringLiteral("pg_restore"));
        const pg_login l = login_of(target);
        QStringList args = connection_args(l);
        args << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges") << QStringLiteral("--exit-on-error")
             << QStringLiteral("--single-transaction") << QStringLiteral("--dbname=") + l.database << stream;
        int tick = 0;
        const QString err =
            run_with_login(tool, args, l, [&] { report(progress, stage_restore, std::min(95, ++tick), 100); });
        // A stop at a report kills pg_restore, whose single transaction then leaves nothing; after
        // it has ended nothing more is reported.
        if (!err.isEmpty()) fail(QStringLiteral(" بازيابي پشتيبان انجام نشد "), err);
    }
}

}  // namespace schema::admin
