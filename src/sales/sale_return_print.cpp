/*
 * Fills the one-page print of a sales return from the data the screen hands over and returns the
 * rendered pages with any notice about the layout. The layout is loaded first, then a start hook
 * writes the header, line, buyer and addition controls by name, and render produces the document.
 * Controls that the layout does not have are passed over. The overflow check uses the same slot
 * counts as the filling, so its warning matches what the page leaves out.
 */
#include "sales/sale_return_print.h"

#include <QFileInfo>
#include <QImage>

#include "library/report_layout_setup.h"
#include "library/amount_words.h"
#include "library/print_fill.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/report/layout_store.h"
#include "platform/report/number_format.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"
#include "sales/sale_return_old.h"

namespace sales {

namespace {

// The control names end in the slot number, radif1 to radif14 and MMONEY1 to MMONEY5, so a larger
// count also needs the matching controls in the layout.
constexpr int line_slots = 14;
constexpr int addition_slots = 5;

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// "###,###": whole, grouped, zero shown empty.
QString grouped(const QString& plain) {
    return report::format_value(plain, QStringLiteral("###,###"));
}
QString grouped(core::money m) {
    return grouped(QString::number(m.rials()));
}
QString grouped(core::quantity q) {
    return grouped(q.format(-1, false));
}

// Return lines are stored negated, and the page prints them without the sign: an amount of -500
// appears as 500, a quantity of -3 as 3.
core::money magnitude(core::money m) {
    return m < core::money() ? -m : m;
}
core::quantity magnitude(core::quantity q) {
    return q.units() < 0 ? core::quantity::from_units(-q.units()) : q;
}

}  // namespace

QString return_overflow_warning(const return_print_data& data) {
    // Lines are counted, additions are measured by position. Amounts in addition rows 1 and 7 give
    // 7, which exceeds the five slots although just two rows are filled.
    int lines = 0, additions = 0;
    for (const sale_invoice_line& l : data.ret.document.lines)
        if (!l.part.trimmed().isEmpty()) ++lines;
    // The additions take the slots of their rows: the rows up to the last one with an amount.
    for (size_t k = 0; k < data.addition_rows.size(); ++k)
        if (!data.addition_rows[k].first.trimmed().isEmpty()) additions = int(k) + 1;
    return print_overflow_warning(lines, line_slots, additions, addition_slots);
}

rendered_return render_return_print(const return_print_data& data, const session_state& s) {
    report::loaded_layout loaded =
        load_print_layout(return_print_layout, s);
    report::report_run run(std::move(loaded.design));
    // The hook captures its surroundings by reference, which holds because render runs before this
    // function returns.
    run.hooks.start = [&](report::report_run& r) {
        auto set = [&r](const QString& name, const QString& text) {
            if (r.has_control(name)) r.ctl(name).text = text;
        };
        const sale_invoice& d = data.ret.document;
        const return_print_parties& p = data.parties;

        // The picture "factor.bmp" of the program folder, hidden when there is none.
        if (r.has_control(n("Image1"))) {
            report::control& image = r.ctl(n("Image1"));
            const QString path = s.program_folder + QStringLiteral("/factor.bmp");
            QImage picture;
            // Each test guards the next, so loading is tried just for a file that exists. A failed
            // load hides the control as well.
            image.visible = !s.program_folder.isEmpty() && QFileInfo::exists(path) && picture.load(path);
            image.picture = image.visible ? picture : QImage();
        }
        set(n("mcode1"), p.economy);
        set(n("mperson1"), p.description1);
        set(n("mfax1"), p.fax);
        set(n("mtel1"), p.tel);
        set(n("maddress1"), p.address);
        set(n("mpost1"), p.post);

        // The lines with an item, the first fourteen.
        std::vector<const sale_invoice_line*> lines;
        for (const sale_invoice_line& l : d.lines)
            if (!l.part.trimmed().isEmpty()) lines.push_back(&l);
        // All fourteen slots are written, with empty text past the last line, so no text from the
        // layout's design stays in an unused slot.
        for (int k = 1; k <= line_slots; ++k) {
            const sale_invoice_line* l = k <= int(lines.size()) ? lines[size_t(k - 1)] : nullptr;
            const QString at = QString::number(k);
            set(n("radif") + at, l ? at : QString());
            set(n("part") + at, l ? l->part.trimmed() : QString());
            set(n("PART_name") + at, l ? l->part_name.trimmed() : QString());
            set(n("quantity") + at, l ? grouped(magnitude(l->quantity)) : QString());
            set(n("fee") + at, l ? grouped(l->fee) : QString());
            set(n("amount") + at, l ? grouped(magnitude(l->amount)) : QString());
            set(n("attach") + at, l ? l->description.trimmed() : QString());
        }

        set(n("sum1"), grouped(data.totals.sum_amount));
        set(n("sum2"), grouped(data.totals.sum_sayer));
        set(n("sum3"), grouped(data.totals.sum_final));
        set(n("sum_name"), amount_in_words(data.totals.sum_final.rials()) + QStringLiteral(" ريال تمام"));
        set(n("mserial"), d.serial == 0 ? QString() : QString::number(d.serial));
        set(n("MFACTOR"), d.factor.trimmed());
        set(n("MDATE"), d.date.trimmed().isEmpty() || d.date == empty_date() ? QString() : d.date.trimmed());
        set(n("attach"), d.attach.trimmed());

        // The buyer: a legal person by title and family, anyone else with the form of address.
        if (p.buyer_found) {
            set(n("maddress2"), p.buyer_address);
            set(n("mcode2"), p.buyer_economy);
            set(n("mfax2"), p.fax2 + QStringLiteral("-") + p.fax1);
            set(n("mpost2"), p.post_code);
            set(n("MPERSON2"), p.no_person == 2
                                   ? p.laghab + QLatin1Char(' ') + p.family
                                   : QStringList{p.sex, p.laghab, p.name, p.family}.join(QLatin1Char(' ')));
        } else {
            for (const char* c : {"maddress2", "mcode2", "mfax2", "mpost2", "MPERSON2"}) set(n(c), {});
        }
        set(n("mtel2"), p.buyer_tel);

        // The first five rows of the additions grid, each in the slot of its position: a row with
        // an amount shows it and its name; a row without one leaves its slot hidden.
        bool any = false;
        for (int k = 1; k <= addition_slots; ++k) {
            const QString money = n("MMONEY") + QString::number(k), desc = n("MDESC") + QString::number(k);
            // Rows are not moved up as the lines are: amounts in rows 1 and 3 fill slots 1 and 3
            // and hide slot 2, in step with how return_overflow_warning counts.
            const auto* row = k <= int(data.addition_rows.size()) ? &data.addition_rows[size_t(k - 1)] : nullptr;
            const QString amount = row ? row->first.trimmed() : QString();
            const bool shown = !amount.isEmpty();
            for (const QString& c : {money, desc})
                if (r.has_control(c)) r.ctl(c).visible = shown;
            if (!shown) continue;
            any = true;
            set(money, grouped(QString(amount).remove(u',')));
            set(desc, row->second.trimmed());
        }
        // label_add goes with the rows and is hidden when none of the five has an amount.
        if (r.has_control(n("label_add"))) r.ctl(n("label_add")).visible = any;
    };
    return {run.render(), loaded.message};
}

void show_return_print(QWidget* screen) {
    // The cast gives null for a null pointer or a widget of another class, and the call then does
    // nothing.
    auto* r = qobject_cast<sale_return_old*>(screen);
    if (!r) return;
    r->print_return();
}

}  // namespace sales
