/*
 * Builds the filter panel and the two grids of the customer request book, runs its query and shows
 * the outcome. The constructor creates the controls, then loads the saved layouts, the default
 * period and the agents. A calculation starts in prepare_calc, which copies the controls into
 * plain filters through filters() and code_of, and ends in show_result, which fills the grids and
 * the totals. Printing is declared outside the class and finds the controls by their object names,
 * so renaming a control in the constructor means renaming it there too.
 */
#include "reports/sale_book_request_screen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/print_layouts.h"
#include "library/report_setup_rules.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/book_printing.h"
#include "reports/report_lists.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Shared by require_in_list and code_of, so an entry that is not in a picker's list is answered
// with the same words wherever it is caught.
const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QString amount_format = u"###,###"_s;
const QString quantity_format = u"###,##0.0#"_s;

}  // namespace

sale_book_request_screen::sale_book_request_screen(session_state& s, QWidget* parent)
    : report_frame(s, u"sale_book_request"_s, u"دفتر درخواستهاي خريد مشتري & فروش"_s, parent) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    for (widgets::jalali_date_edit* d : {d1, d2})
        check_date_on_leave(d, this);
    // The caption is named after its control (person_list gives person_list_caption), so the
    // control's object name must be set before this is called.
    auto field = [&](const QString& caption, QWidget* w, int row) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(w->objectName() + u"_caption"_s);
        g->addWidget(l, row, 0);
        g->addWidget(w, row, 1);
    };
    part_ = new QLineEdit(page);
    part_->setObjectName(u"mpart"_s);
    field(u"كد كالا"_s, part_, 1);
    person_ = new widgets::lookup_combo(page);
    person_->setObjectName(u"person_list"_s);
    guarded(this, u"load"_s, [&] { bind_lookup(person_, lists_, session(), u"list_file_person"_s); });
    // Comes after the binding, so that no requester stays picked and the screen starts without
    // that filter.
    person_->setCurrentIndex(-1);
    require_in_list(person_, this, {}, invalid_text);
    field(u"درخواست كننده"_s, person_, 2);
    agent_ = new widgets::lookup_combo(page);
    agent_->setObjectName(u"person_sale_list"_s);
    // Only the columns are set here; the rows arrive in the guarded load at the end. The list
    // shows the name while its value is the serial, which is what code_of hands to the filters.
    agent_->set_columns({report_column(u"serial"_s, u"سريال"_s, 70), report_column(u"name"_s, u"نام شخص"_s, 200)});
    agent_->set_display_column(u"name"_s);
    agent_->set_value_column(u"serial"_s);
    agent_->setMinimumWidth(220);
    require_in_list(agent_, this, {}, invalid_text);
    field(u"نماينده فروش"_s, agent_, 3);
    done_ = new QCheckBox(u"پيش فاکتور شده"_s, page);
    done_->setObjectName(u"amal_done"_s);
    undone_ = new QCheckBox(u"پيش فاکتور نشده"_s, page);
    undone_->setObjectName(u"amal_undone"_s);
    // Ticking one box clears the other. The clearing emits toggled(false), which the other handler
    // ignores, so the two do not call each other in a loop and both may stay off.
    connect(done_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) undone_->setChecked(false);
    });
    connect(undone_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) done_->setChecked(false);
    });
    g->addWidget(done_, 4, 0);
    g->addWidget(undone_, 4, 1);

    const QString a = amount_format, q = quantity_format;
    widgets::data_grid* lines = add_grid(
        1, u"ليست اطلاعات"_s,
        {report_column(u"sum_mandeh"_s, u"مبلغ نهايي"_s, 100, a),
         report_column(u"sum_takhfif_row"_s, u"جمع تخفيف"_s, 90, a), report_column(u"amount"_s, u"مبلغ"_s, 100, a),
         report_column(u"fee"_s, u"في"_s, 90, q), report_column(u"quantity"_s, u"تعداد"_s, 80, a),
         report_column(u"part_name"_s, u"نام كالا"_s, 160), report_column(u"part"_s, u"كد كالا"_s, 80),
         report_column(u"person_name"_s, u"نام درخواست كننده"_s, 160),
         report_column(u"person_name_sale"_s, u"نام نماينده فروش"_s, 140), report_column(u"date"_s, u"تاريخ"_s, 80),
         report_column(u"serial"_s, u"سريال"_s, 60), report_column(u"radif"_s, u"رديف"_s, 40)});
    // The last argument names the label that show_result and clear_filters use later; it need not
    // equal the column name, as sum_takhfif_row with sum_takhfif shows.
    add_total(lines, u"sum_mandeh"_s, u"sum_mandeh"_s);
    add_total(lines, u"sum_takhfif_row"_s, u"sum_takhfif"_s);
    add_total(lines, u"amount"_s, u"sum_amount"_s);
    add_total(lines, u"fee"_s, u"sum_fee"_s);
    add_total(lines, u"quantity"_s, u"sum_quantity"_s);
    add_grid(2, u"بريز کالا "_s,
             {report_column(u"takhfif"_s, u"مبلغ تخفيف"_s, 90, a), report_column(u"amount"_s, u"مبلغ"_s, 110, a),
              report_column(u"fee"_s, u"في"_s, 90, q), report_column(u"quantity"_s, u"تعداد"_s, 90, q),
              report_column(u"part_name"_s, u"نام كالا"_s, 200), report_column(u"part"_s, u"كد كالا"_s, 90)});
    // Runs last because the layouts, dates and agent rows need the grids and controls built above.
    guarded(this, u"load"_s, [this] {
        load_layouts();
        set_default_period();
        agent_->set_rows(agents(*session().conn, session().company, report_side::sale));
        agent_->setCurrentIndex(-1);
    });
}

