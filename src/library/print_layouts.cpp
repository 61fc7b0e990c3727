/*
 * Keeps one table of layout declarations for the whole program, filled by add() and read by the
 * other functions. A second index leads from a screen to its layout, and add() keeps the two in
 * step. Lookups use lower-case keys, while the declared spelling is what callers get back.
 */
#include "library/print_layouts.h"

#include <QHash>

namespace {

struct registry {
    QHash<QString, print_layouts::declaration> layouts;  // by the layout name in lower case
    QHash<QString, QString> by_screen;                   // screen in lower case -> layout in lower case
};

registry& table() {
    // Built on the first call, so a declaration made during static initialization finds it ready.
    static registry t;
    return t;
}

}  // namespace

namespace print_layouts {

void add(declaration d) {
    registry& t = table();
    const QString key = d.layout.toLower();
    // A layout declared again may name another screen; without this removal the old screen would
    // still lead to it.
    if (const auto old = t.layouts.constFind(key); old != t.layouts.constEnd() && !old->screen.isEmpty())
        t.by_screen.remove(old->screen.toLower());
    if (!d.screen.isEmpty()) t.by_screen.insert(d.screen.toLower(), key);
    t.layouts.insert(key, std::move(d));
}

void add(const QString& layout, show_function show) {
    add(declaration{layout, std::move(show)});
}

bool has(const QString& layout) {
    return table().layouts.contains(layout.toLower());
}

bool show(const QString& layout, QWidget* screen) {
    const auto it = table().layouts.constFind(layout.toLower());
    // A layout declared with an empty function also gives false.
    if (it == table().layouts.constEnd() || !it->show) return false;
    it->show(screen);
    return true;
}

QStringList names() {
    QStringList out;
    for (const declaration& d : table().layouts) out << d.layout;
    out.sort(Qt::CaseInsensitive);
    return out;
}

std::optional<screen_rule> rule_for_screen(const QString& screen) {
    const registry& t = table();
    const auto key = t.by_screen.constFind(screen.toLower());
    if (key == t.by_screen.constEnd()) return std::nullopt;
    const declaration& d = t.layouts[*key];
    return screen_rule{d.layout, d.grid};
}

}  // namespace print_layouts
