/*
 * Builds the monthly comparison screens for sold items, purchased items, centres and buyers from
 * one class, varied by kind. The constructor lays out filters, grid, year totals and chart button,
 * then loads the lists and starts the first calculation. Each run reads the filters into a value,
 * queries with it and keeps the full twelve months in rows_; the grid is bound to rows_ or to a
 * copy rearranged for the second half-year. Totals and chart follow the grid's current row, and
 * the chart goes back to rows_ for the whole year. The block at the end registers the four screens
 * and their print layouts under the names the class itself uses.
 */
#include "reports/described/month_comparison/scale_month_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <algorithm>

#include "library/excel_chart.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/io/xlsx_writer.h"
#include "platform/report/number_format.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/described_reports.h"
#include "reports/layout_printing.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Shown for a value that is not in its list, both by the list checks set up in the constructor and
// by the refusal thrown in code_of.
const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
// Both lists are in calendar order and are read by position: month m is first_names[m - 1] up to 6
// and second_names[m - 7] after that, so month 8 is second_names[1].
const QStringList first_names = {u"فروردين"_s, u"ارديبهشت"_s, u"خرداد"_s, u"تير"_s, u"مرداد"_s, u"شهريور"_s};
const QStringList second_names = {u"مهر"_s, u"آبان"_s, u"آذر"_s, u"دي"_s, u"بهمن"_s, u"اسفند"_s};

}  // namespace

namespace {

struct kind_names {
    QString name, caption;
};

// The item sales leave the switch by break and share the final return, so every path returns a
// value. A kind added without its own case would silently take the item sales' name and caption.
kind_names names_of(scale_month_kind k) {
    switch (k) {
    case scale_month_kind::kharid_item: return {u"kharid_scale_month"_s, u"مقايسه خريد ماهيانه & خريد "_s};
    case scale_month_kind::center: return {u"sale_scale_month_center"_s, u"مقايسه فروش ماهيانه مراكز & فروش "_s};
    case scale_month_kind::person: return {u"sale_scale_month_person"_s, u"مقايسه فروش ماهيانه اشخاص & فروش "_s};
    case scale_month_kind::sale_item: break;
    }
    return {u"sale_scale_month"_s, u"مقايسه فروش ماهيانه & فروش "_s};
}

}  // namespace

