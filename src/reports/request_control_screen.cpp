/*
 * Shows approved purchase requests against what was bought for them, filtered by period, person
 * and unit. The constructor builds the filter boxes and grid 1 and loads the default period and
 * the persons, while the units are read each time their list opens. A calculation copies the
 * filters, reads the rows through the connection it is handed and binds them to the grid; from
 * there a row's request can be opened or the list printed. Both the calculation and the printing
 * take their filters from filters().
 */
#include "reports/request_control_screen.h"

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <functional>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/print_layouts.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "purchase/kharid_invoice_queries.h"
#include "reports/profit_printing.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

// A drop-down that runs `before` each time its list opens.
class refreshed_combo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May be left unset; the list then opens as in a plain combo box.
    std::function<void()> before;
    void showPopup() override {
        // Has to run before the base call, so that the list opens with the refilled entries.
        if (before) before();
        QComboBox::showPopup();
    }
};

}  // namespace

request_control_screen::request_control_screen(session_state& s, QWidget* parent)
    : report_frame(s, u"kharid_moghayer"_s, u"گزارش مغايرت درخواست خريد با تعداد خريد شده & خريد"_s, parent) {
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    std::tie(date1_, date2_) = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    // The button is found by the object name it got along with the date range and takes this
    // screen's own name; without such a button nothing happens.
    if (QPushButton* copy = page->findChild<QPushButton*>(u"mdate1_to"_s)) copy->setObjectName(u"SSCommand2"_s);
    for (auto* d : {date1_, date2_})
        check_date_on_leave(d, this);
    person_ = new QComboBox(page);
    person_->setObjectName(u"person_list_vahead"_s);
    auto* units = new refreshed_combo(page);
    units->before = [this] { guarded(this, u"Mvahead"_s, [this] { refill_units(); }); };
    vahead_ = units;
    vahead_->setObjectName(u"Mvahead"_s);
    for (QComboBox* c : {person_, vahead_}) {
        c->setEditable(true);
        c->setMinimumWidth(200);
        require_in_list(c, this, invalid_text);
    }
    g->addWidget(new QLabel(u"درخواست كننده"_s, page), 1, 0);
    g->addWidget(person_, 1, 1, 1, 3);
    g->addWidget(new QLabel(u"واحد درخواست كننده"_s, page), 2, 0);
    g->addWidget(vahead_, 2, 1, 1, 3);
    g->setColumnStretch(4, 1);
    const QString q = u"###,###.##"_s;
    // The column names are also the field names of the bound rows: the row look reads `mandeh` and
    // open_request reads `serial` by name, so renaming one here means renaming it there.
    widgets::data_grid* grid1 = add_grid(
        1, QString(),
        {report_column(u"mandeh"_s, u"تعداد مانده"_s, 110, q), report_column(u"kharid"_s, u"تعداد خريد شده"_s, 110, q),
         report_column(u"quantity_ok"_s, u"تعداد درخواست"_s, 110, q), report_column(u"name"_s, u"نام كالا"_s, 300),
         report_column(u"number"_s, u"كد كالا"_s, 120), report_column(u"serial"_s, u"درخواست"_s, 90, u"###,###"_s)});
    // Bought beyond the approval: the whole row in red.
    grid1->set_row_look([grid1](int r, const QString&, widgets::cell_look& look) {
        // Before the first calculation nothing is bound, and a row index may lie outside the
        // records; such rows keep the normal look.
        if (!grid1->bound() || r < 0 || r >= grid1->source().record_count()) return;
        // A remainder of -2 turns the row red, while 0, a request bought exactly, does not.
        if (grid1->source().value_at(r, u"mandeh"_s).toDouble() < 0) look.fore = QColor(255, 0, 0);
    });
    auto* request = add_open_button(u"درخواست خريد"_s);
    request->setObjectName(u"m_request"_s);
    // Drops whatever was attached to the button's click when it was created, so that a click runs
    // open_request alone.
    disconnect(request, &QPushButton::clicked, nullptr, nullptr);
    connect(request, &QPushButton::clicked, this, [this] { guarded(this, u"m_request"_s, [this] { open_request(); }); });
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        // Without a connection the screen still opens, with its dates and person list left
        // unfilled.
        if (!st.conn) return;
        const auto [from, to] = approved_request_period(*st.conn, st.company);
        date1_->set_date_text(from);
        date2_->set_date_text(to);
        person_->addItems(request_persons(*st.conn, st.company));
        // Filling an empty combo box selects its first entry, which would silently filter by that
        // person; the box is reset to no choice and no text.
        person_->setCurrentIndex(-1);
        person_->setEditText(QString());
    });
    // No calculation at opening.
}

