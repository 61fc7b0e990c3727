/*
 * Lets the user filter pro-formas and shows their lines, totals per item and a document summary in
 * three grids. The filter widgets are kept in maps keyed by object name, and the same strings are
 * used to build, fill, read and clear them, so a renamed widget must be changed in each place. The
 * constructor builds filters and grids before load fills their lists and defaults. A calculation
 * goes from filters through prepare_calc and run_proforma_book to show_result, which keeps the
 * result and binds it.
 */
#include "reports/sale_book_pish_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/report_lists.h"
#include "reports/report_period.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QString amount_format = u"###,###"_s;
const QString quantity_format = u"###,##0.0#"_s;

}  // namespace

// The widgets must exist before load(), which looks them up by name. This constructor does not
// start a calculation itself; the grids have only their columns at this point.
sale_book_pish_screen::sale_book_pish_screen(session_state& s, QWidget* parent)
    : report_frame(s, u"sale_book_pish"_s, u"دفتر پيش فاكتور فروش & فروش"_s, parent) {
    build_filters();
    build_results();
    add_open_button(u"پيش فاكتور فروش"_s);
    guarded(this, u"load"_s, [this] {
        load_layouts();
        load();
    });
}

// Makes a lookup box that is bound to its list at once, unlike agent_picker, and stores it in
// pickers_ so that code_of and clear_filters can find it.
widgets::lookup_combo* sale_book_pish_screen::picker(const QString& name, const QString& kind) {
    auto* p = new widgets::lookup_combo(filter_page());
    p->setObjectName(name);
    pickers_.insert(name, p);
    guarded(this, u"load"_s, [&] { bind_lookup(p, lists_, session(), kind); names_on_f9(p, kind); });
    // Set after the binding so that no row is preselected; code_of then sees an empty box as no
    // filter.
    p->setCurrentIndex(-1);
    require_in_list(p, this, {}, invalid_text);
    return p;
}

// Only the columns are set here. The rows come from load(), which reads the agents once and gives
// the same list to all five agent boxes. The user sees the name, while code_of returns the serial.
widgets::lookup_combo* sale_book_pish_screen::agent_picker(const QString& name) {
    auto* p = new widgets::lookup_combo(filter_page());
    p->setObjectName(name);
    p->set_columns({report_column(u"serial"_s, u"سريال"_s, 70), report_column(u"no_person"_s, QString(), 40),
                    report_column(u"name"_s, u"نام"_s, 200)});
    p->set_display_column(u"name"_s);
    p->set_value_column(u"serial"_s);
    p->setMinimumWidth(220);
    pickers_.insert(name, p);
    require_in_list(p, this, {}, invalid_text);
    return p;
}

