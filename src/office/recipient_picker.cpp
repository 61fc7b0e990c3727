/*
 * Builds the dialog in which a sender gathers the names a referral goes to, and hands them back as
 * a plain list. The constructor reads units, permitted users and chart boxes from the store, then
 * fills the drop-downs and the tree. The recipients grid is filled by hand, by the button that
 * copies the permitted users, or from the entered units when the focus leaves their grid. Clicks
 * in the chart only add boxes there and do not touch the recipients. The opener gets names only
 * after confirm() has copied the grid into names_ and set accepted_.
 */
#include "office/recipient_picker.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "library/lookup_binding.h"
#include "library/record_screen.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "office/office_store.h"
#include "platform/db/row_set.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"

namespace office {

namespace {

// Wraps a list of strings as a row set with one column and one row per value, the form the
// drop-downs take; an empty list gives a row set without rows.
db::row_set one_column(const QString& name, const QStringList& values) {
    std::vector<QVector<QVariant>> rows;
    for (const QString& v : values) rows.push_back({v});
    return db::row_set({name}, std::move(rows));
}

}  // namespace

recipient_picker::recipient_picker(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dabir_auto_list_arja"));
    setWindowTitle(QStringLiteral(" ليست گيرنده ها & اتوماسيون اداري"));
    setLayoutDirection(Qt::RightToLeft);
    set_placement(this, {2});  // centred on the screen
    auto* v = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    units_ = new widgets::data_grid(this);
    units_->setObjectName(QStringLiteral("SSDBGrid1"));
    units_->set_columns({widgets::make_column("vahead", "ليست واحدهاي سازماني", 220)});
    units_->set_allow_add_new(true);
    units_->set_allow_delete(true);
    users_ = new widgets::data_grid(this);
    users_->setObjectName(QStringLiteral("SSDBGrid2"));
    users_->set_columns({widgets::make_column("arja", "ليست گيرنده ها", 220)});
    users_->set_allow_add_new(true);
    users_->set_allow_delete(true);
    chart_ = new QTreeWidget(this);
    chart_->setObjectName(QStringLiteral("TreeView1"));
    chart_->setHeaderHidden(true);
    chart_->setColumnCount(1);
    // The user's saved layout of the first list, when there is one, serves both lists.
    for (widgets::data_grid* g : {units_, users_})
        take_saved_grid_layout(current_session().layout_report_folder, g, QStringLiteral("ssdbgrid1.grd"));
    lists->addWidget(units_);
    lists->addWidget(users_);
    lists->addWidget(chart_);
    v->addLayout(lists);

    // Declared outside the guarded block so that they are still there for the chart and the
    // drop-down below it; permitted_ is a member because the copy button reads it again on each
    // click.
    QStringList units;
    std::vector<std::pair<QString, QString>> boxes;
    guarded(this, QStringLiteral("load"), [&] {
        office_store store(office_context::from(current_session()));
        units = store.units();
        for (const recipient& r : store.recipients()) permitted_ << r.name;
        boxes = store.chart();
    });
    fill_chart(boxes);
    connect(chart_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* box) { open_box(box); });
    unit_list_ = new widgets::grid_drop_down(this);
    unit_list_->setObjectName(QStringLiteral("vahead_DropDown"));
    unit_list_->set_columns({widgets::make_column("explain", "نام واحد سازماني", 220)});
    unit_list_->set_value_column(QStringLiteral("explain"));
    unit_list_->set_rows(one_column(QStringLiteral("explain"), units));
    units_->attach_drop_down(QStringLiteral("vahead"), unit_list_);
    require_in_list(unit_list_, QStringLiteral("explain"), this);
    user_list_ = new widgets::grid_drop_down(this);
    user_list_->setObjectName(QStringLiteral("arja_DropDown"));
    user_list_->set_columns({widgets::make_column("name", "نام گيرنده", 220)});
    user_list_->set_value_column(QStringLiteral("name"));
    user_list_->set_rows(one_column(QStringLiteral("name"), permitted_));
    users_->attach_drop_down(QStringLiteral("arja"), user_list_);
    require_in_list(user_list_, QStringLiteral("name"), this);
    // Each list opens as wide as its column stands, as laid out or resized.
    connect(unit_list_, &widgets::grid_drop_down::opened, this,
            [this] { unit_list_->set_column_widths(units_->column(QStringLiteral("vahead")).width); });
    connect(user_list_, &widgets::grid_drop_down::opened, this,
            [this] { user_list_->set_column_widths(users_->column(QStringLiteral("arja")).width); });

    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("ليست کليه گيرنده ها"), this);
    all->setObjectName(QStringLiteral("copyto"));
    QPushButton* ok = widgets::list_button(this, "Command1", {"ok", 1}, {}, QStringLiteral("تاييد / قبول"));
    QPushButton* cancel = widgets::list_button(this, "Command2", {"ok", 2}, {}, QStringLiteral("انصراف / خروج"));
    buttons->addWidget(all);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(all, &QPushButton::clicked, this, [this] {
        // The permitted names replace the rows already there, so a second click does not double
        // the list.
        users_->clear_rows();
        for (const QString& n : permitted_) users_->add_row({n});
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // confirm() comes first: accept() closes the dialog, and pick_recipients() then goes by
        // accepted_ and names_, not by the dialog's result code.
        confirm();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The focus leaving the unit list (or a cell editor inside it) fills the recipients.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Moving between cells keeps the focus inside the grid and fills nothing. A null `now`,
        // which Qt sends when the application loses the focus, counts as outside and fills too.
        auto inside = [this](QWidget* w) { return w && (w == units_ || units_->isAncestorOf(w)); };
        if (inside(old) && !inside(now)) fill_from_units();
    });
    resize(780, 420);
}

