/*
 * Builds three kinds of report window and registers each under a name, with the print layouts of
 * the place and contract reports. A constructor lays out the filter fields and grids and loads
 * saved layouts and default dates; prepare_calc() then copies the fields into a job that fills
 * grid 1 with centres, projects or contracts. Choosing a row there runs show_detail(),
 * show_contract() or show_invoices(), which query again for that row and bind the lower grids. The
 * grid numbers given to add_grid() tie these steps together. The detailed place report alone reads
 * its lines page by page, keeping its position in members between reads.
 */
#include "reports/described/place_reports/place_report_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/lookup_binding.h"
#include "library/record_screen.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/wait_cursor.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/described_reports.h"
#include "reports/layout_printing.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QString amount_format = u"###,###"_s, quantity_format = u"###,##0.0#"_s;

// Lower-case for both sides, as the screen names need; the layout names mix cases and spell out
// their own prefixes.
QString side_prefix(report_side side) { return side == report_side::sale ? u"sale"_s : u"kharid"_s; }

// A labelled field on its own row of the filter grid, wide enough for its longest entries.
void add_field(QWidget* page, QGridLayout* g, int row, const QString& caption, QWidget* field) {
    field->setMinimumWidth(300);
    g->addWidget(new QLabel(caption, page), row, 0);
    g->addWidget(field, row, 1, Qt::AlignLeading);
}

// The item class and group lists (coded lists 15 and 16) at rows `row` and `row` + 1; a text
// that is not an entry is refused on leaving.
std::pair<QComboBox*, QComboBox*> item_lists(report_frame* screen, QWidget* page, QGridLayout* g, int row) {
    // The boxes are made empty here and get their entries from fill_item_lists() once the window
    // loads. They take two rows of the grid, so with row 1 the next free row is 3.
    auto* tabag = new QComboBox(page);
    tabag->setObjectName(u"mtabag"_s);
    auto* group = new QComboBox(page);
    group->setObjectName(u"mgroup"_s);
    for (auto [caption, box] : {std::pair{u"طبقه كالا"_s, tabag}, {u"گروه كالا"_s, group}}) {
        box->setEditable(true);
        require_in_list(box, screen, invalid_text);
        add_field(page, g, row++, caption, box);
    }
    return {tabag, group};
}

