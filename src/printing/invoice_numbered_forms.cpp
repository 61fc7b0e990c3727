// The fixed-slot invoice forms 5 to 20, the three pages of form 31 with its sibling form 61, and
// the three sheets of the medical-device form 28 (the second of them form 29): every control in
// the page header, filled by the start procedure from the invoice, the company row and the
// person, item and additions rows. Lines beyond the last slot are not printed; the print rules
// warn before such an invoice.
#include "printing/invoice_numbered_forms.h"

#include <cstdlib>
#include <functional>

#include "library/amount_words.h"
#include "library/field_types.h"
#include "platform/db/row_set.h"
#include "platform/report/number_format.h"
#include "printing/invoice_list_forms.h"
#include "printing/invoice_official_forms.h"

namespace printing {

namespace {

// The balance after the prepayment, as forms 5, 8, 10, 31 and 61 print it.
qint64 balance_after_prepayment(qint64 payable, qint64 prepayment) {
    // The result is not clamped: a prepayment of 1,200 on a payable of 1,000 gives -200, which the
    // callers print and put into words as it is.
    return payable - prepayment;
}

// Only for control names and column names in plain Latin letters. Persian captions go through
// QStringLiteral instead, because fromLatin1 turns each byte into one character and would garble
// them.
QString s(const char* latin) {
    return QString::fromLatin1(latin);
}
// Builds the name of a numbered control: stem, slot number, tail. n("amount", 3, "1") gives
// "amount31". The name does not show where the slot number ends: n("amount", 1, "1") and
// n("amount", 11) both give "amount11", so a form that uses the tailed amount columns must stay at
// ten slots or fewer.
QString n(const char* stem, int k, const char* tail = "") {
    return QString::fromLatin1(stem) + QString::number(k) + QString::fromLatin1(tail);
}

// `entry` is the 0-based place of the line in the invoice, not the slot number k, which starts at
// 1. The index is not checked, so it must come from fill_page_slots or be tested first. The
// reference is good only as long as `job` is.
const sales::sale_invoice_line& line_at(const invoice_print_job& job, int entry) {
    return job.data.invoice.lines[size_t(entry)];
}

// The invoice's additions that are not the value-added-tax row, counting only rows with a name.
qint64 fixed_additions(const sales::sale_invoice& inv) {
    // Amounts are added with their own sign, so a negative row lowers the sum: rows of 500 and
    // -200 give 300.
    qint64 sum = 0;
    for (const sales::sale_invoice_addition& a : inv.additions)
        if (!a.name.trimmed().isEmpty() && a.arzesh != 1) sum += a.amount.rials();
    return sum;
}

// The value-added-tax rows of the additions.
qint64 tax_rows(const sales::sale_invoice& inv) {
    // A tax row without a name counts here, although fixed_additions demands a name for the rows
    // it takes.
    qint64 sum = 0;
    for (const sales::sale_invoice_addition& a : inv.additions)
        if (a.arzesh == 1) sum += a.amount.rials();
    return sum;
}

// The buyer row of the invoice, when its code names one.
std::optional<buyer_row> buyer_of(const invoice_print_job& job) {
    // A blank person code is answered without a query. Callers must expect an empty result and
    // print empty cells for it.
    const QString code = job.data.invoice.person.trimmed();
    return code.isEmpty() ? std::nullopt : job.queries.buyer(code);
}

// The telephone has its own query by the person code, so it does not depend on buyer_of having
// found a row.
QString buyer_tel(const invoice_print_job& job) {
    const QString code = job.data.invoice.person.trimmed();
    return code.isEmpty() ? QString() : job.queries.first_tel(code);
}

// ---- forms 17 and 19: ten slots with discount and tax columns ----

struct slot_sums {
    // Running totals of the slots as printed, in the same columns: net is amount less takhfif, and
    // grand is net plus tax. Lines past the last slot are not in them, so they can differ from the
    // totals held in invoice_print_data.
    qint64 amount = 0, takhfif = 0, net = 0, tax = 0, grand = 0;
};

// The ten slots of forms 17 and 19; `first_extra` joins the first slot's tax cell.
slot_sums fill_tax_slots(report::report_run& r, const invoice_print_job& job, qint64 first_extra) {
    // Fills each slot and adds the same figures to the sums in one pass, so that the totals row
    // agrees with the column above it. Callers read the sums only after this returns.
    slot_sums sums;
    fill_page_slots(
        job.data.line_rows(), 0, official_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = line_at(job, entry);
            const qint64 a = l.amount.rials(), t = l.takhfif.rials();
            // The extra amount is added to the tax of slot 1 before anything is worked out from
            // it, so it also reaches amount2 and both totals. A first line of 1,000 with discount
            // 100, tax 81 and an extra of 50 shows tax 131, 900 after discount and 1,031 in the
            // last column. An invoice without lines has no slot 1 to carry the extra, and it is
            // then left out.
            const qint64 tax = l.sum_arzesh.rials() + (k == 1 ? first_extra : 0);
            official_slot c;
            c.radif = QString::number(k);
            c.part = l.part;
            c.part_name = l.part_name;
            c.quantity = whole(l.quantity);
            c.vaheed = job.queries.unit(l.part);
            c.fee = whole(l.fee);
            c.amount = whole(a);
            c.takhfif = whole(t);
            c.amount1 = whole(a - t);
            c.sum2 = whole(tax);
            c.amount2 = whole(a - t + tax);
            put_official_slot(r, k, c);
            sums.amount += a;
            sums.takhfif += t;
            sums.net += a - t;
            sums.tax += tax;
            sums.grand += a - t + tax;
        },
        [&](int k) { blank_official_slot(r, k); });
    return sums;
}

// The additions have no cells of their own on this form, so they ride in the first slot's tax
// cell. The tax rows among them are left out by fixed_additions, since the tax column is built
// from the lines' sum_arzesh. All five totals are the sums of the printed slots.
void fill_form17(report::report_run& r, const invoice_print_job& job) {
    fill_official_seller(r, job);
    const slot_sums sums = fill_tax_slots(r, job, fixed_additions(job.data.invoice));
    set_text(r, s("sum1"), whole(sums.amount));
    set_text(r, s("sum_takhfif1"), whole(sums.takhfif));
    set_text(r, s("sum_col1"), whole(sums.net));
    set_text(r, s("sum_arzesh1"), whole(sums.tax));
    set_text(r, s("sum_col_col1"), whole(sums.grand));
    fill_official_invoice_fields(r, job);
    fill_official_buyer(r, job, buyer_id::sabat);
}

void fill_form19(report::report_run& r, const invoice_print_job& job) {
    const sales::sale_invoice& inv = job.data.invoice;
    fill_official_seller(r, job);
    // Nothing is joined to the first slot, because this form lists its additions separately below.
    // Only the first three sums are used: the tax total and the grand total come from the
    // additions and from sum_final.
    const slot_sums sums = fill_tax_slots(r, job, 0);
    set_text(r, s("sum1"), whole(sums.amount));
    set_text(r, s("sum_takhfif1"), whole(sums.takhfif));
    set_text(r, s("sum_col1"), whole(sums.net));
    fill_official_invoice_fields(r, job);
    fill_official_buyer(r, job, buyer_id::sabat);
    fill_list_additions(r, job, 5);
    // The tax total: the last value-added-tax row among the five listed.
    qint64 vat = 0;
    // The loop bound matches the five places given to fill_list_additions. addition_listed counts
    // places from 1 while the vector is indexed from 0, hence i + 1.
    for (int i = 0; i < int(inv.additions.size()) && i < 5; ++i) {
        const sales::sale_invoice_addition& a = inv.additions[size_t(i)];
        // A later tax row replaces an earlier one instead of adding to it: listed tax rows of 90
        // and 40 leave 40. With no such row the total prints from 0.
        if (job.data.addition_listed(i + 1) && a.arzesh == 1) vat = a.amount.rials();
    }
    set_text(r, s("sum_arzesh1"), whole(vat));
    // Taken from the invoice's final total, not from sums.grand, so it takes in what the slots do
    // not show.
    set_text(r, s("sum_col_col1"), whole(job.data.sum_final.rials()));
}

// ---- forms 16 and 18: fourteen slots, services and tax totals ----

constexpr int bill_slots = 14;

// One procedure for two forms: form 18 is form 16 with the economy and post codes of the seller
// and the buyer added. The flag guards each of those cells, so form 16 does not touch them.
void fill_form16(report::report_run& r, const invoice_print_job& job, bool form18) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    // Without a company row an empty one stands in, so the cells below can be filled without
    // testing for it each time.
    const seller_row seller = job.queries.seller().value_or(seller_row{});
    set_text(r, s("mperson1"), seller.description1);
    set_text(r, s("mtel1"), seller.tel);
    set_text(r, s("maddress1"), seller.address);
    if (form18) {
        set_text(r, s("mcode1"), seller.economy);
        set_text(r, s("mpost1"), seller.post);
    }
    // Gathered while the slots are filled, so it must be declared before the call and printed
    // after it.
    qint64 services = 0;
    fill_page_slots(
        d.line_rows(), 0, bill_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = line_at(job, entry);
            set_text(r, n("radif", k), QString::number(k));
            set_text(r, n("part", k), l.part);
            set_text(r, n("part_name", k), l.part_name);
            set_text(r, n("quantity", k), whole(l.quantity));
            set_text(r, n("fee", k), whole(l.fee));
            set_text(r, n("amount", k), whole(l.amount.rials()));
            // The numbered `attach` cells hold the item's unit on this form, while the same cells
            // hold the line's description on form 12. The `attach` without a number is the
            // invoice's remark.
            set_text(r, n("attach", k), job.queries.unit_as_stored(l.part));
            // An item whose service flag cannot be found counts as goods. Only the lines that got
            // a slot are added, so the services total covers at most fourteen lines.
            if (job.queries.item_service(l.part).value_or(false)) services += l.amount.rials();
        },
        [&](int k) {
            for (const char* stem : {"radif", "part", "part_name", "quantity", "attach", "fee", "amount"})
                set_text(r, n(stem, k), QString());
        });
    set_text(r, s("sum1"), d.sum_amount.format(true));
    set_text(r, s("sum3"), d.sum_final.format(true));
    set_text(r, s("sum4"), whole(services));
    // The words are made from the formatted text of the same final total that `sum3` prints, so
    // figure and words must be changed together.
    set_text(r, s("sum_name"), payable_in_words(whole(d.sum_final.rials())));
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    set_text(r, s("attach"), inv.attach.trimmed());
    const auto buyer = buyer_of(job);
    set_text(r, s("maddress2"), buyer ? buyer->address : QString());
    set_text(r, s("MPERSON2"), buyer ? buyer_name(*buyer) : QString());
    if (form18) {
        set_text(r, s("mcode2"), buyer ? buyer->economy : QString());
        set_text(r, s("mpost2"), buyer ? buyer->post_code : QString());
    }
    set_text(r, s("mtel2"), buyer_tel(job));
    const qint64 vat = tax_rows(inv);
    set_text(r, s("sum5"), whole(vat));
    // The tax rows are taken out of the other additions because they print in `sum5`. With other
    // additions of 130, of which 90 is tax, `sum5` shows 90 and this cell 40; the two cells
    // together make up sum_sayer.
    set_text(r, s("sum2"), whole(d.sum_sayer.rials() - vat));
}

