/*
 * Builds three report screens about the persons of the sale or the purchase side, then registers
 * them, with two print layouts, once per side. Each screen is a chain of lists: the filter widgets
 * are copied into a plain filter struct, a calculation job fills list 1, and the current row of
 * one list supplies the key for the query behind the next. The first list is read on the
 * connection handed to the job, the lower ones directly on the session's connection. Constructors
 * share one order: widgets, lists, row handlers, saved layouts and start values, then a first run.
 * The print functions at the end work from an open screen, taking its fields by object name and
 * its second list as the rows to print.
 */
#include "reports/described/person_reports/person_report_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/wait_cursor.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/described_reports.h"
#include "reports/profit_printing.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Serves both as the message given to the list checks of the combo boxes and as the text of the
// refusal thrown for an unmatched warehouse, so the user meets the same wording in either case.
const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

// The person of the current row of `g` in its person screen (`no_person` 1 natural, else legal;
// the sales side opens a legal person only for 2).
QString open_person_of(report_frame* screen, widgets::data_grid* g, bool any_other_is_legal) {
    // A missing list gives an empty name instead of a call on null. A negative current row,
    // meaning that none is current, is raised to 0, so the first person is taken.
    if (!g) return {};
    return open_row_person(screen, screen->session(), *g, std::max(g->current_row(), 0), u"person"_s, any_other_is_legal);
}

}  // namespace

// ---------------------------------------------------------------- operations detail

QString person_detail_screen::screen_name(report_side side) {
    // The constructor and the registration at the end both take the name from here, so the key a
    // screen is opened by and the name it carries cannot drift apart.
    return side == report_side::sale ? u"sale_person_gardesh"_s : u"kharid_person_gardesh"_s;
}

