/*
 * Builds the filter panel of the sales book, turns it into a query and shows the result in three
 * grids: the same lines in grids 1 and 4, a summary in grid 3. A calculation first shows a page of
 * lines, then the totals. Later lines are read on demand, when a grid asks for them. Two members
 * tie this together: shown_ holds the company and filters the lines came from, and listed_ tracks
 * how far they have been read, so both must change together with the grids. The controls are found
 * by name, so a name used while building must match the one used for loading, reading and
 * clearing.
 */
#include "reports/described/invoice_books/sale_book_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "library/wait_cursor.h"
#include "masterdata/coded_list_queries.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/book_file.h"
#include "reports/book_pages.h"
#include "reports/described/invoice_books/kharid_book_screen.h"
#include "reports/described_reports.h"
#include "reports/report_lists.h"
#include "reports/report_period.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

// Static, because the constructor calls it in its initializer list to feed the base class, before
// this class has any members of its own.
book_description sale_book_screen::description() {
    return book_file(u"sale_book"_s);
}

// The order matters: the range strip goes in first so that the tabs land below it, and both pages
// must exist before load() runs, since load() finds their lists by name and uses them without a
// null check.
sale_book_screen::sale_book_screen(session_state& s, QWidget* parent)
    : typed_book(
          s, description(), [](const sale_book_filters& f, int company) { sale_book_condition(f, company); },
          sale_book_sums, parent) {
    // The first lines show before the sums of every line of the period are done.
    show_page_first(sale_book_page);
    build_range_strip();
    pages_ = new QTabWidget(filter_page());
    pages_->setObjectName(u"SSTab2"_s);
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    pages_->addTab(page1, u"صفحه 1"_s);
    pages_->addTab(page2, u"صفحه 2"_s);
    // rowCount() gives the first row after those the range strip has used, and the column span of
    // -1 stretches the tabs to the right edge of the grid.
    filter_grid()->addWidget(pages_, filter_grid()->rowCount(), 0, 1, -1);
    build_page1(page1);
    build_page2(page2);
    // A calculation keeps the line list and the commerce list as the user placed them; the item
    // list takes its saved layout again.
    keep_layouts_at_run({1, 4});
    build([this] { load(); });
}

// Takes one copy of the company and filters when the calculation is prepared, so that edits made
// in the panel while it runs do not change what shown_ says about the lines in the grids. Both
// callbacks of the base class are wrapped to store that copy.
report_frame::calc_job sale_book_screen::prepare_calc() {
    calc_job job = typed_book::prepare_calc();
    const sale_book_listing listing{company_of_session(), filters()};
    // The inherited callback is moved into the new lambda before the assignment replaces it, so
    // the wrapper still calls the original. shown_ is set before that call, so code reached from
    // it finds the listing the new lines belong to.
    job.early_show = [this, listing, show = std::move(job.early_show)] {
        shown_ = listing;
        show();
    };
    // Sets the listing again with the full result. This makes shown_ right even if the early
    // callback was not run, and show_result needs it to remember the last sales book.
    job.show = [this, listing, show = std::move(job.show)] {
        shown_ = listing;
        show();
    };
    return job;
}

// Does nothing without a listing or when no lines are left. A negative `rows` asks for the whole
// remainder.
void sale_book_screen::read_more(int rows) {
    if (!shown_ || !listed_.left()) return;
    const wait_cursor busy(rows != 0);
    const int wanted = listed_.wanted(rows, sale_book_page_rows);
    // Reads with the filters kept in shown_ and not with those now in the panel; otherwise an
    // edited panel would append lines of a different listing. For a negative `rows` the limit
    // passed is -1 in place of the page size worked out above.
    const db::row_set more = sale_book_lines_after(*session().conn, shown_->company, shown_->filters, listed_.rows(),
                                                   rows < 0 ? -1 : wanted);
    // The new lines are counted before offer_rest() runs, because that method decides from listed_
    // whether there is more to read.
    listed_.read(more, wanted);
    // Grids 1 and 4 show the same lines, so a page fetched for one is appended to both. Appending
    // to one alone would leave them out of step with the single count in listed_.
    for (int number : {1, 4}) grid(number)->append_bound(more);
    offer_rest();
}

