/*
 * Supplies the icons for buttons and labels. picture_of asks the application's style for the
 * common ones; the rest are painted by the draw_ functions, at four sizes, and kept in a table for
 * later calls. The painting functions share a grid of 32 by 32 units with y growing downwards,
 * where u is the number of pixels in one unit, so one set of coordinates serves all four sizes.
 * They set their own pens and brushes and paint from back to front, so the order of the shapes
 * matters.
 */
#include "platform/widgets/button_pictures.h"

#include <QApplication>
#include <QHash>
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
    // One grid unit in pixels: 0.5 for a 16 pixel icon, 1.5 for one of 48.
    const qreal u = s / 32.0;
    const QRectF body(7 * u, 14 * u, 18 * u, 14 * u);
    QPen shackle(QColor(110, 110, 120), 3.2 * u, Qt::SolidLine, Qt::RoundCap);
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    QPainterPath bow;
    // Closed, the bow spans 10.5 to 21.5 and is centred on the body. Open, it moves to 14 to 25,
    // so that its right leg stands on the body's right edge.
    const qreal left = open ? 14 * u : 10.5 * u, right = left + 11 * u;
    // The open bow starts at height 9, where the arc begins, and so has no left leg; the closed
    // one starts at the top of the body.
    bow.moveTo(left, open ? 9 * u : 14 * u);
    bow.lineTo(left, 9 * u);
    // The arc's box has its centre at height 9, level with the top of the legs. Starting at 180
    // degrees and sweeping -180 goes clockwise over the top, from the left leg to the right one.
    bow.arcTo(QRectF(left, 3.5 * u, right - left, 11 * u), 180, -180);
    bow.lineTo(right, 14 * u);
    p.drawPath(bow);
    p.setPen(QPen(QColor(120, 85, 20), 1.2 * u));
    p.setBrush(QColor(222, 172, 56));
    // Painted after the shackle, so that the body hides the round ends of its legs.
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
        // The same three lines on both sheets, shifted by 15 to the right and 10 down, like the
        // sheets themselves.
        p.drawLine(QPointF(5 * u, (8 + 3 * i) * u), QPointF(12 * u, (8 + 3 * i) * u));
        p.drawLine(QPointF(20 * u, (18 + 3 * i) * u), QPointF(27 * u, (18 + 3 * i) * u));
    }
    const QColor blue(30, 90, 200);
    p.setPen(QPen(blue, 2.4 * u, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The shaft leaves below the first sheet, bends to the right and ends at 15, inside the
    // arrowhead that begins at 14. The tip at 18.5 just enters the second sheet, whose edge is at
    // 18.
    QPainterPath arc;
    arc.moveTo(10 * u, 20 * u);
    arc.quadTo(10 * u, 27 * u, 15 * u, 27 * u);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPolygon(QPolygonF({QPointF(14 * u, 23 * u), QPointF(18.5 * u, 27 * u), QPointF(14 * u, 31 * u)}));
}

// A sheet of paper with a folded corner, a band of `accent` across its head and text lines.
void draw_sheet(QPainter& p, qreal u, const QColor& accent, qreal x = 6, qreal w = 20) {
    // x and w are in grid units, not pixels. The default sheet reaches from 6 to 26; callers that
    // put something beside it pass a narrower one.
    QPainterPath sheet;
    sheet.moveTo((x) * u, 3 * u);
    // The top edge stops 6 units short and slopes down to the right edge, which gives the cut
    // corner. A sheet must therefore be clearly wider than 6.
    sheet.lineTo((x + w - 6) * u, 3 * u);
    sheet.lineTo((x + w) * u, 9 * u);
    sheet.lineTo((x + w) * u, 29 * u);
    sheet.lineTo(x * u, 29 * u);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1.2 * u));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    // The band ends one unit before the cut corner begins: on the default sheet it runs from 8 to
    // 19, and the slope starts at 20.
    p.drawRect(QRectF((x + 2) * u, 6 * u, (w - 9) * u, 4 * u));
    p.setPen(QPen(QColor(150, 150, 150), 1.4 * u));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF((x + 3) * u, (14 + 4 * i) * u), QPointF((x + w - 3) * u, (14 + 4 * i) * u));
}

