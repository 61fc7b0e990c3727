/*
 * Holds the chosen report fonts in one process-wide value behind a mutex and picks the family a
 * text prints in.
 */
#include "platform/report/report_fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>
#include <QSet>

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

// Returns a copy, so the caller needs no lock.
report_fonts current_report_fonts() {
    QMutexLocker g(&fonts_lock);
    return fonts();
}

// Any face other than 2 gets the first font.
QString report_font_family(int face) {
    QMutexLocker g(&fonts_lock);
    return face == 2 ? fonts().second : fonts().first;
}

QString printed_family(const QString& named, int face) {
    if (named.isEmpty()) return report_font_family(face);
    // The font list needs the program's fonts: a run without them (a tool's) keeps the name.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return named;
    // Built once, on first use, so fonts added later are not seen. Case is folded on both sides of
    // the comparison.
    static const QSet<QString> installed = [] {
        QSet<QString> s;
        for (const QString& f : QFontDatabase::families()) s.insert(f.toCaseFolded());
        return s;
    }();
    return installed.contains(named.toCaseFolded()) ? named : report_font_family(face);
}

}  // namespace report
