/*
 * Lists purchase invoices with their outstanding amounts and stores the settlement marks set on
 * them. filters() gathers the choices, calculation() returns one function that reads the rows and
 * one that shows them, and write_marks() saves the marks against the filters of that calculation.
 * settlement_rows() turns each result into two parallel sets, the grid's texts and the work rows
 * used for printing and saving. Both sets must keep the same order, since marks are matched to
 * invoices by row number.
 */
#include "reports/described/purchase_settlement/kharid_hasab_money_ok_screen.h"

#include "library/print_layouts.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "reports/described_reports.h"
#include "reports/profit_printing.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Indexed by the position chosen in the sort list, so the order must match the sort captions in
// purchase_settlement(): position 0 sorts by serial, position 5 by sum_mandeh.
const QStringList sort_columns = {u"serial"_s, u"factor"_s, u"date"_s, u"stock"_s, u"person"_s, u"sum_mandeh"_s,
                                  u"sum_amount_f"_s};

// The grid columns named here are filled by position from settlement_rows(), so a column added or
// moved needs the same change there. Only the money column is editable; it holds the mark.
settlement_frame::design purchase_settlement() {
    const QString a = u"###,###"_s;
    return {u"kharid_hasab_money_ok"_s,
            u"تسويه فاكتورهاي خريد & خريد"_s,
            u"فروشنده"_s,
            {},
            true,
            {u"سريال"_s, u"فاكتور"_s, u"تاريخ"_s, u"انبار"_s, u"خريدار"_s, u"مبلغ مانده"_s, u"جمع فاكتور"_s},
            {report_edit_column(u"money"_s, u"تسويه فاكتور"_s, 80),
             report_column(u"money_check"_s, u"مبلغ مانده فاکتور"_s, 120, a),
             report_column(u"sum_amount"_s, u"جمع فاكتور"_s, 120, a),
             report_column(u"person_name"_s, u"فروشنده"_s, 220), report_column(u"date"_s, u"تاريخ فاكتور"_s, 90),
             report_column(u"factor"_s, u"فاكتور"_s, 80), report_column(u"serial"_s, u"سريال"_s, 80)}};
}

}  // namespace

kharid_hasab_money_ok_screen::kharid_hasab_money_ok_screen(session_state& s, QWidget* parent)
    : settlement_frame(s, purchase_settlement(), parent) {
    // A calculation refills the invoices in the columns as placed.
    keep_layouts_at_run();
    guarded(this, u"load"_s, [this] { names_on_f9(person_picker(), u"list_file_person"_s); });
}

settlement_filters kharid_hasab_money_ok_screen::filters() const {
    settlement_filters f;
    f.options.date_to = date_to();
    f.options.with_notes = with_sanad();
    f.person = person();
    f.money_ok = money_ok();
    f.serial_from = serial_from();
    f.serial_to = serial_to();
    // A position outside the list, such as -1 when nothing is chosen, falls back to serial, which
    // is also the order that allows reading by pages.
    f.sort = sort_columns.value(sort_index(), u"serial"_s);
    return f;
}

namespace {

// The list's rows as the settlement grid shows them and as its printed list takes them.
std::pair<std::vector<QStringList>, db::row_set> settlement_rows(const db::row_set& r) {
    auto v = [&](int i, const char* column) { return r.value_at(i, QString::fromLatin1(column)); };
    std::vector<QStringList> shown;
    std::vector<QVector<QVariant>> work;
    shown.reserve(size_t(r.record_count()));
    work.reserve(size_t(r.record_count()));
    for (int i = 0; i < r.record_count(); ++i) {
        // These texts follow the design's grid columns: mark, outstanding amount, invoice total,
        // seller, date, invoice number, serial.
        shown.push_back({v(i, "money_ok").toString(), v(i, "sum_mandeh").toString(), v(i, "sum_amount_f").toString(),
                         v(i, "person_name").toString(), v(i, "date").toString(), v(i, "factor").toString(),
                         v(i, "serial").toString()});
        const int ok = v(i, "money_ok").toInt();
        // The values follow the column names given below, and some names differ from their
        // content: amount takes the invoice total and check_number the outstanding amount, which
        // write_marks() reads back under that name. mok is the printed word for the mark: "بله"
        // for 1, empty for any other value.
        work.push_back({v(i, "serial"), v(i, "factor"), v(i, "date"), u""_s, v(i, "person_name"), QVariant(), u""_s,
                        v(i, "sum_amount_f"), v(i, "sum_mandeh"), ok, ok == 1 ? u"بله"_s : QString()});
    }
    return {std::move(shown), db::row_set({u"serial"_s, u"factor"_s, u"date"_s, u"stock"_s, u"person"_s,
                                           u"person_sale"_s, u"center"_s, u"amount"_s, u"check_number"_s, u"ok"_s,
                                           u"mok"_s},
                                          std::move(work))};
}

}  // namespace

