#include "library/msg_box.h"

#include "library/session_state.h"
#include "library/show_form.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor pale_green(228, 238, 211);

QFont dialog_font() {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    return f;
}

// Places a dialog centred for its width after scaling, its top at a quarter of the free height.
void place(QDialog* d) {
    const QScreen* s = d->screen() ? d->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect a = s->availableGeometry();
    d->move(a.x() + centred_left(a.width(), d->width(), current_session().zoom), a.y() + (a.height() - d->height()) / 4);
}

QFrame* make_panel(QWidget* parent, QLabel*& label, QToolButton*& icon, const QIcon& picture, int min_height) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumHeight(min_height);
    auto* row = new QHBoxLayout(panel);
    icon = new QToolButton(panel);
    icon->setObjectName(QStringLiteral("image_nameh"));
    icon->setIcon(picture);
    icon->setIconSize(QSize(32, 32));
    icon->setAutoRaise(true);
    icon->setFocusPolicy(Qt::NoFocus);
    label = new QLabel(panel);
    label->setObjectName(QStringLiteral("label"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    return panel;
}

// Settings made each time the dialog is shown, after the scaling: white bold label on a pale
// green window, the text starting on the second line.
void activate(QDialog* d, QLabel* label, bool& done) {
    QPalette p = d->palette();
    p.setColor(QPalette::Window, pale_green);
    d->setPalette(p);
    d->setAutoFillBackground(true);
    QPalette lp = label->palette();
    lp.setColor(QPalette::Window, Qt::white);
    lp.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(lp);
    label->setAutoFillBackground(true);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(qMax(8, f.pointSize()));
    label->setFont(f);
    if (!done) {
        label->setText(QLatin1Char('\n') + label->text());
        done = true;
    }
}

}  // namespace

QString dialog_text(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString confirm_question_tail() { return QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "); }

msg_box::msg_box(QWidget* parent, bool big) : QDialog(parent) {
    setObjectName(big ? QStringLiteral("msg_box_big") : QStringLiteral("msg_box"));
    setWindowTitle(QString());
    setFont(dialog_font());
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    picture1_ = make_panel(this, label_, image_nameh_, style()->standardIcon(QStyle::SP_MessageBoxInformation), big ? 220 : 110);
    v->addWidget(picture1_, 1);
    auto* label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("label1"));
    label1->hide();
    v->addWidget(label1);
    ansaraf_ = new QPushButton(QStringLiteral("خروج / انصراف"), this);
    ansaraf_->setObjectName(QStringLiteral("ansaraf"));
    ansaraf_->setDefault(true);
    v->addWidget(ansaraf_, 0, Qt::AlignHCenter);
    connect(ansaraf_, &QPushButton::clicked, this, [this] {
        current_session().dialog_result = 0;
        close();
    });
    resize(big ? 520 : 420, big ? 340 : 200);
    current_session().dialog_result = 0;
    place(this);
}

void msg_box::set_text(const QString& text) { label_->setText(dialog_text(text)); }

void msg_box::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    activate(this, label_, activated_);
}

msg_yesno::msg_yesno(QWidget* parent, bool big) : QDialog(parent) {
    setObjectName(big ? QStringLiteral("msg_yesno_big") : QStringLiteral("msg_yesno"));
    setWindowTitle(QString());
    setFont(dialog_font());
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    picture1_ = make_panel(this, label_, image_nameh_, style()->standardIcon(QStyle::SP_MessageBoxQuestion), big ? 220 : 110);
    v->addWidget(picture1_, 1);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("تاييد / قبول"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    anseraf_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("انصراف / خروج"), this);
    anseraf_->setObjectName(QStringLiteral("anseraf"));
    anseraf_->setDefault(true);  // Enter alone never confirms
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(anseraf_);
    buttons->addStretch();
    v->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] {
        current_session().dialog_result = 1;
        accept();
    });
    connect(anseraf_, &QPushButton::clicked, this, [this] {
        current_session().dialog_result = 0;
        reject();
    });
    resize(big ? 520 : 420, big ? 340 : 200);
    current_session().dialog_result = 0;
    place(this);
}

void msg_yesno::set_text(const QString& text) { label_->setText(dialog_text(text)); }

void msg_yesno::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    activate(this, label_, activated_);
}

void show_msg(const QString& text) {
    msg_box d(dialog_parent());
    d.set_text(text);
    show_form(&d);
}

void show_msg_big(const QString& text) {
    msg_box_big d(dialog_parent());
    d.set_text(text);
    show_form(&d);
}

bool ask_yesno(const QString& question) {
    msg_yesno d(dialog_parent());
    d.set_text(question);
    show_form(&d);
    return current_session().dialog_result == 1;
}

bool ask_yesno_big(const QString& question) {
    msg_yesno_big d(dialog_parent());
    d.set_text(question);
    show_form(&d);
    return current_session().dialog_result == 1;
}
