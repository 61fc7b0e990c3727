/*
 * Draws the items of a laid-out page with QPainter, in twips. paint_page goes through the items in
 * list order, so later ones cover earlier ones, and paint_item picks the drawing by kind;
 * render_page_image does the same on an image whose painter it first scales to twips. The helpers
 * for fonts, text and check boxes hold the geometry apart from the drawing. The PDF writer calls
 * them too, so a change to them moves both outputs.
 */
#include "platform/report/page_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "platform/report/paper_sizes.h"

namespace report {

QFont item_font(const page_item& it) {
    QFont f(it.family);
    // setPixelSize refuses sizes below 1. A 10-point text gets 200 pixels, each of them one twip.
    f.setPixelSize(std::max(1, qRound(it.size * twips_per_point)));
    f.setBold(it.bold);
    f.setItalic(it.italic);
    // Hinting would fit glyphs to a pixel grid and change their widths with the scale, and with
    // them the line breaks.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

int item_text_flags(const page_item& it) {
    // 1 is centred, 2 is left, and every other value is right.
    int h = it.align == 1 ? Qt::AlignHCenter : it.align == 2 ? Qt::AlignLeft : Qt::AlignRight;
    // Absolute: right means the right edge whatever the text direction.
    return h | Qt::AlignAbsolute | Qt::AlignTop | (it.wrap ? Qt::TextWordWrap : 0);
}

QTextOption item_text_option(const page_item& it) {
    // Word wrap is a text flag, not an alignment, so it is masked out here and given as the wrap
    // mode.
    QTextOption o(Qt::Alignment(item_text_flags(it) & ~Qt::TextWordWrap));
    o.setWrapMode(it.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    o.setTextDirection(it.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    return o;
}

QRectF text_rect(const page_item& it, const QFont& f) {
    // A text taller than its box runs on below it rather than being cut off: Qt clips text to
    // the rectangle it is given.
    QRectF r = it.box;
    const QRectF needed = QFontMetricsF(f).boundingRect(r, item_text_flags(it), it.text);
    if (needed.height() > r.height()) r.setHeight(needed.height());
    return r;
}

QRectF check_box_square(const page_item& it) {
    // The square is at most 220 twips (11 points) and centred in a taller box: in one 400 high it
    // starts 90 below the top. check_box_caption must use the same limit, or the caption would
    // overlap the square or drift from it.
    const double side = std::min(it.box.height(), 220.0);
    const double top = it.box.top() + (it.box.height() - side) / 2;
    // The box stands at the reading start: the right edge for right-to-left captions.
    return it.rtl ? QRectF(it.box.right() - side, top, side, side) : QRectF(it.box.left(), top, side, side);
}

// Runs from the left down to the low point and up to the right: in a square of 200 at the origin,
// (40,110), (84,156), (164,44).
std::array<QPointF, 3> check_mark(const QRectF& square) {
    const double side = square.width();
    return {QPointF(square.left() + side * 0.2, square.top() + side * 0.55),
            QPointF(square.left() + side * 0.42, square.top() + side * 0.78),
            QPointF(square.left() + side * 0.82, square.top() + side * 0.22)};
}

QRectF check_box_caption(const page_item& it) {
    const double side = std::min(it.box.height(), 220.0);
    // In a box 1000 wide and 200 high the side is 200 and the gap 80, leaving a caption 720 wide
    // that starts at 280, or at 0 for right-to-left.
    const double gap = side * 0.4;
    return it.rtl ? QRectF(it.box.left(), it.box.top(), it.box.width() - side - gap, it.box.height())
                  : QRectF(it.box.left() + side + gap, it.box.top(), it.box.width() - side - gap, it.box.height());
}

QTextOption check_box_caption_option(const page_item& it) {
    // Without AlignAbsolute Qt would swap left and right under a right-to-left direction.
    QTextOption o(Qt::AlignVCenter | Qt::AlignAbsolute | (it.rtl ? Qt::AlignRight : Qt::AlignLeft));
    o.setTextDirection(it.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    return o;
}

namespace {

QPen outline(const page_item& it) {
    QPen pen(Qt::black);
    // At least one twip: Qt draws a pen of width 0 one device pixel wide at any scale.
    pen.setWidthF(std::max(1.0, it.line_width));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void paint_check_box(QPainter& p, const page_item& it) {
    const QRectF square = check_box_square(it);
    const double side = square.width();
    QPen pen(Qt::black);
    // Cap and join stay at Qt's defaults, square and bevelled; the PDF writer names the same ones
    // for its check boxes.
    pen.setWidthF(15);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(square);
    if (it.checked) {
        const auto tick = check_mark(square);
        QPainterPath mark;
        mark.moveTo(tick[0]);
        mark.lineTo(tick[1]);
        mark.lineTo(tick[2]);
        pen.setWidthF(side / 8);
        p.setPen(pen);
        p.drawPath(mark);
    }
    if (!it.text.isEmpty()) {
        p.setFont(item_font(it));
        p.setPen(Qt::black);
        p.drawText(check_box_caption(it), it.text, check_box_caption_option(it));
    }
}

}  // namespace

void paint_item(QPainter& p, const page_item& it) {
    switch (it.kind) {
        case item_kind::text: {
            const QFont f = item_font(it);
            p.setFont(f);
            p.setPen(Qt::black);
            p.drawText(text_rect(it, f), it.text, item_text_option(it));
            break;
        }
        case item_kind::rectangle:
            // A filled rectangle is solid black; its colour and line width are not looked at.
            if (it.fill) {
                p.fillRect(it.box, Qt::black);
                break;
            }
            // The colour goes down first, so that the outline lies on top of it.
            if (it.fill_colour.isValid()) p.fillRect(it.box, it.fill_colour);
            if (it.line_width > 0) {
                p.setPen(outline(it));
                p.setBrush(Qt::NoBrush);
                p.drawRect(it.box);
            }
            break;
        case item_kind::line:
            // A line of width 0 is still drawn, one twip wide, whereas a rectangle of width 0 gets
            // no outline.
            p.setPen(outline(it));
            p.drawLine(it.box.topLeft(), it.box.bottomRight());
            break;
        case item_kind::picture:
            // Stretches the picture to the box, whatever its own proportions.
            p.drawImage(it.box, it.picture);
            break;
        case item_kind::check_box:
            paint_check_box(p, it);
            break;
        case item_kind::barcode:
            // The bars are in page coordinates already, not relative to the item's box.
            for (const QRectF& b : it.bars) p.fillRect(b, Qt::black);
            break;
    }
}

void paint_page(QPainter& p, const report_page& page) {
    for (const page_item& it : page.items) paint_item(p, it);
}

QImage render_page_image(const report_page& page, double dpi, QImage::Format format) {
    double scale = dpi / twips_per_inch;
    // At 96 dpi the scale is 1/15, so an A4 page of 11906 x 16838 twips becomes 794 x 1123 pixels.
    // The lower bound of 1 avoids a null image, which cannot be painted on.
    QImage img(qMax(1, qRound(page.size.width() * scale)), qMax(1, qRound(page.size.height() * scale)), format);
    // Dots per metre, an inch being 0.0254 m. Text keeps its size whatever is set here, since
    // item_font works in pixels.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage holds uninitialised pixels.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    paint_page(p, page);
    // Ended by hand so that no painter is active on the image when it is returned.
    p.end();
    return img;
}

}  // namespace report