// A plus or a cross in a disc of `fill`, centred at (cx, cy).
void draw_mark(QPainter& p, qreal u, qreal cx, qreal cy, const QColor& fill, bool cross) {
    // The centre is given in grid units and scaled here, so callers must not multiply it by u. The
    // disc has a radius of 6.5: a mark at (23, 23) reaches 29.5 and stays within the 32 units.
    p.setPen(QPen(fill.darker(140), 1 * u));
    p.setBrush(fill);
    p.drawEllipse(QPointF(cx * u, cy * u), 6.5 * u, 6.5 * u);
    p.setPen(QPen(Qt::white, 2.4 * u, Qt::SolidLine, Qt::RoundCap));
    const qreal r = 3.4;
    if (cross) {
        // The arms of the cross are shortened to 0.8 on both axes, as a diagonal is longer than
        // its sides: 2.72 each way gives a half length of about 3.85, near the 3.4 of the plus.
        p.drawLine(QPointF((cx - r * 0.8) * u, (cy - r * 0.8) * u), QPointF((cx + r * 0.8) * u, (cy + r * 0.8) * u));
        p.drawLine(QPointF((cx - r * 0.8) * u, (cy + r * 0.8) * u), QPointF((cx + r * 0.8) * u, (cy - r * 0.8) * u));
    } else {
        p.drawLine(QPointF((cx - r) * u, cy * u), QPointF((cx + r) * u, cy * u));
        p.drawLine(QPointF(cx * u, (cy - r) * u), QPointF(cx * u, (cy + r) * u));
    }
}

// The navigation arrows. The records run from right to left, as the screens read: the first and
// the previous record lie to the right, the next and the last to the left.
void draw_navigation(QPainter& p, qreal u, picture what) {
    const bool rightwards = what == picture::first || what == picture::previous;
    const bool to_end = what == picture::first || what == picture::last;
    const QColor blue(30, 100, 200);
    p.setPen(QPen(blue.darker(150), 1 * u));
    p.setBrush(blue);
    // A triangle about the middle height 16, from its tip to its upright base. Whether the tip
    // lies left or right of the base decides where the arrow points.
    auto tri = [&](qreal tip, qreal base) {
        p.drawPolygon(QPolygonF({QPointF(tip * u, 16 * u), QPointF(base * u, 7 * u), QPointF(base * u, 25 * u)}));
    };
    if (rightwards) {
        // With a bar the triangle is 12 units long instead of 14, with its tip at 24, to leave
        // room for the bar from 24.5 to 27.5.
        tri(to_end ? 24 : 23, to_end ? 12 : 9);
        if (to_end) p.drawRect(QRectF(24.5 * u, 7 * u, 3 * u, 18 * u));
    } else {
        // The mirror image about x = 16: 24 becomes 8, 12 becomes 20, and the bar lies at 4.5 to
        // 7.5. A change on one side needs its counterpart on the other.
        tri(to_end ? 8 : 9, to_end ? 20 : 23);
        if (to_end) p.drawRect(QRectF(4.5 * u, 7 * u, 3 * u, 18 * u));
    }
}

// The body goes first, then the display and a grid of four rows by three keys. The keys step by 5
// across and 4 down, so the last one ends at 22.6 by 28.8, inside the body that ends at 26 by 30.
void draw_calculator(QPainter& p, qreal u) {
    p.setPen(QPen(QColor(60, 60, 70), 1.2 * u));
    p.setBrush(QColor(95, 105, 120));
    p.drawRoundedRect(QRectF(6 * u, 2 * u, 20 * u, 28 * u), 2.5 * u, 2.5 * u);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 225, 190));
    p.drawRect(QRectF(9 * u, 5 * u, 14 * u, 6 * u));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            // The key at the bottom right is the orange one.
            p.setBrush(r == 3 && c == 2 ? QColor(230, 120, 40) : QColor(235, 235, 235));
            p.drawRect(QRectF((9 + 5 * c) * u, (14 + 4 * r) * u, 3.6 * u, 2.8 * u));
        }
}

// An oval head over a shape for the shoulders; both use the same outline pen, and only the fill
// changes between them.
void draw_person(QPainter& p, qreal u) {
    const QColor c(40, 120, 170);
    p.setPen(QPen(c.darker(140), 1 * u));
    p.setBrush(QColor(240, 200, 160));
    p.drawEllipse(QPointF(16 * u, 10 * u), 5.5 * u, 6 * u);
    p.setBrush(c);
    QPainterPath body;
    body.moveTo(5 * u, 30 * u);
    // The curve does not reach its control points at height 19: its top lies at about 21.75, which
    // leaves a gap below the head, whose lower edge is at 16.
    body.cubicTo(5 * u, 19 * u, 27 * u, 19 * u, 27 * u, 30 * u);
    body.closeSubpath();
    p.drawPath(body);
}

