// The fax outbox's PDF: a plain text laid out on A4 pages right to left, its words searchable as
// typed; a picture fitted on its page; a PDF passed on as it is; other files refused.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "library/refusal.h"
#include "office/messaging/fax_form.h"
#include "pdf_text.h"
#include "platform/report/report_fonts.h"

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

int page_count(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return 0;
}

class fax_pdf_test : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        report::set_report_fonts(report::report_fonts{QStringLiteral("Nazli"), QStringLiteral("Titr")});
    }
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString outbox() const { return dir.filePath(QStringLiteral("outbox")); }
    QTemporaryDir dir;
};

TEST_F(fax_pdf_test, a_text_runs_on_over_pages_with_its_words_as_typed) {
    QStringList lines;
    for (int i = 1; i <= 80; ++i) lines << u("سطر %1: ارسال كالا بعلاوه بیمه برای شرکت Zavlin Soft").arg(i);
    const QString pdf = office::write_fax_pdf(file(QStringLiteral("letter.txt"), lines.join(u'\n').toUtf8()), outbox());
    EXPECT_GE(page_count(pdf), 2);
    const QString text = pdf_test::pdftotext(pdf);
    pdf_test::expect_words_in_order(text, lines);
    for (const QString& line : {lines.first(), lines.last()})
        EXPECT_TRUE(pdf_test::has_line_as_typed(text, line)) << line.toStdString();
}

TEST_F(fax_pdf_test, pictures_pdfs_and_other_files) {
    QImage picture(400, 600, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QString png = dir.filePath(QStringLiteral("scan.png"));
    ASSERT_TRUE(picture.save(png));
    const QString from_picture = office::write_fax_pdf(png, outbox());
    EXPECT_EQ(page_count(from_picture), 1);
    // The black picture fills the page's height, centred: the middle of the page is black.
    const QImage page = pdf_test::page_image(from_picture, 1, 30);
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(qGray(page.pixel(page.width() / 2, page.height() / 2)), 64);
    EXPECT_GT(qGray(page.pixel(2, page.height() / 2)), 192);

    // A PDF goes as it is, under a new name beside the earlier one.
    const QString again = office::write_fax_pdf(from_picture, outbox());
    EXPECT_NE(again, from_picture);
    QFile a(from_picture), b(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    // A document of another kind is a failure of the send, not a refusal with a text of its own.
    for (const QString& other : {file(QStringLiteral("sheet.xlsx"), "PK"), QDir(outbox()).filePath(QStringLiteral("none.pdf"))}) {
        bool failed = false;
        try {
            office::write_fax_pdf(other, outbox());
        } catch (const refusal&) {
        } catch (const std::exception&) {
            failed = true;
        }
        EXPECT_TRUE(failed) << other.toStdString();
    }
    EXPECT_EQ(QDir(outbox()).entryList(QDir::Files).size(), 2);
}

}  // namespace
