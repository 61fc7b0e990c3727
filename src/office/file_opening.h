#pragma once

// Opening a file the user listed or received: through the desktop's own opener, after checking
// that the file is there. A stored path is never turned into a command line, and a file that
// would run a program (by its type or its execute permission) is never opened.

#include <QString>

class QWidget;

namespace office {

// Whether a file of this name would run a program when opened.
bool runs_a_program(const QString& path);
// Opens the file; tells the user when it is missing, would run a program, or the desktop has no
// opener for it. Returns true when it was handed to the desktop.
bool open_file(QWidget* owner, const QString& path);

}  // namespace office