void sale_book_pish_screen::build_filters() {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    for (widgets::jalali_date_edit* d : {d1, d2})
        check_date_on_leave(d, this);
    // Row 0 holds the dates. The four ranges take rows 1 to 4, leaving row at 5 for the fields
    // below.
    int row = 1;
    for (const auto& [caption, a, b] : {std::tuple{u"از فاكتور"_s, u"mserial1"_s, u"mserial2"_s},
                                        {u"از تعداد"_s, u"mquantity1"_s, u"mquantity2"_s},
                                        {u"از في"_s, u"mfee1"_s, u"mfee2"_s},
                                        {u"از مبلغ"_s, u"mamount1"_s, u"mamount2"_s}}) {
        auto [from, to] = add_text_range(row++, 0, caption, a, b);
        lines_.insert(a, from);
        lines_.insert(b, to);
    }
    auto field = [&](const QString& caption, QWidget* w, int r, int column) {
        auto* l = new QLabel(caption, page);
        // The caption's name is derived from the widget's, so the widget must have its object name
        // before it is passed here.
        l->setObjectName(w->objectName() + u"_caption"_s);
        g->addWidget(l, r, column);
        g->addWidget(w, r, column + 1);
    };
    auto* pattern = new QLineEdit(page);
    pattern->setObjectName(u"mnum_part"_s);
    lines_.insert(u"mnum_part"_s, pattern);
    // Two columns of fields grow downwards independently from row 5: left for items, buyers and
    // text lists, right for the agents.
    int left = row, right = row;
    field(u"كد كالا"_s, pattern, left++, 0);
    field(u"كـــالا"_s, picker(u"part_list"_s, u"list_part"_s), left++, 0);
    field(u"انبار كالا"_s, picker(u"stock_list"_s, u"list_stock"_s), left++, 0);
    field(u"خريدار"_s, picker(u"person_list"_s, u"list_file_person"_s), left++, 0);
    field(u"اعتبار خريدار"_s, picker(u"person_list1"_s, u"list_file_person"_s), left++, 0);
    for (const auto& [name, caption] : {std::pair{u"mtabag"_s, u"طبقه کالا"_s}, {u"mgroup"_s, u"گروه کالا"_s},
                                        {u"add_menus_list"_s, u"عوارض"_s}}) {
        auto* c = new QComboBox(page);
        c->setObjectName(name);
        // The additions box can't be typed in because filters() reads the serial stored with the
        // chosen item, and free text would have none. The other two are filtered by their text.
        c->setEditable(name != u"add_menus_list"_s);
        texts_.insert(name, c);
        field(caption, c, left++, 0);
    }
    const QString agents[] = {u"person_sale_list"_s, u"person_sale_list2"_s, u"person_sale_list3"_s,
                              u"person_sale_list4"_s};
    // These captions are numbered from 1 because load() looks up person_sale_name1 to
    // person_sale_name4 to replace their text with the configured names.
    for (int k = 0; k < 4; ++k) {
        auto* l = new QLabel(u"نماينده فروش %1"_s.arg(k + 1), page);
        l->setObjectName(u"person_sale_name%1"_s.arg(k + 1));
        g->addWidget(l, right, 2);
        g->addWidget(agent_picker(agents[k]), right++, 3);
    }
    field(u"اعتبار نماينده"_s, agent_picker(u"person_list_sale1"_s), right++, 2);
    auto* checks = new QGridLayout;
    const std::pair<QString, QString> ticks[] = {
        {u"mbatel"_s, u"باطل شده"_s},         {u"munbatel"_s, u"باطل نشده"_s},
        {u"mtayid"_s, u"تاييد اعتبار شده"_s}, {u"muntayid"_s, u"تاييد اعتبار نشده"_s},
        {u"amal_done"_s, u"فاکتور شده"_s},    {u"amal_undone"_s, u"فاکتور نشده"_s},
        {u"haval_col"_s, u"حواله کل"_s},      {u"haval_not_col"_s, u"حواله جزء"_s}};
    int k = 0;
    for (const auto& [name, caption] : ticks) {
        auto* b = new QCheckBox(caption, page);
        b->setObjectName(name);
        boxes_.insert(name, b);
        // Two boxes to a row, so each exclusive pair sits side by side: k = 2 and k = 3 both go to
        // row 1, in columns 0 and 1.
        checks->addWidget(b, k / 2, k % 2);
        ++k;
    }
    // At most one box of each pair.
    for (const auto& [a, b] : {std::pair{u"mbatel"_s, u"munbatel"_s},
                               {u"mtayid"_s, u"muntayid"_s},
                               {u"amal_done"_s, u"amal_undone"_s},
                               {u"haval_col"_s, u"haval_not_col"_s}}) {
        QCheckBox* x = boxes_.value(a);
        QCheckBox* y = boxes_.value(b);
        // Only switching on acts on the partner. Switching the partner off fires its own handler
        // with on = false, which does nothing, so the two can't call each other endlessly. Both
        // boxes may be off.
        connect(x, &QCheckBox::toggled, this, [y](bool on) {
            if (on) y->setChecked(false);
        });
        connect(y, &QCheckBox::toggled, this, [x](bool on) {
            if (on) x->setChecked(false);
        });
    }
    // The left column has used eight rows and ends at 13, the right one five and ends at 10, so
    // the ticks start at row 13, below the longer column, across all four grid columns.
    g->addLayout(checks, std::max(left, right), 0, 1, 4);
}

