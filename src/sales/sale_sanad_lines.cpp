// The invoice screen's lines grid and additions grid: their columns and drop-down lists, what a
// changed cell sets off, and the totals below them.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/key_filter_rules.h"
#include "library/line_description.h"
#include "library/lookup_binding.h"
#include "library/lookup_stamp_queries.h"
#include "library/sale_price_queries.h"
#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "masterdata/lists/list_queries.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/text_format.h"
#include "salesmgmt/sale_announcement_queries.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_proforma_grids.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sanad_line_rules.h"
#include "sales/sale_screen_cells.h"

namespace sales {

namespace {

using documents::document_column;
const QString msg_invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// A zero amount becomes empty text. compute_totals compares cells with this form, so a blank
// discount cell and a computed discount of 0 count as equal and cause no write.
QString plain_money(core::money m) {
    return m.rials() == 0 ? QString() : QString::number(m.rials());
}

}  // namespace

// Creates lines_, so it has to run before build_grid_lists, which attaches drop-downs to that
// grid. Three signals drive the rest of the screen's arithmetic: a finished cell edit goes to
// on_cell_changed, a move of the current cell to on_current_moved, and leaving the grid to
// compute_totals.
void sale_sanad::build_lines_grid(QWidget* page) {
    const QString q = QStringLiteral("###,###.##");
    const QString r = QStringLiteral("###,###");
    lines_ = make_grid(page, QStringLiteral("SSDBGrid1"), sale_invoice_lines().columns());
    // Keys as a character is typed: numbers in quantity, fee and amount, also "%" in discounts.
    auto number_key = [](QChar ch) { return number_key_allowed(ch.unicode()); };
    for (const char* c : {"quantity", "fee", "amount"}) lines_->set_key_filter(QString::fromLatin1(c), number_key);
    for (const char* c : {"takhfif", "takhfif_s"})
        lines_->set_key_filter(QString::fromLatin1(c), [number_key](QChar ch) { return number_key(ch) || ch == u'%'; });
    // Cells of 0 show empty.
    lines_->set_row_look([](int, const QString& column, widgets::cell_look& look) {
        // Quantity is not in the list, so a quantity of 0 stays visible.
        static const QStringList blank_zero{QStringLiteral("carton"), QStringLiteral("fee"), QStringLiteral("amount"),
                                            QStringLiteral("takhfif"), QStringLiteral("takhfif_s")};
        if (blank_zero.contains(column) && cell_micros(look.text) == 0) look.text.clear();
    });
    connect(lines_, &widgets::data_grid::after_column_update, this,
            [this](int row, const QString& column) { on_cell_changed(row, column); });
    connect(lines_, &widgets::data_grid::row_column_changed, this, [this](int, const QString&) { on_current_moved(); });
    connect(lines_, &widgets::data_grid::left, this, [this] { guarded(QStringLiteral("SSDBGrid1"), [this] { compute_totals(); }); });
}

// Both lines_ and additions_ have to exist before this runs. The kinds of additions are read once,
// here, while the price list is read again at each opening because it depends on the current
// line's item and on the customer and agent entered at that moment.
void sale_sanad::build_grid_lists() {
    db::connection& c = *session().conn;
    const int company = session().company;
    const sale_line_lists lists = attach_sale_line_lists(this, lines_, lookups_, session(), settings_.sale.sale_information);
    items_by_code_ = lists.items_by_code;
    items_by_name_ = lists.items_by_name;
    center_list_ = lists.center;
    projeh_list_ = lists.projeh;
    gharar_list_ = lists.gharar;
    // Typing in the centre and project lists of the lines moves to the first code holding the text.
    for (widgets::grid_drop_down* l : {center_list_, projeh_list_}) l->set_search_mode(widgets::lookup_combo::search_mode::contains);
    // An unlisted item code or name is refused by its cell without a message, the other cell of
    // the pair emptied; the message is for an item list that holds nothing at all.
    quiet_item_refusals(this, lines_, lists, false);

    // Lists that are read when they open: the item's expiry dates and its announced prices.
    expire_list_ = attach_expiry_list(this, lines_, session());
    fee_list_ = new widgets::grid_drop_down(this);
    fee_list_->setObjectName(QStringLiteral("fee_list"));
    fee_list_->set_columns({document_column(QStringLiteral("onvan"), QStringLiteral("عنوان"), {}, 160),
                            document_column(QStringLiteral("fee"), QStringLiteral("في"), QStringLiteral("###,###"), 100)});
    fee_list_->set_value_column(QStringLiteral("fee"));
    // The value 1 is what line_rules_context treats as a locked fee, so in that case the column
    // gets no price list to pick from.
    if (settings_.sale.fee_edit_sale != 1) lines_->attach_drop_down(QStringLiteral("fee"), fee_list_);
    connect(fee_list_, &widgets::grid_drop_down::opened, this, [this] {
        guarded(QStringLiteral("fee_list"), [this] {
            const int row = lines_->current_row();
            // With no current row the list keeps the rows of its previous opening.
            if (row < 0) return;
            std::vector<QVector<QVariant>> rows;
            for (const auto& f : salesmgmt::fee_list(*session().conn, session().company, lines_->text(row, QStringLiteral("part")),
                                                     box("mperson_code")->text(), box("mperson_code_sale")->text()))
                rows.push_back({f.onvan, f.fee.format(2, false)});
            // Without an announcement one empty row, which leaves the fee empty when picked.
            if (rows.empty()) rows.push_back({QString(), QString()});
            fee_list_->set_rows(db::row_set({QStringLiteral("onvan"), QStringLiteral("fee")}, rows));
        });
    });
    const characteristic_lists characteristics = attach_characteristic_lists(this, lines_, session(), false, true);
    dish_list_ = characteristics.dish;
    dish_serial_list_ = characteristics.dish_serial;
    attach_currency_list(this, lines_, session());

    // The additions grid: the company's additions and deductions by name.
    additions_list_ = new widgets::grid_drop_down(this);
    additions_list_->setObjectName(QStringLiteral("SSDBDropDown3"));
    // Each entry with its fixed amount, percentage and flags, as the list shows them.
    std::vector<QVector<QVariant>> kinds;
    // The values are matched to columns by position: their order here has to equal the column
    // names given to set_rows below, first the four named columns and then `flags`. A new field
    // needs adding in both places at the same position.
    for (const salesmgmt::add_menu_kind& k : salesmgmt::sale_add_menus_sp(c, company))
        kinds.push_back({k.num_add.rials(), k.percent_add.format(-1, false), k.name, k.serial, k.no_add, k.arzesh,
                         k.mabna, k.mabna_takhfif, k.takhfif});
    const QStringList flags{QStringLiteral("no_add"), QStringLiteral("arzesh"), QStringLiteral("mabna"),
                            QStringLiteral("mabna_takhfif"), QStringLiteral("takhfif")};
    additions_list_->set_rows(
        db::row_set(QStringList{QStringLiteral("num_add"), QStringLiteral("percent_add"), QStringLiteral("name"),
                                QStringLiteral("serial")} + flags,
                    kinds));
    std::vector<widgets::grid_column> kind_columns{
        document_column(QStringLiteral("num_add"), QStringLiteral("مبلغ"), {}, 90),
        document_column(QStringLiteral("percent_add"), QStringLiteral("درصد"), QStringLiteral("###,##0.0#"), 60),
        document_column(QStringLiteral("name"), QStringLiteral("نام"), {}, 200),
        document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, 60)};
    for (const QString& f : flags) kind_columns.push_back(document_column(f, f, {}, 50));
    additions_list_->set_columns(kind_columns);
    // Picking an entry puts only its name in the cell; the update handler below finds the serial
    // again from that name.
    additions_list_->set_value_column(QStringLiteral("name"));
    additions_->attach_drop_down(QStringLiteral("name"), additions_list_);
    // There is no decimal point among the accepted keys, so an addition's amount is typed in whole
    // rials.
    additions_->set_key_filter(QStringLiteral("amount"), [](QChar ch) { return ch.isDigit() || ch == u',' || ch == u'-'; });
    connect(additions_, &widgets::data_grid::after_column_update, this, [this](int row, const QString& column) {
        guarded(QStringLiteral("SSDBGrid3"), [this, row, column] {
            // Only a change of the name fills in the row. An amount edited by hand reaches the
            // totals when the additions grid is left.
            if (column != u"name") return;
            const QString name = additions_->text(row, QStringLiteral("name")).trimmed();
            const auto serial = additions_list_->find_equal(QStringLiteral("name"), name)
                                    ? additions_list_->value(QStringLiteral("serial")).toString()
                                    : QString();
            const auto kind = salesmgmt::find_add_menu_kind(*session().conn, session().company, serial);
            // A name that leads to no kind leaves the row as typed, and the totals are not
            // recomputed at this point.
            if (!kind) return;
            sale_invoice_addition a = addition_from_kind(*kind);
            // An amount already typed stays unless the kind's percentage or fixed amount sets it.
            a.amount = core::money::from_rials(cell_micros(additions_->text(row, QStringLiteral("amount"))) / 1000000);
            // The two sums are those of the last compute_totals run. The row is written before
            // compute_totals is called again, because that method reads the additions back from
            // the grid.
            apply_chosen_kind(a, totals_.sum_amount, totals_.sum_takhfif);
            put_addition(row, a);
            compute_totals();
        });
    });
    connect(additions_, &widgets::data_grid::left, this, [this] { guarded(QStringLiteral("SSDBGrid3"), [this] { compute_totals(); }); });
}

