#pragma once

// Reading PDF files back as a user's tools do: the text layer through poppler's pdftotext, the
// pages as pictures through pdftoppm.

#include <QImage>
#include <QString>
#include <QStringList>

namespace pdf_test {

// The text of the file (default reading-order output); empty when pdftotext fails.
QString pdftotext(const QString& file, const QStringList& options = {});
// One page (1-based) rendered at `dpi`, greyscale; null when pdftoppm fails.
QImage page_image(const QString& file, int page, int dpi);

// The words of a line: runs of letters (with their marks and the zero-width non-joiner) and
// digits, a number's separators included ("1,250,000", "1403/07/05"); blanks and punctuation
// between words are not part of them.
QStringList words_of(const QString& line);
// Every word of `lines` is in `text` exactly as written, in the order of the lines and of the
// words in each line. Reports the first word missing or out of order. The direction marks
// pdftotext puts around each run of the other direction (a number in a Persian line) are its
// own, not the file's: they are left out of the search.
void expect_words_in_order(const QString& text, const QStringList& lines);

// A line of `text` reads as `typed`: the same characters, or the same once poppler's
// direction marks around runs of the other direction are dropped, or (where poppler moves a
// blank or a stop across such a mark) the same line on screen: pasted into a right-to-left or a
// left-to-right paragraph (pdftotext picks the direction from the text it reads) it shows the
// same characters in the same places as the typed line shown right to left.
bool has_line_as_typed(const QString& text, const QString& typed);
// The visual (left-to-right on screen) form of a line in a paragraph of the given direction,
// direction marks dropped.
QString shown(const QString& line, bool right_to_left);

// Of the pixels inked on either page, the share whose grey differs by more than a quarter of the
// range, after both pages are cut to the size they share and softened a little (so that
// anti-aliasing differences do not count).
double differing_share(const QImage& a, const QImage& b);

}  // namespace pdf_test
