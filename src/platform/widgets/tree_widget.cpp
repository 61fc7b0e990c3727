#include "platform/widgets/tree_widget.h"

#include <QHeaderView>
#include <QTreeWidgetItemIterator>

namespace widgets {

namespace {
constexpr int key_role = Qt::UserRole + 1;
}

tree_widget::tree_widget(QWidget* parent) : QTreeWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    setColumnCount(1);
    header()->hide();
}

QTreeWidgetItem* tree_widget::add_node(const QString& parent_key, const QString& key, const QString& text) {
    if (nodes_.contains(key)) return nullptr;
    QTreeWidgetItem* item = nullptr;
    if (parent_key.isEmpty()) {
        item = new QTreeWidgetItem(this);
    } else {
        QTreeWidgetItem* parent = nodes_.value(parent_key);
        if (!parent) return nullptr;
        item = new QTreeWidgetItem(parent);
    }
    item->setText(0, text);
    item->setData(0, key_role, key);
    nodes_.insert(key, item);
    return item;
}

QString tree_widget::key_of(const QTreeWidgetItem* item) const {
    return item ? item->data(0, key_role).toString() : QString();
}

void tree_widget::set_bold(QTreeWidgetItem* item, bool bold) {
    if (!item) return;
    QFont f = item->font(0);
    f.setBold(bold);
    item->setFont(0, f);
}

void tree_widget::set_item_height(int pixels) {
    setUniformRowHeights(true);
    setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(pixels));
}

void tree_widget::expand_parents() {
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->childCount() > 0) (*it)->setExpanded(true);
}

void tree_widget::clear_nodes() {
    clear();
    nodes_.clear();
}

}  // namespace widgets