// The base class gets its name and caption from the kind parameter because kind_ is not yet
// initialised at that point. Controls are created first and filled at the end, since the first
// calculation reads nearly all of them.
scale_month_screen::scale_month_screen(session_state& s, scale_month_kind kind, QWidget* parent)
    : report_frame(s, names_of(kind).name, names_of(kind).caption, parent), kind_(kind) {
    // A run refreshes the rows only: the columns stay as the user placed them.
    keep_layouts_at_run();
    // Everything except purchases counts as sale here, centres and buyers included. It decides
    // between the discount box and the four purchase pickers.
    const bool sale = kind_ != scale_month_kind::kharid_item;
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    int row = 0;
    // Adds one caption and control row and moves the shared row counter on. The label is named
    // after the control, mtabag giving mtabag_caption, so the object name has to be set before
    // this is called.
    auto field = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(w->objectName() + u"_caption"_s);
        g->addWidget(l, row, 0);
        g->addWidget(w, row++, 1);
    };
    tabag_ = new QComboBox(page);
    tabag_->setObjectName(u"mtabag"_s);
    tabag_->setEditable(true);
    field(u"طبقه كالا"_s, tabag_);
    group_ = new QComboBox(page);
    group_->setObjectName(u"mgroup"_s);
    group_->setEditable(true);
    field(u"گروه كالا"_s, group_);
    for (QComboBox* c : {tabag_, group_}) require_in_list(c, this, invalid_text);
    pattern_ = new QLineEdit(page);
    pattern_->setObjectName(u"mnum_part"_s);
    field(u"كد كالا"_s, pattern_);
    mix_ = new widgets::lookup_combo(page);
    mix_->setObjectName(u"part_mix_list"_s);
    mix_->set_columns({report_column(u"serial"_s, QString(), 60), report_column(u"name"_s, u"نام مجموع كالا"_s, 200)});
    mix_->set_display_column(u"name"_s);
    mix_->set_value_column(u"serial"_s);
    mix_->setMinimumWidth(220);
    require_in_list(mix_, this, {}, invalid_text);
    field(u"مجموع كالا"_s, mix_);
    if (!sale) {
        // The purchase lines' cost centre and project, and their groups.
        struct picker_def {
            // An empty kind marks a picker whose rows are loaded at the end of the constructor; a
            // filled one names the shared list it is bound to straight away.
            QString name, caption, kind, code, code_caption, shown, shown_caption;
        };
        for (const picker_def& d :
             {picker_def{u"center_list"_s, u"مركز"_s, u"list_center"_s, u"center_code"_s, u"مركز"_s,
                         u"center_name"_s, u"نام"_s},
              {u"projeh_list"_s, u"پروژه"_s, u"list_projeh"_s, u"projeh_code"_s, u"پروژه"_s, u"projeh_name"_s, u"نام"_s},
              {u"collection_list_center"_s, u"مجموع مراكز"_s, {}, u"serial"_s, u"كد"_s, u"name"_s,
               u"نام مجموع مراكز"_s},
              {u"collection_list_projeh"_s, u"مجموع پروژه ها"_s, {}, u"serial"_s, u"كد"_s, u"name"_s,
               u"نام مجموع پروژه ها"_s}}) {
            auto* p = new widgets::lookup_combo(page);
            p->setObjectName(d.name);
            const std::vector<widgets::grid_column> columns{report_column(d.code, d.code_caption, 60),
                                                            report_column(d.shown, d.shown_caption, 200)};
            if (!d.kind.isEmpty()) {
                // The shared centres and projects under the screen's own captions.
                guarded(this, u"load"_s, [&] { bind_lookup(p, lists_, session(), d.kind, lookup_view{.columns = columns}); });
            } else {
                // These two group pickers have columns but no rows yet; the load step finds them
                // by name and fills them.
                p->set_columns(columns);
                p->set_display_column(d.shown);
                p->set_value_column(d.code);
            }
            p->setMinimumWidth(220);
            p->setCurrentIndex(-1);
            require_in_list(p, this, {}, invalid_text);
            // filters() and the load step look the pickers up by these names. Sale kinds insert
            // none, so a lookup there gives a null pointer, which both places allow for.
            pickers_.insert(d.name, p);
            field(d.caption, p);
        }
    }
    int k = 0;
    auto* checks = new QGridLayout;
    std::vector<std::pair<QString, QString>> boxes = {{u"mby_pass"_s, u" با مرجوعي"_s},
                                                      {u"mby_pass_only"_s, u"فقط مرجوعي"_s}};
    // Purchases have no discount box, which is why filters() tests for its presence before reading
    // it.
    if (sale) boxes.push_back({u"with_takhfif"_s, u"با مبلغ تخفيف"_s});
    if (halves()) {
        boxes.push_back({u"month_first"_s, u"شش ماهه اول"_s});
        boxes.push_back({u"month_second"_s, u"شش ماهه دوم"_s});
    }
    for (const auto& [name, caption] : boxes) {
        auto* b = widgets::check_box(page, name, caption);
        boxes_.insert(name, b);
        // Two boxes to a row, in list order: with five boxes the last has k = 4 and lands in row
        // 2, column 0. Adding a box in the middle shifts the ones after it.
        checks->addWidget(b, k / 2, k % 2);
        ++k;
    }
    g->addLayout(checks, row++, 0, 1, 2);
    // With or only the returns: ticking one clears the other.
    exclusive_pair(boxes_.value(u"mby_pass"_s), boxes_.value(u"mby_pass_only"_s));
    if (halves()) {
        // Exactly one half-year is ticked; switching shows the other half without a query.
        connect(boxes_.value(u"month_first"_s), &QCheckBox::toggled, this, [this](bool on) {
            // toggled fires only on a real change, so the two handlers do not call each other
            // endlessly. Ticking the second box unticks the first, whose handler sets the second
            // to the state it already has and then shows the second half.
            boxes_.value(u"month_second"_s)->setChecked(!on);
            show_half(on);
        });
        // Only the first box's handler calls show_half, so a switch from either box rebinds the
        // grid once.
        connect(boxes_.value(u"month_second"_s), &QCheckBox::toggled, this,
                [this](bool on) { boxes_.value(u"month_first"_s)->setChecked(!on); });
    }

    std::vector<widgets::grid_column> columns;
    QString name_column;
    if (kind_ == scale_month_kind::person) {
        // The buyers' amounts, all twelve months at once; the second half's columns keep the
        // names the other screens give their amount columns.
        name_column = u"person_name"_s;
        // Months are added from the last to the first, so month 1 ends up next to the name column.
        for (int m = 6; m >= 1; --m)
            columns.push_back(report_column(u"month%1"_s.arg(m), first_names[m - 1], 90, u"###,###"_s));
        columns.push_back(report_column(u"person_name"_s, u"نام شخص"_s, 200));
        // Column name and field differ here: for m = 8 the column month2_1 shows the field month8
        // under second_names[1]. Code that reads values by column name must go through the bound
        // field.
        for (int m = 12; m >= 7; --m)
            columns.push_back(report_column(u"month%1_1"_s.arg(m - 6), second_names[m - 7], 90, u"###,###"_s)
                                  .with_field(u"month%1"_s.arg(m)));
        columns.push_back(report_column(u"person"_s, u"كد شخص"_s, 80));
    } else {
        const bool centre = kind_ == scale_month_kind::center;
        name_column = u"name"_s;
        for (int m = 6; m >= 1; --m)
            columns.push_back(report_column(u"month%1"_s.arg(m), first_names[m - 1], 80, u"###,###.##"_s));
        // Items and centres share the column names name and number and differ only in the fields
        // behind them, so the row look can use one column name for both.
        columns.push_back(report_column(name_column, centre ? u"نام مركز"_s : u"نام كالا"_s, 180)
                              .with_field(centre ? u"center_name"_s : u"name"_s));
        // In these kinds monthN holds the quantity and monthN_1 the amount of the same month,
        // unlike the buyers' grid, where both are amounts of different months.
        for (int m = 6; m >= 1; --m)
            columns.push_back(report_column(u"month%1_1"_s.arg(m), u"مبلغ"_s, 100, u"###,###"_s));
        columns.push_back(report_column(u"number"_s, centre ? u"كد مركز"_s : u"كد كالا"_s, 90)
                              .with_field(centre ? u"center"_s : u"part"_s));
    }
    widgets::data_grid* grid = add_grid(1, u"ليست اطلاعات"_s, std::move(columns));
    std::vector<std::pair<QString, QString>> labels;
    // The buyers' screen gets no sum_quantity label, so show_current_totals finds a null pointer
    // for it and must not use it there.
    if (kind_ == scale_month_kind::person)
        labels = {{u"جمع مبلغ فروش"_s, u"sum_amount"_s}};
    else if (!sale)
        labels = {{u"جمع تعداد و مبلغ خريد"_s, u"sum_quantity"_s}, {QString(), u"sum_amount"_s}};
    else
        labels = {{u"جمع تعداد"_s, u"sum_quantity"_s}, {u"جمع مبلغ"_s, u"sum_amount"_s}};
    for (const auto& [caption, name] : labels) {
        auto* l = new QLabel(caption, page);
        auto* v = widgets::caption_label(page, name, u"0"_s);
        g->addWidget(l, row, 0);
        g->addWidget(v, row++, 1);
    }
    // The range check covers a grid that is unbound or asked about a row its source lacks. Values
    // are read through the bound field because several columns are named differently from their
    // fields.
    grid->set_row_look([grid, name_column](int r, const QString& column, widgets::cell_look& look) {
        if (!grid->bound() || r < 0 || r >= grid->source().record_count()) return;
        const QString field = grid->column(column).bound_field();
        if (column == name_column) look.text = grid->source().text_at(r, field).trimmed();
        // The prefix matches quantity and amount columns alike. A zero month is blanked on display
        // only; the source keeps its 0 for the totals and the chart.
        if (column.startsWith(u"month"_s) && grid->source().text_at(r, field).toDouble() == 0)
            look.text.clear();
    });
    connect(grid, &widgets::data_grid::row_column_changed, this, [this] { show_current_totals(); });
    auto* chart = new QPushButton(u"رسم نمودار"_s, page);
    chart->setObjectName(u"SSCommand3"_s);
    g->addWidget(chart, row++, 0);
    connect(chart, &QPushButton::clicked, this, [this] { guarded(this, u"SSCommand3"_s, [this] { draw_chart(); }); });
    clear_button()->hide();
    filters_above_tabs();
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        pattern_->setText(u"%"_s);
        // Filling an empty combo box selects its first entry, so the selection and the edit text
        // are cleared after addItems. Otherwise the first calculation would be limited to the
        // first class and group, as filters() reads the current text.
        for (auto [box, list] : {std::pair{tabag_, 15}, {group_, 16}}) {
            box->clear();
            box->addItems(coded_list(*st.conn, st.company, list));
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
        mix_->set_rows(part_mixes(*st.conn, st.company));
        mix_->setCurrentIndex(-1);
        if (widgets::lookup_combo* p = pickers_.value(u"collection_list_center"_s)) {
            p->set_rows(collections(*st.conn, st.company, false));
            p->setCurrentIndex(-1);
        }
        if (widgets::lookup_combo* p = pickers_.value(u"collection_list_projeh"_s)) {
            p->set_rows(collections(*st.conn, st.company, true));
            p->setCurrentIndex(-1);
        }
        // Ticking this box fires its handler, which calls show_half while rows_ is still empty;
        // the grid is therefore bound to an empty set until the run delivers its rows.
        if (halves()) boxes_.value(u"month_first"_s)->setChecked(true);
        // Comes last because it reads the pattern, lists and boxes set above.
        calculate();
    });
}

