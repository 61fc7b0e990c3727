#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The files of one backup: the backup stream (an SQLite database file, or pg_dump's custom
// archive) cut into 1 to 10 consecutive pieces, each file headed by what belongs to the set:
// a set identifier, its number and the count, the sizes and the SHA-256 of the piece and of the
// whole stream. All files are needed to restore; a missing, foreign, reordered or damaged file is
// found before anything is restored.
namespace schema::admin {

struct stripe_set_info {
    QString backend;          // "sqlite" or "postgres"
    bool compressed = false;  // the stream is zlib-compressed (SQLite backups)
    QString database;         // the database the backup was taken from
    QString created;          // when, as the server's Solar Hijri date-time text
    qint64 total_size = 0;    // bytes of the stream (set by write_stripes)
    int count = 0;            // number of files (set by write_stripes)
    QByteArray set_id;        // random, shared by the files of one set (set by write_stripes)
};

// Bytes done of total, for the progress bar.
using byte_progress = std::function<void(qint64 done, qint64 total)>;

// Writes `source` into the files `targets` in order. Each file is written under a temporary name
// in its folder (readable by its owner only), read back against its checksums (`check_progress`)
// and renamed to its name only when every file has been written and read back, so a failure
// leaves no file that looks whole and never touches an older backup of the same names. An
// existing file of the same name is replaced (in one step, by the rename) only when `overwrite`
// is set; otherwise the backup stops before writing anything. Throws db::db_error with a Persian
// message.
stripe_set_info write_stripes(const QString& source, const QStringList& targets, stripe_set_info info, bool overwrite,
                              const byte_progress& progress = {}, const byte_progress& check_progress = {});

// Reads the files of a set back into `output` (a new file; none when empty), checking that they belong to one set,
// are given in their order and that every piece and the whole stream match their checksums.
// Throws db::db_error with a Persian message naming the file at fault.
stripe_set_info read_stripes(const QStringList& paths, const QString& output, const byte_progress& progress = {});

// Reads only the header of one backup file (the set it belongs to); throws as above.
stripe_set_info read_stripe_header(const QString& path);

}  // namespace schema::admin