// The order gives the depth: the blank paper is painted first and its lower end is hidden by the
// case, while the printed sheet comes last and lies over the case's front.
void draw_printer(QPainter& p, qreal u) {
    p.setPen(QPen(QColor(80, 80, 80), 1.2 * u));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9 * u, 3 * u, 14 * u, 10 * u));
    p.setBrush(QColor(120, 120, 130));
    p.drawRoundedRect(QRectF(3 * u, 11 * u, 26 * u, 12 * u), 2 * u, 2 * u);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9 * u, 19 * u, 14 * u, 10 * u));
    p.setPen(QPen(QColor(150, 150, 150), 1.2 * u));
    p.drawLine(QPointF(11 * u, 23 * u), QPointF(21 * u, 23 * u));
    p.drawLine(QPointF(11 * u, 26 * u), QPointF(21 * u, 26 * u));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 200, 80));
    p.drawEllipse(QPointF(25 * u, 15 * u), 1.3 * u, 1.3 * u);
}

void draw_magnifier(QPainter& p, qreal u, bool plus) {
    p.setPen(QPen(QColor(90, 70, 40), 3.5 * u, Qt::SolidLine, Qt::RoundCap));
    // The handle starts at (19, 19), about 8.5 from the centre of the lens and thus inside its
    // radius of 9. The lens, painted next, covers that end.
    p.drawLine(QPointF(19 * u, 19 * u), QPointF(28 * u, 28 * u));
    p.setPen(QPen(QColor(60, 60, 60), 2.2 * u));
    p.setBrush(QColor(200, 230, 250));
    p.drawEllipse(QPointF(13 * u, 13 * u), 9 * u, 9 * u);
    if (plus) {
        p.setPen(QPen(QColor(30, 100, 200), 2.2 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9 * u, 13 * u), QPointF(17 * u, 13 * u));
        p.drawLine(QPointF(13 * u, 9 * u), QPointF(13 * u, 17 * u));
    }
}

// The two axes meet at (4, 28), and the four bars stand on the lower one.
void draw_chart(QPainter& p, qreal u) {
    p.setPen(QPen(QColor(70, 70, 70), 1.4 * u));
    p.drawLine(QPointF(4 * u, 28 * u), QPointF(29 * u, 28 * u));
    p.drawLine(QPointF(4 * u, 28 * u), QPointF(4 * u, 3 * u));
    const QColor bars[] = {QColor(220, 80, 60), QColor(60, 160, 80), QColor(40, 110, 200), QColor(230, 170, 40)};
    const qreal heights[] = {10, 18, 13, 22};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(bars[i]);
        // Because y grows downwards, a bar starts at 28 less its height: the last, 22 high, begins
        // at 6 and ends on the axis. Steps of 5.5 with a width of 4 leave gaps of 1.5.
        p.drawRect(QRectF((7 + 5.5 * i) * u, (28 - heights[i]) * u, 4 * u, heights[i] * u));
    }
}

// A grid of three rows, the middle one marked.
void draw_rows(QPainter& p, qreal u, bool insert) {
    p.setPen(QPen(QColor(110, 110, 110), 1.2 * u));
    p.setBrush(Qt::white);
    for (int r = 0; r < 3; ++r) p.drawRect(QRectF(3 * u, (4 + 7 * r) * u, 20 * u, 7 * u));
    p.drawLine(QPointF(10 * u, 4 * u), QPointF(10 * u, 25 * u));
    p.setPen(Qt::NoPen);
    p.setBrush(insert ? QColor(200, 235, 200) : QColor(250, 210, 210));
    // The middle row spans 11 to 18. The tint is inset by 0.6, half the width of the grid pen, so
    // the row's frame stays visible; the column line inside the row is covered.
    p.drawRect(QRectF(3.6 * u, 11.6 * u, 18.8 * u, 5.8 * u));
    // Inserting gets a green plus, deleting a red cross; the last argument asks for the cross.
    draw_mark(p, u, 24, 23, insert ? QColor(40, 160, 60) : QColor(210, 50, 50), !insert);
}

