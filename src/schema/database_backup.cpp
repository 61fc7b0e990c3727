#include "schema/database_backup.h"

#include "platform/db/transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace schema {

namespace {

constexpr qint64 chunk = 4 * 1024 * 1024;

[[noreturn]] void fail(const QString& what, const QString& native = {}) {
    throw db::db_error(QStringLiteral(" اشكالي در اجراي عمل پشتيباني وجود دارد لطفا مسير مورد نظر را چک نماييد ") +
                           QLatin1Char('\n') + what,
                       native);
}

QString piece_suffix(int i, int pieces) {
    return pieces <= 1 ? QStringLiteral(".bak") : QStringLiteral("_%1.bak").arg(i + 1, 2, 10, QLatin1Char('0'));
}

// Splits `source` into the pieces (temporary names first), then renames them into place.
void split_into(const QString& source, const QStringList& targets, const backup_progress_fn& progress) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) fail(QStringLiteral("فايل موقت پشتيبان خوانده نشد."), in.errorString());
    const qint64 total = in.size();
    const qint64 per_piece = (total + targets.size() - 1) / qMax<qint64>(1, targets.size());
    QStringList temps, renamed;
    qint64 done = 0;
    try {
        for (int i = 0; i < targets.size(); ++i) {
            const QString temp = targets[i] + QStringLiteral(".part");
            temps << temp;
            QFile out(temp);
            if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                fail(QStringLiteral("فايل %1 ساخته نشد.").arg(QFileInfo(temp).fileName()), out.errorString());
            qint64 left = i + 1 == targets.size() ? total - done : qMin(per_piece, total - done);
            while (left > 0) {
                const QByteArray buf = in.read(qMin(left, chunk));
                if (buf.isEmpty()) fail(QStringLiteral("فايل موقت پشتيبان ناقص است."), in.errorString());
                if (out.write(buf) != buf.size()) fail(QStringLiteral("نوشتن فايل پشتيبان انجام نشد."), out.errorString());
                left -= buf.size();
                done += buf.size();
                if (progress) progress(done, total);
            }
            if (!out.flush()) fail(QStringLiteral("نوشتن فايل پشتيبان انجام نشد."), out.errorString());
            out.close();
        }
        // Qt's rename never replaces an existing file, so a file that appeared meanwhile stays.
        for (int i = 0; i < targets.size(); ++i) {
            if (!QFile::rename(temps[i], targets[i]))
                fail(QStringLiteral("فايل %1 ساخته نشد.").arg(QFileInfo(targets[i]).fileName()));
            renamed << targets[i];
        }
    } catch (...) {
        for (const QString& t : temps) QFile::remove(t);
        for (const QString& t : renamed) QFile::remove(t);
        throw;
    }
}

// Joins the pieces of a backup into one file.
void join_into(const QStringList& files, const QString& target, const backup_progress_fn& progress) {
    qint64 total = 0, done = 0;
    for (const QString& f : files) {
        if (!QFileInfo::exists(f)) fail(QStringLiteral("فايل %1 پيدا نشد.").arg(QFileInfo(f).fileName()));
        total += QFileInfo(f).size();
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail(QStringLiteral("فايل موقت ساخته نشد."), out.errorString());
    for (const QString& f : files) {
        QFile in(f);
        if (!in.open(QIODevice::ReadOnly)) fail(QStringLiteral("فايل %1 خوانده نشد.").arg(QFileInfo(f).fileName()), in.errorString());
        while (!in.atEnd()) {
            const QByteArray buf = in.read(chunk);
            if (out.write(buf) != buf.size()) fail(QStringLiteral("نوشتن فايل انجام نشد."), out.errorString());
            done += buf.size();
            if (progress) progress(done, total);
        }
    }
    if (!out.flush()) fail(QStringLiteral("نوشتن فايل انجام نشد."), out.errorString());
}

// Runs a PostgreSQL client tool with the connection's password in its environment (never on
// its command line); returns its error output on failure.
void run_tool(const QString& program, const QStringList& args, const db::connection_params& p, const QString& what) {
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), p.password);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(qBound(2, p.timeout_seconds, 60)));
    proc.setProcessEnvironment(env);
    proc.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList all{QStringLiteral("-h"), p.host, QStringLiteral("-p"), QString::number(p.port), QStringLiteral("-U"), p.login,
                    QStringLiteral("-w")};
    all << args;
    proc.start(program, all);
    if (!proc.waitForStarted(30000)) fail(what, QStringLiteral("%1 could not be started").arg(program));
    proc.waitForFinished(-1);
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
        fail(what, QString::fromLocal8Bit(proc.readAllStandardError()).left(2000));
}

QString pg_tool(const QString& name) {
    const QString versioned = QStringLiteral("/usr/lib/postgresql/15/bin/") + name;
    return QFileInfo::exists(versioned) ? versioned : name;
}

}  // namespace

QStringList backup_file_paths(const QString& folder, const QString& file_name, int pieces) {
    QStringList out;
    const int n = qBound(1, pieces, 10);
    for (int i = 0; i < n; ++i) out << QDir(folder).filePath(file_name.trimmed() + piece_suffix(i, n));
    return out;
}

QString default_backup_name(const QString& instance, int fiscal_year, const QString& solar_today, const QTime& now) {
    QString date = solar_today;
    date.remove(QLatin1Char('/'));
    const QString prefix = instance.isEmpty() ? QStringLiteral("Default_") : instance + QLatin1Char('_');
    return QStringLiteral("%1Backup_Velmor%2_%3_%4_%5").arg(prefix).arg(fiscal_year).arg(date).arg(now.hour()).arg(now.minute());
}

