// The list-style pro-forma layouts of formats 2 to 7, 12, 20 and 27.
#include "printing/proforma_list_forms.h"

#include "library/amount_words.h"
#include "platform/db/row_set.h"
#include "platform/report/number_format.h"
#include "printing/invoice_company_forms.h"
#include "printing/invoice_list_forms.h"

namespace printing {

namespace {

QString s(const char* latin) {
    return QString::fromLatin1(latin);
}
QString k_name(const char* stem, int k) {
    return s(stem) + QString::number(k);
}

const QString proforma_title = QStringLiteral("پيش فاكتور فروش");


void fill_number_and_date(report::report_run& r, const invoice_print_job& job, const char* number_control) {
    set_text(r, s(number_control), job.data.proforma_number());
    set_text(r, s("MDATE"), date_text(job.data.invoice.date));
}

// The notes of the pro-forma in `control`: hidden when blank, else shown trimmed, or as typed
// where `as_typed`.
void fill_notes(report::report_run& r, const invoice_print_job& job, const char* control, bool as_typed = false) {
    const QString notes = job.data.invoice.attach;
    if (notes.trimmed().isEmpty())
        hide(r, {s(control)});
    else
        set_text(r, s(control), as_typed ? notes : notes.trimmed());
}

// The approvers of pro-formas: three title and name pairs, empty beyond the list.
void fill_approvers(report::report_run& r, const invoice_print_job& job) {
    const auto rows = job.queries.sign_offs();
    for (int k = 1; k <= 3; ++k) {
        const bool has = k <= int(rows.size());
        set_text(r, k_name("ONVAN", k), has ? rows[size_t(k - 1)].first : QString());
        set_text(r, k_name("PERSON", k), has ? rows[size_t(k - 1)].second : QString());
    }
}

// ---- formats 2 to 5 ----

void fill_terms(report::report_run& r, const invoice_print_job& job) {
    const sales::sale_proforma_terms& t = job.data.terms;
    set_text(r, s("mno_pish"), t.no_pish.trimmed());
    set_text(r, s("mdate_pish"), t.date_pish.trimmed());
    set_text(r, s("mplace_pish"), t.place_pish.trimmed());
    set_text(r, s("matabar_pish"), t.atabar_pish.trimmed());
    set_text(r, s("mmoney_pish"), report::format_value(QString::number(t.money_pish), QStringLiteral("###,###,###")));
}

void fill_format2_5_start(report::report_run& r, const invoice_print_job& job, int format) {
    fill_number_and_date(r, job, "MFACTOR");
    if (format == 5) set_text(r, s("min_out"), proforma_title);
    fill_proforma_buyer(r, job);
    if (format == 4) {
        fill_terms(r, job);
        show_program_picture(r, job, s("Image2"), s("EZO.BMP"));
    }
}

void fill_format5_line(report::report_run& r, const invoice_print_job& job) {
    fill_list_line(r, job);
    if (const db::row_set* rec = r.record()) set_text(r, s("Field311"), rec->text(s("part")).trimmed());
}

// The closing block of formats 2 to 5: the first five additions, their sum, the screen's line
// total less its discounts plus that sum as the final total, and the final total in words.
void fill_format2_5_closing(report::report_run& r, const invoice_print_job& job, int format) {
    if (format == 2) fill_notes(r, job, "mattach", true);
    const qint64 added = fill_list_additions(r, job, 5);
    set_text(r, s("ADD_AMOUNT"), whole(added));
    set_text(r, s("SUM_AMOUNT"), whole(list_payable(job.data, job.data.sum_amount.rials(), added)));
    set_text(r, s("money"), payable_in_words(r.ctl(s("SUM_AMOUNT")).text));
}

// ---- format 6 ----

// The first five additions in the totals column, whatever their amounts; the final sum is the
// screen's.
void fill_format6_closing(report::report_run& r, const invoice_print_job& job) {
    fill_notes(r, job, "Mattach");
    const auto& rows = job.data.invoice.additions;
    for (int k = 1; k <= 5 && k <= int(rows.size()); ++k) {
        set_text(r, k_name("MMONEY", k), whole(rows[size_t(k - 1)].amount.rials()));
        set_text(r, k_name("MDESC", k), rows[size_t(k - 1)].name);
    }
    set_text(r, s("SUM_AMOUNT"), whole(job.data.sum_final.rials()));
    fill_approvers(r, job);
}

// ---- format 7: the shipping order, then the priced pro-forma ----

void fill_shipping_start(report::report_run& r, const invoice_print_job& job) {
    const sales::sale_invoice& inv = job.data.invoice;
    const sales::sale_proforma_terms& t = job.data.terms;
    set_text(r, s("mserial"), job.data.proforma_number());
    // The shipping date, not the pro-forma's date.
    set_text(r, s("MDATE"), date_text(t.haml_pish));
    set_text(r, s("MPERSON"), inv.person_name.trimmed());
    const QString code = inv.person.trimmed();
    set_text(r, s("mperson_code"), code);
    set_text(r, s("mno_pish"), t.no_pish.trimmed());
    set_text(r, s("mdate_pish"), t.date_pish.trimmed());
    set_text(r, s("mplace_pish"), t.place_pish.trimmed());
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("Maddress"), buyer ? buyer->address : QString());
    set_text(r, s("mmobile"), buyer ? buyer->mobile : QString());
    set_text(r, s("mtel"), QString());
}

void fill_shipping_line(report::report_run& r, const invoice_print_job& job) {
    const db::row_set* rec = r.record();
    if (!rec) return;
    // The quantity prints whole when the line's cartons are whole.
    const QString cartons = rec->text(s("carton"));
    report::control& q = r.ctl(s("quantity"));
    q.format = !cartons.isEmpty() && !cartons.contains(u'.') ? QStringLiteral("###,###") : QStringLiteral("###,###.##");
    q.text = report::format_value(rec->text(s("quantity")), q.format);
    set_text(r, s("vahead"), job.queries.shipping_unit(rec->text(s("part"))));
    set_text(r, s("field251"), rec->text(s("part_name")));
    set_text(r, s("radif"), QString::number(r.record_number()));
}

void fill_format7_start(report::report_run& r, const invoice_print_job& job) {
    const sales::sale_invoice& inv = job.data.invoice;
    set_text(r, s("mserial"), job.data.proforma_number());
    set_text(r, s("MDATE"), date_text(inv.date));
    set_text(r, s("MPERSON"), inv.person_name.trimmed());
    set_text(r, s("person_code"), inv.person.trimmed());
    set_text(r, s("Mperson_SALE"), inv.person_sale_name.trimmed());
}

// The first five additions without caption or sum, the account number and the screen's final sum.
void fill_format7_closing(report::report_run& r, const invoice_print_job& job) {
    for (int k = 1; k <= 5; ++k) {
        set_text(r, k_name("MMONEY", k), QString());
        set_text(r, k_name("MDESC", k), QString());
    }
    set_text(r, s("mplace_pish"), job.data.terms.place_pish.trimmed());
    fill_notes(r, job, "Mattach");
    fill_list_additions(r, job, 5);
    set_text(r, s("SUM_AMOUNT"), whole(job.data.sum_final.rials()));
}

// ---- formats 12, 20 and 27 ----

qint64 rials_of(const db::row_set& rec, const char* column) {
    return rec.text(s(column)).trimmed().toLongLong();
}

// The additions of the first `slot_count` rows into `amount`k / `name`k; a row whose amount cell
// is empty leaves its slot empty, and later rows are not printed.
void fill_addition_slots(report::report_run& r, const invoice_print_job& job, int slot_count, const char* amount,
                         const char* name) {
    const auto& rows = job.data.invoice.additions;
    for (int k = 1; k <= slot_count; ++k) {
        const bool has = k <= int(rows.size()) && job.data.addition_listed(k);
        set_text(r, k_name(amount, k), has ? whole(rows[size_t(k - 1)].amount.rials()) : QString());
        set_text(r, k_name(name, k), has ? rows[size_t(k - 1)].name : QString());
    }
}

void fill_wide_start(report::report_run& r, const invoice_print_job& job, bool format27) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    const auto seller = job.queries.seller();
    set_text(r, s("mperson1"), seller ? seller->description1 : QString());
    set_text(r, s("mtel1"), seller ? seller->tel : QString());
    set_text(r, s("maddress1"), seller ? seller->address : QString());
    fill_number_and_date(r, job, "MFACTOR");
    if (format27) set_text(r, s("mattach"), inv.attach.trimmed());
    set_text(r, s("request"), d.request == 0 ? QString() : QString::number(d.request));
    set_text(r, s("request_date"), QString());
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("maddress2"), buyer ? buyer->address : QString());
    set_text(r, s("haval"), QString());
    set_text(r, s("visitor"), inv.person_sale_name);
    set_text(r, s("pakhsh"), inv.person_sale4);
    // The buyer's own code stands beside the agent's caption.
    set_text(r, s("visitor_code"), inv.person);
    set_text(r, s("tabag"), buyer ? buyer->tabag : QString());
    set_text(r, s("mperson2"), buyer ? buyer_name(*buyer) : QString());
    set_text(r, s("mtel2"), code.isEmpty() ? QString() : job.queries.first_tel(code));
    fill_addition_slots(r, job, 2, "MMONEY", "MDESC");
    // The totals row over every line, whole numbers only.
    core::quantity quantity, cartons;
    qint64 amount = 0, discount = 0, company_discount = 0;
    for (const sales::sale_invoice_line& l : inv.lines) {
        quantity = quantity + l.quantity;
        cartons = cartons + l.carton;
        amount += l.amount.rials();
        discount += l.takhfif.rials();
        company_discount += l.takhfif_s.rials();
    }
    set_text(r, s("quantity1"), whole(quantity));
    set_text(r, s("carton1"), whole(cartons));
    set_text(r, s("amount1"), whole(amount));
    set_text(r, s("takhfif1"), whole(discount));
    set_text(r, s("takhfif_s1"), whole(company_discount));
    set_text(r, s("sum_amount_f"), whole(amount - discount - company_discount));
    const QString final_sum = whole(d.sum_final.rials());
    set_text(r, s("MMONEY3"), final_sum);
    set_text(r, s("sum_col_desc"), amount_in_words(printed_whole(final_sum)) + QStringLiteral(" ريال "));
}

