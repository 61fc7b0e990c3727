// The invoice screen's marks and side buttons: the control marks written at once, the screens of
// other areas opened on the invoice or its current line (by their registered names; one that is
// not built yet shows the standard notice), copying the lines of another invoice, and saving the
// taxpayer-system fields alone.

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "documents/linked_documents.h"
#include "library/cartable_link.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"
#include "reports/report_rights_store.h"
#include "sales/sale_final_batch.h"
#include "sales/sale_invoice_header_writes.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_nagad.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sanad_serial.h"
#include "sales/sale_sanad_widgets.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

const QString no_right_text = u"براي انجام اين عمل دسترسي لازم را نداريد"_s;

// Only the exact text "0" becomes empty; "0.0" or "00" would stay. It therefore relies on plain(),
// which writes a zero quantity as exactly "0": a zero carton goes plain -> "0" -> empty cell.
QString blank_zero(const QString& v) {
    return v.trimmed() == u"0"_s ? QString() : v.trimmed();
}

QString plain(const core::quantity& q) {
    return q.units() == 0 ? u"0"_s : q.format(-1, false);
}

}  // namespace

// Opens a screen without a key; callers that have a document number or a code to hand over use
// open_named_screen_on directly.
void open_named_screen(QWidget* owner, const QString& name, const QString& caption) {
    open_named_screen_on(owner, name, caption);
}

// The buttons stand in the order of the first table. The object name given to each is also the key
// that side_button branches on, so a new button needs its name in both places.
void sale_sanad::build_side_buttons(QBoxLayout* side) {
    const std::pair<const char*, QString> buttons[] = {
        {"SSCommand6", u"سند حسابداري"_s},
        {"SSCommand17", u"حواله انبار"_s},
        {"SSCommand5", u"پرونده خريدار"_s},
        {"SSCommand7", u"پرونده فروشنده"_s},
    };
    // The linked documents and the two persons' files are small picture buttons, their words in
    // their tips.
    const std::pair<const char*, widgets::picture> pictured[] = {{"SSCommand6", widgets::picture::linked_document},
                                                                 {"SSCommand17", widgets::picture::linked_document},
                                                                 {"SSCommand5", widgets::picture::person},
                                                                 {"SSCommand7", widgets::picture::person}};
    for (const auto& [name, caption] : buttons) {
        // Names are compared by their characters with qstrcmp, since == on two const char*
        // compares addresses. All four names are in the picture table now; a name added to the
        // first table alone would become a plain text button.
        const auto* p = std::find_if(std::begin(pictured), std::end(pictured),
                                     [name](const auto& e) { return qstrcmp(e.first, name) == 0; });
        QPushButton* b = p != std::end(pictured) ? widgets::picture_button(this, name, p->second, QString(), caption)
                                                 : widgets::push_button(this, name, caption);
        b->setToolTip(caption);
        side->addWidget(b);
        connect_side_button(b);
    }
}

// The object name is read once, here, and the click handler keeps its own copy. The button must be
// named before this call; renaming it later does not change which action runs.
void sale_sanad::connect_side_button(QPushButton* b) {
    const QString n = b->objectName();
    connect(b, &QPushButton::clicked, this, [this, n] { guarded(n, [this, n] { side_button(n); }); });
}

