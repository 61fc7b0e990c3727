#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

#include "platform/report/report_layout.h"

// The layout file format (.rpx): XML written and read by this program. It holds data only: page
// settings, sections and controls with their attributes; attributes at their default value are
// left out so that a layout reads well as a text diff. Pictures are embedded as base64 PNG.
namespace report {

// A file that cannot be read: what is wrong and where (line and column of the XML, 0 when the
// file could not be opened at all).
class layout_error : public std::runtime_error {
public:
    layout_error(const QString& what, qint64 line = 0, qint64 column = 0);
    const QString& detail() const { return detail_; }
    qint64 line() const { return line_; }
    qint64 column() const { return column_; }

private:
    QString detail_;
    qint64 line_, column_;
};

QByteArray write_layout(const layout& l);
layout read_layout(const QByteArray& xml);  // throws layout_error

// Files: save_layout writes through a temporary file and renames it into place, so that a
// failed write never leaves half a layout; it throws layout_error on failure.
void save_layout_file(const layout& l, const QString& path);
layout load_layout_file(const QString& path);  // throws layout_error

}  // namespace report