// ---- forms 5, 10 and 8: few tall slots, document discounts and the balance after prepayment ----

struct tall_slots {
    // The default of five serves forms 5 and 10, and form 8 lowers it to three. It must not exceed
    // the numbered controls in the layout, and the line capacity given at registration has to
    // follow it.
    int count = 5;
    // Chooses which formatter prints the quantity cell; the value itself is the same in all three
    // cases.
    enum { by_fraction_q, whole_q, no_leading_zero_q } quantity = by_fraction_q;
    // The item-name cell of slot k and the description cell under it (empty: none).
    std::function<QString(int)> name_cell;
    // May be left empty, and fill_tall_slots tests it before each use. name_cell is called without
    // a test, so it must be set, or std::function throws.
    std::function<QString(int)> description_cell;
};

void fill_tall_slots(report::report_run& r, const invoice_print_job& job, const tall_slots& t) {
    // This always starts from the invoice's first line (page 0). The cell names come from `t`, and
    // each slot works out all its columns from the line's own figures.
    fill_page_slots(
        job.data.line_rows(), 0, t.count,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = line_at(job, entry);
            const qint64 a = l.amount.rials(), tax = l.sum_arzesh.rials();
            // The three discount parts of a line print as one figure. With an amount of 10,000,
            // parts of 200, 300 and 100 and a tax of 940, the discount cell shows 600, the column
            // tailed \"1\" 9,400 and the column tailed \"2\" 10,340.
            const qint64 discount = l.sample1.rials() + l.takhfif.rials() + l.takhfif_s.rials();
            set_text(r, n("radif", k), QString::number(k));
            set_text(r, n("part", k), l.part);
            set_text(r, t.name_cell(k), last_chars(l.part_name, 100));
            if (t.description_cell) set_text(r, t.description_cell(k), last_chars(l.description, 100));
            QString q;
            switch (t.quantity) {
                case tall_slots::by_fraction_q: q = by_fraction(l.quantity); break;
                case tall_slots::whole_q: q = whole(l.quantity); break;
                case tall_slots::no_leading_zero_q: q = whole_or_decimal(l.quantity); break;
            }
            set_text(r, n("quantity", k), q);
            set_text(r, n("amount", k), whole(a));
            // Worked out from the amount before the discount, not read from the line's fee, so
            // amount, quantity and price on the paper agree up to rounding. A quantity of zero
            // leaves the cell empty.
            set_text(r, n("fee", k), unit_price_of(a, l.quantity));
            set_text(r, n("takhfif", k), whole(discount));
            set_text(r, n("amount", k, "1"), whole(a - discount));
            set_text(r, n("vaheed", k), job.queries.unit(l.part));
            set_text(r, n("sum2", k), whole(tax));
            set_text(r, n("amount", k, "2"), whole(a - discount + tax));
        },
        [&](int k) {
            for (const QString& c : {n("radif", k), n("part", k), t.name_cell(k), n("quantity", k), n("vaheed", k),
                                     n("fee", k), n("amount", k), n("takhfif", k), n("amount", k, "1"),
                                     n("amount", k, "2")})
                set_text(r, c, QString());
            // Forms without a description cell have no name to ask for, and calling the empty
            // function would throw.
            if (t.description_cell) set_text(r, t.description_cell(k), QString());
        });
}

