/*
 * Shows the base-data entries of business persons as a tree and opens the editor of the leaf that
 * is clicked. The constructor makes one leaf for each of base_entries(), and a click hands the
 * leaf's caption to open_entry(). That finds the entry by the caption, checks the user's right to
 * it and opens its screen. The caption is thus the key that ties the leaf, the right and the
 * screen together.
 */
#include "masterdata/persons/file_base.h"

#include <QFrame>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "library/show_form.h"
#include "masterdata/lists/list_editor_screen.h"
#include "masterdata/persons/person_base_rights.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/tree_widget.h"
#include "shell/screen_registry.h"

namespace masterdata::persons {

file_base::file_base(session_state& s, QWidget* parent) : QWidget(parent), session_(s) {
    setObjectName(QStringLiteral("file_base"));
    set_placement(this, {.top_left = true});  // at the top left corner
    setWindowTitle(QStringLiteral("اطلاعات پايه اشخاص تجاري"));
    setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(this);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    // Each leaf stands 25 pixels high.
    tree_->setStyleSheet(QStringLiteral("QTreeView::item { height: 25px; }"));
    auto* root = new QTreeWidgetItem(tree_, {QStringLiteral("اطلاعات پايه")});
    for (const base_entry& e : base_entries()) new QTreeWidgetItem(root, {e.caption});
    // This expands only items already in the tree, so it comes after the leaves are added.
    tree_->expandAll();
    layout->addWidget(tree_);
    // The decorative shape under the tree.
    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameShape(QFrame::HLine);
    shape->setFrameShadow(QFrame::Sunken);
    layout->addWidget(shape);
    auto open = [this](QTreeWidgetItem* item) {
        // The root has children and opens nothing; a click on it ends here.
        if (item->childCount() > 0) return;
        // The clicked leaf turns bold and its parent bold and blue, and no later click takes the
        // marks away, so they show which leaves have been visited.
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        if (QTreeWidgetItem* parent = item->parent()) {
            parent->setFont(0, bold);
            parent->setForeground(0, Qt::blue);
        }
        open_entry(item->text(0));
    };
    connect(tree_, &QTreeWidget::itemClicked, this, open);
}

// Returns null when no entry has the caption, when the right is missing and when an error was
// shown to the user; exceptions do not leave this method.
QWidget* file_base::open_entry(const QString& caption) {
    try {
        for (const base_entry& e : base_entries()) {
            if (e.caption != caption.trimmed()) continue;
            if (!may_open_base_entry(*session_.conn, session_.user_serial, session_.company, caption)) {
                prompts().notice(this, base_no_access);
                return nullptr;
            }
            // An entry already open comes to the front instead of opening twice. Its saves ask the
            // leaf's right again, so that a right taken away while the editor is open stops them.
            return open_screen(e.screen, [&] {
                // The editor gets this widget's parent as its own, so it is not destroyed together
                // with the tree.
                QWidget* w = screen_registry::create(e.screen, parentWidget());
                // Entries whose screen is of another type get no save check here.
                if (auto* editor = qobject_cast<lists::list_editor_screen*>(w)) {
                    // The check holds a pointer to the session and its own copy of the caption,
                    // not `this`, so it still works once the tree is closed. The session must
                    // outlive the editor.
                    session_state* s = &session_;
                    editor->set_save_check(
                        [s, leaf = e.caption] {
                            return may_open_base_entry(*s->conn, s->user_serial, s->company, leaf);
                        },
                        base_no_access);
                }
                return w;
            });
        }
    } catch (...) {
        prompts().error(this, std::current_exception(), QStringLiteral("TreeView1"));
    }
    return nullptr;
}

}  // namespace masterdata::persons
