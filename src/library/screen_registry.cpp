/*
 * Keeps one table of screen factories under lower-cased names. Plain factories are wrapped into
 * keyed ones, so every creation takes the same path through create_on.
 */
#include "library/screen_registry.h"

#include <QHash>

namespace {

// Built on first use, because registrations may run during static initialization, whose order
// across translation units is not fixed.
QHash<QString, screen_registry::keyed_factory>& table() {
    static QHash<QString, screen_registry::keyed_factory> t;
    return t;
}

}  // namespace

namespace screen_registry {

void add(const QString& name, factory make) {
    // Wrapping an empty factory would give a callable that throws when called. Stored empty, has()
    // answers true while create() gives nullptr.
    if (!make) {
        table().insert(name.toLower(), {});
        return;
    }
    table().insert(name.toLower(), [make = std::move(make)](QWidget* parent, const QVariant&) { return make(parent); });
}

void add_keyed(const QString& name, keyed_factory make) {
    table().insert(name.toLower(), std::move(make));
}

bool has(const QString& name) {
    return table().contains(name.toLower());
}

QWidget* create(const QString& name, QWidget* parent) {
    return create_on(name, QVariant(), parent);
}

QWidget* create_on(const QString& name, const QVariant& key, QWidget* parent) {
    const auto it = table().constFind(name.toLower());
    if (it == table().constEnd() || !*it) return nullptr;
    return (*it)(parent, key);
}

void remove(const QString& name) {
    table().remove(name.toLower());
}

}  // namespace screen_registry

bool register_screen(const QString& name, screen_registry::factory make) {
    screen_registry::add(name, std::move(make));
    return true;
}
