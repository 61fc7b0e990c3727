/*
 * Drives one screen class for both the sales and the purchase document summaries; the side given
 * at construction picks the captions, columns, filters and checks. A calculation reads the filter
 * boxes into a plain record, fetches the first page of documents with the totals, and binds it to
 * the upper grid, whose current row decides which additions the lower grid shows. Later pages are
 * read with the filters and the place kept from that calculation, so edits in the boxes don't
 * affect rows still to come. The order checks need the whole list and have the remaining rows read
 * before they start. The load step must set the date mode and the default period before the
 * calculation that ends the constructor.
 */
#include "reports/described/doc_summary/sale_summary_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "library/grid_rest.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "library/wait_cursor.h"
#include "platform/report/number_format.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/described_reports.h"
#include "reports/report_lists.h"
#include "reports/report_period.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QString amount_format = u"###,###"_s;
// These names serve twice: each gets a total under the documents grid, and each has its sign
// reversed on rows of a return kind. A name added here also needs a column in the constructor and
// a set_total call in show_result.
const QStringList sale_amounts = {u"sum_amount_f"_s, u"sum_sayer"_s, u"sum_arzesh"_s,
                                  u"sum_takhfif_s"_s, u"sum_takhfif"_s, u"sum_amount"_s};
const QStringList kharid_amounts = {u"sum_amount_f"_s, u"sum_sayer"_s, u"sum_arzesh"_s, u"sum_amount"_s};

// Works on the decimal text itself, so no digits are lost in a conversion to double. "1500" gives
// "-1500", "-1500" gives "1500", and an empty text or "0" comes back as it is, so a plain zero
// never gets a minus.
QString negated(const QString& decimal) {
    const QString t = decimal.trimmed();
    if (t.isEmpty() || t == u"0"_s) return t;
    return t.startsWith(u'-') ? t.mid(1) : u"-"_s + t;
}

}  // namespace

