#pragma once

#include <QString>
#include <QStringList>

#include "platform/report/report_page.h"

// The targets of a rendered report besides the preview and the printer (report_printing.h):
// PDF, page images (PNG per page, one multi-page TIFF), HTML and plain text. Each returns false with
// a Persian message in `error` and leaves no half-written file behind.
namespace report {

bool export_pdf(const report_document& doc, const QString& path, QString* error = nullptr);

// PNG: the first page at `path`, the others beside it as "<name>_2.png", "<name>_3.png" ...
// Returns the files written (empty on failure).
QStringList export_png(const report_document& doc, const QString& path, double dpi = 150, QString* error = nullptr);
bool export_tiff(const report_document& doc, const QString& path, double dpi = 150, QString* error = nullptr);

bool export_html(const report_document& doc, const QString& path, QString* error = nullptr);

struct text_options {
    QString page_delimiter = QStringLiteral("\f");  // written on a line of its own between pages
    QString text_delimiter = QStringLiteral("\t");  // between the items of one printed line
    bool suppress_empty_lines = false;
};
// The pages as text: each printed line's items from the right edge to the left, joined.
QString document_text(const report_document& doc, const text_options& o = {});
bool export_text(const report_document& doc, const QString& path, const text_options& o = {}, QString* error = nullptr);

// Saved reports: the rendered pages in one file of this program's own format, shown again by
// the viewer without running the report.
bool save_report_file(const report_document& doc, const QString& path, QString* error = nullptr);
bool load_report_file(const QString& path, report_document& doc, QString* error = nullptr);

}  // namespace report