// A box tied with a band: an item of the warehouse.
void draw_item(QPainter& p, qreal u) {
    p.setPen(QPen(QColor(120, 80, 30), 1.2 * u));
    p.setBrush(QColor(215, 170, 100));
    // The outline of the whole box in the darker shade; the lighter top face is laid over it, and
    // the line from its front corner then parts the two sides.
    p.drawPolygon(QPolygonF({QPointF(4 * u, 10 * u), QPointF(16 * u, 5 * u), QPointF(28 * u, 10 * u),
                             QPointF(28 * u, 25 * u), QPointF(16 * u, 30 * u), QPointF(4 * u, 25 * u)}));
    p.setBrush(QColor(235, 200, 140));
    p.drawPolygon(QPolygonF({QPointF(4 * u, 10 * u), QPointF(16 * u, 5 * u), QPointF(28 * u, 10 * u), QPointF(16 * u, 15 * u)}));
    p.drawLine(QPointF(16 * u, 15 * u), QPointF(16 * u, 30 * u));
}

// An index card with its tab and ruled lines.
void draw_card(QPainter& p, qreal u) {
    p.setPen(QPen(QColor(120, 100, 50), 1.2 * u));
    p.setBrush(QColor(250, 235, 180));
    // The tab goes down to 8 while the card begins at 7, so the card, painted second, hides the
    // tab's lower edge.
    p.drawRect(QRectF(10 * u, 3 * u, 10 * u, 5 * u));
    p.drawRect(QRectF(3 * u, 7 * u, 26 * u, 20 * u));
    p.setPen(QPen(QColor(200, 80, 60), 1.2 * u));
    p.drawLine(QPointF(5 * u, 12 * u), QPointF(27 * u, 12 * u));
    p.setPen(QPen(QColor(130, 150, 200), 1.1 * u));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(5 * u, (16 + 3.5 * i) * u), QPointF(27 * u, (16 + 3.5 * i) * u));
}

// The lid is painted after the case and overlaps it by one unit, from 14 to 15, which hides the
// case's upper edge behind it. The green strip is the light.
void draw_scanner(QPainter& p, qreal u) {
    p.setPen(QPen(QColor(70, 70, 80), 1.2 * u));
    p.setBrush(QColor(160, 165, 175));
    p.drawRoundedRect(QRectF(2 * u, 14 * u, 28 * u, 12 * u), 2 * u, 2 * u);
    p.setBrush(QColor(90, 95, 105));
    p.drawRect(QRectF(4 * u, 11 * u, 24 * u, 4 * u));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 230, 120));
    p.drawRect(QRectF(5 * u, 19 * u, 22 * u, 2 * u));
}

// A coin before a sheet: a receipt or payment.
void draw_treasury(QPainter& p, qreal u) {
    // The sheet is narrowed to end at 21, and the coin, reaching from 15 to 29, covers its lower
    // right part.
    draw_sheet(p, u, QColor(200, 150, 30), 3, 18);
    p.setPen(QPen(QColor(150, 110, 10), 1.2 * u));
    p.setBrush(QColor(245, 200, 60));
    p.drawEllipse(QPointF(22 * u, 22 * u), 7 * u, 7 * u);
    p.setPen(QPen(QColor(150, 110, 10), 1.6 * u));
    p.drawEllipse(QPointF(22 * u, 22 * u), 3.5 * u, 3.5 * u);
}

// A sheet with a question mark: a request.
void draw_request(QPainter& p, qreal u) {
    draw_sheet(p, u, QColor(140, 90, 190));
    draw_mark(p, u, 23, 23, QColor(140, 90, 190), false);
}

// Two sheets, the copy before the first.
void draw_copy(QPainter& p, qreal u) {
    p.setPen(QPen(QColor(90, 90, 90), 1.2 * u));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(4 * u, 3 * u, 15 * u, 19 * u));
    p.setBrush(Qt::white);
    // The white fill hides the part of the grey sheet that lies behind; without a brush both
    // outlines would show through each other.
    p.drawRect(QRectF(13 * u, 10 * u, 15 * u, 19 * u));
    p.setPen(QPen(QColor(150, 150, 150), 1.2 * u));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(15 * u, (15 + 4 * i) * u), QPointF(26 * u, (15 + 4 * i) * u));
}

