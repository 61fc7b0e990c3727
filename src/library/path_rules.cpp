/*
 * Takes path and filter texts apart, puts them together and sorts files by extension. Splitting
 * and joining work on the text alone, while the yeh functions and opens_in_desktop also ask the
 * disk. file_name_of_path and folder_of_path both build on split_path, so its rule for names
 * without an extension decides what they return. The yeh functions share one lookup that tries the
 * spellings under an already corrected parent.
 */
#include "library/path_rules.h"

#include <QFileInfo>
#include <algorithm>

namespace {

bool is_separator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

constexpr char16_t arabic_yeh = 0x064A;
constexpr char16_t persian_yeh = 0x06CC;

}  // namespace

// Reads from the right, cutting off the extension first and then the name. "C:\data\a.b.txt" gives
// drive "C:", folder "\data\", name "a.b" and extension ".txt".
split_path_result split_path(const QString& path) {
    split_path_result r;
    QString rest = path;
    if (rest.size() >= 2 && rest.at(1) == QLatin1Char(':')) {
        r.drive = rest.left(2);
        rest.remove(0, 2);
    }
    bool stopped_at_separator = false;
    bool extension_possible = true;
    for (int i = int(rest.size()) - 1; i >= 0; --i) {
        const QChar c = rest.at(i);
        if (c == QLatin1Char('.') && extension_possible) {
            extension_possible = false;
            // A dot at the very end gives no extension but still ends the search for one: "a."
            // stays whole as the name.
            if (i < rest.size() - 1) {
                r.extension = rest.mid(i);
                rest.truncate(i);
            }
        } else if (is_separator(c)) {
            extension_possible = false;
            // A separator at the very end is passed over, so "/a/b/" is first cut into "/a/" and
            // "b/"; the last step then joins them again as the folder.
            if (i < rest.size() - 1) {
                r.name = rest.mid(i + 1);
                rest.truncate(i + 1);
                stopped_at_separator = true;
                break;
            }
        }
    }
    if (stopped_at_separator) {
        r.folder = rest;
    } else {
        r.name = rest;
    }
    // "C:/data/reports" ends with folder "/data/reports" and an empty name. A name that still
    // holds a dot, such as "a.", is not moved.
    if (r.extension.isEmpty() && !r.name.isEmpty() && !r.name.contains(QLatin1Char('.'))) {
        r.folder += r.name;
        r.name.clear();
    }
    return r;
}

QString file_name_of_path(const QString& path) {
    const split_path_result r = split_path(path);
    // Empty for a path whose last component counts as a folder, such as "C:/data/reports".
    return r.name + r.extension;
}

QString folder_of_path(const QString& path) {
    const split_path_result r = split_path(path);
    // "C:/data/a.txt" gives "C:/data/", while "a.txt" gives an empty text, because the separator
    // is not added to nothing.
    return add_trailing_backslash(r.drive + r.folder);
}

QString add_trailing_backslash(const QString& path) {
    // An empty path stays empty; a lone "/" would mean the root. A path that mixes both separators
    // gets "/".
    if (path.isEmpty() || is_separator(path.back())) return path;
    const bool backslashes = path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/'));
    return path + (backslashes ? QLatin1Char('\\') : QLatin1Char('/'));
}

QString make_filter_entry(const QString& filter, const QString& description, const QString& pattern) {
    // Calls can be chained by passing the last result as `filter`, since each entry ends with its
    // own NUL.
    return filter + description + QChar(0) + pattern + QChar(0);
}

QString cut_at_nul(const QString& text) {
    const int i = int(text.indexOf(QChar(0)));
    return i < 0 ? text : text.left(i);
}

QStringList filter_entries_to_name_filters(const QString& filter) {
    QStringList parts = filter.split(QChar(0));
    QStringList out;
    // The closing NUL leaves an empty last part, which has no partner and is skipped. "Text", NUL,
    // "*.txt;*.csv", NUL becomes "Text (*.txt *.csv)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString description = parts[i];
        // A description that already shows its pattern in brackets keeps only the pattern list.
        const int bracket = int(description.indexOf(QLatin1Char('(')));
        // A description that begins with the bracket is kept whole, as cutting there would leave
        // nothing.
        if (bracket > 0) description = description.left(bracket).trimmed();
        // Both values go into one arg() call, so a "%2" inside the description is not taken for a
        // placeholder.
        out << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return out;
}

QString with_arabic_yeh(const QString& text) {
    QString s = text;
    s.replace(QChar(persian_yeh), QChar(arabic_yeh));
    return s;
}

QString with_persian_yeh(const QString& text) {
    QString s = text;
    s.replace(QChar(arabic_yeh), QChar(persian_yeh));
    return s;
}

namespace {

// `parent` + `component` as it exists on disk: as written, else in either yeh spelling.
QString existing_spelling(const QString& parent, const QString& component) {
    // The spelling as written wins when several exist. The other two candidates change every yeh
    // in the name, so a name on disk that mixes both letters is found only if it is written
    // exactly so. `parent` must be empty or end in a separator, because the two are simply joined.
    for (const QString& candidate : {component, with_arabic_yeh(component), with_persian_yeh(component)}) {
        if (QFileInfo::exists(parent + candidate)) return candidate;
    }
    return component;
}

}  // namespace

