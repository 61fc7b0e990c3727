// The list-style invoice of form 1: one printed row per line, the closing block with the
// remarks, the first five additions and deductions, the totals and the sign-off lines. The
// other list-style members reuse its header, buyer and closing steps.
#include "printing/invoice_list_forms.h"

#include "library/field_types.h"
#include "platform/db/row_set.h"
#include "platform/report/number_format.h"

namespace printing {

namespace {
// Decodes Latin-1, so it serves for the names of controls, columns and layouts; Persian text has
// to go through QStringLiteral.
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
    // A blank code is not looked up at all. It ends like a code for which no buyer is found: the
    // name control is emptied.
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("MPERSON"), buyer ? buyer_name(*buyer) : QString());
}

void set_line_number_format(report::report_run& r, const QString& control, const QString& column) {
    const db::row_set* rec = r.record();
    if (!rec || !r.has_control(control)) return;
    // A decimal point in the record's own text decides: 12500 takes the whole pattern and 1250.5
    // the one with decimals. The format is set anew for each line, so a fraction on one line does
    // not affect the next.
    const QString value = rec->text(column);
    report::control& c = r.ctl(control);
    c.format = value.contains(u'.') ? QStringLiteral("###,###.##") : QStringLiteral("###,###");
    c.text = report::format_value(value, c.format);
}

void fill_list_line(report::report_run& r, const invoice_print_job&) {
    const db::row_set* rec = r.record();
    if (!rec) return;
    // The unit price and the quantity print whole, or with up to two decimals when they have a
    // fraction, each by the line's own value.
    for (const char* column : {"fee", "quantity"}) set_line_number_format(r, s(column), s(column));
    set_text(r, s("field251"), rec->text(s("part_name")));
    // The run's record number is printed, not the `radif` column that the record carries from the
    // invoice.
    set_text(r, s("radif"), QString::number(r.record_number()));
}

// Row i belongs to slot i by position, so an empty amount leaves a gap instead of moving later
// rows up. With amounts 500, none and -200 in five slots, slots 1 and 3 are filled and 300 is
// returned. Rows beyond the slots are neither printed nor added, which keeps the sum equal to the
// figures on the page.
qint64 fill_list_additions(report::report_run& r, const invoice_print_job& job, int slot_count) {
    qint64 sum = 0;
    int i = 0;
    for (const sales::sale_invoice_addition& a : job.data.invoice.additions) {
        ++i;
        if (i > slot_count) break;
        // Slot i shows row i whenever its amount cell holds a number, 0 included.
        if (!job.data.addition_listed(i)) continue;
        const QString k = QString::number(i);
        // Slots are switched on one at a time, and the shared `label_add` along with the first
        // listed amount; a skipped slot keeps the visibility it had.
        for (const QString& name : {s("label_add"), s("MMONEY") + k, s("MDESC") + k})
            if (r.has_control(name)) r.ctl(name).visible = true;
        // An amount of 0 prints as empty text, yet the row's name still appears.
        set_text(r, s("MMONEY") + k, whole(a.amount.rials()));
        set_text(r, s("MDESC") + k, a.name);
        sum += a.amount.rials();
    }
    return sum;
}

void fill_list_line_with_standard(report::report_run& r, const invoice_print_job& job) {
    fill_list_line(r, job);
    const db::row_set* rec = r.record();
    if (!rec) return;
    const QString part = rec->text(s("part")).trimmed();
    set_text(r, s("Field311"), part);
    // An item without a standard writes an empty text, replacing whatever the control held before.
    set_text(r, s("standard1"), job.queries.item_standard(part).value_or(QString()));
}

// fill_list_line must run first: it puts the bare name into `field251`, which is then overwritten
// with name and remark. In the opposite order the remark would be lost.
void fill_list_line_with_remark(report::report_run& r, const invoice_print_job& job) {
    fill_list_line(r, job);
    const db::row_set* rec = r.record();
    if (!rec) return;
    const QString part = rec->text(s("part")).trimmed();
    set_text(r, s("Field311"), part);
    // The item's remark follows its name after two blanks.
    QString name = rec->text(s("part_name"));
    if (const auto remark = job.queries.item_remark(part)) name += QStringLiteral("  ") + *remark;
    set_text(r, s("field251"), name);
}

// Takes the additions that were printed, so the total can be checked against the page: 1,000,000
// gross, 90,000 additions and 50,000 discount give 1,040,000.
qint64 list_payable(const invoice_print_data& d, qint64 gross, qint64 printed_additions) {
    return printed_additions + gross - d.sum_takhfif.rials();
}

