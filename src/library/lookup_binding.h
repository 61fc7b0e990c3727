#pragma once

// Header drop-downs (lookup_combo) and grid drop-downs (grid_drop_down) bound to look-up kinds
// of the catalogue (library/lookup_catalogue.h), and the "value must be in the list" check on
// them, written once.
//
//   bind_lookup(moein_box, lists, session(), QStringLiteral("list_hasab_moein"));
//   require_in_list(moein_box, this);                       // typed text must be a listed number
//   bind_lookup(part_list, lists, session(), QStringLiteral("list_part"));
//   require_in_list(part_list, QStringLiteral("name"), this, [&](int pos) { ... fill the row ... });
//
// Copies that areas should move onto require_in_list: masterdata/stock_stock.cpp (the account
// boxes), masterdata/stock_part.cpp (the similar-items drop-down), masterdata/base_data/
// cost_group_screen.cpp (validate_code), masterdata/base_data/person_list_screen.cpp,
// masterdata/base_data/cost_master.cpp (the class and group boxes) and masterdata/persons/
// person_screen.cpp (the list fields).

#include <QString>
#include <functional>

#include "library/lookup_catalogue.h"
#include "library/session_state.h"

class QComboBox;
class QWidget;

namespace widgets {
class grid_drop_down;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

// Gives the box the kind's columns, display and value columns and rows (from the session's
// connection and company), and reads the rows again each time the list opens if the kind's
// stamp moved meanwhile. The box keeps what the user typed.
// With `only` not empty, the box lists only the rows whose `column` holds it (a user confined to
// one centre sees only that centre).
void bind_lookup(widgets::lookup_combo* box, lookup_lists& lists, session_state& session, const QString& kind,
                 const QString& column = {}, const QString& only = {});
void bind_lookup(widgets::grid_drop_down* list, lookup_lists& lists, session_state& session, const QString& kind);
// The same without the stamp check: the list keeps the rows `lists` holds of the kind now (a
// screen that takes the shared list as it stands and never reads it again).
void show_lookup(widgets::grid_drop_down* list, lookup_lists& lists, session_state& session, const QString& kind);

// F9 in the box narrows its list to the rows whose `column` holds each of the first three words
// typed (build_like_filter); F9 on a blank box, and closing the list, show every row again. The
// typed text stays in the box. The list drops down with the rows left, unless `drops_down` is
// false: then the key goes on to the box and the rows left show when the user opens the list.
void filter_by_words_on_f9(widgets::lookup_combo* box, const QString& column, bool drops_down = true);
// The same with the key going on to the box, the narrowing kept when the list closes without a
// choice: it lasts until the next F9, a chosen row, or new rows for the list.
void filter_by_words_on_f9_until_chosen(widgets::lookup_combo* box, const QString& column);
// The same with the list dropping down, the narrowing kept when the list closes and when a row is
// chosen: it lasts until the next F9 (on a blank box, every row again) or new rows for the list.
void filter_by_words_on_f9_until_next(widgets::lookup_combo* box, const QString& column);
// The same, with the list read again through `reread` each time it drops down and before each
// narrowing, so that rows added meanwhile can be found.
void filter_by_words_on_f9(widgets::lookup_combo* box, const QString& column, std::function<void()> reread);
// The same with the whole trimmed text as one piece: the rows whose `column` contains it.
void filter_by_text_on_f9(widgets::lookup_combo* box, const QString& column);
// Removes an F9 narrowing of the box's list; the typed text stays in the box.
void show_every_row(widgets::lookup_combo* box);
// The same narrowing for a grid's drop-down, on the text given: a blank text shows every row
// again, and a text the filter cannot take leaves the list as it was.
void narrow_by_words(widgets::grid_drop_down* list, const QString& column, const QString& typed);
// The same with the whole trimmed text as one piece: the rows whose `column` contains it. With
// `literal`, the text is taken as it stands: "%", "_" and "[" typed are letters, not patterns.
void narrow_by_text(widgets::grid_drop_down* list, const QString& column, const QString& typed,
                    bool literal = false);

// The check of a Solar Hijri date box when the user leaves it: a date that is not valid shows
// its message through the active prompts (on `screen`) and keeps the focus.
void check_date_on_leave(widgets::jalali_date_edit* box, QWidget* screen);

// The check on leaving the box: a typed text must be the `column` (default: the display column)
// of the row the list stands on (chosen, or moved to by typing); any other text, even another
// entry's, shows the message (default not_in_list_text()) and keeps the focus; `quiet`: keeps the
// focus without a message. A blank box passes; a text the screen put there (a record shown) makes
// its first entry current.
void require_in_list(widgets::lookup_combo* box, QWidget* screen, const QString& column = {},
                     const QString& message = {}, bool quiet = false);
// The same for a plain editable combo box: the typed text must be an item, which becomes current
// (an item picked stays current, also when an earlier item has its text). Enter adds no typed
// text to the list.
void require_in_list(QComboBox* box, QWidget* screen, const QString& message = {});
// Runs `may_leave` when the text of an editable combo box is left (the focus goes elsewhere, or
// Enter); false keeps the focus in the box. Its own list dropping down is no leave.
void check_on_leave(QComboBox* box, std::function<bool()> may_leave);
// Stricter, for a plain editable combo box whose typed text must be the item the list stands on
// (picked from the list): any other text, even another item's, shows the message (default
// not_in_list_text()) and keeps the focus; a blank box passes. Enter adds no typed text to the list.
void require_current_item(QComboBox* box, QWidget* screen, const QString& message = {});
// For a plain editable combo box beside a hidden chosen value: the value is the item last picked
// from the list (or what set_last_choice put there, a record shown); on leaving, a typed text that
// is not blank and differs from it (trimmed) shows the message (default not_in_list_text()) and
// keeps the focus, even when it is another item's. Enter adds no typed text to the list.
void require_last_choice(QComboBox* box, QWidget* screen, const QString& message = {});
void set_last_choice(QComboBox* box, const QString& value);
QString last_choice(const QComboBox* box);
// The check of a header look-up whose choice fills hidden boxes: a typed text passes only when it
// is the name last chosen (`chosen_name`), so the hidden code always belongs to the name shown.
// An emptied box runs `emptied`; a text equal to the current row's shown name runs `take_row`.
// A refused text shows the message (default not_in_list_text()) and keeps the focus.
void require_last_choice(widgets::lookup_combo* box, QWidget* screen, std::function<QString()> chosen_name,
                         std::function<void()> emptied, std::function<void()> take_row, const QString& message = {});
// The same for a grid cell with a drop-down: a refused text keeps the cell in edit. `found`
// runs with the row's position after a match (to fill the row's other cells); `blank` after a
// blank cell was accepted. With `refused` a text the list holds no row of is refused without a
// message and `refused` runs (the message is shown only while the list holds no row at all).
void require_in_list(widgets::grid_drop_down* list, const QString& column, QWidget* screen,
                     std::function<void(int position)> found = {}, std::function<void()> blank = {},
                     const QString& message = {}, std::function<void()> refused = {});