// The totals row from the screen's totals, with the discount-type additions joining the
// discounts and the value-added-tax rows as the tax.
void fill_document_discounts(report::report_run& r, const invoice_print_job& job) {
    // Uses the whole invoice's totals, so it belongs only to a page that closes the invoice.
    // fill_tall_form skips it when first_of_several has emptied the totals row.
    const invoice_print_data& d = job.data;
    qint64 discounts = 0, taxes = 0;
    for (const sales::sale_invoice_addition& a : d.invoice.additions) {
        // The two flags are tested independently, so a row that carries both counts in both sums.
        if (a.takhfif == 1) discounts += a.amount.rials();
        if (a.arzesh == 1) taxes += a.amount.rials();
    }
    // The sign is dropped from the sum of the rows, not from each row. With line discounts of 100
    // and rows of -300 and -200, the shown discount is 600; a lines' total of 10,000 then leaves
    // 9,400 in `sum_col1`.
    const qint64 shown_discount = d.sum_takhfif.rials() + std::llabs(discounts);
    set_text(r, s("sum_takhfif1"), whole(shown_discount));
    set_text(r, s("sum1"), whole(d.sum_amount.rials()));
    set_text(r, s("sum_col1"), whole(d.sum_amount.rials() - shown_discount));
    set_text(r, s("sum_arzesh1"), whole(taxes));
    // The final total is printed as the invoice holds it and is not worked out from the cells
    // before it.
    set_text(r, s("sum_col_col1"), d.sum_final.format(true));
}

// An invoice of more than ten lines prints as the first page of several: the page number shows,
// the payment terms and the description are left off and the totals row stays empty.
bool first_of_several(report::report_run& r, const invoice_print_job& job, bool page_label) {
    // The limit is ten rows whatever the form's number of slots. At ten the layout is left
    // untouched and the caller fills the totals; at eleven the function changes the layout and
    // returns true, which tells the caller to leave the totals alone.
    if (job.data.line_rows() <= 10) return false;
    // The label is looked up before use because not every layout needs to have it; form 8 does not
    // ask for it at all.
    if (page_label && r.has_control(s("page"))) r.ctl(s("page")).visible = true;
    // Hiding lasts through the rest of the fill: the caller still writes the text of `attach`,
    // which then stays unseen.
    hide(r, {s("page1"), s("page2"), s("page3"), s("page4"), s("page5"), s("attach")});
    set_text(r, s("sum_col_title"), QStringLiteral("جمع صفحه"));
    for (const char* c : {"sum1", "sum_takhfif1", "sum_col1", "sum_arzesh1", "sum_col_col1"}) set_text(r, s(c), QString());
    return true;
}

void fill_shenaseh_parties(report::report_run& r, const invoice_print_job& job) {
    // The seller's shenaseh is written to `msabat1` after the common seller block, so it is the
    // value that stands whatever that block put there. Turning the two steps round could undo it.
    // The buyer's side picks the same kind of number through buyer_id::shenaseh.
    fill_official_seller(r, job);
    set_text(r, s("msabat1"), job.queries.seller().value_or(seller_row{}).shenaseh);
    fill_official_buyer(r, job, buyer_id::shenaseh);
}

// Chooses the differences inside fill_tall_form. The slot settings there treat whatever is neither
// form5 nor form10 as form8, so a new value needs its own branch ahead of that one.
enum class tall_form { form5, form10, form8 };

