// The PDF writer: the text layer holds the texts as typed (every Persian letter, lam-alef,
// Persian and Latin digits, mixed Persian-Latin lines) in reading order; the pages look as the
// preview draws them; fonts and pictures are embedded once per file; failures leave no file.

#include "platform/report/pdf_writer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "pdf_text.h"
#include "platform/report/page_painter.h"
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

TEST_F(pdf_writer_test, a_filled_box_keeps_its_colour_under_its_frame_and_text) {
    report_page page;
    page.size = QSizeF(11906, 16838);
    page_item box;
    box.kind = item_kind::rectangle;
    box.box = QRectF(1000, 1000, 3000, 800);
    box.fill_colour = QColor(192, 255, 255);
    page.items.push_back(box);
    page.items.push_back(text_item(u("رديف"), QRectF(1100, 1100, 2800, 600), QStringLiteral("Nazli"), 14));
    page.items.push_back(text_item(u("مهر"), QRectF(5000, 1100, 2800, 600), QStringLiteral("Nazli"), 14));
    report_document doc;
    doc.pages.push_back(page);
    const QString file = path(QStringLiteral("filled.pdf"));
    ASSERT_TRUE(export_pdf(doc, file));
    // In colour, at ten twips a dot.
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), file, path(QStringLiteral("filled"))});
    ASSERT_TRUE(raster.waitForFinished(60000));
    const QImage pdf = QImage(path(QStringLiteral("filled.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(pdf.isNull());
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
               std::abs(a.blue() - b.blue()) <= 3;
    };
    EXPECT_TRUE(near(pdf.pixel(106, 106), QColor(192, 255, 255))) << QColor(pdf.pixel(106, 106)).name().toStdString();
    EXPECT_LT(QColor(pdf.pixel(100, 140)).lightness(), 100) << "the frame is the filled box's outline";
    // The texts stay black, before the fill and after it.
    int dark_inside = 0, dark_after = 0;
    for (int x = 110; x < 390; ++x)
        for (int y = 110; y < 170; ++y) dark_inside += QColor(pdf.pixel(x, y)).lightness() < 80;
    for (int x = 500; x < 780; ++x)
        for (int y = 110; y < 170; ++y) dark_after += QColor(pdf.pixel(x, y)).lightness() < 80;
    EXPECT_GT(dark_inside, 0);
    EXPECT_GT(dark_after, 0);
}

// The fonts' subsets and the pictures' streams of a file, as poppler lists them: each embedded
// object once, whatever the number of pages using it.
QSet<QString> embedded(const QString& tool, const QString& file, int object_column) {
    QProcess p;
    p.start(tool, tool == QStringLiteral("pdfimages") ? QStringList{QStringLiteral("-list"), file} : QStringList{file});
    EXPECT_TRUE(p.waitForFinished(30000));
    QSet<QString> objects;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList cols = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cols.size() > object_column) objects << cols[cols.size() - 1 - object_column];
    }
    return objects;
}

// The PostScript name (name table entry 6) of the font file the painter draws `f` with.
QString painter_font_name(const QFont& f) {
    const QByteArray name = QRawFont::fromFont(f).fontTable("name");
    auto u16 = [&](int at) { return at + 1 < name.size() ? (uchar(name[at]) << 8) | uchar(name[at + 1]) : 0; };
    const int count = u16(2), strings = u16(4);
    for (int i = 0; i < count; ++i) {
        const int rec = 6 + i * 12;
        const int platform = u16(rec), id = u16(rec + 6), length = u16(rec + 8), offset = u16(rec + 10);
        if (id != 6) continue;
        const QByteArray raw = name.mid(strings + offset, length);
        if (platform == 1) return QString::fromLatin1(raw);
        QString out;
        for (int k = 0; k + 1 < raw.size(); k += 2) out += QChar((uchar(raw[k]) << 8) | uchar(raw[k + 1]));
        return out;
    }
    return {};
}

