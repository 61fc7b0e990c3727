#pragma once

// Scanning through SANE: the scanners it finds (those on this machine and, through sane-airscan,
// those of the network) and one page from the one chosen. Every call blocks while the scanner
// works, so the screens make them on a worker thread; the calls take turns (SANE is driven from
// one thread at a time).

#include <QByteArray>
#include <QImage>
#include <QString>
#include <atomic>
#include <vector>

namespace io {

struct scanner_device {
    QString name;  // SANE's name of the device: what scan_page opens
    QString vendor;
    QString model;
    QString type;
    // What a person picks it by: vendor and model, and the kind of device when SANE gives one.
    QString label() const;
};

// One page's scan as the worker and the screen share it: the bytes read so far of those the
// scanner said it would send (0 while it has not said), and the screen's wish to stop.
struct scan_state {
    std::atomic<qint64> read{0};
    std::atomic<qint64> expected{0};
    std::atomic_bool stop{false};
};

struct scanned_page {
    QImage image;   // null when no page came
    QString error;  // why not, as SANE says it
    bool stopped = false;
};

// One frame as a scanner sends it: a grey or colour page, or one colour of a three-pass scan.
// Samples of 16 bits come in the machine's byte order; a 1-bit sample set is black.
struct scan_frame {
    enum class kind { gray, rgb, red, green, blue };
    kind format = kind::gray;
    int depth = 8;
    int pixels_per_line = 0;
    int bytes_per_line = 0;
    QByteArray bytes;
};
// The frames of one page as a picture (the three of a three-pass scan, in any order, joined);
// null when the frames are no page (a depth or a set of frames SANE's standard does not give).
QImage picture_of(const std::vector<scan_frame>& frames);

// The scanners SANE finds now; empty when SANE cannot start or finds none.
std::vector<scanner_device> scanners();

// Scans one page from `device` with its own settings (every frame of a three-pass scanner
// joined into one picture). A stop asked through `state` ends the scan at the next read.
scanned_page scan_page(const QString& device, scan_state& state);

}  // namespace io