// Adding entries to an empty QComboBox selects the first one, so the choice and the text are
// cleared afterwards. Otherwise a new window would start filtered on the first class and the first
// group.
void fill_item_lists(session_state& s, QComboBox* tabag, QComboBox* group) {
    for (auto [box, kind] : {std::pair{tabag, 15}, {group, 16}}) {
        box->addItems(coded_list(*s.conn, s.company, kind));
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
}

// The returned-goods boxes: one ("only returned lines") or two excluding each other (" با مرجوعي",
// "فقط مرجوعي").
QHBoxLayout* sign_boxes(QWidget* page, bool two, QCheckBox*& first, QCheckBox*& second) {
    // With one box `second` is not assigned, and sign_of() takes a null `second` as the mark of
    // the one-box form. The caller's pointer therefore has to be null beforehand.
    auto* boxes = new QHBoxLayout;
    if (!two) {
        first = new QCheckBox(u"فقط اسناد و كالاهاي مرجوع شده"_s, page);
        first->setObjectName(u"by_pass"_s);
        boxes->addWidget(first);
    } else {
        first = new QCheckBox(u" با مرجوعي"_s, page);
        first->setObjectName(u"mby_pass"_s);
        second = new QCheckBox(u"فقط مرجوعي"_s, page);
        second->setObjectName(u"mby_pass_only"_s);
        // Ticking one box clears the other. The clearing emits toggled(false), which neither
        // handler acts on, so the two do not call each other in a loop, and both may be off
        // together.
        QObject::connect(first, &QCheckBox::toggled, second, [second](bool on) { if (on) second->setChecked(false); });
        QObject::connect(second, &QCheckBox::toggled, first, [first](bool on) { if (on) first->setChecked(false); });
        boxes->addWidget(first);
        boxes->addWidget(second);
    }
    boxes->addStretch();
    return boxes;
}

// One box: ticked gives negative, clear gives positive. Two boxes: the first gives any, the second
// negative, and neither gives positive, so the plain state of both forms lists ordinary lines
// without returns.
quantity_sign sign_of(QCheckBox* first, QCheckBox* second) {
    if (!second) return first->isChecked() ? quantity_sign::negative : quantity_sign::positive;
    if (first->isChecked()) return quantity_sign::any;
    return second->isChecked() ? quantity_sign::negative : quantity_sign::positive;
}

// The per-item columns of the analytic grids, their zero figures empty and texts trimmed.
std::vector<widgets::grid_column> item_columns() {
    return {report_column(u"amount"_s, u"مبلغ"_s, 120, amount_format),
            report_column(u"fee"_s, u"في متوسط"_s, 110, amount_format),
            report_column(u"quantity"_s, u"تعداد"_s, 90, quantity_format), report_column(u"unit"_s, u"واحد"_s, 70),
            report_column(u"part_name"_s, u"نام كالا"_s, 260), report_column(u"part"_s, u"كد كالا"_s, 100)};
}

// The line columns of the detailed grids; the sales contract screen leads with the discount and
// ends with the line number.
std::vector<widgets::grid_column> line_columns(report_side side, bool discount, bool line_number) {
    const bool sale = side == report_side::sale;
    std::vector<widgets::grid_column> c;
    if (discount) c.push_back(report_column(u"sum_takhfif_row"_s, u"جمع تخفيف"_s, 100, amount_format));
    // A line's own fee uses the quantity format and can show decimals, while the average fee in
    // item_columns() uses the amount format. The person's heading follows the side: buyer on
    // sales, seller on purchases.
    for (auto k : {report_column(u"amount"_s, u"مبلغ"_s, 120, amount_format),
                   report_column(u"fee"_s, u"في"_s, 100, quantity_format),
                   report_column(u"quantity"_s, u"تعداد"_s, 80, quantity_format),
                   report_column(u"person_name"_s, sale ? u"نام خريدار"_s : u"نام فروشنده"_s, 200),
                   report_column(u"stock_name"_s, u"انبار"_s, 120), report_column(u"part_name"_s, u"نام كالا"_s, 220),
                   report_column(u"part"_s, u"كد كالا"_s, 90), report_column(u"date"_s, u"تاريخ"_s, 85),
                   report_column(u"factor"_s, u"فاكتور"_s, 70)})
        c.push_back(k);
    if (line_number) c.push_back(report_column(u"radif"_s, u"رديف"_s, 50));
    return c;
}

// Gives an empty text for a null or empty grid. When the grid has rows but no current one, the row
// -1 becomes 0 and the first row is used. It reads the grid's source, so a column that is not
// displayed can be asked for too.
QString current_text(widgets::data_grid* g, const QString& column) {
    if (!g || g->row_count() == 0) return {};
    return g->source().text_at(std::max(g->current_row(), 0), column).trimmed();
}

}  // namespace

// Takes the fields as they stand at the moment of the call. The period stays text, and a class or
// group left blank is passed on as an empty text.
place_filters place_panel::read(report_side side) const {
    place_filters f;
    f.side = side;
    f.from = date1->date_text();
    f.to = date2->date_text();
    f.tabag = tabag->currentText();
    f.group = group->currentText();
    f.sign = sign_of(by_pass, by_pass_only);
    return f;
}

// ---------------------------------------------------------------- centres and projects

QString place_report_screen::screen_name(report_side side, line_key key, bool analytic) {
    // For example, sales, centre and analytic give "sale_center_tahlil". The constructor and the
    // registration at the end of the file both call this, so a window carries the name it is
    // registered under.
    return u"%1_%2_%3"_s.arg(side_prefix(side), key == line_key::center ? u"center"_s : u"projeh"_s,
                             analytic ? u"tahlil"_s : u"gardesh"_s);
}