QString fix_yeh_in_path(const QString& path) {
    QString out;
    QString component;
    bool missing = false;  // once a folder is missing nothing below it can exist
    for (QChar c : path) {
        if (is_separator(c)) {
            // Empty components, from a leading or doubled separator, are copied without a lookup.
            if (!component.isEmpty() && !missing) {
                const QString found = existing_spelling(out, component);
                // existing_spelling returns the component unchanged both when it exists and when
                // nothing was found, so the disk is asked again to tell the two apart.
                missing = !QFileInfo::exists(out + found);
                out += found;
            } else {
                out += component;
            }
            out += c;
            component.clear();
        } else {
            component += c;
        }
    }
    if (!component.isEmpty()) out += missing ? component : existing_spelling(out, component);
    return out;
}

QString fix_yeh_in_file_name(const QString& path) {
    // With no separator, -1 makes the parent empty and the name the whole path. A path that ends
    // in a separator has no name and comes back unchanged.
    int cut = -1;
    for (int i = int(path.size()) - 1; i >= 0; --i)
        if (is_separator(path.at(i))) {
            cut = i;
            break;
        }
    const QString parent = path.left(cut + 1);
    const QString name = path.mid(cut + 1);
    if (name.isEmpty()) return path;
    return parent + existing_spelling(parent, name);
}

QString grid_layout_file_name(const QString& screen_name, const QString& grid_name) {
    // Names under ten characters give one digit, longer ones two: "SSDBGrid2" gives 2 and suffix
    // "1", "SSDBGrid12" gives 12 and suffix "11". "SSDBGrid1" gives no suffix, but "SSDBGrid01"
    // gives "0". A tail that is no number counts as 0 and gives "-1".
    const bool short_name = grid_name.size() < 10;
    const QString tail = grid_name.right(short_name ? 1 : 2);
    bool ok = false;
    int n = tail.toInt(&ok);
    if (!ok) n = 0;
    --n;
    const QString suffix = (n == 0 && short_name) ? QString() : QString::number(n);
    return screen_name + suffix + QStringLiteral(".grd");
}

bool opens_in_desktop(const QString& path) {
    static const QStringList documents{
        QStringLiteral("pdf"),  QStringLiteral("txt"),  QStringLiteral("rtf"),  QStringLiteral("doc"),
        QStringLiteral("docx"), QStringLiteral("xls"),  QStringLiteral("xlsx"), QStringLiteral("ppt"),
        QStringLiteral("pptx"), QStringLiteral("odt"),  QStringLiteral("ods"),  QStringLiteral("odp"),
        QStringLiteral("csv"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("gif"),  QStringLiteral("bmp"),  QStringLiteral("tif"),  QStringLiteral("tiff"),
        QStringLiteral("webp"), QStringLiteral("wav"),  QStringLiteral("mp3"),  QStringLiteral("ogg"),
        QStringLiteral("mp4"),  QStringLiteral("avi"),  QStringLiteral("mkv")};
    const QString name = path.trimmed();
    // Looking at the last component alone keeps a dot in a folder name from counting: "/a.pdf/run"
    // has no extension. Only the last extension matters, so "x.pdf.exe" is judged as "exe".
    const QString file = name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return false;
    if (!documents.contains(file.mid(dot + 1).toLower())) return false;
    const QFileInfo info(name);
    // A path with no file behind it passes on its name alone; the permission is checked for
    // existing files.
    return !(info.isFile() && info.isExecutable());
}

bool is_program_type(const QString& extension) {
    static const QStringList programs{
        QStringLiteral("exe"), QStringLiteral("com"),     QStringLiteral("bat"),      QStringLiteral("cmd"),
        QStringLiteral("vbs"), QStringLiteral("vbe"),     QStringLiteral("js"),       QStringLiteral("jse"),
        QStringLiteral("wsf"), QStringLiteral("wsh"),     QStringLiteral("msi"),      QStringLiteral("msp"),
        QStringLiteral("scr"), QStringLiteral("pif"),     QStringLiteral("cpl"),      QStringLiteral("hta"),
        QStringLiteral("jar"), QStringLiteral("ps1"),     QStringLiteral("psm1"),     QStringLiteral("reg"),
        QStringLiteral("lnk"), QStringLiteral("sh"),      QStringLiteral("bash"),     QStringLiteral("run"),
        QStringLiteral("bin"), QStringLiteral("desktop"), QStringLiteral("appimage"), QStringLiteral("py"),
        QStringLiteral("pl"),  QStringLiteral("rb"),      QStringLiteral("command"),  QStringLiteral("app"),
        QStringLiteral("deb"), QStringLiteral("rpm")};
    // " .EXE " is read as "exe". The argument must be an extension, since a full name such as
    // "a.exe" matches nothing. A type in neither list, such as "zip", gets false here and from
    // opens_in_desktop.
    QString e = extension.trimmed().toLower();
    if (e.startsWith(QLatin1Char('.'))) e.remove(0, 1);
    return programs.contains(e);
}