report_frame::calc_job kharid_hasab_money_ok_screen::calculation(std::optional<db::connection_params> next) {
    // The filters and the company are copied now, so the reading function works on fixed values
    // and touches no control of the screen.
    const settlement_filters f = filters();
    const int company = session().company;
    // In serial order the list opens on its first page and reads the others as the grid asks
    // (the invoices of a page's serials, worked out with the calculation's figures); in any
    // other order it is read whole.
    const bool paged = f.sort == u"serial"_s;
    // Both functions hold these shared objects: the first fills them, the second reads them after
    // the first has run.
    auto out = std::make_shared<db::row_set>();
    auto pages = std::make_shared<unsettled_pages>();
    return {[f, company, next, out, pages, paged](db::connection& c) {
                std::unique_ptr<db::connection> other;
                // The second connection is opened only when parameters were passed and lasts for
                // this run; otherwise the calls below receive null.
                if (next) other = db::connection::open(*next);
                if (paged) {
                    *pages = settlement_pages(c, company, f, other.get());
                    *out = pages->rows(c, 0, unsettled_page_rows);
                } else {
                    *out = run_settlement(c, company, f, other.get());
                }
            },
            [this, f, out, pages, paged] {
                // Remembered for write_marks(), so that marks are saved under the filters that
                // produced the rows even if the controls have been changed since.
                calculated_ = f;
                auto [shown, work] = settlement_rows(*out);
                list_rest rest;
                // The grid gets a way to read more only if rows are left. If 500 are listed and
                // 100 were read, the other 400 are fetched on request; if the first page held them
                // all, rest stays empty.
                if (paged && pages->count() > out->record_count()) {
                    rest.whole = pages->count();
                    // The captured pointer keeps pages alive for as long as the grid may ask.
                    // Later pages are read over the session's own connection and pass through
                    // settlement_rows(), so they have the same shape as the first.
                    rest.read = [this, pages](int from, int count) {
                        return settlement_rows(pages->rows(*session().conn, from, count));
                    };
                }
                show_rows(shown, std::move(work), std::move(rest));
            }};
}

std::vector<qint64> kharid_hasab_money_ok_screen::write_marks(db::connection& c, int company, db::connection* next) {
    // The grid's rows are the calculation's rows in the same order, every one read before a save.
    const db::row_set& work = work_rows();
    // Each entry pairs the mark now in the grid with the one in the work row and the outstanding
    // amount, under the invoice's serial. The loop ends at the shorter of the two sets, so a row
    // without its counterpart is not saved.
    std::vector<settlement_mark> marks;
    for (int i = 0; i < grid(1)->row_count() && i < work.record_count(); ++i)
        marks.push_back({work.value_at(i, u"serial"_s).toLongLong(), mark(i), work.value_at(i, u"ok"_s).toInt(),
                         work.text_at(i, u"check_number"_s)});
    return save_settlement(c, company, rights_guard::of(session()), calculated_, marks, next);
}

}  // namespace reports

ZAVLIN_DESCRIBED(purchase_settlement) {
    using namespace reports;
    print_layouts::add({u"kharid_hasab_money_ok_REP"_s,
                        [](QWidget* w) {
                            auto* screen = qobject_cast<kharid_hasab_money_ok_screen*>(w);
                            // A window of another type, or a list without rows, prints nothing.
                            if (!screen || screen->work_rows().record_count() == 0) return;
                            guarded(screen, u"kharid_hasab_money_ok_REP"_s, [&] {
                                session_state& s = current_session();
                                profit_print_texts t;
                                // The list has a single closing date and no opening one, so both
                                // ends of the printed period take it.
                                t.from = t.to = screen->filters().options.date_to;
                                t.with_sanad = screen->filters().options.with_notes;
                                const QString title =
                                    s.conn ? get_report_title(*s.conn, s.company, u"kharid_hasab_money_ok"_s) : QString();
                                t.title = u" گزارش "_s + title;
                                printed_profit p = print_profit(u"kharid_hasab_money_ok_REP"_s, screen->work_rows(), t, s);
                                // Set on the finished document, apart from the heading in t.title
                                // that was passed into the printing.
                                p.document.title = u" گزارش چاپي "_s + title + u" & خريد "_s;
                                preview_printed(screen, u"kharid_hasab_money_ok_REP"_s, std::move(p));
                            });
                        },
                        u"kharid_hasab_money_ok"_s, u"SSDBGrid1"_s});
    register_screen(u"kharid_hasab_money_ok"_s,
                    [](QWidget* p) { return new kharid_hasab_money_ok_screen(current_session(), p); });
}
