/*
 * Shows a stock-level report for minimum stock, maximum stock or reorder point, with the kind
 * fixed at construction deciding the threshold column, the totals and whether a purchase request
 * can be raised. The constructor lays out the filters and grid, then loads the default period and
 * the class and group lists. A calculation first copies the filters, then queries with those
 * copies, and a second step binds the rows and sums them. Raising a request reads the rows bound
 * in the grid, so a calculation has to come first.
 */
#include "purchase/stock_level_screen.h"

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/rights_guard.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/report/number_format.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/report_lists.h"

using namespace Qt::StringLiterals;

namespace purchase {

namespace {

// Shared by the checks on the list boxes and by the refusal in filters(), so the user reads the
// same message from both.
const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QString quantity_format = u"###,##0.0#"_s;

using reports::report_column;

// The reorder caption stands after the switch, so the function returns a text on every path, even
// for a value outside the enum.
QString threshold_caption(stock_level_kind k) {
    switch (k) {
    case stock_level_kind::minimum: return u"حداقل موجودي"_s;
    case stock_level_kind::maximum: return u"حداكثر موجودي"_s;
    case stock_level_kind::reorder: break;
    }
    return u"نقطه سفارش"_s;
}

// The constructor registers the threshold's total under this name and show_rows() finds the label
// by it again, so both must keep going through this function.
QString threshold_total(stock_level_kind k) {
    switch (k) {
    case stock_level_kind::minimum: return u"sum_min"_s;
    case stock_level_kind::maximum: return u"sum_max"_s;
    case stock_level_kind::reorder: break;
    }
    return u"sum_limit"_s;
}

// A value that does not convert counts as zero: it adds nothing to a total and its cell shows
// empty.
core::quantity quantity_at(const db::row_set& rows, int r, const QString& column) {
    return core::quantity::from_db(rows.value_at(r, column)).value_or(core::quantity());
}

}  // namespace

stock_level_screen::stock_level_screen(session_state& s, stock_level_kind kind, QWidget* parent)
    : report_frame(s, stock_level_screen_name(kind), stock_level_caption(kind), parent), kind_(kind) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    for (widgets::jalali_date_edit* d : {d1, d2})
        check_date_on_leave(d, this);
    // The caption label's name is derived from the widget's, as "mtabag" gives "mtabag_caption",
    // so the object name has to be set before this is called.
    auto field = [&](const QString& caption, QWidget* w, int row) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(w->objectName() + u"_caption"_s);
        g->addWidget(l, row, 0);
        g->addWidget(w, row, 1);
    };
    stock_ = new widgets::lookup_combo(page);
    stock_->setObjectName(u"stock_list"_s);
    // The warehouse code first, then its name; the box shows the name.
    guarded(this, u"load"_s, [&] {
        bind_lookup(stock_, lists_, session(), u"list_stock"_s,
                    lookup_view{.columns = {widgets::make_column("serial", u"كد انبار"_s, 60),
                                            widgets::make_column("name", u"نام انبار"_s, 180)}});
    });
    // Starts with no warehouse chosen, which the query takes as no condition on the warehouse.
    stock_->setCurrentIndex(-1);
    require_in_list(stock_, this, {}, invalid_text);
    field(u"انبار"_s, stock_, 1);
    tabag_ = new QComboBox(page);
    tabag_->setObjectName(u"mtabag"_s);
    // Editable so that the box can be emptied again; a blank class or group adds no condition to
    // the query.
    tabag_->setEditable(true);
    field(u"طبقه"_s, tabag_, 2);
    group_ = new QComboBox(page);
    group_->setObjectName(u"mgroup"_s);
    group_->setEditable(true);
    field(u"گروه"_s, group_, 3);
    for (QComboBox* c : {tabag_, group_}) require_current_item(c, this, invalid_text);
    // stock_level_request() produces no lines for the maximum report, so that screen gets no
    // button.
    if (kind_ != stock_level_kind::maximum) {
        auto* request = new QPushButton(u"صدور درخواست خريد"_s, page);
        request->setObjectName(u"m_request"_s);
        widgets::show_list_picture(request, {"ImageList1", 17});
        connect(request, &QPushButton::clicked, this, [this] { guarded(this, u"m_request"_s, [this] { raise_request(); }); });
        g->addWidget(request, 4, 1, Qt::AlignLeading);
    }

    // The column names below must match those of the rows stock_level_rows() returns, because the
    // cell look, the totals and the request all find their values by name.
    const QString threshold = stock_level_threshold_column(kind_);
    std::vector<widgets::grid_column> columns;
    // The widths in twips, as the design gives them.
    if (kind_ == stock_level_kind::reorder)
        columns.push_back(report_column(u"order_inv"_s, u"ميزان سفارش"_s, reports::from_twips(2646), quantity_format));
    columns.push_back(report_column(u"different"_s, u"اختلاف"_s, reports::from_twips(2646), quantity_format));
    columns.push_back(report_column(u"quantity"_s, u"موجودي"_s, reports::from_twips(2646), quantity_format));
    columns.push_back(report_column(threshold, threshold_caption(kind_), reports::from_twips(2646), quantity_format));
    columns.push_back(report_column(u"unit"_s, u"واحد"_s, reports::from_twips(1799)));
    columns.push_back(report_column(u"part_name"_s, u"نام كالا"_s, reports::from_twips(4948)));
    columns.push_back(report_column(u"part"_s, u"كد كالا"_s, reports::from_twips(kind_ == stock_level_kind::reorder ? 2090 : 2434)));
    widgets::data_grid* grid = add_grid(1, u"ليست اطلاعات"_s, columns);
    // The filters and the grid stand together on the screen, without tabs.
    filters_above_tabs();
    if (kind_ == stock_level_kind::reorder) add_total(grid, u"order_inv"_s, u"sum_order"_s);
    add_total(grid, u"different"_s, u"sum_different"_s);
    add_total(grid, u"quantity"_s, u"sum_quantity"_s);
    add_total(grid, threshold, threshold_total(kind_));
    // The totals show nothing before the first calculation.
    for (const QString& t : {u"sum_order"_s, u"sum_different"_s, u"sum_quantity"_s, threshold_total(kind_)})
        if (QLabel* l = total_label(t)) l->clear();
    // Cells coloured by sign (blue above zero, red otherwise), names trimmed, zeros empty.
    const QStringList coloured = kind_ == stock_level_kind::minimum ? QStringList{threshold, u"quantity"_s}
                                                                    : QStringList{u"different"_s, u"quantity"_s};
    // These columns are formatted as numbers, and the coloured ones are a subset. The order
    // quantity is never coloured; the difference keeps its plain colour on the minimum report, and
    // the threshold does on the other two.
    QStringList figures{u"different"_s, u"quantity"_s, threshold};
    if (kind_ == stock_level_kind::reorder) figures << u"order_inv"_s;
    grid->set_row_look([grid, coloured, figures](int r, const QString& column, widgets::cell_look& look) {
        const db::row_set& rows = grid->source();
        // Before the first calculation there are no rows to look up, and a row number outside the
        // source is ignored; the cell then keeps its given look.
        if (!grid->bound() || r < 0 || r >= rows.record_count()) return;
        if (column == u"unit"_s || column == u"part_name"_s) {
            look.text = rows.value_at(r, column).toString().trimmed();
            return;
        }
        if (!figures.contains(column)) return;
        const core::quantity q = quantity_at(rows, r, column);
        // A zero falls on the red side as well, but its text is emptied on the next line, so no
        // red figure appears.
        if (coloured.contains(column)) look.fore = q > core::quantity() ? QColor(0, 0, 255) : QColor(255, 0, 0);
        look.text = q == core::quantity() ? QString() : report::format_value(q.to_db(), quantity_format);
    });
    clear_button()->hide();
    // Comes last because load() writes into the date and list boxes created above.
    guarded(this, u"load"_s, [this] {
        load_layouts();
        load();
    });
}

