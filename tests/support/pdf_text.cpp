#include "pdf_text.h"

#include <gtest/gtest.h>
#include <unicode/ubidi.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

namespace pdf_test {

namespace {

QByteArray run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

bool is_direction_mark(QChar c) {
    const ushort u = c.unicode();
    return (u >= 0x202a && u <= 0x202e) || u == 0x200e || u == 0x200f || (u >= 0x2066 && u <= 0x2069);
}

QString without_marks(const QString& s) {
    QString out;
    for (QChar c : s)
        if (!is_direction_mark(c)) out += c;
    return out;
}

QImage softened(const QImage& img) {
    // A 3x3 box blur on grey.
    QImage g = img.convertToFormat(QImage::Format_Grayscale8);
    QImage out(g.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < g.height(); ++y) {
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < g.width(); ++x) {
            int sum = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= g.height()) continue;
                const uchar* src = g.constScanLine(yy);
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= g.width()) continue;
                    sum += src[xx];
                    ++n;
                }
            }
            dst[x] = uchar(sum / n);
        }
    }
    return out;
}

}  // namespace

QString pdftotext(const QString& file, const QStringList& options) {
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), options + QStringList{file, QStringLiteral("-")}));
}

QImage page_image(const QString& file, int page, int dpi) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), file, base});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QImage(base + QStringLiteral(".pgm"));
}

void expect_words_in_order(const QString& text, const QStringList& lines) {
    qsizetype from = 0;
    for (const QString& line : lines) {
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const qsizetype at = text.indexOf(word, from);
            if (at < 0) {
                ADD_FAILURE() << "word «" << word.toStdString() << "» of «" << line.toStdString()
                              << (text.contains(word) ? "» is out of order" : "» is missing") << "\n"
                              << text.toStdString();
                return;
            }
            from = at + word.size();
        }
    }
}

QString shown_right_to_left(const QString& line) {
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_open();
    ubidi_setPara(bidi, reinterpret_cast<const UChar*>(line.utf16()), int32_t(line.size()), UBIDI_RTL, nullptr,
                  &status);
    std::vector<UChar> out(size_t(line.size()) * 2 + 4);
    const int32_t n = ubidi_writeReordered(bidi, out.data(), int32_t(out.size()), UBIDI_REMOVE_BIDI_CONTROLS, &status);
    ubidi_close(bidi);
    if (U_FAILURE(status)) return {};
    return QString(reinterpret_cast<const QChar*>(out.data()), n);
}

bool has_line_as_typed(const QString& text, const QString& typed) {
    const QString typed_shown = shown_right_to_left(typed);
    for (QString line : text.split(QRegularExpression(QStringLiteral("[\n\f]")))) {
        if (line == typed || without_marks(line) == typed) return true;
        if (!typed_shown.isEmpty() && shown_right_to_left(line) == typed_shown) return true;
    }
    return false;
}

double differing_share(const QImage& a, const QImage& b) {
    if (a.isNull() || b.isNull()) return 1.0;
    const QSize common = a.size().boundedTo(b.size());
    const QImage sa = softened(a.copy(QRect(QPoint(0, 0), common))), sb = softened(b.copy(QRect(QPoint(0, 0), common)));
    qint64 differing = 0, inked = 0;
    for (int y = 0; y < sa.height(); ++y) {
        const uchar* pa = sa.constScanLine(y);
        const uchar* pb = sb.constScanLine(y);
        for (int x = 0; x < sa.width(); ++x) {
            if (pa[x] < 192 || pb[x] < 192) ++inked;
            if (std::abs(int(pa[x]) - int(pb[x])) > 64) ++differing;
        }
    }
    return double(differing) / double(std::max<qint64>(1, inked));
}

}  // namespace pdf_test