// The order of the steps matters: the lists exist before their row handlers are attached, the
// saved layouts are loaded once the columns are there, and the run comes last because it reads the
// filter widgets.
person_detail_screen::person_detail_screen(session_state& s, report_side side, QWidget* parent)
    : report_frame(s, screen_name(side),
                   side == report_side::sale ? u"ريز گردش عمليات اشخاص & فروش "_s : u"ريز گردش عمليات اشخاص & خريد "_s,
                   parent),
      side_(side) {
    const bool sale = side == report_side::sale;
    clear_button()->hide();
    QWidget* page = filter_page();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    checked_dates(this, {d1, d2});
    batel_ = new QCheckBox(sale ? u" فقط باطل شده"_s : u"اسناد باطل شده"_s, page);
    batel_->setObjectName(u"mbatel"_s);
    by_pass_ = new QCheckBox(sale ? u" فقط مرجوعي"_s : u" فقط اسناد و كالاهاي مرجوعي"_s, page);
    by_pass_->setObjectName(u"mby_pass"_s);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(batel_);
    boxes->addWidget(by_pass_);
    // The purchase side never creates this box, which is why filters() tests the pointer before it
    // asks for the state.
    if (sale) {
        only_agent_ = new QCheckBox(u"فقط نمايندگي"_s, page);
        only_agent_->setObjectName(u"only_agent"_s);
        boxes->addWidget(only_agent_);
    }
    boxes->addStretch();
    // The column span of -1 stretches the boxes to the right edge of the grid, however many
    // columns the date range in row 0 takes.
    filter_grid()->addLayout(boxes, 1, 0, 1, -1);

    // The first pattern is for whole amounts, the second keeps decimals. Unit prices in the line
    // list use the second one, like the quantities, because a price may have a fraction.
    const QString a = u"###,###"_s, q = u"###,##0.0#"_s;
    widgets::data_grid* g1 =
        sale ? add_grid(1, QString(),
                        {report_column(u"sum_amount_f"_s, u"جمع مبلغ"_s, 130, a), report_column(u"person_name"_s, u"نام خريدار"_s, 280),
                         report_column(u"person"_s, u"کد خريدار"_s, 100)})
             : add_grid(1, QString(),
                        {report_column(u"sum_amount_f"_s, u"مبلغ کل"_s, 130, a), report_column(u"person_name"_s, u"فروشنده"_s, 280),
                         report_column(u"char_name"_s, QString(), 40, {}, false), report_column(u"no_person"_s, QString(), 40, {}, false),
                         report_column(u"person"_s, u"کد فروشنده"_s, 100)});
    sign_look(g1, u"sum_amount_f"_s, {});
    // The handler narrows the persons kept in memory, so choosing a letter runs no query.
    add_letter_list(g1, [this](const QString& l) { filter_letter(l); });
    // The sale list has no serial column, yet show_lines() and open_sanad() read serial from the
    // bound rows of either side. The documents query therefore has to deliver that field even
    // where it is not displayed.
    widgets::data_grid* g2 =
        sale ? add_grid(2, QString(),
                        {report_column(u"sum_amount_f"_s, u"جمع نهايي"_s, 120, a), report_column(u"sum_amount_sayer"_s, u"ساير عوامل"_s, 110, a),
                         report_column(u"sum_amount"_s, u"جمع فاكتور"_s, 120, a), report_column(u"date"_s, u"تاريخ"_s, 85),
                         report_column(u"factor"_s, u"فاكتور"_s, 80), report_column(u"attach"_s, u"توضيحات"_s, 260)})
             : add_grid(2, QString(),
                        {report_column(u"attach"_s, u"توضيحات"_s, 260), report_column(u"sum_amount"_s, u"جمع فاكتور"_s, 120, a),
                         report_column(u"date"_s, u"تاريخ"_s, 85), report_column(u"factor"_s, u"فاكتور"_s, 80), report_column(u"serial"_s, u"سريال"_s, 70)});
    if (sale)
        sign_look(g2, u"sum_amount_f"_s, {u"sum_amount_sayer"_s});
    else
        sign_look(g2, u"sum_amount"_s, {u"sum_amount"_s});
    // The number 4 is fixed by show_lines(), which binds by number. List 5 is added for sales
    // alone, and show_lines() tests for it before binding.
    widgets::data_grid* g4 =
        sale ? add_grid(4, QString(),
                        {report_column(u"sum_mandeh"_s, u"مبلغ نهايي"_s, 110, a), report_column(u"sum_takhfif"_s, u"مبلغ تخفيف"_s, 100, a),
                         report_column(u"amount"_s, u"مبلغ"_s, 110, a), report_column(u"fee"_s, u"في"_s, 100, q),
                         report_column(u"quantity"_s, u"تعداد"_s, 80, q), report_column(u"part_name"_s, u"نام كالا"_s, 220),
                         report_column(u"part"_s, u"كد كالا"_s, 90), report_column(u"center_name"_s, u"نام مرکز"_s, 120),
                         report_column(u"radif"_s, u"رديف"_s, 50)})
             : add_grid(4, QString(),
                        {report_column(u"amount"_s, u"مبلغ"_s, 110, a), report_column(u"fee"_s, u"في"_s, 100, q),
                         report_column(u"quantity"_s, u"تعداد"_s, 80, q), report_column(u"part_name"_s, u"نام كالا"_s, 260),
                         report_column(u"part"_s, u"كد كالا"_s, 90)});
    if (sale) sign_look(g4, QString(), {u"sum_takhfif"_s});
    if (sale) {
        widgets::data_grid* g5 = add_grid(5, QString(), {report_column(u"amount"_s, u"مبلغ"_s, 110, a), report_column(u"name"_s, u"نام "_s, 200)});
        sign_look(g5, u"amount"_s, {});
        // The additions stand beside the lines.
        QWidget *lines = g4->parentWidget(), *additions = g5->parentWidget();
        int row = -1, c = 0, rs = 0, cs = 0;
        // The position has to be read while the lines are still in the layout; once removed, the
        // widget has no index there and the row would be lost.
        filter_grid()->getItemPosition(filter_grid()->indexOf(lines), &row, &c, &rs, &cs);
        // Removing a widget from a layout neither deletes nor hides it. Adding it to the new box
        // below gives it the pair widget as its parent, so both lists live on inside the pair.
        filter_grid()->removeWidget(lines);
        filter_grid()->removeWidget(additions);
        auto* pair = new QWidget(page);
        auto* h = new QHBoxLayout(pair);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(lines, 3);
        h->addWidget(additions, 1);
        filter_grid()->addWidget(pair, row, 0, 1, -1);
        // The pair now occupies the row of the lines, so the row below it gives up its stretch and
        // claims no share of the spare height.
        filter_grid()->setRowStretch(row + 1, 0);
    }
    // These two handlers form the chain: a new person reads the documents, and the current
    // document reads its lines. Neither handler calls the other directly.
    follow_rows(this, g1, [this] { show_documents(); });
    follow_rows(this, g2, [this] { show_lines(); });
    own_button(this, add_open_button(sale ? u"فاكتور فروش"_s : u"سند"_s, {"ImageList1", sale ? 12 : 13}), u"m_sanad"_s, [this] { open_sanad(); });
    own_button(this, add_open_button(u"اشخاص"_s, {"ImageList1", 14}), u"m_person"_s, [this] { open_person(); });

    // The fields stand above the lists, which share the height with them; a run refreshes the rows
    // under the columns as the user placed them.
    filters_above_tabs(1);
    keep_layouts_at_run();
    // The period has to be set before the run below, because filters() takes the dates straight
    // from the two fields.
    guarded(this, u"load"_s, [this] {
        load_layouts();
        default_dates(session(), side_, date1_, date2_);
    });
    calculate();
}

// Takes a fresh copy of the widgets at each call. The person list reflects the filters of its last
// run, while documents and lines are read with whatever the fields hold at the moment a row is
// chosen.
person_detail_filters person_detail_screen::filters() const {
    person_detail_filters f;
    f.side = side_;
    f.from = date1_->date_text();
    f.to = date2_->date_text();
    f.cancelled = batel_->isChecked();
    f.returns = by_pass_->isChecked();
    f.only_agent = only_agent_ && only_agent_->isChecked();
    return f;
}