void fill_wide_line(report::report_run& r, const invoice_print_job& job, bool format27) {
    const db::row_set* rec = r.record();
    if (!rec) return;
    if (format27) {
        set_line_number_format(r, s("quantity11"), s("quantity"));
        set_line_number_format(r, s("fee1"), s("fee"));
    }
    set_text(r, s("vaheed"), job.queries.unit(rec->text(s("part"))));
    const qint64 amount = rials_of(*rec, "amount"), off = rials_of(*rec, "takhfif") + rials_of(*rec, "takhfif_s");
    set_text(r, s("amount_f"), whole(amount - off));
    // The discount as a whole percentage of the amount, halves to the even neighbour.
    set_text(r, s("takhfif_darsad"),
             amount == 0 ? QString() : QString::number(div_half_even(__int128(off) * 100, amount)));
    set_text(r, s("PART_name1"), rec->text(s("part_name")));
    set_text(r, s("radif"), QString::number(r.record_number()));
}

void fill_format20_start(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    set_text(r, s("sum_SUM"), whole(d.sum_amount.rials()));
    const QString final_sum = whole(d.sum_final.rials());
    set_text(r, s("sum_COL"), final_sum);
    set_text(r, s("sum_name"), payable_in_words(final_sum));
    fill_number_and_date(r, job, "MFACTOR");
    set_text(r, s("attach"), d.invoice.attach.trimmed());
    const QString code = d.invoice.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("maddress"), buyer ? buyer->address : QString());
    set_text(r, s("MPERSON"), buyer ? buyer_name(*buyer) : QString());
    set_text(r, s("mtel"), code.isEmpty() ? QString() : job.queries.first_tel(code));
    fill_addition_slots(r, job, 3, "sum_ADD", "ADD_NAME");
}

