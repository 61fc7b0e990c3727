/*
 * Shows sales profit in eight reports: one screen class covers seven groupings chosen by a key,
 * and a second class compares months. The key fixes the filters, columns, buttons and tabs while
 * the constructor runs, and the constructor ends with a first calculation. A run goes through
 * prepare_calc, which returns a query step and a display step that share their output through a
 * shared pointer. The display step stores the outcome in result_, where the letter filter and the
 * reading of further invoices pick it up later. The functions at the end make the screens and
 * their print layouts known to the program by name.
 */
#include "reports/described/profit/sale_sood_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "library/grid_rest.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/print_layouts.h"
#include "library/record_screen.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "library/wait_cursor.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_grid_model.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/cardex_query.h"
#include "reports/described_reports.h"
#include "reports/profit_printing.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"
#include "reports/report_period.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QString amount_format = u"###,###"_s;

// The test works on the text of the value, so it does not depend on the numeric type the variant
// holds: -1500 gives true, 1500 gives false. An empty or null value has empty text and counts as
// not negative.
bool is_negative(const QVariant& v) { return v.toString().trimmed().startsWith(u'-'); }

// The last two captions head the name and code columns of the summary. They stay empty where
// build_results does not use them: both for the invoice report, the code for provinces, cities and
// centres.
struct screen_text {
    QString name, caption, key_caption, code_caption;
};

screen_text text_of(profit_key key) {
    switch (key) {
    case profit_key::factor: return {u"sale_sood_factor"_s, u"گزارش سود فاكتور هاي فروش & فروش "_s, {}, {}};
    case profit_key::person: return {u"sale_sood_person"_s, u"گزارش سود اشخاص & فروش "_s, u"نام خريدار"_s, u"كد"_s};
    case profit_key::agent:
        return {u"sale_sood_agent"_s, u"گزارش سود نماينده / ويزيتور & فروش "_s, u"نام نماينده / ويزيتور"_s, u"كد"_s};
    case profit_key::part: return {u"sale_sood_part"_s, u"گزارش سود كالاها & فروش "_s, u"نام كالا"_s, u"كد كالا"_s};
    case profit_key::ostan: return {u"sale_sood_ostan"_s, u"گزارش سود فروش به استانها & فروش "_s, u"نام استان"_s, {}};
    case profit_key::city: return {u"sale_sood_city"_s, u"گزارش سود فروش بتفكيك شهرها & فروش "_s, u"نام شهر"_s, {}};
    case profit_key::center:
        return {u"sale_sood_center"_s, u"گزارش سود فروش مراكز & فروش "_s, u"نام مركز فروش"_s, {}};
    }
    // Reached only by a value outside the listed keys; all four texts are then empty.
    return {};
}

// The row look of a profit grid: a loss row in red, the named zero cells empty.
void profit_look(widgets::data_grid* g, const QString& profit_field, const QStringList& empty_zero_columns) {
    // The function stays with the grid after this call returns, so the field name and the column
    // list are captured by value.
    g->set_row_look([g, profit_field, empty_zero_columns](int row, const QString& column, widgets::cell_look& look) {
        // Leaves the look untouched for a grid without rows bound and for a row number outside the
        // source, so that value_at below gets only existing rows.
        if (!g->bound() || row < 0 || row >= g->source().record_count()) return;
        // The colour depends on the profit of the row, not on the cell being drawn, so a loss
        // turns the whole row red.
        if (is_negative(g->source().value_at(row, profit_field))) look.fore = QColor(255, 0, 0);
        // Only the displayed text is cleared. The zero stays in the row source for whatever reads
        // it from there.
        if (empty_zero_columns.contains(column) && is_zero(g->source().value_at(row, column))) look.text.clear();
    });
}

}  // namespace

// The constructor, the screen registration and the print layouts all take the name from here,
// which keeps the three in step.
QString sale_sood_screen::screen_name(profit_key key) { return text_of(key).name; }