// Meant to run once per screen, after the controls exist: a second call would connect every
// handler again and each click would act twice.
void sale_sanad::connect_side_controls() {
    // The marks of a stored invoice are written at once; on a new one the save writes them.
    for (const char* name : {"mcontrol_red", "mcontrol_green"}) {
        QCheckBox* mark = check(name);
        // Listens to clicked, not toggled, so setChecked calls made by the code while an invoice
        // is being shown do not write to the database. The argument is the state after the click.
        connect(mark, &QCheckBox::clicked, this, [this, mark](bool on) {
            // A new invoice leaves here with the box as the user set it.
            if (read_only_mode() || mode() != screen_mode::shown) return;
            const bool red = mark->objectName() == u"mcontrol_red"_s;
            const bool written = guarded(mark->objectName(), [&] {
                write_control_mark(*session().conn, session().company, rights_guard::of(session()), identity_,
                                   red ? control_mark::red : control_mark::green, on);
                (red ? loaded_.control_red : loaded_.control_green) = on ? 1 : 0;
                // Read again because the mark has just been written: the next write that passes
                // identity_ then carries the identity from after this change, not the one from
                // before it.
                identity_ = store().identity(loaded_.serial);
            });
            if (!written) {
                // Puts the box back to what is stored: a click that ticked it (on is true) and
                // failed leaves it unticked. The blocker keeps this correction from reaching
                // listeners of the box's toggled signal.
                const QSignalBlocker quiet(mark);
                mark->setChecked(!on);
            }
        });
    }
    QLineEdit* source = box("copy_sanad");
    connect(button("m_copy_sanad"), &QPushButton::clicked, this, [this, source] {
        source->clear();
        source->show();
        source->setFocus();
        lines_->setEnabled(true);
    });
    // Qt emits editingFinished on Enter and again when the box loses focus, and hiding a focused
    // box takes its focus away. The isHidden test drops that second signal, so the lines are
    // copied once.
    connect(source, &QLineEdit::editingFinished, this, [this, source] {
        if (source->isHidden()) return;
        lines_->setEnabled(true);
        // Thousands commas are taken out first: "1,234" gives 1234. Blank or non-numeric text
        // converts to 0, which copy_lines_from ignores.
        const QString typed = QString(source->text()).remove(u',').trimmed();
        // Hidden before the copy starts, so that a notice shown during the copy, which takes the
        // focus, cannot start it a second time.
        source->hide();
        guarded(u"copy_sanad"_s, [this, typed] { copy_lines_from(typed.toLongLong()); });
    });
    connect(button("SSCommand1"), &QPushButton::clicked, this,
            [this] { guarded(u"SSCommand1"_s, [this] { save_taxpayer_only(); }); });
    button("final")->setEnabled(true);
    connect(button("final"), &QPushButton::clicked, this, [this] {
        // The button shows whether the invoice is final; a click opens the finalisation and
        // leaves that state as it was.
        button("final")->setChecked(mode() == screen_mode::shown && loaded_.final != 0);
        guarded(u"final"_s, [this] {
            // The setting is read as the button is pressed, so that a change made in the sales
            // settings meanwhile holds; a company without settings opens nothing.
            const std::optional<bool> by_serials =
                sale_final_batch(sale_invoice_context::from(session())).works_by_serials();
            // Tests whether the setting exists, not its value: a stored false passes and opens
            // sale_final, a stored true opens sale_final_number.
            if (!by_serials) return;
            open_named_screen(this, *by_serials ? u"sale_final_number"_s : u"sale_final"_s, u"قطعي نمودن"_s);
        });
    });
}

// Empty when no row is current or the index is out of range; callers pass that empty text on as
// the key or title.
QString sale_sanad::current_line_part() const {
    const int row = lines_->current_row();
    return row < 0 || row >= lines_->row_count() ? QString() : lines_->text(row, u"part"_s).trimmed();
}

