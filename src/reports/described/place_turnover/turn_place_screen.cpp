/*
 * Builds one report screen in five variants, chosen by side and key, and registers them with their
 * print layouts. The constructor creates just the filter fields a variant needs and leaves the
 * other pointers null, which the later methods rely on. A run goes from filters() through
 * prepare_calc(), whose first function queries into a shared result and whose second hands that
 * result to show_result(). The result is then kept whole in result_, so that filter_letter() can
 * pick rows from it again without another query. The totals come from the result and not from the
 * rows on view.
 */
#include "reports/described/place_turnover/turn_place_screen.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/report/number_format.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/described_reports.h"
#include "reports/layout_printing.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Given to the list checks of the combo boxes and thrown by code_of(), so a wrong entry is refused
// in the same words on leaving the field and on starting a run.
const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
// The two formats serve the grid columns as well as the total labels, so a figure and its total
// read alike.
const QString quantity_format = u"###,##0.0#"_s;
const QString amount_format = u"###,###"_s;

struct screen_names {
    QString name, caption;
};

// Gives the registered name and caption for a side and key. The centre has one pair whatever the
// side, as it is registered for sales alone. It is a free function because the base class needs
// both texts before side_ and key_ are set.
screen_names names_of(report_side side, turn_key key) {
    const bool sale = side == report_side::sale;
    if (key == turn_key::stock)
        return sale ? screen_names{u"sale_turn_stock"_s, u"فروش دوره اي انبارها & فروش "_s}
                    : screen_names{u"kharid_turn_stock"_s, u"خريد دوره اي انبارها & خريد"_s};
    if (key == turn_key::person)
        return sale ? screen_names{u"sale_turn_person"_s, u"فروش دوره اي به اشخاص & فروش "_s}
                    : screen_names{u"kharid_turn_person"_s, u"خريد دوره اي اشخاص & خريد "_s};
    return {u"sale_turn_center"_s, u"فروش دوره اي مراكز فروش & فروش "_s};
}

}  // namespace

