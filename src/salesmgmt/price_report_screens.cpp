/*
 * Builds the price list, monthly fee control and additions-and-deductions screens, with the
 * documents that print them. Each screen reads its filters in prepare_calc and returns a pair of
 * functions: one queries through the connection it is given, the other binds the rows to the grid.
 * The additions-and-deductions screen has a second grid that follows the current total; it reads
 * its invoices in pages and keeps the chosen period, the item, the rows read and a more-to-come
 * flag between reads. A print starts from a filled grid, passes through the matching document
 * function and ends in a preview window. register_price_report_screens ties the screen and layout
 * names to all of this and has to run before they can be opened by name.
 */
#include "salesmgmt/price_report_screens.h"

#include "reports/report_screen_parts.h"

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <memory>

#include "library/report_layout_setup.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/print_fill.h"
#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "library/wait_cursor.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/report/layout_store.h"
#include "platform/report/number_format.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"
#include "reports/report_period.h"

using namespace Qt::StringLiterals;

namespace salesmgmt {

namespace {

// Whole amounts grouped by thousands, used by grids, totals and printed cells alike. Only the
// first six month columns of the fee control use a pattern with decimals.
const QString amount_format = u"###,###"_s;

bool is_sale(report_twin t) { return t == report_twin::sale; }

reports::report_side side_of(report_twin t) {
    return is_sale(t) ? reports::report_side::sale : reports::report_side::kharid;
}

// Amounts of additions show in blue, deductions in red without their sign, and zero as empty.
void colour_amounts(widgets::data_grid* g) {
    // The callback asks the grid for its source on every call, so it keeps working after a new
    // bind or after rows are appended.
    g->set_row_look([g](int row, const QString& column, widgets::cell_look& look) {
        if (column != u"amount"_s) return;
        const db::row_set& rows = g->source();
        // The grid may ask about a row its source does not hold; such a cell keeps its default
        // look.
        if (row < 0 || row >= rows.record_count()) return;
        QString v = rows.value_at(row, column).toString().trimmed();
        const bool negative = v.startsWith(u'-');
        // The sign is remembered first and then cut from the text, so "-1500" is drawn as 1,500 in
        // red and "1500" as 1,500 in blue. The colour is then the only sign of a deduction, while
        // the source row keeps its minus.
        if (negative) v.remove(0, 1);
        look.fore = negative || v.toDouble() == 0 ? QColor(255, 0, 0) : QColor(0, 0, 255);
        // Text that is not a number converts to 0 and so shows empty, like a real zero.
        look.text = v.toDouble() == 0 ? QString() : report::format_value(QVariant(v), amount_format);
    });
}

// Without a connection the title is just the fixed prefix, so a caller always gets some text.
QString report_title(const session_state& s, const QString& code) {
    return u" گزارش "_s + (s.conn ? get_report_title(*s.conn, s.company, code) : QString());
}

// The printed report's tag, shown as the preview's caption: the report title and its twin's side.
QString printed_tag(const session_state& s, const QString& code, bool sale) {
    return u" گزارش چاپي "_s + (s.conn ? get_report_title(*s.conn, s.company, code) : QString()) +
           (sale ? u" & فروش "_s : u" & خريد "_s);
}

report::report_document tagged(report::report_document doc, const QString& tag) {
    doc.title = tag;
    return doc;
}

// Takes over the document and shows it in a window of its own, named after the layout. A message
// from loading the layout is shown first, so the user reads it before the preview opens.
void show_preview(QWidget* screen, const QString& layout, report::report_document doc, const QString& message) {
    auto* preview = new report::report_preview(std::move(doc));
    if (!message.isEmpty()) active_prompts().notice(screen, message);
    // The preview is created without a parent, so nothing else here would free it; closing the
    // window deletes it.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setObjectName(layout);
    show_form(preview);
}

}  // namespace

// ---- item filters ----

item_filter_boxes item_filter_boxes::add(QWidget* screen, QWidget* page, QGridLayout* g) {
    item_filter_boxes boxes;
    // Counting starts after the rows the grid already has, so the boxes go below any fields placed
    // earlier. The lambda advances `row` once per field.
    int row = g->rowCount();
    auto field = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, page);
        // The caption's name is derived from its box ("mtabag" gives "mtabag_caption"), so a box
        // must have its object name before it is passed to `field`.
        l->setObjectName(w->objectName() + u"_caption"_s);
        g->addWidget(l, row, 0);
        g->addWidget(w, row++, 1);
    };
    boxes.tabag = new QComboBox(page);
    boxes.tabag->setObjectName(u"mtabag"_s);
    field(u"طبقه كالا"_s, boxes.tabag);
    boxes.group = new QComboBox(page);
    boxes.group->setObjectName(u"mgroup"_s);
    field(u"گروه كالا"_s, boxes.group);
    for (QComboBox* c : {boxes.tabag, boxes.group}) {
        // The user can type into both lists; require_in_list ties the typed text to the listed
        // entries and reports on the screen.
        c->setEditable(true);
        c->setMinimumWidth(200);
        require_in_list(c, screen);
    }
    boxes.pattern = new QLineEdit(page);
    boxes.pattern->setObjectName(u"mnum_part"_s);
    field(u"كد كالا"_s, boxes.pattern);
    boxes.mix = new widgets::lookup_combo(page);
    boxes.mix->setObjectName(u"part_mix_list"_s);
    boxes.mix->set_columns({reports::report_column(u"serial"_s, u"كد"_s, 60),
                            reports::report_column(u"name"_s, u"نام مجموع كالا"_s, 200)});
    boxes.mix->set_display_column(u"name"_s);
    boxes.mix->set_value_column(u"serial"_s);
    boxes.mix->setMinimumWidth(220);
    require_in_list(boxes.mix, screen);
    field(u"مجموع كالا"_s, boxes.mix);
    return boxes;
}