// Print layouts are added under exactly these strings, mixed case included, so a changed spelling
// registers a different layout name.
QString sale_sood_screen::layout_name(profit_key key) {
    switch (key) {
    case profit_key::factor: return u"SALE_sood_factor_REP"_s;
    case profit_key::person: return u"SALE_sood_person_REP"_s;
    case profit_key::agent: return u"SALE_sood_agent_REP"_s;
    case profit_key::part: return u"SALE_sood_PART_REP"_s;
    case profit_key::ostan: return u"SALE_sood_ostan_REP"_s;
    case profit_key::city: return u"SALE_sood_city_REP"_s;
    case profit_key::center: return u"SALE_sood_CENTER_REP"_s;
    }
    return {};
}

// The base class is initialised before key_, so the name and caption are looked up from the
// parameter and not from the member.
sale_sood_screen::sale_sood_screen(session_state& s, profit_key key, QWidget* parent)
    : report_frame(s, text_of(key).name, text_of(key).caption, parent), key_(key) {
    // Both builders must come before the load block below, which writes into the date boxes and
    // combo boxes they create.
    build_filters();
    build_results();
    clear_button()->hide();
    if (key_ == profit_key::part) {
        auto* cardex = add_open_button(u"كاردكس كالا"_s, {"ImageList1", 18});
        cardex->setObjectName(u"m_cardex"_s);
        // With null for receiver and method, Qt drops every connection of this button's clicked
        // signal. Only the handler connected next then answers a click; the other buttons below
        // are treated the same way.
        disconnect(cardex, &QPushButton::clicked, nullptr, nullptr);
        connect(cardex, &QPushButton::clicked, this, [this] { guarded(this, u"m_cardex"_s, [this] { open_cardex(); }); });
    } else {
        auto* sanad = add_open_button(u"فاكتور فروش"_s, {"ImageList1", 12});
        disconnect(sanad, &QPushButton::clicked, nullptr, nullptr);
        connect(sanad, &QPushButton::clicked, this, [this] { guarded(this, u"m_sanad"_s, [this] { open_invoice(); }); });
    }
    // open_person reads the serial field of the chosen summary row, and these are the two
    // groupings whose summary is built with a serial column.
    if (key_ == profit_key::person || key_ == profit_key::agent) {
        auto* person = add_open_button(u"اشخاص"_s, {"ImageList1", 14});
        person->setObjectName(u"m_person"_s);
        disconnect(person, &QPushButton::clicked, nullptr, nullptr);
        connect(person, &QPushButton::clicked, this, [this] { guarded(this, u"m_person"_s, [this] { open_person(); }); });
    }
    // The filters stand above the summary and, where there is one, its invoices (tabs 0 and 1).
    filters_above_tabs();
    // A run gives the summary its saved layout again and leaves the invoice list as it stands.
    if (has_invoice_tab()) keep_layouts_at_run({2});
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        const report_period p = default_period(first_and_last_dates(*st.conn, st.company, report_side::sale),
                                               read_date_report(*st.conn, st.company, report_side::sale));
        date1_->set_date_text(p.from);
        date2_->set_date_text(p.to);
        // tabag_, group_ and pattern_ are created together for the parts report, so testing the
        // first one covers all three.
        if (tabag_) {
            for (auto [box, kind] : {std::pair{tabag_, 15}, {group_, 16}}) {
                box->addItems(coded_list(*st.conn, st.company, kind));
                // Qt selects the first item when items are added to an empty combo box. Without
                // this reset and the cleared text, the opening run would already be narrowed to
                // the first entry of each list.
                box->setCurrentIndex(-1);
                box->setEditText(QString());
            }
            // The opening run passes % as the part pattern, not an empty text.
            pattern_->setText(u"%"_s);
        }
    });
    // The screen opens computed.
    calculate();
}

