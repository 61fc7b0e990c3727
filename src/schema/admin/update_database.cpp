#include "schema/admin/update_database.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/db/db_settings.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "schema/admin/admin_prompts.h"
#include "schema/admin/fiscal_year_databases.h"
#include "schema/admin/service_code.h"
#include "session/server_roles.h"

namespace schema::admin {

update_database::update_database(session_state& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("update_database"));
    setLayoutDirection(Qt::RightToLeft);
    set_window_colour(this, QColor(228, 238, 211));

    label_ = new QLabel(QStringLiteral("\r\n\r\n") + QStringLiteral("بروز آوري کليه بانکهاي اطلاعاتي"), this);
    label_->setObjectName(QStringLiteral("label"));
    QFont bold = label_->font();
    bold.setBold(true);
    label_->setFont(bold);
    label_->setAutoFillBackground(true);
    label_->setStyleSheet(QStringLiteral("background-color: white;"));

    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid3"));
    grid_->set_columns({widgets::make_column("col1", QString(), 260).read_only()});
    grid_->set_allow_add_new(false);
    // Rows removed from the list before the run are skipped.
    grid_->set_allow_delete(true);

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->hide();

    ok_ = new QPushButton(QStringLiteral("تاييد / قبول"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    anseraf_ = new QPushButton(QStringLiteral("انصراف / خروج"), this);
    anseraf_->setObjectName(QStringLiteral("anseraf"));
    widgets::show_list_picture(ok_, {"ok", 1});
    widgets::show_list_picture(anseraf_, {"ok", 2});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(anseraf_);
    auto* root = new QVBoxLayout(this);
    root->addWidget(label_);
    root->addWidget(grid_, 1);
    root->addWidget(text1_);
    root->addLayout(buttons);
    resize(380, 420);

    connect(ok_, &QPushButton::clicked, this, [this] { run(); });
    connect(anseraf_, &QPushButton::clicked, this, [this] {
        s_.dialog_result = 0;
        reject();
    });
    s_.dialog_result = 0;
    fill_list();
}

void update_database::showEvent(QShowEvent* e) {
    QFont f = label_->font();
    f.setBold(true);
    f.setPointSize(8);
    label_->setFont(f);
    QDialog::showEvent(e);
}

void update_database::fill_list() {
    guarded(this, QStringLiteral("update_database"), [this] {
        grid_->clear_rows();
        if (!s_.conn) return;
        for (const QString& name : session::list_fiscal_year_databases(s_.conn->params())) grid_->add_row({name});
    });
}

void update_database::run() {
    guarded(this, QStringLiteral("update_database"), [this] {
        // Upgrading every database of the server is an administration action.
        if (!is_administrator(s_)) {
            active_prompts().notice(this, no_right_text());
            return;
        }
        if (!s_.conn) return;
        if (!active_prompts().yes_no(this, QStringLiteral(" بروز آوري بانک اطلاعاتي ") + QStringLiteral("\r\r") +
                                               QStringLiteral(" ايا شما مطمئن هستيد ..... ادامه ")))
            return;
        // The run goes down the grid from its first row, the grid standing on the database being
        // updated.
        QStringList names;
        std::vector<int> rows;
        for (int r = 0; r < grid_->row_count(); ++r) {
            const QString n = grid_->text(r, QStringLiteral("col1")).trimmed();
            if (!n.isEmpty()) {
                names << n;
                rows.push_back(r);
            }
        }
        if (grid_->row_count() > 0) grid_->set_current(0, QStringLiteral("col1"));
        db::connection_params server = s_.conn->params();
        // On a server whose users sign in with roles of their own, a clerk's role may not change
        // the schema: the run goes under the server administrator's login, asked for now and held
        // only by the run's connections, and prepares each database for the users' roles after
        // its sequence, as the login does when it brings one database up to date.
        std::function<void(db::connection&)> after_run;
        if (server.kind == db::backend::postgres && session::server_roles::signs_in_by_user_role(*s_.conn)) {
            const auto who = prompts().ask_admin_login(
                this, QStringLiteral(" بروز آوري ساختار بانکهاي اطلاعاتي با ورود مدير سرور انجام ميشود "));
            if (!who) {
                active_prompts().message(this,
                                         QStringLiteral(" بدون ورود مدير سرور بروز آوري بانکهاي اطلاعاتي امکان پذير نيست "));
                return;
            }
            server.login = who->login.trimmed();
            server.password = who->password;
            server.password_alt.clear();
            const QString list_login = db::load_db_settings(s_.program_folder).login;
            after_run = [list_login](db::connection& c) { session::server_roles::prepare_database(c, list_login); };
        }
        // While the run goes on, the confirm button takes no second run (it would wait for the
        // lock the first one holds, inside it, and never end).
        ok_->setEnabled(false);
        const QScopeGuard enable_again([this] { ok_->setEnabled(true); });
        update_progress progress;
        progress.database = [this, &rows](const QString& name, int index, int) {
            if (index >= 0 && index < int(rows.size())) grid_->set_current(rows[size_t(index)], QStringLiteral("col1"));
            text1_->setText(QStringLiteral(" Update ") + name.trimmed());
            text1_->show();
            wait_seconds(100);
        };
        progress.step = [](const QString&, int, int) { QCoreApplication::processEvents(); };

        begin_busy();
        std::vector<database_update> results;
        try {
            results = update_all_databases(server, names, progress, s_.company, after_run);
        } catch (...) {
            end_busy();
            text1_->hide();
            throw;
        }
        text1_->hide();
        end_busy();
        // A database that could not be opened or upgraded ended the run: its failure goes to the
        // error report as any other, and no success is shown.
        if (!results.empty() && !results.back().ok && results.back().error) std::rethrow_exception(results.back().error);
        active_prompts().notice(this, QStringLiteral(" انجام گرديد "));
    });
}


}  // namespace schema::admin