// Needs an open connection, since all three lists are read from the database. It also resets the
// filters to their widest choice: every item code, no class, no group and no mix.
void item_filter_boxes::fill(const session_state& s) {
    pattern->setText(u"%"_s);
    auto put = [](QComboBox* c, const QStringList& items) {
        c->clear();
        c->addItems(items);
        // Adding items to an empty combo box makes the first one current. Without these two resets
        // the screen would open already narrowed to the first class and group.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    };
    put(tabag, reports::coded_list(*s.conn, s.company, masterdata::coded_list_kind::item_classes));
    put(group, reports::coded_list(*s.conn, s.company, masterdata::coded_list_kind::item_groups));
    mix->set_rows(reports::part_mixes(*s.conn, s.company));
    mix->setCurrentIndex(-1);
}

// Turns the boxes into the plain values the queries take, so that a calculation no longer depends
// on the widgets. Throws a refusal when the mix box holds text that matches no row.
price_list_filters item_filter_boxes::read(report_twin twin) const {
    price_list_filters f;
    f.twin = twin;
    f.tabag = tabag->currentText();
    f.group = group->currentText();
    f.pattern = pattern->text();
    // Blank text means no mix and leaves `f.mix` empty. Text with a position below 0 was typed but
    // not chosen from the list; it is refused under the box's own name, because passing it on as
    // empty would silently list the items of every mix.
    if (!mix->currentText().trimmed().isEmpty()) {
        if (mix->position() < 0) throw refusal(not_in_list_text(), u"part_mix_list"_s);
        f.mix = mix->value().toString().trimmed();
    }
    return f;
}

// For print only: an empty choice is printed as a fixed phrase instead of a blank. The query gets
// the box's real text from `read`.
QString item_filter_boxes::tabag_text() const {
    const QString t = tabag->currentText().trimmed();
    return t.isEmpty() ? u"بدون طبقه بندي"_s : t;
}

QString item_filter_boxes::group_text() const {
    const QString t = group->currentText().trimmed();
    return t.isEmpty() ? u"بدون گروه بندي"_s : t;
}

// The caller supplies the phrase for an empty choice because the two printed reports word it
// differently.
QString item_filter_boxes::mix_text(const QString& none) const {
    const QString t = mix->currentText().trimmed();
    return t.isEmpty() ? none : t;
}

// ---- price lists ----

price_list_screen::price_list_screen(session_state& s, report_twin twin, QWidget* parent)
    : report_frame(s, is_sale(twin) ? u"sale_list_price"_s : u"kharid_list_price"_s,
                   is_sale(twin) ? u"ليست قيمت فروش / آخرين فروش / آخرين خريد & فروش "_s
                                 : u"ليست قيمت فروش / آخرين قيمت خريد و  فروش / بالاترين قيمت خريد و فروش"_s,
                   parent),
      twin_(twin) {
    boxes_ = item_filter_boxes::add(this, filter_page(), filter_grid());
    add_grid(1, u"ليست قيمت"_s,
             {reports::report_column(u"last_sale"_s, u"آخرين فروش"_s, 100, amount_format),
              reports::report_column(u"max_sale"_s, u"بالاترين فروش"_s, 100, amount_format),
              reports::report_column(u"last_kharid"_s, u"آخرين خريد"_s, 100, amount_format),
              reports::report_column(u"max_kharid"_s, u"بالاترين خريد"_s, 100, amount_format),
              reports::report_column(u"price"_s, u"قيمت فروش"_s, 100, amount_format),
              reports::report_column(u"name"_s, u"نام كالا"_s, 260),
              reports::report_column(u"number"_s, u"كد كالا"_s, 100)});
    // A price of 0 shows empty; the name shows trimmed.
    widgets::data_grid* list = grid(1);
    // The look changes only what is drawn. Sorting out what a cell really holds, or printing it,
    // still goes by the source rows, where a price of 0 stays 0.
    list->set_row_look([list](int r, const QString& column, widgets::cell_look& look) {
        const db::row_set& rows = list->source();
        if (r < 0 || r >= rows.record_count()) return;
        if (column == u"name"_s) {
            look.text = rows.value_at(r, column).toString().trimmed();
            return;
        }
        // The item code is left out of the zero test below: a code such as "000" converts to 0 and
        // would vanish from the list.
        if (column == u"number"_s) return;
        if (rows.value_at(r, column).toString().trimmed().toDouble() == 0) look.text.clear();
    });
    clear_button()->hide();
    // The filters stand above the list, which shows without a tab; a calculation leaves its
    // columns as they stand.
    filters_above_tabs(1);
    keep_layouts_at_run();
    // Filling the boxes reads the database, so it runs under the guard together with the layouts.
    guarded(this, u"load"_s, [this] {
        load_layouts();
        boxes_.fill(session());
    });
    // Comes after the boxes are filled, so the first list is read with the pattern "%" and no
    // other filter.
    calculate();
}

// The filters and company are copied before the job is built, so the query function captures no
// part of the screen. The shared row set carries the result to the second function and lives as
// long as either of them does.
reports::report_frame::calc_job price_list_screen::prepare_calc() {
    const price_list_filters f = filters();
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[f, company, out](db::connection& c) { *out = price_list_rows(c, company, f); },
            [this, out] { grid(1)->bind(*out); }};
}

