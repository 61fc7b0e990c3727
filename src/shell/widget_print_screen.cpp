#include "shell/widget_print_screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include "platform/widgets/data_grid.h"

QWidget* find_named_child(QWidget* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName().compare(name, Qt::CaseInsensitive) == 0) return root;
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

widget_print_screen::widget_print_screen(QWidget* screen, QString name) : screen_(screen), name_(std::move(name)) {}

QWidget* widget_print_screen::find(const QString& name) const {
    return find_named_child(screen_, name);
}

int widget_print_screen::grid_rows(const QString& grid) const {
    QWidget* w = find(grid);
    if (auto* g = qobject_cast<widgets::data_grid*>(w)) return g->held_row_count();
    if (auto* v = qobject_cast<QAbstractItemView*>(w)) return v->model() ? v->model()->rowCount() : 0;
    return 0;
}

int widget_print_screen::item_rows(const QString& grid) const {
    auto* g = qobject_cast<widgets::data_grid*>(find(grid));
    const QString part = QStringLiteral("part");
    if (!g || g->column_index(part) < 0) return grid_rows(grid);
    int n = 0;
    for (int row = 0; row < g->row_count(); ++row)
        if (!g->text(row, part).trimmed().isEmpty()) ++n;
    return n;
}

bool widget_print_screen::checked(const QString& box) const {
    auto* b = qobject_cast<QAbstractButton*>(find(box));
    return b && b->isChecked();
}

int widget_print_screen::tab_index() const {
    auto* t = qobject_cast<QTabWidget*>(find(QStringLiteral("SSTab1")));
    return t ? t->currentIndex() : -1;
}

QString widget_print_screen::focus_name() const {
    // The named control that holds the focus, or holds the widget that does (a grid's editor).
    for (QWidget* w = screen_ ? screen_->focusWidget() : nullptr; w && w != screen_; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
    return QString();
}

QString widget_print_screen::text(const QString& control) const {
    QWidget* w = find(control);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    return QString();
}

bool widget_print_screen::column_visible(const QString& grid, const QString& field) const {
    auto* g = qobject_cast<widgets::data_grid*>(find(grid));
    if (!g || g->column_index(field) < 0) return false;
    return g->column(field).visible && !g->isColumnHidden(g->column_index(field));
}