// The purchase prefix changes case with the report: KHARID_CENTER_GARDESH_REP for the detail but
// kharid_CENTER_TAHLIL_REP for the analysis. The registration below puts the same names together
// from its own strings, so a change here has to be made there as well.
QString place_report_screen::layout_name(report_side side, line_key key, bool analytic) {
    const bool sale = side == report_side::sale;
    const QString prefix = sale ? u"SALE"_s : analytic ? u"kharid"_s : u"KHARID"_s;
    return u"%1_%2_%3_REP"_s.arg(prefix, key == line_key::center ? u"CENTER"_s : u"projeh"_s,
                                 analytic ? u"TAHLIL"_s : u"GARDESH"_s);
}

namespace {
QString place_caption(report_side side, line_key key, bool analytic) {
    const bool sale = side == report_side::sale, centre = key == line_key::center;
    if (analytic) {
        if (sale) return centre ? u"گزارش تحليلي فروش كالاهاي موجود در مراكز & فروش "_s
                                : u"گزارش تحليلي فروش كالاهاي موجود در پروژه ها & فروش "_s;
        return centre ? u"گزارش تحليلي خريد براي مراكز ها & خريد "_s : u"گزارش تحليلي خريد براي پروژه ها & خريد "_s;
    }
    if (sale) return centre ? u"گزارش ريز فروش كالاهاي موجود در مراكز & فروش "_s
                            : u"گزارش ريز فروش كالاهاي موجود در پروژه ها & فروش "_s;
    return centre ? u"ريز خريد كالا براي مراكز & خريد"_s : u"ريز خريد كالا براي پروژه ها & خريد"_s;
}
}  // namespace

// The base class is built before side_, key_ and analytic_ are set, so the name and caption are
// worked out from the parameters and not from the members.
place_report_screen::place_report_screen(session_state& s, report_side side, line_key key, bool analytic, QWidget* parent)
    : report_frame(s, screen_name(side, key, analytic), place_caption(side, key, analytic), parent),
      side_(side),
      key_(key),
      analytic_(analytic) {
    const bool centre = key == line_key::center;
    clear_button()->hide();
    QWidget* page = filter_page();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    panel_.date1 = d1;
    panel_.date2 = d2;
    checked_dates(this, {d1, d2});
    // The dates stand in row 0, the class and group in rows 1 and 2, and the returned-goods boxes
    // in row 3 across the remaining columns. A new field has to move the rows after it.
    std::tie(panel_.tabag, panel_.group) = item_lists(this, page, filter_grid(), 1);
    filter_grid()->addLayout(sign_boxes(page, analytic, panel_.by_pass, panel_.by_pass_only), 3, 0, 1, -1);

    const QString code = centre ? u"center_code"_s : u"projeh_code"_s;
    widgets::data_grid* list =
        add_grid(1, QString(),
                 {report_column(centre ? u"center_name"_s : u"projeh_name"_s, centre ? u"نام مرکز"_s : u"نام پروژه"_s, 260),
                  report_column(code, centre ? u"کد مرکز"_s : u"کد پروزه"_s, 90)});
    widgets::data_grid* detail = add_grid(2, QString(), analytic ? item_columns() : line_columns(side, false, true));
    if (analytic) sign_look(detail, QString(), {u"amount"_s, u"fee"_s, u"quantity"_s});
    follow_rows(this, list, [this] { show_detail(); });
    // Only the detail gets the button that opens a document: its rows are single invoice lines,
    // while a row of the analysis sums an item over possibly many documents.
    if (!analytic)
        own_button(this, add_open_button(side == report_side::sale ? u"فاكتور فروش"_s : u"فاكتور خريد"_s, {"ImageList1", 12}), u"m_sanad"_s,
                   [this] { open_sanad(); });
    // The fields and both lists stand on the window itself; the lists keep the layouts they took
    // at opening.
    filters_above_tabs(1);
    keep_layouts_at_run();

    // Runs after the grids and fields exist, since the layouts are applied to the grids and the
    // dates and coded lists go into the fields.
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        default_dates(st, side_, panel_.date1, panel_.date2);
        fill_item_lists(st, panel_.tabag, panel_.group);
    });
    // Comes last because prepare_calc() reads the fields: the default dates must already be in
    // them, or the first list would be made for another period.
    calculate();
}

