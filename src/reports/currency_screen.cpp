/*
 * Builds the currency breakdown screens from one table, whose rows pair a key with a side and give
 * the names, captions and printed layout. Registration walks that table, and opening a screen
 * looks its row up again by the same pair. The constructor lays out filters, grid and totals for
 * the pair, then loads the period and the currency list. A calculation copies the controls, runs
 * the query in one step and fills the grid and totals in a second, the two steps sharing a single
 * result object.
 */
#include "reports/currency_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/print_layouts.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/profit_printing.h"
#include "reports/report_lists.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

struct member {
    currency_key key;
    report_side side;
    const char16_t* screen;
    const char16_t* caption;
    const char16_t* layout;  // empty: none
    // Kept apart from the layout name because it can't be derived by dropping "_REP":
    // SALE_PERSON_dollar_REP goes with SALE_PERSON_DOLLAR, which differs in case.
    const char16_t* title;   // the layout's title key
};

// Built on the first call and unchanged afterwards, so the references that member_of returns stay
// valid for the whole run.
const std::vector<member>& members() {
    static const std::vector<member> m = {
        {currency_key::part, report_side::sale, u"sale_part_dollar", u"گزارش فروش ارزي بريز كالاها & فروش",
         u"SALE_part_dollar_REP", u"SALE_part_dollar"},
        {currency_key::header_center, report_side::sale, u"sale_center_dollar", u"گزارش فروش ارزي مراكز فروش & فروش",
         u"SALE_CENTER_dollar_REP", u"SALE_CENTER_dollar"},
        {currency_key::person, report_side::sale, u"sale_person_dollar", u"گزارش فروش ارزي بريز خريداران & فروش",
         u"SALE_PERSON_dollar_REP", u"SALE_PERSON_DOLLAR"},
        {currency_key::part, report_side::kharid, u"kharid_part_dollar", u"گزارش خريد ارزي بريز كالاها & خريد",
         u"kharid_part_dollar_REP", u"kharid_part_dollar"},
        {currency_key::line_center, report_side::kharid, u"kharid_center_dollar", u"گزارش خريد ارزي براي مراكز & خريد",
         u"", u""},
        {currency_key::projeh, report_side::kharid, u"kharid_projeh_dollar", u"گزارش خريد ارزي براي پروژه ها & خريد",
         u"", u""},
        {currency_key::person, report_side::kharid, u"kharid_person_dollar", u"گزارش خريد ارزي بريز فروشندگان & خريد",
         u"kharid_PERSON_dollar_REP", u"kharid_PERSON_DOLLAR"},
    };
    return m;
}

// Throws for a pair without a row: header_center on the purchase side, line_center or projeh on
// the sale side. The constructor looks the pair up while initialising its base, so a wrong pair
// fails before any widget exists.
const member& member_of(currency_key key, report_side side) {
    for (const member& m : members())
        if (m.key == key && m.side == side) return m;
    throw std::invalid_argument("currency breakdown: no such screen");
}

}  // namespace

QString currency_screen::screen_name(currency_key key, report_side side) {
    return QString::fromUtf16(member_of(key, side).screen);
}

// Empty for the line_center and projeh screens, which have no printed layout.
QString currency_screen::layout_name(currency_key key, report_side side) {
    return QString::fromUtf16(member_of(key, side).layout);
}

