/*
 * Keeps files as rows of data_public, addressed by company, the kind's code, the number of the
 * person's code and radif. save checks a path, reads the file and hands the bytes to save_bytes.
 * list closes gaps in the numbering and remove shifts later rows down, so a radif held from before
 * either call may name another row afterwards. copy_out goes the other way: data fetches the
 * bytes, attachment_extension and attachment_file_in make the name, and the file is written to the
 * folder.
 */
#include "masterdata/persons/person_attachments_store.h"

#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include "library/path_rules.h"
#include "masterdata/persons/person_rules.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace masterdata::persons {

// The kind is reduced to its attachments code once, so one object serves one kind of person.
person_attachments_store::person_attachments_store(master_context ctx, person_kind kind)
    : ctx_(std::move(ctx)), kind_(codes_of(kind).attachments) {}

std::vector<attachment_row> person_attachments_store::list(const QString& code) {
    const qint64 key = code_number(code);
    db::transaction tx(c());
    db::row_set r = c().query(db::named(c(),
                                        u"SELECT {path}, {attach}, {radif} FROM {data_public} WHERE {company} = ? "
                                        "AND {no_sanad} = ? AND {sanad} = ? ORDER BY {radif}"),
                              {ctx_.company, kind_, key});
    std::vector<attachment_row> out;
    // Ascending order keeps the renumbering free of clashes: with 0, 2 and 3 stored, 2 becomes 1
    // first, and 3 can then take the 2 just freed. Rows already in place are not written.
    for (int i = 0; i < r.record_count(); ++i) {
        const int stored = r.value_at(i, QStringLiteral("radif")).toInt();
        if (stored != i)
            c().exec(db::named(c(),
                               u"UPDATE {data_public} SET {radif} = ? WHERE {company} = ? AND {no_sanad} = ? AND "
                               "{sanad} = ? AND {radif} = ?"),
                     {i, ctx_.company, kind_, key, stored});
        out.push_back(
            {i, r.value_at(i, QStringLiteral("path")).toString(), r.value_at(i, QStringLiteral("attach")).toString()});
    }
    tx.commit();
    return out;
}

std::optional<refusal> person_attachments_store::save(const QString& code, int radif, const QString& path,
                                                                 const QString& description) {
    // Checked before the disk is touched; save_bytes checks again because it can be called
    // directly.
    ctx_.rights.require(QStringLiteral("MENU_FILE_UPDATEABLE"));
    const QString p = path.trimmed();
    if (p.isEmpty()) return refusal(QStringLiteral(" مسير مشخص نشده است ....  "));
    const QFileInfo info(p);
    if (!info.exists()) return refusal(QStringLiteral("  مسير بطور صحيح مشخص نشده است ....  "));
    // A folder is no file: a folder path ending in a separator whose folder holds files asks for
    // one of them; any other folder path finds no file and is a wrong path.
    if (info.isDir()) {
        const bool folder_path = p.endsWith(u'/') || p.endsWith(u'\\');
        // Hidden files count as files here; a folder holding nothing but subfolders gets the
        // wrong-path text.
        return refusal(folder_path && !QDir(p).entryList(QDir::Files | QDir::Hidden).isEmpty()
                           ? QStringLiteral("  لطفا فايلي را مشخص نماييد ....  ")
                           : QStringLiteral("  مسير بطور صحيح مشخص نشده است ....  "));
    }
    // A file found that cannot be read is a failure of its own, for the standard error handling.
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + p.toStdString() + ": " + f.errorString().toStdString());
    // The file is read whole before save_bytes opens its transaction, so a slow disk does not keep
    // the transaction open.
    save_bytes(code, radif, p, description, f.readAll());
    return std::nullopt;
}