// Creates only the fields the key calls for. The constructor and filters() test only_agent_ and
// tabag_ for null to learn what exists, so a key that skips a field must leave its pointer null.
void sale_sood_screen::build_filters() {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    for (widgets::jalali_date_edit* d : {d1, d2})
        check_date_on_leave(d, this);
    // Row 0 holds the date range; the optional fields are placed from row 1 downwards.
    int row = 1;
    if (key_ == profit_key::person) {
        only_agent_ = new QCheckBox(u"فقط نمايندگي"_s, page);
        only_agent_->setObjectName(u"only_agent"_s);
        g->addWidget(only_agent_, row++, 1);
    }
    if (key_ == profit_key::part) {
        // Puts a caption and its field in the current row and moves on to the next. The field
        // needs its object name before this call, because the caption's name is derived from it:
        // mtabag gives mtabag_caption.
        auto field = [&](const QString& caption, QWidget* w) {
            auto* l = new QLabel(caption, page);
            l->setObjectName(w->objectName() + u"_caption"_s);
            g->addWidget(l, row, 0);
            g->addWidget(w, row++, 1);
        };
        tabag_ = new QComboBox(page);
        tabag_->setObjectName(u"mtabag"_s);
        group_ = new QComboBox(page);
        group_->setObjectName(u"mgroup"_s);
        for (QComboBox* c : {tabag_, group_}) {
            c->setEditable(true);
            require_in_list(c, this, invalid_text);
        }
        field(u"طبقه كالا"_s, tabag_);
        field(u"گروه كالا"_s, group_);
        pattern_ = new QLineEdit(page);
        pattern_->setObjectName(u"mnum_part"_s);
        field(u"كد كالا"_s, pattern_);
    }
}

// The invoice report already has invoices in its summary, and the parts report offers the cardex
// instead. The other five groupings get a second grid with the invoices behind the chosen row.
bool sale_sood_screen::has_invoice_tab() const {
    return key_ != profit_key::factor && key_ != profit_key::part;
}

// The column names are the field names of the query rows. sum_sood, serial and number are also
// read by name elsewhere in this class, so renaming one here means renaming it there and in the
// query result.
void sale_sood_screen::build_results() {
    const screen_text t = text_of(key_);
    const QString a = amount_format;
    std::vector<widgets::grid_column> columns = {report_column(u"darcad"_s, u"درصد"_s, 70),
                                                 report_column(u"sum_sood"_s, u"مبلغ سود"_s, 110, a)};
    switch (key_) {
    case profit_key::factor:
        columns.push_back(report_column(u"sum_amount"_s, u"قيمت تمام شده"_s, 110, a));
        columns.push_back(report_column(u"sum_factor"_s, u"مبلغ فاكتور"_s, 110, a));
        columns.push_back(report_column(u"person_name"_s, u"خريدار"_s, 220));
        columns.push_back(report_column(u"date"_s, u"تاريخ"_s, 85));
        columns.push_back(report_column(u"factor"_s, u"فاكتور"_s, 80));
        break;
    case profit_key::person:
    case profit_key::agent:
    case profit_key::part: {
        // The parts rows carry name and number where the rows for buyers and agents carry
        // person_name and serial; the rest of the shape is shared.
        const bool part = key_ == profit_key::part;
        columns.push_back(
            report_column(u"sum_amount"_s, part ? u"جمع قيمت تمام شده"_s : u"مبلغ قيمت تمام شده"_s, 120, a));
        columns.push_back(report_column(u"sum_factor"_s, part ? u"جمع مبلغ فروش"_s : u"مبلغ كل فروش"_s, 120, a));
        columns.push_back(report_column(part ? u"name"_s : u"person_name"_s, t.key_caption, 230));
        columns.push_back(report_column(part ? u"number"_s : u"serial"_s, t.code_caption, 90));
        // list_invoices selects a buyer's invoices by the person field, not by the serial shown
        // beside the name.
        if (key_ == profit_key::person) {
            columns.push_back(report_column(u"person"_s, u"person"_s, 60, {}, false));
        }
        break;
    }
    case profit_key::ostan:
    case profit_key::city:
    case profit_key::center:
        columns.push_back(report_column(u"sum_amount"_s, u"مبلغ قيمت تمام شده"_s, 120, a));
        columns.push_back(report_column(u"sum_factor"_s, u"مبلغ كل فروش"_s, 120, a));
        columns.push_back(report_column(key_ == profit_key::ostan  ? u"ostan"_s
                                        : key_ == profit_key::city ? u"city"_s
                                                                   : u"center_name"_s,
                                        t.key_caption, 230));
        break;
    }
    // Number 1 is how the rest of the class reaches the summary through grid(1). The column list
    // is moved into the grid and must not be used after this.
    widgets::data_grid* g = add_grid(1, has_invoice_tab() ? u"گزارش كلي "_s : u"ليست اطلاعات"_s, std::move(columns));
    // show_result finds the total labels again by these names, so the two places must agree.
    add_total(g, u"sum_sood"_s, u"sum_sood"_s);
    add_total(g, u"sum_amount"_s, u"sum_amount"_s);
    add_total(g, u"sum_factor"_s, u"sum_factor"_s);
    QStringList empty_zero = {u"darcad"_s, u"sum_sood"_s};
    if (key_ == profit_key::agent) empty_zero << u"sum_amount"_s;
    profit_look(g, u"sum_sood"_s, empty_zero);
    // These are the three summaries that have a person_name column.
    if (key_ == profit_key::factor || key_ == profit_key::person || key_ == profit_key::agent) add_letters();
    // From here on only groupings with a second tab remain, so g2 exists for those alone.
    if (!has_invoice_tab()) return;
    // The province, city and centre screens write the invoice captions with the Persian kaf.
    const bool place = key_ == profit_key::ostan || key_ == profit_key::city || key_ == profit_key::center;
    std::vector<widgets::grid_column> list = {
        report_column(u"sum_sood"_s, u"مبلغ سود"_s, 110, a), report_column(u"sum_amount"_s, u"قيمت تمام شده"_s, 110, a),
        report_column(u"sum_factor"_s, place ? u"مبلغ فاکتور"_s : u"مبلغ فاكتور"_s, 110, a)};
    if (key_ != profit_key::agent) list.push_back(report_column(u"person_sale_name"_s, u"نماينده فروش"_s, 200));
    list.push_back(
        report_column(u"person_name"_s,
                      key_ == profit_key::person || key_ == profit_key::agent ? u"خريدار"_s : u"نام خريدار"_s, 200));
    list.push_back(report_column(u"date"_s, u"تاريخ"_s, 85));
    list.push_back(report_column(u"factor"_s, place ? u"فاکتور"_s : u"فاكتور"_s, 80));
    widgets::data_grid* g2 = add_grid(2, key_ == profit_key::city ? u"ريز فاكتور "_s : u"ريز فاكتور"_s, std::move(list));
    profit_look(g2, u"sum_sood"_s, {u"sum_sood"_s, u"sum_amount"_s});
    // The province and city screens keep their invoice list as built: no layout file is read or
    // written for it.
    if (key_ == profit_key::ostan || key_ == profit_key::city) keep_no_saved_layout(g2);
    // The invoices are queried when their tab is opened, not during the run, and again at each
    // later opening. The page is recognised as the direct parent of g2, so putting another
    // container between the two would stop the list from filling.
    connect(tabs(), &QTabWidget::currentChanged, this, [this, g2](int index) {
        if (tabs()->widget(index) != g2->parentWidget()) return;
        guarded(this, u"SSTab1"_s, [this] { list_invoices(); });
    });
}