// The job captures copies of the filters, company and key and uses the connection handed to it. It
// touches neither the fields nor the session, so editing a field while it runs cannot change its
// result.
report_frame::calc_job place_report_screen::prepare_calc() {
    const place_filters f = filters();
    const int company = session().company;
    const line_key key = key_;
    // The purchase detail lists centres and projects of returns too; the purchase projects follow
    // the returned-goods boxes.
    const bool with_returns = side_ == report_side::kharid && !analytic_;
    // Only the purchase projects pass a sign; the other lists pass none. In the test data, PR1 has
    // a purchase and PR2 only a purchase return: the positive sign lists PR1, the negative one
    // PR2.
    const std::optional<quantity_sign> sign =
        side_ == report_side::kharid && key_ == line_key::projeh ? std::optional(f.sign) : std::nullopt;
    return drill_down(
        this, [f, company, key, with_returns, sign](db::connection& c) {
            return place_list(c, company, key, f, with_returns, sign);
        },
        grid(1)->column_names().value(0));
}

// With no centre or project listed there is no code to query by, so the method leaves before
// reading anything and does not touch the lower grid.
void place_report_screen::show_detail() {
    const QString code = current_text(grid(1), key_ == line_key::center ? u"center_code"_s : u"projeh_code"_s);
    if (grid(1)->row_count() == 0) return;
    session_state& s = session();
    const wait_cursor busy;
    const place_condition where = place_line_condition(filters(), key_, code);
    // The analysis has one row per item and is bound whole, so the paging members below are used
    // by the detail alone.
    if (analytic_) {
        grid(2)->bind(sale_quantity_part(*s.conn, s.company, where));
        return;
    }
    // The first lines at once; the others as the grid scrolls near its end, or all of them before
    // a tool or a print reads the grid.
    place_lines_page first = sale_list_first_page(*s.conn, s.company, where);
    // The condition is kept because later pages must continue this same list. Building it again
    // from the fields would mix two lists if the user had changed a filter while scrolling.
    shown_where_ = where;
    loaded_ = first.lines.record_count();
    more_ = first.more;
    // Both the count and this copy have to be taken before the next statement moves the lines into
    // the grid.
    read_ = first.lines;
    grid(2)->bind(std::move(first.lines));
    offer_rest();
}

// Continues after the lines held in read_ instead of at a row offset. It does nothing before a
// first list has been shown or once the list is complete.
void place_report_screen::read_more(int rows) {
    if (!shown_where_ || !more_) return;
    const wait_cursor busy(rows != 0);
    session_state& s = session();
    const place_lines_page page =
        sale_list_page_after(*s.conn, s.company, *shown_where_, read_, widgets::rest_rows(rows, place_page_rows));
    loaded_ += page.lines.record_count();
    // read_ must grow with each page, since the next one is found from the lines it holds. Without
    // this the same page would be read again and its lines would appear twice in the grid.
    for (int i = 0; i < page.lines.record_count(); ++i) read_.add_row(page.lines.row_at(i));
    // An empty page ends the reading even if more lines were reported, because read_ would not
    // have advanced and the same request would be repeated.
    more_ = page.more && page.lines.record_count() > 0;
    grid(2)->append_bound(page.lines);
    offer_rest();
}

// Called after the first page and after each further one, so the grid holds a callback just while
// lines remain. Clearing it also removes the callback left by a previously shown centre or
// project. The callback is guarded itself because the grid calls it later, outside show_detail().
void place_report_screen::offer_rest() {
    if (more_)
        grid(2)->set_fetch_rest([this](int rows) { guarded(this, u"SSDBGrid2"_s, [this, rows] { read_more(rows); }); });
    else
        grid(2)->set_fetch_rest(nullptr);
}

// ---------------------------------------------------------------- contracts

QString contract_report_screen::screen_name(report_side side, bool analytic) {
    return side_prefix(side) + (analytic ? u"_gharar_tahlil"_s : u"_gharar_gardesh"_s);
}

QString contract_report_screen::layout_name(report_side side, bool analytic) {
    // The purchase prefix is lower-case for both contract reports, unlike the place reports, whose
    // detail uses KHARID.
    return (side == report_side::sale ? u"SALE"_s : u"kharid"_s) + (analytic ? u"_GHARAR_TAHLIL_REP"_s : u"_GHARAR_GARDESH_REP"_s);
}

