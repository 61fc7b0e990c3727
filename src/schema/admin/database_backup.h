#pragma once

#include <QString>
#include <QDeadlineTimer>
#include <QStringList>
#include <functional>

#include "platform/db/connection.h"
#include "schema/admin/backup_stripes.h"

class QProcess;

// Backup, verification and restore of a fiscal-year database into the files of one backup set.
//
// SQLite: the library's online backup copies the open database page by page into a private
// temporary file (other clients keep working), optionally compressed, then cut into the files.
// PostgreSQL: pg_dump writes its custom archive (compressed or not) into a private temporary
// file, then it is cut the same way; pg_restore restores it. The password reaches the client
// tools through their environment only, never on a command line.
namespace schema::admin {

// Which part of the work is running and how far it is (0 to 100).
using stage_progress = std::function<void(const QString& stage, int percent)>;

struct backup_request {
    QStringList files;       // the backup's file paths, in the order of their numbers (1 to 10)
    bool compress = true;    // the "با فشرده سازي" box
    bool overwrite = false;  // replace files of the same names (the user has agreed to it)
    QString created;         // time stamp kept in the files (the server's Solar Hijri date-time)
    // The server's command time-out: the backup and its verification end by then or fail, and
    // leave no file under the backup's names.
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
};

struct backup_outcome {
    stripe_set_info set;
    qint64 database_bytes = 0;  // size of the copied database (SQLite file, or dump before cutting)
};

// Writes the backup of the database behind `c` and verifies it (verify_backup). Throws
// db::db_error with a Persian message; a failure leaves no file under the backup's names.
backup_outcome backup_database(db::connection& c, const backup_request& request, const stage_progress& progress = {});

// Proves a backup readable: the files belong to one set, in order, with matching checksums, and
// the stream is a sound database (SQLite's integrity check) or archive (pg_restore's table of
// contents). Throws db::db_error naming what is wrong.
stripe_set_info verify_backup(const QStringList& files, const stage_progress& progress = {});

// Restores a backup set. SQLite: into the file `target.sqlite_path()`, which must not exist
// unless `overwrite` is set (no connection may have it open then). PostgreSQL: into the existing,
// empty database `target.database`, in one transaction. Throws db::db_error. An exception thrown
// from a report of `progress` (a stop) leaves the target as it was.
void restore_backup(const QStringList& files, const db::connection_params& target, bool overwrite = false,
                    const stage_progress& progress = {});

// Waits for the started process `p` to end, calling `tick` (which may run the event loop)
// every `step_ms` while it runs.
void wait_for_tool(QProcess& p, const std::function<void()>& tick, int step_ms = 200);

// The PostgreSQL client tool `name` (pg_dump, pg_restore), or an empty text when not installed.
QString postgres_tool(const QString& name);

}  // namespace schema::admin