// The query receives copies of the filters and the company number plus a connection of its own as
// a parameter, so it touches neither the widgets nor the session while it runs. The address of
// persons_ is handed over so that the complete result stays available to filter_letter().
report_frame::calc_job person_detail_screen::prepare_calc() {
    const person_detail_filters f = filters();
    const int company = session().company;
    return drill_down(
        this, [f, company](db::connection& c) { return person_detail_persons(c, company, f); }, u"person_name"_s,
        &persons_);
}

// Narrows from the complete set in persons_, not from what the list shows, so going from one
// letter to another does not search inside the previous selection. With no persons loaded the list
// is left alone.
void person_detail_screen::filter_letter(const QString& letter) {
    if (persons_.record_count() == 0) return;
    grid(1)->bind(rows_with_letter(persons_, letter, true));
}

// With no person in the list it returns at once and leaves the documents as they are. No current
// row counts as the first row.
void person_detail_screen::show_documents() {
    widgets::data_grid* g = grid(1);
    if (g->row_count() == 0) return;
    const int row = std::max(g->current_row(), 0);
    session_state& s = session();
    // The person's documents, and the lines of the first (through the documents' row change), are
    // read under the busy pointer.
    const wait_cursor busy;
    // The key comes from the list's own source, not from persons_: after a letter filter the row
    // numbers of the two differ. With 10 persons loaded and 3 matching, row 1 is the second match,
    // not the second of the 10.
    grid(2)->bind(person_detail_documents(*s.conn, s.company, filters(), g->source().text_at(row, u"person"_s)));
    // Making the first document current is what sets off show_lines(). A person without documents
    // skips this step, so no lines are read for that person.
    if (grid(2)->row_count() > 0) grid(2)->set_current(0, u"factor"_s);
}

void person_detail_screen::show_lines() {
    widgets::data_grid* g = grid(2);
    if (g->row_count() == 0) return;
    const int row = std::max(g->current_row(), 0);
    // toLongLong() gives 0 for a value that is not a number, so a row without a usable serial asks
    // for the lines of serial 0.
    const qint64 serial = g->source().value_at(row, u"serial"_s).toLongLong();
    session_state& s = session();
    const person_detail_filters f = filters();
    const wait_cursor busy;
    grid(4)->bind(person_detail_lines(*s.conn, s.company, f, serial));
    // The additions are asked for with the same filter copy and serial as the lines, so the two
    // lists side by side describe one document.
    if (grid(5)) grid(5)->bind(person_detail_additions(*s.conn, s.company, f, serial));
}

// The flag is true for purchases and false for sales; it decides how person kinds other than
// natural are treated when the person screen is chosen.
QString person_detail_screen::open_person() {
    return open_person_of(this, grid(1), side_ == report_side::kharid);
}

// Returns the name of the opened screen, or an empty string when there is no document, the right
// is missing, or the screen did not open.
QString person_detail_screen::open_sanad() {
    // Invoices and returns alike are guarded by the invoice menu's right; the returns box tells
    // which screen shows the document.
    widgets::data_grid* g = grid(2);
    if (!g || g->row_count() == 0) return {};
    const bool sale = side_ == report_side::sale;
    if (!session().has_right(sale ? u"MENU_SALE_SANAD"_s : u"MENU_KHARID_SANAD"_s)) return {};
    const qint64 serial = g->source().value_at(std::max(g->current_row(), 0), u"serial"_s).toLongLong();
    const bool returns = by_pass_->isChecked();
    QString screen, caption;
    // The side and the returns box together pick one of four screens. A sale with the box ticked
    // gives sale_return_old, a purchase without it gives kharid_sanad; the caption is chosen by
    // the same two tests and has to stay in step.
    if (sale) {
        screen = returns ? u"sale_return_old"_s : u"sale_sanad"_s;
        caption = returns ? u"مرجوع فاكتور فروش"_s : u"فاكتور فروش"_s;
    } else {
        screen = returns ? u"kharid_return_old"_s : u"kharid_sanad"_s;
        caption = returns ? u"مرجوع فاكتور خريد"_s : u"فاكتور خريد"_s;
    }
    return open_report_screen(this, screen, caption, serial) ? screen : QString();
}

// ---------------------------------------------------------------- analytic report

QString person_analysis_screen::screen_name(report_side side) {
    return side == report_side::sale ? u"sale_person_gardesh_tahlil"_s : u"kharid_person_gardesh_tahlil"_s;
}

// This key is used to register the print layout and is then passed on to print_profit() and
// preview_printed(). The letter case differs between the two sides, so the strings should not be
// rebuilt from one another.
QString person_analysis_screen::layout_name(report_side side) {
    return side == report_side::sale ? u"SALE_PERSON_GARDESH_tahlil_REP"_s : u"kharid_PERSON_GARDESH_tahlil_REP"_s;
}

