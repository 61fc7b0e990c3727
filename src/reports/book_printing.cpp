/*
 * Turns the rows of a grid on an open screen into a filled print layout and shows it in a preview.
 * Declaring the layouts ties each layout name to a call that knows its grid, its title code and
 * whether it is a summary; when run on a screen, that call collects the filter texts from widgets
 * found by object name. The texts and the grid's rows then go to `print_book`, which loads the
 * design, sets the start, fetch and format hooks and only then renders, since the hooks fill the
 * controls during rendering. Texts the screen lacks stay empty, and a few of them then leave the
 * designed wording in place.
 */
#include "reports/book_printing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "library/report_layout_setup.h"
#include "library/print_fill.h"
#include "library/print_layouts.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/report/layout_store.h"
#include "platform/report/number_format.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/attribute_book_query.h"
#include "reports/report_lists.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// "###,###" for a whole value, "###,###.##" otherwise.
QString number_text(const QVariant& v) {
    // The choice goes by the text after the first dot with its zeros removed: "1200.00" leaves
    // nothing and prints as whole, "12.50" leaves "5" and takes the two decimals. A null value has
    // no dot and so takes the whole format.
    const QString t = v.toString().trimmed();
    const qsizetype dot = t.indexOf(u'.');
    const bool whole = dot < 0 || QStringView(t).mid(dot + 1).toString().remove(u'0').isEmpty();
    return report::format_value(v, whole ? u"###,###"_s : u"###,###.##"_s);
}

// Puts each number, without padding, between the prefix and `_REP`: SALE_BOOK_DAF with 1 and 12
// gives SALE_BOOK_DAF1_REP and SALE_BOOK_DAF12_REP.
QStringList variant_names(const QString& prefix, const QList<int>& numbers) {
    QStringList out;
    for (int n : numbers) out << prefix + QString::number(n) + u"_REP"_s;
    return out;
}

// The sales book has every number from 1 to 32, unlike the purchase book, whose numbers have gaps.
QList<int> all_variants() {
    QList<int> out;
    for (int n = 1; n <= 32; ++n) out << n;
    return out;
}

// The pro-forma book: its line lists (by the buyer-code and carton boxes) and its per-item lists.
const QStringList proforma_book_lists = {u"SALE_BOOK_pish_daf1_rep"_s, u"SALE_BOOK_pish_DAF2_REP"_s,
                                         u"SALE_BOOK_pish_DAF3_REP"_s, u"SALE_BOOK_pish_DAF4_REP"_s};
// These print the second grid under their designed titles. `show_for` picks out the 21 and 22
// layouts by name to add a warehouse or the further agents, so a renamed layout would lose those
// texts.
const QStringList proforma_book_items = {u"sale_book_pish2_REP"_s, u"sale_book_pish21_REP"_s,
                                         u"sale_book_pish22_REP"_s};

// The pro-forma book's summary tab, one line per pro-forma, under its design title.
const QString proforma_summary = u"sale_detail_sanad_pish_rep"_s;

// Both the list of names and the declarations are built from these numbers, so a variant added
// here reaches both.
const QList<int> purchase_variants = {1, 3, 5, 6, 7, 9, 10, 11, 15, 16, 17, 23, 25, 26, 27, 31};

// A screen without the date box gives an empty text, which prints as an empty period end.
QString date_text(QWidget* screen, const QString& name) {
    auto* d = screen->findChild<widgets::jalali_date_edit*>(name);
    return d ? d->date_text() : QString();
}

// A combo box of this name wins over a line edit. Only the combo's text is trimmed; a typed
// comment keeps its blanks.
QString box_text(QWidget* screen, const QString& name) {
    if (auto* c = screen->findChild<QComboBox*>(name)) return c->currentText().trimmed();
    if (auto* e = screen->findChild<QLineEdit*>(name)) return e->text();
    return {};
}

QString label_text(QWidget* screen, const QString& name) {
    auto* l = screen->findChild<QLabel*>(name);
    return l ? l->text().trimmed() : QString();
}

