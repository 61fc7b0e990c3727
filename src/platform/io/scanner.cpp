/*
 * Lists SANE's scanners and reads one page from a chosen one. scan_page opens the device, collects
 * one to three raw frames while it updates the shared scan_state, closes the device and hands the
 * frames to picture_of, which needs no scanner. Both scanners and scan_page hold one mutex for
 * their whole run and start SANE under it on first need, so listing devices waits until a running
 * scan has ended. Failures come back as an empty list or as the page's error text.
 */
#include "platform/io/scanner.h"

#include <sane/sane.h>

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <mutex>

namespace io {

namespace {

// The mutex is not recursive: code already holding it must not call scanners or scan_page.
std::mutex& sane_turn() {
    static std::mutex m;
    return m;
}

// SANE starts once for the program's life; false when it cannot.
bool sane_started() {
    // The result is kept, so a failed start is not tried again while the program runs.
    static const bool started = [] {
        SANE_Int version = 0;
        return sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }();
    return started;
}

QString status_text(SANE_Status s) {
    return QString::fromUtf8(sane_strstatus(s));
}

int lines_of(const scan_frame& f) {
    // Guards the division. The division drops a broken last line: 1050 bytes at 100 a line count
    // as 10 lines.
    if (f.bytes_per_line <= 0) return 0;
    return int(f.bytes.size() / f.bytes_per_line);
}

quint16 sample16(const char* at) {
    quint16 v;
    // Copied rather than read through a pointer, as the position in the byte array may not be
    // aligned for 16 bits.
    std::memcpy(&v, at, sizeof v);
    return v;
}

int sample8(const scan_frame& f, int y, int x, int channel, int channels) {
    const char* line = f.bytes.constData() + qsizetype(y) * f.bytes_per_line;
    // The index counts samples, not bytes: channel 2 of pixel 5 in an RGB line is sample 17, at
    // byte 34 when samples have 16 bits.
    const int i = x * channels + channel;
    // 16-bit samples keep their high byte (0xABCD gives 0xAB); the quint8 cast keeps bright 8-bit
    // samples from turning negative where char is signed.
    return f.depth == 8 ? quint8(line[i]) : sample16(line + 2 * i) >> 8;
}

}  // namespace

// Checks the frames first, then copies line by line, since the scanner's line length and QImage's
// padded one can differ.
QImage picture_of(const std::vector<scan_frame>& frames) {
    using kind = scan_frame::kind;
    if (frames.empty()) return {};
    const scan_frame& first = frames.front();
    const int width = first.pixels_per_line;
    int height = lines_of(first);
    for (const scan_frame& f : frames) {
        if (f.depth != first.depth || f.pixels_per_line != width) return {};
        height = std::min(height, lines_of(f));  // a scan that came short ends at its last whole line
    }
    if (width <= 0 || height <= 0) return {};
    const int channels = first.format == kind::rgb ? 3 : 1;
    const int bits = first.depth * channels;
    // A line must have room for all its pixels, or the copies below would read past it: 2480 RGB
    // pixels of 8 bits need 59520 bits, so at least 7440 bytes. The 64-bit products avoid
    // overflow.
    if (qint64(first.bytes_per_line) * 8 < qint64(width) * bits) return {};
    if (first.format == kind::gray && frames.size() == 1) {
        if (first.depth == 1) {
            QImage img(width, height, QImage::Format_Mono);
            // Index 1 is black because SANE sends a set bit for black; both sides put the leftmost
            // pixel in the highest bit, so whole bytes can be copied.
            img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            for (int y = 0; y < height; ++y)
                std::memcpy(img.scanLine(y), first.bytes.constData() + qsizetype(y) * first.bytes_per_line,
                            (width + 7) / 8);
            return img;
        }
        if (first.depth == 8) {
            QImage img(width, height, QImage::Format_Grayscale8);
            for (int y = 0; y < height; ++y)
                std::memcpy(img.scanLine(y), first.bytes.constData() + qsizetype(y) * first.bytes_per_line, width);
            return img;
        }
        // Grey pages keep their full 16 bits; colour ones are cut to 8 bits a channel further
        // down.
        if (first.depth == 16) {
            QImage img(width, height, QImage::Format_Grayscale16);
            for (int y = 0; y < height; ++y) {
                const char* line = first.bytes.constData() + qsizetype(y) * first.bytes_per_line;
                auto* out = reinterpret_cast<quint16*>(img.scanLine(y));
                for (int x = 0; x < width; ++x) out[x] = sample16(line + 2 * x);
            }
            return img;
        }
        return {};
    }
    if (first.depth != 8 && first.depth != 16) return {};
    QImage img(width, height, QImage::Format_RGB32);
    if (first.format == kind::rgb && frames.size() == 1) {
        for (int y = 0; y < height; ++y) {
            auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < width; ++x)
                out[x] = qRgb(sample8(first, y, x, 0, 3), sample8(first, y, x, 1, 3), sample8(first, y, x, 2, 3));
        }
        return img;
    }
    if (frames.size() != 3) return {};
    const scan_frame *red = nullptr, *green = nullptr, *blue = nullptr;
    for (const scan_frame& f : frames) {
        if (f.format == kind::red) red = &f;
        if (f.format == kind::green) green = &f;
        if (f.format == kind::blue) blue = &f;
    }
    // Three frames are not enough, each colour must be there: red, red and blue leave green null
    // and give no picture.
    if (!red || !green || !blue) return {};
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(sample8(*red, y, x, 0, 1), sample8(*green, y, x, 0, 1), sample8(*blue, y, x, 0, 1));
    }
    return img;
}

