// The customer request screen's lines: their totals, the proposed fees and discounts, adding and
// deleting lines and what a typed cell changes.

#include "sales/sale_request.h"
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <set>
#include "library/help_system.h"
#include "library/cartable_link.h"
#include "library/find_file.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/sale_price_queries.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/row_set.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "platform/widgets/text_format.h"
#include "reports/report_rights_store.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_proforma_store.h"
#include "sales/sale_request_parts.h"
#include "sales/sale_request_print.h"
#include "sales/sale_request_texts.h"
#include "sales/sale_request_view.h"
#include "sales/sale_sanad_pish.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_screen_cells.h"
#include "sales/sale_settings.h"
#include "salesmgmt/sale_announcement_queries.h"

namespace sales {

void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

using namespace Qt::StringLiterals;
using documents::document_column;
namespace texts = request_texts;

using screen_cells::n;
using screen_cells::plain;
using screen_cells::plain_money;
using screen_cells::shown_money;
using namespace request_parts;

}  // namespace

// Recomputes from what read_request finds on the screen at this moment and keeps the result in
// totals_, so the labels, the member and the returned value agree. It has to run again after lines
// change, as refresh_request_totals does once it has written the discounts.
request_totals sale_request_screen::calc_totals() {
    totals_ = calc_request_totals(read_request());
    set_total(n("sum_quantity"), widgets::format_number(totals_.sum_quantity.format(2, false), u"###,##0.0#"_s));
    set_total(n("sum_amount"), shown_money(totals_.sum_amount));
    set_total(n("sum_takhfif_s"), shown_money(totals_.sum_takhfif_s));
    set_total(n("sum_takhfif"), shown_money(totals_.sum_takhfif));
    set_total(n("sum_final"), shown_money(totals_.sum_final));
    // The grand total reads red below zero, blue otherwise.
    if (auto* l = findChild<QLabel*>(n("sum_final")))
        l->setStyleSheet(totals_.sum_final < core::money() ? u"color: red"_s : u"color: blue"_s);
    return totals_;
}

// Gathers what the fee and discount lookups need: marketer, customer and date from the header,
// item, quantity and amount from the row. An empty quantity or amount cell counts as 0, while text
// that is no number throws a refusal. The callers that ask for several lines build all their
// queries before writing, so one bad cell stops them with the grid unchanged.
sale_line_query sale_request_screen::line_query(int row) {
    sale_line_query q;
    q.agent = box("mperson_sale_code")->text().trimmed();
    q.customer = box("mperson_code")->text().trimmed();
    q.item = lines_->text(row, n("part")).trimmed();
    q.quantity = cell_quantity(lines_->text(row, n("quantity")));
    q.line_amount = cell_money(lines_->text(row, n("amount")));
    q.date = date_->date_text();
    return q;
}

// Unlike propose_discounts this asks no question and does not itself mark the request dirty. The
// totals come last so that they are taken from the discounts just written; they are also worked
// out when the grid is empty.
void sale_request_screen::refresh_request_totals() {
    // Every line with an item takes the company discount the announcements give it.
    if (lines_->row_count() > 0) {
        // The two lists run in parallel: the answer to asked[k] belongs to grid row rows[k]. With
        // items in rows 0 and 2 and none in row 1, rows is {0, 2} and discounts[1] goes to row 2,
        // so skipping a line must skip it in both.
        std::vector<sale_line_query> asked;
        std::vector<int> rows;
        for (int r = 0; r < lines_->row_count(); ++r) {
            if (lines_->text(r, n("part")).trimmed().isEmpty()) continue;
            asked.push_back(line_query(r));
            rows.push_back(r);
        }
        if (!asked.empty()) {
            const std::vector<core::money> discounts = lookup_discounts(*session().conn, session().company, asked);
            quietly([&] {
                // The comparison is on the cell's text, so "5000" is left alone for a discount of
                // 5000, while "5,000" or an empty cell facing 0 is written again.
                for (size_t k = 0; k < rows.size(); ++k)
                    if (lines_->text(rows[k], n("takhfif_s")).trimmed() != QString::number(discounts[k].rials()))
                        lines_->set_text(rows[k], n("takhfif_s"), plain_money(discounts[k]));
            });
        }
    }
    // The pass sets the figures and leaves the grand total's colour as the load gave it.
    auto* final = findChild<QLabel*>(n("sum_final"));
    // calc_totals sets the label's style each time it runs, so the style has to be read before
    // that call to be put back after it.
    const QString colour = final ? final->styleSheet() : QString();
    calc_totals();
    if (final) final->setStyleSheet(colour);
}

