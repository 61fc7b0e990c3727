/*
 * Builds the confirmation dialog and records the person's choice in the session. The constructor
 * sets the answer to 0, and a click on either button writes its own value before the dialog
 * closes. Whoever shows the dialog reads `dialog_result` afterwards.
 */
#include "library/msg_yesno.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "library/dialog_look.h"
#include "library/msg_box.h"
#include "library/session_state.h"
#include "platform/widgets/button_pictures.h"

using namespace dialog_look;

msg_yesno::msg_yesno(QWidget* parent, bool big) : QDialog(parent) {
    setObjectName(big ? QStringLiteral("msg_yesno_big") : QStringLiteral("msg_yesno"));
    leave_caption_blank(this);
    setFont(dialog_font());
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    picture1_ =
        make_panel(this, label_, image_nameh_, style()->standardIcon(QStyle::SP_MessageBoxQuestion), big ? 220 : 110);
    v->addWidget(picture1_, 1);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(widgets::picture_of(widgets::picture::confirm), QStringLiteral("تاييد / قبول"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    anseraf_ =
        new QPushButton(widgets::picture_of(widgets::picture::cancel), QStringLiteral("انصراف / خروج"), this);
    anseraf_->setObjectName(QStringLiteral("anseraf"));
    // Enter presses the button that holds the focus (the first, `ok`, when the question appears).
    anseraf_->setDefault(true);
    // The stretches on both sides keep the pair centred; in the right-to-left layout `ok` stands
    // to the right of `anseraf`.
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(anseraf_);
    buttons->addStretch();
    v->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // Stored before accept(), so the answer is in place by the time the code that waits for
        // the dialog goes on.
        current_session().dialog_result = 1;
        accept();
    });
    connect(anseraf_, &QPushButton::clicked, this, [this] {
        current_session().dialog_result = 0;
        reject();
    });
    resize(big ? 520 : 420, big ? 340 : 200);
    // Esc goes to reject() without a click on `anseraf`, so neither handler runs and this 0 is the
    // answer.
    current_session().dialog_result = 0;
    place(this);
}

void msg_yesno::set_text(const QString& text) {
    label_->setText(dialog_text(text));
}

void msg_yesno::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    activate(this, label_, activated_);
}
