#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVector>
#include <vector>

// The rendered pages of a report: simple primitives with boxes in twips from the paper's
// top-left corner, ready for any target (preview, printer, PDF, images, HTML, text, the
// recording target of the tests) and for the saved-report file.
namespace report {

enum class item_kind : quint8 { text, rectangle, line, picture, check_box, barcode };

struct page_item {
    item_kind kind = item_kind::text;
    QRectF box;    // twips; lines run from box.topLeft() to box.bottomRight()
    QString name;  // the control that drew it
    QString text;  // text items; barcodes: the encoded data

    // Text
    QString family;
    double size = 10;  // points
    bool bold = false, italic = false;
    quint8 align = 0;  // 0 right, 1 centre, 2 left
    bool rtl = true;
    bool wrap = false;

    // Shapes
    double line_width = 15;  // twips; 0: no outline
    bool fill = false;       // rectangles: filled in black
    QColor fill_colour;      // rectangles: filled in this colour when valid, under the outline
    bool checked = false;
    QImage picture;
    QVector<QRectF> bars;  // barcodes: the dark modules, twips
};

struct report_page {
    QSizeF size;  // paper size in twips, as oriented
    std::vector<page_item> items;
};

struct report_document {
    QString name;   // the layout's name
    QString title;  // document title
    std::vector<report_page> pages;
};

}  // namespace report