namespace {
QString contract_caption(report_side side, bool analytic) {
    if (side == report_side::sale)
        return analytic ? u"گزارش تحليلي فروش براي قراردادها & فروش "_s : u"ريز فروش كالا براي قراردادها & فروش"_s;
    return analytic ? u"گزارش تحليلي خريد براي قرارداد & خريد "_s : u"ريز خريد كالا براي قراردادها & خريد"_s;
}
}  // namespace

// Grid 1 holds the contracts. The detail adds only grid 2 with the lines; the analysis adds grid 2
// for delivered items, 3 for the contract's lines and 4 for the difference, and show_contract()
// binds them by these numbers.
contract_report_screen::contract_report_screen(session_state& s, report_side side, bool analytic, QWidget* parent)
    : report_frame(s, screen_name(side, analytic), contract_caption(side, analytic), parent), side_(side), analytic_(analytic) {
    const bool sale = side == report_side::sale;
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    panel_.date1 = d1;
    panel_.date2 = d2;
    checked_dates(this, {d1, d2});
    std::tie(panel_.tabag, panel_.group) = item_lists(this, page, g, 1);
    // The kind is only chosen from its list, a typed letter picking none; until one is chosen
    // every kind is listed.
    kind_ = new QComboBox(page);
    kind_->setObjectName(u"mNO"_s);
    kind_->addItems({u"خريد"_s, u"فروش"_s, u"ساخت و توليد"_s, u"خريد خدمات"_s, u"فروش خدمات"_s, u"متفرقه"_s});
    // Adding the entries selected the first one. With the index at -1 the current text is empty,
    // which gharar_sanad_list() takes as no restriction on the kind.
    kind_->setCurrentIndex(-1);
    widgets::drop_typed_keys(kind_);
    projeh_ = new widgets::lookup_combo(page);
    projeh_->setObjectName(u"projeh_list"_s);
    add_field(page, g, 3, u"نوع قرارداد"_s, kind_);
    add_field(page, g, 4, u"پروژه"_s, projeh_);
    g->addLayout(sign_boxes(page, analytic, panel_.by_pass, panel_.by_pass_only), 5, 0, 1, -1);

    widgets::data_grid* contracts =
        add_grid(1, QString(),
                 {report_column(u"no"_s, u"نوع قرارداد"_s, 120), report_column(u"person_name"_s, u"نام طرف قرارداد"_s, 260),
                  report_column(u"date"_s, u"تاريخ"_s, 85), report_column(u"number"_s, u"شماره قرارداد"_s, 140)});
    follow_rows(this, contracts, [this] { show_contract(); });
    if (!analytic) {
        widgets::data_grid* lines = add_grid(2, QString(), line_columns(side, sale, sale));
        if (sale) sign_look(lines, QString(), {u"sum_takhfif_row"_s});
        own_button(this, add_open_button(sale ? u"فاكتور فروش"_s : u"فاكتور خريد"_s, {"ImageList1", 12}), u"m_sanad"_s, [this] { open_sanad(); });
    } else {
        // The delivered items, the contract's lines and their difference on the tabs of SSTab1.
        const QString delivered = sale ? u"فروش رفته"_s : u"خريد شده"_s;
        widgets::data_grid* sold = add_grid(2, delivered, item_columns());
        sign_look(sold, QString(), {u"amount"_s, u"fee"_s, u"quantity"_s});
        add_grid(3, u"متن قرارداد"_s, item_columns());
        // The remainder is the contracted quantity less the delivered one: 5 contracted and 3
        // delivered leave 2, while 0.5 contracted and 1 delivered give -0.5, meaning more was
        // delivered than agreed. The column named "sale" holds the delivered quantity on the
        // purchase side too.
        widgets::data_grid* difference =
            add_grid(4, u"تفاوت"_s,
                     {report_column(u"mandeh"_s, u"مانده"_s, 110, quantity_format),
                      report_column(u"sale"_s, delivered, 110, quantity_format),
                      report_column(u"gharar"_s, u"قرارداد"_s, 110, quantity_format), report_column(u"unit"_s, u"واحد"_s, 70),
                      report_column(u"part_name"_s, u"نام كالا"_s, 260), report_column(u"part"_s, u"كد كالا"_s, 100)});
        sign_look(difference, u"mandeh"_s, {});
        // The sales difference grid keeps its built-in layout: none is read or written for it.
        if (sale) keep_no_saved_layout(difference);
    }
    // The fields and the contracts stand above the tabs; each contract shown gives its lists
    // their layouts again, a calculation does not.
    filters_above_tabs(1);
    keep_layouts_at_run();

    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        default_dates(st, side_, panel_.date1, panel_.date2);
        fill_item_lists(st, panel_.tabag, panel_.group);
        bind_lookup(projeh_, lists_, st, u"list_projeh"_s);
        projeh_->set_columns(
            {report_column(u"projeh_code"_s, u"پروژه"_s, 70), report_column(u"projeh_name"_s, u"نام"_s, 200)});
        // The window starts with no project chosen, so its first calculation is not narrowed to
        // whichever project comes first in the list.
        projeh_->setCurrentIndex(-1);
        // The sales detail names a wrong project; the purchase detail and the analytic reports
        // keep the focus on it without a word.
        require_in_list(projeh_, this, {}, invalid_text, analytic_ || side_ != report_side::sale);
    });
    calculate();
}

