/*
 * Looks up papers by their printer code and works out the page size of a layout in twips.
 * page_size takes a custom paper as it is and otherwise gets the size from paper_size, turned to
 * the wanted orientation. A row's place in the table is its key, so inserting or removing a row
 * would shift the codes of those after it.
 */
#include "platform/report/paper_sizes.h"

#include <array>

namespace report {

namespace {

// Sizes are kept in the unit each paper is defined in; `mm` tells millimetres from inches.
struct paper {
    const char* description;
    double w, h;
    bool mm;
};

// Index = code - 1.
const std::array<paper, 41> papers{{
    {"Letter, 8 1/2 x 11 in", 8.5, 11, false},
    {"Letter Small, 8 1/2 x 11 in", 8.5, 11, false},
    {"Tabloid, 11 x 17 in", 11, 17, false},
    {"Ledger, 17 x 11 in", 17, 11, false},
    {"Legal, 8 1/2 x 14 in", 8.5, 14, false},
    {"Statement, 5 1/2 x 8 1/2 in", 5.5, 8.5, false},
    {"Executive, 7 1/4 x 10 1/2 in", 7.25, 10.5, false},
    {"A3, 297 x 420 mm", 297, 420, true},
    {"A4, 210 x 297 mm", 210, 297, true},
    {"A4 Small, 210 x 297 mm", 210, 297, true},
    {"A5, 148 x 210 mm", 148, 210, true},
    {"B4 (JIS), 250 x 354 mm", 250, 354, true},
    {"B5 (JIS), 182 x 257 mm", 182, 257, true},
    {"Folio, 8 1/2 x 13 in", 8.5, 13, false},
    {"Quarto, 215 x 275 mm", 215, 275, true},
    {"10 x 14 in", 10, 14, false},
    {"11 x 17 in", 11, 17, false},
    {"Note, 8 1/2 x 11 in", 8.5, 11, false},
    {"Envelope #9, 3 7/8 x 8 7/8 in", 3.875, 8.875, false},
    {"Envelope #10, 4 1/8 x 9 1/2 in", 4.125, 9.5, false},
    {"Envelope #11, 4 1/2 x 10 3/8 in", 4.5, 10.375, false},
    {"Envelope #12, 4 3/4 x 11 in", 4.75, 11, false},
    {"Envelope #14, 5 x 11 1/2 in", 5, 11.5, false},
    {"C size sheet, 17 x 22 in", 17, 22, false},
    {"D size sheet, 22 x 34 in", 22, 34, false},
    {"E size sheet, 34 x 44 in", 34, 44, false},
    {"Envelope DL, 110 x 220 mm", 110, 220, true},
    {"Envelope C5, 162 x 229 mm", 162, 229, true},
    {"Envelope C3, 324 x 458 mm", 324, 458, true},
    {"Envelope C4, 229 x 324 mm", 229, 324, true},
    {"Envelope C6, 114 x 162 mm", 114, 162, true},
    {"Envelope C65, 114 x 229 mm", 114, 229, true},
    {"Envelope B4, 250 x 353 mm", 250, 353, true},
    {"Envelope B5, 176 x 250 mm", 176, 250, true},
    {"Envelope B6, 176 x 125 mm", 176, 125, true},
    {"Envelope Italy, 110 x 230 mm", 110, 230, true},
    {"Envelope Monarch, 3 7/8 x 7 1/2 in", 3.875, 7.5, false},
    {"6 3/4 Envelope, 3 5/8 x 6 1/2 in", 3.625, 6.5, false},
    {"US Std Fanfold, 14 7/8 x 11 in", 14.875, 11, false},
    {"German Std Fanfold, 8 1/2 x 12 in", 8.5, 12, false},
    {"German Legal Fanfold, 8 1/2 x 13 in", 8.5, 13, false},
}};

}  // namespace

// Codes run from 1 to this count without gaps, so a caller can list them in a loop.
int paper_code_count() {
    return int(papers.size());
}

QString paper_description(int code) {
    if (code < 1 || code > int(papers.size())) return {};
    return QString::fromLatin1(papers[code - 1].description);
}

QSizeF paper_size(int code) {
    // Code 9 is the A4 row. paper_description differs: it returns an empty text for such a code.
    if (code < 1 || code > int(papers.size())) code = 9;
    const paper& p = papers[code - 1];
    double f = p.mm ? twips_per_mm : twips_per_inch;
    // Rounded to whole twips: A4 is 210 x 297 mm, or 11905.5 x 16837.8, and becomes 11906 x 16838.
    return {qRound(p.w * f) * 1.0, qRound(p.h * f) * 1.0};
}

QSizeF page_size(const page_settings& p) {
    QSizeF s;
    // Both sides must be positive; otherwise the code is looked up like any other, with A4 for one
    // outside the table. A custom paper returns before the orientation is considered.
    if (p.paper == page_settings::paper_custom && p.paper_width > 0 && p.paper_height > 0)
        return QSizeF(p.paper_width, p.paper_height);  // a custom paper is taken as given
    s = paper_size(p.paper);
    // Only 1 means portrait; any other value is landscape.
    bool landscape = p.orientation != 1;
    // Turned only when its shape disagrees, because some rows are wide as listed: Ledger, 17 x 11
    // in, stays as it is for landscape and becomes 11 x 17 for portrait. Swapping the sides
    // unconditionally for landscape would stand it upright.
    if (landscape != (s.width() > s.height())) s.transpose();
    return s;
}

}  // namespace report
