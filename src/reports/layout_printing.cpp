/*
 * Prints the rows of a screen's grid through a layout file, driven by a table of grid_layout
 * entries. Declaring an entry gives the print machinery a function that checks the deciding grid,
 * renders the document and shows it in a preview. The rendering clones the grid's rows and fills
 * the header from the screen's controls, which it finds by object name, so those names are part of
 * the contract with the screens. Described reports add their own entries to the same table.
 */
#include "reports/layout_printing.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <optional>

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
#include "platform/report/number_format.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/report_frame.h"
#include "reports/report_lists.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The text of a filter control of the screen, trimmed; `fallback` when it is empty.
QString control_text(QWidget* screen, const QString& name, const QString& fallback = {}) {
    // A combo box of that name is taken before a line edit. When the screen has neither, the
    // fallback is returned, so a layout can ask for a filter its screen lacks.
    QString t;
    if (auto* c = screen->findChild<QComboBox*>(name))
        t = c->currentText().trimmed();
    else if (auto* e = screen->findChild<QLineEdit*>(name))
        t = e->text().trimmed();
    return t.isEmpty() ? fallback : t;
}

QString date_text(QWidget* screen, const QString& name) {
    auto* d = screen->findChild<widgets::jalali_date_edit*>(name);
    return d ? d->date_text() : QString();
}

// A column of the current row of the screen's upper list SSDBGrid1, trimmed.
QString list_text(QWidget* screen, const QString& column) {
    // With no current row (-1) the clamp picks row 0, so the header shows the first row's values;
    // an unbound or empty list gives an empty text.
    auto* g = screen->findChild<widgets::data_grid*>(u"SSDBGrid1"_s);
    if (!g || !g->bound() || g->row_count() == 0) return {};
    const int row = std::clamp(g->current_row(), 0, g->source().record_count() - 1);
    return g->source().text_at(row, column).trimmed();
}

// 12 is whole and 12.5 is not. An empty or unreadable value converts to 0 and so counts as whole.
bool whole(const QVariant& v) {
    const double d = v.toString().toDouble();
    return d == std::floor(d);
}

// The table is built on the first call, so it is ready whenever a registration asks for it. It can
// grow later, and growing may move its elements: don't keep a pointer or reference to one across
// add_report_grid_layout.
std::vector<grid_layout>& grid_layout_list() {
    static std::vector<grid_layout> list = [] {
        std::vector<grid_layout> l;
        auto add = [&](grid_layout g) { l.push_back(std::move(g)); };
        // The posting control lists of final sales and purchase invoices.
        add({u"sale_sanad_hasab_REP"_s, u"SALE_SANAD_HASAB"_s, 1, u"sale_sanad_hasab"_s, {}, {}, {}});
        add({u"kharid_sanad_hasab_REP"_s, u"KHARID_SANAD_HASAB"_s, 1, u"kharid_sanad_hasab"_s, {}, {}, {}});
        // Stock levels: the level, the stock and their difference (and the order quantity).
        add({u"STOCK_MIN_REP"_s, u"STOCK_MIN_STK"_s, 1, u"stock_min_stk"_s, {},
             {u"min_inv"_s, u"different"_s, u"quantity"_s}, u"part_name"_s});
        add({u"STOCK_MAX_REP"_s, u"STOCK_MAX_STK"_s, 1, u"stock_max_stk"_s, {},
             {u"max_inv"_s, u"different"_s, u"quantity"_s}, u"part_name"_s});
        add({u"STOCK_LIMIT_REP"_s, u"STOCK_LIMIT_STK"_s, 1, u"stock_limit_stk"_s, {},
             {u"limit_inv"_s, u"different"_s, u"order_inv"_s, u"quantity"_s}, u"part_name"_s});
        return l;
    }();
    return list;
}

void declare_grid_layout(const grid_layout& l) {
    // An entry with grid 2 and shown_by 1 prints the rows of SSDBGrid2 but only needs a row in
    // SSDBGrid1. With shown_by 0 the printed grid itself must hold one.
    const QString tested = u"SSDBGrid%1"_s.arg(l.shown_by > 0 ? l.shown_by : l.grid);
    // Holds its own copy of the entry, because the function outlives this call and the table's
    // elements may move.
    auto show = [l, tested](QWidget* screen) {
        if (!screen) return;
        auto* g = screen->findChild<widgets::data_grid*>(tested);
        if (!g || !g->bound() || g->row_count() == 0) return;
        guarded(screen, l.layout, [&] {
            QString message;
            report::report_document doc = render_grid_layout(screen, l, &message);
            // The notice doesn't stop the printing; the rendered document is shown after it.
            if (!message.isEmpty()) active_prompts().notice(screen, message);
            // A layout is shown once: printing again while its viewer is open shows the new
            // pages in that viewer.
            if (auto* open = qobject_cast<report::report_preview*>(find_open_screen(l.layout))) {
                open->set_document(std::move(doc));
                open->setObjectName(l.layout);
                show_form(open);
                return;
            }
            // The preview has no parent and frees itself on closing. Its object name is the
            // layout's name, the same name the search above uses.
            auto* preview = new report::report_preview(std::move(doc));
            preview->setAttribute(Qt::WA_DeleteOnClose);
            preview->setObjectName(l.layout);
            show_form(preview);
        });
    };
    // An entry without a screen is declared by its layout name alone; the others are tied to their
    // screen and to the grid that must hold a row.
    if (l.screen.isEmpty())
        print_layouts::add(l.layout, show);
    else
        print_layouts::add({l.layout, show, l.screen, tested});
}

}  // namespace

