/*
 * Turns a purchase invoice into one of four printed reports. The lines become the detail records,
 * and three hooks fill the rest by control name: one at the start for the document and vendor, one
 * per fetched record, and one when the group footer is formatted for the totals. The hooks hold
 * references to locals of the rendering function, so the report has to be rendered before that
 * function returns. Registration ties each layout name to an action that sends the request back to
 * the open invoice screen.
 */
#include "purchase/kharid_sanad_print.h"

#include <QWidget>

#include "library/amount_words.h"
#include "library/field_binding.h"
#include "library/print_layouts.h"
#include "library/report_layout_setup.h"
#include "library/session_state.h"
#include "platform/report/layout_store.h"
#include "platform/report/number_format.h"
#include "platform/report/report_run.h"
#include "purchase/kharid_sanad.h"

namespace purchase {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// Zero prints as nothing instead of "0"; 12500 rials prints as "12,500".
QString grouped(core::money m) {
    return m.is_zero() ? QString() : report::format_value(QString::number(m.rials()), QStringLiteral("###,###"));
}

// The stored lines as the detail rows: one record per line with an item, in line order.
db::row_set line_records(const kharid_invoice& inv) {
    // Values are matched to these names by position, so the order here and in the `push_back`
    // below must change together. The fetch hook reads `part` and `PART_NAME` back by name.
    const QStringList columns = {n("part"),   n("PART_NAME"), n("quantity"),    n("fee"),
                                 n("amount"), n("carton"),    n("description"), n("dish_serial")};
    std::vector<QVector<QVariant>> rows;
    for (const kharid_line& l : inv.lines) {
        // A line with a blank item code makes no record, so it takes no row number either: lines
        // A, blank, B give two records.
        if (l.part.trimmed().isEmpty()) continue;
        rows.push_back({l.part.trimmed(), l.part_name.trimmed(), fields::decimal_text(l.quantity),
                        fields::decimal_text(l.fee), QString::number(l.amount.rials()), fields::decimal_text(l.carton),
                        l.description.trimmed(), l.dish_serial.trimmed()});
    }
    return db::row_set(columns, rows);
}

}  // namespace

QString kharid_print_layout(int form) {
    return QStringLiteral("kharid_sanad_num%1_REP").arg(form);
}

