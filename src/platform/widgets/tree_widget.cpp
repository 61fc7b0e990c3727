/*
 * Keeps a tree whose nodes can be reached by key, and lets the keyboard open them. Each node added
 * by add_node is recorded twice: its key is stored in the item, for key_of, and the item is stored
 * in nodes_, for lookup by key. The two must change together. Enter handling is an event filter
 * that works on any QTreeWidget, not just this one.
 */
#include "platform/widgets/tree_widget.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidgetItemIterator>

namespace widgets {

namespace {
constexpr int key_role = Qt::UserRole + 1;

class enter_opens : public QObject {
public:
    // The tree is the filter's QObject parent, so it deletes the filter and tree_ stays valid for
    // the filter's life.
    enter_opens(QTreeWidget* tree, std::function<void(QTreeWidgetItem*)> open) : QObject(tree), tree_(tree), open_(std::move(open)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != tree_ || e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
        const auto* k = static_cast<QKeyEvent*>(e);
        // The Enter key of the numeric pad arrives with KeypadModifier set, so that one is let
        // through; with Ctrl, Shift or Alt the key keeps its usual handling.
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || k->modifiers() & ~Qt::KeypadModifier)
            return QObject::eventFilter(watched, e);
        QTreeWidgetItem* item = tree_->currentItem();
        if (!item) return QObject::eventFilter(watched, e);
        if (item->childCount() > 0)
            item->setExpanded(!item->isExpanded());
        else if (open_)
            open_(item);
        // Consumes the key, so the tree does not act on it a second time.
        return true;
    }

private:
    QTreeWidget* tree_;
    std::function<void(QTreeWidgetItem*)> open_;
};
}  // namespace

void open_on_enter(QTreeWidget* tree, std::function<void(QTreeWidgetItem*)> open) {
    if (tree) tree->installEventFilter(new enter_opens(tree, std::move(open)));
}

tree_widget::tree_widget(QWidget* parent) : QTreeWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    setColumnCount(1);
    header()->hide();
}

QTreeWidgetItem* tree_widget::add_node(const QString& parent_key, const QString& key, const QString& text) {
    // Both refusals come before an item is created, because constructing one with a parent already
    // puts it in the tree.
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
    // Deletes the items, so the pointers in nodes_ must be dropped with them; otherwise old keys
    // would still count as taken.
    clear();
    nodes_.clear();
}

}  // namespace widgets
