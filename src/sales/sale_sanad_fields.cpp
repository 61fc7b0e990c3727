// The invoice screen's moves between the invoice record and the controls: showing a loaded
// invoice, reading the invoice back for the save, the empty screen, a new invoice, and the
// settings applied when the screen opens.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "library/field_binding.h"
#include "library/line_description.h"
#include "library/refusal.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/text_format.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_rules.h"
#include "salesmgmt/sale_announcement_queries.h"
#include "sales/sale_request.h"
#include "sales/sale_sanad.h"
#include "sales/sale_screen_cells.h"
#include "sales/sale_sanad_line_rules.h"
#include "schema/table_declaration.h"

namespace sales {

namespace {

// Shows exactly the stored choice in a combo that takes no typing: none when blank, and a value
// its list no longer holds is added, so that the next save keeps it.
void show_choice(QComboBox* box, const QString& stored) {
    // The match is exact and case-sensitive after trimming the stored text only. A list entry that
    // itself carries outer blanks is not found, and the trimmed value is then added as a further
    // entry.
    const QString v = stored.trimmed();
    int at = v.isEmpty() ? -1 : box->findText(v);
    if (at < 0 && !v.isEmpty()) {
        box->addItem(v);
        at = box->count() - 1;
    }
    // Index -1 leaves the combo with no choice, so a blank stored value does not pick up whatever
    // was chosen for the invoice shown before.
    box->setCurrentIndex(at);
}

// Only the exact text "0" becomes empty; "0.0" or "00" passes through, trimmed. Callers therefore
// format a number first, as in blank_zero(plain(x)), where plain gives exactly "0" for zero.
QString blank_zero(const QString& v) {
    const QString t = v.trimmed();
    return t == u"0" ? QString() : t;
}
// Zero is written out as "0" here instead of being left to the formatter, which is what lets
// blank_zero recognise it.
QString plain(core::quantity q) {
    return q.units() == 0 ? QStringLiteral("0") : q.format(-1, false);
}
// Zero means "none" for these numbers and shows as an empty box, so 0 gives an empty string and 15
// gives "15".
QString whole(qint64 v) {
    return v == 0 ? QString() : QString::number(v);
}
// A blank date and the literal "0000/00/00" both become the one empty form that empty_date()
// returns. Any other text comes back as it is, outer blanks included.
QString date_or_empty(const QString& d) {
    return d.trimmed().isEmpty() || d.trimmed() == u"0000/00/00" ? empty_date() : d;
}

// The header's plain fields, each declared once: the boxes that show a member and read it back
// without its outer blanks (the remarks as typed), the dates and the marks. The invoice is shown, read and cleared, and
// a new one started, through this one list.
const field_binding<sale_invoice>& plain_header_fields() {
    using I = sale_invoice;
    // Built once, on the first call, and shared afterwards. The stored lambdas hold the member
    // pointer by value, so they stay valid after the builder's locals are gone; capturing m by
    // reference would leave them dangling.
    static const field_binding<I> fields = [] {
        field_binding<I> f;
        auto text = [&f](const char* control, QString I::*m) {
            f.custom(QString::fromLatin1(control), [m](QWidget* w, const I& r) { fields::put_text(w, (r.*m).trimmed()); },
                     [m](QWidget* w, I& r) { r.*m = fields::take_text(w).trimmed(); });
        };
        // Dates are normalised on the way to the screen only. On the way back the box's text is
        // taken without trimming.
        auto date = [&f](const char* control, QString I::*m) {
            f.custom(QString::fromLatin1(control), [m](QWidget* w, const I& r) { fields::put_text(w, date_or_empty(r.*m)); },
                     [m](QWidget* w, I& r) { r.*m = fields::take_text(w); });
        };
        // The remarks are read as typed: the invoice stores them trimmed, its stock slip as typed.
        f.custom(QStringLiteral("Mattach"), [](QWidget* w, const I& r) { fields::put_text(w, r.attach.trimmed()); },
                 [](QWidget* w, I& r) { r.attach = fields::take_text(w); });
        // Each pair ties a control's name to a member. The names are plain strings, so the
        // compiler does not notice when a control is renamed on the form and not here. A field
        // added to this list is also cleared by begin_new and, outside the review, by
        // clear_header.
        text("mtaxid", &I::taxid);
        text("mtax_gharar", &I::tax_gharar);
        text("mname_driver", &I::name_driver);
        text("mcar_driver", &I::car_driver);
        text("mnum_distribute", &I::num_distribute);
        text("mnum_gomrok", &I::num_gomrok);
        text("mnum_barnameh", &I::num_barnameh);
        date("mdate_distribute", &I::date_distribute);
        date("mdate_pool", &I::date_pool);
        // The four marks are bound as flags, so they need no text conversion of their own.
        f.flag(QStringLiteral("mbatel"), &I::batel)
            .flag(QStringLiteral("mrasmi"), &I::rasmi)
            .flag(QStringLiteral("mcontrol_green"), &I::control_green)
            .flag(QStringLiteral("mcontrol_red"), &I::control_red);
        return f;
    }();
    return fields;
}

// show_lines joins with this separator while read_lines splits on a literal ';', so the two have
// to be changed together.
const QString serial_separator = QStringLiteral(";");

}  // namespace

// The one description of the lines grid: for every column its name, caption, look, and how a
// line's member turns into cell text and back. show_lines writes rows through it and read_lines
// reads them through it, so a column added here takes part in both directions. The column names
// are also used as plain strings elsewhere in the screen, as in apply_column_settings.
const line_description<sale_invoice_line>& sale_invoice_lines() {
    using L = sale_invoice_line;
    static const line_description<L> lines = [] {
        // The cells take their lengths and digits from the stored lines.
        line_description<L> d(QStringLiteral("sale_book_radif"), schema::declared_text_length,
                              schema::declared_number_digits);
        // Quantities are counted in millionths: a cell of 2.5 becomes 2,500,000 units. Both
        // converters capture nothing, so the column lambdas can copy them freely.
        const auto q = [](const QString& t) { return core::quantity::from_units(cell_micros(t)); };
        const auto m = [](const QString& t) { return core::money::from_rials(cell_rials(t)); };
        // A column as the grid shows it: a number pattern sits the figures on the far side.
        auto column = [&d](const char* name, const QString& caption, const QString& format, int width,
                           std::function<QString(const L&)> show, std::function<void(L&, const QString&)> read,
                           bool visible = true) {
            // A column counts as a figure exactly when it has a format, so giving a text column a
            // pattern would also move its contents to the other side.
            d.custom(QString::fromLatin1(name), caption, std::move(show), std::move(read),
                     {.width = width, .format = format, .visible = visible, .figure = !format.isEmpty()});
        };
        // A text column is trimmed in both directions. With blank_when_zero a stored "0" shows as
        // an empty cell, and that cell then reads back as an empty string, not as "0".
        auto text = [&column](const char* name, const QString& caption, QString L::*member, int width,
                              bool blank_when_zero = false) {
            column(
                name, caption, {}, width,
                [member, blank_when_zero](const L& l) {
                    return blank_when_zero ? blank_zero(l.*member) : (l.*member).trimmed();
                },
                [member](L& l, const QString& t) { l.*member = t.trimmed(); });
        };
        // A date cell is read as it stands: the stored line gives a blank date the empty mask, the
        // stock slip takes the cell unchanged.
        auto date = [&column](const char* name, const QString& caption, QString L::*member) {
            column(
                name, caption, {}, 90, [member](const L& l) { return l.*member; },
                [member](L& l, const QString& t) { l.*member = t; });
        };
        // A hidden work column, empty caption and width.
        auto work = [&column](const char* name, std::function<QString(const L&)> show,
                              std::function<void(L&, const QString&)> read) {
            // Work columns are real grid columns that are merely invisible, so their cells travel
            // with the row while the user edits the visible ones.
            column(name, {}, {}, 0, std::move(show), std::move(read), false);
        };
        // These two stand in for columns whose cells do not map to a single member: showing gives
        // an empty cell for other code to fill, and reading leaves the line untouched.
        const auto none = [](const L&) { return QString(); };
        const auto unread = [](L&, const QString&) {};
        const QString quantity_format = QStringLiteral("###,###.##");
        const QString rials = QStringLiteral("###,###");

        text("part", QStringLiteral("كد كالا"), &L::part, 100);
        text("part_name", QStringLiteral("نام كالا"), &L::part_name, 220);
        // A zero quantity shows as "0", whereas the carton and currency amount columns leave the
        // cell empty for zero.
        column(
            "quantity", QStringLiteral("تعداد"), quantity_format, 80, [](const L& l) { return plain(l.quantity); },
            [q](L& l, const QString& t) { l.quantity = q(t); });
        column(
            "carton", QStringLiteral("وزن / کارتن"), QStringLiteral("###,###.###"), 80,
            [](const L& l) { return blank_zero(plain(l.carton)); }, [q](L& l, const QString& t) { l.carton = q(t); });
        // The unit price is held as a quantity, in millionths, so it can carry a fraction, while
        // the amount and the two discounts below are whole rials.
        column(
            "fee", QStringLiteral("في"), rials, 100, [](const L& l) { return plain(l.fee); },
            [q](L& l, const QString& t) { l.fee = q(t); });
        column(
            "amount", QStringLiteral("مبلغ"), rials, 120, [](const L& l) { return QString::number(l.amount.rials()); },
            [m](L& l, const QString& t) { l.amount = m(t); });
        column(
            "takhfif_s", QStringLiteral("تخفيف شرکتي"), rials, 90,
            [](const L& l) { return QString::number(l.takhfif_s.rials()); },
            [m](L& l, const QString& t) { l.takhfif_s = m(t); });
        column(
            "takhfif", QStringLiteral("تخفيف"), rials, 90, [](const L& l) { return QString::number(l.takhfif.rials()); },
            [m](L& l, const QString& t) { l.takhfif = m(t); });
        text("center", QStringLiteral("مركز"), &L::center, 60, true);
        text("projeh", QStringLiteral("پروژه"), &L::projeh, 60, true);
        date("expire_date", QStringLiteral("تاريخ اعتبار"), &L::expire_date);
        date("tolid_date", QStringLiteral("تاريخ توليد"), &L::tolid_date);
        text("lot_number", QStringLiteral("سري ساخت"), &L::lot_number, 80);
        // This column has to stay declared ahead of the currency and the rate, because their
        // readers test l.dollar as already filled. With a currency amount of 0, a currency typed
        // beside it is dropped and the rate becomes 0, whatever the cells show.
        column(
            "dollar", QStringLiteral("ارز خارجي"), quantity_format, 80,
            [](const L& l) { return blank_zero(plain(l.dollar)); }, [q](L& l, const QString& t) { l.dollar = q(t); });
        // The currency and its rate count only on a line with a currency amount (read after it).
        column(
            "no_dollar", QStringLiteral("نوع ارز"), {}, 70, [](const L& l) { return l.no_dollar.trimmed(); },
            [](L& l, const QString& t) { l.no_dollar = l.dollar.units() == 0 ? QString() : t.trimmed(); });
        // The rate is a whole number: the cell is parsed to millionths and divided by 1,000,000,
        // which cuts any fraction, so 42000.75 gives 42000.
        column(
            "dollar_convert", QStringLiteral("نرخ تبديل"), QStringLiteral("###,###,###"), 80,
            [](const L& l) { return blank_zero(QString::number(l.dollar_convert)); },
            [](L& l, const QString& t) { l.dollar_convert = l.dollar.units() == 0 ? 0 : cell_micros(t) / 1000000; });
        text("gharar", QStringLiteral("شماره قرارداد"), &L::gharar, 90);
        // This column and the next start hidden; apply_column_settings makes them visible for the
        // review when the setting asks for it. Hidden or not, their cells are read back with the
        // line.
        column(
            "dabir", QStringLiteral("رديف انديكاتور"), {}, 60, [](const L& l) { return whole(l.dabir); },
            [](L& l, const QString& t) { l.dabir = cell_micros(t) / 1000000; }, false);
        column(
            "no_dabir", QStringLiteral("نوع نامه"), {}, 60, [](const L& l) { return l.no_dabir.trimmed(); },
            [](L& l, const QString& t) { l.no_dabir = t.trimmed(); }, false);
        text("dish", QStringLiteral("نوع ظرف"), &L::dish, 80);
        text("dish_serial", QStringLiteral("سريال ظرف"), &L::dish_serial, 80);
        text("description", QStringLiteral("توضيحات"), &L::description, 160);
        // As the line was loaded, for the stock and container checks of the save.
        work("quantity_first", [](const L& l) { return plain(l.quantity); },
             [q](L& l, const QString& t) { l.quantity_first = q(t); });
        work("dish_serial_first", [](const L& l) { return l.dish_serial.trimmed(); },
             [](L& l, const QString& t) { l.dish_serial_first = t; });
        work("part_first", [](const L& l) { return l.part; }, [](L& l, const QString& t) { l.part_first = t; });
        // The unit serials of the line, one ";" list per column; the screen fills and reads them.
        for (const char* serials : {"serial_in", "serial_out", "date1", "date2", "attach", "quantity_serial"})
            work(serials, none, unread);
        // Shown and read as a whole number, like the rate: the division drops any fraction.
        work("amtiyaz", [](const L& l) { return QString::number(l.amtiyaz); },
             [](L& l, const QString& t) { l.amtiyaz = cell_micros(t) / 1000000; });
        // Nothing is shown from the line for these two, so their cells start empty on a loaded row
        // and hold a value only after other code writes one.
        work("sample1", none, [m](L& l, const QString& t) { l.sample1 = m(t); });
        // A rate is counted in ten-thousandths, hence the division by 100: a cell of 12.5 is
        // 12,500,000 millionths and becomes 125,000 units.
        work("sample2", none,
             [](L& l, const QString& t) { l.sample2 = core::rate::from_units(cell_micros(t) / 100); });
        return d;
    }();
    return lines;
}

// Shows one of the extra sellers, whose number k completes the control names. The name is looked
// up by code and not taken from the invoice. A code of zero skips the query, and a code that finds
// nobody leaves all three controls empty.
void sale_sanad::show_seller(int k, const QString& code) {
    // The pointer from constData() lives only until the end of the full expression, so it is good
    // for this call and must not be kept in a variable.
    auto* c = pick(QStringLiteral("person_sale_list%1").arg(k).toLatin1().constData());
    auto* name = box(QStringLiteral("mperson_sale%1").arg(k).toLatin1().constData());
    auto* code_box = box(QStringLiteral("mperson_code_sale%1").arg(k).toLatin1().constData());
    std::optional<person_name> p;
    if (cell_micros(code) != 0) p = find_person_name(*session().conn, session().company, code);
    name->setText(p ? p->name : QString());
    code_box->setText(p ? code.trimmed() : QString());
    // The index is reset before the text is set, because changing the index can rewrite the edit
    // text. Name box and combo end up with the same name, which is what read_invoice compares
    // before it accepts the code.
    c->setCurrentIndex(-1);
    c->setEditText(p ? p->name : QString());
}

// Fills the whole screen from a loaded invoice. It does not set loaded_, from which read_invoice
// takes the members that have no control, so the caller has to keep the two in step.
void sale_sanad::show_invoice(const loaded_invoice& l) {
    const sale_invoice& inv = l.invoice;
    quietly([&] {
        // Both grids are emptied first because show_lines and show_additions only append rows.
        lines_->clear_rows();
        additions_->clear_rows();
        box("mserial")->setText(QString::number(inv.serial));
        date_box("MDATE")->set_date_text(inv.date);
        box("mfactor")->setText(inv.factor.trimmed());
        plain_header_fields().load(this, inv);
        show_choice(combo("min_out"), inv.in_out);
        show_choice(combo("minp"), inv.inp);
        set_pattern_captions();
        show_choice(combo("Mins"), inv.ins);
        // A zero prepayment shows as an empty box instead of a figure.
        box("MPISH_PAR")->setText(inv.pish_par.rials() == 0 ? QString() : inv.pish_par.format(true));
        show_choice(combo("mtasviyeh"), inv.tasviyeh);
        box("mshoab")->setText(inv.shoab);
        show_choice(combo("minty"), inv.inty);
        // Shows a party in three places: the name box and code box keep the chosen pair, and the
        // combo shows the name. The text is set after select_value, so the invoice's own name
        // stands even if the list has no such code or names it differently.
        auto party = [this](const char* combo_name, const char* name_box, const char* code_box, const QString& name,
                            const QString& code) {
            box(name_box)->setText(name.trimmed());
            box(code_box)->setText(code);
            widgets::lookup_combo* c = pick(combo_name);
            c->setCurrentIndex(-1);
            c->select_value(code.trimmed());
            c->setEditText(name.trimmed());
        };
        party("person_list", "mperson", "mperson_code", inv.person_name, inv.person);
        box("mno_person")->setText(QString::number(inv.no_person));
        party("person_sale_list", "mperson_sale", "mperson_code_sale", inv.person_sale_name, inv.person_sale);
        box("mno_person_sale")->setText(QString::number(inv.no_person_sale));
        party("stock_list", "mstock", "mstock_code", inv.stock_name, inv.stock);
        party("center_list", "mcenter", "mcenter_code", inv.center_name, inv.center);
        // This one has no separate name: the same trimmed text selects the entry, fills the edit
        // text and goes into the box behind it.
        widgets::lookup_combo* moein = pick("moein_list");
        moein->setCurrentIndex(-1);
        moein->select_value(inv.moein.trimmed());
        moein->setEditText(inv.moein.trimmed());
        box("mmoein")->setText(inv.moein.trimmed());
        box("msanad_stock")->setText(whole(inv.sanad_stock));
        box("MHASAB")->setText(whole(inv.hasab));
        // The label follows the direction of the stock movement: 0 captions it as a warehouse
        // issue, any other value as a warehouse receipt. The label must exist on the form, since
        // the pointer is used directly.
        findChild<QLabel*>(QStringLiteral("Label5"))
            ->setText(inv.by_pass == 0 ? QStringLiteral("حواله انبار") : QStringLiteral("رسيد انبار"));
        // Sellers 2 to 4 take only their codes from the invoice; show_seller finds the names.
        show_seller(2, inv.person_sale2);
        show_seller(3, inv.person_sale3);
        show_seller(4, inv.person_sale4);
        show_lines(inv);
        show_additions(inv);
        auto* final_button = findChild<QPushButton*>(QStringLiteral("final"));
        final_button->setChecked(inv.final != 0);
        show_referrals(referrals_, l.referrals);
        history_->clear_rows();
        for (const invoice_history_row& h : l.history) history_->add_row({h.carbar, h.amal, h.zaman});
        // Totals come last, once the lines and additions are in their grids.
        compute_totals();
    });
}

// Appends one grid row per line and packs the line's units into hidden cells. read_lines unpacks
// them again, so the two must agree on separator, order and numbering.
void sale_sanad::show_lines(const sale_invoice& inv) {
    const line_description<sale_invoice_line>& described = sale_invoice_lines();
    const QStringList columns = described.names();
    for (const sale_invoice_line& l : inv.lines) {
        // The line's unit serials, as six ";"-joined lists.
        QStringList in, out, d1, d2, at, q;
        std::vector<sale_invoice_serial> units;
        for (const sale_invoice_serial& s : inv.serials)
            if (s.radif_sale == l.radif - 1) units.push_back(s);
        // The position in the joined lists is all that later tells the units apart, so they must
        // be in radif order: read_lines numbers them again by position.
        std::sort(units.begin(), units.end(), [](const auto& a, const auto& b) { return a.radif < b.radif; });
        for (const sale_invoice_serial& s : units) {
            in << s.serial_in;
            out << s.serial_out;
            d1 << s.date1;
            d2 << s.date2;
            at << s.attach;
            q << QString::number(s.quantity);
        }
        // The row comes with one cell per described column, in the order of names(), and with the
        // six serial cells empty. The loop below fills those by looking up their position, so each
        // name there must be declared in sale_invoice_lines; a missing one would give index -1.
        QStringList cells = described.row(l);
        for (const auto& [column, list] : {std::pair{"serial_in", &in}, std::pair{"serial_out", &out},
                                           std::pair{"date1", &d1}, std::pair{"date2", &d2},
                                           std::pair{"attach", &at}, std::pair{"quantity_serial", &q}})
            cells[columns.indexOf(QString::fromLatin1(column))] = list->join(serial_separator);
        lines_->add_row(cells);
    }
}

void sale_sanad::put_addition(int row, const sale_invoice_addition& a) {
    screen_cells::put_addition_cells(additions_, row, a);
}

void sale_sanad::show_additions(const sale_invoice& inv) {
    // Each addition is taken by value because its code is trimmed for display while the invoice
    // itself is const.
    for (sale_invoice_addition a : inv.additions) {
        // Each row shows the item's code without its padding.
        a.serial = a.serial.trimmed();
        // put_addition writes into an existing row, so an empty one is appended first and then
        // filled as the last row.
        additions_->add_row(QStringList(additions_->column_count(), QString()));
        put_addition(additions_->row_count() - 1, a);
    }
    // A blank row to choose another addition or deduction in; the review chooses none.
    if (!review_) additions_->add_row(QStringList(additions_->column_count(), QString()));
}

// Rebuilds the invoice's lines and units from the grid. With line_rows::with_item, rows without an
// item code are left out; otherwise they are kept as lines but carry no units.
void sale_sanad::read_lines(sale_invoice& inv, line_rows rows) {
    // The invoice may be a copy of the stored one. Clearing both lists first keeps rows the user
    // deleted from coming back and the others from being doubled.
    inv.lines.clear();
    inv.serials.clear();
    for (int row = 0; row < lines_->row_count(); ++row) {
        auto cell = [&](const char* c) { return lines_->text(row, QString::fromLatin1(c)); };
        const bool item = !cell("part").trimmed().isEmpty();
        if (!item && rows == line_rows::with_item) continue;
        sale_invoice_line l;
        // The number is the grid position, not a running count, so skipped rows leave gaps: with
        // rows 0 and 2 filled and row 1 blank, the lines get 1 and 3, and their units refer to 0
        // and 2.
        l.radif = row + 1;
        sale_invoice_lines().read_row(lines_, row, l);
        inv.lines.push_back(l);
        if (!item) continue;
        // Units: element k of each ";" list is unit k + 1 of the line.
        const QString in = cell("serial_in");
        // Splitting an empty string gives one empty element, which would create a unit for a line
        // that has none. Two units without incoming serials still count, since their cell holds
        // ";" and is not empty.
        if (in.isEmpty()) continue;
        const QStringList ins = in.split(u';'), outs = cell("serial_out").split(u';'), d1 = cell("date1").split(u';'),
                          d2 = cell("date2").split(u';'), at = cell("attach").split(u';'),
                          qs = cell("quantity_serial").split(u';');
        // The incoming serial list decides how many units there are. The other lists are read with
        // value(k), which gives an empty string past the end, so a shorter list does not break the
        // loop.
        for (int k = 0; k < ins.size(); ++k) {
            sale_invoice_serial s;
            // Zero-based on purpose, one less than the line's radif, matching the test in
            // show_lines.
            s.radif_sale = row;
            s.radif = k + 1;
            s.part = l.part;
            s.serial_in = ins.value(k);
            s.serial_out = outs.value(k);
            s.date1 = date_or_empty(d1.value(k));
            s.date2 = date_or_empty(d2.value(k));
            s.attach = at.value(k);
            s.quantity = cell_micros(qs.value(k)) / 1000000;
            inv.serials.push_back(s);
        }
    }
}

// Rebuilds the additions from their grid. Rows without a name are skipped, which also drops the
// blank row kept at the end for a new choice.
void sale_sanad::read_additions(sale_invoice& inv) {
    inv.additions.clear();
    for (int row = 0; row < additions_->row_count(); ++row) {
        auto cell = [&](const char* c) { return additions_->text(row, QString::fromLatin1(c)); };
        if (cell("name").trimmed().isEmpty()) continue;
        sale_invoice_addition a;
        a.serial = cell("serial").trimmed();
        a.name = cell("name").trimmed();
        // Money is cut to whole rials: the cell is parsed to millionths and divided back.
        a.amount = core::money::from_rials(cell_micros(cell("amount")) / 1000000);
        // The percentage becomes a rate in ten-thousandths: 9 is 9,000,000 millionths, divided by
        // 100 gives 90,000 units.
        a.percent_add = core::rate::from_units(cell_micros(cell("percent_add")) / 100);
        a.num_add = core::money::from_rials(cell_micros(cell("num_add")) / 1000000);
        a.no_add = cell_micros(cell("no_add")) / 1000000;
        a.arzesh = cell_micros(cell("arzesh")) / 1000000;
        a.mabna = cell_micros(cell("mabna")) / 1000000;
        a.mabna_takhfif = cell_micros(cell("mabna_takhfif")) / 1000000;
        a.takhfif = cell_micros(cell("takhfif")) / 1000000;
        inv.additions.push_back(a);
    }
}

sale_invoice sale_sanad::read_invoice() {
    // Kept values of the stored invoice (none for a new one) go back unchanged.
    sale_invoice inv = adding() ? sale_invoice{} : loaded_;
    inv.company = session().company;
    inv.serial = adding() ? 0 : loaded_.serial;
    auto text = [this](const char* n) { return box(n)->text(); };
    auto number = [this](const char* n) { return fields::take_units(box(n), 0); };
    // The printed number as typed (the audit texts show it so; it is stored as a number, leading
    // zeros dropped); other text is refused.
    const QString factor = text("mfactor").trimmed();
    // Called only for its check; the result is dropped because the invoice keeps the text as
    // typed. An empty number is let through.
    if (!factor.isEmpty()) number("mfactor");
    inv.factor = factor;
    inv.date = date_box("MDATE")->date_text();
    plain_header_fields().read(this, inv);
    // A party is the name its box shows; the code kept behind it counts only while the box
    // shows the name chosen with that code. A box emptied, or holding a name typed but not
    // chosen, names nobody, whether or not it was left before the save.
    auto party = [&](const char* box_name, const char* name, const char* code, QString& out_name) {
        out_name = pick(box_name)->currentText().trimmed();
        return !out_name.isEmpty() && out_name == text(name).trimmed() ? text(code).trimmed() : QString();
    };
    inv.person = party("person_list", "mperson", "mperson_code", inv.person_name);
    // The number that belongs to the party counts only with an accepted code; otherwise it is 0,
    // even if the box behind still holds the earlier party's.
    inv.no_person = inv.person.isEmpty() ? 0 : cell_micros(text("mno_person")) / 1000000;
    inv.person_sale = party("person_sale_list", "mperson_sale", "mperson_code_sale", inv.person_sale_name);
    inv.no_person_sale = inv.person_sale.isEmpty() ? 0 : cell_micros(text("mno_person_sale")) / 1000000;
    inv.person_sale2 = party("person_sale_list2", "mperson_sale2", "mperson_code_sale2", inv.person_sale2_name);
    inv.person_sale3 = party("person_sale_list3", "mperson_sale3", "mperson_code_sale3", inv.person_sale3_name);
    inv.person_sale4 = party("person_sale_list4", "mperson_sale4", "mperson_code_sale4", inv.person_sale4_name);
    inv.stock = party("stock_list", "mstock", "mstock_code", inv.stock_name);
    inv.center = party("center_list", "mcenter", "mcenter_code", inv.center_name);
    inv.sanad_stock = number("msanad_stock");
    inv.hasab = number("MHASAB");
    inv.person_save = session().user_name;
    inv.in_out = combo("min_out")->currentText().trimmed();
    inv.tasviyeh = combo("mtasviyeh")->currentText().trimmed();
    inv.moein = pick("moein_list")->currentText().trimmed();
    inv.pish_par = core::money::from_rials(number("MPISH_PAR"));
    // A value already stored is kept. Only a new invoice takes it from the buyer's code box; on an
    // existing invoice a blank one stays blank. The seller's counterpart below follows the same
    // rule.
    if (inv.person_atabar.trimmed().isEmpty()) inv.person_atabar = adding() ? text("mperson_code").trimmed() : QString();
    if (inv.person_sale_atabar.trimmed().isEmpty())
        inv.person_sale_atabar = adding() ? text("mperson_code_sale").trimmed() : QString();
    inv.inp = combo("minp")->currentText().trimmed();
    inv.inty = combo("minty")->currentText().trimmed();
    inv.ins = combo("Mins")->currentText().trimmed();
    // The buyer's branch: blanks dropped, left-padded with zeros to four characters.
    inv.shoab = QString(text("mshoab")).remove(u' ').rightJustified(4, u'0');
    // The lines and additions copied from loaded_ are replaced by what the grids hold now.
    read_lines(inv);
    read_additions(inv);
    return inv;
}

// Empties the header controls only; the grids, loaded_ and the totals are reset by empty_file.
void sale_sanad::clear_header() {
    date_box("MDATE")->clear_date();
    box("mserial")->setText(QStringLiteral("0"));
    if (review_) {
        // The review's empty screen leaves the taxpayer's boxes, the tax contract, the stock
        // slip, the account and the void mark as they are.
        for (const char* n : {"Mattach", "mnum_distribute", "mcar_driver", "mname_driver", "mnum_gomrok",
                              "mnum_barnameh", "mdate_distribute", "mdate_pool", "mcontrol_green", "mcontrol_red"})
            fields::clear_control(fields::control(this, QString::fromLatin1(n)));
    } else {
        plain_header_fields().clear(this);
        // These three boxes are not in the plain field list, so they need clearing of their own.
        for (const char* n : {"mshoab", "msanad_stock", "MHASAB"}) box(n)->clear();
    }
    for (const char* n : {"mfactor", "MPISH_PAR", "mperson", "mperson_sale", "mstock", "mcenter", "mmoein",
                          "mperson_sale2", "mperson_sale3", "mperson_sale4"})
        box(n)->clear();
    // Codes go to "0" while the names are emptied. read_invoice does not take such a "0" for a
    // party's code, because an empty name already yields an empty code.
    for (const char* n : {"mperson_code", "mno_person", "mperson_code_sale", "mno_person_sale", "mstock_code",
                          "mcenter_code", "mperson_code_sale2", "mperson_code_sale3", "mperson_code_sale4"})
        box(n)->setText(QStringLiteral("0"));
    combo("min_out")->setCurrentIndex(-1);
    // The review keeps these four choices; the in/out choice above is cleared in both modes.
    if (!review_)
        for (const char* n : {"mtasviyeh", "minp", "minty", "Mins"}) combo(n)->setCurrentIndex(-1);
    for (const char* n : {"person_list", "person_sale_list", "person_sale_list2", "person_sale_list3",
                          "person_sale_list4", "stock_list", "center_list", "moein_list"}) {
        // Both steps are needed: the index drops the chosen entry and the empty text removes
        // anything typed.
        pick(n)->setCurrentIndex(-1);
        pick(n)->setEditText(QString());
    }
    findChild<QPushButton*>(QStringLiteral("final"))->setChecked(false);
}

// Brings the screen and the state behind it back to empty together.
void sale_sanad::empty_file() {
    quietly([&] {
        lines_->clear_rows();
        additions_->clear_rows();
        referrals_->clear_rows();
        history_->clear_rows();
        clear_header();
        // If the stored invoice, its identity or the totals outlived the cleared controls, later
        // code would still work from the invoice shown before.
        loaded_ = sale_invoice{};
        identity_ = documents::document_identity{};
        totals_ = invoice_totals{};
        for (const char* n : {"sum_quantity", "sum_amount", "sum_takhfif", "sum_sayer", "sum_final"})
            set_total(QString::fromLatin1(n), QString());
    });
}

// Prepares the screen for entering a new invoice. Unlike empty_file it keeps part of what was
// shown: the choices in min_out, mtasviyeh, minp and minty stay, and so do the main parties unless
// the settings ask for a refresh.
void sale_sanad::begin_new() {
    cancel_spent_ = false;
    quietly([&] {
        // What a new invoice does not take from the one shown before.
        plain_header_fields().clear(this);
        combo("Mins")->setCurrentIndex(-1);
        for (const char* n : {"MPISH_PAR", "msanad_stock", "MHASAB", "mserial", "mmoein"}) box(n)->clear();
        // The starting branch is already in the four-character form that read_invoice produces.
        box("mshoab")->setText(QStringLiteral("0001"));
        loaded_ = sale_invoice{};
        identity_ = documents::document_identity{};
        // Proposed date and number: the last invoice's date (or today's) and its number plus one.
        const sale_max_min last = sale_max_min_date(*session().conn, session().company);
        // Without an earlier invoice the box gets the empty date; today's date comes in only
        // through the setting read just below, which overrides either value.
        date_box("MDATE")->set_date_text(last.any ? last.max_date : empty_date());
        // If the highest number so far is 120, the box proposes 121. With no number to go on, it
        // stays empty.
        box("mfactor")->setText(last.max_factor ? QString::number(*last.max_factor + 1) : QString());
        // Read again at every new invoice: a change of the setting applies at once.
        if (sale_add_new_date(*session().conn, session().company) == 2)
            date_box("MDATE")->set_date_text(session().today);
        // With the setting at 0, the parties of the previous invoice stay, together with the codes
        // behind them, so name and code still match when read.
        if (settings_.sale.tik_refresh != 0) {
            // The buyer, agent, warehouse and centre start empty, and so do the codes behind them,
            // so that a party not shown is never written.
            for (const char* n : {"person_list", "person_sale_list", "center_list", "stock_list"}) {
                pick(n)->setCurrentIndex(-1);
                pick(n)->setEditText(QString());
            }
            for (const char* n : {"mperson", "mperson_code", "mperson_sale", "mperson_code_sale", "mstock",
                                  "mstock_code", "mcenter", "mcenter_code"})
                box(n)->clear();
        }
        // The extra sellers are emptied regardless of that setting, combo text, name and code
        // alike.
        for (int k = 2; k <= 4; ++k) {
            pick(QStringLiteral("person_sale_list%1").arg(k).toLatin1().constData())->setEditText(QString());
            box(QStringLiteral("mperson_sale%1").arg(k).toLatin1().constData())->clear();
            box(QStringLiteral("mperson_code_sale%1").arg(k).toLatin1().constData())->clear();
        }
        lines_->clear_rows();
        additions_->clear_rows();
        referrals_->clear_rows();
        history_->clear_rows();
        // Each grid gets one row of empty cells, so there is a row to type the first line or
        // addition in. read_additions skips such a row as long as it has no name.
        lines_->add_row(QStringList(lines_->column_count(), QString()));
        additions_->add_row(QStringList(additions_->column_count(), QString()));
        pick("moein_list")->setCurrentIndex(-1);
        pick("moein_list")->setEditText(QString());
        totals_ = invoice_totals{};
        // A new invoice's totals show nothing until its first line.
        for (const char* n : {"sum_quantity", "sum_amount", "sum_takhfif", "sum_sayer", "sum_final"})
            blank_total(QString::fromLatin1(n));
        findChild<QPushButton*>(QStringLiteral("final"))->setChecked(false);
    });
    // Focus moves first and the text is selected afterwards, since gaining focus can itself change
    // the selection in a line edit.
    focus_field(QStringLiteral("mfactor"));
    // The proposed number is selected, so that typing another replaces it.
    box("mfactor")->selectAll();
}

// Puts the configured captions and titles on the controls, then lets the settings shape the lines
// grid.
void sale_sanad::apply_settings() {
    const sale_setup& s = settings_.sale;
    auto caption = [this](const char* label, const QString& text) {
        // A blank setting leaves the caption the form already has, and a label that is not on the
        // form is passed over.
        if (text.trimmed().isEmpty()) return;
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(label))) l->setText(text);
    };
    // The header's labels and, with a "1" after the number, the search panel's.
    for (const auto& [label, text] : {std::pair{"mtakmil1", &s.takmil1}, std::pair{"mtakmil2", &s.takmil2},
                                      std::pair{"mtakmil3", &s.takmil3}, std::pair{"mtakmil4", &s.takmil4},
                                      std::pair{"mtakmil5", &s.takmil5}, std::pair{"mtakmil6", &s.takmil6},
                                      std::pair{"mtakmil8", &s.takmil8}}) {
        // The second call appends the character '1' to the name and does not add one to the
        // number: "mtakmil1" is followed by "mtakmil11", and "mtakmil8" by "mtakmil81".
        caption(label, *text);
        caption((QByteArray(label) + '1').constData(), *text);
    }
    caption("mtakmil7", s.takmil7);
    // From here the label's number and the setting's number differ (99 takes takmil9, 101 takes
    // takmil20), so these pairs cannot be folded into the loop above.
    caption("mtakmil99", s.takmil9);
    caption("mtakmil100", s.takmil10);
    caption("mtakmil101", s.takmil20);
    caption("mtakmil102", s.takmil22);
    // The two mark titles are set even when blank, unlike the captions, which skip blank text.
    check("mcontrol_red")->setText(s.title_red);
    check("mcontrol_green")->setText(s.title_green);
    box("form_factor")->setText(QString::number(s.form_factor));
    apply_column_settings();
}