// The callbacks read the customer, agent and date boxes when they are called, not when the context
// is built. They also capture the screen itself, so the context must not outlive it. `proforma`
// stays false here, so quantities round halves to even and a typed discount is reduced to whole
// rials.
line_context sale_sanad::line_rules_context() {
    line_context ctx;
    ctx.fee_locked = settings_.sale.fee_edit_sale == 1;
    ctx.plain = review_;
    ctx.sale_price = [this](const line_cells& line) {
        sale_line_query q;
        q.agent = box("mperson_code_sale")->text().trimmed();
        q.customer = box("mperson_code")->text().trimmed();
        q.item = line.part.trimmed();
        // The quantity comes from the cells passed in and not from the grid: after_line_change has
        // already rounded it, while the grid still holds the typed text until put_cells runs. This
        // is why line_query, which reads the grid, is not used here.
        q.quantity = core::quantity::from_units(cell_micros(line.quantity));
        q.line_amount = core::money::from_rials(cell_micros(line.amount) / 1000000);
        q.date = date_box("MDATE")->date_text();
        return lookup_sale_price(*session().conn, session().company, q).units();
    };
    ctx.zarib1 = [this](const QString& part) { return item_zarib1(*session().conn, session().company, part); };
    return ctx;
}

namespace {

// Takes a copy of the row, so the rules can change several cells before any of them reaches the
// grid.
line_cells cells_of(const widgets::data_grid* g, int row) {
    line_cells l;
    l.part = g->text(row, QStringLiteral("part"));
    l.quantity = g->text(row, QStringLiteral("quantity"));
    l.carton = g->text(row, QStringLiteral("carton"));
    l.fee = g->text(row, QStringLiteral("fee"));
    l.amount = g->text(row, QStringLiteral("amount"));
    l.takhfif = g->text(row, QStringLiteral("takhfif"));
    l.takhfif_s = g->text(row, QStringLiteral("takhfif_s"));
    return l;
}

// Writes back only the cells whose text differs: a quantity typed as "2.50" is rewritten as "2.5",
// while an unchanged fee is not touched. The item is left out because the rules never change it.
void put_cells(widgets::data_grid* g, int row, const line_cells& l) {
    auto put = [&](const char* column, const QString& v) {
        if (g->text(row, QString::fromLatin1(column)) != v) g->set_text(row, QString::fromLatin1(column), v);
    };
    put("quantity", l.quantity);
    put("carton", l.carton);
    put("fee", l.fee);
    put("amount", l.amount);
    put("takhfif", l.takhfif);
    put("takhfif_s", l.takhfif_s);
}

}  // namespace