person_analysis_screen::person_analysis_screen(session_state& s, report_side side, QWidget* parent)
    : report_frame(s, screen_name(side),
                   side == report_side::sale ? u"گزارش تحليلي اشخاص & فروش "_s : u"گزارش تحليلي اشخاص & خريد "_s, parent),
      side_(side) {
    const bool sale = side == report_side::sale;
    clear_button()->hide();
    // A run refreshes the rows under the columns as the user placed them.
    keep_layouts_at_run();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    checked_dates(this, {d1, d2});
    pattern_ = new QLineEdit(page);
    // print_person_analysis() looks the fields up by their object names and uses the result
    // directly, so a name changed here has to be changed there too.
    pattern_->setObjectName(u"mnum_part"_s);
    stock_ = new widgets::lookup_combo(page);
    stock_->setObjectName(u"stock_list"_s);
    tabag_ = new QComboBox(page);
    tabag_->setObjectName(u"mtabag"_s);
    group_ = new QComboBox(page);
    group_->setObjectName(u"mgroup"_s);
    for (QComboBox* c : {tabag_, group_}) {
        c->setEditable(true);
        require_in_list(c, this, invalid_text);
    }
    // Row 0 holds the dates. The four fields take rows 1 to 4 and leave the counter at 5, which is
    // where the check boxes go. The first pair in the list spells out its type because the field
    // classes differ and the others have to convert to it.
    int row = 1;
    for (auto [caption, w] : {std::pair<QString, QWidget*>{u"كد كالا"_s, pattern_}, {u"انبار كالا"_s, stock_},
                              {u"طبقه كالا"_s, tabag_}, {u"گروه كالا"_s, group_}}) {
        g->addWidget(new QLabel(caption, page), row, 0);
        g->addWidget(w, row++, 1);
    }
    auto* boxes = new QHBoxLayout;
    by_pass_ = new QCheckBox(u" با مرجوعي"_s, page);
    by_pass_->setObjectName(u"mby_pass"_s);
    by_pass_only_ = new QCheckBox(u"فقط مرجوعي"_s, page);
    by_pass_only_->setObjectName(u"mby_pass_only"_s);
    // The two return boxes exclude each other.
    connect(by_pass_, &QCheckBox::toggled, this, [this](bool on) { if (on) by_pass_only_->setChecked(false); });
    // Switching one box off in code emits toggled(false) on it, and its handler does nothing for
    // false, so the two handlers cannot bounce. Both boxes may be off, but ticking one always
    // clears the other.
    connect(by_pass_only_, &QCheckBox::toggled, this, [this](bool on) { if (on) by_pass_->setChecked(false); });
    boxes->addWidget(by_pass_);
    boxes->addWidget(by_pass_only_);
    if (sale) {
        only_agent_ = new QCheckBox(u"فقط نمايندگي"_s, page);
        only_agent_->setObjectName(u"only_agent"_s);
        boxes->addWidget(only_agent_);
    }
    boxes->addStretch();
    g->addLayout(boxes, row, 0, 1, -1);

    const QString a = u"###,###"_s, q = u"###,##0.0#"_s;
    widgets::data_grid* g1 = add_grid(1, QString(),
                                      {report_column(u"amount"_s, u"جمع مبلغ"_s, 130, a), report_column(u"quantity"_s, u"جمع تعداد"_s, 110, q),
                                       report_column(u"person_name"_s, sale ? u"نام خريدار"_s : u"نام فروشنده"_s, 280),
                                       report_column(u"person"_s, u"كد"_s, 100)});
    add_letter_list(g1, [this](const QString& l) { filter_letter(l); });
    // Columns stand in the order they are pushed, so the two sale columns for the final amount and
    // the discount come before the six common ones. A sale list has eight columns, a purchase list
    // six.
    std::vector<widgets::grid_column> items;
    if (sale) {
        items.push_back(report_column(u"sum_mandeh"_s, u"مبلغ نهايي"_s, 120, a));
        items.push_back(report_column(u"takhfif"_s, u"مبلغ تخفيف"_s, 110, a));
    }
    for (auto c : {report_column(u"amount"_s, u"مبلغ"_s, 120, a), report_column(u"fee"_s, u"في متوسط"_s, 110, a),
                   report_column(u"quantity"_s, u"تعداد"_s, 90, q), report_column(u"unit"_s, u"واحد"_s, 70),
                   report_column(u"part_name"_s, u"نام كالا"_s, 240), report_column(u"part"_s, u"كد كالا"_s, 90)})
        items.push_back(c);
    widgets::data_grid* g2 = add_grid(2, QString(), std::move(items));
    if (sale)
        g2->set_row_look([g2](int r, const QString& column, widgets::cell_look& look) {
            // A discount of 0 is shown as an empty cell, while 1500 keeps its text. Only the
            // displayed text is cleared, the stored value stays. The bound and range tests come
            // first because the value is read from the source by row number.
            if (column == u"takhfif"_s && g2->bound() && r >= 0 && r < g2->source().record_count() &&
                is_zero(g2->source().value_at(r, column)))
                look.text.clear();
        });
    follow_rows(this, g1, [this] { show_items(); });
    own_button(this, add_open_button(u"اشخاص"_s, {"ImageList1", 14}), u"m_person"_s, [this] { open_person(); });

    // The fields stand above the lists, which share the height with them.
    filters_above_tabs(1);
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        // The item pattern starts as a percent sign instead of empty, and filters() passes the
        // text on as typed.
        pattern_->setText(u"%"_s);
        default_dates(st, side_, date1_, date2_);
        // The code, then the name without its outer blanks; the box shows the name.
        bind_lookup(stock_, lists_, st, u"list_stock"_s,
                    lookup_view{.columns = {report_column(u"serial"_s, u"كد انبار"_s, 60),
                                            report_column(u"name"_s, u"نام انبار"_s, 180)},
                                .trimmed = {u"name"_s}});
        // No warehouse is preselected. The empty text that results is what filters() reads as no
        // warehouse filter.
        stock_->setCurrentIndex(-1);
        require_in_list(stock_, this, {}, invalid_text);
        // Each number belongs to its box: 15 fetches the entries for mtabag and 16 those for
        // mgroup. Filling an empty combo box makes its first entry current, so the index and the
        // text are reset afterwards; otherwise the first run would already be narrowed to that
        // entry.
        for (auto [box, kind] : {std::pair{tabag_, 15}, {group_, 16}}) {
            box->addItems(coded_list(*st.conn, st.company, kind));
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
    });
    // While this flag is set, show_items() returns without a query. It is raised only for sales,
    // and only here, after the lists are wired and before the first run.
    steps_held_ = sale;
    // The first finished calculation lifts the hold. Later ones set false again without effect, so
    // row changes in later runs are not held.
    connect(this, &report_frame::calculated, this, [this] { steps_held_ = false; });
    calculate();
}