// Shows one layout for the screen it is printed from: the rows of `grid`, the title of
// `title_code` (none: the designed title).
void show_for(QWidget* screen, const QString& layout, const QString& grid, const QString& title_code, bool summary) {
    // With no screen, no such grid or an empty grid, nothing is printed and no message is shown.
    if (!screen) return;
    auto* g = screen->findChild<widgets::data_grid*>(grid);
    if (!g || g->row_count() == 0) return;
    guarded(screen, layout, [&] {
        session_state& s = current_session();
        book_print_texts t;
        t.from = date_text(screen, u"mdate1"_s);
        t.to = date_text(screen, u"mdate2"_s);
        t.comment = box_text(screen, u"comment"_s);
        const QString report_title =
            !title_code.isEmpty() && s.conn ? get_report_title(*s.conn, s.company, title_code) : QString();
        // An empty title tells `print_book` to keep the designed one, so it is set only for
        // layouts with a title code. Without a connection the heading is the prefix alone.
        if (!title_code.isEmpty()) t.title = u" گزارش "_s + report_title;
        if (layout == u"SALE_BOOK_driver_REP"_s && s.conn) {
            // The captions the company gives to the bill of lading and the driver.
            if (const auto captions = shipping_captions(*s.conn, s.company)) {
                // The pair holds the bill of lading first and the driver second. When there are no
                // captions both stay unset and the designed column heads remain.
                t.barnameh = captions->first;
                t.driver = captions->second;
            }
        }
        if (layout.compare(u"sale_book_pish21_REP"_s, Qt::CaseInsensitive) == 0)
            t.stock = box_text(screen, u"stock_list"_s);
        // The captions of agents 2 and 3 are read from the screen's own labels, so the print names
        // them as the screen does.
        if (layout.compare(u"sale_book_pish22_REP"_s, Qt::CaseInsensitive) == 0) {
            t.agent2 = box_text(screen, u"person_sale_list2"_s);
            t.agent3 = box_text(screen, u"person_sale_list3"_s);
            t.agent2_caption = label_text(screen, u"person_sale_name2"_s);
            t.agent3_caption = label_text(screen, u"person_sale_name3"_s);
        }
        if (summary) {
            // A blank pick list prints as its "all" wording; the pro-forma summary names no
            // warehouse and takes its agent from the book's first agent list.
            const bool purchase = layout.startsWith(u"kharid"_s);
            const bool proforma = layout == proforma_summary;
            // Only an empty text is replaced. A combo's text arrives trimmed, so a choice of
            // blanks alone also prints the "all" wording, as does a box the screen lacks.
            auto or_all = [](const QString& text, const QString& all) { return text.isEmpty() ? all : text; };
            t.agent = or_all(box_text(screen, proforma ? u"person_sale_list"_s : u"person_list_sale"_s),
                             purchase ? u"كليه نماينده هاي خريد"_s : u"كليه نماينده هاي فروش"_s);
            // The pro-forma summary's name does not start with `kharid`, so it takes the sales
            // wording here and for the agent.
            t.person = or_all(box_text(screen, u"person_list"_s), purchase ? u"كليه فروشندگان"_s : u"كليه خريداران"_s);
            if (!proforma) t.stock = or_all(box_text(screen, u"stock_list"_s), u"كليه انبارها"_s);
        }
        printed_book p = print_book(layout, g->source(), t, s);
        // The notice does not stop the printing; the preview still opens after it.
        if (!p.message.isEmpty()) active_prompts().notice(screen, p.message);
        // The attribute and international-code books' previews are captioned with the title and
        // the book's side.
        if (layout.compare(u"sale_book_dish_REP"_s, Qt::CaseInsensitive) == 0 ||
            layout.compare(u"kharid_BOOK_dish_REP"_s, Qt::CaseInsensitive) == 0 ||
            layout.compare(u"sale_book_latin_REP"_s, Qt::CaseInsensitive) == 0)
            p.document.title = u" گزارش چاپي "_s + report_title +
                               (layout.startsWith(u"sale"_s) ? u" & فروش "_s : u" & خريد "_s);
        // The document is moved into the preview, so its title has to be set before this line. The
        // preview gets no parent here and deletes itself when closed.
        auto* preview = new report::report_preview(std::move(p.document));
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setObjectName(layout);
        show_form(preview);
    });
}

}  // namespace

