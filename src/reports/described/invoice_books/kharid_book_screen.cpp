/*
 * Builds the filter form of a purchase book and shows its result in stages: a first page of lines,
 * then the per-item list and the totals. Preparing a calculation freezes the company and filters;
 * each stage stores that copy in shown_ before it displays anything. Later reads of more lines,
 * and the walk over every line for an export, query with shown_ and not with the form, so editing
 * a field does not mix two listings. listed_ tracks how far the line list has been read, and
 * offer_rest has to follow each change to it so that grid 1 knows whether more can be fetched.
 */
#include "reports/described/invoice_books/kharid_book_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "library/wait_cursor.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/book_file.h"
#include "reports/book_pages.h"
#include "reports/book_input.h"
#include "reports/report_lists.h"
#include "reports/report_period.h"

using namespace Qt::StringLiterals;

namespace reports {

book_description kharid_book_screen::description() {
    return book_file(u"kharid_book"_s);
}

kharid_book_screen::kharid_book_screen(session_state& s, QWidget* parent)
    : typed_book(
          s, description(), [](const kharid_book_filters& f, int company) { kharid_book_condition(f, company); },
          kharid_book_sums, parent) {
    // The first lines show before the sums of every line of the period are done.
    show_page_first(kharid_book_page);
    // The controls have to exist before load runs, because load finds its pickers and tick boxes
    // by name.
    build_filters();
    // A calculation keeps the line list as the user placed it and saves that arrangement as the
    // list's layout; the item list takes its saved layout again.
    keep_layouts_at_run({1});
    build([this] { load(); });
}

// Wraps the display steps made by the base class instead of replacing them. Both wrappers carry
// the same frozen listing, whatever happens to the form while the calculation runs.
report_frame::calc_job kharid_book_screen::prepare_calc() {
    calc_job job = typed_book::prepare_calc();
    // With no folder set, or one that cannot be created, the layout is not saved and the
    // calculation goes on. mkpath also succeeds when the folder already exists.
    if (const QString folder = session().layout_report_folder; !folder.isEmpty() && QDir().mkpath(folder))
        grid(1)->save_layout(layout_file(folder, objectName(), 1));
    const kharid_book_listing listing{company_of_session(), filters()};
    // The old callable is moved into the capture before the new lambda is assigned to the same
    // member, so the wrapper calls the base step and not itself. shown_ is set first because the
    // display code reads it.
    job.early_show = [this, listing, show = std::move(job.early_show)] {
        shown_ = listing;
        show();
    };
    // Sets shown_ again, so the final step does not depend on the early one having run.
    job.show = [this, listing, show = std::move(job.show)] {
        shown_ = listing;
        show();
    };
    return job;
}

// Appends the next lines to grid 1. A negative row count asks for all that remain, passed to the
// query as a limit of -1. Nothing happens without a listing or when no lines are left.
void kharid_book_screen::read_more(int rows) {
    if (!shown_ || !listed_.left()) return;
    const wait_cursor busy(rows != 0);
    const int wanted = listed_.wanted(rows, kharid_book_page_rows);
    // The count of lines already read is the starting offset, so the query comes before listed_ is
    // told of the new rows. Reversed, the offset could skip lines.
    const db::row_set more = kharid_book_lines_after(*session().conn, shown_->company, shown_->filters,
                                                     listed_.rows(), rows < 0 ? -1 : wanted);
    listed_.read(more, wanted);
    grid(1)->append_bound(more);
    offer_rest();
}

// Brings the grid's fetch callback in line with listed_: installed while lines are left, removed
// once there are none.
void kharid_book_screen::offer_rest() {
    if (listed_.left()) {
        grid(1)->set_fetch_rest(
            [this](int rows) { guarded(this, u"SSDBGrid1"_s, [this, rows] { read_more(rows); }); }, listed_.whole());
        // An export of every line reads them again page by page, holding a page at a time.
        grid(1)->set_page_walk([this](const std::function<bool(const db::row_set&)>& each) {
            // Stays false when there is no listing or the read ends before the assignment, so the
            // caller can tell a partial walk from a full one.
            bool whole = false;
            if (shown_)
                guarded(this, u"SSDBGrid1"_s, [&] {
                    whole = kharid_book_pages(*session().conn, shown_->company, shown_->filters, book_walk_page_rows,
                                              each);
                });
            return whole;
        });
    } else {
        grid(1)->set_fetch_rest(nullptr);
    }
}

// Creates the controls under the object names that filters, load and clear_filters use to find
// them again. A name changed here has to change there too.
void kharid_book_screen::build_filters() {
    add_period();
    auto [s1, s2] = add_text_range(0, 2, u"از سريال"_s, u"mserial1"_s, u"mserial2"_s);
    // These range boxes come from add_text_range, so they are entered in lines_ by hand;
    // clear_filters looks them up there and uses the result without a null check.
    lines_.insert(u"mserial1"_s, s1);
    lines_.insert(u"mserial2"_s, s2);
    auto [f1, f2] = add_text_range(0, 4, u"از فاکتور"_s, u"mfactor1"_s, u"mfactor2"_s);
    lines_.insert(u"mfactor1"_s, f1);
    lines_.insert(u"mfactor2"_s, f2);

    QWidget* page = filter_page();
    auto* g = new QGridLayout;
    // The column span of -1 stretches the inner grid to the right edge of the outer one, in a new
    // row below the period and ranges.
    filter_grid()->addLayout(g, filter_grid()->rowCount(), 0, 1, -1);
    int row = 0;
    // Puts a caption in the given column and its control in the next, on the current row. Columns
    // 0 and 2 therefore fill columns 0 to 3. Without a label name the caption takes the control's
    // name, as in mpart1_caption.
    auto field = [&](int column, const QString& caption, QWidget* w, const QString& label_name = {}) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(label_name.isEmpty() ? w->objectName() + u"_caption"_s : label_name);
        g->addWidget(l, row, column);
        g->addWidget(w, row, column + 1);
    };
    // Two boxes share one holder so that a from-to range takes a single grid cell, like any other
    // field.
    auto pair = [&](int column, const QString& caption, const QString& a, const QString& b) {
        auto* holder = new QWidget(page);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(line(holder, a));
        h->addWidget(line(holder, b));
        auto* l = new QLabel(caption, page);
        g->addWidget(l, row, column);
        g->addWidget(holder, row, column + 1);
    };
    auto date_box = [&](const QString& name) {
        auto* d = widgets::date_box(page, name);
        check_date_on_leave(d, this);
        return d;
    };
    // The right column: numbers, item, seller, agent, warehouse, class and group, natures.
    pair(0, u"از تعداد"_s, u"mquantity1"_s, u"mquantity2"_s);
    field(2, u"كد كالا"_s, line(page, u"mpart1"_s));
    ++row;
    pair(0, u"از في"_s, u"mfee1"_s, u"mfee2"_s);
    // The item list offers the active items that may be bought.
    widgets::lookup_combo* items = picker(page, u"part_list"_s, u"list_part"_s, u"for_purchase"_s);
    hold_last_choice(page, items, u"mpart"_s);
    field(2, u"نام كالا"_s, items);
    ++row;
    pair(0, u"از مبلغ"_s, u"mamount1"_s, u"mamount2"_s);
    widgets::lookup_combo* sellers = picker(page, u"person_list"_s, u"list_file_person"_s);
    hold_last_choice(page, sellers, u"mperson"_s);
    field(2, u"فروشنده"_s, sellers);
    ++row;
    field(0, u"نماينده"_s, agent_picker(page, u"person_list_sale"_s));
    field(2, u"انبار كالا"_s, picker(page, u"stock_list"_s, u"list_stock"_s));
    ++row;
    field(0, u"طبقه كالا"_s, text_list(page, u"mtabag"_s));
    field(2, u"گروه كالا"_s, text_list(page, u"mgroup"_s));
    ++row;
    field(0, u"مركز"_s, picker(page, u"center_list"_s, u"list_center"_s));
    field(2, u"پروژه"_s, picker(page, u"projeh_list"_s, u"list_projeh"_s));
    ++row;
    field(0, u"ماهيت"_s, text_list(page, u"MIN_OUT"_s));
    field(2, u"عوارض"_s, additions_list(page));
    ++row;
    field(0, u"سند مالي"_s, line(page, u"mhasab"_s));
    field(2, u"رسيد انبار"_s, line(page, u"msanad_stock"_s));
    ++row;
    field(0, u"توضيحات"_s, line(page, u"mdescription"_s));
    field(2, u"ملاحظات"_s, line(page, u"mattach"_s));
    ++row;
    // The date boxes are kept as members because filters and clear_filters use them directly.
    pool1_ = date_box(u"mdate_pool1"_s);
    pool2_ = date_box(u"mdate_pool2"_s);
    {
        auto* holder = new QWidget(page);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(pool1_);
        h->addWidget(pool2_);
        field(0, u"تاريخ تسويه"_s, holder);
    }
    dist1_ = date_box(u"mdate_distribute1"_s);
    field(2, u"تاريخ پخش"_s, dist1_, u"mtakmil5"_s);
    ++row;
    field(0, u"شماره بارنامه"_s, line(page, u"mnum_barnameh1"_s), u"mtakmil1"_s);
    field(2, u"شماره پخش "_s, line(page, u"mnum_distribute1"_s), u"mtakmil2"_s);
    ++row;
    field(0, u"نام راننده"_s, line(page, u"mname_driver1"_s), u"mtakmil3"_s);
    field(2, u"شماره گمركي"_s, line(page, u"mnum_gomrok1"_s), u"mtakmil4"_s);
    ++row;
    field(0, u"ش خودرو"_s, line(page, u"mcar_driver1"_s), u"mtakmil6"_s);
    ++row;
    // The free list of document serials beside the fields.
    g->addWidget(free_list(page), 0, 4, row, 1);
    g->addLayout(ticks(page), row, 0, 1, 5);
    // Only the two control columns stretch, sharing spare width equally.
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
}