void person_attachments_store::save_bytes(const QString& code, int radif, const QString& path,
                                          const QString& description, const QByteArray& data) {
    ctx_.rights.require(QStringLiteral("MENU_FILE_UPDATEABLE"));
    const qint64 key = code_number(code);
    db::transaction tx(c());
    // Delete and insert together replace a row of that radif and work as well when there is none.
    // One commit covers both, so the old file is not given up without the new one.
    c().exec(db::named(c(),
                       u"DELETE FROM {data_public} WHERE {company} = ? AND {no_sanad} = ? AND {sanad} = ? AND "
                       "{radif} = ?"),
             {ctx_.company, kind_, key, radif});
    c().exec(
        db::named(c(),
                  u"INSERT INTO {data_public} ({company}, {sanad}, {no_sanad}, {radif}, {data}, {path}, "
                  "{attach}) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        bound({ctx_.company, key, kind_, radif, data, path.trimmed().left(1000), description.trimmed().left(1000)}));
    tx.commit();
}

void person_attachments_store::remove(const QString& code, int radif) {
    ctx_.rights.require(QStringLiteral("MENU_FILE_UPDATEABLE"));
    const qint64 key = code_number(code);
    db::transaction tx(c());
    // The delete has to come first. Removing 1 from 0, 1, 2, 3 leaves 0, 2, 3, which the shift
    // turns into 0, 1, 2; shifted first, the old 2 would become a second 1 and be deleted too.
    c().exec(db::named(c(),
                       u"DELETE FROM {data_public} WHERE {company} = ? AND {no_sanad} = ? AND {sanad} = ? AND "
                       "{radif} = ?"),
             {ctx_.company, kind_, key, radif});
    c().exec(db::named(c(),
                       u"UPDATE {data_public} SET {radif} = {radif} - 1 WHERE {company} = ? AND {no_sanad} = ? "
                       "AND {sanad} = ? AND {radif} > ?"),
             {ctx_.company, kind_, key, radif});
    tx.commit();
}

// Reads the path and description without loading the file's bytes; the radif returned is the one
// asked for.
std::optional<attachment_row> person_attachments_store::row(const QString& code, int radif) {
    db::row_set r = c().query(c().sql().limit(db::named(c(),
                                                        u"SELECT {path}, {attach} FROM {data_public} WHERE "
                                                        "{company} = ? AND {no_sanad} = ? AND {sanad} = ? AND "
                                                        "{radif} = ?"),
                                              1),
                              {ctx_.company, kind_, code_number(code), radif});
    if (r.empty()) return std::nullopt;
    r.move_first();
    return attachment_row{radif, r.text(QStringLiteral("path")), r.text(QStringLiteral("attach"))};
}

std::optional<QByteArray> person_attachments_store::data(const QString& code, int radif) {
    const QVariant v = c().scalar(c().sql().limit(db::named(c(),
                                                            u"SELECT {data} FROM {data_public} WHERE {company} = ? "
                                                            "AND {no_sanad} = ? AND {sanad} = ? AND {radif} = ?"),
                                                  1),
                                  {ctx_.company, kind_, code_number(code), radif});
    // A missing row, a null and a stored file of zero bytes all count as nothing stored.
    if (!v.isValid() || v.isNull()) return std::nullopt;
    const QByteArray bytes = v.toByteArray();
    if (bytes.isEmpty()) return std::nullopt;
    return bytes;
}

std::optional<QString> person_attachments_store::copy_out(const QString& code, int radif, const QString& folder,
                                                          const QString& path_text) {
    // A failed read of the stored file is a failed copy, told as one.
    std::optional<QByteArray> bytes;
    try {
        // Only a db_error becomes the copy refusal; other exceptions pass through unchanged.
        bytes = data(code, radif);
    } catch (const db::db_error&) {
        throw refusal(attachment_copy_failed);
    }
    if (!bytes) return std::nullopt;
    const QString target = attachment_file_in(folder, attachment_extension(path_text));
    QSaveFile out(target);  // written whole or not at all
    // A write shorter than the data counts as a failure, and without a commit QSaveFile discards
    // what it wrote.
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit())
        throw refusal(attachment_copy_failed);
    return target;
}

QString attachment_extension(const QString& path_text) {
    const QString p = path_text.trimmed();
    // Four characters cover .pdf and five cover .docx. For a.tar.gz the five are ar.gz, and the
    // loop skips the letters before the dot, leaving .gz.
    QString ext = p.right(4).startsWith(QLatin1Char('.')) ? p.right(4) : p.right(5);
    QString clean;
    bool seen_dot = false;
    for (const QChar ch : ext) {
        if (ch == QLatin1Char('.')) {
            // Each dot starts afresh, so .b.c ends as .c.
            clean = QStringLiteral(".");
            seen_dot = true;
        } else if (seen_dot && ch.isLetterOrNumber()) {
            clean += ch;
        }
    }
    // A lone dot or no dot at all gives an empty extension, which is_executable_type counts as a
    // program.
    return clean.size() > 1 ? clean : QString();
}

bool is_executable_type(const QString& extension) {
    const QString e = extension.trimmed();
    return e.isEmpty() || e == QStringLiteral(".") || is_program_type(e);
}

QString attachment_file_in(const QString& folder, const QString& extension) {
    const QDir dir(folder);
    // Names are drawn from 0 to 999. After 1000 draws that hit existing files a 64-bit random
    // number is used, so the search ends even in a crowded folder. Nothing is created here; the
    // file appears when copy_out commits it.
    for (int tries = 0; tries < 1000; ++tries) {
        const QString name = QString::number(QRandomGenerator::global()->bounded(1000)) + extension;
        const QString path = dir.filePath(name);
        if (!QFileInfo::exists(path)) return path;
    }
    return dir.filePath(QString::number(QRandomGenerator::global()->generate64()) + extension);
}

}  // namespace masterdata::persons
