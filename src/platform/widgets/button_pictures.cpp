#include "platform/widgets/button_pictures.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

namespace widgets {

namespace {

// A padlock, its shackle closed into the body or swung open to the side.
void draw_lock(QPainter& p, int s, bool open) {
    const qreal u = s / 32.0;
    const QRectF body(7 * u, 14 * u, 18 * u, 14 * u);
    QPen shackle(QColor(110, 110, 120), 3.2 * u, Qt::SolidLine, Qt::RoundCap);
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    QPainterPath bow;
    const qreal left = open ? 14 * u : 10.5 * u, right = left + 11 * u;
    bow.moveTo(left, open ? 9 * u : 14 * u);
    bow.lineTo(left, 9 * u);
    bow.arcTo(QRectF(left, 3.5 * u, right - left, 11 * u), 180, -180);
    bow.lineTo(right, 14 * u);
    p.drawPath(bow);
    p.setPen(QPen(QColor(120, 85, 20), 1.2 * u));
    p.setBrush(QColor(222, 172, 56));
    p.drawRoundedRect(body, 2.5 * u, 2.5 * u);
    // The keyhole.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 50, 15));
    p.drawEllipse(QPointF(16 * u, 19.5 * u), 2.2 * u, 2.2 * u);
    p.drawRect(QRectF(15 * u, 20 * u, 2 * u, 5 * u));
}

// Two sheets, an arrow carrying the first onto the place of the second.
void draw_move(QPainter& p, int s) {
    const qreal u = s / 32.0;
    p.setPen(QPen(QColor(90, 90, 90), 1.2 * u));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3 * u, 4 * u, 11 * u, 14 * u));
    p.drawRect(QRectF(18 * u, 14 * u, 11 * u, 14 * u));
    for (int i = 0; i < 3; ++i) {
        p.drawLine(QPointF(5 * u, (8 + 3 * i) * u), QPointF(12 * u, (8 + 3 * i) * u));
        p.drawLine(QPointF(20 * u, (18 + 3 * i) * u), QPointF(27 * u, (18 + 3 * i) * u));
    }
    const QColor blue(30, 90, 200);
    p.setPen(QPen(blue, 2.4 * u, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(10 * u, 20 * u);
    arc.quadTo(10 * u, 27 * u, 15 * u, 27 * u);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPolygon(QPolygonF({QPointF(14 * u, 23 * u), QPointF(18.5 * u, 27 * u), QPointF(14 * u, 31 * u)}));
}

QIcon drawn(picture what) {
    QIcon icon;
    for (int s : {16, 24, 32, 48}) {
        QPixmap pm(s, s);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        if (what == picture::moved)
            draw_move(p, s);
        else
            draw_lock(p, s, what == picture::unlocked);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QIcon standard(QStyle::StandardPixmap sp) {
    return QApplication::style()->standardIcon(sp);
}

}  // namespace

QIcon picture_of(picture p) {
    switch (p) {
        case picture::confirm: return standard(QStyle::SP_DialogOkButton);
        case picture::cancel: return standard(QStyle::SP_DialogCancelButton);
        case picture::save: return standard(QStyle::SP_DialogSaveButton);
        case picture::remark: return standard(QStyle::SP_FileDialogContentsView);
        case picture::stored: return standard(QStyle::SP_DriveHDIcon);
        case picture::linked_document: return standard(QStyle::SP_FileLinkIcon);
        case picture::ledger: return standard(QStyle::SP_FileDialogListView);
        case picture::final_document: return standard(QStyle::SP_DialogApplyButton);
        case picture::open_document: return standard(QStyle::SP_FileIcon);
        case picture::locked:
        case picture::unlocked:
        case picture::moved: return drawn(p);
    }
    return {};
}

QPushButton* picture_button(QWidget* parent, QAnyStringView name, picture p, const QString& caption,
                            const QString& tip) {
    auto* b = new QPushButton(picture_of(p), caption, parent);
    b->setObjectName(name.toString());
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip.isEmpty() ? caption : tip);
    return b;
}

void show_picture(QPushButton* button, picture p) {
    if (!button) return;
    button->setIcon(picture_of(p));
}

QLabel* picture_label(QWidget* parent, QAnyStringView name, picture p, int size) {
    auto* l = new QLabel(parent);
    l->setObjectName(name.toString());
    l->setPixmap(picture_of(p).pixmap(size, size));
    l->setFixedSize(size, size);
    // The picture stands on the window itself, not on the shading the screens give their captions.
    l->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    return l;
}

}  // namespace widgets
