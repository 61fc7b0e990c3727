#include "reports/described/proforma_book/sale_book_pish_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "library/wait_cursor.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/book_file.h"
#include "reports/described_reports.h"
#include "reports/book_input.h"
#include "reports/report_lists.h"
#include "reports/report_period.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

book_description sale_book_pish_screen::description() {
    book_description d = book_file(u"sale_book_pish"_s);
    // m_sanad opens the chosen line or the chosen pro-forma of the summary, nothing from the
    // per-item totals; the default period is that of the pro-formas.
    d.open_from = {1, 3};
    d.period_kind = 3;
    // The agents' labels take the settings' captions as they stand, an empty one too.
    d.empty_captions = true;
    // The buyer's code and the cartons show only when their boxes are ticked. A line shows its
    // texts without the blanks around them, and a fee of 0 as empty.
    d.grids.front().look = [](widgets::data_grid* g) {
        g->set_column_visible(u"person"_s, false);
        g->set_column_visible(u"carton"_s, false);
        g->set_row_look([g](int row, const QString& column, widgets::cell_look& look) {
            if (!g->bound() || row < 0 || row >= g->source().record_count()) return;
            if (column == u"fee"_s && is_zero(g->source().value_at(row, column)))
                look.text.clear();
            else
                look.text = look.text.trimmed();
        });
    };
    return d;
}

sale_book_pish_screen::sale_book_pish_screen(session_state& s, QWidget* parent)
    : typed_book(
          s, description(), [](const sale_book_filters& f, int company) { sale_book_condition(f, company); },
          [](db::connection& c, int company, const sale_book_filters& f) { return run_proforma_book(c, company, f); },
          parent) {
    build_filters();
    // The calculation gives the lines their arrangement again from its own copy (see prepare_calc).
    keep_layouts_at_run({1});
    build([this] { load(); });
    // Calculate, open and clear stand outside the tabs: m_sanad opens the summary's chosen row.
    buttons_under_tabs();
}

report_frame::calc_job sale_book_pish_screen::prepare_calc() {
    calc_job job = typed_book::prepare_calc();
    // The lines keep their arrangement across the calculation in the calculation's own copy,
    // `sale_book_pish_tmp.grd`: it is written here and given back to the lines at the end. The
    // lines' layout file `sale_book_pish.grd` is not touched.
    const QString folder = session().layout_report_folder;
    const QString copy = folder.isEmpty() ? QString() : layout_file(folder, u"sale_book_pish_tmp"_s, 1);
    if (job.show && !copy.isEmpty() && QDir().mkpath(folder)) grid(1)->save_layout(copy);
    const listing shown{company_of_session(), filters()};
    job.show = [this, shown, copy, show = std::move(job.show)] {
        if (!copy.isEmpty() && QFile::exists(copy)) grid(1)->load_layout(copy);
        shown_ = shown;
        show();
    };
    return job;
}

void sale_book_pish_screen::read_more(int number, int rows) {
    paged& p = number == 1 ? lines_read_ : summary_read_;
    if (!shown_ || p.loaded >= p.count) return;
    const bool all = rows < 0;
    const wait_cursor busy(rows != 0);
    const int page = number == 1 ? sale_book_page_rows : proforma_page_rows;
    const int wanted = widgets::rest_rows(rows, page, p.count - p.loaded);
    db::connection& c = *session().conn;
    // The lines go on from the last line read; the summary from its count of pro-formas.
    const db::row_set more = number == 1
                                 ? proforma_lines_after(c, shown_->company, shown_->filters, read_, all ? -1 : wanted)
                                 : proforma_summary(c, shown_->company, shown_->filters, p.loaded, all ? -1 : wanted);
    // Fewer rows than counted: some were deleted since, and the list ends here.
    p.loaded = more.record_count() < wanted ? p.count : p.loaded + more.record_count();
    if (number == 1)
        for (int i = 0; i < more.record_count(); ++i) read_.add_row(more.row_at(i));
    grid(number)->append_bound(more);
    offer_rest();
}

void sale_book_pish_screen::offer_rest() {
    for (int number : {1, 3}) {
        const paged& p = number == 1 ? lines_read_ : summary_read_;
        if (p.loaded < p.count)
            grid(number)->set_fetch_rest(
                [this, number](int rows) {
                    guarded(this, u"SSDBGrid1"_s, [this, number, rows] { read_more(number, rows); });
                },
                p.count);
        else
            grid(number)->set_fetch_rest(nullptr);
    }
}

widgets::lookup_combo* sale_book_pish_screen::picker(const QString& name, const QString& kind,
                                                     const QString& only_marked) {
    widgets::lookup_combo* p = book_frame::picker(filter_page(), name, kind, only_marked);
    p->setCurrentIndex(-1);
    return p;
}

