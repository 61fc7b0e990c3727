/*
 * Builds the message dialog and offers calls that show it, or the confirmation dialog, and return
 * when it closes. Each call creates its dialog on the stack, fills in the text and hands it to
 * show_form. An answer comes back through the session's `dialog_result`, which the dialogs write
 * and the ask functions read.
 */
#include "library/msg_box.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/widgets/button_pictures.h"

#include "library/dialog_look.h"
#include "library/msg_yesno.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/work_progress.h"

using namespace dialog_look;

QString dialog_text(const QString& text) {
    QString t = text;
    // The pair goes first so that it gives one break: "a\r\nb\rc" becomes "a\nb\nc". With single
    // returns replaced first, "\r\n" would turn into two breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString confirm_question_tail() {
    return QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
}

msg_box::msg_box(QWidget* parent, bool big) : QDialog(parent) {
    setObjectName(big ? QStringLiteral("msg_box_big") : QStringLiteral("msg_box"));
    leave_caption_blank(this);
    setFont(dialog_font());
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    picture1_ = make_panel(this, label_, image_nameh_, style()->standardIcon(QStyle::SP_MessageBoxInformation),
                           big ? 220 : 110);
    v->addWidget(picture1_, 1);
    auto* label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("label1"));
    label1->hide();
    v->addWidget(label1);
    ansaraf_ = new QPushButton(QStringLiteral("خروج / انصراف"), this);
    ansaraf_->setObjectName(QStringLiteral("ansaraf"));
    widgets::keep_caption_alone(ansaraf_);
    ansaraf_->setDefault(true);
    v->addWidget(ansaraf_, 0, Qt::AlignHCenter);
    connect(ansaraf_, &QPushButton::clicked, this, [this] {
        current_session().dialog_result = 0;
        close();
    });
    resize(big ? 520 : 420, big ? 340 : 200);
    // Building a message dialog overwrites the answer of an earlier question, so a caller must
    // read `dialog_result` before it shows a message.
    current_session().dialog_result = 0;
    place(this);
}

void msg_box::set_text(const QString& text) {
    label_->setText(dialog_text(text));
}

void msg_box::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    activate(this, label_, activated_);
}

void show_msg(const QString& text) {
    library::progress_aside aside;
    msg_box d(dialog_parent());
    d.set_text(text);
    show_form(&d);
}

void show_msg_big(const QString& text) {
    library::progress_aside aside;
    msg_box_big d(dialog_parent());
    d.set_text(text);
    show_form(&d);
}

bool ask_yesno(const QString& question) {
    library::progress_aside aside;
    msg_yesno d(dialog_parent());
    d.set_text(question);
    show_form(&d);
    // Read straight after the dialog closes, because the next dialog built here sets the value
    // back to 0.
    return current_session().dialog_result == 1;
}

bool ask_yesno_big(const QString& question) {
    library::progress_aside aside;
    msg_yesno_big d(dialog_parent());
    d.set_text(question);
    show_form(&d);
    return current_session().dialog_result == 1;
}
