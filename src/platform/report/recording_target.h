#pragma once

#include <QRectF>
#include <QString>
#include <vector>

#include "platform/report/report_page.h"

namespace report {

// What the recording target saw of one drawn item: the tests' view of a rendered report.
struct recorded_item {
    int page = 0;  // 1-based
    item_kind kind = item_kind::text;
    QString name;  // the control that drew it
    QRectF box;    // twips from the paper's top-left corner
    QString text;
    QString family;
    double size = 0;
    bool bold = false;
    bool rtl = true;
    bool checked = false;
    int bars = 0;        // barcodes: number of dark modules
    QRectF text_extent;  // text items: where the laid-out text lies inside the box
};

// Lists every item of every page in drawing order, with where its text lies as the painter
// lays it out (same font, same flags).
std::vector<recorded_item> record(const report_document& doc);

// One line per item ("2 text MFACTOR 305,510 1300x300 «12» Nazli 10 bold"), for failure output.
QString describe(const recorded_item& it);

}  // namespace report