// Fills the choices that depend on the session's company and sets the starting ticks.
void kharid_book_screen::load() {
    session_state& s = session();
    pickers_.value(u"person_list_sale"_s)->set_rows(agents(*s.conn, s.company, report_side::kharid));
    fill_item_lists();
    fill(u"MIN_OUT"_s, issue_natures(*s.conn, s.company, u"خريد"_s, 1));
    boxes_.value(u"code_person"_s)->setChecked(false);
    boxes_.value(u"carton"_s)->setChecked(false);
    boxes_.value(u"stock"_s)->setChecked(true);
}

// Gathers the form into one value without changing any control. Base helpers read the groups of
// fields handled together; the rest are read by name or from the date members.
kharid_book_filters kharid_book_screen::filters() const {
    kharid_book_filters f;
    auto t = [&](const QString& n) { return text(n); };
    auto x = [&](const QString& n) { return list_text(n); };
    read_ranges(f);
    f.agent = code_of(u"person_list_sale"_s);
    f.stock = code_of(u"stock_list"_s);
    f.center = code_of(u"center_list"_s);
    f.projeh = code_of(u"projeh_list"_s);
    read_item_lists(f);
    f.in_out = x(u"MIN_OUT"_s);
    f.description = t(u"mdescription"_s);
    f.attach = t(u"mattach"_s);
    read_shipping(f);
    f.hasab = t(u"mhasab"_s);
    f.sanad_stock = t(u"msanad_stock"_s);
    f.date_pool_from = pool1_->date_text();
    f.date_pool_to = pool2_->date_text();
    f.date_distribute = dist1_->date_text();
    f.serials = free_numbers();
    read_marks(f);
    f.nasab = checked(u"NASAB"_s);
    return f;
}

