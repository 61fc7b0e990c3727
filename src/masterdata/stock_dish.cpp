/*
 * Lets the user edit two lists of attribute names, one on each tab, and saves each list on its
 * own. Both tabs run through the same code, where the kind picks the grid, the fingerprint and the
 * loaded flag. Loading fills the grid and keeps the fingerprint of what was read, and saving hands
 * that fingerprint back so the store can notice that the list has changed since. A list can be
 * saved only after it has been loaded successfully.
 */
#include "masterdata/stock_dish.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/stock_part_rules.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"

namespace masterdata {

stock_dish::stock_dish(session_state& s, QWidget* parent) : QWidget(parent), store_(master_context::from(s)) {
    setObjectName(QStringLiteral("stock_dish"));
    setWindowTitle(QStringLiteral("تعريف مشخصه & انبارداري"));
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    v->addWidget(tabs_);
    // Builds one tab. The grid is a reference to the member pointer, so grid1_ and grid2_ are set
    // before load_list uses them. The save slot captures kind by value, because the parameter is
    // gone by the time of the click.
    auto page = [this](const char* grid_name, const char* save_name, const char* close_name, widgets::data_grid*& grid,
                       int kind) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        grid = new widgets::data_grid(w);
        grid->setObjectName(QString::fromLatin1(grid_name));
        grid->set_columns(
            {widgets::make_column(QStringLiteral("name"), QStringLiteral("نام"), 300).with_max_length(100)});
        grid->set_allow_add_new(true);
        grid->set_allow_delete(true);
        l->addWidget(grid);
        // The buttons are their pictures alone, with no words.
        auto* save = widgets::list_button(w, save_name, {"ok", 1}, QString());
        auto* close_button = widgets::list_button(w, close_name, {"ok", 2}, QString());
        l->addWidget(save);
        l->addWidget(close_button);
        connect(save, &QPushButton::clicked, this, [this, kind] { save_list(kind); });
        connect(close_button, &QPushButton::clicked, this, &QWidget::close);
        return w;
    };
    // These titles stay in place if the stored captions cannot be read further down.
    tabs_->addTab(page("SSDBGrid1", "Command3", "Command4", grid1_, attribute1_kind), QStringLiteral("تعريف مشخصه 1"));
    tabs_->addTab(page("SSDBGrid2", "Command1", "Command2", grid2_, attribute2_kind), QStringLiteral("تعريف مشخصه 2"));
    // The main window's record boxes follow the first list only.
    grid1_->set_shows_position(true);
    grid2_->setProperty("position unshown", true);
    load_list(attribute2_kind);
    load_list(attribute1_kind);
    guarded(this, QStringLiteral("load"), [&] {
        const auto [first, second] = store_.captions();
        tabs_->setTabText(0, first);
        tabs_->setTabText(1, second);
    });
}

void stock_dish::load_list(int kind) {
    widgets::data_grid* g = grid(kind);
    try {
        // The list is read before the grid is cleared, so a failed read leaves the rows as they
        // were.
        const attribute_list l = store_.read(kind);
        g->clear_rows();
        for (const QString& t : l.texts) g->add_row({t});
        (kind == attribute1_kind ? fingerprint1_ : fingerprint2_) = l.fingerprint;
        (kind == attribute1_kind ? loaded1_ : loaded2_) = true;
    } catch (...) {
        // A list that could not be read is never saved back as an empty grid.
        (kind == attribute1_kind ? loaded1_ : loaded2_) = false;
        // The exception ends here, so one unreadable list does not keep the other from loading or
        // the screen from opening.
        active_prompts().error(this, std::current_exception(), QStringLiteral("stock_dish.load"));
    }
}

void stock_dish::save_list(int kind) {
    widgets::data_grid* g = grid(kind);
    if (!(kind == attribute1_kind ? loaded1_ : loaded2_)) return;
    QStringList rows;
    for (int i = 0; i < g->row_count(); ++i) rows << g->text(i, QStringLiteral("name"));
    // The rows are checked as a whole before the store is called, so a faulty row means that
    // nothing is written.
    if (auto f = check_attribute_rows(rows)) {
        active_prompts().message(this, f->message);
        return;
    }
    // A reference, so the new fingerprint assigned after saving reaches the member and serves the
    // next save.
    QString& fp = kind == attribute1_kind ? fingerprint1_ : fingerprint2_;
    guarded(this, QStringLiteral("save"), [&] {
        try {
            store_.save(kind, rows, fp);
        } catch (const list_changed_meanwhile& r) {
            // Any other refusal (no right) goes on to the guard, which shows it and asks nothing.
            if (!active_prompts().yes_no(this, r.message())) return;
            store_.save(kind, rows, fp, true);
        }
        // The save has changed the stored list, so its fingerprint is read again. With the old
        // one, the user's next save would look like a change made by someone else.
        fp = store_.read(kind).fingerprint;
        active_prompts().notice(this, stock_part_msg::saved);
    });
}

}  // namespace masterdata
