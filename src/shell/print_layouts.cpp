/*
 * Keeps one program-wide table from lower-cased layout name to show function: add() fills or
 * replaces an entry, has() looks only for the key, and show() also needs a non-empty function.
 */
#include "shell/print_layouts.h"

#include <QHash>

namespace {

QHash<QString, print_layouts::show_function>& table() {
    static QHash<QString, print_layouts::show_function> t;
    return t;
}

}  // namespace

namespace print_layouts {

void add(const QString& layout, show_function show) {
    table().insert(layout.toLower(), std::move(show));
}

bool has(const QString& layout) {
    return table().contains(layout.toLower());
}

bool show(const QString& layout, QWidget* screen) {
    const auto it = table().constFind(layout.toLower());
    if (it == table().constEnd() || !*it) return false;
    (*it)(screen);
    return true;
}

}  // namespace print_layouts