// The arrow that turns back: the edits given up.
void draw_take_back(QPainter& p, qreal u) {
    const QColor c(200, 120, 20);
    p.setPen(QPen(c, 3 * u, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(9 * u, 12 * u);
    // The curve swings out to the right and down to (24, 24), and a straight piece leads back to
    // the left. The arrowhead is painted last and covers the start of the curve at (9, 12).
    arc.cubicTo(22 * u, 6 * u, 30 * u, 16 * u, 24 * u, 24 * u);
    arc.lineTo(14 * u, 27 * u);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(3 * u, 13 * u), QPointF(12 * u, 6 * u), QPointF(12 * u, 18 * u)}));
}

// A sheet with a green plus: a new record.
void draw_append(QPainter& p, qreal u) {
    // The sheet ends at 22, so that the disc centred at 23 hangs over its lower right corner.
    draw_sheet(p, u, QColor(170, 170, 170), 4, 18);
    draw_mark(p, u, 23, 23, QColor(40, 160, 60), false);
}

// A broom sweeping: the boxes back to empty.
void draw_clear(QPainter& p, qreal u) {
    p.setPen(QPen(QColor(120, 80, 40), 2.6 * u, Qt::SolidLine, Qt::RoundCap));
    // The handle runs down into the head, which is painted next and hides its lower end; the two
    // short lines are bristles.
    p.drawLine(QPointF(26 * u, 3 * u), QPointF(15 * u, 17 * u));
    p.setPen(QPen(QColor(150, 120, 30), 1 * u));
    p.setBrush(QColor(235, 200, 80));
    p.drawPolygon(QPolygonF({QPointF(12 * u, 14 * u), QPointF(19 * u, 20 * u), QPointF(13 * u, 29 * u), QPointF(3 * u, 24 * u)}));
    p.setPen(QPen(QColor(150, 120, 30), 1 * u));
    p.drawLine(QPointF(9 * u, 21 * u), QPointF(6 * u, 26 * u));
    p.drawLine(QPointF(13 * u, 22 * u), QPointF(10 * u, 28 * u));
}

// A warehouse slip: a sheet before a box.
void draw_stock_slip(QPainter& p, qreal u) {
    draw_sheet(p, u, QColor(150, 110, 60), 3, 18);
    p.save();
    // The shift comes before the scaling and so counts in full units. The box, drawn from 4 to 28
    // across, lands at 12 + 0.6 * 4 = 14.4 to 28.8, and its lowest point at 13 + 0.6 * 30 = 31.
    p.translate(12 * u, 13 * u);
    p.scale(0.6, 0.6);
    draw_item(p, u);
    // Brings back the unscaled grid, so that later painting with this painter is not shrunk and
    // shifted too.
    p.restore();
}

// A microphone on its stand.
void draw_microphone(QPainter& p, qreal u) {
    p.setPen(QPen(QColor(60, 60, 70), 1.2 * u));
    p.setBrush(QColor(120, 130, 150));
    p.drawRoundedRect(QRectF(11 * u, 2 * u, 10 * u, 17 * u), 5 * u, 5 * u);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 60, 70), 1.8 * u, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree, hence the factor 16. Half a turn counter-clockwise
    // from the left passes through the bottom, at (16, 24), where the stand begins.
    p.drawArc(QRectF(7 * u, 8 * u, 18 * u, 16 * u), 180 * 16, 180 * 16);
    p.drawLine(QPointF(16 * u, 24 * u), QPointF(16 * u, 29 * u));
    p.drawLine(QPointF(10 * u, 29 * u), QPointF(22 * u, 29 * u));
}