// Can throw a refusal, so callers must be ready to leave early: prepare_calc() calls it before a
// job exists, and show_items() in the middle of its busy period.
person_analysis_filters person_analysis_screen::filters() const {
    person_analysis_filters f;
    f.side = side_;
    f.from = date1_->date_text();
    f.to = date2_->date_text();
    f.part_pattern = pattern_->text();
    // Text made up of blanks counts as no warehouse and leaves the stock filter at its default.
    // Any other text must belong to an entry of the list: a typed name without a matching position
    // is refused, naming the field concerned. The filter then takes the entry's value, not the
    // name shown.
    if (!stock_->currentText().trimmed().isEmpty()) {
        if (stock_->position() < 0) throw refusal(invalid_text, u"stock_list"_s);
        f.stock = stock_->value().toString().trimmed();
    }
    f.tabag = tabag_->currentText();
    f.group = group_->currentText();
    f.only_agent = only_agent_ && only_agent_->isChecked();
    f.with_returns = by_pass_->isChecked();
    f.only_returns = by_pass_only_->isChecked();
    return f;
}

// Builds the job by hand instead of through drill_down(), because its second half has to apply the
// remembered letter before it binds the rows.
report_frame::calc_job person_analysis_screen::prepare_calc() {
    const person_analysis_filters f = filters();
    const int company = session().company;
    // Both halves of the job hold this row set jointly. The query fills it and the second half
    // copies it into persons_, so the query itself never writes to the screen.
    auto out = std::make_shared<db::row_set>();
    return {[f, company, out](db::connection& c) { *out = person_analysis_persons(c, company, f); },
            [this, out] {
                persons_ = *out;
                // The letter chosen before the run still narrows the new rows.
                grid(1)->bind(rows_with_letter(persons_, letter_, true));
                // Without a person there is no key for the items, so the item list is not read
                // again and keeps its rows.
                if (grid(1)->row_count() == 0) return;
                grid(1)->set_current(0, u"person_name"_s);
                // Asks for the items directly as well, without relying on the row change that the
                // line above may set off. The hold flag still applies inside.
                show_items();
            }};
}

void person_analysis_screen::filter_letter(const QString& letter) {
    // Stored before the test for an empty set, so a letter chosen while no persons are loaded is
    // applied to the next run.
    letter_ = letter;
    if (persons_.record_count() == 0) return;
    grid(1)->bind(rows_with_letter(persons_, letter, true));
}

// Reads the items of the current person with the filters as they stand now. It does nothing while
// the first sale run is pending or when there is no person.
void person_analysis_screen::show_items() {
    widgets::data_grid* g = grid(1);
    if (steps_held_ || g->row_count() == 0) return;
    const int row = std::max(g->current_row(), 0);
    session_state& s = session();
    // The person's items are read under the busy pointer.
    begin_busy();
    // The destructor ends the busy state on every way out of the function. That matters here
    // because filters() throws for an unmatched warehouse and the query can fail too; a plain call
    // at the end would be skipped and the pointer would stay busy.
    struct busy_end {
        ~busy_end() { end_busy(); }
    } done;
    grid(2)->bind(person_analysis_items(*s.conn, s.company, filters(), g->source().text_at(row, u"person"_s)));
}

// Passes false for both sides, unlike the other two screens, which pass true for purchases.
QString person_analysis_screen::open_person() { return open_person_of(this, grid(1), false); }

// ---------------------------------------------------------------- itemised report