// The hooks hold references to `texts`, `s` and the local attribute captions. These stay valid
// because rendering ends before the function returns; the run must not outlive this call.
printed_book print_book(const QString& layout, const db::row_set& rows, const book_print_texts& texts,
                        const session_state& s) {
    report::loaded_layout loaded = load_print_layout(layout, s);
    report::report_run run(std::move(loaded.design));
    start_print_run(run, rows, s);
    // The attribute books head their attribute columns with the company's names of the attribute
    // (`dish2`) and of its serial (`dish1`).
    const bool attribute_heads = run.has_control(u"dish1"_s) || run.has_control(u"dish2"_s);
    // The captions are looked up only for a design that has one of the two controls. With no
    // connection both are empty, and the start hook then blanks the heads.
    const std::pair<QString, QString> attributes =
        attribute_heads && s.conn ? attribute_captions(*s.conn, s.company) : std::pair<QString, QString>();
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        if (attribute_heads) {
            r.ctl(u"dish2"_s).text = attributes.first;
            r.ctl(u"dish1"_s).text = attributes.second;
        }
        // These texts are written even when empty, so they clear whatever the design holds there.
        r.ctl(u"MDATE1"_s).text = texts.from;
        r.ctl(u"MDATE2"_s).text = texts.to;
        r.ctl(u"TEXT1"_s).text = texts.comment;
        if (!texts.title.isEmpty()) r.ctl(u"Label11"_s).text = texts.title;
        r.ctl(u"Mperson_sale"_s).text = texts.agent;
        r.ctl(u"mperson"_s).text = texts.person;
        r.ctl(u"mstock"_s).text = texts.stock;
        r.ctl(u"person_sale2"_s).text = texts.agent2;
        r.ctl(u"person_sale3"_s).text = texts.agent3;
        r.ctl(u"person_sale2_name"_s).text = texts.agent2_caption;
        r.ctl(u"person_sale3_name"_s).text = texts.agent3_caption;
        // Here an unset caption keeps the designed head, while one that is set but empty blanks
        // it.
        if (texts.driver) r.ctl(u"driver"_s).text = *texts.driver;
        if (texts.barnameh) r.ctl(u"barnameh"_s).text = *texts.barnameh;
    };
    run.hooks.fetch = [](report::report_run& r) {
        r.ctl(u"radif"_s).text = QString::number(r.record_number());
        const db::row_set* row = r.record();
        // Without a current record only the row number is filled; the cells below need its
        // columns.
        if (!row) return;
        // The item-name box: `field344` on the attribute and international-code books,
        // `part_name_text` on the others.
        if (row->has_column(u"part_name"_s))
            for (const QString& box : {u"part_name_text"_s, u"field344"_s})
                if (r.has_control(box)) r.ctl(box).text = row->text(u"part_name"_s).trimmed();
        // A cell named after a figure prints that figure only when it is bound to it: the serial
        // books' cells `QUANTITY` and `fee` hold the warranty dates.
        for (const QString& f : {u"QUANTITY"_s, u"FEE"_s, u"DOLLAR"_s})
            if (const report::control* c = r.design().find_control(f);
                c && c->data_field.compare(f, Qt::CaseInsensitive) == 0 && row->has_column(f))
                r.ctl(f).text = number_text(row->value(f));
        // The serial books' unit price; the attribute books' `Field261` is their amount.
        if (const report::control* price = r.design().find_control(u"Field261"_s);
            price && price->data_field.compare(u"fee"_s, Qt::CaseInsensitive) == 0 && row->has_column(u"fee"_s))
            r.ctl(u"Field261"_s).text = number_text(row->value(u"fee"_s));
    };
    run.hooks.format = fill_page_number;
    return {run.render(), loaded.message};
}