// Called after each change to listed_. While lines are left, both grids get a reader for the rest;
// once none are left, the reader is taken away.
void sale_book_screen::offer_rest() {
    for (int number : {1, 4}) {
        if (listed_.left()) {
            grid(number)->set_fetch_rest(
                [this](int rows) { guarded(this, u"SSDBGrid1"_s, [this, rows] { read_more(rows); }); },
                listed_.whole());
            // An export of every line reads them again page by page, holding a page at a time.
            grid(number)->set_page_walk([this](const std::function<bool(const db::row_set&)>& each) {
                // Stays false unless the walk runs and reports success, so a caller is not told
                // that the export is whole when there is no listing or the work was cut short.
                bool whole = false;
                if (shown_)
                    guarded(this, u"SSDBGrid1"_s, [&] {
                        // The walk takes the listing from shown_ at the time of the export, and
                        // hands its pages to `each` without touching listed_ or the grids.
                        whole = sale_book_pages(*session().conn, shown_->company, shown_->filters,
                                                book_walk_page_rows, each);
                    });
                return whole;
            });
        } else {
            grid(number)->set_fetch_rest(nullptr);
        }
    }
}

// The period goes in first, then the serial and invoice ranges. Entering the four edits in lines_
// is what lets clear_filters() empty them in its loop.
void sale_book_screen::build_range_strip() {
    add_period();
    auto [s1, s2] = add_text_range(0, 2, u"از سريال"_s, u"mserial1"_s, u"mserial2"_s);
    lines_.insert(u"mserial1"_s, s1);
    lines_.insert(u"mserial2"_s, s2);
    auto [f1, f2] = add_text_range(0, 4, u"از فاكتور"_s, u"mfactor1"_s, u"mfactor2"_s);
    lines_.insert(u"mfactor1"_s, f1);
    lines_.insert(u"mfactor2"_s, f2);
}

widgets::lookup_combo* sale_book_screen::person_picker(QWidget* page, const QString& name, const QString& stem) {
    widgets::lookup_combo* p = picker(page, name, u"list_file_person"_s);
    p->set_columns({report_column(u"serial"_s, u"سريال"_s, 70), report_column(u"no_person"_s, QString(), 40),
                    report_column(u"name"_s, u"نام"_s, 220)});
    // The stem given here must match the one used when the choice is read: filters() asks for
    // person_list1 with the stem mperson1, the same pair that build_page1() passes.
    hold_last_choice(page, p, stem);
    return p;
}

widgets::lookup_combo* sale_book_screen::centre_picker(QWidget* page, const QString& name) {
    widgets::lookup_combo* p = picker(page, name, u"list_center"_s);
    p->set_columns({report_column(u"center_code"_s, u"مركز"_s, 70), report_column(u"center_name"_s, u"نام"_s, 200)});
    return p;
}

