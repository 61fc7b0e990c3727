/*
 * Lists unsettled sales invoices in two screens, one in the local amount over several fiscal years
 * and one in foreign currency over a date range. Each prepares a job that queries first and then
 * fills the grid and totals, and keeps the full result so that a letter can narrow the rows
 * without a new query. The first screen pages its grid: listing_ holds the result, shown_ the part
 * chosen by view and letter, and read_ how much of that is in the grid, and these three must
 * change together. The end of the code registers both screens with two related ones.
 */
#include "accounting/sale_hasab_factor.h"

#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/comparison_query.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"
#include "session/fiscal_year_list.h"

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

// The one message for a buyer, agent or centre that is not in its list; both screens use it.
const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QString amount = u"###,###"_s;

using reports::report_column;

// The screen is the connection's context, so the handler goes when the screen does. The button has
// no parent until the caller's layout takes it.
QPushButton* person_button(QWidget* screen, std::function<void()> open) {
    auto* b = new QPushButton(u"اشخاص"_s);
    b->setObjectName(u"m_person"_s);
    widgets::show_list_picture(b, {"ImageList1", 14});
    QObject::connect(b, &QPushButton::clicked, screen, [screen, open] { guarded(screen, u"m_person"_s, open); });
    return b;
}

}  // namespace

QString open_row_person(QWidget* owner, session_state& s, widgets::data_grid* g) {
    // Without this test an empty grid would pass row 0, which does not exist. With rows but no
    // current one, -1 becomes 0 and the first row is used.
    if (g->row_count() == 0) return {};
    return reports::open_row_person(owner, s, *g, std::max(g->current_row(), 0));
}

