#include "session/carbar_control.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/db_error.h"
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
    open_at_top_centre(this);
    setWindowTitle(QStringLiteral("كنترل كاربران & امكانات"));
    setLayoutDirection(Qt::RightToLeft);
    refused_ = !state_.has_right(QStringLiteral("MENU_AMKAN_CONTROL_CARBAR")) || !state_.conn;
    // Masked Solar Hijri boxes, each checking its date when it is left.
    mdate1 = widgets::date_box(this, "mdate1");
    mdate2 = widgets::date_box(this, "mdate2");
    auto* SSCommand1 = new QPushButton(QStringLiteral("تا"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    // The users' list shows each user's serial beside the name; the name is what is typed.
    list_carbar = new widgets::lookup_combo(this);
    list_carbar->setObjectName(QStringLiteral("list_carbar"));
    list_carbar->set_columns({widgets::make_column(QStringLiteral("serial"), QStringLiteral("سريال"), 60),
                              widgets::make_column(QStringLiteral("name"), QStringLiteral("نام كاربر"), 160)});
    list_carbar->set_display_column(QStringLiteral("name"));
    list_carbar->set_value_column(QStringLiteral("serial"));
    list_carbar->setEditable(true);
    require_in_list(list_carbar, this, {}, messages::invalid_code());
    auto* m_calc_button = new QPushButton(QStringLiteral("محاسبه"), this);
    m_calc_button->setObjectName(QStringLiteral("m_calc"));
    auto* mm_delete = new QPushButton(QStringLiteral("حذف اطلاعات"), this);
    mm_delete->setObjectName(QStringLiteral("mm_delete"));  // has no action
    SSDBGrid1 = new QTableWidget(0, int(std::size(columns)), this);
    SSDBGrid1->setObjectName(QStringLiteral("SSDBGrid1"));
    QStringList captions;
    for (const auto& c : columns) captions << QString::fromUtf8(c.second);
    SSDBGrid1->setHorizontalHeaderLabels(captions);
    SSDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
        list_carbar->set_rows(std::move(users));
        list_carbar->setEditText(QString());
    } catch (const db::db_error& e) {
        active_prompts().message(this, e.message());
    }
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
        const QString typed = list_carbar->currentText().trimmed();
        if (!typed.isEmpty()) {
            const db::row_set& users = list_carbar->rows();
            int i = 0;
            while (i < users.record_count() && users.value_at(i, QStringLiteral("name")).toString() != typed) ++i;
            if (i == users.record_count()) {
                QApplication::restoreOverrideCursor();
                active_prompts().message(this, messages::invalid_code());
                list_carbar->setFocus();
                return;
            }
            user = users.value_at(i, QStringLiteral("serial")).toInt();
        }
        db::row_set rows = carbar_control_rows(*state_.conn, mdate1->date_text(), mdate2->date_text(), user);
        SSDBGrid1->setRowCount(rows.record_count());
        for (int r = 0; r < rows.record_count(); ++r) {
            int c = 0;
            for (const auto& col : columns) {
                const QString field = QLatin1String(col.first);
                QString text = rows.has_column(field) ? rows.value_at(r, field).toString() : QString();
                if (c < 3) text = text.trimmed();
                SSDBGrid1->setItem(r, c++, new QTableWidgetItem(text));
            }
        }
    } catch (const db::db_error& e) {
        active_prompts().message(this, e.message());
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace session