// Sets the default period and refills the class and group lists; the warehouse list was bound in
// the constructor and is not touched here.
void stock_level_screen::load() {
    session_state& s = session();
    // The period: from the first warehouse document date (when the stock setting says 1; else
    // the last one) to the last one.
    const stock_document_dates d = stock_document_date_range(*s.conn, s.company);
    const QVariant setting = s.conn->scalar(
        u"SELECT \"date_report\" FROM \"stock_setup\" WHERE \"company\" = ?"_s, {s.company});
    // A missing setting counts as not 1. The period then begins and ends on the last document
    // date, so the report opens on a single day instead of the whole range.
    const bool from_first = !setting.isNull() && setting.toLongLong() == 1;
    // A company without warehouse documents has no dates to offer, so both boxes get the blank
    // date pattern.
    if (d.min_date.trimmed().isEmpty()) {
        date1_->set_date_text(u"    /  /  "_s);
        date2_->set_date_text(u"    /  /  "_s);
    } else {
        date1_->set_date_text(from_first ? d.min_date : d.max_date);
        date2_->set_date_text(d.max_date);
    }
    // Adding items selects the first one, which would silently narrow the report to that class or
    // group; the index and the text are therefore cleared after filling.
    auto fill = [](QComboBox* c, const QStringList& items) {
        c->clear();
        c->addItems(items);
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    };
    fill(tabag_, reports::coded_list(*s.conn, s.company, masterdata::coded_list_kind::item_classes));
    fill(group_, reports::coded_list(*s.conn, s.company, masterdata::coded_list_kind::item_groups));
}

