/*
 * Builds the filter page and result grid for item quantities in main and secondary units, of sales
 * or purchases by the side given. The constructor creates the inputs and the grid before it loads
 * the lists and starting values into them. A calculation copies the filters first and then works
 * in two steps that share one row set: the query fills it, and the grid is bound to it.
 */
#include "reports/part_unit_screen.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/report/number_format.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/book_input.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

}  // namespace

part_unit_screen::part_unit_screen(session_state& s, report_side side, QWidget* parent)
    : report_frame(s, side == report_side::sale ? u"sale_part_unit"_s : u"kharid_part_unit"_s,
                   side == report_side::sale ? u"گزارش فروش كالا با واحدهاي فرعي & فروش"_s
                                             : u"گزارش خريد كالا با واحدهاي فرعي & خريد"_s,
                   parent),
      side_(side) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    date_ = new widgets::jalali_date_edit(page);
    date_->setObjectName(u"mdate1"_s);
    checked_dates(this, {date_});
    int row = 0;
    // The order of the calls is the order on the page, as each moves the row on. A widget needs
    // its object name before it comes here, because the caption's is made from it: "mtabag" gives
    // "mtabag_caption".
    auto field = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(w->objectName() + u"_caption"_s);
        g->addWidget(l, row, 0);
        g->addWidget(w, row++, 1);
    };
    field(u"تا تاريخ"_s, date_);
    auto* stock = new widgets::lookup_combo(page);
    stock->setObjectName(u"stock_list"_s);
    pickers_.insert(u"stock_list"_s, stock);
    guarded(this, u"load"_s, [&] { bind_lookup(stock, lists_, session(), u"list_stock"_s); });
    stock->setCurrentIndex(-1);
    require_in_list(stock, this, {}, invalid_text);
    field(u"انبار"_s, stock);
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
    auto* mix = new widgets::lookup_combo(page);
    mix->setObjectName(u"part_mix_list"_s);
    mix->set_columns({report_column(u"serial"_s, QString(), 60), report_column(u"name"_s, u"نام مجموع كالا"_s, 200)});
    mix->set_display_column(u"name"_s);
    mix->set_value_column(u"serial"_s);
    mix->setMinimumWidth(220);
    pickers_.insert(u"part_mix_list"_s, mix);
    require_in_list(mix, this, {}, invalid_text);
    field(u"مجموع كالا"_s, mix);
    returns_ = new QCheckBox(u"با مرجوعي"_s, page);
    returns_->setObjectName(u"mby_pass"_s);
    g->addWidget(returns_, row++, 1);

    const QString q = u"###,###.##"_s;
    widgets::data_grid* grid =
        add_grid(1, u"ليست اطلاعات"_s,
                 {report_column(u"unit"_s, u"واحد اصلي"_s, 90), report_column(u"inv_unit"_s, u"تعداد"_s, 90, q),
                  report_column(u"unit1"_s, u"واحد 1"_s, 90), report_column(u"inv_unit1"_s, u"تعداد"_s, 90, q),
                  report_column(u"unit2"_s, u"واحد 2"_s, 90), report_column(u"inv_unit2"_s, u"تعداد"_s, 90, q),
                  report_column(u"part_name"_s, u"نام كالا"_s, 220), report_column(u"part"_s, u"كد كالا"_s, 90)});
    // A row with a negative quantity is drawn red with its quantities without sign; a zero
    // quantity shows empty.
    grid->set_row_look([grid, q](int r, const QString& column, widgets::cell_look& look) {
        const db::row_set& rows = grid->source();
        // A cell outside the bound rows keeps its default look.
        if (!grid->bound() || r < 0 || r >= rows.record_count()) return;
        static const QStringList figures = {u"inv_unit"_s, u"inv_unit1"_s, u"inv_unit2"_s};
        bool negative = false;
        // The sign is read from the text of all three quantities, whichever cell is being drawn,
        // so "-12" in one of them reddens the whole row, name and code included.
        for (const QString& f : figures) negative = negative || rows.value_at(r, f).toString().startsWith(u'-');
        if (negative) look.fore = QColor(255, 0, 0);
        if (!figures.contains(column)) return;
        const QString v = absolute_text(rows.value_at(r, column).toString());
        // The double serves only the test for zero, which an empty text passes too; the formatter
        // gets the text, "1250.5" for a stored "-1250.5".
        look.text = v.toDouble() == 0 ? QString() : report::format_value(QVariant(v), q);
    });
    clear_button()->hide();
    // Comes last because load() fills the inputs made above and finds the mix picker by the name
    // it was registered under.
    guarded(this, u"load"_s, [this] {
        load_layouts();
        load();
    });
}

void part_unit_screen::load() {
    session_state& s = session();
    pattern_->setText(u"%"_s);
    const document_dates d = first_and_last_dates(*s.conn, s.company, side_);
    // The earliest date only tells whether there are dates at all; the field gets the latest, so
    // that the report starts out reaching the last document, or a blank date mask.
    date_->set_date_text(d.min_date.isEmpty() ? u"    /  /  "_s : d.max_date);
    // Adding items to an empty combo box selects the first one, so index and text are cleared
    // afterwards; otherwise filters() would read that first class or group as chosen.
    auto fill = [&](QComboBox* c, const QStringList& items) {
        c->clear();
        c->addItems(items);
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    };
    fill(tabag_, coded_list(*s.conn, s.company, 15));
    fill(group_, coded_list(*s.conn, s.company, 16));
    widgets::lookup_combo* mix = pickers_.value(u"part_mix_list"_s);
    mix->set_rows(part_mixes(*s.conn, s.company));
    mix->setCurrentIndex(-1);
}

QString part_unit_screen::code_of(const QString& name) const {
    widgets::lookup_combo* p = pickers_.value(name);
    if (!p || p->currentText().trimmed().isEmpty()) return {};
    // A typed text that matches no row of the list is refused, since reading it as an empty code
    // would drop the filter unnoticed.
    if (p->position() < 0) throw refusal(invalid_text, name);
    return p->value().toString().trimmed();
}

turn_filters part_unit_screen::filters() const {
    turn_filters f;
    f.side = side_;
    f.date_to = date_->date_text();
    f.stock = code_of(u"stock_list"_s);
    f.tabag = tabag_->currentText();
    f.group = group_->currentText();
    f.part_pattern = pattern_->text();
    f.mix = code_of(u"part_mix_list"_s);
    return f;
}

bool part_unit_screen::with_returns() const { return returns_->isChecked(); }

// The widgets are read here, before the job exists, so a refusal from code_of stops the
// calculation before any query. The first step holds copies of its inputs and touches no widget;
// only the second uses the screen. Both hold the shared pointer, which keeps the rows alive
// between them.
report_frame::calc_job part_unit_screen::prepare_calc() {
    const turn_filters f = filters();
    const bool returns = with_returns();
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[f, returns, company, out](db::connection& c) { *out = run_part_units(c, company, f, returns); },
            [this, out] { grid(1)->bind(*out); }};
}

}  // namespace reports