void fill_format20_line(report::report_run& r, const invoice_print_job& job) {
    const db::row_set* rec = r.record();
    if (!rec) return;
    set_text(r, s("vaheed"), job.queries.unit(rec->text(s("part"))));
    set_text(r, s("PART_name1"), rec->text(s("part_name")));
    set_text(r, s("radif"), QString::number(r.record_number()));
}

// ---- format 9: the parties' particulars over a plain list ----

void fill_format9_start(report::report_run& r, const invoice_print_job& job, bool with_seller) {
    const invoice_print_data& d = job.data;
    if (with_seller) {
        const seller_row seller = job.queries.seller().value_or(seller_row{});
        set_text(r, s("mperson1"), seller.description1);
        set_text(r, s("maddress1"), seller.address);
        set_text(r, s("mtel1"), seller.tel);
        set_text(r, s("mpost1"), seller.post);
        set_text(r, s("mcode1"), seller.economy);
        set_text(r, s("mshenaseh1"), seller.shenaseh);
        fill_number_and_date(r, job, "MFACTOR");
    } else {
        set_text(r, s("mserial"), d.proforma_number());
        set_text(r, s("mdate"), date_text(d.invoice.date));
    }
    set_text(r, s("attach"), d.invoice.attach.trimmed());
    const QString code = d.invoice.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    const buyer_row row = buyer.value_or(buyer_row{});
    set_text(r, s("maddress2"), row.address);
    set_text(r, s("mcode2"), row.economy);
    set_text(r, s("mpost2"), row.post_code);
    set_text(r, s("mshenaseh2"), row.shenaseh);
    set_text(r, s("mperson2"), buyer ? buyer_name(*buyer) : QString());
    set_text(r, s("mtel2"), code.isEmpty() ? QString() : job.queries.first_tel(code));
    set_text(r, s("sum1"), whole(d.sum_amount.rials()));
    set_text(r, s("sum_takhfif1"), whole(d.sum_takhfif.rials()));
    set_text(r, s("sum_sayer"), whole(d.sum_sayer.rials()));
    set_text(r, s("sum_final"), whole(d.sum_final.rials()));
}