// First decides whether the page closes the invoice, then sets up the slots for the chosen form,
// and then fills parties, slots, heading, totals and balance. The three forms share the whole path
// and differ only where `form` is tested.
void fill_tall_form(report::report_run& r, const invoice_print_job& job, tall_form form) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    // Kept for later: the totals step further down must not run when this is true, or it would
    // refill the row that was just emptied.
    const bool several = first_of_several(r, job, form != tall_form::form8);
    tall_slots t;
    // The naming used by forms 5 and 10; form 8 replaces it below. Form 10 sets no
    // description_cell and so prints no description line.
    t.name_cell = [](int k) { return n("part_name", k); };
    if (form == tall_form::form5) {
        t.description_cell = [](int k) { return n("part_desc", k); };
    } else if (form == tall_form::form10) {
        t.quantity = tall_slots::whole_q;
    } else {
        // Three slots, which must stay equal to the capacity of 3 this form is registered with.
        t.count = 3;
        t.quantity = tall_slots::no_leading_zero_q;  // .5, not 0.5
        // The names follow the layout's own uneven spelling: part_name1, part_NAME2, part_NAME3
        // for the item names, and part_NAME1_1 to part_NAME3_1 for the descriptions under them.
        t.name_cell = [](int k) { return k == 1 ? s("part_name1") : n("part_NAME", k); };
        t.description_cell = [](int k) { return n("part_NAME", k, "_1"); };
    }
    fill_shenaseh_parties(r, job);
    fill_tall_slots(r, job, t);
    set_text(r, s("taxid"), inv.taxid);
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    if (form == tall_form::form8) {
        set_text(r, s("Mname_driver"), inv.name_driver.trimmed());
        const QString remark = inv.attach.trimmed();
        // On this form the caption is part of the cell's text, so it prints even without a remark.
        // The colon then stands before the word instead of between the word and the remark.
        set_text(r, s("attach"), remark.isEmpty() ? QStringLiteral(": توضيحات ") : QStringLiteral("توضيحات : ") + remark);
        set_text(r, s("mperson_sale"), inv.person_sale_name.trimmed());
    } else {
        set_text(r, s("attach"), inv.attach.trimmed());
    }
    if (!several) fill_document_discounts(r, job);
    const qint64 prepayment = inv.pish_par.rials();
    // The balance starts from the invoice's final total, not from the printed slots: a total of
    // 5,000,000 with 2,000,000 prepaid prints 3,000,000, however many lines fit on the page.
    const qint64 balance = balance_after_prepayment(d.sum_final.rials(), prepayment);
    // Only form 10 of the three shows the prepayment itself; the other two show just what is left
    // after it.
    if (form == tall_form::form10) {
        set_text(r, s("pish"), whole(prepayment));
        set_text(r, s("pish_desc"), amount_in_words(prepayment) + QStringLiteral(" ريال "));
    }
    set_text(r, s("sum_sum_col"), whole(balance));
    set_text(r, s("sum_sum_col_desc"), amount_in_words(balance) + QStringLiteral(" ريال "));
}

// ---- form 15: the invoice's additions and taxes on the first line ----

void fill_form15(report::report_run& r, const invoice_print_job& job) {
    // The lines print plain amounts, and the additions and taxes of the whole invoice are loaded
    // onto the first line. So the first slot's two later amount columns can be filled only after
    // the additions have been summed.
    const invoice_print_data& d = job.data;
    fill_official_seller(r, job);
    fill_page_slots(
        d.line_rows(), 0, official_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = line_at(job, entry);
            set_text(r, n("radif", k), QString::number(k));
            set_text(r, n("part_name", k), l.part_name);
            set_text(r, n("part", k), l.part);
            set_text(r, n("quantity", k), whole(l.quantity));
            set_text(r, n("fee", k), whole(l.fee));
            set_text(r, n("amount", k), whole(l.amount.rials()));
            set_text(r, n("vaheed", k), job.queries.unit(l.part));
            // Slot 1 is left out because its two cells take the additions and the tax further
            // down. On the other lines nothing is added, so all three amount columns show the same
            // figure.
            if (k > 1) {
                set_text(r, n("amount", k, "1"), whole(l.amount.rials()));
                set_text(r, n("amount", k, "2"), whole(l.amount.rials()));
            }
        },
        [&](int k) {
            for (const QString& c : {n("radif", k), n("part", k), n("part_name", k), n("quantity", k), n("vaheed", k),
                                     n("fee", k), n("amount", k), n("amount", k, "1"), n("amount", k, "2")})
                set_text(r, c, QString());
        });
    set_text(r, s("sum1"), d.sum_amount.format(true));
    qint64 tax = 0, other = 0;
    for (const sales::sale_invoice_addition& a : d.invoice.additions) {
        // Rows without a name are passed over for both sums, the tax included, unlike in tax_rows.
        // The remaining rows go to one sum or the other with their own sign.
        if (a.name.trimmed().isEmpty()) continue;
        (a.arzesh == 1 ? tax : other) += a.amount.rials();
    }
    // Tax and other additions each go into two cells with one value, as no other line adds to
    // them.
    set_text(r, s("sum22"), whole(tax));
    set_text(r, s("sum2"), whole(tax));
    set_text(r, s("takhfif"), whole(other));
    set_text(r, s("sum_takhfif"), whole(other));
    // An invoice without lines counts as a first amount of 0, since front() on an empty vector is
    // undefined.
    const qint64 first = d.invoice.lines.empty() ? 0 : d.invoice.lines.front().amount.rials();
    // This must follow fill_page_slots, which blanks these two cells when there is no first line.
    // With a first line of 1,000, other additions of -100 and a tax of 81, they show 900 and 981.
    // A second line of 500 makes the total in `sum11` 1,400.
    set_text(r, s("amount11"), whole(first + other));
    set_text(r, s("amount12"), whole(first + other + tax));
    // The after-discount column's total: the lines' total with the additions of the first line.
    set_text(r, s("sum11"), whole(d.sum_amount.rials() + other));
    set_text(r, s("sum3"), d.sum_final.format(true));
    fill_official_invoice_fields(r, job);
    fill_official_buyer(r, job, buyer_id::sabat);
}

// ---- form 12: fourteen slots with remarks, the screen's totals and the additions list ----

void fill_form12(report::report_run& r, const invoice_print_job& job) {
    // The company block is filled here cell by cell and not by fill_official_seller. The totals
    // come from the invoice's stored totals, so lines or additions that find no place on the page
    // are still in them.
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    const seller_row seller = job.queries.seller().value_or(seller_row{});
    set_text(r, s("mcode1"), seller.economy);
    set_text(r, s("mperson1"), seller.description1);
    set_text(r, s("mfax1"), seller.fax);
    set_text(r, s("mtel1"), seller.tel);
    set_text(r, s("maddress1"), seller.address);
    set_text(r, s("mpost1"), seller.post);
    fill_page_slots(
        d.line_rows(), 0, bill_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = line_at(job, entry);
            set_text(r, n("radif", k), QString::number(k));
            set_text(r, n("part", k), l.part);
            set_text(r, n("part_name", k), l.part_name);
            set_text(r, n("quantity", k), whole(l.quantity));
            set_text(r, n("fee", k), whole(l.fee));
            set_text(r, n("amount", k), whole(l.amount.rials()));
            // Here the numbered `attach` cells hold the line's description, not the unit as on
            // form 16.
            set_text(r, n("attach", k), l.description);
        },
        [&](int k) {
            for (const char* stem : {"radif", "part", "part_name", "quantity", "fee", "amount", "attach"})
                set_text(r, n(stem, k), QString());
        });
    set_text(r, s("sum1"), d.sum_amount.format(true));
    set_text(r, s("sum2"), d.sum_sayer.format(true));
    set_text(r, s("sum3"), d.sum_final.format(true));
    set_text(r, s("sum_name"), payable_in_words(whole(d.sum_final.rials())));
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    // The date box's text trimmed: an empty date prints its separators.
    set_text(r, s("MDATE"), inv.date.trimmed());
    set_text(r, s("attach"), inv.attach.trimmed());
    const auto buyer = buyer_of(job);
    set_text(r, s("maddress2"), buyer ? buyer->address : QString());
    set_text(r, s("mcode2"), buyer ? buyer->economy : QString());
    // Both fax numbers share one cell, fax2 first. The hyphen is there for each buyer found, even
    // one with no numbers; it is missing only when there is no buyer row.
    set_text(r, s("mfax2"), buyer ? buyer->fax2 + u'-' + buyer->fax1 : QString());
    set_text(r, s("mpost2"), buyer ? buyer->post_code : QString());
    set_text(r, s("MPERSON2"), buyer ? buyer_name(*buyer) : QString());
    set_text(r, s("mtel2"), buyer_tel(job));
    // The returned sum is not needed, because the totals above already come from the invoice.
    fill_list_additions(r, job, 5);
}

