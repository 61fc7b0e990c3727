/*
 * Lists the invoices of the sales or purchase side with their accounting voucher and warehouse
 * slip numbers, filtered by date, by whether each was issued and by repeated invoices. Calculating
 * freezes the ticked filters, reads a first page with a total count, and binds it to the grid. The
 * grid then asks for the rest, each later read continuing from the last row held. The filter
 * shown, the rows read, the count and that last row are shared state and must move together.
 */
#include "accounting/sale_sanad_hasab.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "accounting/receivables_query.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "library/wait_cursor.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "reports/report_period.h"

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

using reports::report_column;

// Keeps just the final row, with its columns, as the place where the next read continues. An empty
// set is returned as it is, since there is no row at n - 1.
db::row_set last_row(const db::row_set& rows) {
    const int n = rows.record_count();
    return n == 0 ? rows : rows.with_rows({rows.row_at(n - 1)});
}

}  // namespace

sale_sanad_hasab::sale_sanad_hasab(session_state& s, QWidget* parent, bool purchase)
    : report_frame(s, purchase ? u"kharid_sanad_hasab"_s : u"sale_sanad_hasab"_s,
                   purchase ? u"ليست اسناد & خريد"_s : u"ليست اسناد & فروش"_s, parent),
      purchase_(purchase) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    std::tie(date1_, date2_) = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    // The button exists only once the date range has been added, so the renaming has to follow
    // that call.
    if (QPushButton* copy = findChild<QPushButton*>(u"mdate1_to"_s)) copy->setObjectName(u"SSCommand1"_s);
    auto box = [&](const QString& name, const QString& caption, int row, int column) {
        auto* b = widgets::check_box(page, name, caption);
        g->addWidget(b, row, column);
        return b;
    };
    // The names run opposite to the captions: `sanad_ok_` ticks invoices whose voucher is not
    // issued yet, `sanad_not_ok_` those already issued. The `haval` pair works the same way.
    sanad_ok_ = box(u"sanad_ok"_s, u"سند صادر نشده"_s, 1, 1);
    sanad_not_ok_ = box(u"sanad_not_ok"_s, u"سند صادر شده"_s, 1, 2);
    haval_ok_ = box(u"haval_ok"_s, purchase ? u"رسيد صادر نشده"_s : u"حواله صادر نشده"_s, 2, 1);
    haval_not_ok_ = box(u"haval_not_ok"_s, purchase ? u"رسيد صادر شده"_s : u"حواله صادر شده"_s, 2, 2);
    repeated_ = box(u"factor_repead"_s, u"فقط فاكتورهاي تكراري"_s, 3, 1);
    g->setColumnStretch(3, 1);
    // Each pair is a choice of one or none.
    auto exclusive = [this](QCheckBox* a, QCheckBox* b) {
        // `clicked` fires on the user's click and not on `setChecked`, so clearing the partner
        // does not call back. Clicking a ticked box again leaves both off.
        connect(a, &QCheckBox::clicked, this, [b](bool on) {
            if (on) b->setChecked(false);
        });
        connect(b, &QCheckBox::clicked, this, [a](bool on) {
            if (on) a->setChecked(false);
        });
    };
    exclusive(sanad_ok_, sanad_not_ok_);
    exclusive(haval_ok_, haval_not_ok_);
    for (auto* d : {date1_, date2_})
        check_date_on_leave(d, this);

    const QString amount = u"###,###"_s;
    widgets::data_grid* grid =
        add_grid(1, u"ليست اسناد"_s,
                 {report_column(purchase ? u"sum_amount"_s : u"sum_amount_f"_s, u"جمع فاكتور"_s, 110, amount),
                  report_column(u"hasab"_s, u"سند حسابداري"_s, 90),
                  report_column(u"sanad_stock"_s, purchase ? u"رسيد انبار"_s : u"حواله انبار"_s, 90),
                  report_column(u"person_name"_s, purchase ? u"فروشنده"_s : u"خريدار"_s, 240),
                  // The sales list's saved layouts name the warehouse column `sock_name`.
                  report_column(purchase ? u"stock_name"_s : u"sock_name"_s, u"انبار"_s, 140).with_field(u"stock_name"_s),
                  report_column(u"date"_s, u"تاريخ"_s, 90),
                  report_column(u"factor"_s, u"فاكتور"_s, 90), report_column(u"serial"_s, u"سريال"_s, 80)});
    // A voucher or slip number of 0 shows empty.
    grid->set_row_look([grid](int r, const QString& column, widgets::cell_look& look) {
        // The row is checked against the bound rows before its value is read. A null or
        // non-numeric value also converts to 0 and so shows empty too.
        if ((column == u"hasab"_s || column == u"sanad_stock"_s) && grid->bound() && r >= 0 &&
            r < grid->source().record_count() && grid->source().value_at(r, column).toLongLong() == 0)
            look.text = QString();
    });
    add_open_button(purchase ? u"فاكتور خريد"_s : u"فاكتور فروش"_s,
                    purchase ? widgets::list_picture{} : widgets::list_picture{"ImageList1", 12});
    clear_button()->hide();
    // The filters stand above the list, with no tab strip.
    filters_above_tabs();
    guarded(this, u"load"_s, [this, &s] {
        load_layouts();
        const reports::report_side side = purchase_ ? reports::report_side::kharid : reports::report_side::sale;
        const reports::report_period p = reports::default_period(reports::first_and_last_dates(*s.conn, s.company, side),
                                                                 reports::read_date_report(*s.conn, s.company, side));
        // With no date to propose, the field gets the blank date pattern instead of an empty
        // string.
        date1_->set_date_text(p.from.isEmpty() ? u"    /  /  "_s : p.from);
        date2_->set_date_text(p.to.isEmpty() ? u"    /  /  "_s : p.to);
    });
}

