#include "session/carbar_control.h"
#include "platform/widgets/button_pictures.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/record_screen.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/db_error.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "session/activity_queries.h"
#include "session/login_rules.h"
#include "session/session_prompts.h"

namespace session {

namespace {
// The designed columns of the grid: field and caption.
const std::pair<const char*, const char*> columns[] = {
    {"farsi_saz", "فارسي ساز"},
    {"attach", "توضيح"},
    {"amal", "نوع عمل"},
    {"serial", "serial"},
    {"name", "نام كاربر"},
    {"datetime", "تاريخ / ساعت"},
    {"computer_name", "نام کامپيوتر"},
    {"computer_ip", "آي پي کامپيوتر"},
};
}  // namespace

carbar_control::carbar_control(session_state& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("carbar_control"));
    setWindowTitle(QStringLiteral("كنترل كاربران & امكانات"));
    setLayoutDirection(Qt::RightToLeft);
    refused_ = !state_.has_right(QStringLiteral("MENU_AMKAN_CONTROL_CARBAR")) || !state_.conn;
    // Masked Solar Hijri boxes, each checking its date when it is left.
    mdate1 = widgets::date_box(this, "mdate1");
    mdate2 = widgets::date_box(this, "mdate2");
    auto* SSCommand1 = new QPushButton(QStringLiteral("تا"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    list_carbar = new widgets::lookup_combo(this);
    list_carbar->setObjectName(QStringLiteral("list_carbar"));
    list_carbar->set_columns({widgets::make_column(QStringLiteral("serial"), QStringLiteral("سريال"), 60),
                              widgets::make_column(QStringLiteral("name"), QStringLiteral("نام كاربر"), 160)});
    list_carbar->set_display_column(QStringLiteral("name"));
    list_carbar->set_value_column(QStringLiteral("serial"));
    list_carbar->setEditable(true);
    require_in_list(list_carbar, this, {}, messages::invalid_code());
    // The list's name column is as wide as the box whenever it drops down.
    connect(list_carbar, &widgets::lookup_combo::opened, this, [this] {
        auto* table = qobject_cast<QTableView*>(list_carbar->view());
        const int name = list_carbar->rows().column_index(QStringLiteral("name"));
        if (table && name >= 0) table->setColumnWidth(name, list_carbar->width());
    });
    QPushButton* m_calc_button = widgets::list_button(this, "m_calc", {"ImageList1", 6}, QStringLiteral("محاسبه"));
    QPushButton* mm_delete = widgets::list_button(this, "mm_delete", {"ImageList1", 15}, QStringLiteral("حذف اطلاعات"));  // has no action
    SSDBGrid1 = new widgets::data_grid(this);
    SSDBGrid1->setObjectName(QStringLiteral("SSDBGrid1"));
    std::vector<widgets::grid_column> designed;
    for (const auto& c : columns) designed.push_back(widgets::make_column(c.first, QString::fromUtf8(c.second), 120));
    SSDBGrid1->set_columns(std::move(designed));
    SSDBGrid1->set_read_only(true);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("از تاريخ"), this));
    top->addWidget(mdate1);
    top->addWidget(SSCommand1);
    top->addWidget(mdate2);
    top->addWidget(new QLabel(QStringLiteral("نام كاربر"), this));
    top->addWidget(list_carbar);
    top->addWidget(m_calc_button);
    top->addWidget(mm_delete);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(SSDBGrid1);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { mdate2->set_date_text(mdate1->date_text()); });
    connect(m_calc_button, &QPushButton::clicked, this, &carbar_control::m_calc);
    if (refused_) return;
    mdate1->set_date_text(state_.today);
    mdate2->set_date_text(state_.today);
    try {
        db::row_set users = company_users(*state_.conn, state_.company);
        std::vector<QVector<QVariant>> rows;
        for (int i = 0; i < users.record_count(); ++i)
            rows.push_back({users.value_at(i, QStringLiteral("serial")),
                            users.value_at(i, QStringLiteral("name")).toString().trimmed()});
        list_carbar->set_rows(db::row_set({QStringLiteral("serial"), QStringLiteral("name")}, std::move(rows)));
        list_carbar->setCurrentIndex(-1);
        list_carbar->setEditText(QString());
    } catch (const db::db_error& e) {
        active_prompts().message(this, e.message());
    }
    load_layout();
}

void carbar_control::load_layout() {
    // The grid's saved layout, or its designed one written there when there is none yet.
    use_saved_grid_layout(state_.layout_report_folder, SSDBGrid1, QStringLiteral("carbar_control.grd"));
}

void carbar_control::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (refused_) {
        active_prompts().message(this, no_right_message());
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void carbar_control::m_calc() {
    if (refused_) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        std::optional<int> user;
        if (!list_carbar->currentText().trimmed().isEmpty()) {
            if (!list_carbar->leave()) {
                QApplication::restoreOverrideCursor();
                list_carbar->setFocus();
                return;
            }
            user = list_carbar->value().toInt();
        }
        db::row_set rows = carbar_control_rows(*state_.conn, mdate1->date_text(), mdate2->date_text(), user);
        // Each calculation shows its rows in the saved layout again; the file is written at
        // opening only.
        take_saved_grid_layout(state_.layout_report_folder, SSDBGrid1, QStringLiteral("carbar_control.grd"));
        std::vector<QVector<QVariant>> shown;
        for (int r = 0; r < rows.record_count(); ++r) {
            QVector<QVariant> row;
            int c = 0;
            for (const auto& col : columns) {
                const QString field = QLatin1String(col.first);
                QString text = rows.has_column(field) ? rows.value_at(r, field).toString() : QString();
                if (c++ < 3) text = text.trimmed();
                row.push_back(text);
            }
            shown.push_back(std::move(row));
        }
        QStringList names;
        for (const auto& col : columns) names << QLatin1String(col.first);
        SSDBGrid1->fill(db::row_set(names, std::move(shown)));
    } catch (const db::db_error& e) {
        active_prompts().message(this, e.message());
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace session
