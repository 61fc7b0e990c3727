/*
 * Fills the profit print layouts and shows the finished pages in a preview window. Both print
 * functions load a layout, move its design into a run, attach hooks and render, returning the
 * document with the loader's message. The grouped print hands its rows to the run, while the
 * monthly print writes its rows into numbered controls from the start hook. The result then goes
 * to the preview function, which takes it over by value.
 */
#include "reports/profit_layout_print.h"

#include "library/print_fill.h"
#include "library/report_layout_setup.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/core/exact_total.h"
#include "platform/core/money.h"
#include "platform/report/layout_store.h"
#include "platform/report/number_format.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"

using namespace Qt::StringLiterals;

namespace reports {

void preview_printed(QWidget* screen, const QString& layout, printed_profit p) {
    if (!p.message.isEmpty()) active_prompts().notice(screen, p.message);
    auto* v = new report::report_preview(std::move(p.document));
    // Nothing here keeps the pointer, so the window has to free itself when closed.
    v->setAttribute(Qt::WA_DeleteOnClose);
    v->setObjectName(layout);
    show_form(v);
}

printed_profit print_profit(const QString& layout, const db::row_set& rows, const profit_print_texts& texts,
                            const session_state& s) {
    report::loaded_layout loaded = load_print_layout(layout, s);
    // Only the design is moved out; the message stays in `loaded` for the return.
    report::report_run run(std::move(loaded.design));
    start_print_run(run, rows, s);
    // The hook holds `texts` and `s` by reference, which holds good because render() runs before
    // this function returns.
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(u"MDATE1"_s).text = texts.from;
        r.ctl(u"MDATE2"_s).text = texts.to;
        r.ctl(u"MDATE"_s).text = texts.to;
        if (!texts.title.isEmpty()) r.ctl(u"Label11"_s).text = texts.title;
        r.ctl(u"mtabag"_s).text = texts.tabag.isEmpty() ? u"بدون طبقه بندي"_s : texts.tabag;
        r.ctl(u"mgroup"_s).text = texts.group.isEmpty() ? u"بدون گروه بندي"_s : texts.group;
        r.ctl(u"mnum_part"_s).text = texts.part_pattern;
        r.ctl(u"WITH_SANAD"_s).visible = texts.with_sanad;
        // Written last, so a label naming one of the controls above replaces its text; of two with
        // the same name the later one stays.
        for (const auto& [name, text] : texts.labels) r.ctl(name).text = text;
    };
    run.hooks.fetch = [](report::report_run& r) { r.ctl(u"radif"_s).text = QString::number(r.record_number()); };
    run.hooks.format = fill_page_number;
    return {run.render(), loaded.message};
}

printed_profit print_profit_months(const db::row_set& rows, const QString& title, const session_state& s) {
    report::loaded_layout loaded =
        load_print_layout(u"SALE_SOOD_MONTH_REP"_s, s);
    report::report_run run(std::move(loaded.design));
    run.layout_folder = s.layout_print_folder;
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        if (!title.isEmpty()) r.ctl(u"Label11"_s).text = title;
        core::exact_total sums[3];
        const QString amount = u"###,###"_s;
        // Months go by row position: row 0 fills MONTH1C0 to MONTH1C2. With fewer than twelve rows
        // the remaining controls stay as designed.
        for (int m = 1; m <= 12 && m <= rows.record_count(); ++m) {
            const int i = m - 1;
            // The months' columns: C0 profit, C1 cost, C2 sales.
            const QVariant values[3] = {rows.value_at(i, u"col1"_s), rows.value_at(i, u"col2"_s),
                                        rows.value_at(i, u"col3"_s)};
            // The year's totals add the months as printed (an empty field counts nothing), so
            // that the total row is the sum of the figures above it.
            for (int k = 0; k < 3; ++k) {
                const QString printed = report::format_value(values[k], amount);
                r.ctl(u"MONTH%1C%2"_s.arg(m).arg(k)).text = printed;
                if (!printed.trimmed().isEmpty()) sums[k].add_text(printed);
            }
            const QString darcad = rows.text_at(i, u"darcad"_s);
            r.ctl(u"darcad%1"_s.arg(m)).text = darcad == u"0"_s ? QString() : darcad;
        }
        for (int k = 0; k < 3; ++k)
            r.ctl(u"SUM_C%1"_s.arg(k)).text = report::format_value(QVariant(sums[k].decimal_text()), amount);
        // The year's margin from the year's profit and sales (not an average of the months), to
        // two decimals with a half to the even digit; 0 without sales.
        __int128 hundredths = 0;
        // Testing for zero first keeps the division from a zero divisor, and a failed division
        // also gives 0. Both sums have the same scale, so it cancels out: profit 1 on sales 32
        // gives 10000 / 32 = 312.5, to the even digit 312, printed as 3.12.
        if (sums[2].is_zero() ||
            !core::detail::divide_wide(sums[0].units() * 10000, sums[2].units(), core::rounding::half_even, hundredths))
            hundredths = 0;
        r.ctl(u"darcad_sum"_s).text = core::detail::format_fixed(hundredths, 2, -1, false);
    };
    run.hooks.format = fill_page_number;
    return {run.render(), loaded.message};
}

}  // namespace reports