void sale_sood_screen::add_letters() {
    // The letter list stands beside the rows it filters; the agents' list filters only on a click.
    add_letter_list(grid(1), [this](const QString& letter) { filter_letter(letter); }, {},
                    key_ == profit_key::agent ? letter_pick::on_click : letter_pick::on_move);
}

// Does nothing before the first result. If further rows are still waiting they are read first, and
// any outcome short of the whole list leaves the grid and letter_ as they were. Each letter
// filters result_->rows and not the rows on display, so going from one letter to another does not
// narrow the list twice.
void sale_sood_screen::filter_letter(const QString& letter) {
    if (!result_) return;
    // The letters choose among every invoice of the run.
    if (grid(1)->has_rest() && library::read_rest(this, grid(1)) != library::rest_outcome::whole) return;
    letter_ = letter;
    grid(1)->bind(rows_with_letter(result_->rows, letter, true));
}

// Copies the state of the fields into a plain value that no longer depends on the widgets. Where
// an optional field was not built, the check box counts as off and the part filters keep their
// defaults.
profit_filters sale_sood_screen::filters() const {
    profit_filters f;
    f.date_from = date1_->date_text();
    f.date_to = date2_->date_text();
    f.only_agent = only_agent_ && only_agent_->isChecked();
    if (tabag_) {
        f.tabag = tabag_->currentText();
        f.group = group_->currentText();
        f.part_pattern = pattern_->text();
    }
    return f;
}

