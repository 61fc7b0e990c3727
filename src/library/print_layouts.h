#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// The printed layouts the print button can show, by name (without regard to letter case): one
// declaration per layout. The area that owns a layout declares it once, with the function that
// fills it from the open screen it serves and shows its preview, and, for a layout that is the
// one printout of its screen, that screen and the grid that must hold a row before it prints.
// The print command and the print rules learn from here which layouts are built and which
// screens print them. The design itself is the report engine's built-in resource
// ":/layouts/<name>.rpx" or the user's edited copy. A layout that is not declared is not built
// yet.
namespace print_layouts {

using show_function = std::function<void(QWidget* screen)>;

struct declaration {
    QString layout;
    show_function show;
    // The screen (object name, any letter case) whose print button shows this layout alone;
    // empty when a print rule of its own picks the layout among others.
    QString screen = {};
    // A grid of that screen that must hold at least one row; empty: printed without a test.
    QString grid = {};
};

void add(declaration d);
// A layout picked by a print rule of its own.
void add(const QString& layout, show_function show);
bool has(const QString& layout);
// Shows the layout for the screen; false when it is not declared.
bool show(const QString& layout, QWidget* screen);
// Every declared layout name, as declared.
QStringList names();

// The layout a screen prints alone, as declared with its screen; nullopt when none is.
struct screen_rule {
    QString layout;
    QString grid;
};
std::optional<screen_rule> rule_for_screen(const QString& screen);

}  // namespace print_layouts