QString person_item_screen::screen_name(report_side side) {
    return side == report_side::sale ? u"sale_person_gardesh_tafsili"_s : u"kharid_person_gardesh_tafsili"_s;
}

QString person_item_screen::layout_name(report_side side) {
    return side == report_side::sale ? u"SALE_PERSON_GARDESH_tafsili_REP"_s : u"kharid_PERSON_GARDESH_tafsili_REP"_s;
}

// Turns the chain round compared with the operations detail: items come first, then the persons
// who traded the current item, then the lines for that item and person together.
person_item_screen::person_item_screen(session_state& s, report_side side, QWidget* parent)
    : report_frame(s, screen_name(side),
                   side == report_side::sale ? u"گزارش تفصيلي اشخاص & فروش "_s : u"گزارش تفصيلي اشخاص & خريد "_s, parent),
      side_(side) {
    const bool sale = side == report_side::sale;
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    checked_dates(this, {d1, d2});
    tabag_ = new QComboBox(page);
    tabag_->setObjectName(u"mtabag"_s);
    group_ = new QComboBox(page);
    group_->setObjectName(u"mgroup"_s);
    // Two fields take rows 1 and 2, which leaves row 3 for the check boxes.
    int row = 1;
    for (auto [caption, box] : {std::pair{u"طبقه كالا"_s, tabag_}, {u"گروه كالا"_s, group_}}) {
        box->setEditable(true);
        require_in_list(box, this, invalid_text);
        g->addWidget(new QLabel(caption, page), row, 0);
        g->addWidget(box, row++, 1);
    }
    auto* boxes = new QHBoxLayout;
    // Feeds the returns filter here. The box with the same object name on the analysis screen
    // means returns included, and a second box there means returns alone.
    by_pass_ = new QCheckBox(u"فقط مرجوعي"_s, page);
    by_pass_->setObjectName(u"mby_pass"_s);
    boxes->addWidget(by_pass_);
    if (sale) {
        only_agent_ = new QCheckBox(u"فقط نمايندگي"_s, page);
        only_agent_->setObjectName(u"only_agent"_s);
        boxes->addWidget(only_agent_);
    }
    boxes->addStretch();
    g->addLayout(boxes, row, 0, 1, -1);

    const QString a = u"###,###"_s, q = u"###,##0.0#"_s;
    widgets::data_grid* g1 = add_grid(1, QString(),
                                      {report_column(u"unit"_s, u"واحد"_s, 80), report_column(u"name"_s, u"نام كالا"_s, 300),
                                       report_column(u"number"_s, u"كد كالا"_s, 120)});
    widgets::data_grid* g2 =
        sale ? add_grid(2, QString(),
                        {report_column(u"amount"_s, u"مبلغ"_s, 130, a), report_column(u"quantity"_s, u"تعداد"_s, 100, q),
                         report_column(u"person_name"_s, u"نام شخص"_s, 280), report_column(u"person"_s, u"كد شخص"_s, 100),
                         report_column(u"char_name"_s, QString(), 40, {}, false)})
             : add_grid(2, QString(),
                        {report_column(u"amount"_s, u"مبلغ"_s, 130, a), report_column(u"fee"_s, u"في متوسط"_s, 100, q, false),
                         report_column(u"quantity"_s, u"تعداد"_s, 100, q), report_column(u"person_name"_s, u"نام فروشنده"_s, 280),
                         report_column(u"person"_s, u"كد فروشنده"_s, 100), report_column(u"char_name"_s, QString(), 40, {}, false)});
    // The letter list belongs to the persons in list 2. Its pointer is kept because the purchase
    // side renames it below, before the lines list is added under number 3.
    widgets::data_grid* letters = add_letter_list(g2, [this](const QString& l) { filter_letter(l); });
    std::vector<widgets::grid_column> lines = {report_column(u"amount"_s, u"مبلغ"_s, 130, a), report_column(u"fee"_s, u"في"_s, 110, q),
                                               report_column(u"quantity"_s, u"تعداد"_s, 100, q), report_column(u"date"_s, u"تاريخ"_s, 85),
                                               report_column(u"factor"_s, u"فاكتور"_s, 90)};
    if (!sale) lines.push_back(report_column(u"serial"_s, u"سريال"_s, 80));
    // The purchase screen numbers its lines grid 3 and its letter list 4.
    if (!sale) letters->setObjectName(u"SSDBGrid4"_s);
    // The lines list is number 4 for sales and 3 for purchases. lines_grid(), open_sanad() and the
    // layout reload in show_lines() depend on the same numbers, so they have to change together.
    add_grid(sale ? 4 : 3, QString(), std::move(lines));
    follow_rows(this, g1, [this] { show_persons(); });
    follow_rows(this, g2, [this] { show_lines(); });
    own_button(this, add_open_button(sale ? u"فاكتور فروش"_s : u"فاكتور خريد"_s, {"ImageList1", sale ? 12 : 13}), u"m_sanad"_s, [this] { open_sanad(); });
    own_button(this, add_open_button(u"اشخاص"_s, {"ImageList1", 14}), u"m_person"_s, [this] { open_person(); });

    // The fields stand above the lists, which share the height with them; a run refreshes the rows
    // under the columns as the user placed them.
    filters_above_tabs(1);
    keep_layouts_at_run();
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        default_dates(st, side_, date1_, date2_);
        for (auto [box, kind] : {std::pair{tabag_, 15}, {group_, 16}}) {
            box->addItems(coded_list(*st.conn, st.company, kind));
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
    });
    // Holds show_persons() for sales until the first calculation has finished. show_lines() does
    // not test the flag; it returns by itself as long as the person list is empty.
    steps_held_ = sale;
    connect(this, &report_frame::calculated, this, [this] { steps_held_ = false; });
    calculate();
}

