/*
 * Shows how much credit buyers have left over a period, narrows the list by index letter and
 * prints it. The constructor builds the grids, fills the dates and starts the first calculation.
 * prepare_calc splits that work: one function queries on the connection it is handed, the other
 * stores the result in rows_ and calculated_ and binds the grid. filter_letter works from those
 * two members, so they have to describe the same calculation. The printout is taken from the rows
 * bound to the grid, so a letter filter carries over to paper.
 */
#include "salesmgmt/credit_report_screen.h"

#include <QColor>
#include <QGridLayout>
#include <QPushButton>
#include <memory>

#include "library/report_layout_setup.h"
#include "library/jalali_calendar.h"
#include "library/print_fill.h"
#include "library/print_layouts.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "library/lookup_binding.h"
#include "platform/db/connection.h"
#include "platform/report/layout_store.h"
#include "platform/report/number_format.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/report_launcher.h"
#include "reports/report_period.h"
#include "salesmgmt/credit_report_queries.h"
#include "salesmgmt/screen_parts.h"

using namespace Qt::StringLiterals;

namespace salesmgmt {

namespace {

const QString amount_format = u"###,###"_s;
const QString layout_name = u"sale_hasab_ATABAR_rep"_s;

}  // namespace

buyer_credit_screen::buyer_credit_screen(session_state& s, QWidget* parent)
    : report_frame(s, u"sale_hasab_atabar"_s, u"گزارش اعتبار خريداران & فروش"_s, parent) {
    std::tie(date1_, date2_) = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    for (widgets::jalali_date_edit* d : {date1_, date2_})
        check_date_on_leave(d, this);
    widgets::data_grid* list = add_grid(1, u"ليست خريداران"_s,
                                        {reports::report_column(u"mandeh"_s, u"مانده اعتبار"_s, 120, amount_format),
                                         reports::report_column(u"credit"_s, u"مبلغ بدهي"_s, 120, amount_format),
                                         reports::report_column(u"atabar"_s, u"مبلغ اعتبار"_s, 120, amount_format),
                                         reports::report_column(u"person_name"_s, u"خريدار"_s, 260),
                                         reports::report_column(u"person"_s, u"كد خريدار"_s, 90)});
    // A buyer over the ceiling shows red, the credit left without its sign; zero shows empty.
    list->set_row_look([list](int r, const QString& column, widgets::cell_look& look) {
        const db::row_set& rows = list->source();
        if (r < 0 || r >= rows.record_count()) return;
        const QString left = rows.value_at(r, u"mandeh"_s).toString().trimmed();
        // The sign is read from `mandeh` whatever column is being drawn, so the whole row turns
        // red and not just one cell.
        if (left.startsWith(u'-')) look.fore = QColor(255, 0, 0);
        if (column == u"person_name"_s) look.text = rows.value_at(r, column).toString().trimmed();
        if (column != u"mandeh"_s && column != u"credit"_s && column != u"atabar"_s) return;
        QString v = rows.value_at(r, column).toString().trimmed();
        // With -2500000 the sign is dropped and 2500000 goes through the format, the red colour
        // alone telling that it was negative. A value of 0 gives an empty text.
        if (column == u"mandeh"_s && v.startsWith(u'-')) v.remove(0, 1);
        look.text = v.toDouble() == 0 ? QString() : report::format_value(QVariant(v), amount_format);
    });
    widgets::data_grid* letters = add_grid(3, QString(), {reports::report_column(u"letter"_s, QString(), 60)});
    // The opening writes no layout of its own for the letter list.
    letters->setProperty("layout saved only", true);
    fill_letter_grid(letters, 120, [this](const QString& l) { filter_letter(l); });
    auto* person = add_open_button(u"اشخاص"_s, {"ImageList1", 14});
    person->setObjectName(u"m_person"_s);
    // Removes whatever click connections add_open_button made, so that a click runs open_person
    // alone.
    disconnect(person, nullptr, nullptr, nullptr);
    connect(person, &QPushButton::clicked, this, [this] { guarded(this, u"m_person"_s, [this] { open_person(); }); });
    clear_button()->hide();
    // The fields and the letters stand above the list, in sight together; the list shows
    // without a tab.
    filters_above_tabs(1);
    guarded(this, u"load"_s, [this] {
        session_state& st = session();
        load_layouts();
        // clear_filters passes this setting on to default_period, so it has to be read first.
        date_report_ = reports::read_date_report(*st.conn, st.company, reports::report_side::sale);
        clear_filters();
    });
    // Comes after the dates are filled, because prepare_calc takes the period from the two date
    // boxes.
    calculate();
}

QString buyer_credit_screen::from() const { return date1_->date_text(); }
QString buyer_credit_screen::to() const { return date2_->date_text(); }

// Does not empty the dates: it puts back the default period, worked out from the first and last
// sales dates of the company and the date setting read on opening.
void buyer_credit_screen::clear_filters() {
    session_state& s = session();
    const reports::report_period p = reports::default_period(
        reports::first_and_last_dates(*s.conn, s.company, reports::report_side::sale), date_report_);
    date1_->set_date_text(p.from);
    date2_->set_date_text(p.to);
}

// The period and company are copied before the query starts, so editing the date boxes meanwhile
// cannot change what is read or what calculated_ records. The query function touches no widget or
// member; `out` carries its rows to the second function, and the shared pointer keeps them alive
// between the two.
reports::report_frame::calc_job buyer_credit_screen::prepare_calc() {
    const QString a = from(), b = to();
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[a, b, company, out](db::connection& c) { *out = buyer_credit_rows(c, company, a, b); },
            [this, out, a, b] {
                // Both members are set before the letter grid is touched, since filter_letter
                // reads them.
                rows_ = *out;
                calculated_ = {a, b};
                grid(1)->bind(rows_);
                // A new calculation shows every buyer again.
                grid(3)->set_current(0, u"letter"_s);
            }};
}

