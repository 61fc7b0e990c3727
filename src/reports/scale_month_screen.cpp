/*
 * Builds the filters and grid of a monthly sales comparison, runs its query and shows six of the
 * twelve months at a time. prepare_calc packs the filters into a job whose show step stores the
 * whole year in rows_ and hands over to show_half. The half-year boxes reach show_half through
 * their toggled signals, so switching rebinds rows_ without reading again. The guarded load at the
 * end of the constructor fills the lists before it ticks the first half and calls calculate().
 */
#include "reports/scale_month_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/report/number_format.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/report_lists.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QStringList first_names = {u"فروردين"_s, u"ارديبهشت"_s, u"خرداد"_s, u"تير"_s, u"مرداد"_s, u"شهريور"_s};
const QStringList second_names = {u"مهر"_s, u"آبان"_s, u"آذر"_s, u"دي"_s, u"بهمن"_s, u"اسفند"_s};

// Builds the grid's columns and the lookup's alike, so all of them come out locked. Without a
// format argument the column's format is an empty string.
widgets::grid_column col(const QString& name, const QString& caption, int width, const QString& format = {}) {
    widgets::grid_column c;
    c.name = name;
    c.caption = caption;
    c.width = width;
    c.format = format;
    c.locked = true;
    return c;
}

}  // namespace

scale_month_screen::scale_month_screen(session_state& s, QWidget* parent)
    : report_frame(s, u"sale_scale_month"_s, u"مقايسه فروش ماهيانه & فروش "_s, parent) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    int row = 0;
    // Puts a caption and its widget on the next filter row. The caption's object name is derived
    // from the widget's, so setObjectName must come before this call; row is captured by reference
    // and moves on with each field.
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
    mix_->set_columns({col(u"serial"_s, QString(), 60), col(u"name"_s, u"نام مجموع كالا"_s, 200)});
    mix_->set_display_column(u"name"_s);
    mix_->set_value_column(u"serial"_s);
    mix_->setMinimumWidth(220);
    require_in_list(mix_, this, {}, invalid_text);
    field(u"مجموع كالا"_s, mix_);
    // k places the boxes two to a line: the fourth (k = 3) lands in row 1, column 1.
    int k = 0;
    auto* checks = new QGridLayout;
    for (const auto& [name, caption] :
         {std::pair{u"mby_pass"_s, u" با مرجوعي"_s}, {u"mby_pass_only"_s, u"فقط مرجوعي"_s},
          {u"with_takhfif"_s, u"با مبلغ تخفيف"_s}, {u"month_first"_s, u"شش ماهه اول"_s},
          {u"month_second"_s, u"شش ماهه دوم"_s}}) {
        auto* b = new QCheckBox(caption, page);
        b->setObjectName(name);
        boxes_.insert(name, b);
        checks->addWidget(b, k / 2, k % 2);
        ++k;
    }
    g->addLayout(checks, row++, 0, 1, 2);
    // Exactly one half-year is ticked; switching shows the other half without a query.
    connect(boxes_.value(u"month_first"_s), &QCheckBox::toggled, this, [this](bool on) {
        // Each box sets the other to its opposite. setChecked emits toggled only on a real change,
        // so the exchange stops once both agree.
        boxes_.value(u"month_second"_s)->setChecked(!on);
        show_half(on);
    });
    // Only flips the other box: show_half is called from that box's handler, so one switch rebinds
    // the grid once.
    connect(boxes_.value(u"month_second"_s), &QCheckBox::toggled, this,
            [this](bool on) { boxes_.value(u"month_first"_s)->setChecked(!on); });

    std::vector<widgets::grid_column> columns;
    // Months are pushed from 6 down to 1, so month6 is the first column of the grid. The
    // quantities monthN and the amounts monthN_1 must keep these names, because show_half and the
    // row look find them by name.
    for (int m = 6; m >= 1; --m) columns.push_back(col(u"month%1"_s.arg(m), first_names[m - 1], 80, u"###,###.##"_s));
    columns.push_back(col(u"name"_s, u"نام كالا"_s, 180));
    for (int m = 6; m >= 1; --m) columns.push_back(col(u"month%1_1"_s.arg(m), u"مبلغ"_s, 100, u"###,###"_s));
    columns.push_back(col(u"part"_s, u"كد كالا"_s, 90));
    widgets::data_grid* grid = add_grid(1, u"ليست اطلاعات"_s, std::move(columns));
    for (const auto& [caption, name] : {std::pair{u"جمع تعداد"_s, u"sum_quantity"_s}, {u"جمع مبلغ"_s, u"sum_amount"_s}}) {
        auto* l = new QLabel(caption, page);
        auto* v = new QLabel(u"0"_s, page);
        v->setObjectName(name);
        g->addWidget(l, row, 0);
        g->addWidget(v, row++, 1);
    }
    grid->set_row_look([grid](int r, const QString& column, widgets::cell_look& look) {
        if (!grid->bound() || r < 0 || r >= grid->source().record_count()) return;
        if (column.startsWith(u"month"_s) && grid->source().value_at(r, column).toString().toDouble() == 0)
            look.text.clear();
    });
    connect(grid, &widgets::data_grid::row_column_changed, this, [this] { show_current_totals(); });
    clear_button()->hide();
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        pattern_->setText(u"%"_s);
        for (auto [box, kind] : {std::pair{tabag_, 15}, {group_, 16}}) {
            box->clear();
            box->addItems(coded_list(*st.conn, st.company, kind));
            // Filling an empty combo box makes its first entry current; this and the cleared edit
            // text undo that, so the opening calculation is not narrowed to the first entry.
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
        mix_->set_rows(part_mixes(*st.conn, st.company));
        mix_->setCurrentIndex(-1);
        // The tick fires the toggled handler, which binds the still empty rows_ before calculate()
        // is called.
        boxes_.value(u"month_first"_s)->setChecked(true);
        calculate();
    });
}