const std::vector<grid_layout>& report_grid_layouts() {
    return grid_layout_list();
}

report::report_document render_grid_layout(QWidget* screen, const grid_layout& l, QString* message) {
    session_state& s = current_session();
    report::loaded_layout loaded = load_print_layout(l.layout, s);
    if (message) *message = loaded.message;
    report::report_run run(std::move(loaded.design));
    run.layout_folder = s.layout_print_folder;
    auto* g = screen->findChild<widgets::data_grid*>(u"SSDBGrid%1"_s.arg(l.grid));
    // The print walks through a clone, so the grid's own current row stays where the user left it.
    // A missing or unbound grid gives an empty row set.
    db::row_set copy = g && g->bound() ? g->source().clone() : db::row_set();
    copy.move_first();
    run.set_data(copy);
    const QString title = s.conn ? get_report_title(*s.conn, s.company, l.title_key) : QString();
    std::pair<QString, QString> attributes;
    // The captions are read from the database only when the layout has a cell `dish1` to show
    // them.
    if (s.conn && run.has_control(u"dish1"_s)) attributes = attribute_captions(*s.conn, s.company);
    // The attribute value the item list belongs to (the first one while no row is chosen, as the
    // list shows its items).
    // It stands in the layout's `mtabag`, in place of the class filter.
    std::optional<QString> group_value;
    // Applies only when the second grid is printed and the first has a `city` column. Once set,
    // the value wins over the class filter even if it is empty.
    if (auto* groups = screen->findChild<widgets::data_grid*>(u"SSDBGrid1"_s);
        l.grid == 2 && groups && groups->bound() && groups->source().has_column(u"city"_s))
        group_value = list_text(screen, u"city"_s);
    // The hooks capture local variables by reference, which holds because run.render() is called
    // before this function returns.
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(u"Label11"_s).text = u" گزارش "_s + title + l.title_tail;
        // Cells the layout lacks are skipped, so one hook can serve layouts with different
        // headers.
        auto set = [&](const QString& cell, const QString& text) {
            if (r.has_control(cell)) r.ctl(cell).text = text;
        };
        set(u"MDATE1"_s, date_text(screen, u"mdate1"_s));
        set(u"MDATE2"_s, date_text(screen, u"mdate2"_s));
        if (auto* pattern = screen->findChild<QLineEdit*>(u"mnum_part"_s); pattern && l.pattern_as_typed)
            set(u"mnum_part"_s, pattern->text());
        else
            set(u"mnum_part"_s, control_text(screen, u"mnum_part"_s));
        set(u"MSTOCK"_s, control_text(screen, u"stock_list"_s, u"كليه انبارها"_s));
        set(u"MTABAG"_s, group_value ? *group_value : control_text(screen, u"mtabag"_s, u"بدون طبقه بندي"_s));
        set(u"MGROUP"_s, control_text(screen, u"mgroup"_s, u"بدون گروه بندي"_s));
        set(u"mpart_mix"_s, control_text(screen, u"part_mix_list"_s, u"بدون مجموع كالا"_s));
        set(u"mperson_list"_s, control_text(screen, u"person_list"_s, u"كليه اشخاص"_s));
        set(u"dish1"_s, attributes.first);
        set(u"dish2"_s, attributes.second);
        // Written last, so a cell named in list_cells replaces what the lines above put into it.
        for (const auto& [cell, column] : l.list_cells) set(cell, list_text(screen, column));
    };
    run.hooks.fetch = [&l](report::report_run& r) {
        r.ctl(u"radif"_s).text = QString::number(r.record_number());
        const db::row_set* row = r.record();
        if (!row) return;
        if (!l.name_column.isEmpty() && r.has_control(u"name_text"_s) && row->has_column(l.name_column))
            r.ctl(u"name_text"_s).text = row->text(l.name_column).trimmed();
        // The row's own value decides its format; the cell was bound before this hook, so its
        // text is written again in the format chosen.
        for (const QString& f : l.whole_or_fraction)
            if (r.has_control(f) && row->has_column(f)) {
                report::control& c = r.ctl(f);
                // 1500 prints as 1,500, while 2.5 takes the format with decimals.
                c.format = whole(row->value(f)) ? u"###,###"_s : u"###,###.##"_s;
                c.text = report::format_value(row->value(f), c.format);
            }
    };
    run.hooks.format = fill_page_number;
    return run.render();
}

void declare_report_grid_layouts() {
    for (const grid_layout& l : report_grid_layouts()) declare_grid_layout(l);
}

// A layout name already listed keeps its first entry in the table, but the entry given here is
// declared in either case.
void add_report_grid_layout(const grid_layout& l) {
    std::vector<grid_layout>& list = grid_layout_list();
    if (std::none_of(list.begin(), list.end(), [&](const grid_layout& o) { return o.layout == l.layout; }))
        list.push_back(l);
    declare_grid_layout(l);
}

}  // namespace reports
