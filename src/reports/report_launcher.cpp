/*
 * Builds the launcher window for the sales or the purchase reports: one tab holds the full report
 * tree, the other the user's chosen reports with a list to add from. Both trees lead to click(),
 * which finds the report by its caption, checks the user's right to it and only then opens its
 * screen. The favourites tree is itself the working copy: load() fills it from the store, pick()
 * adds to it, and nothing is written until save_favourites() reads the captions back out of it.
 * Two free functions beside the class open a report's screen by name and the person behind a grid
 * row.
 */
#include "reports/report_launcher.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/tree_widget.h"
#include "reports/report_rights_store.h"
#include "reports/report_trees.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Serves both as the second tab's caption and as the text of the top node in the favourites tree.
const QString favourites_heading = u"گزارشات انتخابي"_s;

// Shows which leaves were clicked: the leaf turns bold, and its parent bold and blue, so a visited
// group stands out while collapsed. A node with children is left alone. An empty favourites
// heading counts as a leaf here and, having no parent, only turns bold.
void mark(QTreeWidgetItem* node) {
    if (!node || node->childCount() > 0) return;
    QFont bold = node->font(0);
    bold.setBold(true);
    node->setFont(0, bold);
    if (QTreeWidgetItem* p = node->parent()) {
        p->setFont(0, bold);
        p->setForeground(0, QColor(0, 0, 255));
    }
}

QTreeWidget* make_tree(const QString& name, QWidget* parent) {
    auto* t = new QTreeWidget(parent);
    t->setObjectName(name);
    t->setHeaderHidden(true);
    t->setFont(QFont(u"Tahoma"_s, t->font().pointSize()));
    t->setStyleSheet(u"QTreeView::item { height: 20px; }"_s);
    return t;
}

}  // namespace

bool open_report_screen(QWidget* owner, const QString& screen, const QString& caption, const QVariant& key,
                        form_kind kind) {
    return open_named_screen_on(owner, screen, caption, key, kind);
}

// The row's `no_person` picks the screen: 1 passes true to open_person_screen, 2 passes false. Any
// other value, such as the 0 that toInt() gives for text that is no number, opens nothing unless
// `any_other_is_legal` is set, and then goes the same way as 2. A row outside the grid returns
// empty.
QString open_row_person(QWidget* owner, const session_state& s, widgets::data_grid& g, int row,
                        const QString& code_column, bool any_other_is_legal) {
    if (row < 0 || row >= g.row_count()) return {};
    const int kind = g.source().value_at(row, u"no_person"_s).toInt();
    if (kind != 1 && kind != 2 && !any_other_is_legal) return {};
    return open_person_screen(owner, s, kind == 1, g.source().text_at(row, code_column).trimmed());
}

// Keeps a reference to the session, which must outlive the window. The window deletes itself when
// closed, so it has to be created with new.
report_launcher::report_launcher(session_state& s, report_side side, QWidget* parent)
    : QWidget(parent), s_(s), side_(side) {
    const bool sale = side == report_side::sale;
    setObjectName(sale ? u"sale_report"_s : u"kharid_report"_s);
    setWindowTitle(sale ? u"ليست گزارشات فروش"_s : u"ليست گزارشات خريد و تداركات"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(u"SSTab1"_s);
    tree_ = make_tree(u"TreeView1"_s, tabs);
    tabs->addTab(tree_, u"کليه گزارشات"_s);
    auto* page2 = new QWidget;
    favourites_ = make_tree(u"TreeView2"_s, page2);
    list_ = new QComboBox(page2);
    list_->setObjectName(u"list_report"_s);
    auto* update = new QPushButton(u"ذخيره گزارشات انتخابي"_s, page2);
    update->setObjectName(u"m_update"_s);
    auto* remove = new QPushButton(u"حذف گزارشات انتخابي"_s, page2);
    remove->setObjectName(u"m_delete"_s);
    widgets::show_list_picture(update, {"MAIN_IMAGELIST", 7});
    widgets::show_list_picture(remove, {"MAIN_IMAGELIST", 5});
    auto* v = new QVBoxLayout(page2);
    v->addWidget(list_);
    v->addWidget(favourites_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(update);
    buttons->addWidget(remove);
    v->addLayout(buttons);
    tabs->addTab(page2, favourites_heading);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    resize(420, 600);
    set_placement(this, {.top_left = true});

    // The leaf text doubles as the lookup key, since click() hands it to find_report(). The combo
    // box keeps the bare caption as item data, because its visible text also carries the group.
    for (const report_group& g : report_tree(side)) {
        auto* group = new QTreeWidgetItem(tree_);
        group->setText(0, g.caption);
        group->setData(0, Qt::UserRole, g.key);
        for (const report_entry& r : g.reports) {
            auto* leaf = new QTreeWidgetItem(group);
            leaf->setText(0, r.caption);
            // The report list: the report's caption and its group's caption, tab-separated.
            list_->addItem(r.caption + u'\t' + g.caption, r.caption);
        }
    }
    // A combo box selects its first entry as soon as one is added; -1 leaves it blank until the
    // user picks.
    list_->setCurrentIndex(-1);
    heading();
    guarded(this, u"load"_s, [this] { load(); });

    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { click(item); });
    connect(favourites_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { click(item); });
    // A leaf clicked twice brings the screen the first click opened back over the launcher.
    for (QTreeWidget* t : {tree_, favourites_})
        connect(t, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
            if (item && item->childCount() == 0) click(item);
        });
    for (QTreeWidget* t : {tree_, favourites_}) widgets::open_on_enter(t, [this](QTreeWidgetItem* item) { click(item); });
    connect(list_, &QComboBox::activated, this, [this](int row) { pick(row); });
    connect(update, &QPushButton::clicked, this, [this] { save_favourites(); });
    connect(remove, &QPushButton::clicked, this, [this] { delete_favourites(); });
}

