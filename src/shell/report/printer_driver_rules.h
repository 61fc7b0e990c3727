#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Rules of the printer settings screen that need no window.
namespace printer_driver_rules {

// The paper list: the printer paper codes 1 to 41 with their descriptions, then "User Defined"
// with 256; each entry is the description, a tab and the code.
QStringList paper_entries();
int paper_code_of(const QString& entry);  // 0 when the entry carries none

// A number box's value: the typed number (thousands separators dropped), rounded to a whole
// number (halves to even); negative values become 0 when `raise_negative`. An empty box gives 0.
// A text that is no number, or a value outside the 16-bit range of the session's print fields,
// gives nothing.
std::optional<int> box_value(const QString& text, bool raise_negative);

// The explanation label of the screen, by the three cases of the row choice.
QString general_row_message();         // no layout active
QString layout_row_message();          // the layout has its own row
QString layout_without_row_message();  // the layout has none: the general row is shown
QString save_question(bool general_row);
QString out_of_range_message();

// Whether a child window's name is that of a printed layout's preview (ends in "REP").
bool is_layout_window(const QString& name);

}  // namespace printer_driver_rules
