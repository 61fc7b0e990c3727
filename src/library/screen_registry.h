#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

// Screens register themselves here by name, so that the menus, the toolbar and other screens
// can open a screen they do not link against. Names compare without regard to letter case.
// The registry only holds factories; building the widget is the factory's business.
//
// A screen opened from another screen opens on the record chosen there: the opener passes that
// record's key (a serial or a code) to create(), and the factory hands it to the new screen. A
// null key means none was chosen, and the screen opens as from its menu. No shared variable
// carries a key from one screen to another.
namespace screen_registry {

using factory = std::function<QWidget*(QWidget* parent)>;
using keyed_factory = std::function<QWidget*(QWidget* parent, const QVariant& key)>;

// Registers (or replaces) the factory of a screen. A plain factory ignores any key it is given.
void add(const QString& name, factory make);
void add_keyed(const QString& name, keyed_factory make);
bool has(const QString& name);
// A new instance of the screen, or nullptr when no screen of that name is registered.
QWidget* create(const QString& name, QWidget* parent = nullptr);
// A new instance of the screen on the record of `key`.
QWidget* create_on(const QString& name, const QVariant& key, QWidget* parent = nullptr);
// Removes a registration (tests).
void remove(const QString& name);

}  // namespace screen_registry

// A screen that can be moved to another record once it is open: asked when an opener names a
// record while the screen is already shown. It asks the user before dropping unsaved edits.
class keyed_screen {
public:
    virtual ~keyed_screen() = default;
    virtual void show_key(const QVariant& key) = 0;
};

// Registers a screen at program start from any translation unit linked into the program:
//   static const bool registered = register_screen("sale_sanad", [](QWidget* p) { return new sale_sanad(p); });
bool register_screen(const QString& name, screen_registry::factory make);
