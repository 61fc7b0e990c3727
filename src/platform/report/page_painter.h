#pragma once

#include <QFont>
#include <QImage>
#include <QTextOption>
#include <array>

#include "platform/report/report_page.h"

class QPainter;

namespace report {

// The font of a text item, sized in twips (pixel size = points × 20): the painter draws in
// twips, scaled to its device beforehand.
QFont item_font(const page_item& it);
QTextOption item_text_option(const page_item& it);
int item_text_flags(const page_item& it);
// The rectangle a text item's text is laid out in: its box, made taller when the text needs it.
QRectF text_rect(const page_item& it, const QFont& f);

// A check box: its square, the three points of its tick, and the caption's rectangle and option.
QRectF check_box_square(const page_item& it);
std::array<QPointF, 3> check_mark(const QRectF& square);
QRectF check_box_caption(const page_item& it);
QTextOption check_box_caption_option(const page_item& it);

// Draws one item; the painter's coordinates must be twips from the paper's top-left corner.
void paint_item(QPainter& p, const page_item& it);
// Draws one page. The painter's coordinates must be twips from the paper's top-left corner.
void paint_page(QPainter& p, const report_page& page);

// A page as an image at a resolution (dots per inch), white paper.
QImage render_page_image(const report_page& page, double dpi, QImage::Format format = QImage::Format_RGB32);

}  // namespace report
