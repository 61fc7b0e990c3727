// The fixed-slot pro-forma sheets. Every control stands in the page header; the start procedure
// fills the page at once: seller and buyer blocks, numbered line slots, one totals row. A
// pro-forma of more lines than the sheet holds prints its first lines (the user was warned) with
// the sums of the printed slots; otherwise the totals are the screen's.
#include "printing/proforma_official_forms.h"

#include "printing/invoice_company_forms.h"
#include "printing/invoice_official_forms.h"

namespace printing {

namespace {

QString s(const char* latin) {
    return QString::fromLatin1(latin);
}

const QString proforma_title = QStringLiteral("پيش فاكتور فروش");

struct official_sheet {
    int slot_count = 10;
    bool description_as_code = false;  // the line's remark where the item code stands
    bool barcode_as_code = false;      // the item's barcode where the item code stands
    bool notes_box = false;            // the notes in the text box over the notes cell
    bool always_floor = false;         // a one-line pro-forma's tax rounded down too
};

void fill_official_sheet(report::report_run& r, const invoice_print_job& job, const official_sheet& sheet) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    if (sheet.notes_box)
        lay_notes_box(r, job);
    else
        set_text(r, s("attach1"), inv.attach);
    fill_official_seller(r, job);
    const vat_row vat = first_vat_row(inv);
    set_text(r, s("mgharar"), inv.lines.empty() ? QString() : inv.lines.front().gharar);
    // The tax of a pro-forma of one line goes to the nearest whole rial, halves to the even one.
    const bool half_even = !sheet.always_floor && d.line_rows() == 1;
    line_money running;
    fill_page_slots(
        d.line_rows(), 0, sheet.slot_count,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            const line_money m = money_of(l, line_tax_at(l, vat, job.queries, half_even));
            official_slot c = money_cells(l, k, job.queries.unit(l.part.trimmed()), m);
            c.part_name = last_chars(l.part_name, 35);
            if (sheet.description_as_code) c.part = l.description;
            if (sheet.barcode_as_code) c.part = job.queries.item_barcode(l.part.trimmed());
            c.quantity = whole(l.quantity);
            c.fee = whole(l.fee);
            put_wide_slot(r, k, c);
            running.amount += m.amount;
            running.discount += m.discount;
            running.net += m.net;
            running.tax += m.tax;
            running.total += m.total;
        },
        [&](int k) { blank_wide_slot(r, k); });
    set_text(r, s("MFACTOR"), job.data.proforma_number());
    set_text(r, s("MDATE"), date_text(inv.date));
    fill_wide_buyer(r, job, buyer_ids::sabat);
    if (d.line_rows() <= sheet.slot_count) {
        screen_totals(r, job);
    } else if (sheet.slot_count == 15) {
        // The fifteen-line sheet adds up the exact figures of the lines it printed.
        set_text(r, s("sum1"), whole(running.amount));
        set_text(r, s("sum_takhfif1"), whole(running.discount));
        set_text(r, s("sum_col1"), whole(running.net));
        set_text(r, s("sum_arzesh1"), whole(running.tax));
        set_text(r, s("sum_col_col1"), whole(running.total));
    } else {
        wide_printed_sums(r, sheet.slot_count);
    }
}

// ---- the client pages of five lines ----

constexpr int client_slots = 5;

// What one client's page prints of its own: the payment instructions and the end of the
// delivery sentence.
struct client_sheet {
    QString payment;
    QString delivery_end;
};

void fill_client_sheet(report::report_run& r, const invoice_print_job& job, const client_sheet& sheet) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    const vat_row vat = first_vat_row(inv);
    fill_page_slots(
        d.line_rows(), 0, client_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            official_slot c =
                money_cells(l, k, job.queries.unit(l.part.trimmed()), money_of(l, line_tax_at(l, vat, job.queries)));
            c.part_name = last_chars(l.part_name, 100);
            c.quantity = whole(l.quantity);
            c.fee = whole(l.fee);
            put_wide_slot(r, k, c);
        },
        [&](int k) { blank_wide_slot(r, k); });
    set_text(r, s("MFACTOR"), job.data.proforma_number());
    set_text(r, s("MDATE"), date_text(inv.date));
    fill_wide_buyer(r, job, buyer_ids::sabat);
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("mmobile2"), buyer ? buyer->mobile : QString());
    set_text(r, s("mfax2"), buyer ? buyer->fax1 + QStringLiteral("  ") + buyer->fax2 : QString());
    if (d.line_rows() <= client_slots)
        screen_totals(r, job);
    else
        wide_printed_sums(r, client_slots);
    const sales::sale_proforma_terms& t = d.terms;
    set_text(r, s("sayer"), t.no_pish);
    set_text(r, s("sayer1"),
             QStringLiteral(" مهلت اعتبار قيمتي اين پيش فاکتور 72 ساعت است و در حکم قرارداد بين طرفين خواهد بود. لطفاً "
                            "پس از انجام شرايط پرداخت، پيش فاکتور را مهر و امضا نموده و به اين شرکت فکس نماييد"));
    set_text(r, s("sayer2"), sheet.payment);
    set_text(r, s("sayer3"),
             QStringLiteral(" کالا به رؤيت و تأييد خريدار رسيده و تا ") + t.date_pish + sheet.delivery_end);
    set_text(r, s("sayer4"),
             QStringLiteral(" قيمت هاي پيش فاکتور بر اساس حداقل ميزان خريد آتي به ترتيب ") + t.place_pish +
                 QStringLiteral(" چسب گرانول و چسب قالبي اعلام شده است"));
    set_text(r, s("sayer5"), inv.attach);
    set_text(r, s("mvisitor_name"), inv.person_sale_name);
    set_text(r, s("mstock_name"), inv.stock_name);
    // The words spell the screen's final amount, which covers every line.
    set_text(r, s("sum_name"), payable_in_words(whole(d.sum_final.rials())));
}

