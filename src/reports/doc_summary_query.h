#pragma once

#include <QList>
#include <QString>

#include "platform/db/row_set.h"
#include "reports/report_filter.h"
#include "reports/report_period.h"

namespace db {
class connection;
}

// The document summaries of both sides: one row per final invoice (or return) of a company in a
// period with its money totals, the totals, the additions and deductions of one document, and
// the checks that serials, dates and printed numbers run in order.
namespace reports {

struct summary_filters {
    report_side side = report_side::sale;  // sales invoices (1; returns 5, 7) or purchases (2; returns 6, 8)
    QString date_from, date_to;
    QString person, agent, stock;  // picked codes
    bool batel = false;            // cancelled documents instead of valid ones
    bool returns = false;          // the side's returns instead of its invoices
    bool with_arzesh = false, without_arzesh = false;
    bool rasmi = false, not_rasmi = false;
    bool with_tax = false, without_tax = false;
    QString tasviyeh, taxid, inp, inty;
};

report_filter sale_summary_condition(const summary_filters& f, int company);

// The six totals (decimal texts) in the order of the grid: sum_amount_f, sum_sayer, sum_arzesh,
// sum_takhfif_s, sum_takhfif, sum_amount; negated for returns.
struct summary_totals {
    QString amount_f, sayer, arzesh, takhfif_s, takhfif, amount;
};

// The rows in serial order, with their totals (added up as the rows are made). A document whose
// centre, buyer or warehouse has no row is still listed, with empty names.
struct summary_result {
    db::row_set rows;
    summary_totals totals;
};
summary_result run_sale_summary(db::connection& c, int company, const summary_filters& f);

// A summary read a page at a time: its first `rows` rows with the totals and the count of every
// row, then the rows after those read (`summary_after`), in the same order with the same names
// as the whole summary.
inline constexpr int summary_page_rows = 500;
struct summary_page {
    db::row_set rows;
    summary_totals totals;
    qint64 count = 0;
};
summary_page summary_first_page(db::connection& c, int company, const summary_filters& f,
                                int rows = summary_page_rows);
// Where the rows read so far end: the serial of the last one, how many of the last rows hold
// that serial, and how many rows were read in all.
struct summary_place {
    QVariant serial;
    int of_serial = 0;
    int read = 0;
    void passed(const db::row_set& page);  // the next rows read, in their order
};
// `count` rows (count < 0: every one) after `place`.
db::row_set summary_after(db::connection& c, int company, const summary_filters& f, const summary_place& place,
                          int count);

// The additions and deductions of the document `serial` of one of `kinds` (kinds that share one
// run of serials): `amount`, `name`, `serial`, `tik`.
db::row_set document_additions(db::connection& c, int company, qint64 serial, const QList<int>& kinds);

// The order checks: from row `from` to the end, each row against the one before it.
enum class order_check { serial, date, factor };
struct order_fault {
    int row = -1;     // the first row at fault; -1 when none
    QString message;  // the fault message, or the all-clear message
};
order_fault check_order(const db::row_set& rows, int from, order_check kind);

}  // namespace reports
