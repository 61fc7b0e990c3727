#include "shell/tittle_report.h"
#include "platform/widgets/button_pictures.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "shell/report_title_store.h"
#include "shell/shell_prompts.h"

using namespace Qt::Literals::StringLiterals;

tittle_report::tittle_report(shell_prompts& prompts, QWidget* parent) : QWidget(parent), prompts_(prompts) {
    setObjectName(u"tittle_report"_s);
    setWindowTitle(u"عنوان گزارشات & امكانات"_s);
    setLayoutDirection(Qt::RightToLeft);
    auto* lay = new QVBoxLayout(this);
    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(u"Text1"_s);
    text1_->setReadOnly(true);
    text1_->setPlainText(
        u" قبل از تهيه هر گونه گزارش چاپي بايد اطلاعات اين صفحه پر گردد \r\n"_s
        u" کليد پيش فرض را کليک نماييد در صورتي که مايل به تغيير عنوان گزارشي هستيد عنوان مورد نظر را وارد نماييد و سپس کليد تاييد را کليک نماييد "_s);
    text1_->setMaximumHeight(70);
    lay->addWidget(text1_);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(u"SSDBGrid1"_s);
    grid_->setProperty("data_mode", 2);
    grid_->set_columns({widgets::make_column(u"name3"_s, u"عنوان مورد نظر"_s, 260),
                        widgets::make_column(u"name2"_s, u"عنوان گزارش"_s, 260).read_only(),
                        widgets::make_column(u"category"_s, u"سرفصل"_s, 140).read_only(),
                        widgets::make_column(u"name1"_s, u"name"_s, 100, false)});
    grid_->set_enter_as_tab(false);
    lay->addWidget(grid_);
    auto* buttons = new QHBoxLayout;
    // Pictures only.
    QPushButton* ok = widgets::list_button(this, "ok", {"ok", 1}, QString());
    QPushButton* cancel = widgets::list_button(this, "anseraf", {"ok", 2}, QString());
    auto* predefined = new QPushButton(u"عنوانهاي پيش تعريف شده"_s, this);
    predefined->setObjectName(u"Command1"_s);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(predefined);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(predefined, &QPushButton::clicked, this, &tittle_report::fill_predefined);
    resize(760, 520);
    load();
}

void tittle_report::load() {
    grid_->clear_rows();
    db::connection* c = current_session().conn;
    if (!c) return;
    try {
        for (const report_title_row& r : report_title_store::load(*c, current_session().company))
            grid_->add_row({r.user_title, r.title, r.heading, r.code});
    } catch (const db::db_error& e) {
        prompts_.message(e.message());
    }
}

void tittle_report::fill_predefined() {
    grid_->set_redraw(false);
    grid_->clear_rows();
    for (const report_title_row& r : predefined_report_titles())
        grid_->add_row({QString(), r.title, r.heading, r.code});
    grid_->set_redraw(true);
}

bool tittle_report::save() {
    db::connection* c = current_session().conn;
    if (!c) return false;
    std::vector<report_title_row> rows;
    for (int r = 0; r < grid_->row_count(); ++r)
        rows.push_back({grid_->text(r, u"name3"_s), grid_->text(r, u"name2"_s), grid_->text(r, u"category"_s),
                        grid_->text(r, u"name1"_s)});
    // The grid stands on its first row, without repainting, while the rows are written; a failure
    // is rolled back and goes to the standard handler.
    const QString column = grid_->current_column().isEmpty() ? u"name3"_s : grid_->current_column();
    grid_->set_redraw(false);
    bool allowed = true;
    const bool saved = guarded(this, u"ok"_s, [&] {
        allowed = report_title_store::save(*c, current_session().company, rows,
                                           current_session().has_right(u"MENU_AMKAN_TITTLE_REPORT"_s));
    });
    grid_->set_redraw(true);
    if (grid_->row_count() > 0) grid_->set_current(0, column);
    if (!saved) return false;
    if (!allowed) {
        prompts_.notice(u" امکان دسترسي نداريد "_s);
        return false;
    }
    prompts_.notice(u" ذخيره شد "_s);
    return true;
}
