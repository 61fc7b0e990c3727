// Scanning: the frames SANE sends turned into pictures, and SANE's own test scanner listed and
// scanned through the program's calls.

#include "platform/io/scanner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

namespace {

using io::scan_frame;
using kind = scan_frame::kind;

scan_frame frame_of(kind k, int depth, int width, int bytes_per_line, QByteArray bytes) {
    scan_frame f;
    f.format = k;
    f.depth = depth;
    f.pixels_per_line = width;
    f.bytes_per_line = bytes_per_line;
    f.bytes = std::move(bytes);
    return f;
}

QByteArray samples16(std::initializer_list<quint16> values) {
    QByteArray b;
    for (quint16 v : values) b.append(reinterpret_cast<const char*>(&v), sizeof v);  // machine order
    return b;
}

TEST(scanner_test, frames_become_the_picture_the_scanner_saw) {
    // One line of eight 1-bit samples: a set bit is black, the leftmost pixel the highest bit.
    const QImage mono = io::picture_of({frame_of(kind::gray, 1, 8, 1, QByteArray(1, char(0x81)))});
    ASSERT_EQ(mono.size(), QSize(8, 1));
    EXPECT_EQ(mono.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(mono.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(mono.pixel(7, 0), qRgb(0, 0, 0));

    // 16-bit grey in the machine's byte order: white stays white, not a byte-swapped grey.
    const QImage grey16 = io::picture_of({frame_of(kind::gray, 16, 2, 4, samples16({0xFFFF, 0x0100}))});
    ASSERT_EQ(grey16.format(), QImage::Format_Grayscale16);
    EXPECT_EQ(reinterpret_cast<const quint16*>(grey16.constScanLine(0))[0], 0xFFFF);
    EXPECT_EQ(reinterpret_cast<const quint16*>(grey16.constScanLine(0))[1], 0x0100);

    // Colour in one pass, 8 and 16 bits a sample.
    EXPECT_EQ(io::picture_of({frame_of(kind::rgb, 8, 1, 3, QByteArray("\x0a\x14\x1e", 3))}).pixel(0, 0),
              qRgb(10, 20, 30));
    EXPECT_EQ(io::picture_of({frame_of(kind::rgb, 16, 1, 6, samples16({0x0a00, 0x1400, 0x1eff}))}).pixel(0, 0),
              qRgb(10, 20, 30));

    // Three passes in the order the scanner chose, each frame one colour.
    const QImage joined = io::picture_of({frame_of(kind::blue, 8, 1, 1, QByteArray(1, char(30))),
                                          frame_of(kind::red, 8, 1, 1, QByteArray(1, char(10))),
                                          frame_of(kind::green, 8, 1, 1, QByteArray(1, char(20)))});
    EXPECT_EQ(joined.pixel(0, 0), qRgb(10, 20, 30));

    // A scan that came short ends at its last whole line; padding past the samples is skipped.
    const QImage padded = io::picture_of({frame_of(kind::gray, 8, 2, 4, QByteArray("\x01\x02..\x03\x04..\x05", 9))});
    ASSERT_EQ(padded.size(), QSize(2, 2));
    EXPECT_EQ(qGray(padded.pixel(0, 1)), 3);
}

TEST(scanner_test, frames_that_are_no_page_give_no_picture) {
    struct no_page {
        const char* why;
        std::vector<scan_frame> frames;
    };
    const std::vector<no_page> cases = {
        {"nothing sent", {}},
        {"no whole line", {frame_of(kind::gray, 8, 4, 4, QByteArray(3, 0))}},
        {"a depth the standard does not give", {frame_of(kind::gray, 4, 2, 1, QByteArray(1, 0))}},
        {"lines shorter than their pixels", {frame_of(kind::rgb, 8, 4, 3, QByteArray(6, 0))}},
        {"two of three passes",
         {frame_of(kind::red, 8, 1, 1, QByteArray(1, 0)), frame_of(kind::green, 8, 1, 1, QByteArray(1, 0))}},
        {"passes of other widths",
         {frame_of(kind::red, 8, 1, 1, QByteArray(1, 0)), frame_of(kind::green, 8, 2, 2, QByteArray(2, 0)),
          frame_of(kind::blue, 8, 1, 1, QByteArray(1, 0))}},
    };
    for (const no_page& c : cases) EXPECT_TRUE(io::picture_of(c.frames).isNull()) << c.why;
}

// SANE's test scanner alone (two devices, a solid black page), set up before SANE first starts in
// this process.
bool only_the_test_scanner() {
    static QTemporaryDir dir;
    static const bool ready = [] {
        if (!dir.isValid()) return false;
        QFile dll(QDir(dir.path()).filePath(QStringLiteral("dll.conf")));
        if (!dll.open(QIODevice::WriteOnly) || dll.write("test\n") < 0) return false;
        dll.close();
        QFile conf(QDir(dir.path()).filePath(QStringLiteral("test.conf")));
        if (!conf.open(QIODevice::WriteOnly) ||
            conf.write("number_of_devices 2\nmode Gray\ndepth 8\nresolution 50.0\ntest-picture \"Solid black\"\n"
                       "geometry_min 0.0\ngeometry_max 200.0\ntl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n") < 0)
            return false;
        conf.close();
        return qputenv("SANE_CONFIG_DIR", dir.path().toLocal8Bit());
    }();
    return ready;
}

TEST(scanner_test, the_test_scanner_is_listed_and_scans_a_page_and_a_stop_ends_it) {
    ASSERT_TRUE(only_the_test_scanner());
    const std::vector<io::scanner_device> found = io::scanners();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, QStringLiteral("test:0"));
    EXPECT_FALSE(found[0].label().isEmpty());

    io::scan_state state;
    const io::scanned_page page = io::scan_page(found[0].name, state);
    ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString();
    ASSERT_FALSE(page.image.isNull());
    EXPECT_GT(page.image.width(), 100);
    EXPECT_GT(page.image.height(), 100);
    EXPECT_EQ(qGray(page.image.pixel(page.image.width() / 2, page.image.height() / 2)), 0);  // solid black
    EXPECT_EQ(state.read.load(), state.expected.load());

    io::scan_state stopped;
    stopped.stop = true;
    const io::scanned_page none = io::scan_page(found[1].name, stopped);
    EXPECT_TRUE(none.stopped);
    EXPECT_TRUE(none.image.isNull());

    io::scan_state other;
    const io::scanned_page missing = io::scan_page(QStringLiteral("test:99"), other);
    EXPECT_TRUE(missing.image.isNull());
    EXPECT_FALSE(missing.error.isEmpty());

    // The scanner is free again after each of them.
    io::scan_state again;
    EXPECT_FALSE(io::scan_page(found[0].name, again).image.isNull());
}

}  // namespace
