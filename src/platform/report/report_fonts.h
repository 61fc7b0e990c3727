#pragma once

#include <QString>

namespace report {

// The installation's two report fonts (a setting of the installation). Controls choose one by
// number (1 or 2) unless they name a family of their own.
struct report_fonts {
    QString first = QStringLiteral("Noto Sans Arabic");    // detail text
    QString second = QStringLiteral("Noto Naskh Arabic");  // titles and headers
};

void set_report_fonts(const report_fonts& f);
report_fonts current_report_fonts();
QString report_font_family(int face);

}  // namespace report
