/*
 * Prints a rendered report page by page, scaling its twips to the printer's resolution. The
 * overload that takes a name finds and checks the printer, then hands over to the one that takes a
 * QPrinter, which passes PDF file output on to export_pdf. Failures return false and put a message
 * into the caller's string when one is given.
 */
#include "platform/report/report_printing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/report/page_painter.h"
#include "platform/report/paper_sizes.h"
#include "platform/report/report_exports.h"

namespace report {

namespace {

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// page.size is already turned for landscape, so the layout stays portrait; Landscape would swap
// the sides again. ExactMatch keeps Qt from replacing an odd size by a near standard one. A width
// of 11906 twips becomes 595.3 points.
QPageLayout layout_of(const report_page& page) {
    QSizeF points = page.size / twips_per_point;
    QPageSize size(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

}  // namespace

bool print_document(const report_document& doc, QPrinter& printer, QString* error) {
    if (doc.pages.empty()) return fail(error, QStringLiteral(" گزارش صفحه اي ندارد "));
    // Printing into a PDF file (the print dialog's file printer) writes the report's own PDF,
    // whose text can be searched and copied.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return export_pdf(doc, printer.outputFileName(), error);
    printer.setFullPage(true);
    printer.setDocName(doc.title.isEmpty() ? doc.name : doc.title);
    printer.setPageLayout(layout_of(doc.pages.front()));
    QPainter p;
    if (!p.begin(&printer)) return fail(error, QStringLiteral(" چاپگر در دسترس نيست "));
    // Device dots per twip: 600 dpi gives 600 / 1440 = 0.417.
    const double scale = printer.resolution() / twips_per_inch;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            // The layout has to be set before newPage() to apply to the page that call starts.
            printer.setPageLayout(layout_of(doc.pages[i]));
            if (!printer.newPage()) {
                p.end();
                return fail(error, QStringLiteral(" چاپ انجام نشد "));
            }
        }
        p.save();
        p.scale(scale, scale);
        paint_page(p, doc.pages[i]);
        p.restore();
    }
    return p.end() ? true : fail(error, QStringLiteral(" چاپ انجام نشد "));
}

bool print_document(const report_document& doc, const QString& printer_name, QString* error) {
    QPrinter printer(QPrinter::HighResolution);
    QString name = printer_name.isEmpty() ? QPrinterInfo::defaultPrinterName() : printer_name;
    if (name.isEmpty()) return fail(error, QStringLiteral(" چاپگري تعريف نشده است "));
    printer.setPrinterName(name);
    if (!printer.isValid()) return fail(error, QStringLiteral(" چاپگر در دسترس نيست "));
    return print_document(doc, printer, error);
}

}  // namespace report