// Creates the item under `above`, or at the top of the chart when that is null, and enters it in
// boxes_. The callers look the name up in boxes_ first: inserting a name already there would
// replace its entry and leave the earlier item in the tree without one.
QTreeWidgetItem* recipient_picker::add_box(const QString& name, QTreeWidgetItem* above) {
    auto* item = above ? new QTreeWidgetItem(above, {name}) : new QTreeWidgetItem(chart_, {name});
    item->setSizeHint(0, QSize(0, 25));
    boxes_.insert(name, item);
    return item;
}

void recipient_picker::fill_chart(const std::vector<std::pair<QString, QString>>& rows) {
    // A box is placed under the box it names once that one is placed; a name met twice is
    // placed once, and a box whose upper box is not (yet) in the chart stands at the top.
    for (const auto& [node, parent] : rows) {
        if (node.isEmpty() || boxes_.contains(node)) continue;
        // QHash::value gives a null pointer for a name it does not hold, so an upper box not yet
        // placed needs no test of its own. Items are not moved afterwards: with the rows (B, A)
        // and then (A, empty), both B and A stand at the top.
        add_box(node, parent.isEmpty() ? nullptr : boxes_.value(parent));
    }
    chart_->expandAll();
    if (chart_->topLevelItemCount() > 0) chart_->setCurrentItem(chart_->topLevelItem(0));
}

void recipient_picker::open_box(QTreeWidgetItem* box) {
    // A box that already has children is left alone, so its members are not read twice. One that
    // got no members stays childless and asks the store again at the next click.
    if (!box || box->childCount() > 0) return;
    guarded(this, QStringLiteral("TreeView1"), [this, box] {
        office_store store(office_context::from(current_session()));
        // Members enter boxes_ just as chart boxes do, so a name already anywhere in the chart is
        // not added a second time.
        for (const QString& member : store.unit_members(box->text(0)))
            if (!boxes_.contains(member)) add_box(member, box);
    });
    QFont bold = box->font(0);
    bold.setBold(true);
    box->setFont(0, bold);
    box->setExpanded(true);
}

void recipient_picker::fill_from_units() {
    // An empty unit grid leaves the recipients as they are, which keeps names entered by hand.
    if (units_->row_count() == 0) return;
    guarded(this, QStringLiteral("SSDBGrid1"), [this] {
        QStringList units;
        for (int r = 0; r < units_->row_count(); ++r) units << units_->text(r, QStringLiteral("vahead"));
        // The members are read before the old rows are cleared, so a read that throws leaves the
        // recipients grid as it was, with its redraw still on.
        const QStringList members = office_store(office_context::from(current_session())).unit_members(units);
        users_->set_redraw(false);
        users_->clear_rows();
        for (const QString& m : members) users_->add_row({m});
        users_->set_redraw(true);
    });
}

void recipient_picker::confirm() {
    QStringList out;
    // The limit counts names taken, not rows passed: of 60 filled rows the first 51 are taken, and
    // blank rows among them use up no place.
    for (int r = 0; r < users_->row_count() && out.size() < 51; ++r) {
        const QString n = users_->text(r, QStringLiteral("arja")).trimmed();
        // A blank row passes over; a name listed twice is referred twice.
        if (!n.isEmpty()) out << n;
    }
    names_ = out;
    accepted_ = true;
}

}  // namespace office