// The order of the body matters: fields first, then the result grid with its totals, then the
// letter list, and the loading of data last. side_ and key_ are already set when the body starts,
// so sale() and result_grid() can be used throughout it.
turn_place_screen::turn_place_screen(session_state& s, report_side side, turn_key key, QWidget* parent)
    : report_frame(s, names_of(side, key).name, names_of(side, key).caption, parent), side_(side), key_(key) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    for (widgets::jalali_date_edit* d : {d1, d2})
        check_date_on_leave(d, this);
    // Row 0 holds the date range; field() and the agency check box each take the next free row
    // from here.
    int row = 1;
    // The widget must have its object name before it comes here, since the caption's name is made
    // from it: stock_list gives stock_list_caption.
    auto field = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(w->objectName() + u"_caption"_s);
        g->addWidget(l, row, 0);
        g->addWidget(w, row++, 1);
    };
    auto text_list = [&](const QString& name, const QString& caption) {
        auto* c = new QComboBox(page);
        c->setObjectName(name);
        c->setEditable(true);
        require_in_list(c, this, invalid_text);
        field(caption, c);
        return c;
    };
    const bool person = key_ == turn_key::person;
    if (person) {
        stock_ = new widgets::lookup_combo(page);
        stock_->setObjectName(u"stock_list"_s);
        guarded(this, u"load"_s, [&] {
            bind_lookup(stock_, lists_, session(), u"list_stock"_s, lookup_view{.columns = warehouse_list_columns()});
        });
        // No warehouse is chosen at opening; code_of() turns the blank text into an empty filter.
        stock_->setCurrentIndex(-1);
        require_in_list(stock_, this, {}, invalid_text);
        field(sale() ? u"انبار"_s : u"انبار كالا"_s, stock_);
        if (sale()) {
            only_agent_ = new QCheckBox(u"فقط نمايندگي"_s, page);
            only_agent_->setObjectName(u"only_agent"_s);
            g->addWidget(only_agent_, row++, 1);
        }
    } else {
        if (sale()) {
            // filters() passes this text on as it stands, untrimmed, so the field opens with the
            // wildcard rather than blank.
            pattern_ = new QLineEdit(u"%"_s, page);
            pattern_->setObjectName(u"mnum_part"_s);
            field(u"كد كالا"_s, pattern_);
        }
        tabag_ = text_list(u"mtabag"_s, u"طبقه كالا"_s);
        group_ = text_list(u"mgroup"_s, u"گروه كالا"_s);
        if (!sale()) {
            mix_ = new widgets::lookup_combo(page);
            mix_->setObjectName(u"part_mix_list"_s);
            // The user sees and picks the name, while the hidden serial is the value that
            // code_of() returns.
            mix_->set_columns({report_column(u"serial"_s, u"كد"_s, 60, {}, false),
                               report_column(u"name"_s, u"نام مجموع كالا"_s, 200)});
            mix_->set_display_column(u"name"_s);
            mix_->set_value_column(u"serial"_s);
            mix_->setMinimumWidth(220);
            require_in_list(mix_, this, {}, invalid_text);
            field(u"مجموع كالا"_s, mix_);
        }
    }

    // The figures first, so that their totals stay in view on the reading side; the name, then
    // the code (hidden).
    const bool s_ = sale();
    std::vector<widgets::grid_column> columns;
    // The order carries meaning: the first half is paired with the second half, entry by entry,
    // when the rows are stacked below. A figure added here needs its partner at the same place in
    // the other half.
    std::vector<std::pair<QString, QString>> totals;  // column, label
    const QString q = quantity_format, a = amount_format;
    if (s_) {
        const bool p = person;
        columns = {report_column(u"quantity"_s, p ? u"تعداد فروش نهايي"_s : u"تعداد نهايي فروش"_s, 110, q),
                   report_column(u"add_amount"_s, u"عوامل افزاينده"_s, 105, a),
                   report_column(u"o_quantity"_s, u"تعداد فروش طي دوره"_s, 110, q),
                   report_column(u"f_quantity"_s, u"تعداد فروش قبل از دوره"_s, 110, q),
                   report_column(u"amount"_s, p ? u"مبلغ فروش نهايي"_s : u"مبلغ نهايي فروش"_s, 105, a),
                   report_column(u"menus_amount"_s, u"عوامل كاهنده"_s, 105, a),
                   report_column(u"o_amount"_s, u"مبلغ فروش طي دوره"_s, 105, a),
                   report_column(u"f_amount"_s, u"مبلغ فروش قبل از دوره"_s, 105, a)};
        // Eight entries, so entry k pairs with k + 4: quantity with amount, additions with
        // deductions, o_quantity with o_amount, f_quantity with f_amount.
        totals = {{u"quantity"_s, u"sum_quantity"_s},   {u"add_amount"_s, u"sum_add_amount"_s},
                  {u"o_quantity"_s, u"sum_o_quantity"_s}, {u"f_quantity"_s, u"sum_f_quantity"_s},
                  {u"amount"_s, u"sum_amount"_s},       {u"menus_amount"_s, u"sum_menus_amount"_s},
                  {u"o_amount"_s, u"sum_o_amount"_s},   {u"f_amount"_s, u"sum_f_amount"_s}};
    } else {
        columns = {report_column(u"quantity"_s, u"تعداد نهايي خريد"_s, 110, q),
                   report_column(u"o_quantity"_s, u"تعداد خريد طي دوره"_s, 110, q),
                   report_column(u"f_quantity"_s, u"تعداد خريد قبل از دوره"_s, 110, q),
                   report_column(u"amount"_s, u"مبلغ نهايي خريد"_s, 105, a),
                   report_column(u"o_amount"_s, u"مبلغ خريد طي دوره"_s, 105, a),
                   report_column(u"f_amount"_s, u"مبلغ خريد قبل از دوره"_s, 105, a)};
        // Six entries, so entry k pairs with k + 3. There are no additions or deductions on the
        // purchase side, and show_result() must not ask for their labels there.
        totals = {{u"quantity"_s, u"sum_quantity"_s}, {u"o_quantity"_s, u"sum_o_quantity"_s},
                  {u"f_quantity"_s, u"sum_f_quantity"_s}, {u"amount"_s, u"sum_amount"_s},
                  {u"o_amount"_s, u"sum_o_amount"_s},   {u"f_amount"_s, u"sum_f_amount"_s}};
    }
    QString name_column, code_column;
    if (key_ == turn_key::stock) {
        name_column = u"stock_name"_s;
        code_column = u"stock"_s;
        columns.push_back(report_column(u"stock_name"_s, u"نام انبار"_s, 180));
        // The warehouse code is visible on the purchase screen and hidden on the sales one, which
        // decides below whether it is stacked under the name.
        columns.push_back(report_column(u"stock"_s, u"کد انبار"_s, 70, {}, !s_));
    } else if (key_ == turn_key::center) {
        name_column = u"center_name"_s;
        code_column = u"center"_s;
        columns.push_back(report_column(u"center_name"_s, u"نام مركز"_s, 180));
        columns.push_back(report_column(u"center"_s, u"کد مرکز"_s, 70, {}, false));
    } else {
        name_column = u"person_name"_s;
        code_column = u"person"_s;
        columns.push_back(report_column(u"person_name"_s, s_ ? u"نام خريدار"_s : u"نام فروشنده"_s, 220));
        columns.push_back(report_column(u"person"_s, s_ ? u"خريدار"_s : u"کد فروشنده"_s, 80, {}, false));
    }
    // The look function outlives this constructor, so it takes its own copy of the column names
    // instead of a reference to the local totals.
    QStringList figures;
    for (const auto& [column, label] : totals) figures << column;
    // The columns are moved into the grid here and must not be read afterwards; the check for a
    // visible code column asks the grid instead.
    widgets::data_grid* grid = add_grid(result_grid(), u"ليست اطلاعات"_s, std::move(columns));
    for (const auto& [column, label] : totals) add_total(grid, column, label)->setText(u"0"_s);
    // Two-line rows: the second half of the figures under the first (amounts under quantities,
    // deductions under additions), each total under its column's.
    for (size_t k = 0; k < totals.size() / 2; ++k) {
        // On the sales side with k = 1, totals[5] is menus_amount and totals[1] is add_amount, so
        // deductions go under additions.
        grid->stack_under(totals[k + totals.size() / 2].first, totals[k].first);
        grid->set_column_width(totals[k].first, stacked_width);
    }
    // The code, where it is shown, stands under the name.
    if (grid->column(code_column).visible) grid->stack_under(code_column, name_column);
    // The name without its blanks, the deductions as a positive figure, a zero figure empty.
    grid->set_row_look([grid, figures, name_column](int r, const QString& column, widgets::cell_look& look) {
        // Without a bound source, or for a row outside it, there is no text to read and the cell
        // keeps its look.
        if (!grid->bound() || r < 0 || r >= grid->source().record_count()) return;
        const QString v = grid->source().text_at(r, column).trimmed();
        if (column == name_column) look.text = v;
        if (!figures.contains(column)) return;
        // The zero test comes before the sign change, so a zero deduction is left empty as well
        // and never gets a minus sign.
        if (is_zero(v)) {
            look.text.clear();
        } else if (column == u"menus_amount"_s) {
            // The sign is turned over, not merely dropped: -1200 is drawn as 1,200, and a stored
            // 1200 would be drawn as -1,200. The source row keeps its own value.
            look.text = report::format_value(QVariant(v.startsWith(u'-') ? v.mid(1) : u"-"_s + v), amount_format);
        }
    });

    if (person) {
        widgets::data_grid* letters = add_grid(3, QString(), {report_column(u"letter"_s, QString(), 60)});
        // The opening writes no layout of its own for the letter list.
        letters->setProperty("layout saved only", true);
        std::vector<QVector<QVariant>> rows;
        for (const QString& l : index_letters()) rows.push_back({l});
        letters->bind(db::row_set({u"letter"_s}, rows));
        letters->setMaximumWidth(120);
        // Connected after the letters are bound, so filling the list does not filter. A move by
        // keyboard filters just as a click on another row does, and a current row of -1 is passed
        // over.
        connect(letters, &widgets::data_grid::row_column_changed, this, [this, letters] {
            const int r = letters->current_row();
            if (r >= 0) filter_letter(letters->source().text_at(r, u"letter"_s));
        });
        if (!sale()) {
            auto* button = add_open_button(u"اشخاص"_s, {"ImageList1", 14});
            button->setObjectName(u"m_person"_s);
            // Drops whatever the button was already connected to, so that a click runs
            // open_person() and nothing else. It has to come before the connect below, which it
            // would otherwise undo.
            disconnect(button, nullptr, nullptr, nullptr);
            connect(button, &QPushButton::clicked, this,
                    [this] { guarded(this, u"m_person"_s, [this] { open_person(); }); });
        }
    }
    // clear_filters() is empty on this screen, so the button would have nothing to do.
    clear_button()->hide();
    // The fields stand above the result, which shows without a tab; on the person screens the
    // letter list under the fields takes a share of the height.
    filters_above_tabs(person ? 1 : 0);
    // A calculation gives the result its saved layout again, not the letter list.
    if (person) keep_layouts_at_run({3});
    // Runs last because it fills fields and grids made above.
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        const report_period p = default_period(first_and_last_dates(*st.conn, st.company, side_),
                                               read_date_report(*st.conn, st.company, side_));
        date1_->set_date_text(p.from);
        date2_->set_date_text(p.to);
        for (auto [box, kind] : {std::pair{tabag_, 15}, {group_, 16}}) {
            // The person screens have neither box, and their pointers are still null.
            if (!box) continue;
            box->clear();
            box->addItems(coded_list(*st.conn, st.company, kind));
            // Adding items to an empty combo box makes the first one current, which would limit
            // the first run to that class or group. The index and the text are both reset so that
            // the box starts with no choice.
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
        if (mix_) {
            mix_->set_rows(part_mixes(*st.conn, st.company));
            mix_->setCurrentIndex(-1);
        }
    });
}

