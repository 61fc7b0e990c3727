#pragma once

class QApplication;
class QComboBox;
class QObject;
class QEvent;
class QLineEdit;

namespace widgets {

// Rules of the keyboard and the mouse wheel that hold in every window of the program:
// - Alt pressed and released alone reaches the main window's menu bar (its first menu is
//   highlighted, the arrows move along it and Enter or Down opens a menu), as on a desktop where
//   the style does not do it itself;
// - Ctrl+Tab and Ctrl+Shift+Tab inside a page of a tab strip show its next or previous page and
//   put the focus in it (a grid keeps them, to leave the grid);
// - the wheel turned over a list box or a number spin box that does not have the focus scrolls
//   the page under it and never changes the box: a box takes the focus by a click or by Tab.
void install_input_rules(QApplication& app);

// The wheel rule alone, for a test: true when `e` (sent to `watched`) is a wheel turn that must
// not reach the box.
bool wheel_must_pass_by(QObject* watched, QEvent* e);

// Makes a list change only by its drop-down and arrow keys: a typed character is dropped
// instead of picking the entry it begins.
void drop_typed_keys(QComboBox* box);

// Makes a list change only by a pick from its open list: F4, Alt+Down and Alt+Up (and Space on a
// list that takes no typing) open it, Tab, Enter and Esc do what they do elsewhere, and every
// other key (characters, Backspace, Delete, a paste, the arrows) and the wheel leave the box as it
// stands. An editable box's text takes no typing, paste or drop either. With `typing::kept` an
// editable box's text is still typed (a name of a new entry); only the wheel and the keys that
// step through the entries (Up, Down, Page Up, Page Down; Home and End on a box without text) are
// left out, as they would choose another entry unseen.
enum class typing { refused, kept };
void pick_only(QComboBox* box, typing t = typing::refused);

// A number box whose text stands at the left while it has the focus (typed as it is read) and at
// the right once it is left, whatever the direction of its window.
void align_left_while_focused(QLineEdit* box);

}  // namespace widgets
