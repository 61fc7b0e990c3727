#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace session {

// One operation right as the users screen lists it: its caption and its right name.
struct operation_right {
    const char* caption;
    const char* name;
};

// The operation rights of one area: one tab and one grid of the users screen.
struct operation_area {
    const char* grid;    // object name of the area's grid
    const char* tab;     // tab caption
    const char* prefix;  // the area's right names begin with this
    std::vector<operation_right> rights;
};

// The reports of one area that can be granted; a report right is (caption, area word).
struct report_area {
    const char* grid;
    const char* tab;
    const char* word;  // stored in carbar_report.name_latin
    std::vector<const char*> reports;
};

// What a right name switches when a user's rights are loaded.
enum class effect_kind { flag, menu_item, top_menu, toolbar_control };

struct right_effect {
    const char* right;  // upper-case right name
    effect_kind kind;
    const char* target;  // flag name, or object name of the menu item, top menu or toolbar control
};

// Operation-rights areas in the tab order of the rights page.
const std::vector<operation_area>& operation_areas();
// Report areas in the tab order of the reports page.
const std::vector<report_area>& report_areas();
// Order in which the save walks the operation grids and the report grids (object names).
const QStringList& operation_save_order();
const QStringList& report_save_order();
// The table of right names that loading a user's rights first switches off.
const std::vector<QString>& right_names();
// Every known right name's effect.
const std::vector<right_effect>& right_effects();

// The state of one switchable thing of the main window after a user's rights were loaded.
struct effect_state {
    effect_kind kind;
    QString target;
    bool on = false;
};

// Everything the rights switch, for a user holding `granted` (upper-case right names): a thing
// is on exactly when the user holds one of the right names that switch it on. Things that no
// right name switches are not listed and keep the state the main window gives them.
std::vector<effect_state> effect_states(const QSet<QString>& granted);
// An operation flag (`right_sale_updateable` ...) for a user holding `granted`; a flag that no
// right name switches on is always false.
bool flag_on(const QSet<QString>& granted, const QString& flag);

// Removes both forms of the letter kaf; report captions are compared this way.
QString without_kaf(const QString& text);

}  // namespace session