// Collects the fields as they stand. A blank mix leaves f.mix at its default; text that matches no
// row of the list throws a refusal, so prepare_calc ends before it has built a job.
month_filters scale_month_screen::filters() const {
    month_filters f;
    f.tabag = tabag_->currentText();
    f.group = group_->currentText();
    f.part_pattern = pattern_->text();
    if (!mix_->currentText().trimmed().isEmpty()) {
        if (mix_->position() < 0) throw refusal(invalid_text, u"part_mix_list"_s);
        f.mix = mix_->value().toString();
    }
    f.with_returns = boxes_.value(u"mby_pass"_s)->isChecked();
    f.only_returns = boxes_.value(u"mby_pass_only"_s)->isChecked();
    f.with_takhfif = boxes_.value(u"with_takhfif"_s)->isChecked();
    return f;
}

// The filters and company are captured by value, so later edits to the fields don't reach a job
// already made. The shared row set carries the result from the query step to the show step, which
// reads first_half_ only then and so follows the half ticked at that moment.
report_frame::calc_job scale_month_screen::prepare_calc() {
    const month_filters f = filters();
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[f, company, out](db::connection& c) { *out = scale_month_by_item(c, company, f); },
            [this, out] {
                rows_ = *out;
                show_half(first_half_);
            }};
}

// For the second half a changed copy is bound: with m = 2, month2 takes month8 and month2_1 takes
// month8_1. rows_ itself is never altered, so the first half can be shown again from it.
void scale_month_screen::show_half(bool first) {
    first_half_ = first;
    widgets::data_grid* g = grid(1);
    // The grid's month columns keep their names; the half's fields are copied into them.
    db::row_set shown = rows_;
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
    // Only the quantity columns change caption: month2 reads ارديبهشت or آبان, while the amount
    // columns keep theirs.
    for (int m = 1; m <= 6; ++m) g->set_caption(u"month%1"_s.arg(m), first ? first_names[m - 1] : second_names[m - 1]);
    g->bind(shown);
    show_current_totals();
}

// The totals come from sum_end and sum_end_1, which show_half leaves alone, so a row shows the
// same totals in either half.
void scale_month_screen::show_current_totals() {
    widgets::data_grid* g = grid(1);
    auto* q = findChild<QLabel*>(u"sum_quantity"_s);
    auto* a = findChild<QLabel*>(u"sum_amount"_s);
    if (!g->bound() || g->current_row() < 0 || g->current_row() >= g->source().record_count()) return;
    q->setText(report::format_value(g->source().value_at(g->current_row(), u"sum_end"_s), u"###,##0.0#"_s));
    a->setText(report::format_value(g->source().value_at(g->current_row(), u"sum_end_1"_s), u"###,###"_s));
}

}  // namespace reports
