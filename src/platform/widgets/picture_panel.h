#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>

class QPaintDevice;

namespace widgets {

// The picture panel of the screens (item, person and archive pictures): shows one picture from
// stored bytes or a file, fitted to the panel (aspect kept) or at its own size, and saves or
// prints it. The screen keeps where pictures are stored; the panel only shows and hands over.
class picture_panel : public QWidget {
    Q_OBJECT
public:
    explicit picture_panel(QWidget* parent = nullptr);

    // Shows the picture held in `bytes` (any format Qt reads: BMP, PNG, JPEG, TIFF, GIF). False,
    // with the panel left as it was, when the bytes are no picture.
    bool set_bytes(const QByteArray& bytes);
    // Shows the picture of a file; false, with the panel as it was, when it cannot be read.
    bool load_file(const QString& path);
    void set_image(const QImage& image);
    // Empties the panel.
    void clear();

    // Whether a picture is displayed.
    bool is_displayed() const { return !image_.isNull(); }
    const QImage& image() const { return image_; }

    // Fitted (the default): the picture scaled to the panel, aspect kept, never beyond its own
    // size; otherwise drawn at its own size from the panel's centre.
    void set_fit(bool on);
    bool fit() const { return fit_; }

    // The picture as bytes in `format` ("BMP", "PNG", "JPG"); empty when nothing is displayed.
    // `indexed` stores an 8-bit palette, the form the item pictures are kept in.
    QByteArray encoded(const char* format = "BMP", bool indexed = false) const;
    // Saves the picture as a file; the format follows the file's extension (BMP when it has
    // none that Qt writes). False when nothing is displayed or the file cannot be written.
    bool save_as(const QString& path) const;
    // Draws the picture on a page device (a printer, a PDF writer, an image), fitted to the page
    // with its aspect kept. False when nothing is displayed or the device cannot be painted on.
    bool print(QPaintDevice* device) const;

signals:
    // The displayed picture changed (shown, replaced or cleared).
    void picture_changed();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage image_;
    bool fit_ = true;
};

// Where a picture of `size` is drawn inside `area`, fitted with its aspect kept and centred;
// `enlarge` lets it grow beyond its own size.
QRect fitted_rect(const QSize& size, const QRect& area, bool enlarge);

}  // namespace widgets