// A missing picker or blank text means no filter and gives an empty string. Text that matches no
// row is refused with an exception naming the control, so a mistyped name cannot pass as "no
// filter" and widen the result.
QString scale_month_screen::code_of(widgets::lookup_combo* p, const QString& name) const {
    if (!p || p->currentText().trimmed().isEmpty()) return {};
    if (p->position() < 0) throw refusal(invalid_text, name);
    return p->value().toString().trimmed();
}

// Gathers the controls into a plain value and can throw through code_of. The pattern is taken
// untrimmed, and on the sale kinds the four purchase codes come out empty because their pickers do
// not exist.
month_filters scale_month_screen::filters() const {
    month_filters f;
    if (kind_ == scale_month_kind::kharid_item) f.side = report_side::kharid;
    f.tabag = tabag_->currentText();
    f.group = group_->currentText();
    f.part_pattern = pattern_->text();
    f.mix = code_of(mix_, u"part_mix_list"_s);
    f.with_returns = boxes_.value(u"mby_pass"_s)->isChecked();
    f.only_returns = boxes_.value(u"mby_pass_only"_s)->isChecked();
    f.with_takhfif = boxes_.contains(u"with_takhfif"_s) && boxes_.value(u"with_takhfif"_s)->isChecked();
    f.center = code_of(pickers_.value(u"center_list"_s), u"center_list"_s);
    f.projeh = code_of(pickers_.value(u"projeh_list"_s), u"projeh_list"_s);
    f.center_group = code_of(pickers_.value(u"collection_list_center"_s), u"collection_list_center"_s);
    f.projeh_group = code_of(pickers_.value(u"collection_list_projeh"_s), u"collection_list_projeh"_s);
    return f;
}