// Builds the filters, then the two grids, then loads what depends on the database, and finally
// runs a first calculation. The order matters: the load step fills widgets made earlier, and the
// calculation reads the filters through the hashes filled on the way.
sale_summary_screen::sale_summary_screen(session_state& s, report_side side, QWidget* parent)
    : report_frame(s, side == report_side::sale ? u"sale_detail_sanad"_s : u"kharid_detail_sanad"_s,
                   side == report_side::sale ? u"خلاصه اسناد & فروش"_s : u"خلاصه اسناد خريد & خريد "_s, parent),
      side_(side) {
    const bool sale = side == report_side::sale;
    const QStringList& amount_columns = sale ? sale_amounts : kharid_amounts;
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    // The summaries offer no clear button: their filters stand until changed.
    clear_button()->hide();
    // The pair is unpacked in the order from, to; filters() and clear_filters() rely on date1_
    // being the start of the period.
    std::tie(date1_, date2_) = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    for (widgets::jalali_date_edit* d : {date1_, date2_})
        check_date_on_leave(d, this);
    // Makes a list box in the left half of the filter grid and records it under its name, which is
    // how code_of() and person_code() find it. An empty kind skips the binding, and the caller
    // then supplies the rows: the agents are set in the load step and the warehouses are bound
    // with a view of their own.
    auto picker = [&](const QString& name, const QString& caption, int row, const QString& kind) {
        auto* p = widgets::lookup_box(page, name);
        pickers_.insert(name, p);
        // The body refers to this lambda's own locals by reference, so it has to run before the
        // guarded call returns.
        if (!kind.isEmpty())
            guarded(this, u"load"_s, [&] {
                bind_lookup(p, lists_, session(), kind);
                names_on_f9(p, kind);
            });
        require_in_list(p, this, {}, invalid_text);
        g->addWidget(new QLabel(caption, page), row, 0);
        g->addWidget(p, row, 1);
        return p;
    };
    // The person list shows the serial, the kind and the name; the chosen person's serial and name
    // are held in two hidden boxes beside it, and the serial is the filter's value.
    widgets::lookup_combo* person = picker(u"person_list"_s, sale ? u"خريدار"_s : u"فروشنده"_s, 1, u"list_file_person"_s);
    person->set_columns({report_column(u"serial"_s, u"سريال"_s, 70), report_column(u"no_person"_s, QString(), 40),
                         report_column(u"name"_s, sale ? u"نام خريدار"_s : u"نام فروشنده"_s, 220)});
    person_code_ = widgets::text_box(page, "mperson_code", 0, true);
    person_name_ = widgets::text_box(page, "mperson_name", 0, true);
    // The serial and name are copied at the moment of choosing, because the list's current row may
    // change afterwards without a new choice.
    connect(person, &widgets::lookup_combo::chosen, this, [this] { hold_person(); });
    // Only the name last chosen passes, so the serial filtered on belongs to the name shown
    // wherever the list stands meanwhile.
    require_last_choice(
        person, this, [this] { return person_name_->text(); },
        [this] {
            // Both boxes are emptied together, so that a serial is never left without the name it
            // is checked against.
            person_code_->clear();
            person_name_->clear();
        },
        {}, invalid_text);
    widgets::lookup_combo* agent =
        picker(u"person_list_sale"_s, sale ? u"نماينده فروش"_s : u"نماينده خريد"_s, 2, QString());
    agent->set_columns({report_column(u"serial"_s, u"سريال"_s, 70), report_column(u"no_person"_s, QString(), 40),
                        report_column(u"name"_s, sale ? u"نام نماينده فروش"_s : u"نام نماينده خريد"_s, 200)});
    agent->set_display_column(u"name"_s);
    // code_of() asks for the value without naming a column, so this setting is what makes the
    // agent filter a serial and not the displayed name.
    agent->set_value_column(u"serial"_s);
    // The warehouse list shows the code first, then the name it puts in the box.
    widgets::lookup_combo* stock = picker(u"stock_list"_s, u"انبار"_s, 3, QString());
    guarded(this, u"load"_s, [&] {
        bind_lookup(stock, lists_, session(), u"list_stock"_s,
                    lookup_view{.columns = {report_column(u"serial"_s, u"كد انبار"_s, 60),
                                            report_column(u"name"_s, u"نام انبار"_s, 180)}});
        names_on_f9(stock, u"list_stock"_s);
    });
    // A list of texts under one heading; a text typed that is not in it is refused.
    auto combo = [&](const QString& name, const QString& caption, int row, const QString& heading,
                     const QStringList& items) {
        // The texts themselves are the filter values: filters() passes on currentText(), so
        // changing an item here changes what the query receives.
        widgets::lookup_combo* c = text_drop_down(page, name, heading, 1500);
        fill_texts(c, items);
        require_in_list(c, this, {}, invalid_text);
        combos_.insert(name, c);
        g->addWidget(new QLabel(caption, page), row, 2);
        g->addWidget(c, row, 3);
    };
    // These four filters exist on the sales side only. filters() reads them under the same
    // condition; on the purchase side the hash would give a null pointer and taxid_ stays null.
    if (sale) {
        combo(u"mtasviyeh"_s, u"روش تسويه"_s, 1, u"روش تسويه"_s, {u"1- نقد"_s, u"2- نسيه"_s});
        // The invoice patterns, each with what it is for; the pattern's name is the filter.
        widgets::lookup_combo* patterns = widgets::lookup_box(page, "minp");
        patterns->set_columns({report_column(u"name"_s, u"الگوي صورتحساب"_s, 90),
                               report_column(u"explain"_s, u"توضيحات"_s, 150)});
        patterns->set_display_column(u"name"_s);
        patterns->set_rows(db::row_set({u"name"_s, u"explain"_s},
                                       {{u"الگوي اول"_s, u"فاکتور فروش عادي"_s},
                                        {u"الگوي چهارم"_s, u"قرارداد پيمانکاري"_s},
                                        {u"الگوي هفتم"_s, u"فاکتور فروش صادراتي"_s}}));
        require_in_list(patterns, this, {}, invalid_text);
        combos_.insert(u"minp"_s, patterns);
        g->addWidget(new QLabel(u"نوع الگو"_s, page), 2, 2);
        g->addWidget(patterns, 2, 3);
        combo(u"minty"_s, u"نوع"_s, 3, u"نوع صورتحساب"_s, {u"نوع اول"_s, u"نوع دوم"_s});
        taxid_ = new QLineEdit(page);
        taxid_->setObjectName(u"mtaxid"_s);
        g->addWidget(new QLabel(u"شماره مالياتي"_s, page), 4, 2);
        g->addWidget(taxid_, 4, 3);
    }
    auto* ticks = new QGridLayout;
    const std::pair<QString, QString> boxes[] = {
        {u"mbatel"_s, u"باطل شده"_s},          {u"mby_pass"_s, u"مرجوع شده"_s},
        {u"WITH_ARZESH"_s, u"با ارزش افزوده"_s}, {u"WITHOUT_ARZESH"_s, u"بدون ارزش افزوده"_s},
        {u"rasmi"_s, u"فاکتور رسمي"_s},         {u"not_rasmi"_s, u"فاکتور غير رسمي"_s},
        {u"with_tax"_s, u"با شماره مالياتي"_s},  {u"without_tax"_s, u"بدون شماره مالياتي"_s}};
    int i = 0;
    for (const auto& [name, caption] : boxes) {
        auto* b = widgets::check_box(page, name, caption);
        boxes_.insert(name, b);
        // Two boxes to a row in array order, which puts the opposites side by side: rasmi has
        // index 4 and goes to row 2, column 0, and not_rasmi has index 5 and goes to row 2, column
        // 1.
        ticks->addWidget(b, i / 2, i % 2);
        ++i;
    }
    g->addLayout(ticks, 5, 0, 1, 4);
    // The first two boxes, mbatel and mby_pass, are not opposites and stay independent of each
    // other.
    for (const auto& [a, b] : {std::pair{u"WITH_ARZESH"_s, u"WITHOUT_ARZESH"_s}, std::pair{u"rasmi"_s, u"not_rasmi"_s},
                               std::pair{u"with_tax"_s, u"without_tax"_s}}) {
        exclusive_pair(boxes_.value(a), boxes_.value(b));
    }
    auto* checks = new QHBoxLayout;
    // The purchase summary names its two checks in its own words and has no invoice-number check.
    const std::tuple<QString, QString, order_check> buttons[] = {
        {u"SSCommand2"_s, sale ? u"كنترل سريال"_s : u"كنترل ترتيب سريال"_s, order_check::serial},
        {u"SSCommand3"_s, sale ? u"كنترل تاريخ"_s : u"كنترل ترتيب تاريخ"_s, order_check::date},
        {u"SSCommand4"_s, u"كنترل فاكتور"_s, order_check::factor}};
    for (const auto& [name, caption, kind] : buttons) {
        if (!sale && kind == order_check::factor) continue;
        auto* b = widgets::push_button(page, name, caption);
        // The click comes long after the local array is gone, so the handler holds the kind by
        // value.
        const order_check k = kind;
        connect(b, &QPushButton::clicked, this, [this, k] { check(k); });
        checks->addWidget(b);
    }
    checks->addStretch();
    g->addLayout(checks, 6, 0, 1, 4);

    std::vector<widgets::grid_column> columns;
    if (sale)
        columns = {report_column(u"sum_amount_f"_s, u"جمع نهايي فاکتور"_s, 100, amount_format),
                   report_column(u"sum_sayer"_s, u"ساير عوارض"_s, 80, amount_format),
                   report_column(u"sum_arzesh"_s, u"ارزش افزوده"_s, 80, amount_format),
                   report_column(u"sum_takhfif_s"_s, u"تخفيف شرکتي"_s, 80, amount_format),
                   report_column(u"sum_takhfif"_s, u"تخفيف"_s, 80, amount_format),
                   report_column(u"sum_amount"_s, u"جمع فاكتور"_s, 100, amount_format),
                   report_column(u"center_name"_s, u"مركز فروش"_s, 100),
                   report_column(u"person_sale_name"_s, u"نماينده فروش"_s, 110),
                   report_column(u"person_name"_s, u"خريدار"_s, 160),
                   report_column(u"stock_name"_s, u"انبار"_s, 90),
                   report_column(u"date"_s, u"تاريخ"_s, 80),
                   report_column(u"factor"_s, u"فاكتور"_s, 70),
                   report_column(u"serial"_s, u"سريال"_s, 60),
                   report_column(u"no_sanad"_s, u"no_sanad"_s, 30, {}, false),
                   report_column(u"date_pool"_s, u"تاريخ تسويه"_s, 80),
                   report_column(u"city"_s, u"شهر"_s, 80),
                   report_column(u"ostan"_s, u"استان"_s, 80),
                   report_column(u"economy"_s, u"کد اقتصادي"_s, 90),
                   report_column(u"shenaseh"_s, u"کد ملي / شناسه ملي"_s, 90),
                   report_column(u"address"_s, u"آدرس"_s, 200),
                   report_column(u"taxid"_s, u"شماره مالياتي"_s, 120),
                   report_column(u"tasviyeh"_s, u"روش تسويه"_s, 80),
                   report_column(u"inp"_s, u"الگو"_s, 80),
                   report_column(u"inty"_s, u"نوع"_s, 70),
                   report_column(u"tax_gharar"_s, u"شناسه قرارداد"_s, 100)};
    else
        columns = {report_column(u"sum_amount_f"_s, u"جمع نهايي فاکتور"_s, 100, amount_format),
                   report_column(u"sum_sayer"_s, u"ساير عوارض"_s, 80, amount_format),
                   report_column(u"sum_arzesh"_s, u"ارزش افزوده"_s, 80, amount_format),
                   report_column(u"sum_amount"_s, u"جمع فاكتور"_s, 100, amount_format),
                   report_column(u"person_sale_name"_s, u"نماينده خريد"_s, 110),
                   report_column(u"person_name"_s, u"فروشنده"_s, 160),
                   report_column(u"stock_name"_s, u"انبار"_s, 90),
                   report_column(u"date"_s, u"تاريخ"_s, 80),
                   report_column(u"factor"_s, u"فاكتور"_s, 70),
                   report_column(u"serial"_s, u"سريال"_s, 60),
                   report_column(u"no_sanad"_s, u"no_sanad"_s, 30, {}, false),
                   report_column(u"taxid"_s, u"شماره مالياتي"_s, 120)};
    widgets::data_grid* docs = add_grid(1, {}, std::move(columns));
    // The column name is also the key of the total, and show_result() sets the totals by these
    // same names.
    for (const QString& c : amount_columns) add_total(docs, c, c);
    // Documents of the return kinds show their stored negative amounts with the sign reversed.
    // On the sales side a document whose final total is negative as stored is drawn in red
    // across the row; on the purchase side only the final total is coloured: red, without its
    // sign, when it is stored negative, blue otherwise.
    add_open_button(sale ? u"فاكتور فروش"_s : u"فاكتور خريد"_s, {"ImageList1", sale ? 12 : 13});
    // The document kind that is not a return on this side; show_additions() uses the same 1 and 2.
    // A row whose no_sanad differs from it is treated as a return.
    const int own_kind = sale ? 1 : 2;
    // amount_columns is a reference to a list, but capturing it by copy stores a list in the
    // lambda, so nothing here depends on the constructor's locals once it has returned.
    docs->set_row_look([docs, amount_columns, own_kind, sale](int row, const QString& column, widgets::cell_look& look) {
        const db::row_set& rows = docs->source();
        // Painting can ask about a grid without rows, a row outside the source or a column the
        // source lacks; the look is then left untouched.
        if (!docs->bound() || row < 0 || row >= rows.record_count() || !rows.has_column(column)) return;
        // The sign is taken from the stored total, before any reversal, so a return stored as
        // -1500 still counts as negative although its text is rebuilt from 1500.
        const bool negative = rows.value_at(row, u"sum_amount_f"_s).toDouble() < 0;
        if (amount_columns.contains(column) && rows.value_at(row, u"no_sanad"_s).toInt() != own_kind)
            look.text = report::format_value(QVariant(negated(rows.text_at(row, column))), amount_format);
        if (sale) {
            // Only the colour changes here: a sales document of its own kind with a negative total
            // keeps its minus sign, unlike the purchase total below.
            if (negative) look.fore = QColor(255, 0, 0);
        } else if (column == u"sum_amount_f"_s) {
            look.fore = negative ? QColor(255, 0, 0) : QColor(0, 0, 255);
            // This matters for documents of the side's own kind; a return stored negative has
            // already lost its sign through negated().
            if (negative) look.text.remove(u'-');
        }
    });
    connect(docs, &widgets::data_grid::row_column_changed, this, [this] {
        // Moving in the grid lets the sales checks run again after an all-clear has stopped them.
        past_end_ = false;
        guarded(this, u"SSDBGrid1"_s, [this] { show_additions(); });
    });
    std::vector<widgets::grid_column> add_columns = {report_column(u"amount"_s, u"مبلغ"_s, 100, amount_format),
                                                     report_column(u"name"_s, sale ? u"نام"_s : u"نام "_s, 200)};
    if (!sale) add_columns.insert(add_columns.begin(), report_column(u"tik"_s, u"اعمال شده"_s, 60));
    widgets::data_grid* adds = add_grid(2, {}, std::move(add_columns));
    // The sales additions are coloured by sign and shown without it; the purchase ones are shown
    // as stored, with an applied mark of 0 left empty.
    adds->set_row_look([adds, sale](int row, const QString& column, widgets::cell_look& look) {
        if (!sale) {
            if (column == u"tik"_s && look.text.trimmed() == u"0"_s) look.text.clear();
            return;
        }
        if (column != u"amount"_s) return;
        const double v = adds->number(row, u"amount"_s);
        // Zero falls in with the negative amounts and is drawn red.
        look.fore = v > 0 ? QColor(0, 0, 255) : QColor(255, 0, 0);
        if (v < 0) look.text = look.text.remove(u'-');
    });
    // The documents and, under them, the current document's additions stand with the filters,
    // without tabs; a calculation leaves their columns as the user placed them.
    filters_above_tabs(1);
    keep_layouts_at_run();

    guarded(this, u"load"_s, [this] {
        session_state& s = session();
        // Has to come before clear_filters(), which passes date_report_ to default_period();
        // otherwise the period would be worked out from the initial value 1.
        date_report_ = read_date_report(*s.conn, s.company, side_);
        clear_filters();
        // The purchase agents' names join their parts as stored.
        pickers_.value(u"person_list_sale"_s)
            ->set_rows(side_ == report_side::sale ? agents(*s.conn, s.company, side_)
                                                  : agents(*s.conn, s.company, side_, false, false));
    });
    // The virtual prepare_calc() already resolves to this class, because the base part is complete
    // and this constructor's body is running. It stands after the load step so that the first
    // calculation uses the default period.
    calculate();
}

