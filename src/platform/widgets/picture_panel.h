#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <optional>

class QPaintDevice;

namespace widgets {

// The largest picture file a screen takes in (bytes).
inline constexpr qint64 largest_picture_file = 32 * 1024 * 1024;

// The bytes a picture file is stored with. A bitmap file (the form the stored pictures take) is
// kept byte for byte as read; a picture file of another kind (PNG, JPEG, TIFF, GIF) is written as
// a bitmap with an 8-bit palette, turned upright as its file says. Nothing when `path` is not a
// regular file of at most largest_picture_file bytes holding a picture Qt reads.
std::optional<QByteArray> picture_file_bytes(const QString& path);

// `bytes` as an uncompressed bitmap with an 8-bit palette (256 colours): an uncompressed 8-bit
// bitmap as it is, any other picture written in that form. Empty when the bytes hold no picture.
QByteArray indexed_bitmap(const QByteArray& bytes);

// The picture panel of the screens (item, person and archive pictures): shows one picture from
// stored bytes or a file, fitted to the panel (aspect kept) or at its own size, and saves or
// prints it. The screen keeps where pictures are stored; the panel only shows and hands over.
class picture_panel : public QWidget {
    Q_OBJECT
public:
    explicit picture_panel(QWidget* parent = nullptr);

    // Shows the picture held in `bytes` (any format Qt reads: BMP, PNG, JPEG, TIFF, GIF), and
    // keeps the bytes as they are for stored_bytes(). False, with the panel left as it was, when
    // the bytes are no picture.
    bool set_bytes(const QByteArray& bytes);
    // Shows the picture of a file taken in by picture_file_bytes (a bitmap file's own bytes are
    // what stored_bytes() gives); false, with the panel as it was, when the file is refused.
    bool load_file(const QString& path);
    // Shows a picture that came from no file (a scan); it is stored as a bitmap.
    void set_image(const QImage& image);
    // Empties the panel.
    void clear();

    // Whether a picture is displayed.
    bool is_displayed() const { return !image_.isNull(); }
    const QImage& image() const { return image_; }

    // Fitted (the default): the picture scaled to the panel, aspect kept, never beyond its own
    // size unless `enlarge` (then a small picture grows to fill the panel too); otherwise drawn at
    // its own size from the panel's centre.
    void set_fit(bool on, bool enlarge = false);
    bool fit() const { return fit_; }

    // What a screen stores for the displayed picture: the bytes it was shown from (a picture file
    // as taken in, a stored picture as read), or, for a picture given as an image, a bitmap with
    // an 8-bit palette. Empty when nothing is displayed.
    QByteArray stored_bytes() const;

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
    void show_image(const QImage& image, QByteArray bytes);

    QImage image_;
    QByteArray bytes_;  // the bytes image_ was shown from; empty for an image given as such
    bool fit_ = true;
    bool enlarge_ = false;
};

// Where a picture of `size` is drawn inside `area`, fitted with its aspect kept and centred;
// `enlarge` lets it grow beyond its own size.
QRect fitted_rect(const QSize& size, const QRect& area, bool enlarge);

}  // namespace widgets