// A field this variant lacks, or one left blank, gives an empty code, meaning no choice. Text that
// matches no row of the list is refused under the field's name instead of being taken as no
// filter. Otherwise the trimmed value of the row is returned, not the text on show.
QString turn_place_screen::code_of(widgets::lookup_combo* p, const QString& name) const {
    if (!p || p->currentText().trimmed().isEmpty()) return {};
    if (p->position() < 0) throw refusal(invalid_text, name);
    return p->value().toString().trimmed();
}

// Reads the fields as they stand now. Those the variant lacks keep the defaults of turn_filters,
// or an empty code through code_of(). It can throw a refusal, from the warehouse or from the mix
// field.
turn_filters turn_place_screen::filters() const {
    turn_filters f;
    f.side = side_;
    f.date_from = date1_->date_text();
    f.date_to = date2_->date_text();
    f.stock = code_of(stock_, u"stock_list"_s);
    f.mix = code_of(mix_, u"part_mix_list"_s);
    if (tabag_) f.tabag = tabag_->currentText();
    if (group_) f.group = group_->currentText();
    if (pattern_) f.part_pattern = pattern_->text();
    f.only_agent = only_agent_ && only_agent_->isChecked();
    return f;
}

// The filters are read here, before the job exists, so a refused entry stops the run before any
// query. The query function holds copies and does not touch the screen; later changes to the
// fields do not alter a run under way.
report_frame::calc_job turn_place_screen::prepare_calc() {
    const turn_filters f = filters();
    const int company = session().company;
    const turn_key key = key_;
    // Each run gets its own result, shared by the two functions. The previous one stays in
    // result_, and on view, until show_result() replaces it.
    auto out = std::make_shared<place_result>();
    return {[f, company, key, out](db::connection& c) { *out = run_place_turnover(c, company, f, key); },
            [this, out] { show_result(out); }};
}