// Copies the row out, applies the rules and writes the row back. For a column without a rule of
// its own, such as the item, only the quantity is tidied. compute_totals has to come last, since
// it reads the cells from the grid again.
void sale_sanad::on_cell_changed(int row, const QString& column) {
    guarded(QStringLiteral("SSDBGrid1"), [this, row, column] {
        if (row < 0 || row >= lines_->row_count()) return;
        line_cells l = cells_of(lines_, row);
        after_line_change(l, column, line_rules_context());
        put_cells(lines_, row, l);
        // The footer follows every line typed, not only the grid's losing the focus: a clerk who
        // types line after line reads the invoice's totals as they stand.
        compute_totals();
    });
}

// Fills in the fee or the company discount as the clerk enters its cell, for lines that have an
// item. It does not call compute_totals itself, so the footer follows with the next cell change or
// when the grid is left.
void sale_sanad::on_current_moved() {
    if (review_) return;  // the review looks nothing up as a cell is entered
    guarded(QStringLiteral("SSDBGrid1"), [this] {
        const int row = lines_->current_row();
        if (row < 0 || lines_->text(row, QStringLiteral("part")).trimmed().isEmpty()) return;
        const QString column = lines_->current_column();
        if (column == u"fee") {
            line_cells l = cells_of(lines_, row);
            on_enter_fee(l, line_rules_context());
            put_cells(lines_, row, l);
        } else if (column == u"takhfif_s" && lines_->column(QStringLiteral("takhfif_s")).visible) {
            // Unlike the fee, which is replaced only when 0 or locked, the discount is looked up
            // on each entry and overwrites what the cell held. A looked-up discount of 0 empties
            // it.
            lines_->set_text(row, QStringLiteral("takhfif_s"),
                             plain_money(lookup_discount(*session().conn, session().company, line_query(row))));
        }
    });
}

