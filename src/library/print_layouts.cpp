#include "library/print_layouts.h"

#include <QHash>

namespace {

struct entry {
    QString name;
    print_layouts::show_function show;
};

QHash<QString, entry>& table() {
    static QHash<QString, entry> t;
    return t;
}

}  // namespace

namespace print_layouts {

void add(const QString& layout, show_function show) {
    table().insert(layout.toLower(), entry{layout, std::move(show)});
}

bool has(const QString& layout) {
    return table().contains(layout.toLower());
}

bool show(const QString& layout, QWidget* screen) {
    const auto it = table().constFind(layout.toLower());
    if (it == table().constEnd() || !it->show) return false;
    it->show(screen);
    return true;
}

QStringList names() {
    QStringList out;
    for (const entry& e : table()) out << e.name;
    out.sort(Qt::CaseInsensitive);
    return out;
}

}  // namespace print_layouts