// ---- form 20: the data alone, onto pre-printed stationery ----

constexpr int stationery_slots = 6;

// Slots that print the amount before discount as amount + discount, the discount with the line's
// share of the invoice discounts, and the unit price worked out from them. Page `page` shows
// lines page × `count` + 1 onwards, numbered as the invoice's lines.
void fill_share_slots(report::report_run& r, const invoice_print_job& job, int page, int count, int name_chars) {
    // Serves form 20 and all pages of forms 31 and 61. `page` counts from 0 and `count` must be
    // the number of slots of the layout, since the first line of a page is page × count.
    fill_page_slots(
        job.data.line_rows(), page, count,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = line_at(job, entry);
            const qint64 a = l.amount.rials(), t = l.takhfif.rials(), share = l.sample1.rials(),
                         tax = l.sum_arzesh.rials();
            official_slot c;
            // Numbered by the place in the invoice and not by the slot, so that the numbering runs
            // on over the pages: slot 3 on page 1 of ten-line pages is entry 12 and prints 13.
            c.radif = QString::number(entry + 1);
            c.part = l.part;
            c.part_name = last_chars(l.part_name, name_chars);
            c.quantity = whole(l.quantity);
            // The line's own discount is put back on top of the amount, while the share still has
            // to come off it. With a = 9,000, t = 1,000, share = 500, tax = 765 and a quantity of
            // 2, the slot shows 10,000, a unit price of 5,000, a discount of 1,500, then 8,500 and
            // 9,265 with tax.
            c.amount = whole(a + t);
            c.fee = unit_price_of(a + t, l.quantity);
            c.takhfif = whole(share + t);
            c.amount1 = whole(a - share);
            c.vaheed = job.queries.unit(l.part);
            c.sum2 = whole(tax);
            c.amount2 = whole(a - share + tax);
            put_official_slot(r, k, c);
        },
        [&](int k) { blank_official_slot(r, k); });
}

// The grand totals from the screen's totals: the amount before all discounts, the discounts with
// the discount-type additions, the amount after them, the tax rows and the payable total.
void fill_grand_totals(report::report_run& r, const invoice_print_job& job) {
    // These totals match the columns of fill_share_slots, whose amounts have the line discount put
    // back. fill_document_discounts serves the tall slots, where the discount is taken off the
    // plain amount, so the two cannot be exchanged.
    const invoice_print_data& d = job.data;
    qint64 discounts = 0, taxes = 0;
    for (const sales::sale_invoice_addition& a : d.invoice.additions) {
        if (a.takhfif == 1) discounts += a.amount.rials();
        if (a.arzesh == 1) taxes += a.amount.rials();
    }
    set_text(r, s("sum_takhfif1"), whole(d.sum_takhfif.rials() + std::llabs(discounts)));
    // Lines of 9,000 after discounts of 1,000, with a discount addition of -500, print 10,000
    // here, 1,500 as the discount and 8,500 after it. Only the additions' part is subtracted in
    // `sum_col1`, because sum_amount is already without the line discounts.
    set_text(r, s("sum1"), whole(d.sum_amount.rials() + std::llabs(d.sum_takhfif.rials())));
    set_text(r, s("sum_col1"), whole(d.sum_amount.rials() - std::llabs(discounts)));
    set_text(r, s("sum_arzesh1"), whole(taxes));
    set_text(r, s("sum_col_col1"), d.sum_final.format(true));
}

void fill_form20(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    fill_share_slots(r, job, 0, stationery_slots, 35);
    set_text(r, s("MDATE"), date_text(d.invoice.date));
    fill_official_buyer(r, job, buyer_id::sabat);
    // From eleven lines on, the totals row takes the page's own sums and the invoice's grand
    // totals are left out. The early return keeps the second from overwriting the first.
    if (d.line_rows() >= 11) {
        official_printed_sums(r);
        return;
    }
    fill_grand_totals(r, job);
}

// ---- forms 6, 7 and 11: the layouts of single client firms ----

// Ten slots of row number, item name, count, unit price and amount; `more` adds a slot's own
// cells. Returns the total of the printed amounts.
qint64 fill_client_slots(report::report_run& r, const invoice_print_job& job,
                         const std::function<void(int k, const sales::sale_invoice_line*)>& more) {
    // Only lines that got a slot are added, so the result can be less than the invoice's total.
    qint64 printed = 0;
    fill_page_slots(
        job.data.line_rows(), 0, official_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = line_at(job, entry);
            set_text(r, n("radif", k), QString::number(k));
            set_text(r, n("part_name", k), l.part_name);
            set_text(r, n("quantity", k), whole(l.quantity));
            set_text(r, n("fee", k), whole(l.fee));
            set_text(r, n("amount", k), whole(l.amount.rials()));
            printed += l.amount.rials();
            // The callback runs once for every slot: with the line for a filled slot, with nullptr
            // for an empty one. It must test the pointer and clear its own cells on nullptr, as
            // the common cells are cleared here.
            more(k, &l);
        },
        [&](int k) {
            for (const char* stem : {"radif", "part_name", "quantity", "fee", "amount"}) set_text(r, n(stem, k), QString());
            more(k, nullptr);
        });
    return printed;
}

// The buyer cells of these layouts carry no number, unlike the `maddress2` family of the other
// forms, as there is no seller block to tell them from.
void fill_client_buyer(report::report_run& r, const invoice_print_job& job) {
    const auto buyer = buyer_of(job);
    set_text(r, s("maddress"), buyer ? buyer->address : QString());
    set_text(r, s("MPERSON"), buyer ? buyer_name(*buyer) : QString());
    set_text(r, s("mtel"), buyer_tel(job));
}

