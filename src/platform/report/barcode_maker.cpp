/*
 * Encodes text with zint and turns the resulting vector drawing into rectangles scaled to a given
 * box. The symbology name picks the zint code, zint lays out the bars, and make_barcode maps them
 * from symbol units to box units. Nothing is painted here; the caller gets the rectangles.
 */
#include "platform/report/barcode_maker.h"

#include <zint.h>

#include <memory>

namespace report {

namespace {

// Names match in any letter case; an unknown or empty name falls back to Code 39 instead of
// failing.
int symbology_code(const QString& s) {
    QString k = s.toLower();
    if (k == QLatin1String("code128")) return BARCODE_CODE128;
    if (k == QLatin1String("ean13")) return BARCODE_EANX;
    if (k == QLatin1String("qr")) return BARCODE_QRCODE;
    if (k == QLatin1String("datamatrix")) return BARCODE_DATAMATRIX;
    if (k == QLatin1String("pdf417")) return BARCODE_PDF417;
    return BARCODE_CODE39;
}

struct symbol_deleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

}  // namespace

bool make_barcode(const QString& symbology, const QString& data, const QRectF& box, QVector<QRectF>& bars,
                  QString& error) {
    bars.clear();
    if (data.isEmpty()) return true;
    std::unique_ptr<zint_symbol, symbol_deleter> sym(ZBarcode_Create());
    sym->symbology = symbology_code(symbology);
    sym->show_hrt = 0;  // the text under the bars is drawn by the report in its own font
    sym->input_mode = UNICODE_MODE;
    sym->whitespace_width = 0;
    sym->border_width = 0;
    QByteArray utf8 = data.toUtf8();
    int rc = ZBarcode_Encode_and_Buffer_Vector(sym.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                               int(utf8.size()), 0);
    // Codes below ZINT_ERROR are warnings, and their symbol is still used.
    if (rc >= ZINT_ERROR || !sym->vector) {
        error = QString::fromLatin1(sym->errtxt);
        return false;
    }
    double vw = sym->vector->width, vh = sym->vector->height;
    if (vw <= 0 || vh <= 0) return true;
    double sx = box.width() / vw, sy = box.height() / vh;
    bool square = sym->symbology == BARCODE_QRCODE || sym->symbology == BARCODE_DATAMATRIX;
    double ox = box.left(), oy = box.top();
    // Square modules need one scale: a 50 by 50 symbol in a 100 by 60 box gets 1.2 both ways and
    // is shifted right by 20.
    if (square) {
        double s = std::min(sx, sy);
        sx = sy = s;
        ox += (box.width() - vw * s) / 2;
    }
    for (auto* r = sym->vector->rectangles; r; r = r->next)
        if (r->colour == -1 || r->colour == 7)
            bars.push_back(QRectF(ox + r->x * sx, oy + r->y * sy, r->width * sx, r->height * sy));
    return true;
}

}  // namespace report
