#pragma once

class QComboBox;

namespace office {

// How long an F9 narrowing of a subject list lasts.
enum class f9_narrowing {
    until_closed,        // closing the list shows every entry again
    until_next_opening,  // the closed list stays narrowed; the next opening shows every entry
};

// F9 in an editable list box narrows its list to the entries holding the typed text (blanks
// around it dropped) and drops the list down; F9 on a blank box shows every entry again, and so
// does closing the list or opening it again, as `lasts` says. The typed text stays in the box.
void filter_items_on_f9(QComboBox* box, f9_narrowing lasts = f9_narrowing::until_closed);

}  // namespace office
