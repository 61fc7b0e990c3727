#include "office/messager.h"
#include "library/path_rules.h"
#include "library/find_file.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "office/office_kinds.h"
#include "office/office_send.h"
#include "office/text_limit.h"
#include "platform/db/row_set.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace

void check_message_path(const QString& path, const QString& focus, bool trailing_dots) {
    const QString p = path.trimmed();
    if (p.isEmpty()) return;
    const QFileInfo info(p);
    if (info.isFile()) return;
    const bool folder_with_files = info.isDir() && !QDir(p).entryList(QDir::Files).isEmpty();
    if (folder_with_files && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))))
        throw refusal(trailing_dots ? u(" لطفا فايلي را مشخص نماييد .... ") : u(" لطفا فايلي را مشخص نماييد "), focus);
    throw refusal(trailing_dots ? u(" مسير بطور صحيح مشخص نشده است .... ") : u(" مسير بطور صحيح مشخص نشده است "), focus);
}

messager::messager(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("messager"));
    setWindowTitle(QStringLiteral("فرم ارسال پيام"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    user_ = new QLineEdit(this);
    user_->setObjectName(QStringLiteral("mactive_user_name"));
    user_->setReadOnly(true);
    user_->setText(current_session().user_name);
    form->addRow(QStringLiteral("کاربر فعال"), user_);
    v->addLayout(form);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_columns({widgets::make_column("user_name", "ليست گيرنده ها", 260)});
    grid_->set_allow_add_new(true);
    grid_->set_allow_delete(true);
    users_list_ = new widgets::grid_drop_down(this);
    users_list_->setObjectName(QStringLiteral("list_carbar"));
    users_list_->set_columns(
        {widgets::make_column("name", "نام كاربر", 200), widgets::make_column("computer_name", "نام كامپيوتر", 160)});
    users_list_->set_value_column(QStringLiteral("name"));
    grid_->attach_drop_down(QStringLiteral("user_name"), users_list_);
    require_in_list(users_list_, QStringLiteral("name"), this);
    // A recipient is only picked: typed characters are dropped.
    grid_->set_key_filter(QStringLiteral("user_name"), [](QChar) { return false; });
    // The list keeps an empty row at its end: a recipient is picked into it from the drop-down,
    // one at a time, and the Delete key removes the rows chosen by their header.
    connect(grid_, &widgets::data_grid::after_column_update, this, [this](int, const QString&) { keep_blank_row(); });
    connect(grid_->model(), &QAbstractItemModel::rowsRemoved, this,
            [this] { QTimer::singleShot(0, this, [this] { keep_blank_row(); }); });
    keep_blank_row();
    guarded(this, QStringLiteral("load"), [this] {
        std::vector<QVector<QVariant>> rows;
        for (const auto& [name, computer] : office_store(office_context::from(current_session())).users_with_computers())
            rows.push_back({name, computer});
        users_list_->set_rows(db::row_set({QStringLiteral("name"), QStringLiteral("computer_name")}, std::move(rows)));
    });
    auto* all = new QPushButton(QStringLiteral("کليه کاربران"), this);
    all->setObjectName(QStringLiteral("SSDBCommand1"));
    auto* top = new QHBoxLayout;
    top->addWidget(grid_, 1);
    top->addWidget(all, 0, Qt::AlignTop);
    v->addLayout(top, 1);
    auto* text_form = new QFormLayout;
    message_ = new QTextEdit(this);
    message_->setObjectName(QStringLiteral("mmessage"));
    message_->setMaximumHeight(120);
    message_->setAcceptRichText(false);
    limit_text_length(message_, 1000);  // the work item keeps 1000 characters
    text_form->addRow(QStringLiteral("متن پيام"), message_);
    auto* path_row = new QHBoxLayout;
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("mpath"));
    QPushButton* browse = widgets::list_button(this, "SSCommand7", {"ImageList2", 2}, {});
    path_row->addWidget(path_, 1);
    path_row->addWidget(browse);
    text_form->addRow(QStringLiteral("فايل پيام"), path_row);
    v->addLayout(text_form);
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = widgets::list_button(this, "ok", {"ok", 1}, {}, QStringLiteral("تاييد / قبول"));
    QPushButton* cancel = widgets::list_button(this, "anseraf", {"ok", 2}, {}, QStringLiteral("انصراف / خروج"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(all, &QPushButton::clicked, this, [this] { all_users(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        session_state& s = current_session();
        const QString file = choose_file(this, s, make_filter_entry({}, QStringLiteral("All files (*.*)")));
        if (file.isEmpty()) return;
        path_->setText(QDir::toNativeSeparators(file));
    });
    connect(ok, &QPushButton::clicked, this, [this] { send(); });
    connect(cancel, &QPushButton::clicked, this, [this] { close_screen(this); });
    resize(560, 520);
}

void messager::keep_blank_row() {
    const int rows = grid_->row_count();
    if (rows == 0 || !grid_->text(rows - 1, QStringLiteral("user_name")).trimmed().isEmpty()) grid_->add_row({QString()});
}

void messager::all_users() {
    guarded(this, QStringLiteral("SSDBCommand1"), [this] {
        const QStringList names = office_store(office_context::from(current_session())).users();
        if (names.isEmpty()) return;
        grid_->clear_rows();
        for (const QString& n : names) grid_->add_row({n});
        keep_blank_row();
    });
}

void messager::send() {
    bool sent = false;
    guarded(this, QStringLiteral("ok"), [this, &sent] {
        const QString text = message_->toPlainText().trimmed();
        if (text.isEmpty()) throw refusal(u(" متن پيام وارد نشده است .... "), QStringLiteral("mmessage"));
        work_item w;
        for (int r = 0; r < grid_->row_count(); ++r)
            w.rows.push_back({urgent_priority(), grid_->text(r, QStringLiteral("user_name")), u("لطفا ملاحظه نماييد")});
        while (!w.rows.empty() && w.rows.back().recipient.trimmed().isEmpty()) w.rows.pop_back();
        if (w.rows.empty()) throw refusal(u(" كاربر مشخص نشده است .... "), QStringLiteral("SSDBGrid1"));
        check_message_path(path_->text(), QStringLiteral("mpath"));
        w.subject = u("ارجاع کار");
        w.text = text;
        w.insert_log = u(" مديريت گردش كار از فرم ارسال پيام به شماره سند ");
        w.refer_log = u(" مديريت گردش كار  از فرم ارسال پيام به شماره سند ");
        w.closing_log = true;
        w.inbox_time = false;  // a message's inbox rows keep no referral time
        if (!path_->text().trimmed().isEmpty()) w.files.push_back(read_attachment(path_->text(), text));
        send_work_item(office_context::from(current_session()), w);
        sent = true;
    });
    if (sent) active_prompts().notice(this, u(" پيام ارسال شد "));
}

}  // namespace office
