#include "sales/services/sale_pas_person.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/screen_guard.h"
#include "library/show_form.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/grid_layout_file.h"
#include "sales/services/service_rules.h"
#include "sales/services/service_texts.h"

namespace services {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

const QString update_right = QStringLiteral("MENU_KHARID_UPDATEABLE");

}  // namespace

sale_pas_person::sale_pas_person(session_state& s, QWidget* parent) : QWidget(parent), session_(s) {
    setObjectName(n("sale_pas_person"));
    setWindowTitle(QStringLiteral(" ليست سرويسکاران & فروش"));
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(n("SSDBGrid1"));
    grid_->set_columns({documents::document_column(n("person_name"), QStringLiteral("نام سرويسكار"), {}, 300)});
    grid_->set_allow_add_new(true);
    grid_->set_allow_delete(true);
    auto* employees = new widgets::grid_drop_down(this);
    employees->setObjectName(n("SSDBDropDown1"));
    employees->set_columns({documents::document_column(n("name"), QStringLiteral("نام"), {}, 300)});
    employees->set_value_column(n("name"));
    grid_->attach_drop_down(n("person_name"), employees);
    v->addWidget(grid_, 1);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("ذخيره"), this);
    ok->setObjectName(n("ok"));
    auto* close_button = new QPushButton(QStringLiteral("خروج"), this);
    close_button->setObjectName(n("anseraf"));
    widgets::show_list_picture(ok, {"ok", 1});
    widgets::show_list_picture(close_button, {"ok", 2});
    row->addWidget(ok);
    row->addWidget(close_button);
    row->addStretch(1);
    v->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { save(); });
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    resize(420, 520);
    guarded(this, objectName(), [this, employees] {
        employees->set_rows(technician_store(*session_.conn, session_.company).employees());
        if (!session_.layout_report_folder.isEmpty()) {
            const QString file = QDir(session_.layout_report_folder).filePath(n("sale_pas_person.grd"));
            if (QFileInfo::exists(file))
                grid_->load_layout(file);
            else
                grid_->save_layout(file);
        }
        load();
    });
}

void sale_pas_person::load() {
    const technician_list list = technician_store(*session_.conn, session_.company).load();
    grid_->clear_rows();
    for (const QString& name : list.names) grid_->add_row({name});
    fingerprint_ = list.fingerprint;
}

QStringList sale_pas_person::names() const {
    QStringList out;
    for (int row = 0; row < grid_->row_count(); ++row) out << grid_->text(row, n("person_name"));
    return out;
}

void sale_pas_person::save() {
    guarded(this, n("ok"), [this] {
        if (!session_.has_right(update_right)) return;
        try {
            const std::optional<QString> written =
                technician_store(*session_.conn, session_.company, rights_guard::of(session_))
                    .save(names(), fingerprint_, [this](const QString& q) { return active_prompts().yes_no(this, q); });
            if (!written) return;
            // The list stays as typed; the next save compares with what this one wrote.
            fingerprint_ = *written;
        } catch (const row_refusal& x) {
            grid_->set_current(x.row(), n("person_name"));
            throw;
        }
        active_prompts().notice(this, texts::saved);
    });
}

void sale_pas_person::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (screen_activated(this, e))
        if (auto* ok = findChild<QPushButton*>(n("ok"))) ok->setEnabled(session_.has_right(update_right));
}

}  // namespace services