void sale_book_request_screen::set_default_period() {
    const auto [from, to] = request_dates(*session().conn, session().company);
    date1_->set_date_text(from);
    date2_->set_date_text(to);
}

// A blank picker is answered first and gives an empty code, meaning no filter. A text that matches
// no row has a negative position and is refused under the picker's object name, so a mistyped name
// cannot silently widen the book.
QString sale_book_request_screen::code_of(widgets::lookup_combo* p) const {
    if (p->currentText().trimmed().isEmpty()) return {};
    if (p->position() < 0) throw refusal(invalid_text, p->objectName());
    return p->value().toString().trimmed();
}

request_book_filters sale_book_request_screen::filters() const {
    request_book_filters f;
    f.date_from = date1_->date_text();
    f.date_to = date2_->date_text();
    f.part = part_->text();
    f.person = code_of(person_);
    f.person_sale = code_of(agent_);
    f.with_proforma = done_->isChecked();
    f.without_proforma = undone_->isChecked();
    return f;
}

// The controls are read here, before the job exists, so a refusal from code_of prevents the run.
// The first function works only on copied filters and the connection it is given; the second
// touches the screen. Both hold `out`, which keeps the result alive between them.
report_frame::calc_job sale_book_request_screen::prepare_calc() {
    const request_book_filters f = filters();
    const int company = session().company;
    auto out = std::make_shared<request_book_result>();
    return {[f, company, out](db::connection& c) { *out = run_request_book(c, company, f); },
            [this, out] { show_result(out); }};
}

void sale_book_request_screen::show_result(std::shared_ptr<request_book_result> r) {
    result_ = std::move(r);
    grid(1)->bind(result_->lines);
    grid(2)->bind(result_->items);
    set_total(u"sum_mandeh"_s, result_->mandeh, amount_format);
    set_total(u"sum_takhfif"_s, result_->takhfif, amount_format);
    set_total(u"sum_amount"_s, result_->amount, amount_format);
    set_total(u"sum_fee"_s, result_->fee, amount_format);
    set_total(u"sum_quantity"_s, result_->quantity, amount_format);
}

void sale_book_request_screen::clear_filters() {
    done_->setChecked(false);
    undone_->setChecked(false);
    for (widgets::lookup_combo* c : {person_, agent_}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    part_->clear();
    set_default_period();
    // Empty grids also disable printing, since the print command returns when its grid has no
    // rows.
    for (int k = 1; k <= 2; ++k) grid(k)->bind(db::row_set());
    for (const QString& l : {u"sum_mandeh"_s, u"sum_takhfif"_s, u"sum_amount"_s, u"sum_fee"_s, u"sum_quantity"_s})
        total_label(l)->clear();
}

void declare_request_book_layouts() {
    for (const auto& [layout, grid] : {std::pair{u"sale_book_request_rep"_s, 1}, std::pair{u"sale_book_request2_REP"_s, 2}})
        print_layouts::add(layout, [layout, grid](QWidget* w) {
            // The cast gives null when the command comes from another kind of screen, and the next
            // line then leaves quietly.
            auto* screen = qobject_cast<sale_book_request_screen*>(w);
            if (!screen || !screen->grid(1) || screen->grid(1)->row_count() == 0) return;
            guarded(screen, layout, [&] {
                book_print_texts t;
                t.from = screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->date_text();
                t.to = screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->date_text();
                if (grid == 1) {
                    // The lines print under the company's title of the book and name the requester
                    // and the agent chosen; the item totals keep their own title and name neither.
                    session_state& s = screen->session();
                    // Without a connection the title is just the leading word.
                    t.title = u" گزارش "_s + (s.conn ? get_report_title(*s.conn, s.company, u"sale_book_request"_s) : QString());
                    t.person = screen->findChild<widgets::lookup_combo*>(u"person_list"_s)->currentText().trimmed();
                    t.agent = screen->findChild<widgets::lookup_combo*>(u"person_sale_list"_s)->currentText().trimmed();
                }
                printed_book p = print_book(layout, screen->grid(grid)->source(), t, screen->session());
                // A message does not end the printing: the preview opens after the notice.
                if (!p.message.isEmpty()) active_prompts().notice(screen, p.message);
                auto* preview = new report::report_preview(std::move(p.document));
                // The preview has no parent, so it must delete itself when closed.
                preview->setAttribute(Qt::WA_DeleteOnClose);
                preview->setObjectName(layout);
                show_form(preview);
            });
        });
}

}  // namespace reports