// An empty result means no filter, and it is also what a name with no list gives. Text that
// matches no current row is refused rather than dropped, since dropping it would silently widen
// the summary to every code.
QString sale_summary_screen::code_of(const QString& name) const {
    widgets::lookup_combo* p = pickers_.value(name);
    // The text is tested before the position, so a box the user has emptied counts as no filter
    // even if a row is still current in its list.
    if (!p || p->currentText().trimmed().isEmpty()) return {};
    if (p->position() < 0) throw refusal(invalid_text, name);
    return p->value().toString().trimmed();
}

// Copies both values from the same row, or empties both when no row is current or the box is
// blank. It can be const because it changes the text boxes and not the members pointing to them.
void sale_summary_screen::hold_person() const {
    widgets::lookup_combo* p = pickers_.value(u"person_list"_s);
    const bool held = p->position() >= 0 && !p->currentText().trimmed().isEmpty();
    person_code_->setText(held ? p->value(u"serial"_s).toString().trimmed() : QString());
    person_name_->setText(held ? p->value(u"name"_s).toString().trimmed() : QString());
}

// Compares the text shown with the name held at the last choice and returns the serial held with
// it. With serial 12 held for one name, typing another name is refused, while erasing the text
// clears both boxes and filters on nobody. Since the serial comes from the choice and is not
// looked up by name, two persons with the same name are not confused.
QString sale_summary_screen::person_code() const {
    const QString shown = pickers_.value(u"person_list"_s)->currentText().trimmed();
    if (shown.isEmpty()) {
        person_code_->clear();
        person_name_->clear();
        return {};
    }
    if (shown != person_name_->text().trimmed()) throw refusal(invalid_text, u"person_list"_s);
    return person_code_->text().trimmed();
}