// Prints the rows the grid holds now, not a fresh query, but takes the filter texts from the boxes
// as they stand at this moment. `message` may be null; otherwise it receives what loading the
// layout had to say.
report::report_document price_list_document(price_list_screen& screen, QString* message) {
    session_state& s = screen.session();
    const bool sale = is_sale(screen.twin());
    const QString layout = sale ? u"SALE_list_price_REP"_s : u"kharid_list_price_REP"_s;
    report::loaded_layout loaded = load_print_layout(layout, s);
    if (message) *message = loaded.message;
    report::report_run run(std::move(loaded.design));
    start_print_run(run, screen.grid(1)->source(), s);
    const QString title = report_title(s, screen.objectName());
    // This hook captures locals by reference, so the run must be rendered before the function
    // returns, as it is in the last line.
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(u"Label11"_s).text = title;
        r.ctl(u"mpart_mix"_s).text = screen.boxes().mix_text(u"بدون مجموع"_s);
        r.ctl(u"MTABAG"_s).text = screen.boxes().tabag_text();
        r.ctl(u"MGROUP"_s).text = screen.boxes().group_text();
    };
    run.hooks.fetch = [](report::report_run& r) { r.ctl(u"radif"_s).text = QString::number(r.record_number()); };
    run.hooks.format = fill_page_number;
    return tagged(run.render(), printed_tag(s, screen.objectName(), sale));
}