report_frame::calc_job contract_report_screen::prepare_calc() {
    const QString kind = kind_->currentText();
    // A blank field and a text that matches no entry both give an empty project, which means no
    // restriction. An unknown project therefore lists the contracts of all projects and not an
    // empty list.
    const QString projeh =
        projeh_->currentText().trimmed().isEmpty() || projeh_->position() < 0 ? QString() : projeh_->value().toString();
    const int company = session().company;
    return drill_down(
        this, [kind, projeh, company](db::connection& c) { return gharar_sanad_list(c, company, kind, projeh); },
        u"number"_s);
}

void contract_report_screen::show_contract() {
    widgets::data_grid* contracts = grid(1);
    if (contracts->row_count() == 0) return;
    const wait_cursor busy;
    session_state& s = session();
    const place_condition where = place_line_condition(filters(), line_key::gharar, current_text(contracts, u"number"_s));
    if (!analytic_) {
        // The lines of a contract are read in one go, not in pages as in
        // place_report_screen::show_detail().
        grid(2)->bind(sale_list_book(*s.conn, s.company, where));
        return;
    }
    // The delivered items are found by the contract's number and the filters, its own lines by its
    // serial. The serial is not a displayed column of grid 1 but is still in its source. Both
    // results are kept in locals because the difference needs the two together.
    const db::row_set sold = sale_quantity_part(*s.conn, s.company, where);
    const db::row_set lines = contract_lines(*s.conn, s.company, current_text(contracts, u"serial"_s).toLongLong());
    // The sales list of what was delivered takes its saved layout again; the purchase one keeps its
    // columns as placed.
    if (side_ == report_side::sale) reload_layout(2);
    grid(2)->bind(sold);
    // The layout is applied before the rows are bound, here as for grid 2 on the sales side.
    reload_layout(3);
    grid(3)->bind(lines);
    // The contract's lines come first and the delivered items second. If nothing was delivered,
    // the whole contracted quantity remains.
    grid(4)->bind(contract_difference(lines, sold));
}

// ---------------------------------------------------------------- special project report

