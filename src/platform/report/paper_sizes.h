#pragma once

#include <QSizeF>
#include <QString>

#include "platform/report/report_layout.h"

namespace report {

constexpr double twips_per_inch = 1440.0;
constexpr double twips_per_point = 20.0;
constexpr double twips_per_mm = 1440.0 / 25.4;

// The printer paper codes 1 to 41 with their standard descriptions ("A4, 210 x 297 mm").
int paper_code_count();               // 41
QString paper_description(int code);  // empty for an unknown code
// Portrait size of a paper code in twips; A4 for an unknown code.
QSizeF paper_size(int code);
// The paper of a layout as oriented, custom sizes included.
QSizeF page_size(const page_settings& p);

}  // namespace report