TEST_F(pdf_writer_test, texts_are_set_in_the_font_files_the_preview_uses) {
    report_document doc;
    report_page page;
    page.size = QSizeF(11906, 16838);
    QStringList expected;
    double y = 500;
    for (const char* family : {"Nazli", "Titr", "Noto Sans Arabic", "Noto Naskh Arabic"})
        for (bool bold : {false, true}) {
            page_item it = text_item(u("فروش كالا"), QRectF(1000, y, 6000, 400), QString::fromUtf8(family));
            it.bold = bold;
            y += 500;
            page.items.push_back(it);
            expected << painter_font_name(item_font(it));
        }
    doc.pages.push_back(page);
    const QString file = path(QStringLiteral("fonts.pdf"));
    ASSERT_TRUE(export_pdf(doc, file));
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {file});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString fonts = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& name : expected) {
        ASSERT_FALSE(name.isEmpty());
        EXPECT_TRUE(fonts.contains(QStringLiteral("+") + name + QLatin1Char(' '))) << name.toStdString() << "\n"
                                                                                   << fonts.toStdString();
    }
}

TEST_F(pdf_writer_test, fonts_and_pictures_are_embedded_once_however_many_pages_use_them) {
    QImage logo(120, 80, QImage::Format_RGB32);
    logo.fill(QColor(200, 30, 30));
    report_document doc;
    for (int i = 0; i < 6; ++i) {
        report_page page = typed_page(i % 2 ? QStringLiteral("Nazli") : QStringLiteral("Titr"));
        page_item pic;
        pic.kind = item_kind::picture;
        pic.box = QRectF(500, 500, 1200, 800);
        pic.picture = logo;
        page.items.push_back(pic);
        doc.pages.push_back(page);
    }
    const QString six = path(QStringLiteral("six.pdf"));
    ASSERT_TRUE(export_pdf(doc, six));
    doc.pages.resize(2);
    const QString two = path(QStringLiteral("two.pdf"));
    ASSERT_TRUE(export_pdf(doc, two));
    // The object number: pdffonts' last column but one, the sixth from the end of pdfimages'.
    const QSet<QString> fonts_six = embedded(QStringLiteral("pdffonts"), six, 1);
    EXPECT_FALSE(fonts_six.isEmpty());
    EXPECT_EQ(fonts_six.size(), embedded(QStringLiteral("pdffonts"), two, 1).size());
    EXPECT_EQ(embedded(QStringLiteral("pdfimages"), six, 5).size(), 1);
    // Six pages hold three times the text of two, not three times the fonts.
    EXPECT_LT(QFileInfo(six).size(), 2 * QFileInfo(two).size());
}

TEST_F(pdf_writer_test, a_file_that_cannot_be_written_is_refused_and_left_out) {
    report_document doc;
    doc.pages.push_back(typed_page(QStringLiteral("Nazli")));
    QString error;
    EXPECT_FALSE(export_pdf(doc, path(QStringLiteral("no/such/folder/x.pdf")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(export_pdf(report_document{}, path(QStringLiteral("empty.pdf")), &error));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("empty.pdf"))));
    // A device that stops taking bytes half-way: the writer says so.
    QBuffer full;
    full.open(QIODevice::ReadOnly);
    EXPECT_FALSE(write_pdf(doc, full));
}

TEST_F(pdf_writer_test, printing_into_a_pdf_file_writes_the_searchable_text) {
    report_document doc;
    doc.pages.push_back(typed_page(QStringLiteral("Nazli")));
    doc.pages.push_back(typed_page(QStringLiteral("Titr")));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("printed.pdf")));
    ASSERT_TRUE(print_document(doc, printer));
    const QString text = pdf_test::pdftotext(path(QStringLiteral("printed.pdf")));
    QStringList lines;
    for (const char* l : typed_lines) lines << u(l);
    pdf_test::expect_words_in_order(text, lines + lines);
}

}  // namespace