projeh_vigeh_screen::projeh_vigeh_screen(session_state& s, QWidget* parent)
    : report_frame(s, u"sale_projeh_vigeh"_s, u"گزارش ويژه پروژه ها & فروش "_s, parent) {
    clear_button()->hide();
    QWidget* page = filter_page();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    checked_dates(this, {d1, d2});
    batel_ = new QCheckBox(u"با اسناد باطل شده"_s, page);
    batel_->setObjectName(u"mbatel"_s);
    filter_grid()->addWidget(batel_, 1, 1);
    const QString a = amount_format;
    // The profit column is sales less returned sales, less purchases, plus returned purchases,
    // less freight and commission. For example, 700 - 100 - 1000 + 0 - 250 - 30 = -680, and a
    // project with only a purchase return of 200 shows 200.
    widgets::data_grid* projects =
        add_grid(1, QString(),
                 {report_column(u"sood"_s, u"سود"_s, 120, a), report_column(u"comosion"_s, u"مبلغ کميسيون"_s, 110, a),
                  report_column(u"barbary"_s, u"مبلغ باربري"_s, 110, a),
                  report_column(u"sum_kharid_back"_s, u"برگشت از خريد"_s, 110, a),
                  report_column(u"sum_kharid"_s, u"جمع خريد"_s, 120, a),
                  report_column(u"sum_sale_back"_s, u"برگشت از فروش"_s, 110, a),
                  report_column(u"sum_sale"_s, u"جمع فروش"_s, 120, a), report_column(u"projeh_name"_s, u"نام پروژه"_s, 200),
                  report_column(u"projeh_code"_s, u"کد پروزه"_s, 80)});
    follow_rows(this, projects, [this] { show_invoices(); });
    // Sales and purchases share the same columns and differ only in headings. The amount is net of
    // discounts, so it can be below the project's total: PR1 in the test data shows sales of 700
    // above and an invoice of 650 here, with 500 received against it.
    auto invoice_columns = [&](const QString& money, const QString& amount, const QString& person) {
        return std::vector<widgets::grid_column>{
            report_column(u"money"_s, money, 120, a), report_column(u"amount"_s, amount, 120, a),
            report_column(u"person_name"_s, person, 220), report_column(u"date"_s, u"تاريخ"_s, 85),
            report_column(u"factor"_s, u"فاكتور"_s, 70), report_column(u"serial"_s, u"سريال"_s, 70)};
    };
    widgets::data_grid* sales = add_grid(2, QString(), invoice_columns(u"مبلغ دريافتي"_s, u"مبلغ فروش"_s, u"نام خريدار"_s));
    widgets::data_grid* purchases =
        add_grid(3, QString(), invoice_columns(u"مبلغ پرداختي"_s, u"مبلغ خريد"_s, u"نام فروشنده"_s));
    // Each invoice list under its caption, below the projects.
    for (auto [list, caption] : {std::pair{sales, u"فاکتور هاي فروش"_s}, {purchases, u"فاکتورهاي خريد"_s}})
        static_cast<QVBoxLayout*>(list->parentWidget()->layout())->insertWidget(0, new QLabel(caption, list->parentWidget()));
    own_button(this, add_open_button(u"فاكتور فروش"_s, {"ImageList1", 12}), u"m_sanad"_s, [this] { open_sale(); });
    own_button(this, add_open_button(u"فاكتور خريد"_s, {"ImageList1", 13}), u"mm_sanad"_s, [this] { open_kharid(); });
    // The fields and the three lists stand on the window itself; the invoice lists take their
    // layouts again for each project, the projects keep theirs.
    filters_above_tabs(1);
    keep_layouts_at_run();

    // Unlike the other two constructors, this one does not go on to calculate(), so it sets the
    // period but leaves the project list unfilled.
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        // Must run before the test below, which looks at the date it puts into date1_. An empty
        // date reads "    /  /  ", and nothing is left of it once the slashes and blanks are
        // removed.
        default_dates(st, report_side::sale, date1_, date2_);
        // The period runs to today once there is a document.
        if (!date1_->date_text().remove(u'/').trimmed().isEmpty() && !st.today.isEmpty()) date2_->set_date_text(st.today);
    });
}

// The values are given by position: from, to, then whether cancelled documents count. A period
// with an empty date at either end lists no project.
projeh_vigeh_filters projeh_vigeh_screen::filters() const {
    return {date1_->date_text(), date2_->date_text(), batel_->isChecked()};
}

report_frame::calc_job projeh_vigeh_screen::prepare_calc() {
    const projeh_vigeh_filters f = filters();
    const int company = session().company;
    return drill_down(
        this, [f, company](db::connection& c) { return projeh_vigeh_projects(c, company, f); }, u"projeh_code"_s);
}