rendered_kharid render_kharid_print(int form, const kharid_print_data& data, const session_state& s) {
    report::loaded_layout loaded =
        load_print_layout(kharid_print_layout(form), s);
    report::layout& l = loaded.design;
    // Moves the design out of `loaded`, so `l` must not be read after this. `loaded.message` is
    // not moved and is still returned at the end.
    report::report_run run(std::move(l));
    db::row_set records = line_records(data.invoice);
    records.move_first();
    run.set_data(records);
    const sales::sale_invoice& h = data.invoice.header;
    run.hooks.start = [&](report::report_run& r) {
        // Writes to a control the layout has and passes over one it lacks, so the same hook serves
        // layouts with different controls.
        auto set = [&r](const QString& name, const QString& text) {
            if (r.has_control(name)) r.ctl(name).text = text;
        };
        set(n("Mserial"), h.serial == 0 ? QString() : QString::number(h.serial));
        set(n("MFACTOR"), h.factor.trimmed());
        set(n("MDATE"), h.date.trimmed() == sales::empty_date().trimmed() ? QString() : h.date.trimmed());
        const kharid_print_vendor& v = data.vendor;
        set(n("MPERSON"), v.display_name);
        set(n("maddress"), v.address);
        set(n("mtel"), v.tels.value(0));
        // Forms 1 and 2 print the vendor's second telephone entry as the fax. Forms 3 and 4 join
        // the two fax numbers with " - ", and test `found` first so that an unknown vendor does
        // not print a lone dash.
        if (form <= 2) {
            set(n("mfax"), v.tels.value(1));
        } else {
            set(n("mfax"), v.found ? v.fax1 + QStringLiteral(" - ") + v.fax2 : QString());
            set(n("mmobile"), v.mobile);
        }
    };
    // The fourth layout's item scores, shown per line and summed under the lines.
    double score_total = 0;
    // Runs per record and adds to `score_total`, which the footer prints, so the sum is complete
    // once the last line has been fetched.
    run.hooks.fetch = [&data, form, &score_total](report::report_run& r) {
        if (r.has_control(n("radif"))) r.ctl(n("radif")).text = QString::number(r.record_number());
        if (r.has_control(n("name_text")) && r.record())
            r.ctl(n("name_text")).text = r.record()->value(n("PART_NAME")).toString();
        if (form == 4 && r.record()) {
            // An item without a score counts as "0". The sum goes by line, not by item: with A
            // scoring 5 and B scoring 7, lines A, B, A total 17.
            const QString score = data.scores.value(r.record()->value(n("part")).toString().trimmed(), n("0"));
            score_total += score.trimmed().toDouble();
            if (r.has_control(n("amtiyaz")))
                r.ctl(n("amtiyaz")).text = report::format_value(score.trimmed(), QStringLiteral("###,###"));
        }
    };
    // Captions the footer extends keep the layout's own text as their start.
    QHash<QString, QString> captions;
    // Remembers the layout's text at the first request. If the footer is formatted again, the
    // value is appended to that first text and not to a caption that already carries it.
    auto caption_of = [&captions](report::report_run& r, const QString& name) {
        if (!captions.contains(name)) captions.insert(name, r.has_control(name) ? r.ctl(name).text : QString());
        return captions.value(name);
    };
    run.hooks.format = [&](report::report_run& r, report::section& sec) {
        if (sec.kind != report::section_kind::group_footer) return;
        auto set = [&r](const QString& name, const QString& text) {
            if (r.has_control(name)) r.ctl(name).text = text;
        };
        const kharid_totals& t = data.totals;
        set(n("amount"), grouped(t.sum_amount));
        set(n("amount_f"), grouped(t.sum_amount_f));
        set(n("amount1"), grouped(t.sum_amount_f));
        set(n("arzesh"), grouped(t.sum_arzesh));
        set(n("ADD_AMOUNT"), grouped(t.sum_arzesh));
        set(n("money"), amount_in_words(t.sum_amount_f.rials()) + QStringLiteral(" ريال تمام"));
        set(n("mattach"), h.attach.trimmed());
        if (r.has_control(n("mattach"))) r.ctl(n("mattach")).visible = !h.attach.trimmed().isEmpty();
        // The additions and deductions, one per slot.
        for (int k = 1; k <= 4; ++k) {
            // Slot k shows addition k-1. With two additions, slots 3 and 4 get a null pointer and
            // are blanked, and additions past the fourth are not printed.
            const sales::sale_invoice_addition* a =
                k <= int(h.additions.size()) ? &h.additions[size_t(k - 1)] : nullptr;
            set(n("ADD_AMOUNT_name") + QString::number(k), a ? a->name.trimmed() : QString());
            // An empty slot of the third layout shows 0.
            set(n("ADD_AMOUNT") + QString::number(k), a ? grouped(a->amount) : form == 3 ? n("0") : QString());
        }
        if (form == 3) {
            // Without a final voucher line of the account: no amount and no side.
            const core::money debit = data.balance ? data.balance->debit : core::money();
            const core::money credit = data.balance ? data.balance->credit : core::money();
            // Equal sides, which includes a missing balance, leave the word for the side empty.
            const QString side = debit > credit   ? QStringLiteral("بدهکار")
                                 : debit < credit ? QStringLiteral("بستانکار")
                                                  : QString();
            // The difference is always printed as a positive amount, with the side told by the
            // word: debit 700 and credit 1,000 give 300 on the creditor's side.
            const core::money size = debit > credit ? debit - credit : credit - debit;
            set(n("hasab_desc"), QStringLiteral("جمع مبلغ ") + side + QStringLiteral(" شما با احتساب اين فاکتور مبلغ ") +
                                     report::format_value(QString::number(size.rials()), QStringLiteral("###,###")) +
                                     QStringLiteral(" ريال ميباشد"));
        }
        if (form >= 3) {
            set(n("sale_person"), caption_of(r, n("sale_person")) + QStringLiteral("  ") + h.person_sale_name.trimmed());
            set(n("sorat"), caption_of(r, n("sorat")) + QStringLiteral(" ") + amount_in_words(t.sum_amount_f.rials()) +
                                QStringLiteral(" ريال تمام"));
            if (form == 4) set(n("sum_amtiyaz"), QString::number(score_total));
            // The shipping details that were filled in, each after its caption.
            QString shipping = caption_of(r, n("arsal"));
            // The date is the one detail that needs converting, since its unset value is the empty
            // date and not an empty text; the loop below drops empty values together with their
            // captions.
            const std::pair<QString, QString> details[] = {
                {QStringLiteral(" شماره بارنامه "), h.num_barnameh},
                {QStringLiteral(" شماره پخش "), h.num_distribute},
                {QStringLiteral(" نام راننده "), h.name_driver},
                {QStringLiteral(" شماره گمركي "), h.num_gomrok},
                {QStringLiteral(" تاريخ پخش "), h.date_distribute == sales::empty_date() ? QString() : h.date_distribute},
                {QStringLiteral(" شماره خودرو "), h.car_driver}};
            for (const auto& [caption, value] : details)
                if (!value.isEmpty()) shipping += QStringLiteral(" ") + caption + value;
            set(n("arsal"), shipping);
        }
    };
    return {run.render(), loaded.message};
}

void register_kharid_prints() {
    // `form` is copied into the action because the loop variable is gone by the time the button is
    // pressed. On a screen that is not a `kharid_sanad` the cast yields null and nothing is
    // printed.
    for (int form = 1; form <= 4; ++form)
        print_layouts::add(kharid_print_layout(form), [form](QWidget* screen) {
            if (auto* k = qobject_cast<kharid_sanad*>(screen)) k->print_invoice(form);
        });
}

}  // namespace purchase