// The filters are read here, before the query, so a refusal stops the run before it starts. The
// first function returned works only on captured copies and its connection; the second puts the
// rows into the screen.
report_frame::calc_job scale_month_screen::prepare_calc() {
    const month_filters f = filters();
    const int company = session().company;
    // Shared by both functions, so the rows outlive the query step and are still there when the
    // display step copies them.
    auto out = std::make_shared<db::row_set>();
    const month_key key = kind_ == scale_month_kind::center   ? month_key::center
                          : kind_ == scale_month_kind::person ? month_key::person
                                                              : month_key::part;
    return {[f, company, key, out](db::connection& c) { *out = scale_month_rows(c, company, f, key); },
            [this, out] {
                rows_ = *out;
                // Uses the half chosen last, so a new run does not throw the user back to the
                // first half-year.
                show_half(first_half_);
            }};
}

// Rebinds the grid from rows_ without a query and remembers the half for later runs. rows_ itself
// is left complete, which is what makes switching back and charting the full year possible.
void scale_month_screen::show_half(bool first) {
    first_half_ = first;
    widgets::data_grid* g = grid(1);
    if (!halves()) {
        g->bind(rows_);
        show_current_totals();
        return;
    }
    // The grid's month columns keep their names; the half's fields are copied into them.
    db::row_set shown = rows_;
    // For the second half each row is copied and months 7 to 12 are written over 1 to 6: with m =
    // 2, month2 takes month8 and month2_1 takes month8_1. The fields month7 to month12 and the
    // year sums stay in the copy unchanged, so the totals are the same in both halves.
    if (!first) {
        std::vector<QVector<QVariant>> rows;
        QStringList names = rows_.columns();
        for (int i = 0; i < rows_.record_count(); ++i) {
            QVector<QVariant> row = rows_.row_at(i);
            for (int m = 1; m <= 6; ++m) {
                row[rows_.column_index(u"month%1"_s.arg(m))] = rows_.value_at(i, u"month%1"_s.arg(m + 6));
                row[rows_.column_index(u"month%1_1"_s.arg(m))] = rows_.value_at(i, u"month%1_1"_s.arg(m + 6));
            }
            rows.push_back(std::move(row));
        }
        shown = db::row_set(names, std::move(rows));
    }
    for (int m = 1; m <= 6; ++m) g->set_caption(u"month%1"_s.arg(m), first ? first_names[m - 1] : second_names[m - 1]);
    g->bind(shown);
    show_current_totals();
}