void sale_sanad::apply_column_settings() {
    // The columns of the lines grid follow the settings, over the user's saved grid layout.
    const sale_setup& s = settings_.sale;
    auto show = [this](const char* column, bool on) { lines_->set_column_visible(QString::fromLatin1(column), on); };
    // The company discount column and the button for it go together, so the button cannot be used
    // while its column is hidden.
    show("takhfif_s", s.takhfif_s != 0);
    if (auto* b = findChild<QPushButton*>(QStringLiteral("calc_takhfif"))) b->setEnabled(s.takhfif_s != 0);
    // Only the value 1 locks. This method sets locks but does not lift any, so calling it again
    // after the setting changes leaves a locked column locked.
    if (s.fee_edit_sale == 1) {
        // The review still takes an amount typed over the worked-out one.
        lines_->set_column_locked(QStringLiteral("fee"), true);
        if (!review_) lines_->set_column_locked(QStringLiteral("amount"), true);
    }
    if (s.takhfif_edit_sale == 1) lines_->set_column_locked(QStringLiteral("takhfif_s"), true);
    // One setting governs a whole group of columns: dish covers the container and its serial,
    // expire_date covers both dates and the lot number, and dollar covers the amount, the rate and
    // the currency.
    show("dish", s.dish != 0);
    show("dish_serial", s.dish != 0);
    show("expire_date", s.expire_date != 0);
    show("tolid_date", s.expire_date != 0);
    show("lot_number", s.expire_date != 0);
    show("gharar", s.gharar != 0);
    show("center", s.center != 0);
    show("projeh", s.projeh != 0);
    show("dollar", s.dollar != 0);
    show("dollar_convert", s.dollar != 0);
    show("no_dollar", s.dollar != 0);
    // The letter-register columns are the review's only, by the setting.
    const bool letters = review_ && letter_columns_shown(*session().conn, session().company);
    show("dabir", letters);
    show("no_dabir", letters);
    // In the review the carton column gets a caption and pattern of its own, in place of those
    // declared in sale_invoice_lines.
    if (review_) {
        lines_->set_caption(QStringLiteral("carton"), QStringLiteral("كارتن"));
        lines_->set_column_format(QStringLiteral("carton"), QStringLiteral("####.#"));
    }
    // A configured name replaces the declared caption of the container columns; a blank one leaves
    // the declared caption in place.
    if (!settings_.stock.dish_name.trimmed().isEmpty())
        lines_->set_caption(QStringLiteral("dish"), settings_.stock.dish_name);
    if (!settings_.stock.dish_name2.trimmed().isEmpty())
        lines_->set_caption(QStringLiteral("dish_serial"), settings_.stock.dish_name2);
}

}  // namespace sales