// Builds the look-up request from what the grid and the header boxes hold now, so edits have to be
// written to the grid first. The division drops any fraction of a rial: an amount of "1500.75" is
// asked about as 1500.
sale_line_query sale_sanad::line_query(int row) {
    sale_line_query q;
    q.agent = box("mperson_code_sale")->text().trimmed();
    q.customer = box("mperson_code")->text().trimmed();
    q.item = lines_->text(row, QStringLiteral("part")).trimmed();
    q.quantity = core::quantity::from_units(cell_micros(lines_->text(row, QStringLiteral("quantity"))));
    q.line_amount = core::money::from_rials(cell_micros(lines_->text(row, QStringLiteral("amount"))) / 1000000);
    q.date = date_box("MDATE")->date_text();
    return q;
}

// Fills in the missing fees of the whole grid after a confirmation. The question is asked even
// when the grid is empty; the row count is looked at only after a yes.
void sale_sanad::reprice_lines() {
    if (!active_prompts().yes_no(this, QStringLiteral(" فقط براي رديفهايي که في ندارند في دوباره محاسبه شده و درج ميگردد ") +
                                           QStringLiteral("\r\r") + QStringLiteral(" ايا شما مطمئن هستيد ..... ادامه ")) ||
        lines_->row_count() == 0)
        return;
    const bool fee_locked = settings_.sale.fee_edit_sale == 1;
    std::vector<sale_line_query> asked;
    std::vector<int> rows;
    for (int r = 0; r < lines_->row_count(); ++r) {
        if (lines_->text(r, QStringLiteral("part")).trimmed().isEmpty()) continue;
        // Lines that already have a fee are passed over, unless the fee is locked: then each line
        // with an item is priced again and its old fee replaced.
        if (!fee_locked && cell_micros(lines_->text(r, QStringLiteral("fee"))) != 0) continue;
        asked.push_back(line_query(r));
        rows.push_back(r);
    }
    // All prices are asked for in one call. `asked` and `rows` grow together, so fees[k] belongs
    // to grid row rows[k]; this relies on one answer per request, in the same order. With items on
    // rows 0 and 2 only, fees[1] goes to row 2.
    const std::vector<core::quantity> fees = lookup_sale_prices(*session().conn, session().company, asked);
    for (size_t k = 0; k < rows.size(); ++k) {
        const int r = rows[k];
        // A line for which no price is found ends with an empty fee, not with 0.
        lines_->set_text(r, QStringLiteral("fee"), fees[k].is_zero() ? QString() : fees[k].format(-1, false));
        // Quantity times fee as it comes, not rounded.
        const core::quantity amount =
            screen_cells::unrounded_amount(cell_micros(lines_->text(r, QStringLiteral("quantity"))), fees[k]);
        lines_->set_text(r, QStringLiteral("amount"), amount.is_zero() ? QString() : amount.format(-1, false));
    }
    // The totals follow when the grid next loses the focus.
    lines_->set_current(0, QStringLiteral("part"));
}

// Works like reprice_lines but passes over no line with an item: a discount already in the cell,
// typed or looked up, is replaced, and one of 0 leaves the cell empty.
void sale_sanad::recompute_company_discounts() {
    if (!active_prompts().yes_no(this, QStringLiteral(" ستون تخفيفات شرکتي دوباره محاسبه شده و اطلاعات جديد درج ميگردد ") +
                                           QStringLiteral("\r\r") + QStringLiteral(" ايا شما مطمئن هستيد ..... ادامه ")) ||
        lines_->row_count() == 0)
        return;
    std::vector<sale_line_query> asked;
    std::vector<int> rows;
    for (int r = 0; r < lines_->row_count(); ++r) {
        if (lines_->text(r, QStringLiteral("part")).trimmed().isEmpty()) continue;
        asked.push_back(line_query(r));
        rows.push_back(r);
    }
    const std::vector<core::money> discounts = lookup_discounts(*session().conn, session().company, asked);
    for (size_t k = 0; k < rows.size(); ++k)
        lines_->set_text(rows[k], QStringLiteral("takhfif_s"), plain_money(discounts[k]));
    // The totals follow when the grid next loses the focus.
    lines_->set_current(0, QStringLiteral("part"));
}