// The numbers 1 to 3 given to add_grid are how show_result and clear_filters reach the grids
// again, and the names given to add_total are how they reach the total labels.
void sale_book_pish_screen::build_results() {
    const QString a = amount_format, q = quantity_format;
    widgets::data_grid* lines = add_grid(
        1, u"ليست اطلاعات"_s,
        {report_column(u"sum_mandeh"_s, u"مبلغ نهايي"_s, 100, a),
         report_column(u"sum_takhfif_row"_s, u"مبلغ تخفيف"_s, 90, a), report_column(u"amount"_s, u"مبلغ"_s, 100, a),
         report_column(u"fee"_s, u"في"_s, 90, q), report_column(u"quantity"_s, u"تعداد"_s, 80, q),
         report_column(u"carton"_s, u"كارتن"_s, 50), report_column(u"center_name"_s, u"نام مركز"_s, 110),
         report_column(u"center"_s, u"مركز"_s, 50), report_column(u"person_sale_name"_s, u"نماينده فروش"_s, 110),
         report_column(u"person_name"_s, u"نام خريدار"_s, 160), report_column(u"person"_s, u"كد خريدار"_s, 70),
         report_column(u"part_name"_s, u"نام كالا"_s, 160), report_column(u"part"_s, u"كد كالا"_s, 80),
         report_column(u"date"_s, u"تاريخ"_s, 80), report_column(u"serial"_s, u"فاكتور"_s, 60),
         report_column(u"dish"_s, u"مشخصه 1"_s, 80), report_column(u"dish_serial"_s, u"مشخصه 2"_s, 80),
         report_column(u"radif"_s, u"رديف"_s, 40)});
    add_total(lines, u"sum_mandeh"_s, u"sum_mandeh"_s);
    // The label's name differs from the column's here: the first argument is the column it belongs
    // to, the second the name that set_total and total_label use.
    add_total(lines, u"sum_takhfif_row"_s, u"sum_takhfif"_s);
    add_total(lines, u"amount"_s, u"sum_amount"_s);
    add_total(lines, u"fee"_s, u"sum_fee"_s);
    add_total(lines, u"quantity"_s, u"sum_quantity"_s);
    // The column boxes under the line list: each shows or hides its column, and together they
    // choose the printed list.
    auto* strip = new QWidget(lines->parentWidget());
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    for (const auto& [name, caption, column, width] :
         {std::tuple{u"code_person"_s, u"كد خريدار"_s, u"person"_s, 67}, {u"carton"_s, u"كارتن"_s, u"carton"_s, 37}}) {
        auto* b = new QCheckBox(caption, strip);
        b->setObjectName(name);
        boxes_.insert(name, b);
        h->addWidget(b);
        // The column and width are copied under new names because C++17 does not allow a lambda to
        // capture structured bindings directly. The width is set each time the column is shown, 67
        // for the buyer code and 37 for the carton, and the totals are placed again because the
        // columns have moved.
        connect(b, &QCheckBox::toggled, this, [this, c = column, w = width](bool on) {
            widgets::data_grid* g = grid(1);
            g->set_column_visible(c, on);
            if (on) g->set_column_width(c, w);
            place_totals(g);
        });
    }
    // The heading comment of the printed list: set through the print's comment dialog, never
    // stored.
    auto* comment = new QLineEdit(strip);
    comment->setObjectName(u"comment"_s);
    comment->setVisible(false);
    h->addStretch();
    // Relies on the grid's page being laid out by a QVBoxLayout; the cast gives null for another
    // layout type.
    qobject_cast<QVBoxLayout*>(lines->parentWidget()->layout())->addWidget(strip);
    // Both boxes start unchecked and no toggled signal has fired yet, so the columns are hidden
    // directly to match them.
    lines->set_column_visible(u"person"_s, false);
    lines->set_column_visible(u"carton"_s, false);
    add_grid(2, u"بريز كالا  "_s,
             {report_column(u"takhfif"_s, u"مبلغ تخفيف"_s, 90, a), report_column(u"amount"_s, u"مبلغ"_s, 110, a),
              report_column(u"fee"_s, u"في"_s, 90, a), report_column(u"quantity"_s, u"تعداد"_s, 90, q),
              report_column(u"part_name"_s, u"نام كالا"_s, 200), report_column(u"part"_s, u"كد كالا"_s, 90)});
    add_grid(
        3, u"خلاصه سند"_s,
        {report_column(u"sum_amount_f"_s, u"چمع نهايي فاکتور"_s, 110, a),
         report_column(u"sum_amount"_s, u"جمع فاكتور"_s, 110, a), report_column(u"center_name"_s, u"مركز فروش"_s, 110),
         report_column(u"person_sale_name"_s, u"نماينده فروش"_s, 140),
         report_column(u"person_name"_s, u"خريدار"_s, 180), report_column(u"date"_s, u"تاريخ"_s, 80),
         report_column(u"serial"_s, u"فاكتور"_s, 60)});
}