// Gathers the boxes into a record with no tie to the widgets. It throws a refusal when a person,
// agent or warehouse text does not match a choice, so callers get either a complete set of filters
// or none.
summary_filters sale_summary_screen::filters() const {
    summary_filters f;
    f.side = side_;
    f.date_from = date1_->date_text();
    f.date_to = date2_->date_text();
    f.person = person_code();
    f.agent = code_of(u"person_list_sale"_s);
    f.stock = code_of(u"stock_list"_s);
    auto b = [&](const QString& n) { return boxes_.value(n)->isChecked(); };
    f.batel = b(u"mbatel"_s);
    f.returns = b(u"mby_pass"_s);
    f.with_arzesh = b(u"WITH_ARZESH"_s);
    f.without_arzesh = b(u"WITHOUT_ARZESH"_s);
    f.rasmi = b(u"rasmi"_s);
    f.not_rasmi = b(u"not_rasmi"_s);
    f.with_tax = b(u"with_tax"_s);
    f.without_tax = b(u"without_tax"_s);
    if (side_ == report_side::sale) {
        f.tasviyeh = combos_.value(u"mtasviyeh"_s)->currentText();
        f.inp = combos_.value(u"minp"_s)->currentText();
        f.inty = combos_.value(u"minty"_s)->currentText();
        f.taxid = taxid_->text();
    }
    return f;
}