void buyer_credit_screen::filter_letter(const QString& letter) {
    // "همه" reads the buyers again over the period of the last calculation, so what others saved
    // since shows too.
    widgets::data_grid* list = grid(1);
    if (letter == u"همه"_s && calculated_) {
        session_state& s = session();
        // rows_ itself is replaced, so a letter picked afterwards filters the fresh rows.
        rows_ = buyer_credit_rows(*s.conn, s.company, calculated_->first, calculated_->second);
        list->bind(rows_);
    } else {
        // Filters from rows_ and not from the rows on the grid, so going from one letter to
        // another does not narrow an already narrowed list.
        list->bind(rows_with_letter(rows_, letter, true));
    }
    // The buyers left stand on their first.
    if (list->row_count() > 0) list->set_current(0, list->column_name(0));
}

QString buyer_credit_screen::open_person() {
    widgets::data_grid* g = grid(1);
    return reports::open_row_person(this, session(), *g, g->current_row());
}

report::report_document buyer_credit_document(buyer_credit_screen& screen, QString* message) {
    session_state& s = screen.session();
    report::loaded_layout loaded =
        load_print_layout(layout_name, s);
    if (message) *message = loaded.message;
    report::report_run run(std::move(loaded.design));
    run.layout_folder = s.layout_print_folder;
    // Printing moves through the records; a clone leaves the position in the grid's own rows
    // alone.
    db::row_set copy = screen.grid(1)->source().clone();
    copy.move_first();
    run.set_data(copy);
    const QString title = u" گزارش "_s + (s.conn ? get_report_title(*s.conn, s.company, u"sale_hasab_ATABAR"_s) : QString());
    const QString from = screen.from(), to = screen.to();
    // Captures the session, title and dates by reference, which holds because render runs before
    // this function returns.
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(u"Label11"_s).text = title;
        r.ctl(u"MDATE1"_s).text = from;
        r.ctl(u"MDATE2"_s).text = to;
    };
    run.hooks.fetch = [](report::report_run& r) { r.ctl(u"radif"_s).text = QString::number(r.record_number()); };
    run.hooks.format = fill_page_number;
    return run.render();
}

void register_buyer_credit_screen() {
    // The session is looked up when the screen is opened, not when it is registered.
    register_screen(u"sale_hasab_atabar"_s, [](QWidget* p) { return new buyer_credit_screen(current_session(), p); });
    print_layouts::add({layout_name,
                        [](QWidget* w) {
                            auto* screen = qobject_cast<buyer_credit_screen*>(w);
                            // Another kind of widget, or an empty list, gives no preview.
                            if (!screen || screen->grid(1)->row_count() == 0) return;
                            guarded(screen, layout_name, [&] {
                                QString message;
                                auto* preview = new report::report_preview(buyer_credit_document(*screen, &message));
                                if (!message.isEmpty()) active_prompts().notice(screen, message);
                                // The preview has no parent to delete it, so it deletes itself on
                                // closing.
                                preview->setAttribute(Qt::WA_DeleteOnClose);
                                preview->setObjectName(layout_name);
                                show_form(preview);
                            });
                        },
                        u"SALE_HASAB_ATABAR"_s, u"SSDBGrid1"_s});
}

}  // namespace salesmgmt
