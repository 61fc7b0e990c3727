/*
 * Packs grey pages into a TIFF on a seekable device, appending page after page. The constructor
 * writes the 8-byte header with an empty directory pointer; add_page then appends the packed
 * pixels, the resolution and the page's directory (IFD), and patches that directory's offset into
 * the pointer left by the header or the previous page. Offsets are absolute device positions, so
 * writing must begin at position 0.
 */
#include "platform/report/tiff_writer.h"

#include <QByteArray>
#include <QtEndian>

namespace report {

namespace {

// A run of n equal bytes becomes 1 - n and the byte, n differing bytes become n - 1 and the bytes:
// A A A B C gives -2 A 1 B C. The cap of 128 keeps the run header at -127 or above, since -128
// means no operation in PackBits.
void packbits_row(const uchar* row, int n, QByteArray& out) {
    int i = 0;
    while (i < n) {
        int run = 1;
        while (i + run < n && run < 128 && row[i + run] == row[i]) ++run;
        if (run >= 2) {
            out.append(char(1 - run));
            out.append(char(row[i]));
            i += run;
            continue;
        }
        int start = i, lit = 0;
        // The run test above has failed, so at least one byte is taken here and the header below
        // cannot become -1.
        while (i < n && lit < 128) {
            if (i + 1 < n && row[i + 1] == row[i]) break;
            ++i;
            ++lit;
        }
        out.append(char(lit - 1));
        out.append(reinterpret_cast<const char*>(row + start), lit);
    }
}

}  // namespace

tiff_writer::tiff_writer(QIODevice& out, int page_count, double dpi) : out_(out), page_count_(page_count), dpi_(dpi) {
    out_.write("II", 2);
    put16(42);
    put32(0);  // first IFD, patched when the first page is written
}

void tiff_writer::put16(quint16 v) {
    uchar b[2];
    qToLittleEndian(v, b);
    if (out_.write(reinterpret_cast<char*>(b), 2) != 2) ok_ = false;
}

void tiff_writer::put32(quint32 v) {
    uchar b[4];
    qToLittleEndian(v, b);
    if (out_.write(reinterpret_cast<char*>(b), 4) != 4) ok_ = false;
}

bool tiff_writer::patch32(qint64 at, quint32 v) {
    qint64 here = out_.pos();
    if (!out_.seek(at)) return ok_ = false;
    put32(v);
    return out_.seek(here) && ok_;
}

bool tiff_writer::add_page(const QImage& page) {
    if (!ok_) return false;
    QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width(), h = grey.height();
    QByteArray data;
    data.reserve(w * h / 8);
    for (int y = 0; y < h; ++y) packbits_row(grey.constScanLine(y), w, data);

    // TIFF wants offsets on even bytes, hence the padding.
    if (out_.pos() % 2) out_.write("\0", 1);
    const quint32 strip_at = quint32(out_.pos());
    if (out_.write(data) != data.size()) return ok_ = false;
    if (out_.pos() % 2) out_.write("\0", 1);
    const quint32 res_at = quint32(out_.pos());
    const quint32 res = quint32(qRound(dpi_));
    put32(res);
    put32(1);
    put32(res);
    put32(1);
    const quint32 ifd_at = quint32(out_.pos());
    if (!patch32(next_ifd_pointer_, ifd_at)) return false;

    struct entry {
        quint16 tag, type;
        quint32 count, value;
    };
    // TIFF readers expect the tags in ascending order.
    const entry entries[] = {
        {254, 4, 1, 2},                     // NewSubfileType: a page of a multi-page document
        {256, 4, 1, quint32(w)},            // ImageWidth
        {257, 4, 1, quint32(h)},            // ImageLength
        {258, 3, 1, 8},                     // BitsPerSample
        {259, 3, 1, 32773},                 // Compression: PackBits
        {262, 3, 1, 1},                     // PhotometricInterpretation: black is zero
        {273, 4, 1, strip_at},              // StripOffsets
        {277, 3, 1, 1},                     // SamplesPerPixel
        {278, 4, 1, quint32(h)},            // RowsPerStrip
        {279, 4, 1, quint32(data.size())},  // StripByteCounts
        {282, 5, 1, res_at},                // XResolution
        {283, 5, 1, res_at + 8},            // YResolution
        {296, 3, 1, 2},                     // ResolutionUnit: inch
        {297, 3, 2, quint32(page_no_) | (quint32(page_count_) << 16)},  // PageNumber
    };
    put16(quint16(std::size(entries)));
    for (const entry& e : entries) {
        put16(e.tag);
        put16(e.type);
        put32(e.count);
        if (e.type == 3 && e.count == 1) {
            put16(quint16(e.value));
            put16(0);
        } else {
            put32(e.value);
        }
    }
    // The zero ends the chain until another page patches it.
    next_ifd_pointer_ = out_.pos();
    put32(0);
    ++page_no_;
    return ok_;
}

}  // namespace report