void fill_form11(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    // This form has no cells of its own in the slots, but the callback is called without a test,
    // so a function that does nothing is passed instead of an empty one. The returned sum is not
    // used; the totals come from the invoice.
    fill_client_slots(r, job, [](int, const sales::sale_invoice_line*) {});
    set_text(r, s("sum_SUM"), d.sum_amount.format(true));
    set_text(r, s("sum_COL"), d.sum_final.format(true));
    set_text(r, s("sum_name"), payable_in_words(whole(d.sum_final.rials())));
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    set_text(r, s("attach"), inv.attach.trimmed());
    fill_client_buyer(r, job);
    // Row k of the additions in place k with its name, an amount of 0 included; a row whose
    // amount cell is empty leaves its place empty.
    for (int k = 1; k <= 3; ++k) {
        // The size is tested first, so the 0-based index k - 1 below is in range whenever `has` is
        // true. addition_listed takes the place counted from 1.
        const bool has = k <= int(inv.additions.size()) && d.addition_listed(k);
        set_text(r, n("sum_ADD", k), has ? whole(inv.additions[size_t(k - 1)].amount.rials()) : QString());
        set_text(r, n("ADD_NAME", k), has ? inv.additions[size_t(k - 1)].name : QString());
    }
}

void fill_form6(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    // Adds the item code and the description to the common slot cells, and clears both when there
    // is no line.
    fill_client_slots(r, job, [&](int k, const sales::sale_invoice_line* l) {
        set_text(r, n("part", k), l ? l->part : QString());
        set_text(r, n("attach", k), l ? l->description : QString());
    });
    set_text(r, s("sum1"), d.sum_amount.format(true));
    set_text(r, s("sum2"), d.sum_sayer.format(true));
    set_text(r, s("sum3"), d.sum_final.format(true));
    set_text(r, s("sum_name"), payable_in_words(whole(d.sum_final.rials())));
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    set_text(r, s("visitor_name"), inv.person_sale_name.trimmed());
    set_text(r, s("center_name"), inv.center_name.trimmed());
    set_text(r, s("stock_name"), inv.stock_name.trimmed());
    set_text(r, s("attach"), inv.attach.trimmed());
    set_text(r, s("Field472"), QString());
    fill_client_buyer(r, job);
    // The receipts that settle the invoice, five at most.
    db::row_set receipts = inv.factor.trimmed().isEmpty() ? db::row_set() : job.queries.invoice_receipts(inv.factor);
    for (int k = 1; k <= 5; ++k) {
        const bool has = k <= receipts.record_count();
        // Gives the column's text for receipt k, or an empty text when there are fewer receipts,
        // so no row past the end is read. Receipts are numbered from 0 in the set and from 1 in
        // the control names.
        auto v = [&](const char* col) { return has ? receipts.text_at(k - 1, s(col)) : QString(); };
        set_text(r, n("nagad", k), v("no"));
        set_text(r, n("check_number", k), v("check_hasab"));
        set_text(r, n("check_date", k), has ? date_text(v("resead_date")) : QString());
        // Tested by itself because the slashes are added here: without the test an empty place
        // would print \"//\". The date and the money are tested too, so that their formatters
        // never get the text of a receipt that is not there.
        set_text(r, n("check_bank", k),
                 has ? v("number_hasab") + u'/' + v("shoab_hasab") + u'/' + v("bank_hasab") : QString());
        set_text(r, n("check_money", k), has ? whole(printed_whole(v("money_res"))) : QString());
    }
}

void fill_form7(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    // The only one of the three client forms that keeps the returned sum: `sum1` is the total of
    // the lines on the page, while `sum3` is the invoice's final total.
    const qint64 printed = fill_client_slots(r, job, [&](int k, const sales::sale_invoice_line* l) {
        set_text(r, n("desc", k), l ? l->description.trimmed() : QString());
    });
    set_text(r, s("sum1"), whole(printed));
    // The other additions and deductions with their own sign. The screen shows a zero total as
    // an empty caption in the colour of a total that is not positive, which prints as "-".
    set_text(r, s("sum2"), d.sum_sayer.rials() == 0 ? QStringLiteral("-") : d.sum_sayer.format(true));
    set_text(r, s("sum3"), d.sum_final.format(true));
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    fill_client_buyer(r, job);
}

// ---- form 31 (three pages of ten lines) and its one-page sibling, form 61 ----

constexpr int form31_slots = 10;

// Page `page` (0-based) of form 31, or form 61 when `form61`.
void fill_form31_page(report::report_run& r, const invoice_print_job& job, int page, bool form61) {
    // Called once for each sheet with the whole invoice. The order is: hide what an unfinished
    // page must not show, fill parties and slots, then the totals that suit the page.
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    // True for the page that holds the invoice's last line and for any page after it. With 20
    // lines page 1 is the last (20 <= 20); with 21 lines it is not, and page 2 closes the invoice.
    const bool last = d.line_rows() <= (page + 1) * form31_slots;
    if (!last) {
        // A page that the invoice goes on from: its own sums, no closing blocks.
        hide(r, {s("page1"), s("page2"), s("page3"), s("page4"), s("page5"), s("page6"), s("page7"), s("attach")});
        if (form61) {
            // Form 61 shows its page label here and keeps the prepayment and the balance in sight;
            // form 31 hides them until its closing page.
            if (r.has_control(s("page"))) r.ctl(s("page")).visible = true;
        } else {
            hide(r, {s("msum_sum_col"), s("sum_sum_col"), s("pish"), s("mpish"), s("pish_desc"), s("sum_sum_col_desc")});
        }
        set_text(r, s("sum_col_title"), QStringLiteral("جمع صفحه"));
    }
    fill_official_seller(r, job);
    // The item name gets 30 characters on the first page of form 31 and 35 on its later pages and
    // on form 61.
    fill_share_slots(r, job, page, form31_slots, page == 0 && !form61 ? 30 : 35);
    fill_official_invoice_fields(r, job);
    fill_official_buyer(r, job, buyer_id::sabat);
    // Only the closing page may show totals of the whole invoice. Pages before it show sums of
    // their own lines, in keeping with the page-total caption set above.
    if (last)
        fill_grand_totals(r, job);
    else
        official_printed_sums(r);
    const qint64 prepayment = inv.pish_par.rials();
    // Written on every page without testing `last`: on the earlier pages of form 31 these controls
    // have been hidden above, so their text does not show.
    const qint64 balance = balance_after_prepayment(d.sum_final.rials(), prepayment);
    set_text(r, s("pish"), whole(prepayment));
    set_text(r, s("sum_sum_col"), whole(balance));
    if (!form61) {
        set_text(r, s("pish_desc"), amount_in_words(prepayment) + QStringLiteral(" ريال "));
        set_text(r, s("sum_sum_col_desc"), amount_in_words(balance) + QStringLiteral(" ريال "));
    }
}

