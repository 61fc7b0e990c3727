#pragma once

#include <QString>
#include <vector>

#include "masterdata/lists/list_editor_config.h"

// The rules of the generic list editor, without widgets or SQL: the duplicate test before a
// save, the rows a save writes, the opening order and the zero-filling of own codes.
namespace masterdata::lists {

// One grid row as the user left it: the entry's text and, in two-column lists, its code (the
// outside code, or the entry's own code in the item lists).
struct list_row {
    QString text;
    QString code;
};

// One stored entry of a list.
struct list_entry {
    QString explain;
    QString radif;
    QString number;
};

// The duplicate messages.
QString duplicate_text_message();  // one-column lists
QString duplicate_name_message();  // two-column lists
QString duplicate_code_message();  // two-column lists
QString unit_duplicate_name_message(const QString& name);
QString unit_duplicate_code_message(const QString& number);

// The duplicate test of the editor. Returns the message that refuses the save, or the empty
// text when the rows may be saved. The item class and group lists trim their code cells in
// place first (the grid then shows the trimmed codes), which is why `rows` may change.
QString check_duplicates(const list_editor_config& c, std::vector<list_row>& rows);

// The entries a save writes, in grid order: rows whose trimmed text is empty are skipped and
// take no entry, though they still advance the position counter.
std::vector<list_entry> entries_to_save(const list_editor_config& c, const std::vector<list_row>& rows);

// The entries in the editor's opening order (a stable sort: equal keys keep the read order).
void sort_for_opening(const list_editor_config& c, std::vector<list_entry>& entries);

// The grid rows that show the entries.
std::vector<list_row> rows_for_grid(const list_editor_config& c, const std::vector<list_entry>& entries);

// The rows of the editor's default-list button (empty when it has none).
std::vector<list_row> default_rows(const list_editor_config& c);

// Zero-filling of own codes: every code trimmed and, when shorter than `width`, given zeros on
// the left up to it; an empty code becomes `width` zeros.
void zero_fill(std::vector<list_row>& rows, int width);

// The input pattern of an own-code column of `width` digit places ("#" width times; empty at 0).
QString code_pattern(int width);

// A typed value cut to the most characters its column accepts (0: no limit).
QString clip(const QString& value, int limit);

}  // namespace masterdata::lists