// Lays the page out in two pairs of columns, 0 and 1 for the first and 2 and 3 for the second.
// `row` is shared by the two lambdas: `pair` moves it on, `field` does not, so the calls to
// `field` are separated by ++row.
void sale_book_screen::build_page1(QWidget* page) {
    auto* g = new QGridLayout(page);
    int row = 0;
    auto pair = [&](const QString& caption, const QString& a, const QString& b) {
        g->addWidget(new QLabel(caption, page), row, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(line(page, a));
        h->addWidget(line(page, b));
        g->addLayout(h, row++, 1);
    };
    // The label is named after its control with _caption added, unless a name is given. The
    // control must therefore have its object name before it is passed in.
    auto field = [&](const QString& caption, QWidget* w, int column = 0, const QString& label_name = {}) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(label_name.isEmpty() ? w->objectName() + u"_caption"_s : label_name);
        g->addWidget(l, row, column);
        g->addWidget(w, row, column + 1);
    };
    pair(u"از تعداد"_s, u"mquantity1"_s, u"mquantity2"_s);
    pair(u"از في"_s, u"mfee1"_s, u"mfee2"_s);
    pair(u"از مبلغ"_s, u"mamount1"_s, u"mamount2"_s);
    // The three range pairs fill rows 0 to 2, so `first` is 3. The second pair of columns starts
    // again from this row, beside the item code.
    const int first = row;
    field(u"كد كالا"_s, line(page, u"mpart1"_s));
    ++row;
    // The item list offers the active items that may be sold; the lists show the code first.
    widgets::lookup_combo* items = picker(page, u"part_list"_s, u"list_part"_s, u"for_sale"_s);
    items->set_columns({report_column(u"number"_s, u"كد كالا"_s, 100), report_column(u"name"_s, u"نام كالا"_s, 220)});
    hold_last_choice(page, items, u"mpart"_s);
    field(u"نام كالا"_s, items);
    ++row;
    widgets::lookup_combo* stocks = picker(page, u"stock_list"_s, u"list_stock"_s);
    stocks->set_columns({report_column(u"serial"_s, u"كد انبار"_s, 60), report_column(u"name"_s, u"نام انبار"_s, 180)});
    field(u"انبار كالا"_s, stocks);
    ++row;
    widgets::lookup_combo* projects = picker(page, u"projeh_list"_s, u"list_projeh"_s);
    projects->set_columns(
        {report_column(u"projeh_code"_s, u"پروژه"_s, 70), report_column(u"projeh_name"_s, u"نام"_s, 200)});
    field(u"پروژه"_s, projects);
    ++row;
    field(u"خريدار"_s, person_picker(page, u"person_list"_s, u"mperson"_s));
    ++row;
    field(u"ماهيت"_s, text_list(page, u"MIN_OUT"_s));
    ++row;
    field(u"توضيحات"_s, line(page, u"mdescription1"_s));
    // The first side uses rows 3 to 9, which makes `last` 10, the row after its final field.
    const int last = ++row;
    // The left column: agents, centre, credit approval, additions and the item's class and group.
    // The agents' labels take the company's own captions at opening.
    row = first;
    field(u"نماينده فروش 1"_s, agent_picker(page, u"person_list_sale"_s), 2, u"person_sale_name1"_s);
    ++row;
    field(u"مركز فروش"_s, centre_picker(page, u"center_list1"_s), 2);
    ++row;
    field(u"نماينده فروش 2"_s, agent_picker(page, u"person_sale_list2"_s), 2, u"person_sale_name2"_s);
    ++row;
    field(u"نماينده فروش 3"_s, agent_picker(page, u"person_sale_list3"_s), 2, u"person_sale_name3"_s);
    ++row;
    field(u"نماينده فروش 4"_s, agent_picker(page, u"person_sale_list4"_s), 2, u"person_sale_name4"_s);
    ++row;
    field(u"اعتبار نماينده"_s, agent_picker(page, u"person_list_sale1"_s), 2);
    ++row;
    field(u"اعتبار خريدار"_s, person_picker(page, u"person_list1"_s, u"mperson1"_s), 2);
    ++row;
    field(u"عوارض"_s, additions_list(page), 2);
    ++row;
    field(u"طبقه كالا"_s, text_list(page, u"mtabag"_s), 2);
    ++row;
    field(u"گروه كالا"_s, text_list(page, u"mgroup"_s), 2);
    // The second side ends at row 12, so this is max(13, 10) = 13 and the tick boxes go to row 14,
    // across all four columns. Taking the larger value keeps them below both sides if one of them
    // grows.
    row = std::max(row + 1, last);
    g->addLayout(ticks(page), row + 1, 0, 1, 4);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
}