// Shows the year totals of the current row, not of the whole grid, and not of the half on display.
// It runs after each bind and whenever the grid reports a change of row or column.
void scale_month_screen::show_current_totals() {
    widgets::data_grid* g = grid(1);
    auto* q = findChild<QLabel*>(u"sum_quantity"_s);
    auto* a = findChild<QLabel*>(u"sum_amount"_s);
    // Without rows the labels read "0" again; until the user picks a row (a run leaves none
    // chosen) they show the first row's.
    if (!g->bound() || g->source().record_count() == 0) {
        // The null check is for the buyers' screen, which has only the amount label.
        for (QLabel* l : {q, a})
            if (l) l->setText(u"0"_s);
        return;
    }
    // The empty case has returned above, so the upper bound is at least 0, as clamp requires. A
    // current row of -1 becomes 0, the first row.
    const int row = std::clamp(g->current_row(), 0, g->source().record_count() - 1);
    // With a single set of months sum_end is itself the amount. Otherwise sum_end is the quantity
    // and sum_end_1 the amount, for example 6.5 and 11,800.
    if (!halves()) {
        a->setText(report::format_value(g->source().value_at(row, u"sum_end"_s), u"###,##0.0#"_s));
        return;
    }
    q->setText(report::format_value(g->source().value_at(row, u"sum_end"_s), u"###,##0.0#"_s));
    a->setText(report::format_value(g->source().value_at(row, u"sum_end_1"_s), u"###,###"_s));
}

// Writes month names in row 0 and the amounts below them in row 1, columns 1 to 12, with the name
// in column 0. A list shorter than twelve gives 0 for the missing months. On failure the error
// text is stored only if the caller passed a place for it.
bool write_month_chart(const QString& path, const QString& title, const QString& name, const QStringList& amounts,
                       QString* error) {
    io::xlsx_writer book(path);
    book.write_text(1, 0, name);
    for (int m = 1; m <= 12; ++m) {
        book.write_text(0, m, m <= 6 ? first_names[m - 1] : second_names[m - 7]);
        book.write_number(1, m, amounts.value(m - 1).toDouble());
    }
    excel_add_chart(book, title, 0, 1, 1, 12);
    if (book.save()) return true;
    if (error) *error = book.error();
    return false;
}