// ---- fee control ----

fee_control_screen::fee_control_screen(session_state& s, QWidget* parent)
    : report_frame(s, u"sale_bojeh_scale"_s, u"كنترل في فروش & فروش "_s, parent) {
    boxes_ = item_filter_boxes::add(this, filter_page(), filter_grid());
    const QString halves = u"###,###.##"_s;
    std::vector<widgets::grid_column> columns = {
        reports::report_column(u"part"_s, u"كد كالا"_s, 90), reports::report_column(u"name"_s, u"نام کالا"_s, 200),
        reports::report_column(u"fee"_s, u"في پيش بيني فروش "_s, 100, amount_format)};
    const QStringList months = {u"فروردين"_s, u"ارديبهشت"_s, u"خرداد"_s, u"تير"_s, u"مرداد"_s, u"شهريور"_s,
                                u"مهر"_s,     u"آبان"_s,     u"آذر"_s,   u"دي"_s,  u"بهمن"_s,  u"اسفند"_s};
    // Columns are named month1 to month12 to match the query's fields. `m` counts from 1 and the
    // captions from 0, so month7 takes months[6]. Months 1 to 6 may show decimals, months 7 to 12
    // are shown as whole amounts.
    for (int m = 1; m <= 12; ++m)
        columns.push_back(
            reports::report_column(u"month%1"_s.arg(m), months[m - 1], 80, m <= 6 ? halves : amount_format));
    widgets::data_grid* list = add_grid(1, u"ليست كالاها"_s, std::move(columns));
    // A month without a sale shows empty.
    list->set_row_look([list](int r, const QString& column, widgets::cell_look& look) {
        const db::row_set& rows = list->source();
        // Only the month columns are blanked at zero; a target fee of 0 keeps the look its column
        // format gives it.
        if (r < 0 || r >= rows.record_count() || !column.startsWith(u"month"_s)) return;
        if (rows.value_at(r, column).toString().trimmed().toDouble() == 0) look.text.clear();
    });
    auto* item = add_open_button(u"تعريف كالا"_s);
    item->setObjectName(u"SSCommand3"_s);
    // Removes every handler the button already has, so that a click runs open_item alone. It must
    // stay before the connect below, or it would remove that one too.
    disconnect(item, nullptr, nullptr, nullptr);
    connect(item, &QPushButton::clicked, this, [this] { guarded(this, u"SSCommand3"_s, [this] { open_item(); }); });
    clear_button()->hide();
    // The filters stand above the list, which shows without a tab.
    filters_above_tabs(1);
    // Only the layouts and filter boxes are loaded here; unlike the other two screens, this
    // constructor starts no calculation.
    guarded(this, u"load"_s, [this] {
        load_layouts();
        boxes_.fill(session());
    });
}

reports::report_frame::calc_job fee_control_screen::prepare_calc() {
    const price_list_filters f = filters();
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[f, company, out](db::connection& c) { *out = fee_control_rows(c, company, f); },
            [this, out] { grid(1)->bind(*out); }};
}

// Opens the item screen for the current row's code and returns that screen's name. The result is
// empty when the list has no rows, no row is current, the user lacks the right to the item menu,
// or the screen did not open.
QString fee_control_screen::open_item() {
    widgets::data_grid* g = grid(1);
    if (g->row_count() == 0 || g->current_row() < 0 || !session().has_right(u"MENU_STOCK_PART"_s)) return {};
    const QString part = g->source().value_at(g->current_row(), u"part"_s).toString().trimmed();
    return reports::open_report_screen(this, u"stock_part"_s, u"تعريف كالا"_s, part) ? u"stock_part"_s : QString();
}

