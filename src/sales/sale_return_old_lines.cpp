// The sales return screen's lines and additions: showing and reading them, the totals they make,
// the lump discount, copying the lines of the returned invoice and the lines' unit serials.

#include "sales/sale_return_old.h"
#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>
#include "library/document_referral.h"
#include "library/cartable_link.h"
#include "library/field_binding.h"
#include "library/input_checks.h"
#include "library/line_description.h"
#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_printing.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/text_format.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_serials.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_nagad.h"
#include "sales/sale_request.h"
#include "sales/sale_return_print.h"
#include "sales/sale_return_rules.h"
#include "sales/sale_return_texts.h"
#include "sales/sale_return_view.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sanad_line_rules.h"
#include "sales/sale_sanad_serial.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_screen_cells.h"
#include "sales/sale_settings.h"
#include "salesmgmt/sale_announcement_queries.h"
#include "schema/table_declaration.h"

namespace sales {

namespace {

namespace texts = return_texts;

using namespace screen_cells;

// show_lines joins each line's unit lists with this mark, and read_lines hands the joined cells to
// split_serial_lists, so both sides must agree on it.
const QString serial_separator = QStringLiteral(";");

}  // namespace

// One description serves the grid's columns, the cells of a shown line, the reading of a row and
// the copy of an invoice, so a column added here reaches all of them. It is built on the first
// call and kept for the life of the program, which is why callers may hold the reference.
const line_description<sale_invoice_line>& sale_return_lines() {
    using L = sale_invoice_line;
    static const line_description<L> lines = [] {
        // The cells take their lengths and digits from the stored lines.
        line_description<L> d(QStringLiteral("sale_book_radif"), schema::declared_text_length,
                              schema::declared_number_digits);
        const cell_columns<L> c(d);
        // Gives an empty cell for columns that the line itself cannot fill; other code writes them
        // after the row is made.
        const auto none = [](const L&) { return QString(); };

        // Widths as designed (twips / 15).
        c.text("part", QStringLiteral("كد كالا"), &L::part, 194);
        c.text("part_name", QStringLiteral("نام كالا"), &L::part_name, 362, 40);
        c.quantity("quantity", QStringLiteral("تعداد"), &L::quantity, QStringLiteral("###,###.##"), 153, 12);
        c.quantity("carton", QStringLiteral("كارتن"), &L::carton, QStringLiteral("####.#"), 69, 4);
        c.quantity("fee", QStringLiteral("في"), &L::fee, QStringLiteral("###,###"), 141, 12);
        c.money("amount", QStringLiteral("مبلغ"), &L::amount, 171);
        c.money("takhfif", QStringLiteral("تخفيف"), &L::takhfif, 213, 12);
        c.text("center", QStringLiteral("مركز"), &L::center, 83);
        c.text("projeh", QStringLiteral("پروژه"), &L::projeh, 83);
        c.date("expire_date", QStringLiteral("تاريخ اعتبار"), &L::expire_date, 153);
        c.date("tolid_date", QStringLiteral("تاريخ توليد"), &L::tolid_date, 153);
        c.text("lot_number", QStringLiteral("سري ساخت"), &L::lot_number, 153);
        c.quantity("dollar", QStringLiteral("ارز خارجي"), &L::dollar, QStringLiteral("###,###.##"), 141, 10);
        c.text("no_dollar", QStringLiteral("نوع ارز"), &L::no_dollar, 141);
        c.whole_number("dollar_convert", QStringLiteral("نرخ تبديل"), &L::dollar_convert, QStringLiteral("###,###,###"),
                       141, 9);
        c.text("gharar", QStringLiteral("شماره قرارداد"), &L::gharar, 176);
        c.whole_number("dabir", QStringLiteral("رديف انديكاتور"), &L::dabir, QStringLiteral("#####"), 141, 4);
        c.text("no_dabir", QStringLiteral("نوع نامه"), &L::no_dabir, 141);
        c.text("dish", QStringLiteral("نوع ظرف"), &L::dish, 141);
        c.text("dish_serial", QStringLiteral("سريال ظرف"), &L::dish_serial, 141);
        c.text("description", QStringLiteral("توضيحات"), &L::description, 471);
        // This must stay the first column after the shown ones: copy_invoice takes every cell
        // before it, so a visible column declared below this point would be missing from copied
        // rows.
        c.hidden("quantity_first", [](const L& l) { return plain(l.quantity_first); });
        c.hidden("dish_serial_first", [](const L& l) { return l.dish_serial; });
        c.hidden("part_first", [](const L& l) { return l.part; });
        // The unit serials of the line, one ";" list per column; the screen fills them.
        for (const char* serials : {"serial_in", "serial_out", "date1", "date2", "attach", "quantity_serial"})
            c.hidden(serials, none);
        // Carried through the grid as text and read back as whole rials, so the value survives a
        // round trip although the user never sees the cell.
        c.hidden("amtiyaz", [](const L& l) { return QString::number(l.amtiyaz); },
                 [](L& l, const QString& t) { l.amtiyaz = cell_money(t).rials(); });
        // Filled by calc_return_totals on the review only, and with no reader, so what stands in
        // the cell is not taken back into the line.
        c.hidden("sample1", none);
        // The tax marker the totals write: "1" the company's rate.
        c.hidden("sample2", none, [](L& l, const QString& t) {
            // Only "1" gives a rate; any other text, empty included, gives zero. The one percent
            // is just a non-zero stand for the mark: calc_return_totals turns any non-zero rate
            // back into "1", so the figure itself is not kept by the cell.
            l.sample2 = t.trimmed() == u"1" ? *core::rate::from_percent(1) : core::rate();
        });
        return d;
    }();
    return lines;
}

// Adds one row per line after whatever the grid already holds; nothing here empties it first.
void sale_return_old::show_lines(const sale_invoice& doc) {
    const line_description<sale_invoice_line>& described = sale_return_lines();
    const QStringList columns = described.names();
    for (const sale_invoice_line& l : doc.lines) {
        QStringList in, out, d1, d2, at, q;
        for (const sale_invoice_serial& s : doc.serials) {
            // Units count their line from 0 while lines count from 1: the line with radif 3 owns
            // the units whose radif_sale is 2. read_lines writes the numbers by the same rule.
            if (s.radif_sale != l.radif - 1) continue;
            in << s.serial_in;
            out << s.serial_out;
            d1 << s.date1;
            d2 << s.date2;
            at << s.attach;
            q << QString::number(s.quantity);
        }
        // The six unit columns come out of the description empty and are replaced below. They are
        // found by name, so their order is free, but each name must exist in the description,
        // since a missing one would index the list at -1.
        QStringList cells = described.row(l);
        // All six lists grew together, so they hold equally many entries, empty ones included. Two
        // units with serial_in 100 and 200 and only the second with an attach of x give "100;200"
        // and ";x"; dropping the empty entry would move x to the first unit.
        for (const auto& [column, list] : {std::pair{"serial_in", &in}, std::pair{"serial_out", &out},
                                           std::pair{"date1", &d1}, std::pair{"date2", &d2},
                                           std::pair{"attach", &at}, std::pair{"quantity_serial", &q}})
            cells[columns.indexOf(n(column))] = list->join(serial_separator);
        // A centre or project "0" (none) shows empty; a save of the return stores it as shown.
        for (const char* code : {"center", "projeh"})
            if (QString& cell = cells[columns.indexOf(n(code))]; cell == QStringLiteral("0")) cell.clear();
        lines_->add_row(cells);
    }
}

void sale_return_old::put_addition(int row, const sale_invoice_addition& a) {
    put_addition_cells(additions_, row, a);
}

void sale_return_old::show_additions(const sale_invoice& doc) {
    for (const sale_invoice_addition& a : doc.additions) {
        // put_addition writes into an existing row, so a blank one of full width is added first.
        additions_->add_row(QStringList(additions_->column_count(), QString()));
        put_addition(additions_->row_count() - 1, a);
    }
    // A blank row to choose another addition or deduction in; the review adds none.
    if (!review_) additions_->add_row(QStringList(additions_->column_count(), QString()));
}

// Rebuilds the document's lines and units from the grid, replacing what it held. With
// line_rows::with_item the rows without an item are passed over; otherwise blank rows become lines
// too.
void sale_return_old::read_lines(sale_invoice& doc, line_rows rows) {
    doc.lines.clear();
    doc.serials.clear();
    for (int row = 0; row < lines_->row_count(); ++row) {
        auto cell = [&](const char* c) { return lines_->text(row, n(c)); };
        if (rows == line_rows::with_item && cell("part").trimmed().isEmpty()) continue;
        sale_invoice_line l;
        // The number comes from the grid row, not from a count of the lines read. If the second of
        // three rows is skipped, the lines are 1 and 3, and radif - 1 still leads back to the
        // right row when results are written to the grid.
        l.radif = row + 1;
        sale_return_lines().read_row(lines_, row, l);
        doc.lines.push_back(l);
        // Units: entry k of each ";" list is unit k + 1 of the line.
        const QString in = cell("serial_in");
        // The serial_in list alone decides whether the line has units; when it is empty the other
        // five lists are not looked at.
        if (in.isEmpty()) continue;
        const std::vector<serial_row> units = split_serial_lists(
            {in, cell("serial_out"), cell("date1"), cell("date2"), cell("attach"), cell("quantity_serial")});
        for (size_t k = 0; k < units.size(); ++k) {
            sale_invoice_serial s;
            // Zero-based here, one less than the line's radif, as show_lines expects; the unit's
            // own radif below starts at 1 within each line.
            s.radif_sale = row;
            s.radif = qint64(k) + 1;
            s.part = l.part;
            s.serial_in = units[k].in;
            s.serial_out = units[k].out;
            s.date1 = date_or_empty(units[k].first);
            s.date2 = date_or_empty(units[k].end);
            s.attach = units[k].desc;
            s.quantity = cell_money(units[k].quantity).rials();
            doc.serials.push_back(s);
        }
    }
}

// Rows without a name are left out, so an addition's place in the document can differ from its
// grid row; calc_return_totals repeats the same test to pair them again.
void sale_return_old::read_additions(sale_invoice& doc) {
    doc.additions.clear();
    for (int row = 0; row < additions_->row_count(); ++row) {
        auto cell = [&](const char* c) { return additions_->text(row, n(c)); };
        if (cell("name").trimmed().isEmpty()) continue;
        doc.additions.push_back(addition_from_cells(cell));
    }
}

invoice_totals sale_return_old::calc_return_totals() { return calc_return_totals(line_rows::every); }

// Reads the grids into a temporary document, lets the return's or the review's rules compute on
// it, then writes the marks, additions and total labels back. The result stays in totals_, which
// the choice of an addition kind also uses.
invoice_totals sale_return_old::calc_return_totals(line_rows rows) {
    // A call made while another is still running gets the totals last stored instead of starting
    // over on half-written cells.
    if (computing_) return totals_;
    computing_ = true;
    struct reset {
        bool& flag;
        // Lowers the flag on every way out, an exception included; left raised, it would make
        // every later call return old totals.
        ~reset() { flag = false; }
    } r{computing_};
    sale_return ret;
    read_lines(ret.document, rows);
    read_additions(ret.document);
    // A line whose item is not in the item master keeps its mark as it is.
    QSet<QString> found;
    // Wraps the item lookup to note which items it found while the totals are computed, so found
    // is complete only after the next statement.
    const item_arzesh_lookup item_tax = [&found, lookup = store().item_tax()](const QString& part) {
        std::optional<qint64> arzesh = lookup(part);
        if (arzesh) found.insert(part);
        return arzesh;
    };
    totals_ = review_ ? sales::calc_return_view_totals(ret, item_tax) : sales::calc_return_totals(ret, item_tax);
    quietly([&] {
        for (const sale_invoice_line& l : ret.document.lines) {
            const int row = int(l.radif) - 1;
            // The mark is written as "0" or "1", the form that the description's reader
            // understands.
            if (found.contains(l.part.trimmed()))
                lines_->set_text(row, n("sample2"), l.sample2.is_zero() ? QStringLiteral("0") : QStringLiteral("1"));
            if (review_) lines_->set_text(row, n("sample1"), plain_money(l.sample1));
        }
        // k counts the named additions and row the grid rows. With names in rows 0 and 2, addition
        // 0 goes to row 0 and addition 1 to row 2, because the test for an empty name matches the
        // one in read_additions.
        int k = 0;
        for (int row = 0; row < additions_->row_count(); ++row) {
            if (additions_->text(row, n("name")).trimmed().isEmpty()) {
                // A row without its name is in no total, yet its amount is rounded like every other.
                const QString typed = additions_->text(row, n("amount"));
                // Empty text and text that is no number stay as typed; a number is replaced by its
                // whole rials, so "1500.0" becomes "1500".
                if (const auto q = core::quantity::parse(typed); q && !typed.trimmed().isEmpty()) {
                    const QString whole = QString::number(cell_money(typed).rials());
                    if (typed != whole) additions_->set_text(row, n("amount"), whole);
                }
                continue;
            }
            if (k < int(ret.document.additions.size())) put_addition(row, ret.document.additions[size_t(k++)]);
        }
    });
    set_total(n("sum_quantity"), widgets::format_number(totals_.sum_quantity.format(2, false), QStringLiteral("###,##0.0#")));
    set_total(n("sum_amount"), shown_money(totals_.sum_amount));
    set_total(n("sum_takhfif"), shown_money(totals_.sum_takhfif));
    set_total(n("sum_sayer"), shown_money(totals_.sum_sayer));
    set_total(n("sum_final"), shown_money(totals_.sum_final));
    // Above zero in blue, otherwise in red.
    for (const auto& [name, value] : {std::pair{"sum_final", totals_.sum_final}, std::pair{"sum_sayer", totals_.sum_sayer}})
        if (auto* l = findChild<QLabel*>(n(name)))
            l->setStyleSheet(value > core::money() ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
    return totals_;
}

// Gathers the row's cells, lets the return's line rule work out what follows from the changed
// column, and puts back quantity, fee and amount. Item and carton serve as input only. The totals
// are not touched here; they are recomputed when the grid is left.
void sale_return_old::on_cell_changed(int row, const QString& column) {
    line_cells line;
    line.part = lines_->text(row, n("part"));
    line.quantity = lines_->text(row, n("quantity"));
    line.carton = lines_->text(row, n("carton"));
    line.fee = lines_->text(row, n("fee"));
    line.amount = lines_->text(row, n("amount"));
    // The item's factor is passed as a function, so the database is asked only if the rule calls
    // for it.
    after_return_line_change(line, column, [this](const QString& part) {
        return item_zarib1(*session().conn, session().company, part);
    });
    quietly([&] {
        for (const auto& [cell, text] : {std::pair{"quantity", &line.quantity}, std::pair{"fee", &line.fee},
                                         std::pair{"amount", &line.amount}})
            if (lines_->text(row, n(cell)) != *text) lines_->set_text(row, n(cell), *text);
    });
}

void sale_return_old::apply_lump_discount() {
    // Both boxes are read strictly: "1,500" is 1500, text that is no number is refused.
    const core::money m = core::money::from_rials(fields::take_units(box("takhfif_money"), 0));
    const core::rate p = core::rate::from_units(fields::take_units(box("takhfif_percent"), core::rate::scale));
    // Computed afresh rather than taken from totals_, because cells may have been edited since the
    // last calculation, and both the check and the spreading depend on the gross amount.
    const core::money gross = calc_return_totals().sum_amount;
    if (!invoice_discount_applies(m, p, gross)) return;
    if (!active_prompts().yes_no(
            this, QStringLiteral(" آيا شما مايليد مبلغ تخفيف در رديفهاي فاکتور به نسبت مبلغ رديفها تقسيم گردد ") +
                      QStringLiteral("\r\r") + QStringLiteral(" ..... ادامه ")))
        return;
    sale_invoice doc;
    read_lines(doc);
    spread_invoice_discount(doc, m, p, gross);
    // Each line read gets its discount cell rewritten, replacing one typed there before; radif - 1
    // is its grid row.
    for (const sale_invoice_line& l : doc.lines)
        lines_->set_text(int(l.radif) - 1, n("takhfif"), plain_money(l.takhfif));
    // The totals taken above were made before the discount was spread, so they are computed again.
    calc_return_totals();
}

// Adds the lines of the invoice whose serial was typed to the grid. A serial of zero or less ends
// it quietly, and one without lines brings a notice; in both cases the grid stays as it was.
void sale_return_old::copy_invoice() {
    QLineEdit* copy_box = box("copy_sanad1");
    // The box goes away whatever it held, a number refused included.
    copy_box->hide();
    const qint64 serial = fields::take_units(copy_box, 0);
    if (serial <= 0) return;
    const std::vector<sale_invoice_line> lines = store().invoice_lines(serial);
    if (lines.empty()) {
        active_prompts().notice(this, texts::invoice_not_found);
        return;
    }
    // Appended after every line already in the grid, as the invoice holds them.
    // A copied row takes the shown cells of the invoice's line, a centre or project of "0" empty
    // as the invoice shows it; the hidden work cells stay empty.
    const line_description<sale_invoice_line>& described = sale_return_lines();
    // The count of cells before the first hidden column. Should that column be renamed, indexOf
    // gives -1 and mid would take the whole row, hidden cells included.
    const int shown = int(described.names().indexOf(n("quantity_first")));
    // Each line is taken by value because its centre and project codes may be cleared before it is
    // shown.
    for (sale_invoice_line l : lines) {
        for (QString* code : {&l.center, &l.projeh})
            if (code->trimmed() == u"0") code->clear();
        lines_->add_row(described.row(l).mid(0, shown));
    }
    calc_return_totals();
}

// Opens the unit sheet on the current row's lists and writes them back only if the sheet was
// confirmed. The line's quantity and the totals are not changed here.
void sale_return_old::edit_line_serials() {
    const int row = lines_->current_row();
    // A line without its item opens the sheet too: its confirmation is refused for want of the item.
    auto cell = [&](const char* column) {
        return row >= 0 && row < lines_->row_count() ? lines_->text(row, n(column)) : QString();
    };
    // The members are filled by position: in, out, first date, second date, attach, quantity.
    // read_lines passes its lists in the same order.
    const serial_lists lists{cell("serial_in"), cell("serial_out"), cell("date1"),
                             cell("date2"),     cell("attach"),     cell("quantity_serial")};
    serial_sheet_look look;
    look.name = n("sale_return_old_serial");
    look.layout_file = n("sale_return_old_serial.grd");
    look.saved = texts::serials_saved;
    look.too_long = texts::serials_too_long;
    look.shows_position = true;
    look.range_length = 10;
    look.quantities_limited = true;
    sale_sanad_serial dialog(session(), cell("part").trimmed(), cell("part_name").trimmed(), lists, this, look);
    show_form(&dialog, form_kind::dialog);
    // Nothing written means that the sheet was left without a confirmation, and the cells keep
    // their lists.
    if (!dialog.written()) return;
    const serial_lists& w = *dialog.written();
    const std::pair<const char*, QString> cells[] = {
        {"serial_in", w.serial_in}, {"serial_out", w.serial_out}, {"date1", w.date1},
        {"date2", w.date2},         {"attach", w.attach},         {"quantity_serial", w.quantity_serial}};
    // All six lists are replaced together, so that entry k of each still describes the same unit
    // when read_lines splits them.
    for (const auto& [column, text] : cells) lines_->set_text(row, n(column), text);
}

}  // namespace sales