// An empty path means there was no row to chart or the workbook could not be written, so nothing
// is opened. Otherwise the file goes to the program the desktop associates with it.
QString scale_month_screen::draw_chart() {
    const QString path = chart_workbook();
    if (!path.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return path;
}

QString scale_month_screen::chart_workbook() {
    widgets::data_grid* g = grid(1);
    if (!g->bound() || g->row_count() == 0) return {};
    // With no row chosen the first is charted, matching the row whose totals the labels show.
    const int r = std::max(0, g->current_row());
    if (r >= g->source().record_count()) return {};
    // The full year of the row, whichever half the grid shows.
    const bool person = kind_ == scale_month_kind::person;
    const QString key = person ? u"person"_s : kind_ == scale_month_kind::center ? u"center"_s : u"part"_s;
    // The row is found again in rows_ by its code, because in the second half the grid's copy has
    // months 1 to 6 overwritten. The first row with that code is taken.
    const QString code = g->source().text_at(r, key);
    int full = -1;
    for (int i = 0; i < rows_.record_count() && full < 0; ++i)
        if (rows_.text_at(i, key) == code) full = i;
    if (full < 0) return {};
    QStringList amounts;
    // The buyers' amounts are in month1 to month12, the other kinds' in month1_1 to month12_1.
    // Mixing them up would chart quantities for items and centres.
    for (int m = 1; m <= 12; ++m)
        amounts << rows_.text_at(full, person ? u"month%1"_s.arg(m) : u"month%1_1"_s.arg(m));
    const QString name = rows_.value_at(full, person ? u"person_name"_s : kind_ == scale_month_kind::center
                                                                             ? u"center_name"_s
                                                                             : u"name"_s)
                             .toString()
                             .trimmed();
    const QString title = kind_ == scale_month_kind::kharid_item ? u"مقايسه خريد ماهيانه"_s
                          : kind_ == scale_month_kind::center    ? u"مقايسه فروش ماهيانه مراكز"_s
                          : person                                ? u"مقايسه فروش ماهيانه اشخاص"_s
                                                                  : u"مقايسه فروش ماهيانه"_s;
    // One file per running program: two programs on one machine never write or remove each
    // other's workbook.
    const QString path =
        QDir::temp().filePath(objectName() + u"_chart_%1.xlsx"_s.arg(QCoreApplication::applicationPid()));
    QString error;
    // After a failed save the user is told and an empty path is returned, so draw_chart does not
    // try to open the file.
    if (!write_month_chart(path, title, name, amounts, &error)) {
        active_prompts().message(this, u"مشكلي وجود دارد  "_s);
        return {};
    }
    return path;
}

}  // namespace reports

// Makes the four screens available by name. The names must stay equal to those in names_of, since
// the layouts below refer to the screens by them too.
ZAVLIN_DESCRIBED(month_comparison) {
    using namespace reports;
    // Each factory holds its own copy of the kind and asks for the current session when the screen
    // is created, not at registration.
    for (const auto& [name, kind] : {std::pair{u"sale_scale_month"_s, scale_month_kind::sale_item},
                                     {u"kharid_scale_month"_s, scale_month_kind::kharid_item},
                                     {u"sale_scale_month_center"_s, scale_month_kind::center},
                                     {u"sale_scale_month_person"_s, scale_month_kind::person}})
        register_screen(name, [kind](QWidget* p) { return new scale_month_screen(current_session(), kind, p); });
    // Each half-year layout is picked by the screen's half-year box; the item code pattern prints
    // as typed.
    const QStringList first_months = {u"month1"_s, u"month2"_s, u"month3"_s, u"month4"_s, u"month5"_s, u"month6"_s};
    // These are the row set's own field names, which stay in the rows whichever half the grid
    // shows; the grid itself has no columns called month7 to month12.
    const QStringList second_months = {u"month7"_s, u"month8"_s, u"month9"_s, u"month10"_s, u"month11"_s, u"month12"_s};
    // Takes the layout by value and sets the flag on that copy before adding it, so no layout here
    // can miss it. A pattern typed as " P% " then prints with its blanks.
    auto monthly = [](grid_layout g) {
        g.pattern_as_typed = true;
        add_report_grid_layout(g);
    };
    monthly({u"SALE_scale_month_REP"_s, {}, 1, u"sale_scale_month"_s, {}, first_months, u"name"_s});
    monthly({u"SALE_scale_month1_REP"_s, {}, 1, u"sale_scale_month"_s, {}, second_months, u"name"_s});
    monthly({u"SALE_scale_month_CENTER_REP"_s, {}, 1, u"sale_scale_month_center"_s, {}, first_months, u"center_name"_s});
    monthly({u"SALE_scale_MONTH_CENTER1_REP"_s, {}, 1, u"sale_scale_month_center"_s, {}, second_months,
             u"center_name"_s});
    monthly({u"kharid_scale_month_REP"_s, {}, 1, u"kharid_scale_month"_s, {}, first_months, u"name"_s});
    monthly({u"kharid_scale_month1_REP"_s, {}, 1, u"kharid_scale_month"_s, {}, second_months, u"name"_s});
    // The buyers' layout prints amounts only: those of the first six months take their format
    // row by row, the other six print whole.
    monthly({u"SALE_scale_month_person_REP"_s, u"SALE_SCALE_MONTH_PERSON"_s, 1, u"sale_scale_month_person"_s, {},
             first_months, u"person_name"_s});
}
