#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "platform/db/row_set.h"
#include "platform/report/report_page.h"

class QWidget;
struct session_state;

// The printed layouts of the profit screens and of the lists printed like them: the grouped rows
// of a screen (its grid's rows in the grid's current sort and filter) with the period in the page
// header and the page and running sums of sales, cost and profit in the page footer; the monthly
// comparison as one page holding the twelve months and their sums. They stand on the report
// engine alone, so that any area's screens print through them.
namespace reports {

struct profit_print_texts {
    QString from, to;  // MDATE1, MDATE2
    QString title;     // Label11; empty: as designed
    // The item layout's filters: class, group and code pattern as typed.
    QString tabag, group, part_pattern;
    bool with_sanad = false;  // WITH_SANAD shows (the suppliers' list with notes)
    // Further header controls and their texts (a screen's own filters).
    std::vector<std::pair<QString, QString>> labels;
};

struct printed_profit {
    report::report_document document;
    QString message;  // a notice when the user's copy of the layout could not be read
};

printed_profit print_profit(const QString& layout, const db::row_set& rows, const profit_print_texts& texts,
                            const session_state& s);
// The monthly layout from the screen's twelve rows (darcad, col1 profit, col2 cost, col3 sales):
// MONTHmC0 profit, MONTHmC1 cost, MONTHmC2 sales, darcadm the margin as shown (empty for 0),
// and the sums SUM_C0, SUM_C1, SUM_C2 of the printed values.
// `title`: Label11, empty: as designed.
printed_profit print_profit_months(const db::row_set& rows, const QString& title, const session_state& s);

// Shows a printed layout in the preview (and the notice of an unreadable user copy).
void preview_printed(QWidget* screen, const QString& layout, printed_profit p);

}  // namespace reports