// The query step works on copies of the filters, company and key and touches neither widgets nor
// members; all of that is left to the display step. The shared pointer keeps the output alive from
// one step to the other.
report_frame::calc_job sale_sood_screen::prepare_calc() {
    const profit_filters f = filters();
    const int company = session().company;
    const profit_key key = key_;
    // The invoice report loads a first page together with a count and totals, and the rest on
    // demand. The other groupings load all their rows in one go.
    if (key == profit_key::factor) {
        auto page = std::make_shared<profit_invoice_page>();
        return {[f, company, page](db::connection& c) { *page = run_profit_invoice_page(c, company, f); },
                [this, f, page] {
                    auto shown = std::make_shared<profit_result>();
                    shown->rows = std::move(page->rows);
                    shown->totals = page->totals;
                    // Remembers the filters this page was read with. read_more goes on with them,
                    // so editing the fields afterwards cannot mix rows of two selections in one
                    // list.
                    shown_ = f;
                    // The count is kept from falling below the rows already held. With 40 rows and
                    // a reported count of 35 it becomes 40, and no further reading is offered.
                    count_ = std::max<qint64>(page->count, shown->rows.record_count());
                    // Must come before offer_rest, which compares count_ with the rows in result_.
                    show_result(shown);
                    // The first page shows from its first row, so that a grid left at the end of
                    // the rows before does not read on at once.
                    grid(1)->scrollToTop();
                    offer_rest();
                }};
    }
    auto out = std::make_shared<profit_result>();
    return {[f, company, key, out](db::connection& c) { *out = run_profit(c, company, f, key); },
            [this, out] { show_result(out); }};
}

// Fetches further invoices on the session's connection and adds them behind the rows held. It
// returns at once when there is no result or when the counted rows are all there.
void sale_sood_screen::read_more(int rows) {
    if (!result_ || result_->rows.record_count() >= count_) return;
    const wait_cursor busy(rows != 0);
    session_state& s = session();
    // A reference, not a copy: the query receives these rows to continue after them, and the loop
    // below extends the same set.
    db::row_set& kept = result_->rows;
    // The last argument is the number of rows still outstanding: with count_ at 500 and 200 rows
    // held, it is 300.
    const int wanted = widgets::rest_rows(rows, profit_page_rows, int(count_ - kept.record_count()));
    const db::row_set more = run_profit_invoices_after(*s.conn, s.company, shown_, kept, wanted);
    // Fewer rows than counted: some went since, and the list ends here.
    if (more.record_count() < wanted) count_ = kept.record_count() + more.record_count();
    // The new rows go into result_ as well as the grid, since letters filter the former. If 200
    // rows were held, 300 wanted and 290 came, count_ was lowered to 490; this loop brings the
    // held rows to 490 too, and offer_rest then ends the reading.
    for (int i = 0; i < more.record_count(); ++i) kept.add_row(more.row_at(i));
    grid(1)->append_bound(more);
    offer_rest();
}

// Gives the grid a function for fetching more while invoices are outstanding, and takes it away
// otherwise. It has to be called after each change to count_ or the held rows. The number handed
// over is the full count, not the remainder.
void sale_sood_screen::offer_rest() {
    if (key_ == profit_key::factor && result_ && result_->rows.record_count() < count_)
        grid(1)->set_fetch_rest([this](int rows) { guarded(this, u"SSDBGrid1"_s, [this, rows] { read_more(rows); }); },
                                int(count_));
    else
        grid(1)->set_fetch_rest(nullptr);
}

// Makes the result current and binds its rows. The totals come from r->totals and are not added up
// from the rows, because the invoice report may hold only its first page at this point.
void sale_sood_screen::show_result(std::shared_ptr<profit_result> r) {
    result_ = r;
    widgets::data_grid* g = grid(1);
    g->bind(r->rows);
    // A run shows all its rows whatever letter the list shows.
    letter_.clear();
    // The labels go to 0 before the empty check, so a run without rows does not leave the totals
    // of the run before.
    for (const QString& l : {u"sum_factor"_s, u"sum_amount"_s, u"sum_sood"_s}) total_label(l)->setText(u"0"_s);
    if (r->rows.record_count() == 0) return;
    set_total(u"sum_factor"_s, r->totals.sales, amount_format);
    set_total(u"sum_amount"_s, r->totals.cost, amount_format);
    set_total(u"sum_sood"_s, r->totals.profit, amount_format);
    // The profit total is red for a loss and blue for a profit; a zero keeps the earlier colour.
    QLabel* sood = total_label(u"sum_sood"_s);
    if (is_negative(r->totals.profit))
        sood->setStyleSheet(u"color: rgb(255, 0, 0);"_s);
    else if (!is_zero(r->totals.profit))
        sood->setStyleSheet(u"color: rgb(0, 0, 255);"_s);
}