// Here `field` moves `row` on by itself, unlike the lambda of the same name in build_page1(), so
// no ++row stands between the calls.
void sale_book_screen::build_page2(QWidget* page) {
    auto* g = new QGridLayout(page);
    int row = 0;
    auto field = [&](const QString& caption, QWidget* w, const QString& label_name = {}) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(label_name.isEmpty() ? w->objectName() + u"_caption"_s : label_name);
        g->addWidget(l, row, 0);
        g->addWidget(w, row++, 1);
    };
    // Puts two date boxes in one holder widget, because `field` places a single control per row.
    // The boxes are returned so that the caller can keep them in members for filters() and
    // clear_filters().
    auto date_pair = [&](const QString& caption, const QString& a, const QString& b, const QString& label_name = {}) {
        auto* d1 = widgets::date_box(page, a);
        auto* d2 = widgets::date_box(page, b);
        check_date_on_leave(d1, this);
        check_date_on_leave(d2, this);
        auto* holder = new QWidget(page);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(d1);
        h->addWidget(d2);
        field(caption, holder, label_name);
        return std::pair{d1, d2};
    };
    field(u"مركز هزينه"_s, centre_picker(page, u"center_list2"_s));
    QComboBox* settlements = text_drop_down(page, u"mtasviyeh1"_s, u"نوع تسويه"_s, 2700);
    // Entered by hand under its object name, because load(), filters() and clear_filters() refer
    // to this list by that name.
    texts_.insert(settlements->objectName(), settlements);
    field(u"نوع تسويه"_s, settlements);
    field(u"ملاحظات"_s, line(page, u"mattach1"_s));
    // The final contracts with their subject, party and date; the number is the filter.
    widgets::lookup_combo* contracts = widgets::lookup_box(page, u"gharar_list1"_s);
    contracts->set_columns({report_column(u"mozoh"_s, u"موضوع"_s, 160), report_column(u"person_name"_s, u"نام طرف قرارداد"_s, 160),
                            report_column(u"date"_s, u"تاريخ"_s, 80), report_column(u"number"_s, u"شماره قرارداد"_s, 90)});
    contracts->set_display_column(u"number"_s);
    texts_.insert(u"gharar_list1"_s, contracts);
    field(u"شماره قرارداد"_s, contracts);
    std::tie(pool1_, pool2_) = date_pair(u"تاريخ تسويه"_s, u"mdate_pool1"_s, u"mdate_pool2"_s);
    QComboBox* ins = text_list(page, u"Mins"_s);
    fill_texts(ins, {u"اصلي"_s, u"اصلاحي"_s, u"ابطالي"_s, u"برگشت از فروش"_s, u"اصلاحي سال قبل"_s,
                     u"ابطالي سال قبل"_s, u"برگشت از فروش سال قبل"_s});
    field(u"موضوع فاکتور"_s, ins);
    field(u"شماره گمركي"_s, line(page, u"mnum_gomrok1"_s), u"mtakmil4"_s);
    field(u"شماره پخش "_s, line(page, u"mnum_distribute1"_s), u"mtakmil2"_s);
    field(u"نام راننده"_s, line(page, u"mname_driver1"_s), u"mtakmil3"_s);
    field(u"ش خودرو"_s, line(page, u"mcar_driver1"_s), u"mtakmil6"_s);
    field(u"شماره بارنامه"_s, line(page, u"mnum_barnameh1"_s), u"mtakmil1"_s);
    std::tie(dist1_, dist2_) =
        date_pair(u"تاريخ پخش"_s, u"mdate_distribute1"_s, u"mdate_distribute2"_s, u"mtakmil5"_s);
    QComboBox* tax_codes_list = text_drop_down(page, u"mcode_arzesh"_s, u"کد"_s, 1200);
    texts_.insert(tax_codes_list->objectName(), tax_codes_list);
    field(u"ارزش افزوده"_s, tax_codes_list);
    // The free list of printed invoice numbers.
    g->addWidget(free_list(page), 0, 2, row, 1);
}