currency_screen::currency_screen(session_state& s, currency_key key, report_side side, QWidget* parent)
    : report_frame(s, screen_name(key, side), QString::fromUtf16(member_of(key, side).caption), parent),
      key_(key),
      side_(side) {
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    for (widgets::jalali_date_edit* d : {d1, d2})
        check_date_on_leave(d, this);
    no_dollar_ = new QComboBox(page);
    no_dollar_->setObjectName(u"mNO_DOLLAR"_s);
    // Editable so that the box can stand blank, which the query takes as every currency kind.
    no_dollar_->setEditable(true);
    require_in_list(no_dollar_, this, invalid_text);
    g->addWidget(new QLabel(u"نوع ارز"_s, page), 1, 0);
    g->addWidget(no_dollar_, 1, 1);
    by_pass_ = new QCheckBox(u" با مرجوعي"_s, page);
    by_pass_->setObjectName(u"mby_pass"_s);
    by_pass_only_ = new QCheckBox(u"فقط مرجوعي"_s, page);
    by_pass_only_->setObjectName(u"mby_pass_only"_s);
    // Ticking one box unticks the other, while both may be off. The setChecked(false) fires the
    // other box's handler with on false, which does nothing, so the two can't chase each other.
    connect(by_pass_, &QCheckBox::toggled, this, [this](bool on) { if (on) by_pass_only_->setChecked(false); });
    connect(by_pass_only_, &QCheckBox::toggled, this, [this](bool on) { if (on) by_pass_->setChecked(false); });
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(by_pass_);
    boxes->addWidget(by_pass_only_);
    boxes->addStretch();
    g->addLayout(boxes, 2, 0, 1, -1);

    const bool sale = side == report_side::sale;
    // The column names are the field names of currency_result::rows, as are those added per key
    // below; a rename has to be made on both sides.
    std::vector<widgets::grid_column> columns = {
        report_column(u"amount"_s, sale ? u"مبلغ فروش ريالي"_s : u"مبلغ خريد ريالي"_s, 190, u"###,###"_s),
        report_column(u"dollar"_s, sale ? u"مبلغ فروش ارزي"_s : u"مبلغ خريد ارزي"_s, 190, u"###,###.##"_s),
        report_column(u"no_dollar"_s, u"نوع ارز"_s, 120)};
    // Both centre keys read the same two fields, center and center_name; only captions and code
    // width differ. A new key needs a case here, or its grid shows amounts without saying what
    // they belong to.
    switch (key) {
    case currency_key::part:
        columns.push_back(report_column(u"part_name"_s, u"نام كالا"_s, 420));
        columns.push_back(report_column(u"part"_s, u"كد كالا"_s, 200));
        break;
    case currency_key::header_center:
        columns.push_back(report_column(u"center_name"_s, u"نام مرکز فروش"_s, 420));
        columns.push_back(report_column(u"center"_s, u"کد مرکز فروش"_s, 130));
        break;
    case currency_key::line_center:
        columns.push_back(report_column(u"center_name"_s, u"نام مركز"_s, 420));
        columns.push_back(report_column(u"center"_s, u"كد مركز"_s, 140));
        break;
    case currency_key::projeh:
        columns.push_back(report_column(u"projeh_name"_s, u"نام پروژه"_s, 430));
        columns.push_back(report_column(u"projeh"_s, u"كد پروژه"_s, 130));
        break;
    case currency_key::person:
        columns.push_back(report_column(u"person_name"_s, sale ? u"نام خريدار"_s : u"نام فروشنده"_s, 430));
        columns.push_back(report_column(u"person"_s, sale ? u"كد خريدار"_s : u"كد فروشنده"_s, 130));
        break;
    }
    widgets::data_grid* grid1 = add_grid(1, u"ليست اطلاعات"_s, std::move(columns));
    // prepare_calc sets this total by name and repeats the same choice of spelling, so the two
    // must change together.
    add_total(grid1, u"amount"_s, key == currency_key::header_center ? u"SUM_AMOUNT"_s : u"sum_amount"_s);
    add_total(grid1, u"dollar"_s, u"sum_dollar"_s);

    // Runs last because it fills the date and currency boxes created above.
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        const report_period p = default_period(first_and_last_dates(*st.conn, st.company, side_),
                                               read_date_report(*st.conn, st.company, side_));
        date1_->set_date_text(p.from);
        date2_->set_date_text(p.to);
        no_dollar_->addItems(coded_list(*st.conn, st.company, 20));
        // Qt makes the first item current when items are added to an empty combo box. Without this
        // reset the screen would open limited to that one currency.
        no_dollar_->setCurrentIndex(-1);
        no_dollar_->setEditText(QString());
    });
    // The screen opens without a run.
}

currency_filters currency_screen::filters() const {
    currency_filters f;
    f.side = side_;
    f.from = date1_->date_text();
    f.to = date2_->date_text();
    f.no_dollar = no_dollar_->currentText();
    f.with_returns = by_pass_->isChecked();
    f.only_returns = by_pass_only_->isChecked();
    return f;
}

report_frame::calc_job currency_screen::prepare_calc() {
    const currency_filters f = filters();
    const int company = session().company;
    // A local copy, so that the query step captures the key by value instead of reaching it
    // through this.
    const currency_key key = key_;
    auto out = std::make_shared<currency_result>();
    // The query step holds only copies and the shared result, so it touches no widget, and later
    // edits to the filters don't affect a run already prepared. Widgets are written in the second
    // step alone.
    return {[f, company, key, out](db::connection& c) { *out = run_currency(c, company, key, f); },
            [this, out] {
                grid(1)->bind(out->rows);
                set_total(key_ == currency_key::header_center ? u"SUM_AMOUNT"_s : u"sum_amount"_s, out->sum_amount,
                          u"###,###"_s);
                // The 0 places force a digit on both sides of the point: 1234.5 reads 1,234.5.
                set_total(u"sum_dollar"_s, out->sum_dollar, u"###,##0.0#"_s);
            }};
}

void register_currency_screens() {
    for (const member& m : members()) {
        const currency_key key = m.key;
        const report_side side = m.side;
        register_screen(QString::fromUtf16(m.screen),
                        [key, side](QWidget* p) { return new currency_screen(current_session(), key, side, p); });
        const QString layout = QString::fromUtf16(m.layout), title = QString::fromUtf16(m.title);
        // Comes after register_screen, so a screen without a layout can still be opened and only
        // its print entry is left out.
        if (layout.isEmpty()) continue;
        print_layouts::add({layout, [layout, title](QWidget* w) { show_report_layout(w, layout, title); },
                            QString::fromUtf16(m.screen), u"SSDBGrid1"_s});
    }
}

}  // namespace reports
