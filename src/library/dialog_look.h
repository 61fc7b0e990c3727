#pragma once

// Look and placement shared by the message and confirmation dialogs.

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "library/session_state.h"
#include "library/show_form.h"

namespace dialog_look {

inline const QColor pale_green(228, 238, 211);

// The message and question dialogs have no caption: their title bar stays blank (an empty title
// would make the platform show the program's internal name, and the frame its default caption).
inline const char* const blank_caption = "caption left blank";
inline void leave_caption_blank(QWidget* w) {
    w->setWindowTitle(QStringLiteral(" "));
    w->setProperty(blank_caption, true);
}

inline QFont dialog_font() {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    return f;
}

// Places a dialog centred for its width after scaling, its top at a quarter of the free height.
inline void place(QDialog* d) {
    place_centred(d, 4);
}

inline QFrame* make_panel(QWidget* parent, QLabel*& label, QToolButton*& icon, const QIcon& picture, int min_height) {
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
    // Right edge also under the dialogs' right-to-left direction, which would mirror a plain AlignRight.
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room between the text and the white box's edges: bold Persian letters at the start of a
    // wrapped line reach past their advance and were clipped by the right edge.
    label->setMargin(6);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    return panel;
}

// Settings made each time the dialog is shown, after the scaling: white bold label of 8 points
// (whatever the zoom made of it) on a pale green window, the text starting on the second line. The dialog comes on top and takes the
// keyboard, so that Enter answers it.
inline void activate(QDialog* d, QLabel* label, bool& done) {
    d->raise();
    d->activateWindow();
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
    f.setPointSize(8);
    label->setFont(f);
    if (!done) {
        label->setText(QLatin1Char('\n') + label->text());
        done = true;
    }
}

}  // namespace dialog_look