// Returns the single top node of the favourites tree, making it when absent, so it can be called
// repeatedly. A pointer from an earlier call is dead once the tree has been cleared.
QTreeWidgetItem* report_launcher::heading() {
    if (favourites_->topLevelItemCount() == 0) {
        auto* h = new QTreeWidgetItem(favourites_);
        h->setText(0, favourites_heading);
    }
    return favourites_->topLevelItem(0);
}

// Appends without clearing first, so a second call would list the stored favourites twice.
void report_launcher::load() {
    QTreeWidgetItem* h = heading();
    for (const QString& caption : read_favourites(*s_.conn, s_.company, s_.user_serial, side_)) {
        auto* item = new QTreeWidgetItem(h);
        item->setText(0, caption);
    }
    if (h->childCount() > 0) h->setExpanded(true);
}

// Returns the name of the screen opened, or empty when none was. The node is marked before the
// lookup and the rights check, so a refused report turns bold too.
QString report_launcher::click(QTreeWidgetItem* node) {
    if (!node) return {};
    mark(node);
    if (node->childCount() > 0) return {};  // a group opens and closes as the tree's own
    const QString caption = node->text(0).trimmed();
    const report_entry* report = find_report(side_, caption);
    if (!report) return {};  // a group, the heading, or a stored favourite that names no report
    // Set inside the guarded call. A failed query returns empty before the refusal notice, so the
    // user is told of a missing right only when the check really ran.
    bool allowed = false;
    if (!guarded(this, u"TreeView1"_s, [&] {
            allowed = holds_report_right(*s_.conn, s_.company, s_.user_serial, side_, caption);
        }))
        return {};
    if (!allowed) {
        active_prompts().notice(this, u" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد "_s);
        return {};
    }
    return open_report_screen(this, report->screen, report->caption) ? report->screen : QString();
}

// Adds the report to the tree only; it is lost on closing unless saved. Picking the same report
// twice adds it twice.
void report_launcher::pick(int row) {
    if (row < 0 || row >= list_->count()) return;
    auto* item = new QTreeWidgetItem(heading());
    item->setText(0, list_->itemData(row).toString());
    heading()->setExpanded(true);
}

// Reads the captions in tree order, including picks not yet saved. Being const, it tests for the
// heading instead of calling heading(), which may create it.
QStringList report_launcher::favourite_captions() const {
    QStringList out;
    if (favourites_->topLevelItemCount() == 0) return out;
    QTreeWidgetItem* h = favourites_->topLevelItem(0);
    for (int i = 0; i < h->childCount(); ++i) out << h->child(i)->text(0);
    return out;
}

void report_launcher::save_favourites() {
    if (guarded(this, u"m_update"_s, [this] {
            // The `reports::` prefix is needed: inside the class the plain name means the member,
            // which takes no arguments.
            reports::save_favourites(*s_.conn, s_.company, s_.user_serial, side_, favourite_captions());
        }))
        active_prompts().notice(this, u"ذخيره شد "_s);
}

void report_launcher::delete_favourites() {
    if (!active_prompts().yes_no(this, u" آيا شما مطمئن هستيد ..... ادامه "_s)) return;
    if (!guarded(this, u"m_delete"_s,
                 [this] { reports::delete_favourites(*s_.conn, s_.company, s_.user_serial, side_); }))
        return;
    // Reached only after the stored favourites were deleted, so a failure leaves the tree as it
    // was. Clearing also drops unsaved picks and the heading, which is therefore made again.
    favourites_->clear();
    heading();
    active_prompts().notice(this, u"حذف شد "_s);
}

}  // namespace reports
