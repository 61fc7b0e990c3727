/*
 * Flattens a rendered report into plain records that can be compared or printed without painting
 * anything. record() walks the pages in order and copies each item, measuring texts on the way,
 * and describe() turns one such record into a line.
 */
#include "platform/report/recording_target.h"

#include <QFontMetricsF>

#include "platform/report/page_painter.h"

namespace report {

std::vector<recorded_item> record(const report_document& doc) {
    std::vector<recorded_item> out;
    int page_no = 0;
    for (const auto& page : doc.pages) {
        ++page_no;
        for (const auto& it : page.items) {
            recorded_item r;
            r.page = page_no;
            r.kind = it.kind;
            r.name = it.name;
            r.box = it.box;
            r.text = it.text;
            r.family = it.family;
            r.size = it.size;
            r.bold = it.bold;
            r.rtl = it.rtl;
            r.checked = it.checked;
            r.bars = int(it.bars.size());
            if (it.kind == item_kind::text) {
                // Other kinds keep the default null rectangle. The extent can reach past the box
                // when the text doesn't fit.
                QFontMetricsF fm(item_font(it));
                r.text_extent = fm.boundingRect(it.box, item_text_flags(it), it.text);
            }
            out.push_back(std::move(r));
        }
    }
    return out;
}

QString describe(const recorded_item& it) {
    // Indexed by the numeric value of item_kind, so the order must match that enum and a new kind
    // needs an entry here.
    static const char* kinds[] = {"text", "rectangle", "line", "picture", "check_box", "barcode"};
    return QStringLiteral("%1 %2 %3 %4,%5 %6x%7 «%8» %9 %10%11")
        .arg(it.page)
        .arg(QString::fromLatin1(kinds[int(it.kind)]))
        .arg(it.name)
        .arg(it.box.left())
        .arg(it.box.top())
        .arg(it.box.width())
        .arg(it.box.height())
        .arg(it.text)
        .arg(it.family)
        .arg(it.size)
        .arg(it.bold ? QStringLiteral(" bold") : QString());
}

}  // namespace report
