#pragma once

#include <QRectF>
#include <QString>
#include <QVector>

namespace report {

// The dark modules of a barcode (drawn with zint) fitted into a box, in the box's units.
// Symbologies: "code39" (the default), "code128", "ean13", "qr", "datamatrix", "pdf417".
// Returns false with a message when the data cannot be encoded in that symbology.
bool make_barcode(const QString& symbology, const QString& data, const QRectF& box, QVector<QRectF>& bars,
                  QString& error);

}  // namespace report