void fill_list_closing(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    const QString remarks = d.invoice.attach;
    if (remarks.trimmed().isEmpty())
        hide(r, {s("Mattach")});
    else
        set_text(r, s("Mattach"), remarks);
    // The additions go first because their sum enters both `ADD_AMOUNT` and the payable total. The
    // slot count of 5 has to agree with the `addition_capacity` declared for the layout, on which
    // the overflow warning relies.
    const qint64 added = fill_list_additions(r, job, 5);
    set_text(r, s("ADD_AMOUNT"), whole(added));
    set_text(r, s("SUM_AMOUNT"), whole(list_payable(d, d.sum_amount.rials(), added)));
    // The screen's labels show nothing for 0.
    set_text(r, s("sum_takhfif"), whole(d.sum_takhfif.rials()));
    // Three sign-off places are filled in the order the query returns; a missing row empties its
    // place, and rows after the third are ignored.
    const auto rows = job.queries.sign_offs();
    for (int k = 1; k <= 3; ++k) {
        const bool has = k <= int(rows.size());
        set_text(r, s("ONVAN") + QString::number(k), has ? rows[k - 1].first : QString());
        set_text(r, s("PERSON") + QString::number(k), has ? rows[k - 1].second : QString());
    }
    // The words are made from the text just put into `SUM_AMOUNT`, so this has to stay after it.
    if (r.has_control(s("money"))) set_text(r, s("money"), payable_in_words(r.ctl(s("SUM_AMOUNT")).text));
}

// ---- form 2 and its stock issue slip ----

namespace {

// The slip number needs both a warehouse name and a number other than 0; otherwise its control is
// emptied.
void fill_form2_header(report::report_run& r, const invoice_print_job& job) {
    const sales::sale_invoice& inv = job.data.invoice;
    set_text(r, s("min_out"), QStringLiteral("فاكتور فروش"));
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    // The stock issue slip's number, only with a warehouse chosen.
    set_text(r, s("mhaval"), inv.stock_name.trimmed().isEmpty() || inv.sanad_stock == 0
                                 ? QString()
                                 : QString::number(inv.sanad_stock));
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("maddress"), buyer ? buyer->address : QString());
    set_text(r, s("mmobile"), buyer ? buyer->mobile : QString());
    set_text(r, s("mfax"), buyer ? buyer->fax1 + u'-' + buyer->fax2 : QString());
    set_text(r, s("MPERSON"), buyer ? buyer_name(*buyer) : QString());
    // The telephone is looked up by code alone, apart from the buyer's record, so it can print
    // even when no buyer was found.
    set_text(r, s("mtel"), code.isEmpty() ? QString() : job.queries.first_tel(code));
}

void fill_form2_closing(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    if (d.invoice.attach.trimmed().isEmpty())
        hide(r, {s("mattach")});
    else
        set_text(r, s("mattach"), d.invoice.attach);
    const qint64 added = fill_list_additions(r, job, 5);
    set_text(r, s("ADD_AMOUNT"), whole(added));
    // The discount is taken off the final total and printed above it, so that the total and its
    // words are the document's and the figures printed add up to it.
    set_text(r, s("sum_takhfif"), whole(d.sum_takhfif.rials()));
    set_text(r, s("SUM_AMOUNT"), whole(list_payable(d, d.sum_amount.rials(), added)));
    set_text(r, s("money"), payable_in_words(r.ctl(s("SUM_AMOUNT")).text));
}

void fill_slip_header(report::report_run& r, const invoice_print_job& job) {
    const sales::sale_invoice& inv = job.data.invoice;
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    set_text(r, s("mstock_name"), inv.stock_name.trimmed());
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("maddress"), buyer ? buyer->address : QString());
    set_text(r, s("MPERSON"), buyer ? buyer_name(*buyer) : QString());
    // The first telephone, and the second under the fax caption.
    const QStringList tels = code.isEmpty() ? QStringList() : job.queries.tels(code);
    // `value` gives an empty text past the end of the list, so a buyer with one number or none
    // needs no test here.
    set_text(r, s("mtel"), tels.value(0));
    set_text(r, s("mfax"), tels.value(1));
}

void fill_slip_line(report::report_run& r, const invoice_print_job& job) {
    fill_list_line(r, job);
    if (const db::row_set* rec = r.record()) set_text(r, s("Field311"), rec->text(s("part")).trimmed());
}

// ---- forms 3 and 4 ----