// A pen writing a stroke.
void draw_pen(QPainter& p, qreal u, const QColor& body) {
    p.setPen(QPen(QColor(30, 80, 160), 1.4 * u, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stroke;
    stroke.moveTo(3 * u, 28 * u);
    stroke.cubicTo(8 * u, 22 * u, 10 * u, 30 * u, 15 * u, 25 * u);
    // Without this the open stroke would be filled with whatever brush the previous drawing left,
    // as in a signature painted over a sheet.
    p.setBrush(Qt::NoBrush);
    p.drawPath(stroke);
    p.setPen(QPen(body.darker(150), 1 * u));
    p.setBrush(body);
    p.drawPolygon(QPolygonF({QPointF(24 * u, 2 * u), QPointF(30 * u, 8 * u), QPointF(12 * u, 26 * u), QPointF(6 * u, 20 * u)}));
    p.setBrush(QColor(240, 210, 150));
    // The point shares the corners (6, 20) and (12, 26) with the pen's body, so the two must be
    // moved together.
    p.drawPolygon(QPolygonF({QPointF(6 * u, 20 * u), QPointF(12 * u, 26 * u), QPointF(4 * u, 28 * u)}));
}

// An envelope.
void draw_envelope(QPainter& p, qreal u, const QColor& accent) {
    p.setPen(QPen(accent.darker(150), 1.2 * u));
    p.setBrush(QColor(250, 245, 225));
    p.drawRect(QRectF(3 * u, 8 * u, 26 * u, 18 * u));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(accent, 1.6 * u));
    // The flap is an open line from corner to corner through (16, 18), drawn over the envelope's
    // body.
    p.drawPolyline(QPolygonF({QPointF(3 * u, 8 * u), QPointF(16 * u, 18 * u), QPointF(29 * u, 8 * u)}));
}

// A sheet with an arrow coming in (from the right edge) or going out (to the left edge).
void draw_letter_arrow(QPainter& p, qreal u, const QColor& accent, bool in) {
    draw_sheet(p, u, accent, 8, 18);
    p.setPen(QPen(accent.darker(120), 2.4 * u, Qt::SolidLine, Qt::RoundCap));
    const qreal y = 22;
    // Both arrows point left. On a sheet from 8 to 26, the incoming one starts outside at 31 and
    // ends on it at 16; the outgoing one starts on it at 14 and ends outside at 1.
    const QPointF from(in ? 31 * u : 14 * u, y * u), to(in ? 16 * u : 1 * u, y * u);
    p.drawLine(from, to);
    // to.x() is already in pixels, so only the offset is multiplied by u. The barbs lie to the
    // right of the tip, as the arrow points left in both cases.
    p.drawLine(to, QPointF(to.x() + 4 * u, (y - 4) * u));
    p.drawLine(to, QPointF(to.x() + 4 * u, (y + 4) * u));
}

// A coin or a cheque with an arrow: green coming in, orange going out.
void draw_money_arrow(QPainter& p, qreal u, bool cheque, bool in) {
    if (cheque) {
        p.setPen(QPen(QColor(40, 100, 60), 1.2 * u));
        p.setBrush(QColor(215, 240, 215));
        p.drawRect(QRectF(3 * u, 4 * u, 26 * u, 14 * u));
        p.drawLine(QPointF(6 * u, 14 * u), QPointF(18 * u, 14 * u));
        p.drawLine(QPointF(21 * u, 8 * u), QPointF(26 * u, 8 * u));
    } else {
        p.setPen(QPen(QColor(150, 110, 10), 1.2 * u));
        p.setBrush(QColor(245, 200, 60));
        p.drawEllipse(QPointF(16 * u, 11 * u), 8 * u, 8 * u);
        p.setPen(QPen(QColor(150, 110, 10), 1.6 * u));
        p.drawEllipse(QPointF(16 * u, 11 * u), 4 * u, 4 * u);
    }
    const QColor accent = in ? QColor(40, 150, 70) : QColor(220, 120, 30);
    p.setPen(QPen(accent.darker(120), 2.4 * u, Qt::SolidLine, Qt::RoundCap));
    const qreal y = 26;
    // Money coming in points left and money going out points right, along the same line below the
    // picture.
    const QPointF from(in ? 29 * u : 3 * u, y * u), to(in ? 3 * u : 29 * u, y * u);
    // The barbs lie behind the tip: for an incoming arrow from 3 to 7, for an outgoing one from 29
    // back to 25.
    const qreal back = in ? 4 : -4;
    p.drawLine(from, to);
    p.drawLine(to, QPointF(to.x() + back * u, (y - 3.5) * u));
    p.drawLine(to, QPointF(to.x() + back * u, (y + 3.5) * u));
}

// A diamond of four shades: a screen's own picture.
void draw_decoration(QPainter& p, qreal u) {
    const QPointF c(16 * u, 16 * u);
    const QColor shades[] = {QColor(40, 110, 190), QColor(80, 150, 220), QColor(30, 90, 160), QColor(60, 130, 200)};
    const QPointF tips[] = {QPointF(16 * u, 2 * u), QPointF(30 * u, 16 * u), QPointF(16 * u, 30 * u), QPointF(2 * u, 16 * u)};
    p.setPen(QPen(QColor(20, 60, 120), 0.8 * u));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(shades[i]);
        // The remainder closes the ring: the fourth triangle joins the left tip to the top one
        // again.
        p.drawPolygon(QPolygonF({c, tips[i], tips[(i + 1) % 4]}));
    }
}

