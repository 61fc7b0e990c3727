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
// The family a control's text prints in: the family it names when this machine has that font,
// else (or when it names none) the installation's report font `face`. A layout drawn in a font
// the machine lacks prints in the report font the installation chose, on every target alike.
QString printed_family(const QString& named, int face);

}  // namespace report