// The buyer block of forms 3 and 4: name, address, the economic code (form 3), the first
// telephone, and on form 3 the second one under the fax caption.
void fill_form34_buyer(report::report_run& r, const invoice_print_job& job, bool form3) {
    const QString code = job.data.invoice.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("maddress"), buyer ? buyer->address : QString());
    if (buyer) set_text(r, s("MPERSON"), buyer_name(*buyer));
    if (form3) set_text(r, s("meconomy"), buyer ? buyer->economy : QString());
    const QStringList tels = code.isEmpty() ? QStringList() : job.queries.tels(code);
    set_text(r, s("mtel"), tels.value(0));
    if (form3) set_text(r, s("mfax"), tels.value(1));
}

void fill_form34_header(report::report_run& r, const invoice_print_job& job, bool form3) {
    const sales::sale_invoice& inv = job.data.invoice;
    set_text(r, s("min_out"), QStringLiteral("فاكتور فروش"));
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    if (!form3) {
        // The project comes from the first line alone; those of later lines do not appear. The
        // test for an empty invoice has to precede `front()`, which needs at least one line.
        const QString project = inv.lines.empty() ? QString() : inv.lines.front().projeh.trimmed();
        set_text(r, s("PROJEH_NAME"), project.isEmpty() ? QString() : job.queries.project_name(project));
    }
    fill_form34_buyer(r, job, form3);
}

void fill_form34_closing(report::report_run& r, const invoice_print_job& job, bool form3) {
    const invoice_print_data& d = job.data;
    const qint64 levies = fill_list_additions(r, job, 5);
    set_text(r, s("ADD_AMOUNT"), whole(levies));
    // The two forms reach their total differently: form 3 computes it from gross, printed levies
    // and discount, while form 4 prints the document's `sum_final`, whichever additions found a
    // slot.
    if (form3) {
        // As on form 2: the discount printed and taken off the final total.
        set_text(r, s("sum_takhfif"), whole(d.sum_takhfif.rials()));
        set_text(r, s("SUM_AMOUNT"), whole(list_payable(d, d.sum_amount.rials(), levies)));
    } else {
        set_text(r, s("sum_takhfif"), whole(d.sum_takhfif.rials()));
        set_text(r, s("SUM_AMOUNT"), whole(d.sum_final.rials()));
    }
    set_text(r, s("money"), payable_in_words(r.ctl(s("SUM_AMOUNT")).text));
}

// ---- forms 23 and 24: fixed line slots on one page ----

void fill_medical_form(report::report_run& r, const invoice_print_job& job, int slot_count) {
    // Fills the whole page from the start hook, since these layouts have no records. `slot_count`
    // also tells the forms apart: 3 for form 23 and 1 for form 24.
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    auto k_name = [](const char* stem, int k) { return QString::fromLatin1(stem) + QString::number(k); };
    // The page is fixed at 0, so slot k shows line k - 1 and nothing continues on a second page.
    // One line on form 23 fills slot 1 and empties slots 2 and 3. `line_rows()` must not exceed
    // the number of lines, as `entry` indexes them.
    fill_page_slots(
        d.line_rows(), 0, slot_count,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            set_text(r, k_name("radif", k), QString::number(k));
            set_text(r, k_name("part_name", k), l.part_name);
            // The `part` slots carry the lot number here, whereas the `part` column of the list
            // forms is the item's code.
            set_text(r, k_name("part", k), l.lot_number);
            set_text(r, k_name("quantity", k), whole(l.quantity));
            set_text(r, k_name("fee", k), whole(l.fee));
            set_text(r, k_name("amount", k), whole(l.amount.rials()));
        },
        [&](int k) {
            for (const char* stem : {"radif", "part_name", "part", "quantity", "fee", "amount"})
                set_text(r, k_name(stem, k), QString());
        });
    // The screen's totals over all lines of the invoice, as its labels show them (nothing for 0).
    set_text(r, s("sum1"), whole(d.sum_amount.rials()));
    set_text(r, s("sum2"), whole(d.sum_sayer.rials()));
    // One text serves for both figure and words, so the two cannot differ.
    const QString payable = whole(d.sum_final.rials());
    set_text(r, s("sum3"), payable);
    set_text(r, s("sum_name"), payable_in_words(payable));
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    set_text(r, s("attach"), inv.attach.trimmed());
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("maddress2"), buyer ? buyer->address : QString());
    if (buyer) set_text(r, s("MPERSON2"), buyer_name(*buyer));
    set_text(r, s("mtel2"), code.isEmpty() ? QString() : job.queries.first_tel(code));
    // These forms use some invoice fields otherwise than their names suggest: `num_barnameh` goes
    // to the `doctor` control, and `name_driver` holds the patients' names, as the caption below
    // shows.
    set_text(r, s("doctor"), inv.num_barnameh.trimmed());
    set_text(r, s("date_amal"), inv.date_distribute);
    // Form 23 puts the caption into the text itself and ends here. Form 24 writes the names alone
    // and goes on with the buyer's codes, which form 23 leaves out.
    if (slot_count == 3) {
        set_text(r, s("bimaran"), QStringLiteral(" نام بيماران : ") + inv.name_driver.trimmed());
        return;
    }
    set_text(r, s("mcode2"), buyer ? buyer->economy : QString());
    set_text(r, s("mpost2"), buyer ? buyer->post_code : QString());
    set_text(r, s("msabat2"), buyer ? buyer->sabat : QString());
    set_text(r, s("bimaran"), inv.name_driver.trimmed());
    // The code is read from the description of the first line; with no lines the caption prints
    // alone.
    set_text(r, s("track"), QStringLiteral("کد ثبت 12 رقمي استنت تراک : ") +
                                (inv.lines.empty() ? QString() : inv.lines.front().description));
}

}  // namespace