// Hides the difference in numbering between the sides, so show_lines() can bind without asking
// which list it is.
widgets::data_grid* person_item_screen::lines_grid() const { return grid(side_ == report_side::sale ? 4 : 3); }

person_item_filters person_item_screen::filters() const {
    person_item_filters f;
    f.side = side_;
    f.from = date1_->date_text();
    f.to = date2_->date_text();
    f.tabag = tabag_->currentText();
    f.group = group_->currentText();
    f.returns = by_pass_->isChecked();
    f.only_agent = only_agent_ && only_agent_->isChecked();
    return f;
}

// No row set is handed over here, because the item list has no letter filter. In this class
// persons_ holds the persons of the current item and is filled by show_persons().
report_frame::calc_job person_item_screen::prepare_calc() {
    const person_item_filters f = filters();
    const int company = session().company;
    return drill_down(
        this, [f, company](db::connection& c) { return person_item_items(c, company, f); }, u"name"_s);
}

// Works on the persons of the current item. The letter is not remembered, so choosing another item
// shows its persons in full again.
void person_item_screen::filter_letter(const QString& letter) {
    if (persons_.record_count() == 0) return;
    grid(2)->bind(rows_with_letter(persons_, letter, true));
}

// Runs whenever the current item changes, and returns early while the hold is on or when there are
// no items.
void person_item_screen::show_persons() {
    widgets::data_grid* g = grid(1);
    if (steps_held_ || g->row_count() == 0) return;
    const int row = std::max(g->current_row(), 0);
    session_state& s = session();
    // The item's persons, and the lines of the first (through the persons' row change), are read
    // under the busy pointer.
    const wait_cursor busy;
    // Kept in the member before binding, since filter_letter() later narrows from this copy
    // without asking the database again.
    persons_ = person_item_persons(*s.conn, s.company, filters(), g->source().text_at(row, u"number"_s));
    grid(2)->bind(persons_);
    if (persons_.record_count() == 0) return;  // the lines stay as they were
    grid(2)->set_current(0, u"person_name"_s);
}

// Needs a row in both upper lists, because the lines are keyed by item and person together; if
// either is empty, the lines are left untouched.
void person_item_screen::show_lines() {
    widgets::data_grid *items = grid(1), *persons = grid(2);
    if (items->row_count() == 0 || persons->row_count() == 0) return;
    session_state& s = session();
    // The purchase lines take their saved layout again for each person.
    if (side_ == report_side::kharid) reload_layout(3);
    // Both keys are read from the lists' own sources, so the person is right even when a letter
    // has narrowed the list. If no row is current, row 0 is used, for the item and the person
    // independently.
    lines_grid()->bind(person_item_lines(*s.conn, s.company, filters(),
                                         items->source().text_at(std::max(items->current_row(), 0), u"number"_s),
                                         persons->source().text_at(std::max(persons->current_row(), 0), u"person"_s)));
}

// The persons stand in list 2 here, not in list 1 as on the other two screens.
QString person_item_screen::open_person() { return open_person_of(this, grid(2), side_ == report_side::kharid); }

QString person_item_screen::open_sanad() {
    // A return line opens its return screen, as on the operations detail.
    return open_document(side_ == report_side::sale ? 4 : 3);
}

