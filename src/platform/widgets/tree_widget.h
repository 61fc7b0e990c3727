#pragma once

#include <QHash>
#include <QTreeWidget>
#include <functional>

namespace widgets {

// A right-to-left tree of keyed nodes: a node is added under the node with a given key (or at
// the top for an empty parent key) and found again by its key. Keys are unique; a node whose
// parent key is unknown, or whose key is taken, is not added.
class tree_widget : public QTreeWidget {
    Q_OBJECT
public:
    explicit tree_widget(QWidget* parent = nullptr);

    // The new node, or nullptr when the key is taken or the parent key names no node.
    QTreeWidgetItem* add_node(const QString& parent_key, const QString& key, const QString& text);
    QTreeWidgetItem* node(const QString& key) const { return nodes_.value(key); }
    QString key_of(const QTreeWidgetItem* item) const;
    void set_bold(QTreeWidgetItem* item, bool bold);
    void set_item_height(int pixels);
    void expand_parents();  // every node that has children
    void clear_nodes();

private:
    QHash<QString, QTreeWidgetItem*> nodes_;
};

// Enter or Return on a tree's current node does what a click on it does: `open` is called for a
// leaf, and a node with children opens or closes, so that a launcher is worked from the keyboard
// as from the mouse.
void open_on_enter(QTreeWidget* tree, std::function<void(QTreeWidgetItem*)> open);

}  // namespace widgets