void fill_format9_line(report::report_run& r, const invoice_print_job& job) {
    const db::row_set* rec = r.record();
    if (!rec) return;
    set_text(r, s("vaheed1"), job.queries.unit(rec->text(s("part"))));
    set_text(r, s("field251"), rec->text(s("part_name")));
    set_text(r, s("radif"), QString::number(r.record_number()));
}

// ---- formats 21 and 22: fifteen fixed line slots quoted in euros ----

constexpr int euro_slots = 15;

void fill_euro_page(report::report_run& r, const invoice_print_job& job, bool with_discount) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    set_text(r, s("matabar_pish"), d.terms.atabar_pish);
    set_text(r, s("mdate_pish"), d.terms.date_pish);
    set_text(r, s("mperson_sale_list"), inv.person_sale_name);
    fill_official_seller(r, job);
    const vat_row vat = first_vat_row(inv);
    set_text(r, s("mgharar1"), inv.lines.empty() ? QString() : inv.lines.front().gharar);
    line_money running;
    fill_page_slots(
        d.line_rows(), 0, euro_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            const line_money m = money_of(l, line_tax_at(l, vat, job.queries));
            official_slot c = money_cells(l, k, job.queries.unit(l.part.trimmed()), m);
            c.part_name = last_chars(l.part_name, 35);
            c.quantity = whole(l.quantity);
            c.fee = whole(l.fee);
            if (!with_discount) c.takhfif = c.amount1 = QString();
            put_wide_slot(r, k, c);
            running.amount += m.amount;
            running.discount += m.discount;
            running.net += m.net;
            running.tax += m.tax;
            running.total += m.total;
        },
        [&](int k) { blank_wide_slot(r, k); });
    fill_number_and_date(r, job, "MFACTOR");
    fill_wide_buyer(r, job, buyer_ids::sabat_else_shenaseh);
    // The telephone, then "/" and the buyer's fax numbers when he has any.
    const QString code = inv.person.trimmed();
    if (const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code)) {
        const QString fax = buyer->fax1 + buyer->fax2;
        const QString tel = job.queries.first_tel(code);
        set_text(r, s("mtel2"), tel.isEmpty() || fax.isEmpty() ? tel : tel + u'/' + fax);
    }
    if (d.line_rows() <= euro_slots) {
        // Every line printed: the screen's own totals.
        screen_totals(r, job);
    } else {
        // The first fifteen lines only (the user was warned): the totals of what is printed.
        set_text(r, s("sum1"), whole(running.amount));
        set_text(r, s("sum_takhfif1"), whole(running.discount));
        set_text(r, s("sum_col1"), whole(running.net));
        set_text(r, s("sum_arzesh1"), whole(running.tax));
        set_text(r, s("sum_col_col1"), whole(running.total));
    }
}

