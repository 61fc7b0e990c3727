/*
 * Renders one customer request to pages on a chosen layout. The lines that have an item become
 * records for the report run, a start hook fills the header controls, and a format hook hands each
 * section to the page numbering. The figures and header texts of the request come from the print
 * data, while the session supplies the layout, the picture folder and the company header. The
 * start hook refers to the arguments by reference, so the run has to be rendered before the
 * function returns.
 */
#include "sales/sale_request_print.h"

#include <QFileInfo>
#include <QImage>

#include "library/report_layout_setup.h"
#include "library/print_fill.h"
#include "library/session_state.h"
#include "platform/db/row_set.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_run.h"
#include "sales/sale_request_rules.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

// Works in hundredths of a percent so that the rounding is done on whole numbers: discounts of
// 20,000 and 5,000 on 300,000 give 833 hundredths, or 8.33. Exact halves go to the even neighbour,
// so 1 on 800 is 12.5 hundredths and becomes 0.12. The zero test guards the division.
QString request_discount_percent(const sale_request_line& l) {
    if (l.amount.is_zero()) return u"0"_s;
    qint64 hundredths = 0;
    core::detail::divide_rounded(__int128(l.takhfif.rials() + l.takhfif_s.rials()) * 10000, l.amount.rials(),
                                 core::rounding::half_even, hundredths);
    return core::quantity::from_units(hundredths * (core::quantity::one / 100)).format(-1, false);
}

rendered_request render_request_print(const QString& layout, const request_print_data& data, const session_state& s) {
    const bool priced = layout == request_priced_layout;
    // Only the design is moved into the run; the message stays in `loaded` for the result.
    report::loaded_layout loaded = load_print_layout(layout, s);
    report::report_run run(std::move(loaded.design));

    // One record per line, numbered 1, 2, 3 ... whatever the stored line numbers.
    std::vector<QVector<QVariant>> rows;
    int k = 0;
    // The counter rises only for lines that are printed, so an empty line between two items leaves
    // no gap: they become 1 and 2.
    for (const sale_request_line& l : data.lines) {
        if (l.part.trimmed().isEmpty()) continue;
        const core::money net = l.amount - l.takhfif - l.takhfif_s;
        rows.push_back({++k, l.part.trimmed(), l.part_name.trimmed(), data.units.value(l.part.trimmed()).trimmed(),
                        l.quantity.format(-1, false), QString::number(l.carton), l.fee.format(-1, false),
                        QString::number(l.amount.rials()), QString::number(l.takhfif.rials()),
                        QString::number(l.takhfif_s.rials()), request_discount_percent(l),
                        QString::number(net.rials())});
    }
    // Names and values are paired by position, so a new column must be put at the same place here
    // and in the records above.
    run.set_data(db::row_set({u"radif"_s, u"part"_s, u"part_name"_s, u"vaheed"_s, u"quantity"_s, u"carton"_s,
                              u"fee"_s, u"amount"_s, u"takhfif"_s, u"takhfif_s"_s, u"takhfif_darsad"_s,
                              u"amount_f"_s},
                             rows));
    run.hooks.start = [&](report::report_run& r) {
        // A layout may leave out any of these controls; its text is then skipped.
        auto set = [&r](const QString& name, const QString& text) {
            if (r.has_control(name)) r.ctl(name).text = text;
        };
        if (priced) {
            // The picture "factor.bmp" of the program folder, hidden when there is none.
            if (r.has_control(n("Image1"))) {
                report::control& image = r.ctl(n("Image1"));
                const QString path = s.program_folder + u"/factor.bmp"_s;
                QImage picture;
                // The tests run from left to right, so loading is tried only for an existing file.
                // A file that cannot be read as an image hides the control too.
                image.visible = !s.program_folder.isEmpty() && QFileInfo::exists(path) && picture.load(path);
                image.picture = image.visible ? picture : QImage();
            }
            const return_print_parties& p = data.parties;
            set(n("mperson1"), p.description1);
            set(n("maddress1"), p.address);
            set(n("mtel1"), p.tel);
            set(n("MFACTOR"), data.serial.trimmed());
            // Kind 2 is printed with two name parts, other kinds with four. An unknown buyer gets
            // empty texts, which replace whatever the layout's design holds there.
            if (p.buyer_found) {
                set(n("mperson2"), p.no_person == 2 ? p.laghab + u" "_s + p.family
                                                    : QStringList{p.sex, p.laghab, p.name, p.family}.join(u' '));
                set(n("maddress2"), p.buyer_address);
            } else {
                set(n("mperson2"), {});
                set(n("maddress2"), {});
            }
            set(n("mtel2"), p.buyer_tel);
            set(n("visitor"), data.person_sale.trimmed());
            set(n("visitor_code"), data.person_code.trimmed());
        } else {
            fill_company_header(r, s);
            set(n("mserial"), data.serial.trimmed());
            set(n("Mperson_sale"), data.person_sale.trimmed());
            set(n("Mperson"), data.person.trimmed());
            set(n("Mattach"), data.attach.trimmed());
            set(n("MTASVIHE1"), data.tasvihe1.trimmed());
            set(n("MTASVIHE2"), data.tasvihe2.trimmed());
            set(n("MTASVIHE3"), data.tasvihe3.trimmed());
        }
        set(n("MDATE"), data.date == empty_date() ? QString() : data.date.trimmed());
    };
    run.hooks.format = [](report::report_run& r, report::section& sec) { fill_page_number(r, sec); };
    return {run.render(), loaded.message};
}

}  // namespace sales
