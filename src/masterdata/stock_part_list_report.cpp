/*
 * Builds the printed item list in one pass: it loads the layout, gives the run a copy of the
 * caller's rows, fills controls through hooks and returns the rendered document.
 */
#include "masterdata/stock_part_list_report.h"

#include "library/report_layout_setup.h"
#include "platform/report/layout_store.h"
#include "library/print_fill.h"
#include "platform/report/report_run.h"

namespace masterdata {

namespace {

// Shared by the built-in design and the print-time load, so both refer to one layout.
const QString layout_name = QStringLiteral("STOCK_PART1_REP");

}  // namespace

report::layout stock_part1_rep_layout() {
    return report::builtin_layout(layout_name);
}

printed_list print_stock_part_list(const db::row_set& rows, const session_state& s, const QString& remark) {
    report::loaded_layout loaded =
        load_print_layout(layout_name, s);
    // Only the design is moved out; loaded.message is still read at the return.
    report::report_run run(std::move(loaded.design));
    run.layout_folder = s.layout_print_folder;
    // Printing takes the rows, order and filter shown; the grid's own row set is left alone.
    db::row_set copy = rows.clone();
    copy.move_first();
    run.set_data(copy);
    // Captures by reference, which holds because render() runs before this function returns.
    run.hooks.start = [&s, &remark](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(QStringLiteral("Text1")).text = remark;
    };
    // The row number comes from the run's counter, not from a column; without a current record,
    // field329 is left untouched.
    run.hooks.fetch = [](report::report_run& r) {
        r.ctl(QStringLiteral("radif")).text = QString::number(r.record_number());
        if (const db::row_set* rec = r.record())
            r.ctl(QStringLiteral("field329")).text = rec->text(QStringLiteral("name"));
    };
    run.hooks.format = fill_page_number;
    return {run.render(), loaded.message};
}

}  // namespace masterdata
