#pragma once

class QComboBox;

namespace office {

// F9 in an editable list box narrows its list to the entries holding the typed text (blanks
// around it dropped) and drops the list down; F9 on a blank box shows every entry again, and so
// does closing the list. The typed text stays in the box.
void filter_items_on_f9(QComboBox* box);

}  // namespace office