// Takes over the result before binding its rows, since filter_letter() later picks from result_.
// Binding the full rows also lifts a letter filter left from the run before.
void turn_place_screen::show_result(std::shared_ptr<place_result> r) {
    result_ = std::move(r);
    widgets::data_grid* g = grid(result_grid());
    g->bind(result_->rows);
    const reports::place_totals& t = result_->totals;
    std::vector<std::pair<QString, QString>> labels = {
        {u"sum_f_quantity"_s, t.f_quantity}, {u"sum_o_quantity"_s, t.o_quantity}, {u"sum_quantity"_s, t.quantity},
        {u"sum_f_amount"_s, t.f_amount},     {u"sum_o_amount"_s, t.o_amount},     {u"sum_amount"_s, t.amount}};
    // These two labels were made on the sales screens alone.
    if (sale()) {
        labels.push_back({u"sum_add_amount"_s, t.add_amount});
        labels.push_back({u"sum_menus_amount"_s, t.menus_amount});
    }
    for (const auto& [label, value] : labels) {
        // An empty run writes a plain 0 without going through a number format. Otherwise the
        // label's name picks the format: sum_o_quantity contains "quantity" and sum_o_amount does
        // not.
        if (result_->rows.empty())
            total_label(label)->setText(u"0"_s);
        else
            set_total(label, value, label.contains(u"quantity"_s) ? quantity_format : amount_format);
    }
    if (sale() && !result_->rows.empty()) {
        total_label(u"sum_add_amount"_s)->setStyleSheet(u"color: blue;"_s);
        total_label(u"sum_menus_amount"_s)->setStyleSheet(u"color: red;"_s);
    }
    // A new run shows every person again; the letter list stays on the letter last chosen.
}