widgets::lookup_combo* sale_book_pish_screen::read_once(const QString& name, const QString& kind,
                                                        const QStringList& trimmed) {
    widgets::lookup_combo* p = picker(name, {});
    const lookup_kind* k = lists_.catalogue().find(kind);
    if (!k) return p;
    std::vector<widgets::grid_column> columns;
    for (const lookup_column& c : k->columns) columns.push_back(widgets::make_column(c.name, c.caption, c.width, c.visible));
    p->set_columns(columns);
    p->set_display_column(k->display_column);
    p->set_value_column(k->value());
    guarded(this, u"load"_s, [&] {
        p->set_rows(view_rows(lists_.rows(*session().conn, session().company, kind), lookup_view{.trimmed = trimmed}));
    });
    p->setCurrentIndex(-1);
    return p;
}

widgets::lookup_combo* sale_book_pish_screen::agent_picker(const QString& name) {
    widgets::lookup_combo* p = book_frame::agent_picker(filter_page(), name);
    p->setMinimumWidth(220);
    return p;
}

void sale_book_pish_screen::build_filters() {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    add_period();
    if (auto* copy = page->findChild<QPushButton*>(u"mdate1_to"_s)) copy->setObjectName(u"SSCommand12"_s);
    // The range boxes take only the keys of a number. The serials stand left-aligned while typed
    // into; a quantity, fee or amount is typed as the whole number and shows grouped once left.
    int row = 1;
    for (const auto& [caption, a, b, copy_name, typed, shown] :
         {std::tuple{u"از فاكتور"_s, u"mserial1"_s, u"mserial2"_s, u"SSCommand13"_s, 0, 0},
          {u"از تعداد"_s, u"mquantity1"_s, u"mquantity2"_s, u"SSCommand16"_s, 9, 11},
          {u"از في"_s, u"mfee1"_s, u"mfee2"_s, u"SSCommand1"_s, 9, 11},
          {u"از مبلغ"_s, u"mamount1"_s, u"mamount2"_s, u"SSCommand2"_s, 12, 15}}) {
        auto [from, to] = add_text_range(row++, 0, caption, a, b);
        if (auto* copy = page->findChild<QPushButton*>(a + u"_to"_s)) copy->setObjectName(copy_name);
        for (QLineEdit* e : {from, to}) {
            if (typed == 0)
                number_keys_while_editing(e);
            else
                figure_box(e, typed, shown);
        }
        lines_.insert(a, from);
        lines_.insert(b, to);
    }
    auto field = [&](const QString& caption, QWidget* w, int r, int column) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(w->objectName() + u"_caption"_s);
        g->addWidget(l, r, column);
        g->addWidget(w, r, column + 1);
    };
    QLineEdit* pattern = line(page, u"mnum_part"_s);
    int left = row, right = row;
    field(u"كد كالا"_s, pattern, left++, 0);
    // The item list offers the active items that may be sold, trimmed. The item, buyer and credit
    // holder boxes hold the row last chosen; the buyer's and the items' lists are read again at a
    // drop-down after their stamp moved, the credit holders' and warehouses' are read once.
    widgets::lookup_combo* items = picker(u"part_list"_s, {});
    guarded(this, u"load"_s, [&] {
        bind_lookup(items, lists_, session(), u"list_part"_s,
                    lookup_view{.keep = {{u"for_sale"_s, u"1"_s}}, .trimmed = {u"name"_s, u"number"_s}});
        names_on_f9(items, u"list_part"_s);
    });
    hold_last_choice(page, items, u"mpart"_s);
    field(u"كـــالا"_s, items, left++, 0);
    field(u"انبار كالا"_s, read_once(u"stock_list"_s, u"list_stock"_s, {u"name"_s}), left++, 0);
    widgets::lookup_combo* buyers = picker(u"person_list"_s, u"list_file_person"_s);
    hold_last_choice(page, buyers, u"mperson"_s);
    field(u"خريدار"_s, buyers, left++, 0);
    widgets::lookup_combo* credit = read_once(u"person_list1"_s, u"list_file_person"_s);
    names_on_f9(credit, u"list_file_person"_s);
    hold_last_choice(page, credit, u"mperson1"_s);
    field(u"اعتبار خريدار"_s, credit, left++, 0);
    for (const auto& [name, caption] :
         {std::pair{u"mtabag"_s, u"طبقه کالا"_s}, {u"mgroup"_s, u"گروه کالا"_s}, {u"add_menus_list"_s, u"عوارض"_s}}) {
        QWidget* w = nullptr;
        if (name == u"add_menus_list"_s) {
            w = additions_list(page);
        } else {
            QComboBox* c = text_list(page, name);
            require_in_list(c, this, invalid_number_text());
            w = c;
        }
        field(caption, w, left++, 0);
    }
    // The line's two attributes, without labels: the first must be one of its list, the second
    // is taken as typed.
    for (const QString& name : {u"dish_list1"_s, u"dish_list2"_s}) {
        QComboBox* c = text_list(page, name);
        if (name == u"dish_list1"_s) require_in_list(c, this, invalid_number_text());
        g->addWidget(c, left++, 1);
    }
    const QString agents[] = {u"person_sale_list"_s, u"person_sale_list2"_s, u"person_sale_list3"_s,
                              u"person_sale_list4"_s};
    for (int k = 0; k < 4; ++k) {
        auto* l = new QLabel(u"نماينده فروش %1"_s.arg(k + 1), page);
        l->setObjectName(u"person_sale_name%1"_s.arg(k + 1));
        g->addWidget(l, right, 2);
        g->addWidget(agent_picker(agents[k]), right++, 3);
    }
    field(u"اعتبار نماينده"_s, agent_picker(u"person_list_sale1"_s), right++, 2);
    g->addLayout(ticks(page), std::max(left, right), 0, 1, 4);
}