// Fills the lists of the controls built before it. The agents are read once and the same rows
// serve the five agent pickers.
void sale_book_screen::load() {
    session_state& s = session();
    agents_ = agents(*s.conn, s.company, report_side::sale);
    for (const QString& name :
         {u"person_list_sale"_s, u"person_sale_list2"_s, u"person_sale_list3"_s, u"person_sale_list4"_s,
          u"person_list_sale1"_s})
        pickers_.value(name)->set_rows(agents_);
    fill_item_lists();
    // The settlement kinds as they are stored.
    fill(u"mtasviyeh1"_s, coded_list(*s.conn, s.company, masterdata::coded_list_kind::settlement_kinds, false));
    fill(u"MIN_OUT"_s, issue_natures(*s.conn, s.company, u"فروش"_s));
    // The cast holds because build_page2() stores a lookup_combo under this name. Putting another
    // kind of combo box there would make it undefined behaviour.
    static_cast<widgets::lookup_combo*>(texts_.value(u"gharar_list1"_s))->set_rows(final_contracts(*s.conn, s.company));
    fill(u"mcode_arzesh"_s, tax_codes(*s.conn, s.company));
    boxes_.value(u"stock"_s)->setChecked(true);
}

// Reads the controls afresh at each call and changes nothing. The read_ helpers fill groups of
// fields in `f`, and the rest are set here one by one. A new filter needs its control, a line here
// and, if it should be reset, an entry in clear_filters().
sale_book_filters sale_book_screen::filters() const {
    sale_book_filters f;
    auto t = [&](const QString& n) { return text(n); };
    auto x = [&](const QString& n) { return list_text(n); };
    read_ranges(f);
    f.agent = code_of(u"person_list_sale"_s);
    f.agent2 = code_of(u"person_sale_list2"_s);
    f.agent3 = code_of(u"person_sale_list3"_s);
    f.agent4 = code_of(u"person_sale_list4"_s);
    f.credit_person = chosen_code(u"person_list1"_s, u"mperson1"_s);
    f.credit_agent = code_of(u"person_list_sale1"_s);
    f.stock = code_of(u"stock_list"_s);
    f.center = code_of(u"center_list1"_s);
    f.line_center = code_of(u"center_list2"_s);
    f.projeh = code_of(u"projeh_list"_s);
    read_item_lists(f);
    f.in_out = x(u"MIN_OUT"_s);
    // Takes the text straight from the box, not through list_text as the lists around it do. The
    // box must be in texts_, as a missing name would give a null pointer.
    f.tasviyeh = texts_.value(u"mtasviyeh1"_s)->currentText();
    f.gharar = x(u"gharar_list1"_s);
    f.ins = x(u"Mins"_s);
    f.code_arzesh = x(u"mcode_arzesh"_s);
    f.description = t(u"mdescription1"_s);
    f.attach = t(u"mattach1"_s);
    read_shipping(f);
    f.date_pool_from = pool1_->date_text();
    f.date_pool_to = pool2_->date_text();
    f.date_distribute_from = dist1_->date_text();
    f.date_distribute_to = dist2_->date_text();
    f.factors = free_numbers();
    read_marks(f);
    f.tayid = checked(u"mtayid"_s);
    f.un_tayid = checked(u"muntayid"_s);
    f.only_goods = checked(u"ONLY_PART"_s);
    f.only_services = checked(u"ONLY_KHADAMAT"_s);
    return f;
}

// Shows the first page while the totals are still to come. What belongs to the calculation before,
// the summary and the six totals, is emptied so that it does not stand beside new lines.
void sale_book_screen::show_page(const db::row_set& lines) {
    bind_lines(lines);
    grid(4)->bind(lines);
    // The new lines show from their first, so that a grid left at the end of the lines before
    // does not read on while the sums are still being read.
    for (int number : {1, 4}) grid(number)->scrollToTop();
    grid(3)->bind(db::row_set());
    // Restarts the reading count for the new listing. It must come before offer_rest(), which
    // would otherwise judge by the lines of the listing before.
    listed_.first_page(lines, sale_book_page_rows);
    offer_rest();
    // The totals of the calculation before do not stand under these lines while they are summed.
    for (const QString& l : {u"sum_quantity"_s, u"sum_fee"_s, u"sum_amount"_s, u"sum_takhfif"_s, u"sum_mandeh"_s,
                             u"sum_arzesh"_s})
        if (QLabel* label = total_label(l)) label->clear();
}

