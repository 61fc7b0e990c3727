#pragma once

#include <QString>
#include <functional>

class QLineEdit;

namespace widgets {

// A box's length limits what is typed into it. A text the program puts into a box (a stored value
// shown, a form it takes on entering or leaving) is never cut by it: the length grows to hold the
// text, and comes back to the box's own length once the box holds a text that fits it again (the
// user shortened it, or the box was cleared or shows another value).
void show_whole(QLineEdit* box, const QString& text);
// Sets the box's own length: what typing may reach. A text it holds that is longer stays whole.
void set_typing_length(QLineEdit* box, int length);
// The box's own length, whatever a longer text it holds made it grow to.
int typing_length(const QLineEdit* box);

// Runs `left` each time the focus leaves the box for another control of the window, also when
// nothing was typed since the last leave (a menu or another window coming up over the box is no
// leave), and when Return ends an edit in it. Checks, refusals and paddings of a box on leaving go
// through it.
void on_every_leave(QLineEdit* box, std::function<void()> left);

}  // namespace widgets
