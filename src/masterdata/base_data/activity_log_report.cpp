#include "masterdata/base_data/activity_log_report.h"

#include "library/print_fill.h"
#include "library/report_layout_setup.h"
#include "library/report_setup_rules.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_run.h"

namespace masterdata::base_data {

QString activity_log_layout(log_side side) {
    return side == log_side::sale ? QStringLiteral("SALE_CARBAR_CONTROL_REP") : QStringLiteral("kharid_CARBAR_CONTROL_REP");
}

printed_activity_log print_activity_log(log_side side, const activity_log_print& what, const session_state& s) {
    const QString name = activity_log_layout(side);
    report::loaded_layout loaded = load_print_layout(name, s);
    report::layout& l = loaded.design;
    l.title = side == log_side::sale ? QStringLiteral(" كنترل كاربران سيستم فروش") : QStringLiteral(" كنترل كاربران سيستم خريد");
    report::report_run run(std::move(l));
    run.layout_folder = s.layout_print_folder;
    db::row_set copy = what.rows.clone();
    copy.move_first();
    run.set_data(copy);
    run.hooks.start = [&s, &what](report::report_run& r) {
        fill_company_header(r, s);
        for (const auto& [control, text] : {std::pair{QStringLiteral("mdate1"), what.from},
                                            std::pair{QStringLiteral("mdate2"), what.to},
                                            std::pair{QStringLiteral("mcarbar"), what.user.trimmed()}})
            if (r.has_control(control)) r.ctl(control).text = text;
    };
    run.hooks.fetch = [](report::report_run& r) {
        if (r.has_control(QStringLiteral("radif"))) r.ctl(QStringLiteral("radif")).text = QString::number(r.record_number());
    };
    run.hooks.format = fill_page_number;
    return {run.render(), loaded.message};
}

}  // namespace masterdata::base_data