namespace {

// The persons of the current item through the side's layout, with the item and its filters in
// the page header.
void print_person_items(QWidget* w, const QString& layout, report_side side) {
    // The cast gives null for a null widget or one of another class, and printing then ends
    // quietly, as it also does when the screen has no items.
    auto* screen = qobject_cast<person_item_screen*>(w);
    if (!screen) return;
    widgets::data_grid* items = screen->grid(1);
    if (!items || items->row_count() == 0) return;
    guarded(screen, layout, [&] {
        session_state& s = current_session();
        profit_print_texts t;
        // The date fields are found by the object names the constructor gave them, and the result
        // is used without a test, so these names are part of the agreement between screen and
        // printing.
        t.from = screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->date_text();
        t.to = screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->date_text();
        // The report title is looked up by the screen's object name. Without a connection the
        // heading is just the fixed prefix.
        t.title = u" گزارش "_s + (s.conn ? get_report_title(*s.conn, s.company, screen->objectName()) : QString());
        const int row = std::max(items->current_row(), 0);
        auto item = [&](const QString& c) { return items->source().text_at(row, c).trimmed(); };
        // The label names differ between the two sides: the sale page gets unit, class and group
        // besides the item, the purchase page just the number and name of the item. An empty class
        // or group box prints a fixed phrase in place of a blank.
        if (side == report_side::sale) {
            const QString tabag = screen->findChild<QComboBox*>(u"mtabag"_s)->currentText().trimmed();
            const QString group = screen->findChild<QComboBox*>(u"mgroup"_s)->currentText().trimmed();
            t.labels = {{u"NUMBER"_s, item(u"number"_s)}, {u"name1"_s, item(u"name"_s)}, {u"UNIT"_s, item(u"unit"_s)},
                        {u"MTABAG"_s, tabag.isEmpty() ? u"بدون طبقه بندي"_s : tabag},
                        {u"MGROUP"_s, group.isEmpty() ? u"بدون گروه بندي"_s : group}};
        } else {
            t.labels = {{u"Mpart"_s, item(u"number"_s)}, {u"mpart_name"_s, item(u"name"_s)}};
        }
        // Prints what list 2 is bound to, so after a letter filter the page holds just the persons
        // still shown.
        preview_printed(screen, layout, print_profit(layout, screen->grid(2)->source(), t, s));
    });
}

// The item breakdown of the current person through the side's layout, with the period, the
// person and the item and warehouse filters in the page header.
void print_person_analysis(QWidget* w, const QString& layout, report_side side) {
    auto* screen = qobject_cast<person_analysis_screen*>(w);
    if (!screen) return;
    widgets::data_grid* persons = screen->grid(1);
    if (!persons || persons->row_count() == 0) return;
    guarded(screen, layout, [&] {
        session_state& s = current_session();
        profit_print_texts t;
        t.from = screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->date_text();
        t.to = screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->date_text();
        t.title = u" گزارش "_s + (s.conn ? get_report_title(*s.conn, s.company, screen->objectName()) : QString());
        // The header describes the current person of list 1, or the first one if none is current,
        // while the printed rows come from list 2.
        const int row = std::max(persons->current_row(), 0);
        QString name = persons->source().text_at(row, u"person_name"_s);
        // Outer blanks are removed from the name for sales alone; the purchase header receives it
        // as stored.
        if (side == report_side::sale) name = name.trimmed();
        const QString stock = screen->findChild<widgets::lookup_combo*>(u"stock_list"_s)->currentText().trimmed();
        const QString tabag = screen->findChild<QComboBox*>(u"mtabag"_s)->currentText().trimmed();
        const QString group = screen->findChild<QComboBox*>(u"mgroup"_s)->currentText().trimmed();
        // Both sides share one set of labels here. An empty warehouse, class or group box is
        // replaced by a phrase of its own, whereas the item pattern is printed as it stands,
        // without outer blanks.
        t.labels = {{u"PERSON_NAME"_s, name},
                    {u"PERSON"_s, persons->source().text_at(row, u"person"_s).trimmed()},
                    {u"mnum_part"_s, screen->findChild<QLineEdit*>(u"mnum_part"_s)->text().trimmed()},
                    {u"MSTOCK"_s, stock.isEmpty() ? u"كليه انبارها"_s : stock},
                    {u"MTABAG"_s, tabag.isEmpty() ? u"بدون طبقه بندي"_s : tabag},
                    {u"MGROUP"_s, group.isEmpty() ? u"بدون گروه بندي"_s : group}};
        preview_printed(screen, layout, print_profit(layout, screen->grid(2)->source(), t, s));
    });
}

}  // namespace

}  // namespace reports

ZAVLIN_DESCRIBED(person_reports) {
    using namespace reports;
    // Each pass registers three screens and two layouts for one side; the operations detail gets
    // no print layout here.
    for (report_side side : {report_side::sale, report_side::kharid}) {
        // The side is captured by value because the loop variable is gone by the time a screen is
        // opened. The session is asked for inside the function, so a screen gets the one current
        // at opening, not at registration. The parent passed in owns the new screen, as usual in
        // Qt.
        register_screen(person_detail_screen::screen_name(side),
                        [side](QWidget* p) { return new person_detail_screen(current_session(), side, p); });
        register_screen(person_item_screen::screen_name(side),
                        [side](QWidget* p) { return new person_item_screen(current_session(), side, p); });
        const QString items_layout = person_item_screen::layout_name(side);
        // Ties the layout to the screen by the same name it was registered under. The print
        // function keeps its own copy of the layout name, since the local string ends with this
        // pass.
        print_layouts::add({items_layout, [items_layout, side](QWidget* w) { print_person_items(w, items_layout, side); },
                            person_item_screen::screen_name(side), u"SSDBGrid1"_s});
        register_screen(person_analysis_screen::screen_name(side),
                        [side](QWidget* p) { return new person_analysis_screen(current_session(), side, p); });
        const QString layout = person_analysis_screen::layout_name(side);
        print_layouts::add({layout, [layout, side](QWidget* w) { print_person_analysis(w, layout, side); },
                            person_analysis_screen::screen_name(side), u"SSDBGrid1"_s});
    }
}