// Reads the boxes into plain values. Blank warehouse, class and group texts stay empty and so add
// no condition.
stock_level_filter stock_level_screen::filters() const {
    stock_level_filter f;
    f.date_from = date1_->date_text();
    f.date_to = date2_->date_text();
    if (!stock_->currentText().trimmed().isEmpty()) {
        // Text that matches no row of the list has no warehouse code behind it. Throwing here ends
        // prepare_calc() before any job exists, so a mistyped name never runs as a report over all
        // warehouses.
        if (stock_->position() < 0) throw refusal(invalid_text, stock_->objectName());
        // The query compares the warehouse code, so the filter takes the chosen row's value and
        // not the name the box displays.
        f.stock = stock_->value().toString().trimmed();
    }
    f.tabag = tabag_->currentText().trimmed();
    f.band = group_->currentText().trimmed();
    return f;
}

// Splits the calculation in two: the first function queries on the connection it is given and
// works on captured copies without touching a widget, the second updates the screen. Keep widget
// access out of the first one. Filters edited after this point do not affect the calculation.
reports::report_frame::calc_job stock_level_screen::prepare_calc() {
    const stock_level_filter f = filters();
    const int company = session().company;
    const stock_level_kind kind = kind_;
    // Both functions outlive this method, so the rows pass between them through shared ownership;
    // a local captured by reference would be gone by then.
    auto out = std::make_shared<db::row_set>();
    return {[f, company, kind, out](db::connection& c) { *out = stock_level_rows(c, company, kind, f); },
            [this, out] { show_rows(*out); }};
}

void stock_level_screen::show_rows(const db::row_set& rows) {
    grid(1)->bind(rows);
    // The two lists run in parallel, each column summed into the label at the same index, so an
    // entry added to one needs its partner in the other.
    QStringList totals{u"different"_s, u"quantity"_s, stock_level_threshold_column(kind_)};
    QStringList labels{u"sum_different"_s, u"sum_quantity"_s, threshold_total(kind_)};
    if (kind_ == stock_level_kind::reorder) {
        totals << u"order_inv"_s;
        labels << u"sum_order"_s;
    }
    for (int i = 0; i < totals.size(); ++i) {
        core::quantity sum;
        for (int r = 0; r < rows.record_count(); ++r) sum = sum + quantity_at(rows, r, totals[i]);
        QLabel* l = total_label(labels[i]);
        if (!l) continue;
        // Above zero blue, below zero red and shown without its sign, zero black.
        const QString colour = sum > core::quantity() ? u"blue"_s : sum < core::quantity() ? u"red"_s : u"black"_s;
        // On the maximum report a limit of 100 with a stock of 130 gives a difference of -30. If
        // that is the only row, the total reads 30 in red, the colour alone telling that it is
        // negative.
        const core::quantity shown = sum < core::quantity() ? core::quantity() - sum : sum;
        l->setStyleSheet(u"color: %1"_s.arg(colour));
        // A zero total is written as 0, unlike a zero cell in the grid, which stays empty; a
        // calculated total can thus be told from one not yet calculated.
        l->setText(sum == core::quantity() ? u"0"_s : report::format_value(shown.to_db(), quantity_format));
    }
}

// Empties the warehouse, class and group; the period is left as it stands.
void stock_level_screen::clear_filters() {
    stock_->setCurrentIndex(-1);
    stock_->setEditText(QString());
    for (QComboBox* c : {tabag_, group_}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
}

// Returns the serial of the request written, or 0 when there are no rows or the user declines. A
// missing right is thrown as a refusal instead.
qint64 stock_level_screen::raise_request() {
    widgets::data_grid* g = grid(1);
    // The request is made from the rows last bound, not from the current filter boxes: changing a
    // filter without calculating again does not change what is ordered.
    if (!g->bound() || g->source().record_count() == 0) {
        active_prompts().message(this, u" اطلاعاتي جهت انتقال وجود ندارد. "_s);
        return 0;
    }
    kharid_request_store store(kharid_request_context::from(session()));
    // Refused before the question when the user may not write purchase requests.
    if (!session().has_right(u"MENU_KHARID_UPDATEABLE"_s)) throw refusal(rights_guard::no_right_message());
    if (!active_prompts().yes_no(this, u" آيا شما مطمئن هستيد ..... ادامه "_s)) return 0;
    const qint64 serial = store.write_direct(stock_level_request(kind_, g->source()));
    active_prompts().notice(this, u" درخواست خريد به شماره "_s + u' ' + QString::number(serial) + u" صادر  گرديد "_s);
    return serial;
}

void register_stock_level_screens() {
    // The kind is captured by value because each factory is called long after the loop variable is
    // gone.
    for (stock_level_kind k : {stock_level_kind::minimum, stock_level_kind::maximum, stock_level_kind::reorder})
        screen_registry::add(stock_level_screen_name(k),
                             [k](QWidget* p) { return new stock_level_screen(current_session(), k, p); });
}

}  // namespace purchase
