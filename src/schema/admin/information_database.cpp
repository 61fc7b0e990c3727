#include "schema/admin/information_database.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "schema/admin/admin_prompts.h"
#include "schema/admin/maintenance_store.h"

namespace schema::admin {

information_database::information_database(session_state& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("information_database"));
    setWindowTitle(QStringLiteral("اطلاعات database"));
    setLayoutDirection(Qt::RightToLeft);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_columns({widgets::make_column("table_name", QString(), 220).read_only(),
                        widgets::make_column("rec_count", QString(), 120).read_only()});
    grid_->set_allow_add_new(false);
    grid_->set_allow_delete(false);
    grid_->set_read_only(true);
    auto* root = new QVBoxLayout(this);
    root->addWidget(grid_);
    resize(420, 520);
    // It places itself (below): a fifth of the way across and down the desktop's free room.
    set_placement(this, {.own_place = true});
    fill();
}

void information_database::fill() {
    guarded(this, QStringLiteral("information_database"), [this] {
        grid_->clear_rows();
        if (!s_.conn) return;
        begin_busy();
        std::vector<table_count> counts;
        try {
            counts = table_row_counts(*s_.conn);
        } catch (...) {
            end_busy();
            throw;
        }
        end_busy();
        QStringList failed;
        for (const table_count& t : counts) {
            grid_->add_row({t.table, t.error.isEmpty() ? QString::number(t.rows) : t.error.trimmed()});
            if (!t.error.isEmpty()) failed << t.table;
        }
        if (!failed.isEmpty())
            active_prompts().message(
                this, QStringLiteral(" تعداد رديفهاي اين جدولها خوانده نشد : ") + failed.join(QStringLiteral(" ، ")));
    });
}

void information_database::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The room is measured by the designed size, before the zoom factor enlarged the screen.
    if (!e->spontaneous())
        place_on_desktop(
            this, [](int desk, int w, int z) { return (desk - w * 100 / (100 + z)) / 5; },
            [](int desk, int h, int z) { return (desk - h * 100 / (100 + z)) / 5; }, s_.zoom);
}

}  // namespace schema::admin