// The filters are built first, then the grid and its buttons, and the load step comes last because
// it binds the lists to the pickers made before. Nothing is calculated here, as the user has yet
// to choose at least one fiscal year.
sale_hasab_factor::sale_hasab_factor(session_state& s, QWidget* parent)
    : report_frame(s, u"sale_hasab_factor"_s, u"گزارش فاكتورهاي تسويه نشده & فروش"_s, parent) {
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    date_ = add_closing_date(u"Label13"_s);
    // The code and name editors are handed back through the last two arguments; prepare_calc reads
    // the code from person_code_.
    person_ = add_person_picker(1, u"خريدار"_s, person_code_, person_name_);
    require_chosen_person(person_, person_code_, person_name_, invalid_text);
    // F9 narrows the list to the names holding the words typed.
    filter_by_words_on_f9(person_, u"name"_s);
    agent_ = new widgets::lookup_combo(page);
    agent_->setObjectName(u"person_sale_list"_s);
    agent_->set_columns({report_column(u"serial"_s, u"سريال"_s, 80), report_column(u"name"_s, u"نام شخص"_s, 220)});
    agent_->set_display_column(u"name"_s);
    // The name is what the user sees, the serial is what value() returns and what prepare_calc
    // puts in the filter.
    agent_->set_value_column(u"serial"_s);
    agent_->setMinimumWidth(260);
    require_in_list(agent_, this, {}, invalid_text);
    g->addWidget(new QLabel(u"نماينده"_s, page), 2, 0);
    g->addWidget(agent_, 2, 1);
    // This picker gets no columns here; they come with bind_lookup in the load step.
    center_ = new widgets::lookup_combo(page);
    center_->setObjectName(u"center_list1"_s);
    center_->setMinimumWidth(260);
    require_in_list(center_, this, {}, invalid_text);
    g->addWidget(new QLabel(u"مركز"_s, page), 3, 0);
    g->addWidget(center_, 3, 1);
    // The boxes do not exclude each other: prepare_calc lets this one win when the settled box is
    // ticked as well.
    only_all_ = new QCheckBox(u"کليه فاکتورها"_s, page);
    only_all_->setObjectName(u"only_all"_s);
    only_ok_ = new QCheckBox(u"فقط تسويه شده"_s, page);
    only_ok_->setObjectName(u"only_ok"_s);
    with_sanad_ = new QCheckBox(u"با اسناد دريافتني و پرداختني"_s, page);
    with_sanad_->setObjectName(u"with_sanad"_s);
    auto* boxes = new QHBoxLayout;
    for (QCheckBox* b : {only_all_, only_ok_, with_sanad_}) boxes->addWidget(b);
    boxes->addStretch();
    g->addLayout(boxes, 4, 1);
    // The fiscal years to cover, each row picked from the server's year databases.
    years_ = new widgets::data_grid(page);
    years_->setObjectName(u"SSDBGrid2"_s);
    years_->set_columns({reports::report_edit_column(u"name"_s, u"سال مالي"_s, 90)});
    years_->set_allow_add_new(true);
    years_->set_allow_delete(true);
    years_->setFixedWidth(140);
    years_->setMinimumHeight(130);
    year_list_ = new widgets::grid_drop_down(years_);
    year_list_->setObjectName(u"list_year"_s);
    year_list_->set_columns({report_column(u"name"_s, u"سال"_s, 80)});
    year_list_->set_value_column(u"name"_s);
    years_->attach_drop_down(u"name"_s, year_list_);
    // QChar::isDigit accepts the decimal digits of other scripts too, Persian and Arabic ones
    // among them, not only 0 to 9.
    years_->set_key_filter(u"name"_s, [](QChar ch) { return ch.isDigit(); });
    // One empty row to pick the first year into; more rows come by moving down past the last.
    years_->add_row({QString()});
    // The year grid spans rows 0 to 4 beside the other filters, so the person button below goes
    // into row 5.
    g->addWidget(years_, 0, 2, 5, 1, Qt::AlignTop);
    g->setColumnStretch(3, 1);

    widgets::data_grid* grid1 = add_grid(
        1, u"ليست فاكتورها"_s,
        {report_column(u"sum_mandeh"_s, u"مانده"_s, 105, amount),
         report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 100, amount),
         report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 100, amount),
         report_column(u"sum_menus"_s, u"کسورات قانوني"_s, 95, amount),
         report_column(u"sum_return"_s, u"مبلغ مرجوعي"_s, 95, amount),
         report_column(u"sum_amount_f"_s, u"جمع فاكتور"_s, 105, amount),
         report_column(u"person_name"_s, u"نام خريدار"_s, 200), report_column(u"date"_s, u"تاريخ"_s, 85),
         report_column(u"factor"_s, u"فاكتور"_s, 75), report_column(u"money_ok"_s, u"money_ok"_s, 40),
         report_column(u"serial"_s, u"سريال"_s, 65), report_column(u"date_pool"_s, u"تاريخ تسويه"_s, 85),
         report_column(u"person_sale_name"_s, u"نام نماينده فروش"_s, 170)});
    // Each pair names a column and the label under it. Only the invoice amount differs, with the
    // label sum_factor, and show_rows must use the same label names.
    for (const auto& [column, label] :
         {std::pair{u"sum_mandeh"_s, u"sum_mandeh"_s}, {u"sum_res"_s, u"sum_res"_s}, {u"sum_pay"_s, u"sum_pay"_s},
          {u"sum_menus"_s, u"sum_menus"_s}, {u"sum_return"_s, u"sum_return"_s}, {u"sum_amount_f"_s, u"sum_factor"_s}})
        add_total(grid1, column, label);
    grid1->set_row_look([grid1](int row, const QString& column, widgets::cell_look& look) {
        if (!grid1->bound() || row < 0 || row >= grid1->source().record_count()) return;
        // A negative balance turns every cell of the row red, since the colour is set before the
        // column is looked at.
        if (grid1->source().value_at(row, u"sum_mandeh"_s).toLongLong() < 0) look.fore = QColor(255, 0, 0);
        static const QStringList zero_empty = {u"sum_mandeh"_s, u"sum_res"_s, u"sum_pay"_s, u"sum_menus"_s,
                                               u"sum_return"_s};
        // Zeros are left blank in the columns listed above. The invoice amount is not among them,
        // so a zero there is still drawn.
        if (zero_empty.contains(column) && reports::is_zero(grid1->source().value_at(row, column))) look.text.clear();
    });
    letters_ = add_letter_list(grid1, [this](const QString& letter) { filter_letter(letter); });
    auto* invoice = add_open_button(u"فاكتور فروش"_s, {"ImageList1", 12});
    // Removes whatever was connected to the click before, so that a click runs open_invoice alone,
    // with its checks of the right and the year.
    disconnect(invoice, &QPushButton::clicked, nullptr, nullptr);
    connect(invoice, &QPushButton::clicked, this, [this] { guarded(this, u"m_sanad"_s, [this] { open_invoice(); }); });
    g->addWidget(person_button(this, [this] { open_person(); }), 5, 1, Qt::AlignLeading);

    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        date_->set_date_text(st.today.isEmpty() ? u"    /  /  "_s : st.today);
        bind_lookup(person_, lists_, st, u"list_file_person"_s,
                    lookup_view{.columns = {report_column(u"serial"_s, u"سريال"_s, 80), report_column(u"name"_s, u"نام"_s, 240)}});
        // No entry is left chosen after binding: an empty picker means no restriction, while a
        // preselected buyer would silently narrow the list.
        person_->setCurrentIndex(-1);
        bind_lookup(center_, lists_, st, u"list_center"_s,
                    lookup_view{.columns = {report_column(u"center_code"_s, u"مركز"_s, 70),
                                            report_column(u"center_name"_s, u"نام"_s, 200)}});
        center_->setCurrentIndex(-1);
        agent_->set_rows(reports::agents(*st.conn, st.company, reports::report_side::sale));
        agent_->setCurrentIndex(-1);
        // The four-digit years of the server's fiscal-year databases, in name order.
        QStringList years;
        // Only the reading of the years is caught here, so a server that refuses the list does not
        // stop the rest of the load.
        try {
            // The last four characters of the database name are taken as the year, so a name
            // ending in 1402 gives 1402. The list is fetched once, before the loop.
            for (const QString& name : session::list_fiscal_year_databases(st.conn->params())) years << name.right(4);
        } catch (const db::db_error&) {
            // A failed fetch leaves the list empty, so the session's own year becomes its single
            // entry.
            years << QString::number(st.fiscal_year);
        }
        // Sorting as text gives the order of the years because they all have the same length.
        years.sort();
        std::vector<QVector<QVariant>> rows;
        for (const QString& y : years) rows.push_back({y});
        year_list_->set_rows(db::row_set({u"name"_s}, std::move(rows)));
    });
    // The list comes with the first calculation.
}

