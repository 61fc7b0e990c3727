#pragma once

#include <QString>

#include "platform/db/row_set.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace widgets {
class lookup_combo;
}

// The account drop-downs of the settings and centre screens: a ledger (level 4) or detail
// (level 5) account list matched on `number`, with a hidden companion box that holds the code
// last taken from the list and, where the screen shows one, a label with the account's name.
// Leaving a drop-down whose trimmed text is not empty and differs from its companion shows the
// shared invalid-entry message and keeps the focus there: an account is only taken from its list.
namespace masterdata::base_data {

enum class account_level { ledger, detail };

// A new drop-down named `name` with its companion named `companion` (both children of `parent`,
// the companion hidden); `name_label`, when given, shows the chosen account's name.
widgets::lookup_combo* make_account_field(QWidget* parent, const QString& name, const QString& companion,
                                          account_level level, QLabel* name_label = nullptr);

// Gives the drop-down its rows (from ledger_account_list or detail_account_list); the shown code
// and its companion stay.
void set_account_rows(widgets::lookup_combo* box, const db::row_set& rows);

// Shows a stored code in the drop-down and its companion (and its name in the label).
void show_account(widgets::lookup_combo* box, const QString& code);

// The drop-down's trimmed text, the code that is saved.
QString account_text(const widgets::lookup_combo* box);

// The companion box of a drop-down made above.
QLineEdit* account_companion(const widgets::lookup_combo* box);

}  // namespace masterdata::base_data
