// The PDF writer: the text layer holds the texts as typed (every Persian letter, lam-alef,
// Persian and Latin digits, mixed Persian-Latin lines) in reading order; the pages look as the
// preview draws them; fonts and pictures are embedded once per file; failures leave no file.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "pdf_text.h"
#include "platform/report/page_painter.h"
#include "platform/report/pdf_writer.h"
#include "platform/report/report_exports.h"
#include "platform/report/report_fonts.h"
#include "platform/report/report_printing.h"
#include "platform/report/report_run.h"
#include "sample_layouts.h"

using namespace report;

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

page_item text_item(const QString& text, const QRectF& box, const QString& family, double size = 12) {
    page_item it;
    it.kind = item_kind::text;
    it.text = text;
    it.box = box;
    it.family = family;
    it.size = size;
    return it;
}

// The lines a clerk types into an invoice: every letter of the Persian alphabet, lam-alef in
// words, Persian and Latin digits, a mixed Persian-Latin name, an amount in words, Arabic kaf
// and yeh kept as typed.
const char* const typed_lines[] = {
    "پیش فاکتور فروش كالا بعلاوه مالیات",
    "چاپ حساب خرید ذخیره زمان صورت ضمانت طلب",
    "ظرفیت عوارض غرفه قیمت کالا گروه جنس ثابت",
    "آژانس پژوهش مسئول جزء",
    "شماره ۱۴۰۳/۰۷/۲۵ و 6789",
    "شرکت Zavlin Soft تهران",
    "یک میلیون و دویست و پنجاه هزار ریال",
    "كالاي عربي يك و ياء",
    "لا بلا علاوه سلام کلاس",
    "مبلغ 1,250,000 ریال",
    "این کالا فردا تحویل داده می‌شود",
};

report_page typed_page(const QString& family) {
    report_page page;
    page.size = QSizeF(11906, 16838);
    double y = 1000;
    for (const char* line : typed_lines) {
        page.items.push_back(text_item(u(line), QRectF(1000, y, 9900, 420), family, 14));
        y += 700;
    }
    return page;
}

class pdf_writer_test : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        set_report_fonts(report_fonts{QStringLiteral("Nazli"), QStringLiteral("Titr")});
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
};

TEST_F(pdf_writer_test, text_layer_holds_every_line_as_typed_in_every_report_font) {
    for (const char* family : {"Nazli", "Titr", "Noto Sans Arabic", "Noto Naskh Arabic"}) {
        SCOPED_TRACE(family);
        report_document doc;
        doc.pages.push_back(typed_page(QString::fromUtf8(family)));
        const QString file = path(QStringLiteral("typed.pdf"));
        ASSERT_TRUE(export_pdf(doc, file));
        const QString text = pdf_test::pdftotext(file);
        QStringList lines;
        for (const char* l : typed_lines) lines << u(l);
        pdf_test::expect_words_in_order(text, lines);
        for (const char* l : typed_lines) {
            SCOPED_TRACE(l);
            EXPECT_TRUE(pdf_test::has_line_as_typed(text, u(l))) << text.toStdString();
        }
    }
}

TEST_F(pdf_writer_test, pages_look_as_the_preview_draws_them) {
    // Every kind of item (texts right-to-left and left-to-right, wrapped, frames, lines, a
    // picture, a barcode, check boxes) on the list layout, and the typed lines.
    report_document list = render_list(40);
    report_document typed;
    typed.pages.push_back(typed_page(QStringLiteral("Nazli")));
    for (const report_document* doc : {&list, &typed}) {
        const QString file = path(QStringLiteral("pages.pdf"));
        ASSERT_TRUE(export_pdf(*doc, file));
        for (int page = 1; page <= int(doc->pages.size()); ++page) {
            SCOPED_TRACE(page);
            const QImage preview = render_page_image(doc->pages[size_t(page - 1)], 100);
            const QImage pdf = pdf_test::page_image(file, page, 100);
            ASSERT_FALSE(pdf.isNull());
            // The two round the paper's size to whole pixels each their own way.
            ASSERT_LE(std::abs(pdf.width() - preview.width()), 1);
            ASSERT_LE(std::abs(pdf.height() - preview.height()), 1);
            // Half a millimetre off sets a fifth of the inked pixels apart; rasterising alone, a
            // few hundredths.
            EXPECT_LT(pdf_test::differing_share(preview, pdf), 0.1);
        }
    }
}

}  // namespace
