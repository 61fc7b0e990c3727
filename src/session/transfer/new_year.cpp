#include "session/transfer/new_year.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "platform/widgets/named_controls.h"
#include "session/transfer/transfer_rules.h"
#include "session/transfer/transfer_target.h"
#include "library/input_checks.h"

namespace session::transfer {

new_year::new_year(session_state& s, QWidget* parent)
    : transfer_screen(s, screen_kind::year, QStringLiteral("new_year"),
                      QStringLiteral("فرم انتقال اطلاعات پايه به سال مالي ديگر & امكانات"),
                      QStringLiteral("فرم انتقال اطلاعات پايه به سال ديگر & امكانات"), parent) {
    mnew_year_ = new QComboBox(target_frame_);
    mnew_year_->setObjectName(QStringLiteral("mnew_year"));
    mnew_year_->setEditable(true);
    mnew_year_->setInsertPolicy(QComboBox::NoInsert);
    filter_number_keys(mnew_year_, key_filter_kind::digits);
    mnew_year_->lineEdit()->setMaxLength(4);
    mactive_company_ = widgets::read_only_box(target_frame_, QStringLiteral("mactive_company"));
    mall_company_ = new QCheckBox(QStringLiteral("اطلاعات کليه شرکتها منتقل گردد"), target_frame_);
    mall_company_->setObjectName(QStringLiteral("mall_company"));
    mall_company_->setChecked(false);
    target_layout_->addWidget(new QLabel(QStringLiteral("سال مالي مورد نظر"), target_frame_), 0, 0);
    target_layout_->addWidget(mnew_year_, 0, 1);
    target_layout_->addWidget(new QLabel(QStringLiteral("كد شركت مورد نظر"), target_frame_), 1, 0);
    target_layout_->addWidget(mactive_company_, 1, 1);
    target_layout_->addWidget(mall_company_, 2, 0, 1, 2);
    first_focus_ = mnew_year_;
    if (refused_) return;
    mactive_company_->setText(QString::number(s_.company));
    guarded(this, QStringLiteral("load"), [this] {
        mnew_year_->addItems(year_list(s_.conn->params()));
        mnew_year_->setCurrentIndex(-1);
        mnew_year_->setEditText(QString());
    });
}

void new_year::run_action() {
    if (refused_) return;
    guarded(this, QStringLiteral("ok"), [this] {
        const int year = checked_target_year(mnew_year_->currentText(), mactive_year_->text());
        const db::connection_params server = s_.conn->params();
        const bool exists = year_exists(server, year);
        if (!exists && !active_prompts().yes_no(this, create_year_question(year)))
            throw refusal(year_missing_text(), QStringLiteral("mnew_year"));
        const std::optional<QStringList> keys = confirm_run(false);
        if (!keys) return;
        std::unique_ptr<year_target> target;
        {
            busy_cursor busy;
            target = std::make_unique<year_target>(server, year, !exists, s_.company);
        }
        run_request r;
        r.screen = screen_kind::year;
        r.keys = *keys;
        r.source = s_.conn;
        r.target = &target->conn();
        r.scope.source_company = mall_company_->isChecked() ? std::nullopt : std::optional<int>(s_.company);
        r.who = actor();
        r.amal = QStringLiteral("انتقال اطلاعات پايه");
        r.attach = year_audit_text(mactive_company_code_->text(), mactive_year_->text(), mactive_company_->text(),
                                   QString::number(year));
        const run_outcome o = copy_with_progress(r);
        // A year made here is removed again when nothing reached it, and joins the list otherwise.
        const bool copied = o.ok || o.tables > 0;
        if (!copied) target->discard();
        if (copied && mnew_year_->findText(QString::number(year)) < 0) mnew_year_->insertItem(0, QString::number(year));
    });
}

}  // namespace session::transfer