// Runs the action belonging to a button's object name; an unknown name does nothing. Refusals are
// thrown from here, so it has to be called inside guarded(), as connect_side_button does.
void sale_sanad::side_button(const QString& name) {
    db::connection& c = *session().conn;
    const int company = session().company;
    const qint64 serial = box("mserial")->text().trimmed().toLongLong();
    if (name == u"serial_number"_s) {
        edit_line_serials();
    } else if (name == u"m_pos"_s) {
        sale_nagad::open(session(), box("mfactor")->text().trimmed());
    } else if (name == u"m_auto"_s) {
        if (!session().has_right(u"MENU_SALE_SEND2AUTO"_s))
            throw refusal(u" امکان ارسال سند به اتوماسيون وجود ندارد "_s + u"\r\r"_s + no_right_text);
        if (serial == 0) return;
        // Left here before the screen opens, because open_named_screen passes no key. The review
        // screen takes its own item from cartable_link under the same number 24, so the two must
        // agree.
        cartable_link::pending_document() = {24, serial};
        open_named_screen(this, u"dabir_auto_sanad"_s, u"ارسال سند به اتوماسيون"_s);
    } else if (name == u"SSCommand6"_s || name == u"SSCommand17"_s) {
        const bool voucher = name == u"SSCommand6"_s;
        const qint64 number = box(voucher ? "MHASAB" : "msanad_stock")->text().remove(u',').trimmed().toLongLong();
        // The order of the checks decides the message. A number that is not found is refused
        // first, then a missing right, and only then a 0. So a user without the right is told
        // about the right even when no document has been issued.
        if (number != 0 && !linked_document_exists(c, company, voucher, number))
            throw refusal(u" اين شماره سند وجود ندارد "_s);
        if (!session().has_right(u"MENU_AMKAN_ROYAT"_s))
            throw refusal(u" رويت سند امكان پذير نيست "_s + u"\r\r"_s + no_right_text);
        if (number == 0)
            throw refusal(documents::not_yet_issued(voucher ? documents::linked_document::voucher
                                                            : documents::linked_document::issue));
        if (voucher) {
            open_named_screen_on(this, u"hasab_sanad_view"_s, u"سند حسابداري"_s, number);
        } else {
            open_named_screen_on(this, u"stock_haval_view"_s, u"حواله انبار"_s, number);
        }
    } else if (name == u"SSCommand5"_s || name == u"SSCommand7"_s) {
        const bool buyer = name == u"SSCommand5"_s;
        // Only the text "1" counts as a natural person; a blank box or any other value opens the
        // other kind.
        const bool natural = box(buyer ? "mno_person" : "mno_person_sale")->text().trimmed() == u"1"_s;
        open_person_screen(this, session(), natural, box(buyer ? "mperson_code" : "mperson_code_sale")->text().trimmed());
    } else if (name == u"m_cardex"_s) {
        // The title is the key of the right, so changing its wording, even the form of a single
        // letter, would ask for a different right.
        if (!reports::holds_exact_report_right(c, company, session().user_serial, reports::report_side::sale,
                                               u"كاردكس فروش كالا"_s))
            throw refusal(u" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد "_s);
        if (lines_->row_count() == 0) return;
        open_named_screen_on(this, u"sale_cardex_part"_s, u"کاردکس فروش"_s, current_line_part());
    } else if (name == u"calc_amount"_s) {
        if (!reports::holds_exact_report_right(c, company, session().user_serial, reports::report_side::sale,
                                               u"حسابداري اشخاص"_s))
            throw refusal(u" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد "_s);
        open_named_screen_on(this, u"sale_hasab_person"_s, u"حسابداري اشخاص"_s, box("mperson_code")->text().trimmed());
    } else if (name == u"inv_stock"_s) {
        if (lines_->row_count() == 0) return;
        open_named_screen_on(this, u"stock_inv_stock"_s, u"موجودي كالا در انبارهاي مختلف"_s, current_line_part());
    }
}

// Without a current line the sheet still opens, with empty lists, and whatever is confirmed in it
// is dropped.
void sale_sanad::edit_line_serials() {
    const int row = lines_->current_row();
    const bool has_line = row >= 0 && row < lines_->row_count();
    auto cell = [&](const char* column) {
        return has_line ? lines_->text(row, QString::fromLatin1(column)) : QString();
    };
    // Filled by position: the order must follow the fields of serial_lists. All six are texts, so
    // two swapped entries would compile and put one column's data into another.
    serial_lists lists{cell("serial_in"), cell("serial_out"), cell("date1"),
                       cell("date2"),     cell("attach"),     cell("quantity_serial")};
    // The main window's row position boxes follow the sheet's rows.
    serial_sheet_look look;
    look.shows_position = true;
    sale_sanad_serial dialog(session(), cell("part").trimmed(), cell("part_name").trimmed(), lists, this,
                             std::move(look));
    show_form(&dialog, form_kind::dialog);
    // An empty written() means closed without confirmation, and the cells stay as they are. A
    // confirmed list that is empty is still written and clears its cell.
    if (!has_line || !dialog.written()) return;
    const serial_lists& w = *dialog.written();
    const std::pair<const char*, QString> cells[] = {
        {"serial_in", w.serial_in}, {"serial_out", w.serial_out}, {"date1", w.date1},
        {"date2", w.date2},         {"attach", w.attach},         {"quantity_serial", w.quantity_serial}};
    for (const auto& [column, text] : cells) lines_->set_text(row, QString::fromLatin1(column), text);
}