// ---- format 9's two extra sheets of the serial print: fourteen fixed line slots ----

constexpr int batch_sheet_slots = 14;

void fill_batch_sheet(report::report_run& r, const invoice_print_job& job, bool surgical) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    fill_official_seller(r, job);
    set_text(r, s("mshenaseh1"), job.queries.seller().value_or(seller_row{}).shenaseh);
    fill_page_slots(
        d.line_rows(), 0, batch_sheet_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            set_text(r, k_name("radif", k), QString::number(k));
            set_text(r, k_name("part", k), l.part.trimmed());
            set_text(r, k_name("PART_name", k), last_chars(l.part_name, 30));
            set_text(r, k_name("quantity", k), whole(l.quantity));
            set_text(r, k_name("fee", k), whole(l.fee));
            // The amount before the line's discount; no discount is printed.
            set_text(r, k_name("amount", k), whole(l.amount.rials() + l.takhfif.rials()));
        },
        [&](int k) {
            for (const char* stem : {"radif", "part", "PART_name", "quantity", "fee", "amount"})
                set_text(r, k_name(stem, k), QString());
        });
    core::quantity quantity;
    for (const sales::sale_invoice_line& l : inv.lines) quantity = quantity + l.quantity;
    set_text(r, s("sum_quantity"), whole(quantity));
    set_text(r, s("sum1"), d.sum_amount.format(true));
    fill_number_and_date(r, job, "MFACTOR");
    set_text(r, s("attach"), inv.attach.trimmed());
    set_text(r, s("no_pish"), d.terms.place_pish.trimmed());
    set_text(r, s("date_pish"), d.terms.atabar_pish.trimmed());
    if (surgical) {
        set_text(r, s("doctor"), d.terms.no_pish.trimmed());
        set_text(r, s("sick"), d.terms.date_pish.trimmed());
        set_text(r, s("amal"), d.terms.haml_pish.trimmed());
    }
    fill_official_buyer(r, job, buyer_id::sabat);
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("mshenaseh2"), buyer ? buyer->shenaseh : QString());
    set_text(r, s("sum_name"), payable_in_words(whole(d.sum_amount.rials())));
}

}  // namespace

void fill_proforma_buyer(report::report_run& r, const invoice_print_job& job) {
    const QString code = job.data.invoice.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("MPERSON"), buyer ? buyer_name(*buyer) : QString());
    set_text(r, s("maddress"), buyer ? buyer->address : QString());
    set_text(r, s("meconomy"), buyer ? buyer->economy : QString());
    const QStringList tels = code.isEmpty() ? QStringList() : job.queries.tels(code);
    set_text(r, s("mtel"), tels.value(0));
    set_text(r, s("mfax"), tels.value(1));
}