// Has to name the same layouts as `declare_book_layouts`; a layout added to one must be added to
// the other.
QStringList book_layout_names() {
    QStringList books;
    for (const attribute_book_kind& k : attribute_books()) books << k.layout;
    return books + variant_names(u"SALE_BOOK_DAF"_s, all_variants()) +
           variant_names(u"kharid_BOOK_DAF"_s, purchase_variants) + proforma_book_lists + proforma_book_items +
           QStringList{u"sale_book2_REP"_s, u"kharid_book2_REP"_s, u"SALE_BOOK_driver_REP"_s,
                       u"sale_detail_sanad_rep"_s, u"kharid_detail_sanad_rep"_s, proforma_summary};
}

// Each call keeps its own copy of the name or book kind, because the loop variables are gone by
// the time a print is asked for.
void declare_book_layouts() {
    for (const QString& name : variant_names(u"SALE_BOOK_DAF"_s, all_variants()))
        print_layouts::add(name, [name](QWidget* w) { show_for(w, name, u"SSDBGrid1"_s, u"sale_book"_s, false); });
    for (const QString& name : variant_names(u"kharid_BOOK_DAF"_s, purchase_variants))
        print_layouts::add(name, [name](QWidget* w) { show_for(w, name, u"SSDBGrid1"_s, u"kharid_book"_s, false); });
    for (const QString& name : proforma_book_lists)
        print_layouts::add(name, [name](QWidget* w) { show_for(w, name, u"SSDBGrid1"_s, u"sale_book_pish"_s, false); });
    // The empty title code skips the title lookup and leaves `Label11` as designed.
    for (const QString& name : proforma_book_items)
        print_layouts::add(name, [name](QWidget* w) { show_for(w, name, u"SSDBGrid2"_s, QString(), false); });
    // The driver list prints the sales book's main grid under that book's title; only its name
    // brings in the shipping captions.
    print_layouts::add(u"SALE_BOOK_driver_REP"_s, [](QWidget* w) {
        show_for(w, u"SALE_BOOK_driver_REP"_s, u"SSDBGrid1"_s, u"sale_book"_s, false);
    });
    print_layouts::add(u"sale_book2_REP"_s,
                       [](QWidget* w) { show_for(w, u"sale_book2_REP"_s, u"SSDBGrid3"_s, QString(), false); });
    print_layouts::add(u"kharid_book2_REP"_s,
                       [](QWidget* w) { show_for(w, u"kharid_book2_REP"_s, u"SSDBGrid3"_s, QString(), false); });
    // The kind's `screen` serves as the title code, and the looked-up title also goes into the
    // preview captions of the layouts `show_for` names.
    for (const attribute_book_kind& k : attribute_books())
        print_layouts::add(k.layout, [k](QWidget* w) { show_for(w, k.layout, u"SSDBGrid1"_s, k.screen, false); });
    // The final `true` marks a summary, which makes `show_for` fill in the agent, person and
    // warehouse texts.
    print_layouts::add(u"sale_detail_sanad_rep"_s, [](QWidget* w) {
        show_for(w, u"sale_detail_sanad_rep"_s, u"SSDBGrid1"_s, u"sale_detail_sanad"_s, true);
    });
    print_layouts::add(u"kharid_detail_sanad_rep"_s, [](QWidget* w) {
        show_for(w, u"kharid_detail_sanad_rep"_s, u"SSDBGrid1"_s, u"kharid_detail_sanad"_s, true);
    });
    // Unlike the other two summaries, this one reads the third grid and has no title code.
    print_layouts::add(proforma_summary, [](QWidget* w) { show_for(w, proforma_summary, u"SSDBGrid3"_s, QString(), true); });
}

}  // namespace reports
