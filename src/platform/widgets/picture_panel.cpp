#include "platform/widgets/picture_panel.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPaintDevice>
#include <QPainter>

namespace widgets {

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
    QImage img;
    if (bytes.isEmpty() || !img.loadFromData(bytes)) return false;
    set_image(img);
    return true;
}

bool picture_panel::load_file(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage img = reader.read();
    if (img.isNull()) return false;
    set_image(img);
    return true;
}

void picture_panel::set_image(const QImage& image) {
    image_ = image;
    update();
    emit picture_changed();
}

void picture_panel::clear() {
    if (image_.isNull()) return;
    image_ = QImage();
    update();
    emit picture_changed();
}

void picture_panel::set_fit(bool on) {
    fit_ = on;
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
    return image_.save(path, known ? suffix.constData() : "BMP");
}

bool picture_panel::print(QPaintDevice* device) const {
    if (image_.isNull() || !device) return false;
    QPainter p;
    if (!p.begin(device)) return false;
    const QRect page = p.viewport();
    p.drawImage(fitted_rect(image_.size(), QRect(QPoint(0, 0), page.size()), true), image_);
    return p.end();
}

void picture_panel::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (fit_) {
        p.drawImage(fitted_rect(image_.size(), rect(), false), image_);
    } else {
        const QPoint corner((width() - image_.width()) / 2, (height() - image_.height()) / 2);
        p.drawImage(corner, image_);
    }
}

}  // namespace widgets