// Returns the years in the order of the grid rows, without the blank ones such as the row kept for
// picking. A year entered twice is returned twice.
QStringList sale_hasab_factor::years() const {
    QStringList out;
    for (int i = 0; i < years_->row_count(); ++i) {
        const QString y = years_->text(i, u"name"_s).trimmed();
        if (!y.isEmpty()) out << y;
    }
    return out;
}

// Replaces all rows. An empty list still leaves one blank row, as at the opening, so the user has
// a place to pick a year.
void sale_hasab_factor::set_years(const QStringList& years) {
    years_->clear_rows();
    for (const QString& y : years) years_->add_row({y});
    if (years.isEmpty()) years_->add_row({QString()});
}

// The years are checked before anything else, and without one the user gets a message and the job
// is empty. Otherwise all choices are copied out of the widgets here, so the query function works
// on values only.
reports::report_frame::calc_job sale_hasab_factor::prepare_calc() {
    const QStringList listed = years();
    if (listed.isEmpty()) {
        active_prompts().message(this, u" سال مالي انتخاب نشده است "_s);
        return {};
    }
    session_state& s = session();
    unsettled_filter f;
    f.date = date_->date_text();
    f.with_sanad = with_sanad_->isChecked();
    // The name decides whether to filter and the code is what is sent, so clearing the name lifts
    // the restriction even if a code is still in its editor.
    if (!person_->currentText().trimmed().isEmpty()) f.person = person_code_->text().trimmed();
    // Both a text and a chosen list row are needed; typed text that matches no row has position -1
    // and adds no condition.
    if (!agent_->currentText().trimmed().isEmpty() && agent_->position() >= 0) f.agent = agent_->value().toString().trimmed();
    if (!center_->currentText().trimmed().isEmpty() && center_->position() >= 0)
        f.center = center_->value(u"center_code"_s).toString().trimmed();
    // The view is not part of the query filter: the job fetches the listing and the view then
    // picks from it through kept. The order of the tests gives all, then settled, then open as the
    // default.
    const settled_view view = only_all_->isChecked() ? settled_view::all
                              : only_ok_->isChecked() ? settled_view::settled
                                                      : settled_view::open;
    const int company = s.company, own_year = s.fiscal_year;
    const db::connection_params server = s.conn->params();
    // Shared by both functions of the job: the first writes the listing and the second copies it
    // into the screen.
    auto out = std::make_shared<invoice_listing>();
    return {[f, company, own_year, server, listed, out](db::connection& c) {
                *out = invoice_listing_years(c, own_year, server, listed, company, f);
            },
            [this, out, view] {
                listing_ = *out;
                // The view is the one chosen when the job was prepared, so ticking a box later
                // does not change the rows until the next calculation.
                view_ = view;
                // A new result starts without a letter; show_rows uses this member, so it must be
                // emptied before the call.
                letter_.clear();
                show_rows();
                // Years that could not be read are reported after the others have been shown, so
                // one failing database does not cost the user the rest.
                if (!out->failed.isEmpty()) active_prompts().message(this, reports::years_not_read_text(out->failed));
            }};
}

