/*
 * Runs poppler's command-line tools on a PDF and judges what they give back. Extracted text is
 * checked word by word in expect_words_in_order, with the words cut out by words_of, or line by
 * line in has_line_as_typed, which falls back on the on-screen form that shown gets from ICU. Page
 * pictures go from page_image to differing_share, which blurs both before comparing. A failed tool
 * yields an empty text or a null image, and differing_share takes a null image as wholly
 * different.
 */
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

// A program that cannot start, runs past 60 seconds, crashes or exits with a code other than 0
// gives empty bytes, just as one that printed nothing.
QByteArray run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

// Embeddings and overrides, the two single marks, and the isolates. The zero-width non-joiner
// U+200C is not among them, as words_of counts it as part of a word.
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
            // Only pixels inside the picture are averaged, 4 in a corner against 9 in the middle,
            // so borders do not darken. A lone black pixel on white becomes 2040 / 9 = 226, too
            // light to count as ink in differing_share.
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
    // The picture is read into memory here, before dir goes and takes the file with it.
    return QImage(base + QStringLiteral(".pgm"));
}

QStringList words_of(const QString& line) {
    QStringList out;
    QString word;
    // Takes an index because a separator is judged by its neighbours: in "1,250." the comma stands
    // between digits and stays, while the stop has no digit after it and ends the word.
    auto in_word = [&](qsizetype i) {
        const QChar c = line[i];
        if (c.isLetterOrNumber() || c.isMark() || c.unicode() == 0x200c) return true;
        // Separators inside a number stay with it: 1,250,000 and 1403/07/05 are one word each.
        const bool digit_before = i > 0 && line[i - 1].isDigit();
        const bool digit_after = i + 1 < line.size() && line[i + 1].isDigit();
        return digit_before && digit_after && (c == u',' || c == u'/' || c == u'.' || c == u'\x066b' || c == u'\x066c');
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (in_word(i)) {
            word += line[i];
        } else if (!word.isEmpty()) {
            out << word;
            word.clear();
        }
    }
    if (!word.isEmpty()) out << word;
    return out;
}

void expect_words_in_order(const QString& with_marks, const QStringList& lines) {
    const QString text = without_marks(with_marks);
    qsizetype from = 0;
    for (const QString& line : lines) {
        for (const QString& word : words_of(line)) {
            const qsizetype at = text.indexOf(word, from);
            if (at < 0) {
                ADD_FAILURE() << "word «" << word.toStdString() << "» of «" << line.toStdString()
                              << (text.contains(word) ? "» is out of order" : "» is missing") << "\n"
                              << text.toStdString();
                return;
            }
            // Going on from the end of the match makes a repeated word need a second place, and
            // carries the order from line to line.
            from = at + word.size();
        }
    }
}

QString shown(const QString& line, bool right_to_left) {
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_open();
    ubidi_setPara(bidi, reinterpret_cast<const UChar*>(line.utf16()), int32_t(line.size()),
                  right_to_left ? UBIDI_RTL : UBIDI_LTR, nullptr, &status);
    std::vector<UChar> out(size_t(line.size()) * 2 + 4);
    const int32_t n = ubidi_writeReordered(bidi, out.data(), int32_t(out.size()), UBIDI_REMOVE_BIDI_CONTROLS, &status);
    ubidi_close(bidi);
    if (U_FAILURE(status)) return {};
    return QString(reinterpret_cast<const QChar*>(out.data()), n);
}

bool has_line_as_typed(const QString& text, const QString& typed) {
    const QString typed_shown = shown(typed, true);
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\n\f]")))) {
        if (line == typed || without_marks(line) == typed) return true;
        // shown also gives an empty text when ICU fails, so an empty typed_shown must match
        // nothing here.
        if (!typed_shown.isEmpty() && (shown(line, true) == typed_shown || shown(line, false) == typed_shown))
            return true;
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
            // A difference above 64 puts the darker pixel at 190 or less, under the ink limit of
            // 192, so a differing pixel is inked too and the share stays within 0 and 1.
            if (std::abs(int(pa[x]) - int(pb[x])) > 64) ++differing;
        }
    }
    return double(differing) / double(std::max<qint64>(1, inked));
}

}  // namespace pdf_test