// First stage of the display: the lines appear while the item list and the totals are left blank
// until show_result.
void kharid_book_screen::show_page(const db::row_set& lines) {
    bind_lines(lines);
    // The new lines show from their first, so that a grid left at the end of the lines before
    // does not read on while the sums are still being read.
    grid(1)->scrollToTop();
    // An empty row set clears the items of the previous calculation.
    grid(3)->bind(db::row_set());
    // Has to come before offer_rest, which asks listed_ whether lines are left.
    listed_.first_page(lines, kharid_book_page_rows);
    offer_rest();
    // The totals of the calculation before do not stand under these lines while they are summed.
    for (const QString& l : {u"sum_quantity"_s, u"sum_fee"_s, u"sum_amount"_s, u"sum_takhfif"_s})
        if (QLabel* label = total_label(l)) label->clear();
}

void kharid_book_screen::show_result(const kharid_book_result& res) {
    // The lines shown with the first page stay as they are, with those read since.
    if (listed_.counted(res.lines, res.line_count)) bind_lines(res.lines);
    grid(3)->bind(res.items);
    // The line count has just been passed to listed_, so the fetch offer is renewed with what is
    // now known.
    offer_rest();
    show_totals(res.lines.empty(), {{u"sum_quantity"_s, res.totals.quantity},
                                    {u"sum_fee"_s, res.totals.fee},
                                    {u"sum_amount"_s, res.totals.amount},
                                    {u"sum_takhfif"_s, res.totals.takhfif}});
    // Remembers the filters that produced this result, not whatever the form holds by now.
    if (shown_) set_last_kharid_book(shown_->company, shown_->filters);
}

