#pragma once

// Backup and restore of a fiscal-year database in one file or striped over two to ten files.
//   SQLite: a consistent copy taken while others work (VACUUM INTO), split into the pieces.
//   PostgreSQL: pg_dump's custom format (compressed unless asked otherwise), split likewise;
//   restored with pg_restore.
// The pieces are written under temporary names and renamed only when every piece is complete and
// the backup has been verified, so a failed backup leaves no file that looks whole. An existing
// file is never overwritten.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>

namespace schema {

struct backup_request {
    QString folder;     // where the files go
    QString file_name;  // without extension
    int pieces = 1;     // 1 to 10
    bool compress = true;
};

// Bytes done of the total, for a progress bar.
using backup_progress_fn = std::function<void(qint64 done, qint64 total)>;

// The files of a backup: name.bak, or name_01.bak to name_NN.bak for two or more pieces.
QStringList backup_file_paths(const QString& folder, const QString& file_name, int pieces);

// The default name: instance prefix ("Default_" without one), Backup_Velmor, the fiscal year,
// _, today's Solar Hijri date as eight digits, _, hour, _, minute (no leading zeros).
QString default_backup_name(const QString& instance, int fiscal_year, const QString& solar_today, const QTime& now);

// Checks the request: a Persian message for the first problem, or empty.
QString check_backup_request(const backup_request& r);

// Makes and verifies the backup of the database `c` is connected to; returns the files written.
// Throws db::db_error with a Persian message on any failure (no partial file is left behind).
QStringList make_backup(db::connection& c, const backup_request& r, const backup_progress_fn& progress = {});

// Restores a backup (all its files, in order) into `target`: for SQLite the file named by the
// parameters, which must not exist yet; for PostgreSQL an existing, empty database.
void restore_backup(const QStringList& files, const db::connection_params& target, const backup_progress_fn& progress = {});

// Deletes every row of the action-log tables of every company, in one unit of work; the caller
// writes the audit row. Returns the number of rows deleted.
int purge_action_logs(db::connection& c);

}  // namespace schema
