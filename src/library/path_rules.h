#pragma once

#include <QString>
#include <QStringList>

// Path texts of the file and folder pickers. Both "/" and "\" separate folders, so that stored
// paths of either form are read alike.

struct split_path_result {
    QString drive;      // "C:" or empty
    QString folder;     // with its leading and trailing separator as written
    QString name;       // last component without its extension
    QString extension;  // ".txt" or empty
};

// Splits a path the way the pickers read it: a last component without an extension counts as a
// folder.
split_path_result split_path(const QString& path);
QString file_name_of_path(const QString& path);
QString folder_of_path(const QString& path);
// Appends a separator when the path is not empty and does not end in one (the separator the
// path already uses, "/" otherwise).
QString add_trailing_backslash(const QString& path);

// The open-file dialog's filter: description, NUL, pattern, NUL, appended to `filter`.
QString make_filter_entry(const QString& filter, const QString& description,
                          const QString& pattern = QStringLiteral("*.*"));
// The text before the first NUL character.
QString cut_at_nul(const QString& text);
// The NUL-separated filter turned into the dialog filters "description (pattern)".
QStringList filter_entries_to_name_filters(const QString& filter);

// The file of a grid's default layout: screen name, the grid's number less one (nothing for the
// first grid) and ".grd", e.g. sale_book + SSDBGrid2 -> "sale_book1.grd".
QString grid_layout_file_name(const QString& screen_name, const QString& grid_name);

// The Arabic yeh (U+064A) and Persian yeh (U+06CC) spellings of a text.
QString with_arabic_yeh(const QString& text);
QString with_persian_yeh(const QString& text);

// The path under which the item exists on disk: every component is looked up as written and
// then under its other yeh spelling, from the outermost down. Nothing on disk is renamed; a
// component found under neither spelling is kept as written.
QString fix_yeh_in_path(const QString& path);
// The same for the last component only.
QString fix_yeh_in_file_name(const QString& path);

// Whether a file of this name is a document that the desktop may open in its own program: an
// allow-list of document, picture, sound and video types, and never a file with the execute
// permission. Any other file is offered for saving instead of being opened.
bool opens_in_desktop(const QString& path);
// Whether a file of this extension ("exe" or ".exe") runs a program when opened: executables,
// installers, scripts and shortcuts.
bool is_program_type(const QString& extension);
