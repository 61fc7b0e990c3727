/*
 * Writes report documents to disk in several formats and describes each attempt in an outcome: a
 * success flag, a message and the files made. Page exports are written into the export folder
 * first and then copied to the destination; HTML, text and PDF lose the first copy, while TIFF
 * keeps it. Saved reports and hand-over pages are written straight into their final folder. No
 * state is kept between calls, so folders and window name come from the caller.
 */
#include "shell/report/report_export_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/report/report_exports.h"

namespace report_export_rules {

namespace {

// Used for the folder shown in messages; file paths are built with QDir::filePath. On Windows
// "C:/out" becomes "C:\out\", and a folder already ending in a separator gets no second one.
QString with_separator(const QString& folder) {
    QString f = QDir::toNativeSeparators(folder);
    return f.endsWith(QDir::separator()) ? f : f + QDir::separator();
}

// A file of the folder with this name in any letter case; empty when none.
QString find_any_case(const QString& folder, const QString& name) {
    // The whole name must match, and the path returned carries the spelling found on disk, not the
    // one asked for.
    const auto entries = QDir(folder).entryList(QDir::Files);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return QDir(folder).filePath(e);
    return {};
}

// Copies, replacing a file of the same name; failures are left to the final existence test.
void copy_replacing(const QString& from, const QString& to) {
    // QFile::copy refuses to overwrite, so an existing target has to be removed first.
    if (QFile::exists(to)) QFile::remove(to);
    QFile::copy(from, to);
}

// The two texts differ only in the letter kaf, Arabic here and Persian below. HTML failures show
// this one; text, PDF, TIFF and hand-over failures use the other, so merging them would change
// what the user sees.
const QString trouble_kaf_arabic = QStringLiteral(" مشكلي وجود دارد ");
const QString trouble_kaf_persian = QStringLiteral(" مشکلي وجود دارد ");

outcome move_single(const QString& written, const QString& destination, const QString& window_name,
                    const QString& extension, const QString& failure) {
    outcome o;
    // The target is named from the window name and extension, whatever letter case the written
    // file has on disk.
    QString target = QDir(destination).filePath(window_name + extension);
    if (!written.isEmpty() && QFile::exists(written)) {
        copy_replacing(written, target);
        QFile::remove(written);
    }
    o.ok = QFile::exists(target);
    if (o.ok) {
        o.files << target;
        o.message = QStringLiteral(" فايل ") + with_separator(destination) + window_name + extension +
                    QStringLiteral(" ايجاد گرديد ");
    } else {
        o.message = failure;
    }
    return o;
}

}  // namespace

// Trims and upper-cases just as export_pages does, so an entry accepted here, such as " Text ",
// also finds its branch there. A new format has to be added in both places.
bool is_page_export(const QString& entry) {
    const QString e = entry.trimmed().toUpper();
    return e == QLatin1String("HTML") || e == QLatin1String("TEXT") || e == QLatin1String("TIFF") ||
           e == QLatin1String("PDF");
}

outcome export_pages(const QString& entry, const report::report_document& doc, const QString& window_name,
                     const QString& export_folder, const QString& destination) {
    const QString e = entry.trimmed().toUpper();
    QDir out(export_folder);
    if (e == QLatin1String("HTML")) {
        QString file = out.filePath(window_name + QStringLiteral(".htm"));
        if (!report::export_html(doc, file)) return {false, trouble_kaf_arabic, {}};
        return move_single(file, destination, window_name, QStringLiteral(".htm"), trouble_kaf_arabic);
    }
    if (e == QLatin1String("TEXT") || e == QLatin1String("PDF")) {
        const bool text = e == QLatin1String("TEXT");
        const QString ext = text ? QStringLiteral(".txt") : QStringLiteral(".pdf");
        QString file = out.filePath(window_name + ext);
        // The text filter's settings: page delimiter ";", text delimiter ":", both switches off.
        report::text_options o;
        o.page_delimiter = QStringLiteral(";");
        o.text_delimiter = QStringLiteral(":");
        bool written = text ? report::export_text(doc, file, o) : report::export_pdf(doc, file);
        if (!written) return {false, trouble_kaf_persian, {}};
        // The file is looked up again without regard to case, so it is found even when its name on
        // disk is spelled differently from window_name + ext. The HTML branch passes its path on
        // directly.
        return move_single(find_any_case(export_folder, window_name + ext), destination, window_name, ext,
                           trouble_kaf_persian);
    }
    if (e == QLatin1String("TIFF")) {
        // Only this window's earlier TIFF pages go; saved reports and other files stay.
        const auto entries = out.entryList(QDir::Files);
        for (const QString& f : entries) {
            QString lower = f.toLower();
            // The whole name is compared, so for the window "StockRep" the file "STOCKREP.tiff"
            // goes while "StockRep2.Tiff" stays.
            if (lower == (window_name + QStringLiteral(".tiff")).toLower()) QFile::remove(out.filePath(f));
        }
        QString file = out.filePath(window_name + QStringLiteral(".Tiff"));
        if (!report::export_tiff(doc, file)) return {false, trouble_kaf_persian, {}};
        outcome o;
        QString target = QDir(destination).filePath(QFileInfo(file).fileName());
        copy_replacing(file, target);
        o.ok = QFile::exists(target);
        if (o.ok) o.files << target;
        o.message = o.ok ? QStringLiteral(" فايل هاي tiff ايجاد گرديدند ") : trouble_kaf_persian;
        return o;
    }
    // An unknown entry gives the default outcome: not ok, with no message and no files.
    return {};
}

// One forbidden character anywhere refuses the name: a path separator, a wildcard, another
// reserved sign or a control character. "." and ".." are refused because they denote folders. The
// limit of 200 counts UTF-16 units after trimming and before ".RDF" is added.
bool valid_report_name(const QString& name) {
    static const QRegularExpression bad(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    const QString n = name.trimmed();
    return !n.isEmpty() && n != QLatin1String(".") && n != QLatin1String("..") && !n.contains(bad) && n.size() <= 200;
}

QString invalid_name_message() {
    return QStringLiteral(" نام گزارش نبايد شامل نويسه هاي / \\ : * ? \" < > | باشد ");
}

outcome save_report(const report::report_document& doc, const QString& export_folder, const QString& name) {
    outcome o;
    const QString n = name.trimmed();
    // Checked before any path is built from the name, so a refused name touches no file.
    if (!valid_report_name(n)) {
        o.message = invalid_name_message();
        return o;
    }
    // A saved report of the same name in another letter case is the same report.
    QString existing = find_any_case(export_folder, n + QStringLiteral(".RDF"));
    QString file = QDir(export_folder).filePath(n + QStringLiteral(".RDF"));
    QString error;
    // On failure the writer's own error text becomes the message, and the function returns before
    // the earlier spelling's file is dealt with.
    if (!report::save_report_file(doc, file, &error)) {
        o.message = error;
        return o;
    }
    if (!existing.isEmpty() && existing != file) QFile::remove(existing);
    o.ok = true;
    o.files << file;
    o.message = QStringLiteral(" فايل ") + with_separator(export_folder) + n + QStringLiteral(".RDF ") +
                QStringLiteral(" ايجاد گرديد ");
    return o;
}

// Gives bare file names, not paths, sorted without regard to case. A folder that does not exist
// gives an empty list.
QStringList saved_reports(const QString& export_folder) {
    QStringList out;
    const auto entries = QDir(export_folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& e : entries)
        if (e.toLower().endsWith(QStringLiteral(".rdf"))) out << e;
    return out;
}

QString hand_over_folder(const QString& program_folder) {
    return QDir(program_folder).filePath(QStringLiteral("automation/report"));
}

// Empties the folder of every window's files, not just this one's, so it holds one report at a
// time; subfolders are left alone. On success the message stays empty, and the caller goes on with
// the files.
outcome hand_over_pages(const report::report_document& doc, const QString& program_folder, const QString& window_name) {
    outcome o;
    const QString folder = hand_over_folder(program_folder);
    QDir dir(folder);
    if (dir.exists()) {
        const auto entries = dir.entryList(QDir::Files);
        for (const QString& f : entries) QFile::remove(dir.filePath(f));  // failures ignored
    } else if (!QDir().mkpath(folder)) {
        o.message = trouble_kaf_persian;
        return o;
    }
    QString file = dir.filePath(window_name + QStringLiteral(".Tiff"));
    QString error;
    if (!report::export_tiff(doc, file, 150, &error)) {
        o.message = error;
        return o;
    }
    o.ok = true;
    o.files << file;
    return o;
}

QString not_member_message(const QString& user_name) {
    return QStringLiteral(" امکان انتقال وجود ندارد ... کاربر ") + user_name +
           QStringLiteral(" عضو اتوماسيون اداري نميباشد ");
}

}  // namespace report_export_rules