// ---- form 28 (three sheets) and form 29: medical devices, fourteen slots ----

constexpr int medical_slots = 14;

// The sheets share all slots and totals, and differ only in which heading cells they fill.
enum class medical_sheet { first, second, third };

// Fills one sheet from the whole invoice. Each sheet is a layout of its own, so nothing carries
// over from one to the next and all of it is filled again.
void fill_medical_sheet(report::report_run& r, const invoice_print_job& job, medical_sheet sheet) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    const auto seller = job.queries.seller();
    const seller_row row = seller.value_or(seller_row{});
    set_text(r, s("mcode1"), row.economy);
    set_text(r, s("mperson1"), row.description1);
    set_text(r, s("mshenaseh1"), row.shenaseh);
    set_text(r, s("mfax1"), row.fax);
    set_text(r, s("mtel1"), row.tel);
    set_text(r, s("maddress1"), row.address);
    set_text(r, s("mpost1"), row.post);
    set_text(r, s("mcity1"), row.city);
    set_text(r, s("mostan1"), row.ostan);
    set_text(r, s("mcityastan1"), row.cityastan);
    set_text(r, s("msabat1"), row.sabat);
    fill_page_slots(
        d.line_rows(), 0, medical_slots,
        [&](int entry, int k) {
            const sales::sale_invoice_line& l = line_at(job, entry);
            set_text(r, n("radif", k), QString::number(k));
            set_text(r, n("part", k), l.part.trimmed());
            set_text(r, n("part_name", k), last_chars(l.part_name, 30));
            // The lot number is trimmed only from slot 12 on; the first eleven print it as stored.
            set_text(r, n("lot", k), k > 11 ? l.lot_number.trimmed() : l.lot_number);
            // The expiry date goes into the cells named vaheed11, vaheed21 and so on, a stem that
            // other forms use for the unit.
            set_text(r, n("vaheed", k, "1"), l.expire_date);
            set_text(r, n("quantity", k), whole(l.quantity));
            set_text(r, n("fee", k), whole(l.fee));
            // The line's discount is put back, so a line of 9,000 with a discount of 1,000 prints
            // 10,000. `sum1` below prints sum_amount and not the sum of these cells.
            set_text(r, n("amount", k), whole(l.amount.rials() + l.takhfif.rials()));
        },
        [&](int k) {
            // The lot cell keeps the single blank of the layout.
            for (const QString& c : {n("radif", k), n("part", k), n("part_name", k), n("vaheed", k, "1"),
                                     n("quantity", k), n("fee", k), n("amount", k)})
                set_text(r, c, QString());
        });
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    set_text(r, s("attach"), inv.attach.trimmed());
    // The cells on these sheets take invoice fields with quite different names: `track` is
    // num_gomrok, `desyne` is car_driver, `doctor` is num_barnameh and `sick` is name_driver.
    // Changing what those fields hold changes these sheets too.
    set_text(r, s("track"), inv.num_gomrok);
    set_text(r, s("desyne"), inv.car_driver);
    set_text(r, s("num_distribute"), inv.num_distribute.trimmed());
    set_text(r, s("pish_par"), whole(inv.pish_par.rials()));
    // The second sheet skips these three cells; the other two fill them.
    if (sheet != medical_sheet::second) {
        set_text(r, s("doctor"), inv.num_barnameh.trimmed());
        // The operation date as its box shows it, separators and all.
        set_text(r, s("amal"), inv.date_distribute.trimmed());
        set_text(r, s("sick"), inv.name_driver.trimmed());
    }
    const auto buyer = buyer_of(job);
    set_text(r, s("maddress2"), buyer ? buyer->address : QString());
    set_text(r, s("mcode2"), buyer ? buyer->economy : QString());
    set_text(r, s("mpost2"), buyer ? buyer->post_code : QString());
    set_text(r, s("mostan2"), buyer ? buyer->ostan : QString());
    set_text(r, s("mcity2"), buyer ? buyer->city : QString());
    set_text(r, s("msabat2"), buyer ? buyer->sabat : QString());
    set_text(r, s("mshenaseh2"), buyer ? buyer->shenaseh : QString());
    set_text(r, s("mfax2"), buyer ? buyer->fax2 : QString());
    set_text(r, s("mcityastan2"), QString());
    if (sheet != medical_sheet::first) set_text(r, s("mperson2"), buyer ? buyer_name(*buyer) : QString());
    set_text(r, s("mtel2"), buyer_tel(job));
    // The totals: the lines' total as the screen shows it, the additions and the deductions of
    // the invoice, and what is payable after them.
    set_text(r, s("sum1"), d.sum_amount.format(true));
    core::quantity quantity;
    // Counts all lines of the invoice, including those past the fourteenth that have no slot.
    for (const sales::sale_invoice_line& l : inv.lines) quantity += l.quantity;
    set_text(r, s("sum_quantity"), whole(quantity));
    qint64 added = 0, deducted = 0;
    // Every addition counts here, whatever its flags and with or without a name. They are split by
    // sign, and the deductions are kept as a positive figure: -300 adds 300 to `deducted`. A zero
    // falls in the second branch and changes nothing.
    for (const sales::sale_invoice_addition& a : inv.additions) {
        const qint64 v = a.amount.rials();
        if (v > 0)
            added += v;
        else
            deducted -= v;
    }
    set_text(r, s("sum2"), whole(deducted));
    set_text(r, s("sum3"), whole(added));
    // Worked out here and not read from sum_final: 10,000 with 900 added and 300 deducted gives
    // 10,600. The words below are made from the same value, so the two always agree.
    const qint64 payable = d.sum_amount.rials() + added - deducted;
    set_text(r, s("sum4"), whole(payable));
    set_text(r, s("sum_name"), amount_in_words(payable) + QStringLiteral(" ريال تمام"));
}

}  // namespace

