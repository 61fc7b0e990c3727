#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The printed layouts the print button can show, by name (without regard to letter case): one
// registration per layout. The area that owns a layout registers it once, with the function that
// fills it from the open screen it serves and shows its preview; the print command and the print
// rules learn from here which layouts are built. The design itself is the report engine's
// built-in resource ":/layouts/<name>.rpx" or the user's edited copy. A layout that is not
// registered is not built yet.
namespace print_layouts {

using show_function = std::function<void(QWidget* screen)>;

void add(const QString& layout, show_function show);
bool has(const QString& layout);
// Shows the layout for the screen; false when it is not registered.
bool show(const QString& layout, QWidget* screen);
// Every registered layout name, as registered.
QStringList names();

}  // namespace print_layouts