void request_control_screen::refill_units() {
    session_state& st = session();
    if (!st.conn) return;
    const QStringList units = coded_list(*st.conn, st.company, 22);
    // An empty result keeps the entries already in the list.
    if (units.isEmpty()) return;
    // clear() also empties the edit line and addItems selects the first unit, so the typed text is
    // saved here and put back at the end; opening the list leaves the filter as it was.
    const QString typed = vahead_->currentText();
    vahead_->clear();
    vahead_->addItems(units);
    vahead_->setCurrentIndex(-1);
    vahead_->setEditText(typed);
}

request_control_filters request_control_screen::filters() const {
    request_control_filters f;
    f.date1 = date1_->date_text();
    f.date2 = date2_->date_text();
    // The text counts, not the chosen index, and is trimmed so that a box holding only spaces
    // means no filter.
    f.person = person_->currentText().trimmed();
    f.vahead = vahead_->currentText().trimmed();
    return f;
}

report_frame::calc_job request_control_screen::prepare_calc() {
    const request_control_filters f = filters();
    const int company = session().company;
    // Carries the rows from the reading step to the showing step; both closures own it, so it
    // lives as long as either. The reading step holds copies of the filters and the company and
    // does not touch the screen.
    auto out = std::make_shared<db::row_set>();
    return {[f, company, out](db::connection& c) { *out = requests_against_purchases(c, company, f); },
            [this, out] { grid(1)->bind(*out); }};
}

bool request_control_screen::open_request() {
    widgets::data_grid* g = grid(1);
    if (g->row_count() == 0 || !session().has_right(u"MENU_KHARID_SANAD"_s)) return false;
    // With no current row the index is negative and the first row is taken; the row count check
    // above makes sure there is one.
    const int row = std::max(g->current_row(), 0);
    const qint64 serial = g->source().value_at(row, u"serial"_s).toLongLong();
    return open_report_screen(this, u"kharid_request_ok"_s, u"تاييد درخواست خريد"_s, serial);
}

void register_request_control_screen() {
    register_screen(u"kharid_moghayer"_s, [](QWidget* p) { return new request_control_screen(current_session(), p); });
    print_layouts::add({u"kharid_moghayer_REP"_s,
                        [](QWidget* w) {
                            auto* screen = qobject_cast<request_control_screen*>(w);
                            // The cast gives null for a widget of another type; that, or an empty
                            // grid, prints nothing.
                            if (!screen || screen->grid(1)->row_count() == 0) return;
                            guarded(screen, u"kharid_moghayer_REP"_s, [&] {
                                session_state& st = current_session();
                                const request_control_filters f = screen->filters();
                                profit_print_texts t;
                                t.from = f.date1;
                                t.to = f.date2;
                                t.title = u" گزارش "_s +
                                          (st.conn ? get_report_title(*st.conn, st.company, u"kharid_moghayer"_s) : QString());
                                // An empty filter is printed as "all persons" or "all units", so
                                // the heading states the scope instead of leaving a gap.
                                t.labels = {{u"Mperson"_s, f.person.isEmpty() ? u"كليه اشخاص"_s : f.person},
                                            {u"Mvahead"_s, f.vahead.isEmpty() ? u"كليه واحدها"_s : f.vahead}};
                                preview_printed(screen, u"kharid_moghayer_REP"_s,
                                                print_profit(u"kharid_moghayer_REP"_s, screen->grid(1)->source(), t, st));
                            });
                        },
                        u"kharid_moghayer"_s, u"SSDBGrid1"_s});
}

}  // namespace reports
