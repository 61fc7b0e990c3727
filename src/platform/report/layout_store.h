#pragma once

#include <QString>
#include <functional>

#include "platform/report/report_layout.h"

// Where a layout's design comes from. Every layout has a built-in design: a resource
// ":/layouts/<name>.rpx" (the printing area compiles them in) or a design registered in code.
// A user's edited copy "<name>.rpx" in the print-layout folder replaces it; a copy that cannot be
// read is left untouched and the built-in design is used with a message; when there is no copy,
// the built-in design is written there, under the name of its resource file, so that the user can
// edit it later.
namespace report {

struct loaded_layout {
    layout design;
    bool from_file = false;  // the user's copy was used
    QString file;            // the copy's path (found or written), empty when none
    QString message;         // Persian notice when the copy could not be read
};

// Registers a built-in design made in code (tests, layouts drawn by hand).
void register_builtin_layout(const QString& name, std::function<layout()> make);
// The built-in design; throws layout_error when there is none.
layout builtin_layout(const QString& name);
bool has_builtin_layout(const QString& name);

// The file of a layout in a folder, found without regard to case; empty when absent.
QString find_layout_file(const QString& folder, const QString& name);

// Loads a layout by the rule above. `write_missing` false leaves the folder alone.
loaded_layout load_layout(const QString& name, const QString& folder, bool write_missing = true);

}  // namespace report
