#pragma once

#include <QString>
#include <functional>

class QWidget;

// Screens register themselves here by name, so that the menus, the toolbar and other screens
// can open a screen they do not link against. Names compare without regard to letter case.
// The registry only holds factories; building the widget is the factory's business.
namespace screen_registry {

using factory = std::function<QWidget*(QWidget* parent)>;

// Registers (or replaces) the factory of a screen.
void add(const QString& name, factory make);
bool has(const QString& name);
// A new instance of the screen, or nullptr when no screen of that name is registered.
QWidget* create(const QString& name, QWidget* parent = nullptr);
// Removes a registration (tests).
void remove(const QString& name);

}  // namespace screen_registry

// Registers a screen at program start from any translation unit linked into the program:
//   static const bool registered = register_screen("sale_sanad", [](QWidget* p) { return new sale_sanad(p); });
bool register_screen(const QString& name, screen_registry::factory make);