// Asks first, then fills the fee and amount of the lines that qualify. A "no" or an empty grid
// ends it with nothing changed.
void sale_request_screen::propose_fees() {
    if (!active_prompts().yes_no(this, u" فقط براي رديفهايي که في ندارند في دوباره محاسبه شده و درج ميگردد \n\n ايا شما"
                                       u" مطمئن هستيد ..... ادامه "_s) ||
        lines_->row_count() == 0)
        return;
    std::vector<sale_line_query> asked;
    std::vector<int> rows;
    for (int r = 0; r < lines_->row_count(); ++r) {
        if (lines_->text(r, n("part")).trimmed().isEmpty()) continue;
        // With fees unlocked, a line that already has a fee such as 1500 keeps it, and only an
        // empty or zero fee is filled. With fee_locked_ set, every line with an item gets the
        // announced fee, whatever its cell holds.
        if (!fee_locked_ && !cell_quantity(lines_->text(r, n("fee"))).is_zero()) continue;
        asked.push_back(line_query(r));
        rows.push_back(r);
    }
    const std::vector<core::quantity> fees = lookup_sale_prices(*session().conn, session().company, asked);
    quietly([&] {
        for (size_t k = 0; k < rows.size(); ++k) {
            const int r = rows[k];
            lines_->set_text(r, n("fee"), plain(fees[k]));
            // Quantity times fee, unrounded: the save rounds it.
            const core::quantity q = cell_quantity(lines_->text(r, n("quantity")));
            // Uses the looked-up fee itself and not the cell's text. A quantity of 2.5 at a fee of
            // 1000.5 gives 2501.25, whereas on_cell_changed puts a whole-rial amount in the same
            // cell.
            const core::quantity amount = screen_cells::unrounded_amount(q.units(), fees[k]);
            // A zero product leaves the cell empty, which cell_quantity and cell_money read back
            // as 0.
            lines_->set_text(r, n("amount"), amount.is_zero() ? QString() : amount.format(-1, false));
        }
    });
    lines_->set_current(0, n("part"));
    mark_dirty();
}

// Overwrites the company discount of every line with an item, including one typed by hand, after
// the clerk agrees. The other discount, `takhfif`, and the amount stay as they are.
void sale_request_screen::propose_discounts() {
    if (!active_prompts().yes_no(this, u" ستون تخفيفات شرکتي دوباره محاسبه شده و اطلاعات جديد درج ميگردد \n\n ايا شما"
                                       u" مطمئن هستيد ..... ادامه "_s) ||
        lines_->row_count() == 0)
        return;
    std::vector<sale_line_query> asked;
    std::vector<int> rows;
    for (int r = 0; r < lines_->row_count(); ++r) {
        if (lines_->text(r, n("part")).trimmed().isEmpty()) continue;
        asked.push_back(line_query(r));
        rows.push_back(r);
    }
    const std::vector<core::money> discounts = lookup_discounts(*session().conn, session().company, asked);
    quietly([&] {
        for (size_t k = 0; k < rows.size(); ++k) lines_->set_text(rows[k], n("takhfif_s"), plain_money(discounts[k]));
    });
    lines_->set_current(0, n("part"));
    mark_dirty();
}

void sale_request_screen::insert_line() {
    // A negative current row, as when no line is current, becomes 0, so the new line then goes in
    // at the top.
    lines_->insert_row(std::max(0, lines_->current_row()));
    mark_dirty();
}

void sale_request_screen::delete_lines() {
    // The request becomes dirty only when remove_chosen_rows reports true.
    if (documents::remove_chosen_rows(this, lines_)) mark_dirty();
}

