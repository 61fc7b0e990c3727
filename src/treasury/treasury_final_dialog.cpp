#include "treasury/cheque_final_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "library/input_checks.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/jalali_date_edit.h"
#include "treasury/cheque_store.h"

namespace treasury {

cheque_final_dialog::cheque_final_dialog(session_state& s, int kind, QWidget* parent)
    : QDialog(parent), session_(s), kind_(kind) {
    const bool receipt = kind == cheque_receipt_kind;
    setObjectName(receipt ? QStringLiteral("nagad_sanad_res_check_final")
                          : QStringLiteral("nagad_sanad_pay_check_final"));
    setWindowTitle(receipt ? QStringLiteral("فرم قطعي نمودن اسناد دريافت چك & نقدينگي ")
                           : QStringLiteral("فرم قطعي نمودن اسناد پرداخت چك & نقدينگي "));
    setLayoutDirection(Qt::RightToLeft);
    auto* f = new QFormLayout(this);
    auto* last = new QLineEdit(this);
    last->setObjectName(QStringLiteral("Text1"));
    last->setReadOnly(true);
    from_ = new widgets::jalali_date_edit(this);
    from_->setObjectName(QStringLiteral("text3"));
    from_->setReadOnly(true);
    to_ = new widgets::jalali_date_edit(this);
    to_->setObjectName(QStringLiteral("text4"));
    connect(to_, &QLineEdit::editingFinished, this, [this] {
        if (!validate_jalali_date(to_->date_text())) to_->setFocus();
    });
    f->addRow(QStringLiteral("آخرين سند قطعي شده "), last);
    f->addRow(QStringLiteral("اسناد از تاريخ"), from_);
    f->addRow(QStringLiteral("تا تاريخ "), to_);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("تاييد"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(QStringLiteral("انصراف"), this);
    cancel->setObjectName(QStringLiteral("ansaraf"));
    row->addWidget(ok);
    row->addWidget(cancel);
    f->addRow(row);
    connect(ok, &QPushButton::clicked, this, [this] { finalise(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    guarded(this, objectName(), [&] {
        cheque_store store(treasury_context::from(session_));
        const auto range = store.finalise_range(kind_);
        from_->set_date_text(range.first);
        to_->set_date_text(range.second);
        last->setText(QString::number(store.last_final_serial(kind_)));
    });
}

void cheque_final_dialog::finalise() {
    guarded(this, QStringLiteral("ok"), [this] {
        if (from_->date_text() > to_->date_text()) {
            active_prompts().message(this, QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است ") +
                                               QStringLiteral("\n\n") + QStringLiteral(" لطفا تصحيح نماييد "));
            return;
        }
        if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
        cheque_store store(treasury_context::from(session_));
        store.finalise(kind_, from_->date_text(), to_->date_text());
        active_prompts().notice(this, QStringLiteral(" قطعي نمودن انجام گرديد "));
        accept();
    });
}

}  // namespace treasury