void kharid_book_screen::clear_filters() {
    clear_free_list();
    for (const QString& b : {u"rasmi"_s, u"not_rasmi"_s, u"mun_batel"_s, u"NASAB"_s, u"mbatel"_s, u"haval_ok"_s,
                             u"sanad_ok"_s, u"code_person"_s, u"person_sale"_s, u"carton"_s, u"stock"_s})
        boxes_.value(b)->setChecked(false);
    for (const QString& name : {u"mpart1"_s,         u"msanad_stock"_s,     u"mhasab"_s,
                                u"mdescription"_s,   u"mattach"_s,          u"mfactor1"_s,
                                u"mfactor2"_s,       u"mserial1"_s,         u"mserial2"_s,
                                u"mquantity1"_s,     u"mquantity2"_s,       u"mfee1"_s,
                                u"mfee2"_s,          u"mamount1"_s,         u"mamount2"_s,
                                u"mnum_barnameh1"_s, u"mnum_distribute1"_s, u"mname_driver1"_s,
                                u"mnum_gomrok1"_s,   u"mcar_driver1"_s})
        lines_.value(name)->clear();
    // The loop above blanks this box too, so the "%" has to be set after it.
    lines_.value(u"mpart1"_s)->setText(u"%"_s);
    for (widgets::jalali_date_edit* d : {pool1_, pool2_, dist1_}) d->clear_date();
    set_default_period();
    clear_lines();
    // Both are emptied before offer_rest, so the grid drops its fetch callback. An export walk
    // started after this finds no listing and reports false.
    shown_.reset();
    listed_.clear();
    offer_rest();
    clear_choices({u"part_list"_s, u"stock_list"_s, u"center_list"_s, u"projeh_list"_s, u"person_list"_s,
                   u"person_list_sale"_s},
                  {u"MIN_OUT"_s, u"add_menus_list"_s, u"mtabag"_s, u"mgroup"_s});
    for (const QString& l : {u"sum_quantity"_s, u"sum_fee"_s, u"sum_amount"_s}) total_label(l)->setText(u"0"_s);
}

}  // namespace reports