// Source 0 and the invoice's own serial are ignored silently. An invoice the user may not see, one
// that does not load and one without usable lines all give the same notice. Nothing is put in the
// grid before all these checks have passed.
void sale_sanad::copy_lines_from(qint64 source) {
    if (source == 0 || source == box("mserial")->text().trimmed().toLongLong()) return;
    const QString missing = u" اين شماره سريال فاكتور وجود ندارد "_s;
    // Asked before loading, so the user's restrictions hold for the source invoice too.
    if (!invoice_visible(*session().conn, session().company, restrictions(), source)) {
        active_prompts().notice(this, missing);
        return;
    }
    const auto l = store().load(source);
    if (!l) {
        active_prompts().notice(this, missing);
        return;
    }
    // Lines with a zero or negative quantity are left out.
    std::vector<sale_invoice_line> lines;
    for (const sale_invoice_line& x : l->invoice.lines)
        if (x.quantity.units() > 0) lines.push_back(x);
    if (lines.empty()) {
        active_prompts().notice(this, missing);
        return;
    }
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.radif < b.radif; });
    // Appended after the lines already in the grid, as lines typed anew: no unit serials, no
    // points and no values as loaded.
    int at = lines_->row_count();
    while (at > 0 && lines_->text(at - 1, u"part"_s).trimmed().isEmpty()) --at;  // over the blank row at the end
    // With three filled rows and a blank one, at goes from 4 back to 3; two copied lines then land
    // in rows 3 and 4 and the blank row moves to 5.
    for (const sale_invoice_line& x : lines) {
        lines_->insert_row(at);
        // Zeros are blanked only in carton, center, projeh, dollar and dollar_convert; quantity,
        // fee, the amounts, the discounts and dabir show "0".
        const std::pair<const char*, QString> cells[] = {
            {"part", x.part.trimmed()},
            {"part_name", x.part_name.trimmed()},
            {"quantity", plain(x.quantity)},
            {"carton", blank_zero(plain(x.carton))},
            {"fee", plain(x.fee)},
            {"amount", QString::number(x.amount.rials())},
            {"takhfif_s", QString::number(x.takhfif_s.rials())},
            {"takhfif", QString::number(x.takhfif.rials())},
            {"center", blank_zero(x.center)},
            {"projeh", blank_zero(x.projeh)},
            {"expire_date", x.expire_date.trimmed()},
            {"tolid_date", x.tolid_date.trimmed()},
            {"lot_number", x.lot_number.trimmed()},
            {"dollar", blank_zero(plain(x.dollar))},
            {"no_dollar", x.no_dollar.trimmed()},
            {"dollar_convert", blank_zero(QString::number(x.dollar_convert))},
            {"gharar", x.gharar.trimmed()},
            {"dabir", QString::number(x.dabir)},
            {"no_dabir", x.no_dabir.trimmed()},
            {"dish", x.dish.trimmed()},
            {"dish_serial", x.dish_serial.trimmed()},
            {"description", x.description.trimmed()},
        };
        for (const auto& [column, text] : cells) lines_->set_text(at, QString::fromLatin1(column), text);
        ++at;
    }
    // Once, after the last row, so the totals cover the old and the copied lines together.
    compute_totals();
}

// Sends only these eight fields; other edits on the screen stay unsaved. If the save throws,
// loaded_ and identity_ keep their former values, since they are updated only after it.
void sale_sanad::save_taxpayer_only() {
    taxpayer_fields f;
    f.tasviyeh = combo("mtasviyeh")->currentText();
    f.inp = combo("minp")->currentText();
    f.inty = combo("minty")->currentText();
    f.taxid = box("mtaxid")->text();
    f.shoab = box("mshoab")->text();
    f.tax_gharar = box("mtax_gharar")->text();
    f.ins = combo("Mins")->currentText();
    f.pish_par = box("MPISH_PAR")->text();
    documents::document_identity id = identity_;
    // An invoice being added or not shown goes with an empty identity, so one left over from an
    // earlier invoice is not passed for it.
    if (adding() || mode() != screen_mode::shown) id = documents::document_identity{};
    save_taxpayer_fields(sale_invoice_context::from(session()), id, adding() ? QString() : loaded_.taxid, f);
    // From here loaded_ mirrors what was saved. The next call passes this taxid as the previous
    // one, so it must not keep the old value.
    loaded_.taxid = f.taxid.trimmed();
    loaded_.tasviyeh = f.tasviyeh.trimmed();
    loaded_.inp = f.inp.trimmed();
    loaded_.inty = f.inty.trimmed();
    // Goes through stored_branch instead of a plain trim, unlike the other fields.
    loaded_.shoab = stored_branch(f.shoab);
    loaded_.tax_gharar = f.tax_gharar.trimmed();
    loaded_.ins = f.ins.trimmed();
    identity_ = store().identity(loaded_.serial);
    active_prompts().notice(this, u" ذخيره شد "_s);
}

}  // namespace sales
