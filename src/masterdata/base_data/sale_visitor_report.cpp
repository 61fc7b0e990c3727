#include "masterdata/base_data/sale_visitor_report.h"

#include <QImage>

#include "library/report_layout_setup.h"
#include "platform/report/layout_store.h"
#include "library/print_fill.h"
#include "platform/report/report_run.h"

namespace masterdata::base_data {

namespace {

const QString layout_name = QStringLiteral("SALE_VISITOR_REP");

}  // namespace

report::layout sale_visitor_rep_layout() {
    return report::builtin_layout(layout_name);
}

printed_visitors print_sale_visitor_list(const db::row_set& rows, const session_state& s) {
    report::loaded_layout loaded =
        load_print_layout(layout_name, s);
    report::report_run run(std::move(loaded.design));
    run.layout_folder = s.layout_print_folder;
    db::row_set copy = rows.clone();
    copy.move_first();
    run.set_data(copy);
    run.hooks.start = [&s](report::report_run& r) { fill_company_header(r, s); };
    run.hooks.fetch = [](report::report_run& r) {
        r.ctl(QStringLiteral("radif")).text = QString::number(r.record_number());
    };
    run.hooks.format = fill_page_number;
    return {run.render(), loaded.message};
}

}  // namespace masterdata::base_data
