#include "session/transfer/new_year_company.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "session/login_rules.h"
#include "session/transfer/transfer_rules.h"

namespace session::transfer {

widgets::lookup_combo* company_box(QWidget* parent, QLineEdit* code_box) {
    auto* box = new widgets::lookup_combo(parent);
    box->setObjectName(QStringLiteral("list_company"));
    box->setEditable(true);
    box->set_columns({widgets::make_column("name", QStringLiteral("نام شركت"), 220),
                      widgets::make_column("serial", QStringLiteral("كد شركت"), 70)});
    box->set_display_column(QStringLiteral("name"));
    box->set_value_column(QStringLiteral("serial"));
    QObject::connect(box, &widgets::lookup_combo::chosen, box, [box, code_box](int position) {
        code_box->setText(box->rows().value_at(position, QStringLiteral("serial")).toString().trimmed());
    });
    box->set_leave_check([box] {
        const QString typed = box->currentText().trimmed();
        if (typed.isEmpty()) return true;
        const QString chosen =
            box->position() >= 0 ? box->rows().value_at(box->position(), QStringLiteral("name")).toString().trimmed() : QString();
        if (typed == chosen) return true;
        active_prompts().message(box->window(), messages::invalid_code());
        return false;
    });
    return box;
}

new_year_company::new_year_company(session_state& s, QWidget* parent)
    : transfer_screen(s, screen_kind::company, QStringLiteral("new_year_company"),
                      QStringLiteral("فرم انتقال اطلاعات پايه به شركت فعال ديگر & امكانات"),
                      QStringLiteral("فرم انتقال اطلاعات پايه به شركت فعال ديگر & امكانات"), parent) {
    new_active_company_ = widgets::read_only_box(target_frame_, QStringLiteral("new_active_company"));
    list_company_ = company_box(target_frame_, new_active_company_);
    target_layout_->addWidget(new QLabel(QStringLiteral("شركت مورد نظر"), target_frame_), 0, 0);
    target_layout_->addWidget(list_company_, 0, 1);
    target_layout_->addWidget(new_active_company_, 1, 1);
    first_focus_ = list_company_;
    if (refused_) return;
    guarded(this, QStringLiteral("load"), [this] { list_company_->set_rows(session::transfer::company_list(*s_.conn)); });
}

bool new_year_company::choose_company(int serial) {
    if (!list_company_->select_value(serial)) return false;
    emit list_company_->chosen(list_company_->position());
    return true;
}

void new_year_company::run_action() {
    if (refused_) return;
    guarded(this, QStringLiteral("ok"), [this] {
        const int target = checked_target_company(new_active_company_->text(), s_.company);
        if (!company_name(*s_.conn, target)) throw refusal(company_missing_text(), QStringLiteral("list_company"));
        // This screen asks its first question before it looks at the grid.
        if (!active_prompts().yes_no(this, first_question())) return;
        const std::optional<QStringList> keys = confirm_run(true);
        if (!keys) return;
        run_request r;
        r.screen = screen_kind::company;
        r.keys = *keys;
        r.source = s_.conn;
        r.target = s_.conn;
        r.scope = {s_.company, target};
        r.who = actor();
        r.amal = QStringLiteral("انتقال اطلاعات پايه");
        r.attach = company_audit_text(mactive_company_code_->text(), mactive_year_->text(), list_company_->currentText());
        copy_with_progress(r);
    });
}

}  // namespace session::transfer