// Prints the grid's current rows with the filter texts, including the typed code pattern.
// `message` may be null, as in price_list_document.
report::report_document fee_control_document(fee_control_screen& screen, QString* message) {
    session_state& s = screen.session();
    const QString layout = u"sale_bojeh_scale_rep"_s;
    report::loaded_layout loaded = load_print_layout(layout, s);
    if (message) *message = loaded.message;
    report::report_run run(std::move(loaded.design));
    start_print_run(run, screen.grid(1)->source(), s);
    const QString title = report_title(s, u"sale_bojeh_scale"_s);
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(u"Label11"_s).text = title;
        r.ctl(u"MGROUP"_s).text = screen.boxes().group_text();
        r.ctl(u"MTABAG"_s).text = screen.boxes().tabag_text();
        r.ctl(u"mnum_part"_s).text = screen.boxes().pattern->text();
        r.ctl(u"mpart_mix"_s).text = screen.boxes().mix_text(u"بدون مجموع كالا"_s);
    };
    // The first six months print their decimals only when a value has them.
    run.hooks.fetch = [](report::report_run& r) {
        r.ctl(u"radif"_s).text = QString::number(r.record_number());
        for (int m = 1; m <= 6; ++m) {
            const QString name = u"month%1"_s.arg(m);
            // A fetch without a record counts as 0 and so gets the whole-number format.
            const double v = r.record() ? r.record()->value(name).toString().toDouble() : 0;
            // The format is set again for every record because a control would otherwise keep the
            // one from the record before. A fee of 1250 equals its floor and prints without
            // decimals; 1250.5 does not and gets the pattern with two decimals.
            r.ctl(u"Month%1"_s.arg(m)).format = v == std::floor(v) ? amount_format : u"###,###.##"_s;
        }
    };
    run.hooks.format = fill_page_number;
    return tagged(run.render(), printed_tag(s, u"sale_bojeh_scale"_s, true));
}

// ---- additions and deductions ----

add_menu_report_screen::add_menu_report_screen(session_state& s, report_twin twin, QWidget* parent)
    : report_frame(s, is_sale(twin) ? u"sale_pay_add_menus"_s : u"kharid_pay_add_menus"_s,
                   is_sale(twin) ? u"گزارش عوارض & فروش"_s : u"گزارش كسور و اضافات & خريد"_s, parent),
      twin_(twin) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    std::tie(date1_, date2_) = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    for (widgets::jalali_date_edit* d : {date1_, date2_})
        check_date_on_leave(d, this);
    // Only the sales twin has a warehouse filter, so code shared by both twins must test `stock_`
    // before using it.
    if (is_sale(twin)) {
        auto* l = new QLabel(u"انبار "_s, page);
        l->setObjectName(u"stock_list_caption"_s);
        stock_ = new widgets::lookup_combo(page);
        stock_->setObjectName(u"stock_list"_s);
        stock_->setMinimumWidth(200);
        guarded(this, u"load"_s, [&] { bind_lookup(stock_, lists_, session(), u"list_stock"_s); });
        // The warehouse's code first, its name second.
        stock_->set_columns({widgets::make_column(u"serial"_s, u"كد انبار"_s, 60),
                             widgets::make_column(u"name"_s, u"نام انبار"_s, 180)});
        // No warehouse is chosen at the start, which `period` reads as every warehouse.
        stock_->setCurrentIndex(-1);
        require_in_list(stock_, this);
        g->addWidget(l, 1, 0);
        g->addWidget(stock_, 1, 1);
    }
    // The totals show no `serial` column, yet show_invoices reads `serial` from the source rows to
    // know which item to list, so the query has to keep delivering it.
    widgets::data_grid* totals = add_grid(1, QString(),
                                          {reports::report_column(u"amount"_s, u"كل مبلغ"_s, 120, amount_format),
                                           reports::report_column(u"name"_s, u"نام"_s, 240)});
    widgets::data_grid* list = add_grid(
        2, QString(),
        {reports::report_column(u"amount"_s, u"مبلغ"_s, 120, amount_format),
         reports::report_column(u"stock_name"_s, u"انبار"_s, 140),
         reports::report_column(u"person_name"_s, is_sale(twin) ? u"خريدار"_s : u"نام فروشنده"_s, 240),
         reports::report_column(u"date"_s, u"تاريخ"_s, 80), reports::report_column(u"factor"_s, u"فاكتور"_s, 80),
         reports::report_column(u"serial"_s, u"سريال"_s, 70),
         reports::report_column(u"no_sanad"_s, QString(), 40, {}, false)});
    colour_amounts(totals);
    colour_amounts(list);
    // The purchase screen gets no total label; show_invoices returns before setting one there.
    if (is_sale(twin)) add_total(list, u"amount"_s, u"sum_amount"_s);
    // A row's invoices follow the current row; a click on the only row lists them again.
    reports::follow_rows(this, totals, [this] { show_invoices(); });
    auto* open = add_open_button(is_sale(twin) ? u"فاكتور فروش"_s : u"فاكتور خريد"_s);
    // The handlers the button came with are removed first, so a click only opens the invoice
    // through open_invoice.
    disconnect(open, nullptr, nullptr, nullptr);
    connect(open, &QPushButton::clicked, this, [this] { guarded(this, u"m_sanad"_s, [this] { open_invoice(); }); });
    clear_button()->hide();
    // The fields and both lists stand in the window itself, with no tabs. A calculation leaves
    // the totals' columns as they stand; the invoices take their saved layout at each change of
    // row.
    filters_above_tabs(1);
    keep_layouts_at_run({1});
    guarded(this, u"load"_s, [this] {
        session_state& st = session();
        load_layouts();
        // Must come before clear_filters, which passes `date_report_` on to work out the default
        // period.
        date_report_ = reports::read_date_report(*st.conn, st.company, side_of(twin_));
        clear_filters();
    });
    // The dates have to be in place by now, because the calculation reads its period from the two
    // date boxes.
    calculate();
}