// Fills the second grid with the invoices behind the chosen summary row. It returns false, leaving
// that grid alone, when the grouping has no such tab or the summary is empty.
bool sale_sood_screen::list_invoices() {
    widgets::data_grid* g = grid(1);
    if (!has_invoice_tab() || !g || g->row_count() == 0) return false;
    // No row chosen yet (a run leaves none): the first row's invoices.
    const int row = std::max(g->current_row(), 0);
    QString value;
    // The value must be the field the invoice query selects by, which is not always a displayed
    // one: the centre summary shows center_name, but its invoices are chosen by center.
    switch (key_) {
    case profit_key::person: value = g->source().text_at(row, u"person"_s); break;
    case profit_key::agent: value = g->source().text_at(row, u"serial"_s); break;
    case profit_key::ostan: value = g->source().text_at(row, u"ostan"_s); break;
    case profit_key::city: value = g->source().text_at(row, u"city"_s); break;
    case profit_key::center: value = g->source().text_at(row, u"center"_s); break;
    default: return false;
    }
    // Starts only after the early returns above, so each start has its end. The destructor of done
    // ends the busy state on the normal return and also when the query throws.
    begin_busy();
    struct busy_end {
        ~busy_end() { end_busy(); }
    } done;
    session_state& s = session();
    grid(2)->bind(run_profit_invoices(*s.conn, s.company, filters(), key_, value));
    return true;
}

// The argument is the number of the grid that holds the invoices: the summary itself for the
// invoice report, the second grid otherwise.
QString sale_sood_screen::open_invoice() { return open_document(key_ == profit_key::factor ? 1 : 2); }

QString sale_sood_screen::open_person() {
    widgets::data_grid* g = grid(1);
    // The first row while no row is chosen.
    return open_row_person(this, session(), *g, std::max(g->current_row(), 0), u"serial"_s);
}

// Opens the sales cardex for the part in the chosen row, or in the first row while none is chosen.
// The result is the name of the opened screen, and empty when there are no rows, the user lacks
// the menu right, or the screen did not open.
QString sale_sood_screen::open_cardex() {
    widgets::data_grid* g = grid(1);
    if (!g || g->row_count() == 0) return {};
    if (!session().has_right(u"MENU_SALE_REPORT"_s)) return {};
    const QString part = g->source().text_at(std::max(g->current_row(), 0), u"number"_s).trimmed();
    return open_report_screen(this, u"sale_cardex_part"_s, u"كاردكس فروش كالا"_s, part) ? u"sale_cardex_part"_s
                                                                                          : QString();
}

// Nothing to clear: the constructor hides the clear button on these screens.
void sale_sood_screen::clear_filters() {}

// --- the monthly comparison

