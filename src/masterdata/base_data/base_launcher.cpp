/*
 * Shows the tree of base-data editors for one side and opens the editor behind a leaf once the
 * user's rights allow it. The constructor builds the items from launcher_tree, and mouse clicks,
 * double clicks and Enter all lead to click(). That method finds the leaf again by its caption,
 * asks for the rights and opens the screen by its registered name. Tree items carry no data
 * besides their caption, so captions must stay unique among the leaves of a side.
 */
#include "masterdata/base_data/base_launcher.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "library/session_state.h"
#include "library/show_form.h"
#include "masterdata/base_data/sale_setup_screen.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/tree_widget.h"

namespace masterdata::base_data {

base_launcher::base_launcher(session_state& s, launcher_side side, QWidget* parent)
    : QWidget(parent), s_(s), side_(side) {
    const bool sale = side == launcher_side::sale;
    setObjectName(sale ? QStringLiteral("sale_base") : QStringLiteral("kharid_base"));
    setWindowTitle(sale ? QStringLiteral("اطلاعات پايه سازمان فروش") : QStringLiteral("اطلاعات پايه خريد و تدارکات"));
    // Closing destroys the widget, so the marks on visited leaves last only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setStyleSheet(QStringLiteral("QTreeView::item { height: 25px; }"));
    // Holds the latest item at each depth. An entry of depth 2 hangs from parents[1], the last
    // depth 1 item made, so a parent must come before its children in the list and depths must
    // stay within 0 to 2.
    QTreeWidgetItem* parents[3] = {nullptr, nullptr, nullptr};
    for (const launcher_node& n : launcher_tree(side)) {
        auto* item = n.depth == 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parents[n.depth - 1]);
        item->setText(0, n.text);
        parents[n.depth] = item;
    }
    // The purchase tree starts fully open; the sales tree keeps Qt's default and starts collapsed.
    if (!sale) tree_->expandAll();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    resize(360, 520);
    set_placement(this, {.top_left = true});
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { click(item); });
    // A leaf clicked twice: the second press brought the launcher up again, so the screen the
    // first click opened is brought back to the front.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { click(item); });
    // Enter on a node does what its click does: the launcher is worked from the keyboard too.
    widgets::open_on_enter(tree_, [this](QTreeWidgetItem* item) { click(item); });
}

QString base_launcher::click(QTreeWidgetItem* node) {
    // Nodes with children only group others and are neither marked nor opened.
    if (!node || node->childCount() > 0) return {};
    // Visited leaves stay marked while the launcher is open.
    QFont bold = node->font(0);
    // The mark is set before any right is checked, so a refused leaf turns bold as well.
    bold.setBold(true);
    node->setFont(0, bold);
    if (QTreeWidgetItem* p = node->parent()) {
        p->setFont(0, bold);
        p->setForeground(0, QColor(0, 0, 255));
    }
    const QString text = node->text(0).trimmed();
    const launcher_node* leaf = nullptr;
    // The pointer stays valid after the loop because launcher_tree returns a reference to a static
    // list.
    for (const launcher_node& n : launcher_tree(side_))
        if (!n.screen.isEmpty() && n.text == text) leaf = &n;
    if (!leaf) return {};
    const QString& refused = leaf_right_refused;
    try {
        // The right is looked up by the leaf's caption, not by its screen name, so rewording a
        // caption also changes what is asked here.
        if (!holds_leaf_right(*s_.conn, side_, s_.company, s_.user_serial, text)) {
            prompts().notice(this, refused);
            return {};
        }
        if (leaf->stock_right && !holds_stock_base_right(*s_.conn, s_.company, s_.user_name)) {
            prompts().notice(this, side_ == launcher_side::sale
                                       ? refused
                                       : QStringLiteral(" براي اجراي اين فرم دسترسي لازم را در انبارداري نداريد ... "
                                                        "لطفا به فرم تعريف کاربر مراجعه نماييد "));
            return {};
        }
    } catch (...) {
        // A right that could not be read counts as not held: the error is shown and nothing opens.
        prompts().error(this, std::current_exception(), objectName());
        return {};
    }
    open_registered_screen(this, leaf->screen, {}, leaf->text);
    return leaf->screen;
}

}  // namespace masterdata::base_data