// Splits the calculation in two: the first function takes a connection and fills the shared page,
// the second puts that page on the screen and so must run after it. The filters are read here, and
// a refusal leaves before any job exists.
report_frame::calc_job sale_summary_screen::prepare_calc() {
    const summary_filters f = filters();
    const int company = session().company;
    sale_summary_condition(f, company);
    // Both functions hold this pointer, so the page outlives this method and stays alive until the
    // last of them is gone.
    auto out = std::make_shared<summary_page>();
    // The reading function captures only copies and the shared page, never the screen, so it
    // touches no widget.
    return {[f, company, out](db::connection& c) { *out = summary_first_page(c, company, f); },
            [this, f, out] { show_result(f, std::move(*out)); }};
}

void sale_summary_screen::show_result(const summary_filters& f, summary_page page) {
    // Kept for read_more(): the later pages must follow the filters these rows came from, even if
    // the boxes have been changed since.
    shown_ = f;
    returns_shown_ = f.returns;
    past_end_ = false;
    place_ = {};
    // The place must take in the rows before they are moved into the grid below; afterwards
    // page.rows no longer holds them.
    place_.passed(page.rows);
    // The count is never allowed below the rows in hand: a count of 100 with 120 rows read becomes
    // 120, which leaves nothing more to fetch.
    count_ = std::max<qint64>(page.count, place_.read);
    widgets::data_grid* docs = grid(1);
    docs->set_redraw(false);
    docs->bind(std::move(page.rows));
    docs->set_redraw(true);
    // The first page shows from its first row, so that a grid left at the end of the rows
    // before does not read on at once.
    docs->scrollToTop();
    offer_rest();
    if (docs->row_count() > 0) docs->set_current(0, docs->column_name(0));
    // Only page.rows has been moved out, so the totals are still intact. They come with the page
    // and are not added up from the grid, which may hold just the first part of the list.
    const summary_totals& t = page.totals;
    set_total(u"sum_amount_f"_s, t.amount_f, amount_format);
    set_total(u"sum_sayer"_s, t.sayer, amount_format);
    set_total(u"sum_arzesh"_s, t.arzesh, amount_format);
    set_total(u"sum_amount"_s, t.amount, amount_format);
    if (side_ == report_side::sale) {
        set_total(u"sum_takhfif_s"_s, t.takhfif_s, amount_format);
        set_total(u"sum_takhfif"_s, t.takhfif, amount_format);
    }
    // Called outright because an empty summary selects no row, and the additions of the previous
    // document would otherwise stay in the lower grid.
    show_additions();
}

