/*
 * Prints three lists, each from the screen that shows it. `declare_unsettled_layouts` registers a
 * callback for each layout; the callback gets the rows, from the grid or from the screen itself,
 * and hands them to `show_list`. That reads the heading texts from the screen's widgets by object
 * name, has `print_unsettled` render the document and opens it in a preview. Screen and printing
 * are tied only by these names, so a renamed widget loses its text or its rows without any error.
 */
#include "accounting/unsettled_printing.h"

#include <QCheckBox>

#include "library/report_layout_setup.h"
#include "accounting/sale_hasab_settlement.h"
#include "library/print_fill.h"
#include "library/print_layouts.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"

using namespace Qt::StringLiterals;

namespace accounting {

printed_list print_unsettled(const QString& layout, const db::row_set& rows, const unsettled_print_texts& t,
                             const session_state& s) {
    report::loaded_layout loaded = load_print_layout(layout, s);
    report::report_run run(std::move(loaded.design));
    start_print_run(run, rows, s);
    // Captures `t` and `s` by reference, which holds because `render` is called before this
    // function returns; the run must not be kept beyond it.
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(u"MDATE1"_s).text = t.date;
        // An empty title leaves the label as the layout has it, whereas an empty person or agent
        // below is replaced by the wording for all of them.
        if (!t.title.isEmpty()) r.ctl(u"Label11"_s).text = t.title;
        r.ctl(u"WITH_SANAD"_s).visible = t.with_sanad;
        r.ctl(u"person_name"_s).text = t.person.isEmpty() ? u"كليه خريداران"_s : t.person;
        r.ctl(u"person_sale_name"_s).text = t.agent.isEmpty() ? u"كليه نماينده ها"_s : t.agent;
    };
    run.hooks.fetch = [](report::report_run& r) { r.ctl(u"radif"_s).text = QString::number(r.record_number()); };
    run.hooks.format = fill_page_number;
    // Only `design` was moved out of `loaded`, so its message can still be returned.
    return {run.render(), loaded.message};
}

namespace {

// Tries a date field first, then a combo. A screen without a widget of that name gives empty text,
// which for person and agent prints as all of them.
QString text_of(QWidget* screen, const QString& name) {
    if (auto* d = screen->findChild<widgets::jalali_date_edit*>(name)) return d->date_text();
    if (auto* c = screen->findChild<widgets::lookup_combo*>(name)) return c->currentText().trimmed();
    return {};
}

void show_list(QWidget* screen, const QString& layout, const QString& code, const db::row_set& rows) {
    // An empty list ends here quietly, with neither a notice nor a preview.
    if (!screen || rows.record_count() == 0) return;
    guarded(screen, layout, [&] {
        session_state& s = current_session();
        unsettled_print_texts t;
        t.date = text_of(screen, u"mdate1"_s);
        t.person = text_of(screen, u"person_list"_s);
        t.agent = text_of(screen, u"person_sale_list"_s);
        if (auto* b = screen->findChild<QCheckBox*>(u"with_sanad"_s)) t.with_sanad = b->isChecked();
        // Without a connection the title stays empty and the heading keeps only its fixed words.
        const QString title = s.conn ? get_report_title(*s.conn, s.company, code) : QString();
        t.title = u" گزارش "_s + title;
        printed_list p = print_unsettled(layout, rows, t, s);
        p.document.title = u" گزارش چاپي "_s + title + u" & فروش "_s;
        if (!p.message.isEmpty()) active_prompts().notice(screen, p.message);
        // The preview has no parent and deletes itself when closed, so nothing here may hold on to
        // it after `show_form`.
        auto* v = new report::report_preview(std::move(p.document));
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->setObjectName(layout);
        show_form(v);
    });
}

// The result points at the grid's own rows, not a copy, so it must be used before the grid
// changes. Null without a screen, a grid of that name or any rows, and the callbacks then print
// nothing.
const db::row_set* shown_rows(QWidget* screen) {
    auto* g = screen ? screen->findChild<widgets::data_grid*>(u"SSDBGrid1"_s) : nullptr;
    return g && g->row_count() > 0 ? &g->source() : nullptr;
}

}  // namespace

void declare_unsettled_layouts() {
    print_layouts::add({u"sale_HASAB_FACTOR_REP"_s,
                        [](QWidget* w) {
                            if (const db::row_set* r = shown_rows(w))
                                show_list(w, u"sale_HASAB_FACTOR_REP"_s, u"sale_HASAB_FACTOR"_s, printed_invoice_rows(*r));
                        },
                        u"sale_hasab_factor"_s, u"SSDBGrid1"_s});
    print_layouts::add({u"sale_hasab_return_REP"_s,
                        [](QWidget* w) {
                            if (const db::row_set* r = shown_rows(w))
                                show_list(w, u"sale_hasab_return_REP"_s, u"sale_hasab_return"_s, printed_return_rows(*r));
                        },
                        u"sale_hasab_return"_s, u"SSDBGrid1"_s});
    // This list takes its rows from the screen's `work_rows`, not from the grid, so it needs the
    // actual screen type; for another widget the cast gives null and nothing is printed.
    print_layouts::add({u"sale_hasab_money_ok_REP"_s,
                        [](QWidget* w) {
                            auto* screen = qobject_cast<sale_hasab_money_ok*>(w);
                            if (screen) show_list(w, u"sale_hasab_money_ok_REP"_s, u"sale_hasab_money_ok"_s, screen->work_rows());
                        },
                        u"sale_hasab_money_ok"_s, u"SSDBGrid1"_s});
}

}  // namespace accounting