QString check_backup_request(const backup_request& r) {
    if (r.folder.trimmed().isEmpty()) return QStringLiteral(" مسير مشخص نشده است ");
    if (r.file_name.trimmed().isEmpty()) return QStringLiteral(" نام فايل مشخص نشده است ");
    // A file name, not a path: no folder separators and no characters the file systems refuse.
    static const QRegularExpression bad(QStringLiteral("[\\\\/:*?\"<>|]"));
    if (r.file_name.contains(bad) || r.file_name.trimmed() == QLatin1String("..") || r.file_name.trimmed() == QLatin1String("."))
        return QStringLiteral(" نام فايل معتبر نيست ");
    if (r.pieces < 1 || r.pieces > 10) return QStringLiteral(" تعداد قطعه بايد بين 1 تا 10 باشد ");
    if (!QFileInfo(r.folder.trimmed()).isDir()) return QStringLiteral(" مسير انتخاب شده وجود ندارد ");
    for (const QString& f : backup_file_paths(r.folder.trimmed(), r.file_name, r.pieces))
        if (QFileInfo::exists(f))
            return QStringLiteral(" فايل %1 از قبل وجود دارد؛ نام ديگري انتخاب نماييد ").arg(QFileInfo(f).fileName());
    return {};
}

QStringList make_backup(db::connection& c, const backup_request& r, const backup_progress_fn& progress) {
    const QString problem = check_backup_request(r);
    if (!problem.isEmpty()) throw db::db_error(problem);
    const QStringList targets = backup_file_paths(r.folder.trimmed(), r.file_name, r.pieces);
    // The whole backup is first made beside the targets, so that renaming is all that is left.
    QTemporaryDir work(QDir(r.folder.trimmed()).filePath(QStringLiteral(".backup-XXXXXX")));
    if (!work.isValid()) fail(QStringLiteral("پوشه موقت در مسير پشتيبان ساخته نشد."), work.errorString());
    const QString whole = work.filePath(QStringLiteral("whole.bak"));

    if (c.kind() == db::backend::sqlite) {
        // A consistent copy while others go on working; the path goes in as a value.
        c.exec(QStringLiteral("VACUUM INTO ?"), {whole});
        auto check = db::connection::open([&] {
            db::connection_params p;
            p.kind = db::backend::sqlite;
            p.database = whole;
            return p;
        }());
        const QString verdict = check->scalar(QStringLiteral("PRAGMA quick_check")).toString();
        if (verdict != QLatin1String("ok")) fail(QStringLiteral("پشتيبان تهيه شده سالم نيست."), verdict);
    } else {
        const db::connection_params& p = c.params();
        QStringList args{QStringLiteral("-Fc"), QStringLiteral("-f"), whole, QStringLiteral("-d"), p.database};
        if (!r.compress) args << QStringLiteral("-Z") << QStringLiteral("0");
        run_tool(pg_tool(QStringLiteral("pg_dump")), args, p, QStringLiteral("pg_dump"));
        // Verification: the archive's table of contents must read back whole.
        run_tool(pg_tool(QStringLiteral("pg_restore")), {QStringLiteral("-l"), whole}, p, QStringLiteral("pg_restore -l"));
    }
    split_into(whole, targets, progress);
    return targets;
}

void restore_backup(const QStringList& files, const db::connection_params& target, const backup_progress_fn& progress) {
    if (files.isEmpty()) fail(QStringLiteral("فايلي براي بازيابي انتخاب نشده است."));
    if (target.kind == db::backend::sqlite) {
        const QString path = target.sqlite_path();
        if (QFileInfo::exists(path)) fail(QStringLiteral("فايل %1 از قبل وجود دارد.").arg(QFileInfo(path).fileName()));
        const QString temp = path + QStringLiteral(".restore");
        try {
            join_into(files, temp, progress);
            {
                db::connection_params p;
                p.kind = db::backend::sqlite;
                p.database = temp;
                auto check = db::connection::open(p);
                const QString verdict = check->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
                if (verdict != QLatin1String("ok")) fail(QStringLiteral("فايل پشتيبان سالم نيست."), verdict);
                check->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            }
            QFile::remove(temp + QStringLiteral("-wal"));
            QFile::remove(temp + QStringLiteral("-shm"));
            if (!QFile::rename(temp, path)) fail(QStringLiteral("فايل %1 ساخته نشد.").arg(QFileInfo(path).fileName()));
        } catch (...) {
            QFile::remove(temp);
            QFile::remove(temp + QStringLiteral("-wal"));
            QFile::remove(temp + QStringLiteral("-shm"));
            throw;
        }
        return;
    }
    QTemporaryDir work;
    const QString whole = work.filePath(QStringLiteral("whole.bak"));
    join_into(files, whole, progress);
    run_tool(pg_tool(QStringLiteral("pg_restore")),
             {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--single-transaction"),
              QStringLiteral("--exit-on-error"), QStringLiteral("-d"), target.database, whole},
             target, QStringLiteral("pg_restore"));
}

int purge_action_logs(db::connection& c) {
    static const char* tables[] = {"hasab_sanad_save", "nagad_sanad_save", "stock_sanad_save", "anbar_sanad_save", "kharid_sanad_save",
                                   "zavlin_sanad_save", "amval_sanad_save", "pas_sanad_save", "file_sanad_save"};
    int n = 0;
    db::transaction tx(c);
    for (const char* t : tables) n += c.exec_count(QStringLiteral("DELETE FROM %1").arg(c.sql().quote(QLatin1String(t))));
    tx.commit();
    return n;
}

}  // namespace schema
