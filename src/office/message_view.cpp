#include "office/message_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/session_state.h"
#include "platform/widgets/button_pictures.h"

namespace office {

message_view::message_view(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dabir_auto_sanad_payam"));
    setWindowTitle(QStringLiteral("متن پيام ارسالي"));
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Picture1"));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    auto* fl = new QVBoxLayout(frame);
    label_ = new QLabel(frame);
    label_->setObjectName(QStringLiteral("label"));
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText);  // a message shows as typed, never as markup
    label_->setAlignment(Qt::AlignTop | Qt::AlignRight);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label_->setBackgroundRole(QPalette::Base);
    label_->setAutoFillBackground(true);
    label_->setMinimumSize(420, 160);
    fl->addWidget(label_);
    v->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    // The letter picture and the decoration stand beside the buttons; neither does anything.
    buttons->addWidget(widgets::list_button(this, "image_nameh", {"automation", 10}, QString()));
    buttons->addWidget(widgets::picture_label(this, "Image1", widgets::picture::decoration));
    auto* play = new QPushButton(QStringLiteral("پخش صدا"), this);
    play->setObjectName(QStringLiteral("play"));
    widgets::show_list_picture(play, {"record", 4});
    auto* close = new QPushButton(QStringLiteral("خروج / انصراف"), this);
    close->setObjectName(QStringLiteral("ansaraf"));
    buttons->addWidget(play);
    buttons->addStretch();
    buttons->addWidget(close);
    v->addLayout(buttons);
    // The window sets the shared confirmation result to 0 when it loads and when ansaraf closes it.
    current_session().dialog_result = 0;
    connect(close, &QPushButton::clicked, this, [this] {
        current_session().dialog_result = 0;
        reject();
    });
}

}  // namespace office
