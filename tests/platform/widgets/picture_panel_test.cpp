/*
 * Exercises a picture panel, and the free functions beside it, with images painted in memory and
 * files in a temporary folder. Small helpers make the input: one paints a single colour, two
 * encode it as PNG or bitmap, and one puts bytes on disk. The tests feed the panel by file, by
 * bytes or by image, then read it back through its stored bytes, its image, its change signal and
 * the pixels it paints. Each test builds its own panels, so no state passes between tests.
 */
#include "platform/widgets/picture_panel.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QImage solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

QByteArray png_of(const QImage& img) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

// Returns the bytes it wrote, or an empty array when the open or the write fell short; empty input
// gives the same empty result, so a caller can check success only for content that is not empty.
// The file closes on return, before a test reads it.
QByteArray write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
    return bytes;
}

QByteArray bmp_of(const QImage& img) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "BMP");
    return bytes;
}

// A picture file is taken in as it is stored: a bitmap file byte for byte as read; a file of
// another kind as a bitmap; a stored picture (a PNG written earlier) shown and kept as it was
// read; a picture given as an image stored as a bitmap. Refused, leaving the panel as it was:
// what is not a regular file, is empty or too large, or holds no picture.
TEST(picture_panel, a_chosen_bitmap_is_stored_byte_for_byte_and_other_files_as_bitmaps) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage picture = solid(30, 20, Qt::darkCyan);
    const QByteArray bmp = write_file(dir.filePath(QStringLiteral("scan.bmp")), bmp_of(picture));
    // Stops here if the write failed; the byte comparisons below would otherwise have nothing to
    // compare with.
    ASSERT_FALSE(bmp.isEmpty());
    // The same bitmap under a name that says nothing of its kind.
    write_file(dir.filePath(QStringLiteral("scan.dat")), bmp);
    write_file(dir.filePath(QStringLiteral("photo.png")), png_of(picture));

    for (const char* name : {"scan.bmp", "scan.dat"}) {
        const auto bytes = widgets::picture_file_bytes(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(bytes) << name;
        EXPECT_EQ(*bytes, bmp) << name;
        widgets::picture_panel panel;
        ASSERT_TRUE(panel.load_file(dir.filePath(QString::fromLatin1(name)))) << name;
        EXPECT_EQ(panel.stored_bytes(), bmp) << name;
        EXPECT_EQ(panel.image().size(), QSize(30, 20)) << name;
    }
    {
        widgets::picture_panel panel;
        ASSERT_TRUE(panel.load_file(dir.filePath(QStringLiteral("photo.png"))));
        const QByteArray stored = panel.stored_bytes();
        EXPECT_TRUE(stored.startsWith("BM")) << stored.left(8).toHex().toStdString();
        QImage back;
        ASSERT_TRUE(back.loadFromData(stored, "BMP"));
        EXPECT_EQ(back.size(), QSize(30, 20));
        EXPECT_EQ(QColor(back.pixel(3, 3)), QColor(Qt::darkCyan));
    }
    {
        widgets::picture_panel panel;
        const QByteArray earlier = png_of(picture);
        ASSERT_TRUE(panel.set_bytes(earlier));
        EXPECT_EQ(panel.stored_bytes(), earlier);
        // The panel still holds PNG bytes here, so the check also shows that an image given later
        // replaces them with a bitmap.
        panel.set_image(solid(5, 5, Qt::red));
        EXPECT_TRUE(panel.stored_bytes().startsWith("BM"));
        panel.clear();
        EXPECT_TRUE(panel.stored_bytes().isEmpty());
    }

    QFile big(dir.filePath(QStringLiteral("big.bmp")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(bmp);
    // One byte over the limit. The file still begins with the whole valid bitmap, so its size is
    // the reason left for refusing it.
    ASSERT_TRUE(big.resize(widgets::largest_picture_file + 1));
    big.close();
    write_file(dir.filePath(QStringLiteral("empty.bmp")), QByteArray());
    write_file(dir.filePath(QStringLiteral("text.bmp")), QByteArray("not a picture"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
    for (const char* name : {"big.bmp", "empty.bmp", "text.bmp", "folder.bmp", "missing.bmp"}) {
        EXPECT_FALSE(widgets::picture_file_bytes(dir.filePath(QString::fromLatin1(name)))) << name;
        widgets::picture_panel panel;
        // A picture is loaded first so that a refused file can be seen to leave it in place.
        ASSERT_TRUE(panel.set_bytes(bmp));
        EXPECT_FALSE(panel.load_file(dir.filePath(QString::fromLatin1(name)))) << name;
        EXPECT_EQ(panel.stored_bytes(), bmp) << name;
    }
    EXPECT_FALSE(widgets::picture_file_bytes(QString()));
}

TEST(picture_panel, shows_bytes_keeps_the_picture_on_bad_bytes_and_clears) {
    widgets::picture_panel panel;
    int changed = 0;
    QObject::connect(&panel, &widgets::picture_panel::picture_changed, [&] { ++changed; });
    EXPECT_FALSE(panel.is_displayed());
    ASSERT_TRUE(panel.set_bytes(png_of(solid(30, 20, Qt::red))));
    EXPECT_TRUE(panel.is_displayed());
    EXPECT_EQ(panel.image().size(), QSize(30, 20));
    EXPECT_FALSE(panel.set_bytes(QByteArray("no picture")));
    EXPECT_FALSE(panel.set_bytes(QByteArray()));
    EXPECT_EQ(panel.image().size(), QSize(30, 20));
    panel.clear();
    EXPECT_FALSE(panel.is_displayed());
    EXPECT_TRUE(panel.encoded().isEmpty());
    // One signal for the accepted PNG and one for clear; the two refused byte arrays add none.
    EXPECT_EQ(changed, 2);
}

TEST(picture_panel, saves_as_a_file_and_reads_it_back_and_encodes_for_storage) {
    QTemporaryDir dir;
    widgets::picture_panel panel;
    EXPECT_FALSE(panel.save_as(dir.filePath(QStringLiteral("empty.png"))));
    panel.set_image(solid(40, 10, Qt::blue));
    // The last name has a suffix that matches no picture format, yet must still give a readable
    // file. Sizes alone are compared, because JPEG does not keep colours exactly.
    for (const char* name : {"p.png", "p.jpg", "p.bmp", "p.no_such_type"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(panel.save_as(path)) << name;
        widgets::picture_panel back;
        ASSERT_TRUE(back.load_file(path)) << name;
        EXPECT_EQ(back.image().size(), QSize(40, 10)) << name;
    }
    EXPECT_FALSE(panel.load_file(dir.filePath(QStringLiteral("missing.png"))));
    EXPECT_TRUE(panel.is_displayed());

    widgets::picture_panel stored;
    ASSERT_TRUE(stored.set_bytes(panel.encoded("BMP", true)));
    EXPECT_EQ(stored.image().size(), QSize(40, 10));
    EXPECT_EQ(QColor(stored.image().pixel(5, 5)), QColor(Qt::blue));
}

TEST(picture_panel, fits_the_picture_with_its_aspect_on_screen_and_on_the_page) {
    struct row {
        QSize size;
        QRect area;
        bool enlarge;
        QRect want;
    };
    const row cases[] = {
        {{200, 100}, {0, 0, 100, 100}, false, {0, 25, 100, 50}},  // shrunk, centred
        {{20, 10}, {0, 0, 100, 100}, false, {40, 45, 20, 10}},    // small stays small
        {{20, 10}, {0, 0, 100, 100}, true, {0, 25, 100, 50}},     // the page enlarges it
        {{10, 40}, {10, 10, 100, 100}, false, {55, 40, 10, 40}}, {{0, 0}, {0, 0, 100, 100}, true, {}},
    };
    // 200 by 100 halves to 100 by 50 and is centred at top (100 - 50) / 2 = 25. The 10 by 40
    // picture starts at 10 + (100 - 10) / 2 = 55 across and 10 + (100 - 40) / 2 = 40 down, so the
    // area's own offset counts. An empty picture gives an empty rectangle.
    for (const row& c : cases) EXPECT_EQ(widgets::fitted_rect(c.size, c.area, c.enlarge), c.want);

    widgets::picture_panel panel;
    EXPECT_FALSE(panel.print(nullptr));
    QImage page = solid(400, 400, Qt::white);
    EXPECT_FALSE(panel.print(&page));  // nothing to print
    panel.set_image(solid(100, 50, Qt::red));
    ASSERT_TRUE(panel.print(&page));
    // The 100 by 50 picture grows four times to 400 by 200 and covers rows 100 to 299. Rows 101
    // and 298 lie just inside its edges, and row 50 lies in the margin above.
    EXPECT_EQ(QColor(page.pixel(200, 101)), QColor(Qt::red));
    EXPECT_EQ(QColor(page.pixel(200, 298)), QColor(Qt::red));
    EXPECT_EQ(QColor(page.pixel(200, 50)), QColor(Qt::white));

    panel.resize(200, 200);
    const QImage shown = panel.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(100, 100)), QColor(Qt::red));
    EXPECT_NE(QColor(shown.pixel(100, 10)), QColor(Qt::red));
    panel.set_fit(false);
    // Column 10 of the middle row would turn red if the picture were still stretched to the
    // panel's width.
    EXPECT_NE(QColor(panel.grab().toImage().pixel(10, 100)), QColor(Qt::red));
}

}  // namespace