// Sets the two dates from the first and last dates recorded for this twin's side, combined with
// the date setting read at load.
void add_menu_report_screen::clear_filters() {
    session_state& s = session();
    const reports::report_period p =
        reports::default_period(reports::first_and_last_dates(*s.conn, s.company, side_of(twin_)), date_report_);
    date1_->set_date_text(p.from);
    date2_->set_date_text(p.to);
}

// Collects the dates and, on the sales twin, the warehouse. Throws a refusal when the warehouse
// box holds text that matches no row, rather than reporting on all warehouses; callers therefore
// need to run under a guard.
add_menu_period add_menu_report_screen::period() const {
    add_menu_period p;
    p.twin = twin_;
    p.from = date1_->date_text();
    p.to = date2_->date_text();
    if (stock_ && !stock_->currentText().trimmed().isEmpty()) {
        if (stock_->position() < 0) throw refusal(not_in_list_text(), u"stock_list"_s);
        p.stock = stock_->value().toString().trimmed();
    }
    return p;
}

// The name of the current total, or empty text when no valid row is current. Used as a heading on
// the printed report.
QString add_menu_report_screen::chosen_item_name() const {
    widgets::data_grid* totals = grid(1);
    const int row = totals->current_row();
    if (row < 0 || row >= totals->row_count()) return {};
    return totals->source().value_at(row, u"name"_s).toString().trimmed();
}

reports::report_frame::calc_job add_menu_report_screen::prepare_calc() {
    const add_menu_period p = period();
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[p, company, out](db::connection& c) { *out = add_menu_totals(c, company, p); },
            [this, out] {
                widgets::data_grid* totals = grid(1);
                totals->bind(*out);
                // The first total becomes current so its invoices appear at once. With no totals
                // there is no row to select, and the call below still runs to empty the invoice
                // grid left from the calculation before.
                if (totals->row_count() > 0) totals->set_current(0, totals->column_name(0));
                show_invoices();
            }};
}

