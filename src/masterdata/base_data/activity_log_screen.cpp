#include "masterdata/base_data/activity_log_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/lookup_binding.h"
#include "library/record_screen.h"
#include "library/screen_guard.h"
#include "masterdata/base_data/activity_log_report.h"
#include "platform/report/report_preview.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"

namespace masterdata::base_data {

activity_log_screen::activity_log_screen(session_state& s, log_side side, QWidget* parent)
    : QWidget(parent), s_(s), side_(side) {
    const bool sale = side == log_side::sale;
    setObjectName(sale ? QStringLiteral("sale_carbar_control") : QStringLiteral("kharid_carbar_control"));
    setWindowTitle(sale ? QStringLiteral("كنترل كاربران & فروش") : QStringLiteral("كنترل كاربران & خريد"));
    setAttribute(Qt::WA_DeleteOnClose);
    from_ = new widgets::jalali_date_edit(this);
    from_->setObjectName(QStringLiteral("mdate1"));
    to_ = new widgets::jalali_date_edit(this);
    to_->setObjectName(QStringLiteral("mdate2"));
    auto* copy = new QPushButton(QStringLiteral("تا"), this);
    copy->setObjectName(QStringLiteral("SSCommand1"));
    users_ = new QComboBox(this);
    users_->setObjectName(QStringLiteral("list_carbar"));
    users_->setEditable(true);
    QPushButton* calc_button = widgets::list_button(this, "m_calc", {"ImageList1", 6}, QStringLiteral("محاسبه"));
    // The log is never deleted from here: the button is shown and does nothing.
    QPushButton* mm_delete = widgets::list_button(this, "mm_delete", {"ImageList1", 15}, QStringLiteral("حذف اطلاعات"));
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_read_only(true);
    grid_->set_columns({widgets::make_column(QStringLiteral("attach"), QStringLiteral("توضيح"), 260),
                        widgets::make_column(QStringLiteral("amal"), QStringLiteral("نوع عمل"), 100),
                        widgets::make_column(QStringLiteral("serial"), QString(), 40, false),
                        widgets::make_column(QStringLiteral("name"), QStringLiteral("نام كاربر"), 120),
                        widgets::make_column(QStringLiteral("date"), QStringLiteral("تاريخ / ساعت"), 150)
                            .with_field(QStringLiteral("datetime"))});
    // Each row shows its description, action word and user serial without surrounding blanks.
    grid_->set_row_look([](int, const QString& column, widgets::cell_look& look) {
        if (column == u"attach" || column == u"amal" || column == u"serial") look.text = look.text.trimmed();
    });
    use_saved_grid_layout(s.layout_report_folder, grid_, grid_file());
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("از تاريخ"), this));
    top->addWidget(from_);
    top->addWidget(copy);
    top->addWidget(to_);
    top->addWidget(new QLabel(QStringLiteral("نام كاربر"), this));
    top->addWidget(users_, 1);
    top->addWidget(calc_button);
    top->addWidget(mm_delete);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    resize(720, 480);
    connect(copy, &QPushButton::clicked, this, [this] { to_->set_date_text(from_->date_text()); });
    connect(calc_button, &QPushButton::clicked, this, [this] { calc(); });
    // A user name must be the one the list stands on; a typed name is never added to the list.
    require_current_item(users_, this, QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    set_dates(s.today, s.today);
    guarded(this, QStringLiteral("load"), [&] {
        const db::row_set users = company_users(*s.conn, s.company);
        // Every user is listed, two users of one name too: each keeps his own serial.
        for (int i = 0; i < users.record_count(); ++i)
            users_->addItem(users.value_at(i, 1).toString().trimmed(), users.value_at(i, 0));
        users_->setCurrentIndex(-1);
        users_->setEditText(QString());
        });
}

QString activity_log_screen::grid_file() const {
    return side_ == log_side::sale ? QStringLiteral("sale_carbar_control.grd") : QStringLiteral("kharid_carbar_control.grd");
}

void activity_log_screen::set_dates(const QString& from, const QString& to) {
    from_->set_date_text(from);
    to_->set_date_text(to);
}

void activity_log_screen::choose_user(const QString& name) {
    users_->setCurrentIndex(users_->findText(name));
    if (name.isEmpty()) users_->setEditText(QString());
}

void activity_log_screen::calc() {
    begin_busy();
    guarded(this, QStringLiteral("m_calc"), [&] {
        std::optional<int> user;
        if (!users_->currentText().trimmed().isEmpty() && users_->currentIndex() >= 0)
            user = users_->currentData().toInt();
        grid_->fill(activity_log(*s_.conn, side_, s_.company, from_->date_text(), to_->date_text(), user));
        // The saved layout is applied again where it exists; nothing is written here.
        take_saved_grid_layout(s_.layout_report_folder, grid_, grid_file());
        });
    end_busy();
}

db::row_set activity_log_screen::shown_rows() const {
    const db::row_set shown = grid_->rows();
    QStringList fields = shown.columns();
    for (QString& f : fields)
        if (f == u"date") f = QStringLiteral("datetime");
    std::vector<QVector<QVariant>> values;
    for (int r = 0; r < shown.record_count(); ++r) {
        QVector<QVariant> v;
        for (int c = 0; c < fields.size(); ++c) v.append(shown.value_at(r, c));
        values.push_back(std::move(v));
    }
    return db::row_set(fields, std::move(values));
}

void activity_log_screen::print_log() {
    if (grid_->row_count() == 0) return;
    const QString layout = activity_log_layout(side_);
    guarded(this, layout, [&] {
        activity_log_print what{shown_rows(), from_->date_text(), to_->date_text(),
                                users_->currentIndex() >= 0 ? users_->currentText() : QString()};
        printed_activity_log p = print_activity_log(side_, what, s_);
        if (!p.message.isEmpty()) prompts().notice(this, p.message);
        auto* preview = new report::report_preview(std::move(p.document));
        preview->setObjectName(layout);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
    });
}

}  // namespace masterdata::base_data