// Picks from the full result each time, not from the rows on view, so going from one letter to
// another does not narrow the list further. Before the first run there is nothing to pick from and
// the call does nothing. Grid 1 is the result grid of both person screens.
void turn_place_screen::filter_letter(const QString& letter) {
    if (!result_) return;
    grid(1)->bind(rows_with_letter(result_->rows, letter, true));
}

// The row number counts within the rows now bound, so after a letter filter it still points at the
// person on view. An empty text comes back when no run has filled the grid yet.
QString turn_place_screen::open_person() {
    widgets::data_grid* g = grid(1);
    if (!g->bound()) return {};
    return open_row_person(this, session(), *g, g->current_row());
}

}  // namespace reports

// Ties each screen name to a factory and each print layout to its screen. The screen names must
// match those of names_of(), which the screen gives itself when built.
ZAVLIN_DESCRIBED(place_turnover) {
    using namespace reports;
    register_screen(u"sale_turn_center"_s, [](QWidget* p) {
        return new turn_place_screen(current_session(), report_side::sale, turn_key::center, p);
    });
    for (report_side side : {report_side::sale, report_side::kharid}) {
        const bool sale = side == report_side::sale;
        // The side is captured by value, because the factory is called after the loop variable is
        // gone.
        register_screen(sale ? u"sale_turn_stock"_s : u"kharid_turn_stock"_s, [side](QWidget* p) {
            return new turn_place_screen(current_session(), side, turn_key::stock, p);
        });
        register_screen(sale ? u"sale_turn_person"_s : u"kharid_turn_person"_s, [side](QWidget* p) {
            return new turn_place_screen(current_session(), side, turn_key::person, p);
        });
    }
    // Invoices alone, no returned quantity.
    const QStringList placed = {u"quantity"_s, u"o_quantity"_s, u"f_quantity"_s};
    add_report_grid_layout({u"SALE_TURN_stock_REP"_s, u"SALE_TURN_STOCK"_s, 1, u"sale_turn_stock"_s, {}, placed, u"stock_name"_s});
    // The 2 agrees with result_grid(), which puts the purchase warehouse result in grid 2; the
    // other four layouts take grid 1.
    add_report_grid_layout({u"kharid_TURN_stock_REP"_s, u"KHARID_TURN_STOCK"_s, 2, u"kharid_turn_stock"_s, {}, placed,
                            u"stock_name"_s});
    // The mixed case of the layout name counts: a lookup that compares it exactly finds it in this
    // spelling alone.
    add_report_grid_layout({u"SALE_turn_person_REP"_s, u"SALE_TURN_PERSON"_s, 1, u"sale_turn_person"_s, {}, placed,
                            u"person_name"_s});
    add_report_grid_layout({u"kharid_turn_person_REP"_s, u"KHARID_TURN_PERSON"_s, 1, u"kharid_turn_person"_s, {}, placed,
                            u"person_name"_s});
    add_report_grid_layout({u"SALE_TURN_CENTER_REP"_s, u"SALE_TURN_CENTER"_s, 1, u"sale_turn_center"_s, {}, placed,
                            u"center_name"_s});
}