reports::report_frame::calc_job sale_sanad_hasab::prepare_calc() {
    posting_control_filter f;
    f.purchase = purchase_;
    f.date1 = date1_->date_text();
    f.date2 = date2_->date_text();
    f.repeated = repeated_->isChecked();
    // With neither box of a pair ticked, the field keeps its default.
    if (sanad_ok_->isChecked()) f.posted = false;
    if (sanad_not_ok_->isChecked()) f.posted = true;
    if (haval_ok_->isChecked()) f.issued = false;
    if (haval_not_ok_->isChecked()) f.issued = true;
    const int company = session().company;
    auto out = std::make_shared<posting_control_page>();
    // The query step holds copies and the shared page but no widget; the second step alone touches
    // the screen.
    return {[f, company, out](db::connection& c) { *out = posting_control_first_page(c, company, f); },
            [this, f, out] {
                // The filter is kept as it was run, so later pages match the list even if the
                // boxes have changed since.
                shown_ = f;
                read_ = out->rows.record_count();
                // The count never falls below the rows in hand.
                count_ = std::max(out->count, read_);
                // Must come before the bind, which moves the rows away.
                last_ = last_row(out->rows);
                grid(1)->bind(std::move(out->rows));
                offer_rest();
            }};
}

void sale_sanad_hasab::read_more(int rows) {
    if (!shown_ || read_ >= count_) return;
    const wait_cursor busy(rows != 0);
    session_state& s = session();
    const int wanted = widgets::rest_rows(rows, posting_control_page_rows, int(count_ - read_));
    const db::row_set more = posting_control_after(*s.conn, s.company, *shown_, last_, int(read_), wanted);
    // Fewer rows than counted: some went since, and the list ends here.
    read_ = more.record_count() < wanted ? count_ : read_ + more.record_count();
    if (more.record_count() > 0) last_ = last_row(more);
    grid(1)->append_bound(more);
    offer_rest();
}

// Run after every change of `read_` or `count_`: it sets the grid's fetch callback while rows
// remain and removes it once all are read.
void sale_sanad_hasab::offer_rest() {
    if (shown_ && read_ < count_)
        grid(1)->set_fetch_rest([this](int rows) { guarded(this, u"SSDBGrid1"_s, [this, rows] { read_more(rows); }); },
                                int(count_));
    else
        grid(1)->set_fetch_rest(nullptr);
}

}  // namespace accounting