QString scanner_device::label() const {
    // Trimming covers a missing vendor or model; with both missing, SANE's device name stands in.
    QString text = (vendor + QLatin1Char(' ') + model).trimmed();
    if (text.isEmpty()) text = name;
    if (!type.isEmpty()) text += QStringLiteral(" (") + type + QLatin1Char(')');
    return text;
}

std::vector<scanner_device> scanners() {
    std::lock_guard turn(sane_turn());
    std::vector<scanner_device> found;
    if (!sane_started()) return found;
    const SANE_Device** list = nullptr;
    // SANE_FALSE asks for network devices as well as local ones. An error here looks the same to
    // the caller as no scanner found.
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list) return found;
    // The array ends in a null pointer and belongs to SANE, so its texts are copied into the
    // result.
    for (const SANE_Device** d = list; *d; ++d)
        found.push_back({QString::fromUtf8((*d)->name), QString::fromUtf8((*d)->vendor), QString::fromUtf8((*d)->model),
                         QString::fromUtf8((*d)->type)});
    return found;
}

scanned_page scan_page(const QString& device, scan_state& state) {
    std::lock_guard turn(sane_turn());
    scanned_page page;
    if (!sane_started()) {
        page.error = QStringLiteral("SANE did not start");
        return page;
    }
    SANE_Handle h = nullptr;
    const QByteArray name = device.toUtf8();
    if (SANE_Status s = sane_open(name.constData(), &h); s != SANE_STATUS_GOOD) {
        page.error = status_text(s);
        return page;
    }
    std::vector<scan_frame> frames;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    // The counters restart for each page but `stop` does not: a state whose stop is still set ends
    // the scan before its first read.
    state.read = 0;
    state.expected = 0;
    bool ended = false;
    // After the device is open every way out is a break, never a return, so that the cancel and
    // close below always run.
    while (!ended && page.error.isEmpty()) {
        if (SANE_Status s = sane_start(h); s != SANE_STATUS_GOOD) {
            page.error = status_text(s);
            break;
        }
        // Asked after sane_start, when the values are those of the frame about to be sent rather
        // than an estimate.
        SANE_Parameters p{};
        if (SANE_Status s = sane_get_parameters(h, &p); s != SANE_STATUS_GOOD) {
            page.error = status_text(s);
            break;
        }
        scan_frame f;
        f.format = p.format == SANE_FRAME_RGB     ? scan_frame::kind::rgb
                   : p.format == SANE_FRAME_RED   ? scan_frame::kind::red
                   : p.format == SANE_FRAME_GREEN ? scan_frame::kind::green
                   : p.format == SANE_FRAME_BLUE  ? scan_frame::kind::blue
                                                  : scan_frame::kind::gray;
        f.depth = p.depth;
        f.pixels_per_line = p.pixels_per_line;
        f.bytes_per_line = p.bytes_per_line;
        // Of a three-pass scan the first frame says how much the three will send.
        const int passes = p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB ? 1 : 3;
        // A scanner that does not know its length gives -1 lines and expected stays 0. A
        // three-pass scan of 1000 bytes by 2000 lines expects 6000000.
        if (frames.empty() && p.lines > 0) state.expected = qint64(p.bytes_per_line) * p.lines * passes;
        for (;;) {
            // Looked at between reads only, so a read already waiting on the scanner finishes
            // first.
            if (state.stop) {
                sane_cancel(h);
                page.stopped = true;
                // The error text also ends the outer loop and keeps picture_of from running on a
                // stopped scan.
                page.error = status_text(SANE_STATUS_CANCELLED);
                break;
            }
            SANE_Int len = 0;
            const SANE_Status s =
                sane_read(h, reinterpret_cast<SANE_Byte*>(chunk.data()), SANE_Int(chunk.size()), &len);
            if (len > 0) {
                f.bytes.append(chunk.constData(), len);
                state.read += len;
            }
            if (s == SANE_STATUS_EOF) break;
            if (s != SANE_STATUS_GOOD) {
                page.error = status_text(s);
                break;
            }
        }
        // The frame being read is dropped on an error; no part of a page is returned.
        if (!page.error.isEmpty()) break;
        ended = p.last_frame != SANE_FALSE;
        frames.push_back(std::move(f));
        if (!ended && frames.size() >= 3) ended = true;  // no page has more than three frames
    }
    // SANE wants a cancel after the last frame of a good scan too, before the handle is closed.
    sane_cancel(h);
    sane_close(h);
    if (page.error.isEmpty()) {
        page.image = picture_of(frames);
        if (page.image.isNull()) page.error = status_text(SANE_STATUS_UNSUPPORTED);
    }
    return page;
}

}  // namespace io