// ---- the official form of format 24: three pages of ten lines, in three variants ----

enum class item_code { part, barcode, latin };

void fill_official_page(report::report_run& r, const invoice_print_job& job, int page, item_code code) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    const bool continued = d.line_rows() > (page + 1) * official_slots;
    if (continued) mark_continued(r);
    fill_official_seller(r, job);
    const vat_row vat = first_vat_row(inv);
    fill_page_slots(
        d.line_rows(), page, official_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = inv.lines[size_t(entry)];
            const QString part = l.part.trimmed();
            official_slot c =
                money_cells(l, entry + 1, job.queries.unit(part), money_of(l, line_tax_at(l, vat, job.queries)));
            c.part_name = last_chars(l.part_name, 60);
            if (code == item_code::barcode) c.part = job.queries.item_barcode(l.part);
            if (code == item_code::latin) c.part = job.queries.item_latin_code(l.part);
            c.quantity = whole(l.quantity);
            c.fee = whole(l.fee);
            put_official_slot(r, k, c);
        },
        [&](int k) { blank_official_slot(r, k); });
    set_text(r, s("Mserial"), job.data.proforma_number());
    set_text(r, s("MDATE"), date_text(inv.date));
    set_text(r, s("attach"), inv.attach.trimmed());
    fill_wide_buyer(r, job, buyer_ids::sabat);
    if (continued)
        official_printed_sums(r);
    else
        screen_totals(r, job);
}

}  // namespace

void register_proforma_official_forms() {
    const std::pair<const char*, official_sheet> sheets[] = {
        {"sale_sanad_pish_num13_REP", {10, false, false, false, false}},
        {"sale_sanad_pish_num14_REP", {5, true, false, false, false}},
        {"sale_sanad_pish_num16_REP", {15, false, false, false, false}},
        {"sale_sanad_pish_num23_REP", {10, false, true, true, true}},
    };
    for (const auto& [name, sheet] : sheets) {
        invoice_layout_decl d;
        d.layout = s(name);
        d.start = [sheet](report::report_run& r, const invoice_print_job& j) { fill_official_sheet(r, j, sheet); };
        d.logo = invoice_logo::factor_file;
        d.title = proforma_title;
        d.line_capacity = sheet.slot_count;
        // A pro-forma that fits (its totals taken from the screen) leaves the grid on its first
        // row, a longer one on the last slot's line.
        d.rest = {.short_goes_first = true};
        add_invoice_layout(std::move(d));
    }
    const QString delivery = QStringLiteral(
        " روز پس از تأييد پيش فاکتور و انجام شرايط پرداخت درب کارخانه فروشنده تحويل و يا با مسئوليت خريدار بصورت پس "
        "کرايه ارسال مي گردد");
    const std::pair<const char*, client_sheet> clients[] = {
        {"sale_sanad_pish_num17_REP",
         {QStringLiteral(
              "لطفاً مبلغ پيش فاکتور را به حساب جاري ............ بانك ملت يا كارت ................ به نام شركت "
              "توليدي چسب البرز واريز نماييد"),
          delivery + u' '}},
        {"sale_sanad_pish_num18_REP",
         {QStringLiteral("لطفاً مبلغ پيش فاکتور را به حساب ............ بانك صادرات يا كارت ................ به نام شركت "
                         "صنايع چسب آريا واريز و چكها را به نشاني دفتر شركت تحويل نماييد"),
          delivery}},
        {"sale_sanad_pish_num19_REP",
         {QStringLiteral("لطفاً مبلغ پيش فاکتور را به حساب ............ بانك تجارت يا كارت ................ به نام شركت "
                         "بازرگاني چسب ميلاد واريز و چكها را به نشاني دفتر شركت تحويل نماييد"),
          QStringLiteral(
              " روز پس از تأييد پيش فاکتور و انجام شرايط پرداخت درب کارخانه فروشنده تحويل و يا با مسئوليت خريدار به "
              "صورت پس کرايه ارسال مي گردد")}},
    };
    const std::pair<int, item_code> variants[] = {
        {25, item_code::part}, {24, item_code::barcode}, {26, item_code::latin}};
    for (const auto& [form, code] : variants)
        for (int page = 0; page < 3; ++page) {
            invoice_layout_decl d;
            d.layout = page == 0 ? QStringLiteral("sale_sanad_pish_num%1_REP").arg(form)
                                 : QStringLiteral("sale_sanad_pish_num%1_%2_REP").arg(form).arg(page + 1);
            d.start = [page, code](report::report_run& r, const invoice_print_job& j) {
                fill_official_page(r, j, page, code);
            };
            d.logo = invoice_logo::factor_file;
            d.title.clear();  // these pages give their preview no caption of their own
            // Thirty lines over the three pages: the print rules warn before a longer pro-forma,
            // so the pages declare no limit of their own.
            add_invoice_layout(std::move(d));
        }
    for (const auto& [name, sheet] : clients) {
        invoice_layout_decl d;
        d.layout = s(name);
        d.start = [sheet](report::report_run& r, const invoice_print_job& j) { fill_client_sheet(r, j, sheet); };
        d.logo = invoice_logo::factor_file;
        d.title = proforma_title;
        d.line_capacity = client_slots;
        d.rest = {.short_goes_first = true};
        add_invoice_layout(std::move(d));
    }
}

}  // namespace printing