// Fills what the constructor built: agent captions, default period, then the lists. Each list is
// followed by a reset to no selection, so opening the screen sets no filter beyond the period and
// the item pattern.
void sale_book_pish_screen::load() {
    session_state& s = session();
    // The agents' captions of the pro-forma, from the sales settings.
    if (s.conn->table_exists(u"sale_setup"_s)) {
        const QStringList takmil = {u"takmil71"_s, u"takmil81"_s, u"takmil91"_s, u"takmil101"_s};
        // Only columns that the table really has are selected, since naming an absent one would
        // make the whole query fail.
        QStringList present;
        for (const QString& c : takmil)
            if (s.conn->column_exists(u"sale_setup"_s, c)) present << c;
        if (!present.isEmpty()) {
            const db::row_set r =
                s.conn->query(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(s.conn->sql().quote_list(present),
                                                                       s.conn->sql().quote(u"sale_setup"_s),
                                                                       s.conn->sql().quote(u"company"_s)),
                              {s.company});
            for (int i = 0; r.record_count() > 0 && i < present.size(); ++i) {
                const QString text = r.value_at(0, i).toString().trimmed();
                // The label number comes from the position in takmil, not in present. If takmil81
                // is absent, takmil91 is second in present, but its index in takmil is 2, so k is
                // 3 and the third label gets the text. A blank setting, or no row for the company,
                // keeps the numbered caption.
                const int k = takmil.indexOf(present[i]) + 1;
                if (!text.isEmpty())
                    if (auto* l = findChild<QLabel*>(u"person_sale_name%1"_s.arg(k))) l->setText(text);
            }
        }
    }
    set_default_period();
    lines_.value(u"mnum_part"_s)->setText(u"%"_s);
    const db::row_set list = agents(*s.conn, s.company, report_side::sale);
    for (const QString& name : {u"person_sale_list"_s, u"person_sale_list2"_s, u"person_sale_list3"_s,
                                u"person_sale_list4"_s, u"person_list_sale1"_s}) {
        pickers_.value(name)->set_rows(list);
        pickers_.value(name)->setCurrentIndex(-1);
    }
    auto fill = [&](const QString& name, const QStringList& items) {
        QComboBox* c = texts_.value(name);
        c->clear();
        c->addItems(items);
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    };
    fill(u"mtabag"_s, coded_list(*s.conn, s.company, 15));
    fill(u"mgroup"_s, coded_list(*s.conn, s.company, 16));
    QComboBox* adds = texts_.value(u"add_menus_list"_s);
    adds->clear();
    // The leading blank item is the way to choose no addition, as this box can't be emptied by
    // typing. The other items carry their serial as data for filters().
    adds->addItem(QString());
    const db::row_set kinds = addition_kinds(*s.conn, s.company);
    for (int i = 0; i < kinds.record_count(); ++i)
        adds->addItem(kinds.value_at(i, u"name"_s).toString().trimmed(), kinds.value_at(i, u"serial"_s));
}

// Shared by load() and clear_filters(). It reads the document dates and the stored setting again
// on each call, so clearing picks up changes made since the screen opened.
void sale_book_pish_screen::set_default_period() {
    session_state& s = session();
    const report_period p =
        default_period(first_and_last_dates(*s.conn, s.company, report_side::sale), read_date_report(*s.conn, s.company, report_side::sale));
    date1_->set_date_text(p.from);
    date2_->set_date_text(p.to);
}

// Separates three cases: blank text or an unknown name gives an empty code, text without a
// selected row is refused with the box's name, and a selected row gives its trimmed value. Without
// the refusal, a mistyped name would silently count as no filter.
QString sale_book_pish_screen::code_of(const QString& name) const {
    widgets::lookup_combo* p = pickers_.value(name);
    if (!p || p->currentText().trimmed().isEmpty()) return {};
    if (p->position() < 0) throw refusal(invalid_text, name);
    return p->value().toString().trimmed();
}

// Copies the widgets into plain values, so the query needs no access to the screen. It can throw,
// because code_of refuses a box whose text matches no row. Range texts are passed on as typed.
sale_book_filters sale_book_pish_screen::filters() const {
    sale_book_filters f;
    auto t = [&](const QString& n) { return lines_.value(n)->text(); };
    auto b = [&](const QString& n) { return boxes_.value(n)->isChecked(); };
    f.kind = 3;
    f.date_from = date1_->date_text();
    f.date_to = date2_->date_text();
    f.serial_from = t(u"mserial1"_s);
    f.serial_to = t(u"mserial2"_s);
    f.quantity_from = t(u"mquantity1"_s);
    f.quantity_to = t(u"mquantity2"_s);
    f.fee_from = t(u"mfee1"_s);
    f.fee_to = t(u"mfee2"_s);
    f.amount_from = t(u"mamount1"_s);
    f.amount_to = t(u"mamount2"_s);
    f.part_pattern = t(u"mnum_part"_s);
    f.part = code_of(u"part_list"_s);
    f.person = code_of(u"person_list"_s);
    f.agent = code_of(u"person_sale_list"_s);
    f.agent2 = code_of(u"person_sale_list2"_s);
    f.agent3 = code_of(u"person_sale_list3"_s);
    f.agent4 = code_of(u"person_sale_list4"_s);
    f.credit_person = code_of(u"person_list1"_s);
    f.credit_agent = code_of(u"person_list_sale1"_s);
    f.stock = code_of(u"stock_list"_s);
    f.tabag = texts_.value(u"mtabag"_s)->currentText().trimmed();
    f.group = texts_.value(u"mgroup"_s)->currentText().trimmed();
    QComboBox* adds = texts_.value(u"add_menus_list"_s);
    // With a blank choice add_menu keeps its default and the item data is not read.
    if (!adds->currentText().trimmed().isEmpty()) f.add_menu = adds->currentData().toString();
    f.batel = b(u"mbatel"_s);
    f.un_batel = b(u"munbatel"_s);
    f.tayid = b(u"mtayid"_s);
    f.un_tayid = b(u"muntayid"_s);
    f.invoiced = b(u"amal_done"_s);
    f.not_invoiced = b(u"amal_undone"_s);
    return f;
}

