#include "treasury/cash/description_list_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/record_screen.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "treasury/cash/cash_store.h"

namespace treasury {

void register_description_list_dialog() {
    screen_registry::add(QStringLiteral("nagad_list_babat"),
                         [](QWidget* p) { return new description_list_dialog(current_session(), p); });
}

description_list_dialog::description_list_dialog(session_state& s, QWidget* parent) : QDialog(parent), session_(s) {
    setObjectName(QStringLiteral("nagad_list_babat"));
    setWindowTitle(QStringLiteral("ليست بابت استاندارد  & نقدينگي"));
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("ssdbgrid1"));
    grid_->set_columns({widgets::make_column("col1", QStringLiteral("شرح"), 360).with_max_length(50)});
    grid_->set_allow_add_new(true);
    grid_->set_allow_delete(true);
    grid_->set_enter_as_tab(true);
    use_saved_grid_layout(session_.layout_report_folder, grid_, QStringLiteral("nagad_list_babat.grd"));
    v->addWidget(grid_);
    auto* row = new QHBoxLayout;
    // Picture buttons without captions, their words in their tips.
    QPushButton* ok = widgets::list_button(this, "Command1", {"ok", 1}, QString(), QStringLiteral("ذخيره"));
    // The store asks the right again; the button only tells the user beforehand.
    ok->setEnabled(session_.has_right(QStringLiteral("MENU_NAGAD_UPDATEABLE")));
    QPushButton* cancel = widgets::list_button(this, "Command2", {"ok", 2}, QString(), QStringLiteral("انصراف"));
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch(1);
    v->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    loaded_ = guarded(this, objectName(), [this] {
        const cash_store::description_list stored = cash_store(treasury_context::from(session_)).read_descriptions();
        for (const QString& t : stored.texts) grid_->add_row({t});
        grid_->add_row({});  // room for a new entry
        seen_ = stored.seen;
    });
    // A list that could not be read is never saved back: the empty grid would replace it.
    if (!loaded_) ok->setEnabled(false);
    resize(440, 420);
    // Centred across the screen for its zoomed width, its top half the free height down.
    set_placement(this, screen_placement{.top_divisor = 2});
}

void description_list_dialog::save() {
    if (!loaded_) return;
    guarded(this, QStringLiteral("Command1"), [this] {
        std::vector<QString> texts;
        for (int i = 0; i < grid_->row_count(); ++i) texts.push_back(grid_->text(i, QStringLiteral("col1")));
        cash_store store(treasury_context::from(session_));
        try {
            store.save_descriptions(texts, seen_);
        } catch (const descriptions_changed_meanwhile& changed) {
            // Another user saved the list since it was read: his list goes only if the user agrees.
            if (!active_prompts().yes_no(this, changed.message())) return;
            store.save_descriptions(texts, seen_, true);
        }
        accept();
    });
}

}  // namespace treasury