void register_list_forms() {
    invoice_layout_decl form1;
    form1.layout = s("sale_sanad1_REP");
    form1.lines_as_records = true;
    form1.start = fill_list_header;
    form1.fetch = fill_list_line;
    // The closing is filled just before the group footer is laid out, so its figures are in place
    // when that section prints; other sections are left as they are.
    form1.format = [](report::report_run& r, report::section& sec, const invoice_print_job& job) {
        if (sec.kind == report::section_kind::group_footer) fill_list_closing(r, job);
    };
    form1.logo = invoice_logo::company;
    form1.title.clear();  // form 1 gives its preview no caption of its own
    // `line_capacity` stays 0 because the lines take as many rows as they need, while the
    // additions have five slots; an amount in a sixth row brings the warning.
    form1.addition_capacity = 5;
    add_invoice_layout(std::move(form1));

    invoice_layout_decl form2;
    form2.layout = s("sale_sanad_num2_REP");
    form2.lines_as_records = true;
    form2.start = fill_form2_header;
    form2.fetch = fill_list_line_with_remark;
    form2.format = [](report::report_run& r, report::section& sec, const invoice_print_job& job) {
        if (sec.kind == report::section_kind::group_footer) fill_form2_closing(r, job);
    };
    form2.logo = invoice_logo::none;
    form2.addition_capacity = 5;
    add_invoice_layout(std::move(form2));

    for (const bool form3 : {true, false}) {
        invoice_layout_decl f;
        f.layout = form3 ? s("sale_sanad_num3_REP") : s("sale_sanad_num4_REP");
        f.lines_as_records = true;
        // `form3` is captured by value because the declaration is kept after this loop variable is
        // gone.
        f.start = [form3](report::report_run& r, const invoice_print_job& job) { fill_form34_header(r, job, form3); };
        f.fetch = form3 ? invoice_fill(fill_list_line_with_standard) : invoice_fill(fill_list_line);
        f.format = [form3](report::report_run& r, report::section& sec, const invoice_print_job& job) {
            if (sec.kind == report::section_kind::group_footer) fill_form34_closing(r, job, form3);
        };
        f.logo = invoice_logo::company;
        f.addition_capacity = 5;
        add_invoice_layout(std::move(f));
    }

    for (const int slot_count : {3, 1}) {
        invoice_layout_decl f;
        f.layout = slot_count == 3 ? s("sale_sanad_num23_REP") : s("sale_sanad_num24_REP");
        f.start = [slot_count](report::report_run& r, const invoice_print_job& job) {
            fill_medical_form(r, job, slot_count);
        };
        f.logo = invoice_logo::none;
        // With the capacity equal to the slots, an invoice of four lines on form 23 is reported as
        // printing only three. `addition_capacity` stays 0, since these forms list no additions.
        f.line_capacity = slot_count;
        add_invoice_layout(std::move(f));
    }

    // The slip sets no format hook: it fills a header and its lines, and no totals, additions or
    // amount in words.
    invoice_layout_decl slip;
    slip.layout = s("sale_haval_num1_REP");
    slip.lines_as_records = true;
    slip.start = fill_slip_header;
    slip.fetch = fill_slip_line;
    slip.logo = invoice_logo::none;
    slip.title = QStringLiteral("حواله انبار");
    add_invoice_layout(std::move(slip));
}

}  // namespace printing
