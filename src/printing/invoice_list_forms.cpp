// The list-style invoice of form 1: one printed row per line, the closing block with the
// remarks, the first five additions and deductions, the totals and the sign-off lines. The
// other list-style members reuse its header, buyer and closing steps.
#include "printing/invoice_list_forms.h"

#include "library/field_types.h"
#include "platform/db/row_set.h"
#include "platform/report/number_format.h"

namespace printing {

namespace {
QString s(const char* latin) {
    return QString::fromLatin1(latin);
}
}  // namespace

void fill_list_header(report::report_run& r, const invoice_print_job& job) {
    const sales::sale_invoice& inv = job.data.invoice;
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    set_text(r, s("MSTOCK"), inv.stock_name.trimmed());
    set_text(r, s("Mperson_SALE"), inv.person_sale_name.trimmed());
    set_text(r, s("mstation"), inv.center_name.trimmed());
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("MPERSON"), buyer ? buyer_name(*buyer) : QString());
}

void fill_list_line(report::report_run& r, const invoice_print_job&) {
    const db::row_set* rec = r.record();
    if (!rec) return;
    // The unit price and the quantity print whole, or with up to two decimals when they have a
    // fraction, each by the line's own value.
    for (const char* column : {"fee", "quantity"}) {
        const QString value = rec->text(s(column));
        report::control& c = r.ctl(s(column));
        c.format = value.contains(u'.') ? QStringLiteral("###,###.##") : QStringLiteral("###,###");
        c.text = report::format_value(value, c.format);
    }
    set_text(r, s("field251"), rec->text(s("part_name")));
    set_text(r, s("radif"), QString::number(r.record_number()));
}

qint64 fill_list_additions(report::report_run& r, const invoice_print_job& job, int slot_count) {
    qint64 sum = 0;
    int i = 0;
    for (const sales::sale_invoice_addition& a : job.data.invoice.additions) {
        ++i;
        if (i > slot_count) break;
        if (a.amount.is_zero()) continue;
        const QString k = QString::number(i);
        for (const QString& name : {s("label_add"), s("MMONEY") + k, s("MDESC") + k})
            if (r.has_control(name)) r.ctl(name).visible = true;
        set_text(r, s("MMONEY") + k, whole(a.amount.rials()));
        set_text(r, s("MDESC") + k, a.name);
        sum += a.amount.rials();
    }
    return sum;
}

void fill_list_closing(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    const QString remarks = d.invoice.attach;
    if (remarks.trimmed().isEmpty())
        hide(r, {s("Mattach")});
    else
        set_text(r, s("Mattach"), remarks);
    const qint64 added = fill_list_additions(r, job, 5);
    set_text(r, s("ADD_AMOUNT"), whole(added));
    set_text(r, s("SUM_AMOUNT"), whole(added + d.sum_amount.rials() - d.sum_takhfif.rials()));
    set_text(r, s("sum_takhfif"), d.sum_takhfif.format(true));
    const auto rows = job.queries.sign_offs();
    for (int k = 1; k <= 3; ++k) {
        const bool has = k <= int(rows.size());
        set_text(r, s("ONVAN") + QString::number(k), has ? rows[k - 1].first : QString());
        set_text(r, s("PERSON") + QString::number(k), has ? rows[k - 1].second : QString());
    }
    if (r.has_control(s("money"))) set_text(r, s("money"), payable_in_words(r.ctl(s("SUM_AMOUNT")).text));
}

void register_list_forms() {
    invoice_layout_decl form1;
    form1.layout = s("sale_sanad1_REP");
    form1.lines_as_records = true;
    form1.start = fill_list_header;
    form1.fetch = fill_list_line;
    form1.format = [](report::report_run& r, report::section& sec, const invoice_print_job& job) {
        if (sec.kind == report::section_kind::group_footer) fill_list_closing(r, job);
    };
    form1.logo = invoice_logo::company;
    form1.addition_capacity = 5;
    add_invoice_layout(std::move(form1));
}

}  // namespace printing