// Runs after a calculation only. A change of letter goes straight to bind_shown, which is why the
// totals stay put while the rows narrow.
void sale_hasab_factor::show_rows() {
    // The totals are those of the rows the view keeps; the letter narrows the rows shown only.
    const invoice_totals t = listing_.totals(listing_.kept(view_));
    bind_shown();
    for (const auto& [label, value] : {std::pair{u"sum_mandeh"_s, t.mandeh()}, {u"sum_res"_s, t.res}, {u"sum_pay"_s, t.pay},
                                       {u"sum_menus"_s, t.menus}, {u"sum_return"_s, t.returned}, {u"sum_factor"_s, t.amount}})
        set_total(label, QString::number(value), amount);
}

// Starts the grid again from the first page, both for a new result and for a new letter. It must
// run whenever view_, letter_ or listing_ changes, as shown_ refers to the rows of the present
// listing.
void sale_hasab_factor::bind_shown() {
    shown_ = listing_.kept(view_, letter_);
    db::row_set first = listing_.rows(shown_, 0, invoice_page_rows);
    // The count has to be taken before the rows are moved into the grid below.
    read_ = first.record_count();
    widgets::data_grid* g = grid(1);
    g->bind(std::move(first));
    // The grid is given a way to ask for more only while rows are left; otherwise the callback of
    // an earlier, longer list has to be removed. With a page of 500 and 1200 rows kept, read_ is
    // 500 here and the grid is told to expect 1200.
    if (read_ < int(shown_.size()))
        g->set_fetch_rest([this](int rows) { guarded(this, u"SSDBGrid1"_s, [this, rows] { read_more(rows); }); },
                          int(shown_.size()));
    else
        g->set_fetch_rest(nullptr);
}

void sale_hasab_factor::read_more(int rows) {
    // A request that comes after the last row was delivered ends here without touching the grid.
    const int left = int(shown_.size()) - read_;
    if (left <= 0) return;
    // Reading goes on at read_, the first row not yet in the grid. After 500 of 1200 rows, left is
    // 700 and the next piece starts at index 500.
    const db::row_set more = listing_.rows(shown_, read_, widgets::rest_rows(rows, invoice_page_rows, left));
    // Advanced by the rows really returned, and before they are appended, so a further request
    // starts behind them and no row appears twice.
    read_ += more.record_count();
    widgets::data_grid* g = grid(1);
    g->append_bound(more);
    if (read_ >= int(shown_.size())) g->set_fetch_rest(nullptr);
}

void sale_hasab_factor::filter_letter(const QString& letter) {
    // Before any calculation, or on an empty one, the letter filters nothing.
    if (listing_.size() == 0) return;
    // Set before bind_shown, which selects by it. The grid returns to its first page, even if more
    // rows had been read.
    letter_ = letter.trimmed();
    bind_shown();
}

QString sale_hasab_factor::open_person() { return open_row_person(this, session(), grid(1)); }

// Returns an empty string when there is no row, no right or the invoice belongs to another year,
// and otherwise the result of open_document.
QString sale_hasab_factor::open_invoice() {
    widgets::data_grid* g = grid(1);
    if (g->row_count() == 0 || !session().has_right(u"MENU_SALE_SANAD"_s)) return {};
    // The year is then read from the bound rows by this number, because it is not one of the
    // grid's columns.
    const int row = std::max(g->current_row(), 0);
    // The invoice screen opens the session's own fiscal year: another year's invoice is not there.
    if (g->source().value_at(row, u"year"_s).toInt() != session().fiscal_year) return {};
    // The row checked above was row 0 if none was current. Making it current ensures that
    // open_document works on the invoice whose year was tested.
    if (g->current_row() < 0) g->set_current(0, u"serial"_s);
    return open_document(1);
}