// Starts the invoice list over for the current total: first page, paging state, grid, and on the
// sales twin the sum. Without a current row it binds an empty list.
void add_menu_report_screen::show_invoices() {
    widgets::data_grid* totals = grid(1);
    const int row = totals->current_row();
    const wait_cursor busy;
    // Cleared before anything that can fail. If `period` refuses, `shown_` stays empty and
    // read_more does nothing, so rows of the earlier item cannot be continued.
    shown_.reset();
    add_menu_invoice_page first;
    qint64 sum = 0;
    if (totals->row_count() > 0 && row >= 0) {
        session_state& s = session();
        // Period and item are kept together, so later pages continue the same list even if the
        // user has edited the dates or warehouse meanwhile.
        shown_.emplace(period(), totals->source().value_at(row, u"serial"_s).toString());
        // The first invoices at once; the others as the list scrolls near its end, or all of them
        // before a tool or a print reads the grid. The total under the list is of all of them.
        first = add_menu_invoices_after(*s.conn, s.company, shown_->first, shown_->second, db::row_set(),
                                        add_menu_page_rows);
        if (is_sale(twin_)) sum = add_menu_invoices_sum(*s.conn, s.company, shown_->first, shown_->second);
    }
    // Has to be taken before the rows are moved into the grid below. With 1,200 invoices, `read_`
    // now holds 500 rows and `more_` is true.
    read_ = first.lines;
    more_ = first.more;
    reload_layout(2);
    grid(2)->bind(std::move(first.lines));
    offer_rest();
    if (!is_sale(twin_)) return;
    // An empty list shows 0 under it, where the grouped format would show nothing.
    if (grid(2)->row_count() == 0)
        set_total(u"sum_amount"_s, u"0"_s, QString());
    else
        set_total(u"sum_amount"_s, QString::number(sum), amount_format);
}

// Fetches the next part of the list begun by show_invoices and adds it to both `read_` and the
// grid. Does nothing when no list is open or its end was reached.
void add_menu_report_screen::read_more(int rows) {
    if (!shown_ || !more_) return;
    const wait_cursor busy(rows != 0);
    session_state& s = session();
    const add_menu_invoice_page page = add_menu_invoices_after(*s.conn, s.company, shown_->first, shown_->second,
                                                               read_, widgets::rest_rows(rows, add_menu_page_rows));
    // The query finds its place from the last row of `read_`, so these rows must be added before
    // the next call; otherwise the same page would come again.
    for (int i = 0; i < page.lines.record_count(); ++i) read_.add_row(page.lines.row_at(i));
    // A page without rows also ends the list. The position would not have moved, so asking again
    // could repeat the same request without end.
    more_ = page.more && page.lines.record_count() > 0;
    grid(2)->append_bound(page.lines);
    offer_rest();
}

// Gives the grid a way to ask for more rows while some remain, and takes it away once the list is
// complete. Called after every change of `more_`, so a short list does not inherit the callback of
// the long one before it.
void add_menu_report_screen::offer_rest() {
    if (more_)
        grid(2)->set_fetch_rest([this](int rows) { guarded(this, u"SSDBGrid2"_s, [this, rows] { read_more(rows); }); });
    else
        grid(2)->set_fetch_rest(nullptr);
}

QString add_menu_report_screen::open_invoice() { return open_document(2); }

