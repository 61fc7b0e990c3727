#pragma once

// Opening a file the user listed or received: through the desktop's own opener, after checking
// that the file is there. A stored path is never turned into a command line, and a file that
// would run a program (by its type or its execute permission) is never opened.

#include <QString>
#include <functional>

class QWidget;

namespace office {

// Whether a file of this name would run a program when opened.
bool runs_a_program(const QString& path);
// Opens the file; tells the user when it is missing, would run a program, or the desktop has no
// opener for it. A file whose type is not a document the desktop may open (opens_in_desktop) is
// offered for saving instead. Returns true when it was handed to the desktop.
bool open_file(QWidget* owner, const QString& path);

// Where a copy offered for saving goes: the standard save dialog, proposing the file's name
// (empty: cancelled). Tests replace it.
using save_path_function = std::function<QString(QWidget* owner, const QString& name)>;
save_path_function& save_path_chooser();

// Opens a stored file: its bytes are written, under the stored name's type, into a folder private
// to this session (removed when the program ends) and handed to the desktop. A type that would run
// a program is refused before anything is written.
bool open_stored_file(QWidget* owner, const QByteArray& data, const QString& stored_path);

// A name in `folder` for a copy of `stored_path` that replaces no file there: the stored name,
// or the name with " (2)", " (3)" ... before its type.
QString free_copy_name(const QString& folder, const QString& stored_path);

}  // namespace office
