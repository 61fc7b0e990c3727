#pragma once

// The scan button of every picture viewer: the scanners SANE finds, the person's pick among them
// and one page shown in the viewer. Nothing is stored by scanning: the page waits in the viewer
// for the screen's own save, as a chosen file does.

#include <QString>
#include <vector>

#include "platform/io/scanner.h"

class QWidget;

namespace widgets {
class picture_panel;
}

namespace library {

// Where the scans come from: SANE, or what a test puts in place.
class scan_source {
public:
    virtual ~scan_source() = default;
    virtual std::vector<io::scanner_device> scanners() = 0;
    virtual io::scanned_page scan(const QString& device, io::scan_state& state) = 0;
};
// Puts `s` in place for every viewer (nullptr restores SANE). The caller keeps ownership.
void set_scan_source(scan_source* s);

// The scan of `view`: with a scanner there, empties the viewer, lets the person pick the scanner
// (the list "select_scanner"), scans one page (the screens keep painting, no window stands over
// them) and shows the page in the viewer. With no scanner the viewer stays as it was; a pick
// refused or a failed scan leave it empty. Each of these says " اسكنر قابل دسترس نميباشد ". True when a page
// is shown.
bool scan_into(QWidget* screen, widgets::picture_panel* view);

}  // namespace library