void projeh_vigeh_screen::show_invoices() {
    if (grid(1)->row_count() == 0) return;
    const wait_cursor busy;
    const QString projeh = current_text(grid(1), u"projeh_code"_s);
    session_state& s = session();
    // The filters are read again for each project chosen, so a date or box changed since the last
    // calculation already affects the invoices while the project totals above still show the
    // earlier period.
    const projeh_vigeh_filters f = filters();
    reload_layout(2);
    reload_layout(3);
    grid(2)->bind(projeh_vigeh_invoices(*s.conn, s.company, report_side::sale, projeh, f));
    grid(3)->bind(projeh_vigeh_invoices(*s.conn, s.company, report_side::kharid, projeh, f));
}

}  // namespace reports

ZAVLIN_DESCRIBED(place_reports) {
    using namespace reports;
    for (report_side side : {report_side::sale, report_side::kharid}) {
        for (bool analytic : {false, true}) {
            // The lambdas capture side, key and analytic by value because they run when a window
            // is opened, long after these loops have ended. The session is likewise looked up at
            // that moment and not at registration.
            for (line_key key : {line_key::center, line_key::projeh})
                register_screen(place_report_screen::screen_name(side, key, analytic), [side, key, analytic](QWidget* p) {
                    return new place_report_screen(current_session(), side, key, analytic, p);
                });
            register_screen(contract_report_screen::screen_name(side, analytic), [side, analytic](QWidget* p) {
                return new contract_report_screen(current_session(), side, analytic, p);
            });
        }
    }
    register_screen(u"sale_projeh_vigeh"_s, [](QWidget* p) { return new projeh_vigeh_screen(current_session(), p); });
    // The lines or items of the current centre, project or contract.
    const QStringList figures = {u"QUANTITY"_s, u"fee"_s, u"amount"_s};
    // Each pair joins a name to a column of the window's first grid, so the heading values come
    // from the current centre, project or contract and not from its lines.
    const std::vector<std::pair<QString, QString>> centre = {{u"MCENTER_NAME"_s, u"center_name"_s},
                                                             {u"MCENTER"_s, u"center_code"_s}},
                                                   project = {{u"Mprojeh_NAME"_s, u"projeh_name"_s},
                                                              {u"Mprojeh"_s, u"projeh_code"_s}},
                                                   contract = {{u"MGHARAR_NAME"_s, u"person_name"_s},
                                                               {u"MGHARAR"_s, u"number"_s}};
    for (const char* side : {"SALE", "KHARID"})
        for (const char* report : {"GARDESH", "TAHLIL"}) {
            // The first letter is enough to tell the values apart: S or K for the side, G or T for
            // the report.
            const bool sale = side[0] == 'S', detail = report[0] == 'G';
            // Two prefixes are needed because the purchase names differ in case. For KHARID with
            // GARDESH the place layouts begin with KHARID and their titles with kharid; with
            // TAHLIL both begin with kharid. For sales both are SALE.
            const QString title_side = sale ? u"SALE"_s : u"kharid"_s;
            const QString layout_side = sale || detail ? QString::fromLatin1(side) : u"kharid"_s;
            const QString lower = QString::fromLatin1(report).toLower();
            const QString screen = QString::fromLatin1(side) + u'_';
            // The first text has to equal what place_report_screen::layout_name() returns for the
            // same side and report, letter case included.
            add_report_grid_layout({layout_side + u"_CENTER_"_s + report + u"_REP"_s, screen + u"CENTER_"_s + report, 2,
                                    title_side + u"_center_"_s + lower, {}, figures, u"part_name"_s, centre});
            add_report_grid_layout({layout_side + u"_projeh_"_s + report + u"_REP"_s, screen + u"PROJEH_"_s + report, 2,
                                    title_side + u"_projeh_"_s + lower, {}, figures, u"part_name"_s, project});
            // Contracts take title_side for the layout name as well, to agree with
            // contract_report_screen::layout_name(): kharid_GHARAR_GARDESH_REP, where the centre
            // layout is KHARID_CENTER_GARDESH_REP.
            add_report_grid_layout({title_side + u"_GHARAR_"_s + report + u"_REP"_s, screen + u"GHARAR_"_s + report, 2,
                                    title_side + u"_GHARAR_"_s + lower, {}, figures, u"part_name"_s, contract, 1});
        }
}