// Gathers the header, lines and additions from the screen, runs the rules on them, writes the
// results back to both grids and refreshes the footer. The totals stay in totals_, where the
// additions handler takes its sums from.
void sale_sanad::compute_totals() {
    // Writing results into the grids must not start a second calculation, so a call made while one
    // is running returns at once.
    if (computing_) return;
    computing_ = true;
    // The destructor clears the flag on every way out, including an exception from a query.
    // Without it one failed calculation would block all later ones.
    struct reset {
        bool& flag;
        ~reset() { flag = false; }
    } r{computing_};
    sale_invoice inv;
    inv.person = box("mperson_code")->text().trimmed();
    inv.person_sale = box("mperson_code_sale")->text().trimmed();
    inv.date = date_box("MDATE")->date_text();
    inv.tasviyeh = combo("mtasviyeh")->currentText().trimmed();
    // A row without an item still counts in the totals, with the amount and quantity typed on it.
    read_lines(inv, line_rows::every);
    read_additions(inv);
    // The namespace is spelled out because the member function of the same name would otherwise
    // hide the free one.
    totals_ = sales::compute_totals(inv, database_lookups(*session().conn, session().company), settings_.sale.rounding,
                                    review_ ? totals_for::review : totals_for::entry);
    // The rules' results go back into the grids as the screen's own writes.
    quietly([&] {
        for (const sale_invoice_line& l : inv.lines) {
            // radif counts grid rows from 1, so radif 3 is row 2. The test below drops numbers
            // that match no row.
            const int row = int(l.radif) - 1;
            if (row < 0 || row >= lines_->row_count()) continue;
            const QString share = plain_money(l.sample1);
            if (l.part.trimmed().isEmpty()) {
                // A row without an item keeps its markers; only its discount share follows.
                if (lines_->text(row, QStringLiteral("sample1")) != share)
                    lines_->set_text(row, QStringLiteral("sample1"), share);
                continue;
            }
            lines_->set_text(row, QStringLiteral("sample1"), share);
            lines_->set_text(row, QStringLiteral("sample2"), l.sample2.format(-1, false));
            const QString ts = plain_money(l.takhfif_s);
            if (lines_->text(row, QStringLiteral("takhfif_s")) != ts) lines_->set_text(row, QStringLiteral("takhfif_s"), ts);
        }
        // k moves on only at rows with a name, so blank rows are stepped over: with names on rows
        // 0 and 2, row 2 takes the second addition. This holds as long as read_additions skips the
        // same blank rows.
        int k = 0;
        for (int row = 0; row < additions_->row_count() && k < int(inv.additions.size()); ++row) {
            if (additions_->text(row, QStringLiteral("name")).trimmed().isEmpty()) continue;
            put_addition(row, inv.additions[size_t(k++)]);
        }
    });
    show_totals();
}

void sale_sanad::show_totals() {
    show_invoice_totals(this, totals_);
}

// Call this before reading the grids for an action that does not itself take the focus, or the
// text still in an open editor is missed.
void sale_sanad::end_grid_edit() {
    // A cell still in edit is committed, with its checks, when the focus leaves the grid.
    QWidget* focus = QApplication::focusWidget();
    // An open editor sits inside the grid's viewport, so focus on the grid itself, or no focus at
    // all, moves nothing.
    for (widgets::data_grid* g : {lines_, additions_})
        if (focus && g->viewport()->isAncestorOf(focus)) button("m_update")->setFocus();
}

void sale_sanad::focus_line(int line, const QString& column) {
    // `line` counts the lines with an item; the grid may hold blank rows between them.
    int seen = -1;
    for (int row = 0; row < lines_->row_count(); ++row) {
        if (lines_->text(row, QStringLiteral("part")).trimmed().isEmpty()) continue;
        if (++seen == line) {
            // An empty or unknown column name falls back to the item column, so the caller may
            // pass a name this grid does not have.
            lines_->set_current(row, column.isEmpty() || lines_->column_index(column) < 0 ? QStringLiteral("part") : column);
            lines_->setFocus();
            return;
        }
    }
}

}  // namespace sales
