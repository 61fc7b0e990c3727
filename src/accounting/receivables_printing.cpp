/*
 * Prints the lists of the receivables screens through stored layouts. A table ties each layout to
 * the grid whose rows it prints, and `declare_receivables_layouts` registers one print action per
 * table row. Such an action finds the grid on the screen by object name, renders a copy of its
 * rows with hooks that fill the header, line numbers and ledger sides, and opens the result in a
 * preview. Dates, names and boxes are also found by object name, so renaming a control on a screen
 * empties its cell in print.
 */
#include "accounting/receivables_printing.h"

#include <QCheckBox>
#include <algorithm>
#include <vector>

#include "library/report_layout_setup.h"
#include "library/print_fill.h"
#include "library/print_layouts.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

// One printable list. Another list needs a row in the table below; special dates or grids are
// chosen by layout name in `render_receivables_layout`.
struct receivable_layout {
    QString layout;
    QString screen;     // the screen that prints it alone; empty when a print rule picks it by tab
    int grid;           // the grid whose rows it prints
    QString title_key;  // the report title's key; empty: the layout's own title
    bool counted;       // the detail's `radif` is a running number
};

// Built at the first call and never changed afterwards, so the pointers handed out by
// `find_receivable_layout` stay valid.
const std::vector<receivable_layout>& receivable_layouts() {
    static const std::vector<receivable_layout> list = {
        {u"sale_HASAB_debit_REP"_s, {}, 1, u"sale_HASAB_debit"_s, true},
        {u"sale_HASAB_debit1_REP"_s, {}, 2, u"sale_HASAB_debit"_s, true},
        {u"sale_taraz_tafkik_rep"_s, {}, 5, {}, true},
        {u"sale_hasab_sorat1_rep"_s, {}, 4, u"sale_hasab_sorat"_s, false},
        {u"sale_hasab_sorat_rep"_s, {}, 2, u"sale_hasab_sorat"_s, true},
        {u"sale_hasab_sorat2_rep"_s, {}, 5, u"sale_hasab_sorat"_s, false},
        {u"sale_hasab_PERSON_rep"_s, u"sale_hasab_person"_s, 1, u"sale_hasab_PERSON"_s, true},
        {u"sale_HASAB_debit_dollar_REP"_s, u"sale_hasab_debit_dollar"_s, 1, u"sale_hasab_debit_dollar"_s, true},
        {u"kharid_HASAB_CREDIT_dollar_REP"_s, u"kharid_hasab_credit_dollar"_s, 1, u"kharid_hasab_credit_dollar"_s, true},
    };
    return list;
}

