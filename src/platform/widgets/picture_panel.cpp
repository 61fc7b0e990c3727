/*
 * Decodes, shows, converts, saves and prints one picture, kept both as an image for drawing and,
 * where it came from bytes, as those bytes for storing. A file is first checked and brought to
 * bitmap form, then takes the same path as bytes handed in directly. The image and its bytes are
 * replaced together and the change is signalled afterwards, so a handler sees a matching pair.
 * Drawing on the panel and on a page share one placement calculation.
 */
#include "platform/widgets/picture_panel.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPaintDevice>
#include <QPainter>

namespace widgets {

namespace {

// Qt writes a palette of up to 16 colours with 4 bits a pixel; a full palette of 256 keeps 8.
QByteArray bitmap_of(const QImage& image) {
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
    if (indexed.colorCount() < 256) indexed.setColorCount(256);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!indexed.save(&buffer, "BMP")) return {};
    return bytes;
}

// A bitmap file whose header gives 8 bits a pixel and no compression.
bool is_uncompressed_8_bit_bitmap(const QByteArray& bytes) {
    // 34 bytes reach just past the last field read below, the four bytes at offset 30.
    if (bytes.size() < 34 || !bytes.startsWith("BM")) return false;
    const auto word = [&bytes](int at, int size) {
        quint32 v = 0;
        // Bitmap headers are little-endian, so the bytes are taken from the last down: 28 00 00 00
        // (hex) gives 40. The quint8 cast keeps bytes above 127 from turning negative.
        for (int i = size - 1; i >= 0; --i) v = (v << 8) | quint8(bytes.at(at + i));
        return v;
    };
    // Offset 14 holds the info header's size, 28 the bits a pixel, 30 the compression. A header
    // shorter than 40 bytes lacks this layout, so its size is tested first.
    return word(14, 4) >= 40 && word(28, 2) == 8 && word(30, 4) == 0;
}

}  // namespace

QByteArray indexed_bitmap(const QByteArray& bytes) {
    if (is_uncompressed_8_bit_bitmap(bytes)) return bytes;
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes)) return {};
    return bitmap_of(image);
}

std::optional<QByteArray> picture_file_bytes(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() <= 0 || info.size() > largest_picture_file) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // One byte more than the limit is asked for, so a file that grew after the size check is still
    // noticed without being read whole.
    QByteArray bytes = file.read(largest_picture_file + 1);
    if (bytes.isEmpty() || bytes.size() > largest_picture_file) return std::nullopt;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // A bitmap is decoded above only to prove that it can be read; its own bytes go back, whatever
    // their colour depth.
    if (format == "bmp") return bytes;
    QByteArray bitmap = bitmap_of(image);
    if (bitmap.isEmpty()) return std::nullopt;
    return bitmap;
}

// Without `enlarge` only a picture that exceeds the area in some direction is scaled. A 200x100
// picture in a 100x100 area at the origin becomes 100x50 at (0, 25); a 50x50 one keeps its size at
// (25, 25).
QRect fitted_rect(const QSize& size, const QRect& area, bool enlarge) {
    if (size.isEmpty() || area.isEmpty()) return {};
    QSize s = size;
    if (enlarge || s.width() > area.width() || s.height() > area.height()) s.scale(area.size(), Qt::KeepAspectRatio);
    const QPoint corner(area.x() + (area.width() - s.width()) / 2, area.y() + (area.height() - s.height()) / 2);
    return QRect(corner, s);
}

picture_panel::picture_panel(QWidget* parent) : QWidget(parent) {
    setMinimumSize(64, 48);
    setAutoFillBackground(true);
}

bool picture_panel::set_bytes(const QByteArray& bytes) {
    // Decoded into a local image, so that a failure leaves the displayed picture and its bytes
    // untouched.
    QImage img;
    if (bytes.isEmpty() || !img.loadFromData(bytes)) return false;
    show_image(img, bytes);
    return true;
}

bool picture_panel::load_file(const QString& path) {
    const std::optional<QByteArray> bytes = picture_file_bytes(path);
    // For a file that was converted, the converted bitmap is what gets decoded here, so the
    // picture shown is the one that will be stored.
    return bytes && set_bytes(*bytes);
}

void picture_panel::set_image(const QImage& image) {
    show_image(image, {});
}

void picture_panel::show_image(const QImage& image, QByteArray bytes) {
    image_ = image;
    // A null image drops the bytes too, so bytes are never held without a picture.
    bytes_ = image.isNull() ? QByteArray() : std::move(bytes);
    update();
    emit picture_changed();
}

void picture_panel::clear() {
    // An already empty panel emits no picture_changed.
    if (image_.isNull()) return;
    image_ = QImage();
    bytes_.clear();
    update();
    emit picture_changed();
}

QByteArray picture_panel::stored_bytes() const {
    if (image_.isNull()) return {};
    // The bitmap of an image given without bytes is encoded anew on each call and not kept.
    return bytes_.isEmpty() ? bitmap_of(image_) : bytes_;
}

// Both settings are replaced: set_fit(true) after set_fit(true, true) turns enlarging off again.
void picture_panel::set_fit(bool on, bool enlarge) {
    fit_ = on;
    enlarge_ = enlarge;
    update();
}

QByteArray picture_panel::encoded(const char* format, bool indexed) const {
    QByteArray bytes;
    if (image_.isNull()) return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage out = indexed ? image_.convertToFormat(QImage::Format_Indexed8) : image_;
    if (!out.save(&buffer, format)) return {};
    return bytes;
}

bool picture_panel::save_as(const QString& path) const {
    if (image_.isNull() || path.isEmpty()) return false;
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    const bool known = !suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix);
    // The format is named outright because Qt would otherwise guess it from the extension and fail
    // on one it does not know; "scan.xyz" is written as BMP data under that name.
    return image_.save(path, known ? suffix.constData() : "BMP");
}

bool picture_panel::print(QPaintDevice* device) const {
    if (image_.isNull() || !device) return false;
    QPainter p;
    if (!p.begin(device)) return false;
    const QRect page = p.viewport();
    // Enlarging is on because printer pixels are small: at 600 dots an inch, a picture 600 pixels
    // wide would cover only one inch.
    p.drawImage(fitted_rect(image_.size(), QRect(QPoint(0, 0), page.size()), true), image_);
    return p.end();
}

void picture_panel::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (fit_) {
        p.drawImage(fitted_rect(image_.size(), rect(), enlarge_), image_);
    } else {
        // A picture larger than the panel gets a negative corner and is cut evenly on both sides:
        // 300 pixels in a panel of 100 start at -100.
        const QPoint corner((width() - image_.width()) / 2, (height() - image_.height()) / 2);
        p.drawImage(corner, image_);
    }
}

}  // namespace widgets