// Does nothing before the first calculation or once all rows are read. Otherwise it fetches the
// rows following place_, appends them and decides anew whether more can be asked for.
void sale_summary_screen::read_more(int rows) {
    if (!shown_ || place_.read >= count_) return;
    const wait_cursor busy(rows != 0);
    session_state& s = session();
    // The rows still missing are passed along as well: with count_ at 250 and 200 read, that is
    // 50.
    const int wanted = widgets::rest_rows(rows, summary_page_rows, int(count_ - place_.read));
    const db::row_set more = summary_after(*s.conn, s.company, *shown_, place_, wanted);
    // Fewer rows than counted: some went since, and the list ends here.
    if (more.record_count() < wanted) count_ = place_.read + more.record_count();
    // Must follow the correction of count_, which adds to the old read position. With 200 read, 50
    // wanted and 30 received, count_ becomes 230 and the position then reaches 230 too; the other
    // way round the 30 would be counted twice.
    place_.passed(more);
    grid(1)->append_bound(more);
    offer_rest();
}

// Gives the grid a way to ask for more rows only while some are unread, and takes it away at the
// end. It has to be called after each change of place_ or count_, as show_result() and read_more()
// do.
void sale_summary_screen::offer_rest() {
    widgets::data_grid* docs = grid(1);
    if (shown_ && place_.read < count_)
        docs->set_fetch_rest([this](int rows) { guarded(this, u"SSDBGrid1"_s, [this, rows] { read_more(rows); }); },
                             int(count_));
    else
        docs->set_fetch_rest(nullptr);
}