// Prints the invoices of the chosen total with its name and period. It first reads the remaining
// pages into the grid, so the paper holds the whole list and not only the part scrolled to.
// `message` may be null.
report::report_document add_menu_document(add_menu_report_screen& screen, QString* message) {
    session_state& s = screen.session();
    const bool sale = is_sale(screen.twin());
    const QString layout = sale ? u"SALE_pay_add_menus_REP"_s : u"kharid_pay_add_menus_REP"_s;
    const add_menu_period p = screen.period();
    const QString item = screen.chosen_item_name();
    report::loaded_layout loaded = load_print_layout(layout, s);
    if (message) *message = loaded.message;
    report::report_run run(std::move(loaded.design));
    run.layout_folder = s.layout_print_folder;
    // The list as the grid shows it, every invoice read, with every amount without its sign.
    screen.grid(2)->fetch_rest();
    // The signs are stripped from a clone because the grid's own rows need their minus for the red
    // colour.
    db::row_set copy = screen.grid(2)->source().clone();
    for (copy.move_first(); !copy.eof(); copy.move_next()) {
        const QString v = copy.value(u"amount"_s).toString().trimmed();
        // Cuts the leading minus as text, so "-1500" becomes "1500" with no conversion that could
        // round it.
        if (v.startsWith(u'-')) copy.set_value(u"amount"_s, v.mid(1));
    }
    // The loop leaves the copy past its last row, so it is put back on the first before the run
    // takes it.
    copy.move_first();
    run.set_data(copy);
    const QString title = report_title(s, sale ? u"sale_pay_add_menus"_s : u"KHARID_pay_add_menus"_s);
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(u"Label11"_s).text = title;
        r.ctl(u"Mpay_add_menus"_s).text = item;
        r.ctl(u"MDATE1"_s).text = p.from;
        r.ctl(u"MDATE2"_s).text = p.to;
    };
    run.hooks.fetch = [](report::report_run& r) { r.ctl(u"radif"_s).text = QString::number(r.record_number()); };
    run.hooks.format = fill_page_number;
    return tagged(run.render(), printed_tag(s, sale ? u"sale_pay_add_menus"_s : u"KHARID_pay_add_menus"_s, sale));
}

namespace {

// Shared print action of the three screens: `make` builds the document and its message, and the
// preview shows both. A widget of another type, or a grid without rows, prints nothing and gives
// no notice. The guard covers building the document as well as showing it.
template <typename Screen>
void print_screen(QWidget* w, const QString& layout, int grid_number,
                  report::report_document (*make)(Screen&, QString*)) {
    auto* screen = qobject_cast<Screen*>(w);
    if (!screen || screen->grid(grid_number)->row_count() == 0) return;
    guarded(screen, layout, [&] {
        QString message;
        report::report_document doc = make(*screen, &message);
        show_preview(screen, layout, std::move(doc), message);
    });
}

}  // namespace

// Registers each screen with its print layout, once per twin. The factories capture the twin and
// layout name by value because they run long after this loop has ended, and they ask for the
// current session only when a screen is created.
void register_price_report_screens() {
    for (report_twin t : {report_twin::sale, report_twin::kharid}) {
        const bool sale = is_sale(t);
        const QString list = sale ? u"sale_list_price"_s : u"kharid_list_price"_s;
        register_screen(list, [t](QWidget* p) { return new price_list_screen(current_session(), t, p); });
        const QString list_layout = sale ? u"SALE_list_price_REP"_s : u"kharid_list_price_REP"_s;
        print_layouts::add({list_layout,
                            [list_layout](QWidget* w) { print_screen<price_list_screen>(w, list_layout, 1, price_list_document); },
                            list.toUpper(), u"SSDBGrid1"_s});
        // The fee control exists for sales only, so it is registered in just one of the two
        // passes.
        if (sale) {
            register_screen(u"sale_bojeh_scale"_s, [](QWidget* p) { return new fee_control_screen(current_session(), p); });
            print_layouts::add({u"sale_bojeh_scale_rep"_s,
                                [](QWidget* w) {
                                    print_screen<fee_control_screen>(w, u"sale_bojeh_scale_rep"_s, 1, fee_control_document);
                                },
                                u"SALE_BOJEH_SCALE"_s, u"SSDBGrid1"_s});
        }
        const QString adds = sale ? u"sale_pay_add_menus"_s : u"kharid_pay_add_menus"_s;
        register_screen(adds, [t](QWidget* p) { return new add_menu_report_screen(current_session(), t, p); });
        const QString adds_layout = sale ? u"SALE_pay_add_menus_REP"_s : u"kharid_pay_add_menus_REP"_s;
        // Grid 2, the invoices, is what this report prints, so a total without invoices gives no
        // print.
        print_layouts::add({adds_layout,
                            [adds_layout](QWidget* w) { print_screen<add_menu_report_screen>(w, adds_layout, 2, add_menu_document); },
                            adds.toUpper(), u"SSDBGrid2"_s});
    }
}

}  // namespace salesmgmt