// Unlike the screen above, this one works on a date range, binds all its rows at once and
// calculates as soon as it opens.
sale_hasab_factor_dollar::sale_hasab_factor_dollar(session_state& s, QWidget* parent)
    : report_frame(s, u"sale_hasab_factor_dollar"_s, u"گزارش فاكتورهاي تسويه نشده ارزي & فروش"_s, parent) {
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto [from, to] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = from;
    date2_ = to;
    reports::checked_dates(this, {date1_, date2_});
    person_ = add_person_picker(1, u"خريدار"_s, person_code_, person_name_);
    require_chosen_person(person_, person_code_, person_name_, invalid_text);
    filter_by_words_on_f9(person_, u"name"_s);
    // The picker's columns are set here because the load step binds the list without a view of its
    // own.
    person_->set_columns({report_column(u"serial"_s, u"serial"_s, 80),
                          report_column(u"no_person"_s, u"no_person"_s, 60), report_column(u"name"_s, u"نام"_s, 240)});
    only_ok_ = new QCheckBox(u"فقط تسويه شده"_s, page);
    only_ok_->setObjectName(u"only_ok"_s);
    g->addWidget(only_ok_, 2, 1);
    g->addWidget(person_button(this, [this] { open_person(); }), 3, 1, Qt::AlignLeading);
    g->setColumnStretch(3, 1);

    const QString currency = u"###,###.##"_s;
    widgets::data_grid* grid1 = add_grid(
        1, u"ليست فاكتورها"_s,
        {report_column(u"sum_mandeh"_s, u"مانده"_s, 110, currency),
         report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 110, currency),
         report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 110, currency),
         report_column(u"sum_amount_f"_s, u"جمع فاكتور"_s, 110, currency),
         report_column(u"no_dollar"_s, u"ارز خارجي"_s, 90), report_column(u"person_name"_s, u"نام خريدار"_s, 220),
         report_column(u"date"_s, u"تاريخ"_s, 85), report_column(u"factor"_s, u"فاكتور"_s, 75),
         report_column(u"money_ok"_s, u"money_ok"_s, 40), report_column(u"serial"_s, u"سريال"_s, 70)});
    // As on the other screen, the label of the invoice total is sum_factor, the name the totals
    // are written to after each calculation.
    for (const auto& [column, label] : {std::pair{u"sum_mandeh"_s, u"sum_mandeh"_s}, {u"sum_res"_s, u"sum_res"_s},
                                        {u"sum_pay"_s, u"sum_pay"_s}, {u"sum_amount_f"_s, u"sum_factor"_s}})
        add_total(grid1, column, label);
    grid1->set_row_look([grid1](int row, const QString& column, widgets::cell_look& look) {
        if (!grid1->bound() || row < 0 || row >= grid1->source().record_count()) return;
        const db::row_set& r = grid1->source();
        // The sign is read from the text, since these amounts have decimals: -0.50 cut to a whole
        // number would be 0 and would not turn red.
        if (r.value_at(row, u"sum_mandeh"_s).toString().startsWith(u'-')) look.fore = QColor(255, 0, 0);
        // A settled invoice shows words instead of figures, but only in the drawn text; the rows
        // keep their values and the totals include them.
        const bool settled = r.value_at(row, u"money_ok"_s).toInt() == 1;
        if (column == u"sum_mandeh"_s || column == u"sum_res"_s || column == u"sum_pay"_s) {
            if (settled || reports::is_zero(r.value_at(row, column))) look.text.clear();
        } else if (column == u"sum_amount_f"_s) {
            // Settled is tested before zero, so a settled invoice with a zero amount is marked as
            // settled and not as returned.
            if (settled)
                look.text = u"تسويه شده"_s;
            else if (reports::is_zero(r.value_at(row, column)))
                look.text = u"مرجوعي"_s;
        }
    });
    add_letter_list(grid1, [this](const QString& letter) { filter_letter(letter); });
    auto* invoice = add_open_button(u"فاكتور فروش"_s, {"ImageList1", 12});
    // Drops the earlier click handler, so that one click does not run two of them.
    disconnect(invoice, &QPushButton::clicked, nullptr, nullptr);
    connect(invoice, &QPushButton::clicked, this, [this] {
        guarded(this, u"m_sanad"_s, [this] {
            if (grid(1)->row_count() > 0 && session().has_right(u"MENU_SALE_SANAD"_s)) open_document(1);
        });
    });

    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        bind_lookup(person_, lists_, st, u"list_file_person"_s);
        person_->setCurrentIndex(-1);
        // The range of the company's sales invoices: from the first or the last, as the sales
        // settings say, to the last; both empty without invoices.
        const db::dialect& d = st.conn->sql();
        // The column name is quoted by the dialect because date is a word of SQL itself; the
        // company is bound as a value. MIN and MAX without grouping give one row even if the
        // company has no invoices.
        const db::row_set r = st.conn->query(
            u"SELECT MIN(%1) AS min_date, MAX(%1) AS max_date FROM sale_book WHERE company = ? AND no_sanad = 1"_s.arg(
                d.quote(u"date"_s)),
            {st.company});
        // At most one row is read. If the company has no settings the value is empty and counts as
        // 0 below.
        const QVariant report = st.conn->scalar(
            st.conn->sql().limit(u"SELECT date_report FROM sale_setup WHERE company = ?"_s, 1), {st.company});
        // Without invoices the single row holds nulls, so the null test is what catches that case.
        if (r.record_count() == 0 || r.value_at(0, 0).isNull()) {
            date1_->set_date_text(u"    /  /  "_s);
            date2_->set_date_text(u"    /  /  "_s);
        } else {
            // Column 0 is the first date and column 1 the last. The setting 1 takes the first; any
            // other value takes the last, and the range is then a single day.
            date1_->set_date_text(r.value_at(0, report.toInt() == 1 ? 0 : 1).toString().trimmed());
            date2_->set_date_text(r.value_at(0, 1).toString().trimmed());
        }
    });
    // Comes after the load step because prepare_calc reads the dates set there.
    calculate();
}