// Chooses the drawing for a picture. The painter is expected to cover a square of s pixels; cases
// that shift or scale it put it back before they return or paint on.
void draw(QPainter& p, int s, picture what) {
    const qreal u = s / 32.0;
    switch (what) {
        case picture::locked: draw_lock(p, s, false); return;
        case picture::unlocked: draw_lock(p, s, true); return;
        case picture::moved: draw_move(p, s); return;
        case picture::first:
        case picture::previous:
        case picture::next:
        case picture::last: draw_navigation(p, u, what); return;
        case picture::take_back: draw_take_back(p, u); return;
        case picture::append: draw_append(p, u); return;
        case picture::print: draw_printer(p, u); return;
        case picture::calculate: draw_calculator(p, u); return;
        case picture::clear: draw_clear(p, u); return;
        case picture::sales_document: draw_sheet(p, u, QColor(40, 150, 70)); return;
        case picture::purchase_document: draw_sheet(p, u, QColor(40, 100, 200)); return;
        case picture::treasury_document: draw_treasury(p, u); return;
        case picture::person: draw_person(p, u); return;
        case picture::item: draw_item(p, u); return;
        case picture::cardex: draw_card(p, u); return;
        case picture::request: draw_request(p, u); return;
        case picture::search: draw_magnifier(p, u, false); return;
        case picture::zoom: draw_magnifier(p, u, true); return;
        case picture::chart: draw_chart(p, u); return;
        case picture::stock_slip: draw_stock_slip(p, u); return;
        case picture::insert_row: draw_rows(p, u, true); return;
        case picture::delete_row: draw_rows(p, u, false); return;
        case picture::scan: draw_scanner(p, u); return;
        case picture::copy_file: draw_copy(p, u); return;
        case picture::decoration: draw_decoration(p, u); return;
        case picture::cash_in: draw_money_arrow(p, u, false, true); return;
        case picture::cash_out: draw_money_arrow(p, u, false, false); return;
        case picture::cheque_in: draw_money_arrow(p, u, true, true); return;
        case picture::cheque_out: draw_money_arrow(p, u, true, false); return;
        case picture::record_voice: draw_microphone(p, u); return;
        case picture::signature: draw_pen(p, u, QColor(210, 70, 60)); return;
        case picture::show_signature:
            draw_sheet(p, u, QColor(120, 120, 120));
            draw_pen(p, u, QColor(60, 150, 90));
            return;
        case picture::recipients:
            p.save();
            // Here the scaling comes first, so the shift of 14 below counts as 9.8 units. The
            // second person stands to the lower right, in front of the first.
            p.scale(0.7, 0.7);
            draw_person(p, u);
            p.translate(14 * u, 14 * u);
            draw_person(p, u);
            p.restore();
            // Placed after restore, so the mark has its full size and its centre refers to the
            // unscaled grid.
            draw_mark(p, u, 24, 8, QColor(40, 150, 70), false);
            return;
        case picture::letter_internal: draw_sheet(p, u, QColor(40, 100, 200)); draw_mark(p, u, 23, 23, QColor(40, 100, 200), false); return;
        case picture::letter_in: draw_letter_arrow(p, u, QColor(40, 150, 70), true); return;
        case picture::letter_out: draw_letter_arrow(p, u, QColor(220, 120, 30), false); return;
        case picture::letter_draft:
            draw_sheet(p, u, QColor(150, 150, 150));
            p.save();
            // Shifted first and then shrunk, so the pen, 3 to 30 across, lies at 10.25 to 30.5,
            // over the lower right of the sheet.
            p.translate(8 * u, 8 * u);
            p.scale(0.75, 0.75);
            draw_pen(p, u, QColor(230, 180, 40));
            p.restore();
            return;
        case picture::archive:
            p.setPen(QPen(QColor(110, 80, 40), 1.2 * u));
            p.setBrush(QColor(190, 150, 90));
            p.drawRect(QRectF(3 * u, 12 * u, 26 * u, 17 * u));
            p.drawRect(QRectF(2 * u, 6 * u, 28 * u, 6 * u));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(12 * u, 16 * u, 8 * u, 4 * u));
            return;
        case picture::workflow:
            draw_sheet(p, u, QColor(130, 60, 170));
            draw_mark(p, u, 23, 23, QColor(130, 60, 170), true);
            return;
        case picture::email: draw_envelope(p, u, QColor(200, 50, 50)); return;
        case picture::fax:
            // The sheet is painted first, and the machine covers it from 17 downwards, so that the
            // paper seems to stand in it.
            draw_sheet(p, u, QColor(60, 60, 60), 9, 14);
            p.setPen(QPen(QColor(60, 60, 70), 1.2 * u));
            p.setBrush(QColor(150, 155, 165));
            p.drawRoundedRect(QRectF(2 * u, 17 * u, 28 * u, 12 * u), 2 * u, 2 * u);
            p.setBrush(QColor(40, 150, 70));
            p.drawRect(QRectF(5 * u, 21 * u, 5 * u, 3 * u));
            return;
        // A picture without a case leaves the pixmap untouched, which gives a transparent icon and
        // no error.
        default: return;
    }
}