void register_proforma_list_forms() {
    for (int format : {2, 3, 4, 5}) {
        invoice_layout_decl f;
        f.layout = QStringLiteral("sale_sanad_pish_num%1_REP").arg(format);
        f.lines_as_records = true;
        f.start = [format](report::report_run& r, const invoice_print_job& j) { fill_format2_5_start(r, j, format); };
        f.fetch = format == 4   ? invoice_fill(fill_list_line_with_standard)
                  : format == 5 ? invoice_fill(fill_format5_line)
                                : invoice_fill(fill_list_line_with_remark);
        f.format = [format](report::report_run& r, report::section& sec, const invoice_print_job& j) {
            if (sec.kind == report::section_kind::group_footer) fill_format2_5_closing(r, j, format);
        };
        f.logo = format >= 4 ? invoice_logo::company : invoice_logo::none;
        f.title = proforma_title;
        f.addition_capacity = 5;
        add_invoice_layout(std::move(f));
    }
    {
        invoice_layout_decl f;
        f.layout = s("sale_sanad_pish_num6_rep");
        f.lines_as_records = true;
        f.start = [](report::report_run& r, const invoice_print_job& j) {
            set_text(r, s("mserial"), j.data.proforma_number());
            set_text(r, s("MDATE"), date_text(j.data.invoice.date));
            set_text(r, s("MPERSON"), j.data.invoice.person_name.trimmed());
            set_text(r, s("Mperson_SALE"), j.data.invoice.person_sale_name.trimmed());
        };
        f.fetch = fill_list_line;
        f.format = [](report::report_run& r, report::section& sec, const invoice_print_job& j) {
            if (sec.kind == report::section_kind::group_footer) fill_format6_closing(r, j);
        };
        f.title = proforma_title;
        f.addition_capacity = 5;
        add_invoice_layout(std::move(f));
    }
    {
        invoice_layout_decl f;
        f.layout = s("sale_sanad_pish_num8_REP");
        f.lines_as_records = true;
        f.start = fill_shipping_start;
        f.fetch = fill_shipping_line;
        f.title = QStringLiteral("دستور حمل كالا");
        add_invoice_layout(std::move(f));
    }
    {
        invoice_layout_decl f;
        f.layout = s("sale_sanad_pish_num7_REP");
        f.lines_as_records = true;
        f.start = fill_format7_start;
        f.fetch = fill_list_line;
        f.format = [](report::report_run& r, report::section& sec, const invoice_print_job& j) {
            if (sec.kind == report::section_kind::group_footer) fill_format7_closing(r, j);
        };
        f.title = proforma_title;
        f.addition_capacity = 5;
        add_invoice_layout(std::move(f));
    }
    for (int format : {12, 27}) {
        const bool format27 = format == 27;
        invoice_layout_decl f;
        f.layout = QStringLiteral("sale_sanad_pish_num%1_REP").arg(format);
        f.lines_as_records = true;
        // The picture "factor.bmp" of the program folder, not the company's logo.
        f.start = [format27](report::report_run& r, const invoice_print_job& j) {
            show_program_picture(r, j, s("Image1"), s("factor.bmp"));
            fill_wide_start(r, j, format27);
        };
        f.fetch = [format27](report::report_run& r, const invoice_print_job& j) { fill_wide_line(r, j, format27); };
        f.logo = invoice_logo::none;
        f.title = proforma_title;
        f.addition_capacity = 2;
        // Format 12 keeps its fixed quantity and unit-price format on every line.
        add_invoice_layout(std::move(f));
    }
    for (const bool surgical : {false, true}) {
        invoice_layout_decl f;
        f.layout = surgical ? s("sale_sanad_pish_num11_rep") : s("sale_sanad_pish_num10_REP");
        f.start = [surgical](report::report_run& r, const invoice_print_job& j) { fill_batch_sheet(r, j, surgical); };
        f.title = QStringLiteral("پيش فاکتور فروش");
        f.line_capacity = batch_sheet_slots;
        add_invoice_layout(std::move(f));
    }
    for (const bool with_discount : {true, false}) {
        invoice_layout_decl f;
        f.layout = with_discount ? s("sale_sanad_pish_num21_REP") : s("sale_sanad_pish_num22_REP");
        f.start = [with_discount](report::report_run& r, const invoice_print_job& j) {
            show_program_picture(r, j, s("Image1"), s("factor.bmp"));
            show_program_picture(r, j, s("Image2"), s("factor1.bmp"));
            fill_euro_page(r, j, with_discount);
        };
        f.logo = invoice_logo::none;
        f.title = proforma_title;
        f.line_capacity = euro_slots;
        // The second layout leaves the lines on their first row when the pro-forma fits the page.
        if (!with_discount) f.rest = {.short_goes_first = true};
        add_invoice_layout(std::move(f));
    }
    for (const bool with_seller : {true, false}) {
        invoice_layout_decl f;
        f.layout = with_seller ? s("sale_sanad_pish_num9_REP") : s("sale_sanad_pish_num90_REP");
        f.lines_as_records = true;
        f.start = [with_seller](report::report_run& r, const invoice_print_job& j) {
            fill_format9_start(r, j, with_seller);
        };
        f.fetch = fill_format9_line;
        // The first layout shows the company's logo (it has no company lines); the second none.
        f.logo = with_seller ? invoice_logo::company : invoice_logo::none;
        f.title = proforma_title;
        add_invoice_layout(std::move(f));
    }
    {
        invoice_layout_decl f;
        f.layout = s("sale_sanad_pish_num20_REP");
        f.lines_as_records = true;
        f.start = fill_format20_start;
        f.fetch = fill_format20_line;
        f.logo = invoice_logo::none;
        f.title = proforma_title;
        f.addition_capacity = 3;
        add_invoice_layout(std::move(f));
    }
}

}  // namespace printing
