#include "session/transfer/new_server.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "session/server_config.h"
#include "session/transfer/new_year_company.h"
#include "session/transfer/transfer_rules.h"
#include "library/input_checks.h"

namespace session::transfer {

new_server::new_server(session_state& s, QWidget* parent)
    : transfer_screen(s, screen_kind::server, QStringLiteral("new_server"),
                      QStringLiteral("فرم انتقال اطلاعات پايه به سرور ديگر & امكانات"),
                      QStringLiteral("فرم انتقال اطلاعات پايه به سرور ديگر & امكانات"), parent) {
    mnew_server_ = new widgets::lookup_combo(target_frame_);
    mnew_server_->setObjectName(QStringLiteral("mnew_server"));
    mnew_server_->setEditable(true);
    mnew_server_->setInsertPolicy(QComboBox::NoInsert);
    mnew_server_->set_columns({widgets::make_column("server", QStringLiteral("ليست سرورهاي موجود"), 220)});
    mnew_server_->set_display_column(QStringLiteral("server"));
    mnew_year_ = new QLineEdit(target_frame_);
    mnew_year_->setObjectName(QStringLiteral("mnew_year"));
    filter_number_keys(mnew_year_, key_filter_kind::digits);
    mnew_year_->setMaxLength(4);
    new_active_company_ = new QLineEdit(target_frame_);
    new_active_company_->setObjectName(QStringLiteral("new_active_company"));
    new_active_company_->hide();
    list_company_ = company_box(target_frame_, new_active_company_);
    target_layout_->addWidget(new QLabel(QStringLiteral("سرور مورد نظر"), target_frame_), 0, 0);
    target_layout_->addWidget(mnew_server_, 0, 1);
    target_layout_->addWidget(new QLabel(QStringLiteral("سال مورد نظر"), target_frame_), 1, 0);
    target_layout_->addWidget(mnew_year_, 1, 1);
    target_layout_->addWidget(new QLabel(QStringLiteral("شركت مورد نظر"), target_frame_), 2, 0);
    target_layout_->addWidget(list_company_, 2, 1);
    // The target first, then the groups, the run and the cancel.
    setTabOrder(mnew_server_, mnew_year_);
    setTabOrder(mnew_year_, list_company_);
    setTabOrder(list_company_, grid());
    setTabOrder(grid(), ok_);
    setTabOrder(ok_, findChild<QPushButton*>(QStringLiteral("anseraf")));
    connect(list_company_, &widgets::lookup_combo::opened, this, [this] { fill_companies(); });
    first_focus_ = mnew_server_;
    if (refused_) return;
    std::vector<QVector<QVariant>> servers;
    QString first;
    if (const std::optional<server_config> file = read_server_file(s_.program_folder)) {
        for (const QString& name : offered_servers(file->server_entries, s_.server_name)) servers.push_back({name});
        first = first_offered_server(file->server_entries, s_.server_name);
    }
    mnew_server_->set_rows(db::row_set(QStringList{QStringLiteral("server")}, std::move(servers)));
    // Only the file's own first server is put in the box; another one is there to be chosen.
    if (!first.isEmpty())
        mnew_server_->set_position(0);
    else
        mnew_server_->setEditText(QString());
}

std::optional<new_server::target> new_server::checked_target(bool for_list) {
    const QString server = mnew_server_->currentText().trimmed();
    check_target_server(server, s_.server_name);
    const int year = checked_server_year(mnew_year_->text());
    target t{other_server_params(server, s_.program_folder, s_.conn->timeout_seconds()), year};
    // The session's own database reached under another name is no other server.
    if (same_database(t.server.for_year(year), s_.conn->params()))
        throw refusal(QStringLiteral("سرور مورد نظر نميتواند سرور جاري باشد"), QStringLiteral("mnew_year"));
    bool exists = false;
    try {
        exists = year_exists(t.server, year);
    } catch (const db::db_error&) {
        active_prompts().notice(this, server_unreachable_text());
        return std::nullopt;
    }
    if (!exists)
        throw refusal(for_list ? server_year_missing_list_text() : server_year_missing_text(), QStringLiteral("mnew_year"));
    return t;
}

void new_server::fill_companies() {
    if (refused_) return;
    guarded(this, QStringLiteral("list_company"), [this] {
        const std::optional<target> t = checked_target(true);
        if (!t) return;
        db::row_set rows;
        try {
            rows = session::transfer::company_list(*db::connection::open(t->server.for_year(t->year)));
        } catch (const db::db_error&) {
            active_prompts().notice(this, server_unreachable_text());
            return;
        }
        const QString typed = list_company_->currentText();
        list_company_->set_rows(std::move(rows));
        list_company_->setEditText(typed);
    });
}

void new_server::run_action() {
    if (refused_) return;
    guarded(this, QStringLiteral("ok"), [this] {
        const std::optional<target> t = checked_target(false);
        if (!t) return;
        if (list_company_->currentText().trimmed().isEmpty() || new_active_company_->text().trimmed().isEmpty())
            throw refusal(QStringLiteral("شركت مورد نظر وارد نشده است"), QStringLiteral("list_company"));
        const int company = new_active_company_->text().trimmed().toInt();
        std::optional<QString> name;
        try {
            name = company_name(*db::connection::open(t->server.for_year(t->year)), company);
        } catch (const db::db_error&) {
            active_prompts().notice(this, server_unreachable_text());
            return;
        }
        if (!name) throw refusal(server_company_missing_text(), QStringLiteral("list_company"));
        const std::optional<QStringList> keys = confirm_run(false);
        if (!keys) return;
        // Another installation's database is taken as it stands: its schema is brought up to date
        // by that installation's own administrator, never by a transfer into it. A table there
        // that cannot take the copy fails its group, which is then named as not transferred.
        std::unique_ptr<db::connection> target_db;
        try {
            busy_cursor busy;
            target_db = db::connection::open(t->server.for_year(t->year));
        } catch (const db::db_error&) {
            active_prompts().notice(this, server_unreachable_text());
            return;
        }
        run_request r;
        r.screen = screen_kind::server;
        r.keys = *keys;
        r.source = s_.conn;
        r.target = target_db.get();
        r.scope = {s_.company, company};
        r.who = actor();
        r.amal = QStringLiteral("انتقال");
        r.attach = server_audit_text(mserver_->text(), mnew_server_->currentText());
        copy_with_progress(r);
    });
}

}  // namespace session::transfer