sale_sood_month_screen::sale_sood_month_screen(session_state& s, QWidget* parent)
    : report_frame(s, u"sale_sood_month"_s, u"گزارش مقايسه سود در ماههاي مختلف & فروش "_s, parent) {
    clear_button()->hide();
    // The month rows name their amounts by position: col1 is the profit, col2 the cost, col3 the
    // sales and col4 the month.
    widgets::data_grid* g = add_grid(
        1, u"ليست اطلاعات"_s,
        {report_column(u"darcad"_s, u"درصد"_s, 80), report_column(u"col1"_s, u"مبلغ سود"_s, 130, amount_format),
         report_column(u"col2"_s, u"جمع قيمت تمام شده"_s, 130, amount_format),
         report_column(u"col3"_s, u"جمع فروش"_s, 130, amount_format), report_column(u"col4"_s, u"ماه"_s, 110)});
    // Here only the profit cell is coloured, not the whole row. A zero profit would come out blue,
    // but its text is cleared by the last line. col4 is exempt from clearing, so the month label
    // stays in place.
    g->set_row_look([g](int row, const QString& column, widgets::cell_look& look) {
        if (!g->bound() || row < 0 || row >= g->source().record_count()) return;
        if (column == u"col1"_s)
            look.fore = is_negative(g->source().value_at(row, u"col1"_s)) ? QColor(255, 0, 0) : QColor(0, 0, 255);
        if (column != u"col4"_s && is_zero(g->source().value_at(row, column))) look.text.clear();
    });
    // A twip is 1/1440 inch, so 374 twips are about 25 pixels at 96 dpi.
    set_row_height_twips(g, 374);
    // The row-count caption and its box stand on the form as designed; nothing fills them.
    auto* count_caption = new QLabel(u"تعداد رديف"_s, filter_page());
    count_caption->setObjectName(u"Label2"_s);
    auto* count = new QLabel(u"radif"_s, filter_page());
    count->setObjectName(u"rec_count"_s);
    filter_grid()->addWidget(count_caption, 0, 0);
    filter_grid()->addWidget(count, 0, 1);
    // The empty third column takes up the spare width, which keeps the caption and its box side by
    // side.
    filter_grid()->setColumnStretch(2, 1);
    // The screen has no filters: the captions and the calculate button stand above the months.
    filters_above_tabs();
    // A run refills the months in the columns as the user placed them.
    keep_layouts_at_run();
    guarded(this, u"load"_s, [this] { load_layouts(); });
    calculate();
}

// The comparison depends on the company alone, so no filters are copied. The query step fills the
// shared row set and the display step binds it.
report_frame::calc_job sale_sood_month_screen::prepare_calc() {
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[company, out](db::connection& c) { *out = run_profit_months(c, company); },
            [this, out] { grid(1)->bind(*out); }};
}

namespace {

// The profit layouts, each printed from its screen's grid.
void declare_profit_layouts() {
    // A new key has to be added to this list and to the one in the registration below, besides the
    // switches on the key; a key left out here gets no print layout.
    for (profit_key key : {profit_key::factor, profit_key::person, profit_key::agent, profit_key::part,
                           profit_key::ostan, profit_key::city, profit_key::center}) {
        const QString layout = sale_sood_screen::layout_name(key), screen = sale_sood_screen::screen_name(key);
        // The names are captured by value because the stored function is called long after the
        // loop variables are gone.
        print_layouts::add({layout, [layout, screen](QWidget* w) { show_report_layout(w, layout, screen); }, screen,
                            u"SSDBGrid1"_s});
    }
    print_layouts::add({u"SALE_SOOD_MONTH_REP"_s,
                        [](QWidget* w) {
                            // The grid is looked up by its object name within the given widget. A
                            // null widget, a missing grid or one without rows ends the call with
                            // no preview.
                            auto* g = w ? w->findChild<widgets::data_grid*>(u"SSDBGrid1"_s) : nullptr;
                            if (!g || g->row_count() == 0) return;
                            guarded(w, u"SALE_SOOD_MONTH_REP"_s, [&] {
                                session_state& s = current_session();
                                // Without a connection the title is just the leading word.
                                const QString title =
                                    u" گزارش "_s +
                                    (s.conn ? get_report_title(*s.conn, s.company, u"SALE_SOOD_MONTH"_s) : QString());
                                preview_printed(w, u"SALE_SOOD_MONTH_REP"_s, print_profit_months(g->source(), title, s));
                            });
                        },
                        u"sale_sood_month"_s, u"SSDBGrid1"_s});
}

}  // namespace

}  // namespace reports

ZAVLIN_DESCRIBED(profit) {
    using namespace reports;
    declare_profit_layouts();
    // Each factory keeps its own copy of the key and asks for the current session when the screen
    // is created, not at registration. A screen therefore works with the session in force when it
    // is opened.
    for (profit_key key : {profit_key::factor, profit_key::person, profit_key::agent, profit_key::part,
                           profit_key::ostan, profit_key::city, profit_key::center})
        register_screen(sale_sood_screen::screen_name(key),
                        [key](QWidget* p) { return new sale_sood_screen(current_session(), key, p); });
    register_screen(u"sale_sood_month"_s, [](QWidget* p) { return new sale_sood_month_screen(current_session(), p); });
}