// Divides in whole numbers only, so no binary fraction can tip the rounding. The quantity is held
// as units of 10 to the power -scale, and that factor is multiplied back in before dividing.
QString unit_price_of(qint64 amount, core::quantity quantity) {
    // A zero quantity has no unit price: the cell stays empty, and the division below never meets
    // a zero divisor.
    if (quantity.units() == 0) return {};
    // Becomes 10 to the power scale, the number of units in a quantity of one.
    qint64 one = 1;
    for (int i = 0; i < core::quantity::scale; ++i) one *= 10;
    // amount / (units / one) in hundredths, rounded half away from zero, then printed whole.
    const __int128 num = __int128(amount) * one * 100, den = quantity.units();
    // Rounding is done on the absolute values and the sign is put back afterwards, because integer
    // division cuts towards zero and would round negative amounts differently.
    const __int128 num_abs = num < 0 ? -num : num, den_abs = den < 0 ? -den : den;
    // Adding half the divisor before dividing rounds to the nearest, with both sides doubled so
    // that an odd divisor loses nothing. For an amount of 1 and a quantity of 8, the 12.5
    // hundredths become 13; for 1,000 and 3 the result is 33,333 hundredths, that is 333.33.
    __int128 h = (2 * num_abs + den_abs) / (2 * den_abs);
    if ((num < 0) != (den < 0)) h = -h;
    return report::format_value(fields::units_text(qint64(h), 2), QStringLiteral("###,###"));
}

// Hands each layout name with its fill procedure and its limits to add_invoice_layout. The names
// must be those of the layouts, and the capacities must follow the slot counts used in the fill
// procedures above, because nothing here ties the two together.
void register_numbered_forms() {
    // The common case: a layout with the logo from the factor file. Layouts with another logo or
    // title build their declaration by hand below.
    auto form = [](const char* name, invoice_fill fill, int lines, int additions = 0) {
        invoice_layout_decl d;
        d.layout = s(name);
        d.start = std::move(fill);
        d.logo = invoice_logo::factor_file;
        d.line_capacity = lines;
        d.addition_capacity = additions;
        add_invoice_layout(std::move(d));
    };
    form("sale_sanad_num17_REP", fill_form17, official_slots);
    // Five additions, the same number that fill_form19 gives to fill_list_additions.
    form("sale_sanad_num19_REP", fill_form19, official_slots, 5);
    form("sale_sanad_num16_REP", [](report::report_run& r, const invoice_print_job& j) { fill_form16(r, j, false); },
         bill_slots);
    // Five lines is the default count of tall_slots, which forms 5 and 10 leave as it is.
    form("sale_sanad_num5_REP", [](report::report_run& r, const invoice_print_job& j) { fill_tall_form(r, j, tall_form::form5); }, 5);
    form("sale_sanad_num10_REP", [](report::report_run& r, const invoice_print_job& j) { fill_tall_form(r, j, tall_form::form10); }, 5);
    form("sale_sanad_num8_REP", [](report::report_run& r, const invoice_print_job& j) { fill_tall_form(r, j, tall_form::form8); }, 3);
    form("sale_sanad_num15_REP", fill_form15, official_slots);
    form("sale_sanad_num12_rep", fill_form12, bill_slots, 5);
    {
        invoice_layout_decl d;
        d.layout = s("sale_sanad_num20_REP");
        d.start = fill_form20;
        d.logo = invoice_logo::none;
        d.title.clear();  // pre-printed stationery: no title
        d.line_capacity = stationery_slots;
        add_invoice_layout(std::move(d));
    }
    for (auto [name, fill] : {std::pair{"sale_sanad_num11_rep", invoice_fill(fill_form11)},
                              std::pair{"sale_sanad_num6_rep", invoice_fill(fill_form6)},
                              std::pair{"sale_sanad_num7_rep", invoice_fill(fill_form7)}}) {
        invoice_layout_decl d;
        d.layout = s(name);
        d.start = fill;
        d.logo = invoice_logo::none;
        d.line_capacity = official_slots;
        // Of these three only form 11 has places for single additions, the three that fill_form11
        // loops over.
        d.addition_capacity = d.layout == s("sale_sanad_num11_rep") ? 3 : 0;
        add_invoice_layout(std::move(d));
    }
    // Form 31 holds thirty lines over its three pages; the print rules warn before a longer
    // invoice, so its pages declare no limit of their own.
    form("sale_sanad_num31_REP", [](report::report_run& r, const invoice_print_job& j) { fill_form31_page(r, j, 0, false); },
         0);
    // The second page is page 1, as the fill procedure counts from 0; the third is page 2.
    form("sale_sanad_num31_2_REP", [](report::report_run& r, const invoice_print_job& j) { fill_form31_page(r, j, 1, false); },
         0);
    form("sale_sanad_num31_3_REP", [](report::report_run& r, const invoice_print_job& j) { fill_form31_page(r, j, 2, false); },
         0);
    // Each page of form 31 rests on the last line it printed: the tenth, twentieth or thirtieth.
    for (int page = 0; page < 3; ++page)
        set_invoice_print_rest(page == 0 ? QStringLiteral("sale_sanad_num31_REP")
                                         : QStringLiteral("sale_sanad_num31_%1_REP").arg(page + 1),
                               {.line_row = 10 * (page + 1)});
    // Form 61 runs the same procedure for page 0 only, so unlike the pages of form 31 it declares
    // its ten slots as a limit.
    form("sale_sanad_num61_REP", [](report::report_run& r, const invoice_print_job& j) { fill_form31_page(r, j, 0, true); },
         form31_slots);
    for (auto [name, sheet] : {std::pair{"sale_sanad_num28_REP", medical_sheet::first},
                               std::pair{"sale_sanad_num29_REP", medical_sheet::second},
                               std::pair{"sale_sanad_num30_REP", medical_sheet::third}}) {
        invoice_layout_decl d;
        d.layout = s(name);
        // The sheet is captured by value, because the stored procedure runs after this loop has
        // ended.
        d.start = [sheet](report::report_run& r, const invoice_print_job& j) { fill_medical_sheet(r, j, sheet); };
        d.logo = invoice_logo::company;  // the company's own logo picture
        // The third sheet prints only after the first two of form 28, which have warned already.
        d.line_capacity = sheet == medical_sheet::third ? 0 : medical_slots;
        add_invoice_layout(std::move(d));
    }
    // Form 18 shares the procedure and the fourteen slots of form 16; the flag adds the economy
    // and post codes.
    form("sale_sanad_num18_REP", [](report::report_run& r, const invoice_print_job& j) { fill_form16(r, j, true); },
         bill_slots);
}

}  // namespace printing
