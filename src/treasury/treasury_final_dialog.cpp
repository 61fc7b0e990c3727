#include "treasury/treasury_final_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "library/input_checks.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/jalali_date_edit.h"
#include "treasury/cash/cash_store.h"
#include "treasury/cheque_store.h"

namespace treasury {

namespace {

bool is_cash(int kind) {
    return kind == cash_receipt_kind || kind == cash_payment_kind;
}

}  // namespace

treasury_final_dialog::treasury_final_dialog(session_state& s, int kind, QWidget* parent)
    : QDialog(parent), session_(s), kind_(kind) {
    struct naming {
        const char* name;
        const char* caption;
    };
    static const naming names[] = {
        {"nagad_sanad_res_nagad_final", "فرم قطعي نمودن اسناد دريافت نقدي & نقدينگي "},
        {"nagad_sanad_pay_nagad_final", "فرم قطعي نمودن اسناد پرداخت نقدي & نقدينگي "},
        {"nagad_sanad_res_check_final", "فرم قطعي نمودن اسناد دريافت چك & نقدينگي "},
        {"nagad_sanad_pay_check_final", "فرم قطعي نمودن اسناد پرداخت چك & نقدينگي "},
    };
    const naming& own = names[std::clamp(kind, 1, 4) - 1];
    setObjectName(QString::fromLatin1(own.name));
    setWindowTitle(QString::fromUtf8(own.caption));
    setLayoutDirection(Qt::RightToLeft);
    auto* f = new QFormLayout(this);
    auto* last = new QLineEdit(this);
    last->setObjectName(QStringLiteral("Text1"));
    last->setReadOnly(true);
    auto* last_date = new QLineEdit(this);
    last_date->setObjectName(QStringLiteral("Text2"));
    last_date->setReadOnly(true);
    from_ = new widgets::jalali_date_edit(this);
    from_->setObjectName(QStringLiteral("text3"));
    from_->setReadOnly(true);
    to_ = new widgets::jalali_date_edit(this);
    to_->setObjectName(QStringLiteral("text4"));
    connect(to_, &QLineEdit::editingFinished, this, [this] {
        if (!validate_jalali_date(to_->date_text())) to_->setFocus();
    });
    auto* last_row = new QHBoxLayout;
    last_row->addWidget(last);
    last_row->addWidget(last_date);
    f->addRow(QStringLiteral("آخرين سند قطعي شده "), last_row);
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
        const treasury_context ctx = treasury_context::from(session_);
        std::pair<QString, QString> range;
        std::pair<qint64, QString> final_one;
        if (is_cash(kind_)) {
            cash_store store(ctx);
            range = store.finalise_range(kind_);
            final_one = store.last_final(kind_);
        } else {
            cheque_store store(ctx);
            range = store.finalise_range(kind_);
            final_one = {store.last_final_serial(kind_), QString()};
        }
        from_->set_date_text(range.first);
        to_->set_date_text(range.second);
        last->setText(QString::number(final_one.first));
        last_date->setText(final_one.second);
    });
}

void treasury_final_dialog::finalise() {
    guarded(this, QStringLiteral("ok"), [this] {
        if (from_->date_text() > to_->date_text()) {
            active_prompts().message(this, QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است ") +
                                               QStringLiteral("\n\n") + QStringLiteral(" لطفا تصحيح نماييد "));
            return;
        }
        if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
        const treasury_context ctx = treasury_context::from(session_);
        if (is_cash(kind_))
            cash_store(ctx).finalise(kind_, from_->date_text(), to_->date_text());
        else
            cheque_store(ctx).finalise(kind_, from_->date_text(), to_->date_text());
        active_prompts().notice(this, QStringLiteral(" قطعي نمودن انجام گرديد "));
        accept();
    });
}

}  // namespace treasury
