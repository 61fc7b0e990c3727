#pragma once

#include <QString>
#include <memory>

#include "platform/report/report_page.h"

class QIODevice;

// The PDF target of a rendered report, on cairo with the texts shaped by pango (HarfBuzz). Every
// text is set in the same font files and at the same places as the preview's painter lays it out,
// and each run of glyphs carries its own characters, so the PDF's text is the text as typed:
// searched and copied out with its base letters (lam-alef as two letters), its Persian digits and
// its Persian or Arabic yeh and kaf as stored. Fonts are subset and embedded once per file;
// pictures used on many pages are embedded once.
namespace report {

class pdf_writer {
public:
    // Writes to `out`, which must be open for writing and outlive the writer.
    explicit pdf_writer(QIODevice& out, const QString& title = {});
    ~pdf_writer();
    pdf_writer(const pdf_writer&) = delete;
    pdf_writer& operator=(const pdf_writer&) = delete;

    // Adds one page at its own paper size.
    void add_page(const report_page& page);
    // Ends the file. False when the file could not be written whole (no page, or a write error).
    bool finish();

private:
    struct impl;
    std::unique_ptr<impl> d_;
};

// The whole document into `out`; false when it could not be written.
bool write_pdf(const report_document& doc, QIODevice& out);

}  // namespace report