// Paints the picture anew for each size instead of scaling one image, so lines stay sharp at the
// small ones.
QIcon drawn(picture what) {
    QIcon icon;
    for (int s : {16, 24, 32, 48}) {
        QPixmap pm(s, s);
        // A new pixmap has undefined contents, so it must be cleared before painting.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, s, what);
        // The painter has to let go of the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// Asked from the current style at each call and not kept, so a later call follows a change of
// style. It needs a running QApplication.
QIcon standard(QStyle::StandardPixmap sp) {
    return QApplication::style()->standardIcon(sp);
}

}  // namespace

// Pictures the style offers return at once; the others fall through to the drawn ones. Adding a
// drawn picture takes a case in draw, while a case here would take precedence over it.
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
        case picture::erase: return standard(QStyle::SP_TrashIcon);
        case picture::exit: return standard(QStyle::SP_DialogCloseButton);
        case picture::help: return standard(QStyle::SP_DialogHelpButton);
        case picture::folder: return standard(QStyle::SP_DirOpenIcon);
        case picture::play: return standard(QStyle::SP_MediaPlay);
        default: break;
    }
    // What the style has no picture for is drawn once and kept.
    static auto* kept = new QHash<int, QIcon>;  // outlives the application's own teardown
    // The table has no lock, and pixmaps belong to the GUI thread, so calls must come from there.
    // An icon is painted at its first request; an unknown picture is kept as a transparent one.
    auto at = kept->find(int(p));
    if (at == kept->end()) at = kept->insert(int(p), drawn(p));
    return *at;
}

// The button belongs to parent; without one, the caller must delete it. The icon size of 24
// matches one of the painted sizes, so drawn pictures need no scaling on an ordinary screen.
QPushButton* picture_button(QWidget* parent, QAnyStringView name, picture p, const QString& caption,
                            const QString& tip) {
    auto* b = new QPushButton(picture_of(p), caption, parent);
    b->setObjectName(name.toString());
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    // A button with only a picture has no text for a screen reader to speak, so the tip stands in
    // for it.
    if (caption.isEmpty()) b->setAccessibleName(tip);
    return b;
}

// Changes the icon alone; caption, tip and icon size stay as they were. A null button is ignored,
// so callers may pass the result of a failed lookup.
void show_picture(QPushButton* button, picture p) {
    if (!button) return;
    button->setIcon(picture_of(p));
}

QLabel* picture_label(QWidget* parent, QAnyStringView name, picture p, int size) {
    auto* l = new QLabel(parent);
    l->setObjectName(name.toString());
    // The label gets a plain pixmap, not the icon. QIcon shrinks a pixmap to fit but does not
    // enlarge it: a drawn picture asked for at 64 comes at 48, inside a label fixed at 64.
    l->setPixmap(picture_of(p).pixmap(size, size));
    l->setFixedSize(size, size);
    // The picture stands on the window itself, not on the shading the screens give their captions.
    l->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    return l;
}

}  // namespace widgets