// Reads the additions of the current document by its serial. The kinds follow returns_shown_, the
// setting of the last calculation, so ticking the returns box has no effect here until the summary
// is calculated again.
void sale_summary_screen::show_additions() {
    widgets::data_grid* docs = grid(1);
    const int row = docs->current_row();
    if (docs->row_count() == 0 || row < 0 || row >= docs->row_count()) {
        // With no current document the grid is bound to an empty set, so that it doesn't go on
        // showing another document's additions.
        grid(2)->bind(db::row_set());
        return;
    }
    session_state& s = session();
    // The sales side reads the additions of kind 7 for every listed return; the purchase side
    // those of both return kinds, which share one run of serials.
    const QList<int> kinds = side_ == report_side::sale ? QList<int>{returns_shown_ ? 7 : 1}
                                                         : (returns_shown_ ? QList<int>{6, 8} : QList<int>{2});
    grid(2)->bind(document_additions(*s.conn, s.company, docs->text(row, u"serial"_s).toLongLong(), kinds));
}

// Returns the message it showed, or an empty text when no check took place: no rows, a sales list
// already walked to its end, or remaining rows that could not all be read.
QString sale_summary_screen::check(order_check kind) {
    widgets::data_grid* docs = grid(1);
    // The sales checks go on from the current row and stop once past the last; the purchase
    // checks always walk the whole list from its first row and come back to it when all is clear.
    const bool sale = side_ == report_side::sale;
    if (docs->row_count() == 0 || (sale && past_end_)) return {};
    // The checks walk every row of the summary: the rows not read yet are read first.
    switch (library::read_rest(this, docs)) {
        case library::rest_outcome::whole:
            break;
        case library::rest_outcome::stopped:
            // A stopped reading is reported and ends the check, since an all-clear over part of
            // the list would say nothing about the rest.
            active_prompts().message(this, library::grid_rest_stopped);
            return {};
        case library::rest_outcome::failed:
            return {};
    }
    // The grid's rows in the order shown (the user may have sorted them from the toolbar).
    const db::row_set shown = docs->source();
    // A sales check with no current row gives a negative index, which is raised to 0 so that it
    // starts at the first row.
    const order_fault f = check_order(shown, sale ? std::max(0, docs->current_row()) : 0, kind);
    // The column is kept so that the move to a faulty row changes only the row; the first column
    // stands in when none is current.
    const QString column = docs->current_column().isEmpty() ? docs->column_name(0) : docs->current_column();
    if (f.row >= 0)
        docs->set_current(f.row, column);
    else if (sale)
        past_end_ = true;
    else
        docs->set_current(0, column);
    // Shown after the move, so the row the message speaks of is already the current one.
    active_prompts().message(this, f.message);
    return f.message;
}

// Sets only the period, worked out from the side's first and last document dates and the date
// mode; the other filters keep what they hold.
void sale_summary_screen::clear_filters() {
    session_state& s = session();
    const report_period p = default_period(first_and_last_dates(*s.conn, s.company, side_), date_report_);
    date1_->set_date_text(p.from);
    date2_->set_date_text(p.to);
}

}  // namespace reports

// Registers one class under two names, the same names the constructor hands to the frame for each
// side. The session is fetched inside the factories, so each screen gets the one current when it
// is opened and not the one at registration.
ZAVLIN_DESCRIBED(doc_summary) {
    using namespace reports;
    register_screen(QStringLiteral("sale_detail_sanad"),
                    [](QWidget* p) { return new sale_summary_screen(current_session(), report_side::sale, p); });
    register_screen(QStringLiteral("kharid_detail_sanad"),
                    [](QWidget* p) { return new sale_summary_screen(current_session(), report_side::kharid, p); });
}
