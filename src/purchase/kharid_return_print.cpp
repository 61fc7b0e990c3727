/*
 * Renders a purchase return onto its report layout. The layout is loaded and handed to a report
 * run, the company and vendor are read from the database, and a start hook writes the texts into
 * the layout's named controls when the run renders. Line and addition values come from the
 * caller's document and the totals from its separate totals, so nothing is added up here. The
 * small helpers decide how numbers are rounded, signed and left blank.
 */
#include "purchase/kharid_return_print.h"

#include <QFileInfo>
#include <QImage>

#include "library/amount_words.h"
#include "library/report_layout_setup.h"
#include "library/session_state.h"
#include "platform/report/layout_store.h"
#include "platform/report/number_format.h"
#include "platform/report/report_run.h"
#include "printing/invoice_print_queries.h"

namespace purchase {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// Whole numbers grouped, without sign; zero prints empty. The format rounds a half away from zero.
QString unsigned_grouped(qint64 v) {
    if (v == 0) return QString();
    return report::format_value(QString::number(v < 0 ? -v : v), QStringLiteral("###,###"));
}
// Unlike unsigned_grouped, this does not strip the sign from a non-zero sum.
QString grouped(core::money m) {
    return m.is_zero() ? QString() : m.format(true);
}
// Rounds to a whole number, half away from zero: 2.5 gives 3 and -2.5 gives -3, which
// unsigned_grouped then prints as 3. Fees pass through here too, so the printed quantity times the
// printed fee need not equal the printed amount.
qint64 whole(core::quantity q) {
    qint64 r = 0;
    core::detail::divide_rounded(q.units(), core::quantity::one, core::rounding::half_away, r);
    return r;
}

}  // namespace

rendered_kharid_return render_kharid_return_print(const kharid_return_print_data& data, const session_state& s) {
    report::loaded_layout loaded =
        load_print_layout(kharid_return_print_layout, s);
    report::layout& l = loaded.design;
    // The design is moved into the run, so `l` must not be read after this; the message stays in
    // `loaded` for the return value.
    report::report_run run(std::move(l));
    const sales::sale_invoice& h = data.document.header;
    printing::invoice_print_queries queries(*s.conn, s.company);
    const std::optional<printing::seller_row> company = queries.seller();
    const QString vendor_code = h.person.trimmed();
    const std::optional<printing::buyer_row> vendor = queries.buyer(vendor_code);
    const QString vendor_tel = queries.first_tel(vendor_code);
    // The hook captures the locals by reference, so it must not outlive this function; render() is
    // therefore called before returning.
    run.hooks.start = [&](report::report_run& r) {
        auto set = [&r](const QString& name, const QString& text) {
            // A control the layout does not have is skipped, so a layout may drop fields without
            // breaking the print.
            if (r.has_control(name)) r.ctl(name).text = text;
        };
        // The logo of the program folder, or none.
        if (r.has_control(n("Image1"))) {
            report::control& image = r.ctl(n("Image1"));
            const QString path = s.program_folder + QStringLiteral("/factor.bmp");
            QImage logo;
            image.visible = !s.program_folder.isEmpty() && QFileInfo::exists(path) && logo.load(path);
            image.picture = image.visible ? logo : QImage();
        }
        // On the bill of a return the company is the buyer and the vendor the seller.
        set(n("mperson1"), company ? company->description1.trimmed() : QString());
        set(n("mcode1"), company ? company->economy.trimmed() : QString());
        set(n("mpost1"), company ? company->post.trimmed() : QString());
        set(n("mtel1"), company ? company->tel.trimmed() : QString());
        set(n("mfax1"), company ? company->fax.trimmed() : QString());
        set(n("maddress1"), company ? company->address.trimmed() : QString());
        set(n("MPERSON2"), vendor ? printing::buyer_name(*vendor) : QString());
        set(n("mcode2"), vendor ? vendor->economy.trimmed() : QString());
        set(n("mpost2"), vendor ? vendor->post_code.trimmed() : QString());
        set(n("mfax2"), vendor ? vendor->fax2.trimmed() + QStringLiteral("-") + vendor->fax1.trimmed() : QString());
        set(n("maddress2"), vendor ? vendor->address.trimmed().left(150) : QString());
        set(n("mtel2"), vendor_tel.trimmed());
        set(n("mserial"), h.serial == 0 ? QString() : QString::number(h.serial));
        set(n("MFACTOR"), h.factor.trimmed());
        set(n("MDATE"), h.date.trimmed() == sales::empty_date().trimmed() ? QString() : h.date.trimmed());
        set(n("attach"), h.attach.trimmed());

        // The first fourteen lines in line order; later ones are not printed.
        int k = 1;
        for (const kharid_line& line : data.document.lines) {
            // A line without a part uses up no slot, because `k` grows only for printed lines:
            // with the second of three lines blank, the third prints in slot 2. The overflow
            // warning in print_return counts lines by the same test.
            if (line.part.trimmed().isEmpty()) continue;
            if (k > kharid_return_line_slots) break;
            const QString at = QString::number(k);
            set(n("radif") + at, at);
            set(n("part") + at, line.part.trimmed());
            set(n("part_name") + at, line.part_name.trimmed());
            set(n("quantity") + at, unsigned_grouped(whole(line.quantity)));
            set(n("fee") + at, unsigned_grouped(whole(line.fee)));
            set(n("amount") + at, unsigned_grouped(line.amount.rials()));
            set(n("attach") + at, line.description.trimmed());
            ++k;
        }
        const kharid_totals& t = data.totals;
        set(n("sum1"), grouped(t.sum_amount));
        set(n("sum2"), grouped(t.sum_sayer));
        set(n("sum3"), grouped(t.sum_amount_f));
        set(n("sum_name"), amount_in_words(t.sum_amount_f.rials()) + QStringLiteral(" ريال تمام"));

        // Up to five additions and deductions, each pair shown only when it has an amount.
        bool any = false;
        // Additions keep their position: with amounts in the first and third only, MMONEY1 and
        // MMONEY3 are filled and the second pair is left as the layout has it. `i` counts from 1
        // to match the control names, hence the index i - 1.
        for (int i = 1; i <= kharid_return_addition_slots && i <= int(h.additions.size()); ++i) {
            const sales::sale_invoice_addition& a = h.additions[size_t(i - 1)];
            if (a.amount.is_zero()) continue;
            any = true;
            for (const QString& name : {n("MMONEY") + QString::number(i), n("MDESC") + QString::number(i)})
                if (r.has_control(name)) r.ctl(name).visible = true;
            set(n("MMONEY") + QString::number(i), grouped(a.amount));
            set(n("MDESC") + QString::number(i), a.name.trimmed());
        }
        if (any && r.has_control(n("label_add"))) r.ctl(n("label_add")).visible = true;
    };
    return {run.render(), loaded.message};
}

}  // namespace purchase