// filters() and the check below both run before the job is returned, so a refusal leaves the grids
// and totals as they were. The two steps share the result object: the first fills it, the second
// hands it to show_result.
report_frame::calc_job sale_book_pish_screen::prepare_calc() {
    const sale_book_filters f = filters();
    const int company = session().company;
    sale_book_condition(f, company);  // refuses bad input before anything runs
    auto out = std::make_shared<proforma_book_result>();
    return {[f, company, out](db::connection& c) { *out = run_proforma_book(c, company, f); },
            [this, out] { show_result(out); }};
}

void sale_book_pish_screen::show_result(std::shared_ptr<proforma_book_result> r) {
    // Stored first, because res below refers into result_ and a later replacement would leave that
    // reference dangling.
    result_ = std::move(r);
    const sale_book_result& res = result_->book;
    widgets::data_grid* lines = grid(1);
    // Redrawing is off while the line list is bound and must be switched on again before the early
    // return below.
    lines->set_redraw(false);
    lines->bind(res.lines);
    lines->set_redraw(true);
    grid(2)->bind(res.items);
    grid(3)->bind(result_->summary);
    // An empty list shows 0 for quantity, fee and amount but blank discount and final totals, the
    // same state that clear_filters sets. Items and summary are bound before this test because the
    // summary can have rows when the line filters leave no lines.
    if (res.lines.empty()) {
        for (const QString& l : {u"sum_quantity"_s, u"sum_fee"_s, u"sum_amount"_s}) total_label(l)->setText(u"0"_s);
        for (const QString& l : {u"sum_takhfif"_s, u"sum_mandeh"_s}) total_label(l)->clear();
        return;
    }
    set_total(u"sum_quantity"_s, res.totals.quantity, quantity_format);
    // An empty fee total is shown as 0 and is not passed to set_total.
    if (res.totals.fee.isEmpty())
        total_label(u"sum_fee"_s)->setText(u"0"_s);
    else
        set_total(u"sum_fee"_s, res.totals.fee, amount_format);
    set_total(u"sum_amount"_s, res.totals.amount, amount_format);
    set_total(u"sum_takhfif"_s, res.totals.takhfif, amount_format);
    set_total(u"sum_mandeh"_s, res.totals.mandeh, amount_format);
}

// Returns the filters to their opening state and empties the grids without running a query.
void sale_book_pish_screen::clear_filters() {
    // boxes_ also holds the two column boxes, so unchecking them hides the buyer code and carton
    // columns through their toggled handlers.
    for (QCheckBox* b : std::as_const(boxes_)) b->setChecked(false);
    for (widgets::lookup_combo* c : std::as_const(pickers_)) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    for (QComboBox* c : std::as_const(texts_)) {
        // For the additions box this alone clears the choice; setEditText has no effect on a box
        // that can't be edited.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    for (QLineEdit* e : std::as_const(lines_)) e->clear();
    // Must follow the loop above, which also empties the item pattern; load() starts it at the
    // same "%".
    lines_.value(u"mnum_part"_s)->setText(u"%"_s);
    set_default_period();
    for (int k = 1; k <= 3; ++k) grid(k)->bind(db::row_set());
    for (const QString& l : {u"sum_quantity"_s, u"sum_fee"_s, u"sum_amount"_s}) total_label(l)->setText(u"0"_s);
    for (const QString& l : {u"sum_takhfif"_s, u"sum_mandeh"_s}) total_label(l)->clear();
}

}  // namespace reports
