#pragma once

#include <QString>
#include <vector>

// The main window's menu tree as data: every item with its object name, caption, parent, the
// right that governs it and the screen it opens. The main window builds its menu bar from
// this table; the rights loading enables or shows the items by it.
enum class menu_kind {
    submenu,         // opens its submenu only
    child,           // opens a child window of the main window
    dialog,          // opens a modal dialog
    by_setting,      // un-finalise items: the screen depends on the area's settings row
    marketer_check,  // opens its screen only for a user with an active marketer control row
    inert,           // management-report items: no action
    exit,            // ends the program
    separator
};

struct menu_entry {
    QString name;       // object name of the menu item (empty for separators)
    QString caption;    // as the users see it
    QString parent;     // object name of the submenu head, empty for the menu bar
    QString right;      // governing right; empty: none; "*": usable whenever its submenu is
    QString alt_right;  // a second right that also enables the item
    QString screen;     // screen name; by_setting items hold "by_number|by_date"
    menu_kind kind = menu_kind::child;

    bool is_top() const { return parent.isEmpty(); }
    bool opens_screen() const {
        return kind == menu_kind::child || kind == menu_kind::dialog || kind == menu_kind::by_setting ||
               kind == menu_kind::marketer_check;
    }
};

// Every row of the menu tree in display order (separators included).
const std::vector<menu_entry>& menu_catalogue();

// The entry of an object name (case-sensitive, as the names are unique); nullptr when none.
const menu_entry* find_menu_entry(const QString& name);

// The screen names that some menu item may open (both screens of a by_setting item).
std::vector<QString> menu_screen_names();

// The items hidden for the whole run when password.txt lies in the program folder.
const std::vector<QString>& password_file_hidden_items();

// Whether a user holding `rights` may use the item (top menus: shown). `rights` holds the
// upper-case names of the granted rights.
template <class Set>
bool menu_item_allowed(const menu_entry& e, const Set& rights) {
    if (e.right.isEmpty() || e.right == QLatin1String("*")) return true;
    if (rights.contains(e.right.toUpper())) return true;
    return !e.alt_right.isEmpty() && rights.contains(e.alt_right.toUpper());
}