reports::report_frame::calc_job sale_hasab_factor_dollar::prepare_calc() {
    currency_filter f;
    f.date1 = date1_->date_text();
    f.date2 = date2_->date_text();
    f.only_ok = only_ok_->isChecked();
    // A blank name means all buyers, whatever the code editor still holds.
    if (!person_->currentText().trimmed().isEmpty()) f.person = person_code_->text().trimmed();
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[f, company, out](db::connection& c) { *out = currency_balances(c, company, f); },
            [this, out] {
                // The full list is kept for filter_letter, which selects from it each time.
                rows_ = *out;
                grid(1)->bind(rows_);
                // The sums are kept as decimals and not as floating-point numbers, where adding
                // 0.1 ten times does not give exactly 1.
                core::exact_total amount, res, pay;
                for (int i = 0; i < rows_.record_count(); ++i) {
                    amount.add(rows_.value_at(i, u"sum_amount_f"_s));
                    res.add(rows_.value_at(i, u"sum_res"_s));
                    pay.add(rows_.value_at(i, u"sum_pay"_s));
                }
                // The balance starts from the invoiced sum, takes off what was received and adds
                // what was paid: 100.50 - 40.25 + 10.00 = 70.25.
                core::exact_total mandeh = amount;
                mandeh.add_text(u"-"_s + res.decimal_text());
                mandeh += pay;
                const QString pattern = u"###,##0.0#"_s;
                set_total(u"sum_factor"_s, amount.decimal_text(), pattern);
                set_total(u"sum_res"_s, res.decimal_text(), pattern);
                set_total(u"sum_pay"_s, pay.decimal_text(), pattern);
                set_total(u"sum_mandeh"_s, mandeh.decimal_text(), pattern);
            }};
}

void sale_hasab_factor_dollar::filter_letter(const QString& letter) {
    if (rows_.record_count() == 0) return;
    // Selects from the stored rows and not from those shown, so letters do not add up. The totals
    // remain those of the whole list.
    grid(1)->bind(reports::rows_with_letter(rows_, letter.trimmed(), true));
}

QString sale_hasab_factor_dollar::open_person() { return open_row_person(this, session(), grid(1)); }

}  // namespace accounting

#include "accounting/sale_hasab_settlement.h"
#include "accounting/unsettled_printing.h"

namespace accounting {

// Each factory asks for the current session when its screen is opened, so registering needs no
// session yet.
void register_unsettled_screens() {
    screen_registry::add(u"sale_hasab_factor"_s, [](QWidget* p) { return new sale_hasab_factor(current_session(), p); });
    screen_registry::add(u"sale_hasab_factor_dollar"_s,
                         [](QWidget* p) { return new sale_hasab_factor_dollar(current_session(), p); });
    screen_registry::add(u"sale_hasab_return"_s, [](QWidget* p) { return new sale_hasab_return(current_session(), p); });
    screen_registry::add(u"sale_hasab_money_ok"_s,
                         [](QWidget* p) { return new sale_hasab_money_ok(current_session(), p); });
    declare_unsettled_layouts();
}

}  // namespace accounting
