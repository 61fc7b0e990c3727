/*
 * Shows three passing notices: a message, an automation notice and a column sum. Each window
 * tracks the mouse and closes when the pointer moves over the rim its contents leave free. The
 * message and sum windows live on the stack for one call, while the automation notice is kept and
 * refreshed by later calls. Guarded pointers remember the open message and the automation notice,
 * and the action behind a click on the latter is handed in through set_cartable_opener.
 */
#include "library/notices.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "library/lookup_stamp_queries.h"
#include "library/msg_box.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/work_progress.h"
#include "platform/widgets/button_pictures.h"

namespace {

const QColor pale_green(228, 238, 211);

// Both pointers turn null by themselves when their window is destroyed. That matters for
// `open_notice`, which points at a local variable of show_message.
QPointer<wait_notice> open_notice;
QPointer<wait_auto> open_auto_notice;
// Empty until set_cartable_opener is called, so it is tested before use.
std::function<void()> cartable_opener;

QFont notice_font() {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    return f;
}

// The panel with its picture and text; mouse moves over it do not reach the window's surface.
QFrame* make_panel(QWidget* parent, QLabel*& picture, QLabel*& text, const QIcon& icon) {
    // The two labels go back to the caller through the reference parameters; the panel owns them
    // and `parent` owns the panel.
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAttribute(Qt::WA_NoMousePropagation);
    auto* row = new QHBoxLayout(panel);
    picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("image_nameh"));
    picture->setPixmap(icon.pixmap(32, 32));
    text = new QLabel(panel);
    text->setObjectName(QStringLiteral("label1"));
    text->setWordWrap(true);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return panel;
}

void white_on_green(QWidget* window, QWidget* panel, QLabel* text, bool bold) {
    QPalette p = window->palette();
    p.setColor(QPalette::Window, pale_green);
    window->setPalette(p);
    // A plain child widget does not paint its palette's window colour by itself, so the fill is
    // switched on here and for the panel and text below.
    window->setAutoFillBackground(true);
    for (QWidget* w : {panel, static_cast<QWidget*>(text)}) {
        QPalette wp = w->palette();
        wp.setColor(QPalette::Window, Qt::white);
        w->setPalette(wp);
        w->setAutoFillBackground(true);
    }
    if (bold) {
        QFont f = text->font();
        f.setBold(true);
        f.setPointSize(8);
        text->setFont(f);
    }
}

}  // namespace

wait_notice::wait_notice(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wait"));
    setWindowTitle(QStringLiteral(" پيغام "));
    setFont(notice_font());
    // Without tracking, Qt reports moves only while a button is held, and passing over the notice
    // would not close it.
    setMouseTracking(true);
    auto* v = new QVBoxLayout(this);
    // The margin leaves a rim of the window's own surface round the panel; moves over that rim are
    // the ones that close the notice.
    v->setContentsMargins(18, 18, 18, 18);
    picture1_ = make_panel(this, image_nameh_, label1_, style()->standardIcon(QStyle::SP_MessageBoxInformation));
    v->addWidget(picture1_);
    resize(420, 140);
    place_centred(this, 4);
    QApplication::beep();
}

void wait_notice::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    white_on_green(this, picture1_, label1_, true);
    // On top and taking the keyboard, so that Esc closes it.
    raise();
    activateWindow();
}

void wait_notice::mouseMoveEvent(QMouseEvent* e) {
    QDialog::mouseMoveEvent(e);
    close();
}


wait_auto::wait_auto(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("wait_auto"));
    setWindowTitle(QStringLiteral("پيغام - براي رويت کارتابل شخصي روي فرم کليک نماييد"));
    setFont(notice_font());
    setMouseTracking(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(18, 18, 18, 18);
    picture1_ = make_panel(this, image_nameh_, label1_, widgets::list_icon({"disk", 4}));
    v->addWidget(picture1_);
    resize(420, 140);
    place_centred(this, 0);
    QApplication::beep();
}