// Fills a cell as the clerk enters it: the fee column when the fee is locked, empty or zero, and
// the company discount column whenever it is visible. Rows out of range or without an item are
// left alone, since there is nothing to look up for them.
void sale_request_screen::on_current_moved() {
    const int row = lines_->current_row();
    if (row < 0 || row >= lines_->row_count() || lines_->text(row, n("part")).trimmed().isEmpty()) return;
    const QString column = lines_->current_column();
    if (column == u"fee"_s) {
        if (!fee_locked_ && !cell_quantity(lines_->text(row, n("fee"))).is_zero()) return;
        const core::quantity fee = lookup_sale_price(*session().conn, session().company, line_query(row));
        quietly([&] {
            lines_->set_text(row, n("fee"), plain(fee));
            // The amount is taken from the quantity rounded to two places, but the rounded figure
            // is not written back here; on_cell_changed does that when a cell is edited.
            const core::quantity quantity = round_places(cell_quantity(lines_->text(row, n("quantity"))), 2);
            const auto amount = request_line_amount(quantity, cell_quantity(lines_->text(row, n("fee"))), false);
            lines_->set_text(row, n("amount"), amount ? plain_money(*amount) : QString());
        });
    } else if (column == u"takhfif_s"_s && lines_->column(n("takhfif_s")).visible) {
        // Entering the cell replaces whatever discount it holds with the announced one.
        const core::money discount = lookup_discount(*session().conn, session().company, line_query(row));
        quietly([&] { lines_->set_text(row, n("takhfif_s"), plain_money(discount)); });
    }
}

// Works in a fixed order: the fee is proposed, cartons are turned into a quantity, and then the
// dependent cells are recalculated. The last step relies on the cells the first two have written.
void sale_request_screen::on_cell_changed(int row, const QString& column) {
    // Reads the grid on each call and keeps no copy, so a later t("fee") or t("quantity") sees
    // what was set a moment before.
    auto t = [&](const char* c) { return lines_->text(row, n(c)); };
    // A quantity typed on a line without a fee, or with the fee locked, proposes the announced fee.
    if (column == u"quantity" && (fee_locked_ || cell_quantity(t("fee")).is_zero()) && !t("part").trimmed().isEmpty()) {
        const core::quantity fee = lookup_sale_price(*session().conn, session().company, line_query(row));
        quietly([&] { lines_->set_text(row, n("fee"), plain(fee)); });
    }
    // Cartons of an item with a secondary-unit factor give the quantity; nothing else changes it.
    if (column == u"carton" && !cell_quantity(t("carton")).is_zero() && !t("part").trimmed().isEmpty()) {
        // Without a factor, or with a factor of 0, the handler ends here, so neither the quantity
        // nor the amount changes.
        const auto factor = item_zarib1(*session().conn, session().company, t("part").trimmed());
        const auto f = factor && *factor != 0 ? core::quantity::parse(QString::number(*factor, 'f', 6)) : std::nullopt;
        if (!f) return;
        // Both operands are scaled by quantity::one, so one scale is divided out again: 3 cartons
        // at a factor of 12.5 give 37.5. The 128-bit product keeps the doubly scaled value from
        // overflowing 64 bits before the division, which cuts off any remainder.
        const __int128 units = __int128(cell_quantity(t("carton")).units()) * f->units() / core::quantity::one;
        quietly([&] { lines_->set_text(row, n("quantity"), plain(core::quantity::from_units(qint64(units)))); });
    }
    quietly([&] {
        if (column == u"takhfif_s" || column == u"takhfif") {
            // The discount is worked out against the amount now in the line, and the typed text is
            // replaced by the result. This handler does not work it out again when the amount
            // changes later. A text that gives no discount is refused before any cell is rewritten
            // in this step.
            const auto d = request_discount(t(column.toLatin1().constData()), cell_money(t("amount")));
            if (!d) throw refusal(u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s, n("SSDBGrid1"));
            lines_->set_text(row, column, plain_money(*d));
        }
        // Runs for a change in any column, so the stored quantity never keeps more than two
        // places: 2.344 becomes 2.34 even when another cell was edited.
        const core::quantity quantity = round_places(cell_quantity(t("quantity")), 2);
        lines_->set_text(row, n("quantity"), plain(quantity));
        // Amount and fee depend on each other, and the edited column decides the direction:
        // quantity, fee or cartons set the amount, a typed amount sets the fee. With a quantity of
        // zero there is nothing to divide by, so the fee stays.
        if (column == u"quantity" || column == u"fee" || column == u"carton") {
            const auto amount = request_line_amount(quantity, cell_quantity(t("fee")), true);
            lines_->set_text(row, n("amount"), amount ? plain_money(*amount) : QString());
        } else if (column == u"amount" && !quantity.is_zero()) {
            const auto fee = request_line_fee(cell_money(t("amount")), quantity);
            lines_->set_text(row, n("fee"), fee ? plain(*fee) : QString());
        }
    });
}

}  // namespace sales