void sale_book_pish_screen::load() {
    session_state& s = session();
    const db::row_set list = agents(*s.conn, s.company, report_side::sale);
    for (const QString& name : {u"person_sale_list"_s, u"person_sale_list2"_s, u"person_sale_list3"_s,
                                u"person_sale_list4"_s, u"person_list_sale1"_s}) {
        pickers_.value(name)->set_rows(list);
        pickers_.value(name)->setCurrentIndex(-1);
    }
    fill_item_lists();
    for (const auto& [name, kind] : {std::pair{u"dish_list1"_s, masterdata::coded_list_kind::first_attributes},
                                     {u"dish_list2"_s, masterdata::coded_list_kind::second_attributes}}) {
        QStringList items = coded_list(*s.conn, s.company, kind);
        items.sort();
        fill(name, items);
    }
    // The attribute columns take the company's names of the two attributes.
    const auto [dish, dish_serial] = attribute_captions(*s.conn, s.company);
    grid(1)->set_caption(u"dish"_s, dish);
    grid(1)->set_caption(u"dish_serial"_s, dish_serial);
    // The lines' layout, as the opening leaves it, is written to their layout file again.
    const QString file = grid_layout_file(1, true);
    if (!file.isEmpty() && QDir().mkpath(QFileInfo(file).absolutePath())) grid(1)->save_layout(file);
}

sale_book_filters sale_book_pish_screen::filters() const {
    sale_book_filters f;
    auto b = [&](const QString& n) { return checked(n); };
    f.kind = 3;
    read_ranges(f);
    f.agent = code_of(u"person_sale_list"_s);
    f.agent2 = code_of(u"person_sale_list2"_s);
    f.agent3 = code_of(u"person_sale_list3"_s);
    f.agent4 = code_of(u"person_sale_list4"_s);
    f.credit_person = chosen_code(u"person_list1"_s, u"mperson1"_s);
    f.credit_agent = code_of(u"person_list_sale1"_s);
    f.stock = code_of(u"stock_list"_s);
    read_item_lists(f);
    f.dish = list_text(u"dish_list1"_s);
    f.dish_serial = list_text(u"dish_list2"_s);
    f.batel = b(u"mbatel"_s);
    f.un_batel = b(u"munbatel"_s);
    f.tayid = b(u"mtayid"_s);
    f.un_tayid = b(u"muntayid"_s);
    f.invoiced = b(u"amal_done"_s);
    f.not_invoiced = b(u"amal_undone"_s);
    return f;
}

void sale_book_pish_screen::show_result(const proforma_book_result& r) {
    const sale_book_result& res = r.book;
    bind_lines(res.lines);
    grid(2)->bind(res.items);
    grid(3)->bind(r.summary);
    lines_read_ = {res.lines.record_count(), std::max(res.line_count, res.lines.record_count())};
    read_ = res.lines;
    summary_read_ = {r.summary.record_count(), std::max(r.summary_count, r.summary.record_count())};
    offer_rest();
    show_totals(res.lines.empty(), {{u"sum_quantity"_s, res.totals.quantity},
                                    {u"sum_fee"_s, res.totals.fee},
                                    {u"sum_amount"_s, res.totals.amount},
                                    {u"sum_takhfif"_s, res.totals.takhfif},
                                    {u"sum_mandeh"_s, res.totals.mandeh}});
}

void sale_book_pish_screen::clear_filters() {
    // The approval pair's first box, the column boxes and the rests' boxes keep their ticks.
    for (const QString& b : {u"munbatel"_s, u"muntayid"_s, u"mbatel"_s, u"amal_undone"_s, u"amal_done"_s})
        if (QCheckBox* box = boxes_.value(b)) box->setChecked(false);
    for (widgets::lookup_combo* c : std::as_const(pickers_)) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    // The attribute lists keep their choice.
    for (auto c = texts_.cbegin(); c != texts_.cend(); ++c) {
        if (c.key().startsWith(u"dish_list"_s)) continue;
        c.value()->setCurrentIndex(-1);
        c.value()->setEditText(QString());
    }
    // The range boxes and the item-code pattern are emptied (an empty pattern is no filter).
    for (QLineEdit* e : std::as_const(lines_)) e->clear();
    set_default_period();
    // The lines go and take their layout file again; the per-item totals, the summary and the
    // totals stay until the next calculation.
    clear_lines();
    lines_read_ = {};
    read_ = db::row_set();
    offer_rest();
}

}  // namespace reports

ZAVLIN_DESCRIBED(proforma_book) {
    register_screen(QStringLiteral("sale_book_pish"),
                    [](QWidget* p) { return new reports::sale_book_pish_screen(current_session(), p); });
}
