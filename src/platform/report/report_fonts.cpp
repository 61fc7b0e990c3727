#include "platform/report/report_fonts.h"

#include <QMutex>

namespace report {

namespace {
QMutex fonts_lock;
report_fonts& fonts() {
    static report_fonts f;
    return f;
}
}  // namespace

void set_report_fonts(const report_fonts& f) {
    QMutexLocker g(&fonts_lock);
    fonts() = f;
}

report_fonts current_report_fonts() {
    QMutexLocker g(&fonts_lock);
    return fonts();
}

QString report_font_family(int face) {
    QMutexLocker g(&fonts_lock);
    return face == 2 ? fonts().second : fonts().first;
}

}  // namespace report