// Completes what show_page() began. The lines are bound again only when listed_.counted() asks for
// it; the summary and totals are filled either way.
void sale_book_screen::show_result(const sale_book_result& res) {
    // The lines shown with the first page stay as they are, with those read since.
    if (listed_.counted(res.lines, res.line_count)) {
        bind_lines(res.lines);
        grid(4)->bind(res.lines);
    }
    grid(3)->bind(res.items);
    // Run again because the line count of the full result may have changed whether lines are left
    // to read.
    offer_rest();
    show_totals(res.lines.empty(), {{u"sum_quantity"_s, res.totals.quantity},
                                    {u"sum_fee"_s, res.totals.fee},
                                    {u"sum_amount"_s, res.totals.amount},
                                    {u"sum_takhfif"_s, res.totals.takhfif},
                                    {u"sum_mandeh"_s, res.totals.final_amount},
                                    {u"sum_arzesh"_s, res.totals.arzesh}});
    // Remembers the company and filters, not the lines, and does so with the full result and not
    // with the first page.
    if (shown_) set_last_sale_book(shown_->company, shown_->filters);
}

// Resets the panel and the results together, so that no grid is left showing lines whose listing
// is gone.
void sale_book_screen::clear_filters() {
    clear_free_list();
    for (const QString& b : {u"rasmi"_s, u"not_rasmi"_s, u"ONLY_PART"_s, u"ONLY_KHADAMAT"_s, u"mun_batel"_s,
                             u"mtayid"_s, u"sms_vijeh"_s, u"muntayid"_s, u"haval_ok"_s, u"sanad_ok"_s, u"mbatel"_s})
        boxes_.value(b)->setChecked(false);
    clear_choices({u"person_sale_list2"_s, u"person_sale_list3"_s, u"person_sale_list4"_s, u"person_list_sale1"_s,
                   u"person_list1"_s, u"center_list2"_s, u"part_list"_s, u"stock_list"_s, u"center_list1"_s,
                   u"projeh_list"_s, u"person_list"_s, u"person_list_sale"_s},
                  {u"mtasviyeh1"_s, u"MIN_OUT"_s, u"add_menus_list"_s, u"mtabag"_s, u"mgroup"_s});
    for (QLineEdit* e : std::as_const(lines_)) e->clear();
    // Must follow the loop above, which empties this edit too, as it is one of lines_.
    lines_.value(u"mpart1"_s)->setText(u"%"_s);
    for (widgets::jalali_date_edit* d : {pool1_, pool2_, dist1_, dist2_}) d->clear_date();
    set_default_period();
    clear_lines();
    // The listing and the reading count are dropped before offer_rest() is called, so that it
    // works from the cleared state and not from the old one.
    shown_.reset();
    listed_.clear();
    offer_rest();
    for (const QString& b : {u"code_person"_s, u"person_sale"_s, u"carton"_s, u"station"_s, u"stock"_s})
        boxes_.value(b)->setChecked(false);
    for (const QString& l : {u"sum_quantity"_s, u"sum_fee"_s, u"sum_amount"_s}) total_label(l)->setText(u"0"_s);
}

}  // namespace reports

// Registers a factory for each of the two books under its screen name. current_session() is called
// inside the factory, so the session is looked up when a screen is opened and not at registration.
ZAVLIN_DESCRIBED(invoice_books) {
    register_screen(QStringLiteral("sale_book"), [](QWidget* p) { return new reports::sale_book_screen(current_session(), p); });
    register_screen(QStringLiteral("kharid_book"),
                    [](QWidget* p) { return new reports::kharid_book_screen(current_session(), p); });
}
