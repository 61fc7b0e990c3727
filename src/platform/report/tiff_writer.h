#pragma once

#include <QIODevice>
#include <QImage>

namespace report {

// Writes a multi-page TIFF (baseline: 8-bit grey, PackBits), one page at a time, so that a long
// report never holds all its page images at once. The device must be seekable.
class tiff_writer {
public:
    tiff_writer(QIODevice& out, int page_count, double dpi);
    bool add_page(const QImage& page);
    bool ok() const { return ok_; }

private:
    void put16(quint16 v);
    void put32(quint32 v);
    bool patch32(qint64 at, quint32 v);

    QIODevice& out_;
    int page_count_;
    int page_no_ = 0;
    double dpi_;
    qint64 next_ifd_pointer_ = 4;  // where the offset of the next IFD must be written
    bool ok_ = true;
};

}  // namespace report