void wait_auto::show_notice() {
    // While this is set, activated() leaves the colours alone. It is cleared on the exception path
    // too, otherwise a failed show would keep later activations from painting.
    showing_ = true;
    try {
        show_form(this);
    } catch (...) {
        showing_ = false;
        throw;
    }
    showing_ = false;
    // As a child window its activation is its frame's.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // show_notice runs again for each refresh; comparing with the frame already watched keeps one
    // frame from being connected twice.
    if (frame && frame != watched_frame_) {
        watched_frame_ = frame;
        connect(frame, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    // Only the step from inactive to active counts, so maximizing a frame that is
                    // already active does not repaint.
                    if (!(before & Qt::WindowActive) && (now & Qt::WindowActive)) activated();
                });
    }
}

void wait_auto::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Covers the notice as a top-level window; inside an MDI frame isWindow() is false and the
    // connection made in show_notice does the work.
    if (e->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) activated();
}

void wait_auto::activated() {
    if (!showing_) white_on_green(this, picture1_, label1_, false);
}

void wait_auto::mouseMoveEvent(QMouseEvent* e) {
    QWidget::mouseMoveEvent(e);
    if (e->buttons() == Qt::NoButton) close();
}

void wait_auto::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    // Closes before the lookup, so the notice goes away whatever the query gives. The opener runs
    // for a count of exactly 1; with 0 or 2 the click just closes. The connection is tested first
    // because the count dereferences it.
    close();
    try {
        session_state& s = current_session();
        if (s.conn && cartable_opener && automation_profile_count(*s.conn, s.company, s.user_name) == 1)
            cartable_opener();
    } catch (...) {
        // The notice only closes when the profile cannot be read.
    }
}

wait_sum::wait_sum(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wait_sum"));
    setWindowTitle(QStringLiteral("جمع ستون"));
    setFont(notice_font());
    setMouseTracking(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(18, 18, 18, 18);
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setAttribute(Qt::WA_NoMousePropagation);
    // The total can be selected and copied; label and button keep their mouse events from the
    // window, so moving over them does not close it.
    label1_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(label1_);
    sscommand1_ = new QPushButton(QStringLiteral("خروج"), this);
    sscommand1_->setObjectName(QStringLiteral("SSCommand1"));
    sscommand1_->setAttribute(Qt::WA_NoMousePropagation);
    v->addWidget(sscommand1_, 0, Qt::AlignHCenter);
    connect(sscommand1_, &QPushButton::clicked, this, &QDialog::close);
    resize(420, 160);
    place_centred(this, 2);
    QApplication::beep();
}

void wait_sum::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    QFont f = label1_->font();
    f.setBold(true);
    f.setPointSize(24);
    label1_->setFont(f);
}

void wait_sum::mouseMoveEvent(QMouseEvent* e) {
    QDialog::mouseMoveEvent(e);
    close();
}

void show_message(const QString& text) {
    try {
        // This can be reached while an earlier call still waits in show_form. The second text is
        // dropped, not queued.
        if (open_notice && open_notice->isVisible()) {
            QApplication::beep();
            return;
        }
        library::progress_aside aside;
        wait_notice d(dialog_parent());
        open_notice = &d;
        d.label1()->setText(QLatin1Char('\n') + dialog_text(text));
        show_form(&d);
    } catch (...) {
        // A notice that cannot be shown is not shown.
    }
}

void show_automation_notice(const QString& text) {
    try {
        // One window serves all calls: while it exists, a new text replaces the old one. Failures
        // are swallowed, so the caller does not learn that nothing was shown.
        if (!open_auto_notice) {
            open_auto_notice = new wait_auto;
        }
        open_auto_notice->label1()->setText(dialog_text(text));
        open_auto_notice->show_notice();
    } catch (...) {
    }
}

void show_column_sum(const QString& text) {
    // Unlike in show_message, there is no check for an open window, and an exception reaches the
    // caller.
    wait_sum d(dialog_parent());
    d.label1()->setText(text);
    show_form(&d);
}

QString column_sum_text(const core::exact_total& total) {
    // ###,##0.0# : grouped thousands, at least one and at most two decimals.
    return total.format(1, 2);
}

void set_cartable_opener(std::function<void()> open) {
    // Replaces any earlier opener; an empty function makes a click close the notice and nothing
    // more.
    cartable_opener = std::move(open);
}
