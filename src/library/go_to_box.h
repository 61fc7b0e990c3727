#pragma once

// The go-to box of a document screen (`mfind_sanad`): a double-click on the serial box shows it
// and gives it the focus; when it is left it hides again and, when it holds a number other than
// the one shown, the screen opens that document. A number that names no document shows the
// screen's notice and the screen keeps what it showed.

#include <QString>
#include <functional>

class QLineEdit;

// `enabled`: whether a document is shown, so that the box may open; `open`: shows the document
// of that serial and returns false when there is none. The box takes digits only.
void attach_go_to_box(QLineEdit* serial, QLineEdit* find, std::function<bool()> enabled,
                      std::function<bool(qint64)> open, QString missing);
