/*
 * Builds a screen that sets approved purchase quantities and amounts against those bought up to a
 * date, one grid row per part. The constructor lays out the filter fields and the grid, then fills
 * the lists and opening values under a guard. A calculation copies the fields into a filter
 * record, runs the query on the connection it is given and binds the rows to grid 1. The
 * registration at the end makes the screen and its printed layout known under their keys.
 */
#include "reports/forecast_control_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/profit_printing.h"
#include "reports/report_lists.h"
#include "reports/report_period.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

widgets::grid_column col(const QString& name, const QString& caption, int width, const QString& format = {}) {
    widgets::grid_column c;
    c.name = name;
    c.caption = caption;
    c.width = width;
    c.format = format;
    c.locked = true;
    return c;
}

// True only for text that reads as a number equal to 0, such as "0" or "0.00". A null value gives
// an empty text, which does not parse, so it does not count as zero.
bool is_zero(const QVariant& v) {
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return ok && d == 0;
}

}  // namespace

forecast_control_screen::forecast_control_screen(session_state& s, QWidget* parent)
    : report_frame(s, u"kharid_bojeh_part"_s, u"كنترل ميزان خريد & خريد "_s, parent) {
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    date_ = new widgets::jalali_date_edit(page);
    date_->setObjectName(u"mdate2"_s);
    // Returning false marks the date as refused, after the message has been shown.
    date_->set_leave_check([this] {
        const QString message = jalali_date_error(date_->date_text());
        if (message.isEmpty()) return true;
        active_prompts().message(this, message);
        return false;
    });
    pattern_ = new QLineEdit(page);
    pattern_->setObjectName(u"mnum_part"_s);
    tabag_ = new QComboBox(page);
    tabag_->setObjectName(u"mtabag"_s);
    group_ = new QComboBox(page);
    group_->setObjectName(u"mgroup"_s);
    for (QComboBox* c : {tabag_, group_}) {
        c->setEditable(true);
        require_in_list(c, this, invalid_text);
    }
    center_ = new widgets::lookup_combo(page);
    center_->setObjectName(u"center_list"_s);
    projeh_ = new widgets::lookup_combo(page);
    projeh_->setObjectName(u"projeh_list"_s);
    int row = 0;
    // The first pair spells out its type so that the different widget pointers all become QWidget*
    // in one list. The label and its field share a row; the counter moves on only with the field.
    for (auto [caption, w] : {std::pair<QString, QWidget*>{u"تا تاريخ"_s, date_}, {u"كد كالا"_s, pattern_},
                              {u"طبقه كالا"_s, tabag_}, {u"گروه كالا"_s, group_}, {u"مركز"_s, center_},
                              {u"پروژه"_s, projeh_}}) {
        g->addWidget(new QLabel(caption, page), row, 0);
        g->addWidget(w, row++, 1);
    }
    const QString q = u"###,###.##"_s, a = u"###,###"_s;
    widgets::data_grid* grid1 = add_grid(
        1, u"ليست اطلاعات"_s,
        {col(u"mandeh_quantity"_s, u"تعداد مانده"_s, 110, q), col(u"quantity"_s, u"تعداد خريد شده"_s, 110, q),
         col(u"f_quantity"_s, u"مصوب تعداد خريد"_s, 110, q), col(u"name"_s, u"نام كالا"_s, 260),
         col(u"mandeh_amount"_s, u"مبلغ مانده"_s, 130, a), col(u"amount"_s, u"مبلغ خريد شده"_s, 130, a),
         col(u"f_amount"_s, u"مصوب مبلغ خريد"_s, 130, a), col(u"part"_s, u"کد کالا"_s, 110)});
    // A remainder or a bought amount not above 0 in red; zero figures empty.
    grid1->set_row_look([grid1](int r, const QString& column, widgets::cell_look& look) {
        // The look can be asked for before a calculation has bound any rows, or for a row outside
        // them, so both are ruled out before the source is read.
        if (!grid1->bound() || r < 0 || r >= grid1->source().record_count()) return;
        const QVariant v = grid1->source().value_at(r, column);
        if ((column == u"mandeh_quantity"_s || column == u"amount"_s) && v.toString().toDouble() <= 0)
            look.fore = QColor(255, 0, 0);
        static const QStringList figures = {u"mandeh_quantity"_s, u"quantity"_s, u"f_quantity"_s, u"amount"_s,
                                            u"f_amount"_s};
        if (figures.contains(column) && is_zero(v)) look.text.clear();
    });
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        pattern_->setText(u"%"_s);
        const document_dates d = first_and_last_dates(*st.conn, st.company, report_side::kharid);
        // An empty min_date means there is no first document to go by, so the field opens empty;
        // otherwise it opens at the last document's date, being the upper end of the period.
        date_->set_date_text(d.min_date.isEmpty() ? empty_jalali_date : d.max_date);
        for (auto [box, kind] : {std::pair{tabag_, 15}, {group_, 16}}) {
            box->addItems(coded_list(*st.conn, st.company, kind));
            // Adding entries to an empty combo box selects the first one, so the selection and the
            // edit text are reset to open with no choice made.
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
        for (auto [box, kind] : {std::pair{center_, u"list_center"_s}, {projeh_, u"list_projeh"_s}}) {
            bind_lookup(box, lists_, st, kind);
            box->setCurrentIndex(-1);
            require_in_list(box, this, {}, invalid_text);
        }
    });
    // No calculation at opening.
}

// Reads the fields as they stand. The date, pattern, tabag and group texts are taken as typed,
// while the two lookups give the value of the chosen entry. Throws a refusal for a lookup text
// that matches no entry.
forecast_control_filters forecast_control_screen::filters() const {
    forecast_control_filters f;
    f.date_to = date_->date_text();
    f.part_pattern = pattern_->text();
    f.tabag = tabag_->currentText();
    f.group = group_->currentText();
    for (auto [box, out, name] : {std::tuple{center_, &f.center, u"center_list"_s}, {projeh_, &f.projeh, u"projeh_list"_s}}) {
        // This must come before the position test: a blank box also stands at no entry, and here
        // blank means no filter, leaving the field at its default.
        if (box->currentText().trimmed().isEmpty()) continue;
        if (box->position() < 0) throw refusal(invalid_text, name);
        *out = box->value().toString().trimmed();
    }
    return f;
}

// The filters are read first, so a refusal stops the run before any query. The first function
// works only on copies and the connection, the second touches the grid; the shared row set carries
// the result between them and lives as long as either does.
report_frame::calc_job forecast_control_screen::prepare_calc() {
    const forecast_control_filters f = filters();
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[f, company, out](db::connection& c) { *out = forecast_against_purchases(c, company, f); },
            [this, out] { grid(1)->bind(*out); }};
}

void register_forecast_control_screens() {
    register_screen(u"kharid_bojeh_part"_s, [](QWidget* p) { return new forecast_control_screen(current_session(), p); });
    print_layouts::add({u"kharid_bojeh_part_rep"_s,
                        [](QWidget* w) { show_report_layout(w, u"kharid_bojeh_part_rep"_s, u"kharid_bojeh_part"_s); },
                        u"kharid_bojeh_part"_s, u"SSDBGrid1"_s});
}

}  // namespace reports
