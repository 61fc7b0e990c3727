#pragma once

#include <QString>
#include <functional>

class QWidget;

// The printed layouts the print button can show, by name (without regard to letter case). Each
// area registers the layouts of its screens: the function builds the layout from the open
// screen it serves and shows its preview. A layout that is not registered is not built yet.
namespace print_layouts {

using show_function = std::function<void(QWidget* screen)>;

void add(const QString& layout, show_function show);
bool has(const QString& layout);
// Shows the layout for the screen; false when it is not registered.
bool show(const QString& layout, QWidget* screen);

}  // namespace print_layouts
