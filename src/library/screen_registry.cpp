#include "library/screen_registry.h"

#include <QHash>

namespace {

QHash<QString, screen_registry::factory>& table() {
    static QHash<QString, screen_registry::factory> t;
    return t;
}

}  // namespace

namespace screen_registry {

void add(const QString& name, factory make) {
    table().insert(name.toLower(), std::move(make));
}

bool has(const QString& name) {
    return table().contains(name.toLower());
}

QWidget* create(const QString& name, QWidget* parent) {
    const auto it = table().constFind(name.toLower());
    if (it == table().constEnd() || !*it) return nullptr;
    return (*it)(parent);
}

void remove(const QString& name) {
    table().remove(name.toLower());
}

}  // namespace screen_registry

bool register_screen(const QString& name, screen_registry::factory make) {
    screen_registry::add(name, std::move(make));
    return true;
}