// Letter case is ignored, since the names are written in mixed case. Null means the layout is not
// in the table.
const receivable_layout* find_receivable_layout(const QString& layout) {
    for (const receivable_layout& s : receivable_layouts())
        if (s.layout.compare(layout, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

// Empty when the screen has no such date box, so a layout may ask for a date its screen does not
// offer.
QString date_text(QWidget* screen, const QString& name) {
    auto* d = screen->findChild<widgets::jalali_date_edit*>(name);
    return d ? d->date_text() : QString();
}

bool ticked(QWidget* screen, const QString& name) {
    auto* b = screen->findChild<QCheckBox*>(name);
    return b && b->isChecked();
}

// A column of the current row of a grid of the screen, trimmed.
QString current_text(QWidget* screen, int grid, const QString& column) {
    // Without the grid the row is −1 and the next test ends the method. A bound but empty list
    // gives row 0, which is not below a count of 0, so it returns empty text too.
    auto* g = screen->findChild<widgets::data_grid*>(u"SSDBGrid%1"_s.arg(grid));
    // A list just bound stands on its first row.
    const int row = g ? std::max(g->current_row(), 0) : -1;
    if (!g || !g->bound() || row >= g->source().record_count()) return {};
    return g->source().value_at(row, column).toString().trimmed();
}

// The preview's caption: " گزارش چاپي ", the report title and the side the list belongs to.
QString preview_caption(const session_state& s, const receivable_layout& entry) {
    if (entry.title_key.isEmpty()) return u" گزارش چاپي "_s + u" گزارش ريز اسناد "_s + u" & حسابداري مالي "_s;
    const QString title = s.conn ? get_report_title(*s.conn, s.company, entry.title_key) : QString();
    // The side is read from the layout's name: `kharid_HASAB_CREDIT_dollar_REP` is captioned as
    // purchases, every other layout as sales.
    const bool purchase = entry.layout.startsWith(u"kharid"_s, Qt::CaseInsensitive);
    // The buyers' statement names its side without a trailing blank.
    if (entry.title_key == u"sale_hasab_sorat"_s) return u" گزارش چاپي "_s + title + u" & فروش"_s;
    return u" گزارش چاپي "_s + title + (purchase ? u" & خريد "_s : u" & فروش "_s);
}

// Names the heavier side: debit 500 against credit 300 gives the debit word, the reverse gives the
// credit word, and equal sums give empty text.
QString side(double debit, double credit) { return debit > credit ? u"بد"_s : debit < credit ? u"بس"_s : QString(); }

// The ledger layout's side texts under the page and report totals. A line is counted once it
// is placed: the record fetched when a page overflows belongs to the next page.
struct ledger_sides {
    // The page sums restart at each page footer, while the other two grow through the whole
    // report.
    double page_debit = 0, page_credit = 0, debit = 0, credit = 0;
    // The record fetched last, held back until it is known to be on a page.
    double pending_debit = 0, pending_credit = 0;
    bool pending = false;
    // Moves the held line into the sums. Clearing the flag makes a second call harmless, so a line
    // is counted once even when both hooks call this.
    void commit() {
        if (!pending) return;
        page_debit += pending_debit;
        page_credit += pending_credit;
        debit += pending_debit;
        credit += pending_credit;
        pending = false;
    }
};

}  // namespace

// Returns an empty document for an unknown layout or a missing screen. `message`, when given,
// receives the text that came with loading the layout, so the caller can show it.
report::report_document render_receivables_layout(QWidget* screen, const QString& layout, QString* message) {
    session_state& s = current_session();
    const receivable_layout* entry = find_receivable_layout(layout);
    if (!entry || !screen) return {};
    report::loaded_layout loaded = load_print_layout(entry->layout, s);
    if (message) *message = loaded.message;
    report::report_run run(std::move(loaded.design));
    run.layout_folder = s.layout_print_folder;
    auto* g = screen->findChild<widgets::data_grid*>(u"SSDBGrid%1"_s.arg(entry->grid));
    // The run moves through a clone, so printing does not shift the position of the grid's own
    // rows. A missing or unbound grid prints as an empty list.
    db::row_set copy = g && g->bound() ? g->source().clone() : db::row_set();
    copy.move_first();
    run.set_data(copy);
    const QString title =
        entry->title_key.isEmpty() ? QString() : u" گزارش "_s + (s.conn ? get_report_title(*s.conn, s.company, entry->title_key) : QString());
    // These two layouts take their date from the second date box. The table's spelling is
    // compared, so the case used by the caller does not matter.
    const bool second_date = entry->layout == u"sale_HASAB_debit1_REP"_s || entry->layout == u"sale_taraz_tafkik_rep"_s;
    const QString date = date_text(screen, second_date ? u"mdate2"_s : u"mdate1"_s);
    const QString person_name = current_text(screen, entry->layout == u"sale_taraz_tafkik_rep"_s ? 2 : 1, u"person_name"_s);
    const QString person = current_text(screen, 1, u"person"_s);
    const bool with_sanad = ticked(screen, u"with_sanad"_s);
    // The hooks refer to local variables of this function, which is sound only because `render`
    // runs before it returns.
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        // Cells that a layout lacks are skipped, so one list of assignments serves all the
        // layouts.
        auto set = [&](const QString& cell, const QString& text) {
            if (r.has_control(cell)) r.ctl(cell).text = text;
        };
        if (!title.isEmpty()) set(u"Label11"_s, title);
        set(u"MDATE1"_s, date);
        set(u"MDATE2"_s, date_text(screen, u"mdate2"_s));
        set(u"mtaf1"_s, person_name);
        set(u"mtaf2"_s, date);
        set(u"person_name"_s, person_name);
        set(u"person_code"_s, person);
        if (r.has_control(u"WITH_SANAD"_s)) r.ctl(u"WITH_SANAD"_s).visible = with_sanad;
    };
    ledger_sides sides;
    // Either side field marks the ledger layout; the others skip the debit and credit sums.
    const bool ledger = run.has_control(u"Field349"_s) || run.has_control(u"Field350"_s);
    const bool counted = entry->counted;
    run.hooks.fetch = [&sides, ledger, counted](report::report_run& r) {
        if (counted && r.has_control(u"radif"_s)) r.ctl(u"radif"_s).text = QString::number(r.record_number());
        if (!ledger) return;
        // A new fetch means the previous line was placed, so that one is counted first. With debit
        // 100, credit 40 and debit 70, where the third overflows, the footer compares 100 with 40;
        // the 70 falls to the next page, and the report ends at 170 against 40.
        sides.commit();
        if (const db::row_set* row = r.record()) {
            sides.pending_debit = row->value(u"debit"_s).toString().toDouble();
            sides.pending_credit = row->value(u"credit"_s).toString().toDouble();
            sides.pending = true;
        }
    };
    // Called for each section, but the side texts belong to the page footer alone.
    run.hooks.format = [&sides, ledger](report::report_run& r, const report::section& sec) {
        fill_page_number(r, sec);
        if (!ledger || sec.kind != report::section_kind::page_footer) return;
        // At the last page the last line was placed; on an overflow it waits for the next page.
        if (r.record_number() == 0) sides.commit();
        if (r.has_control(u"Field349"_s)) r.ctl(u"Field349"_s).text = side(sides.page_debit, sides.page_credit);
        if (r.has_control(u"Field350"_s)) r.ctl(u"Field350"_s).text = side(sides.debit, sides.credit);
        // Reset only after the footer's texts are written; the report sums are carried on.
        sides.page_debit = sides.page_credit = 0;
    };
    return run.render();
}

void declare_receivables_layouts() {
    for (const receivable_layout& entry : receivable_layouts()) {
        const QString layout = entry.layout;
        const int grid = entry.grid;
        // Captures the name and grid number by value, because the action is kept and runs long
        // after this loop.
        auto show = [layout, grid](QWidget* screen) {
            if (!screen) return;
            auto* g = screen->findChild<widgets::data_grid*>(u"SSDBGrid%1"_s.arg(grid));
            // Without rows no preview is opened.
            if (!g || !g->bound() || g->row_count() == 0) return;
            guarded(screen, layout, [&] {
                QString message;
                report::report_document doc = render_receivables_layout(screen, layout, &message);
                if (const receivable_layout* entry = find_receivable_layout(layout)) doc.title = preview_caption(current_session(), *entry);
                if (!message.isEmpty()) active_prompts().notice(screen, message);
                auto* preview = new report::report_preview(std::move(doc));
                // The preview has no owner here, so it deletes itself when closed.
                preview->setAttribute(Qt::WA_DeleteOnClose);
                preview->setObjectName(layout);
                show_form(preview);
            });
        };
        // A layout without a screen is registered by name only; the others are also tied to their
        // screen and grid.
        if (entry.screen.isEmpty())
            print_layouts::add(layout, show);
        else
            print_layouts::add({layout, show, entry.screen, u"SSDBGrid%1"_s.arg(grid)});
    }
}

}  // namespace accounting
