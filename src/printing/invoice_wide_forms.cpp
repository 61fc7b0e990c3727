// List-style invoices with their own header blocks and columns: form 41 (wide, with discount
// columns and the pro-forma it came from), form 43 (remarks column, sales conditions) and form 51
// (the client firm's own seller box, unit and remarks columns), form 59 (the unofficial invoice of
// form 57, with each line's lot from the warehouse issue note) and form 50 (buyer's balance sentence)
// with its goods-exit note, forms 9 and 58 (item remarks, payment lines) with the attachment page
// of the units' serial numbers, the serial-range attachment page of form 15, and form 13 (scores,
// shipping line, approval signatures) with its warehouse dispatch note. They share the family's start, logo and line records
// and add their own header, per-line columns and closing block.
#include "printing/invoice_wide_forms.h"

#include "library/amount_words.h"
#include "library/field_types.h"
#include "library/session_state.h"
#include "platform/db/row_set.h"
#include "platform/report/number_format.h"
#include "printing/invoice_list_forms.h"

namespace printing {

namespace {

// For control names, column names and layout names, which are plain Latin text. Persian text has
// to stay in QStringLiteral: fromLatin1 turns each byte into one character, so a multi-byte letter
// would come out as several wrong ones.
QString s(const char* latin) {
    return QString::fromLatin1(latin);
}

// Reads an amount back from the record's text through printed_whole, so the sums of a line are
// worked out in whole rials, without floating point.
qint64 rec_rials(const db::row_set& rec, const char* column) {
    return printed_whole(rec.text(s(column)));
}

}  // namespace

// Gives the discounts as a whole percentage of the amount. With amount 800, discounts of 100 make
// 12.5, which goes to the even 12, and discounts of 300 make 37.5, which goes to the even 38. A
// zero amount gives an empty string, while a zero discount on a real amount gives "0".
QString discount_percent(qint64 amount, qint64 discounts) {
    if (amount == 0) return {};
    // 100 × discounts / amount, halves to the even neighbour, in whole numbers without rounding
    // through binary fractions.
    const qint64 num = 100 * discounts;
    // Integer division cuts towards zero and the remainder takes the sign of `num`, so q is the
    // neighbour nearer to zero and rounding can only move it one step away from zero.
    qint64 q = num / amount, r = num % amount;
    if (r != 0) {
        // The sign comes from the operands because q may be 0 and carry none: discounts of -2 on
        // 300 give q = 0 and r = -200, and twice 200 is more than 300, so the result is -1.
        const bool negative = (num < 0) != (amount < 0);
        const qint64 twice = 2 * (r < 0 ? -r : r), den = amount < 0 ? -amount : amount;
        if (twice > den || (twice == den && q % 2 != 0)) q += negative ? -1 : 1;
    }
    return QString::number(q);
}

// ---- form 41 ----

namespace {

// Fills everything on form 41 that doesn't change from line to line: seller, buyer, additions,
// totals and the payable in words. The totals are summed from the invoice in memory, so they are
// ready before the first record is fetched.
void fill_form41_start(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    const auto seller = job.queries.seller();
    set_text(r, s("mperson1"), seller ? seller->description1 : QString());
    set_text(r, s("mtel1"), seller ? seller->tel : QString());
    set_text(r, s("maddress1"), seller ? seller->address : QString());
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    // The pro-forma is looked up by the invoice number, so an invoice without a number skips the
    // query and both request cells are blanked.
    const auto proforma = inv.factor.trimmed().isEmpty() ? std::nullopt : job.queries.proforma_of(inv.factor);
    set_text(r, s("request"), proforma ? proforma->first : QString());
    set_text(r, s("request_date"), proforma ? date_text(proforma->second) : QString());
    const QString code = inv.person.trimmed();
    // An empty buyer code never reaches the query. `buyer` can be empty for that reason or because
    // the query found nothing, so each use of it below has to test it first.
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("maddress2"), buyer ? buyer->address : QString());
    // 0 stands for no note here and prints as a blank, not as the figure 0.
    set_text(r, s("haval"), inv.sanad_stock == 0 ? QString() : QString::number(inv.sanad_stock));
    set_text(r, s("visitor"), inv.person_sale_name.trimmed());
    set_text(r, s("pakhsh"), inv.person_sale4.trimmed());
    set_text(r, s("visitor_code"), code);
    set_text(r, s("tabag"), buyer ? buyer->tabag : QString());
    set_text(r, s("mperson2"), buyer ? buyer_name(*buyer) : QString());
    set_text(r, s("mtel2"), code.isEmpty() ? QString() : job.queries.first_tel(code));

    // The first two rows of additions and deductions, each when its amount cell holds a number.
    for (const char* n : {"MMONEY1", "MDESC1", "MMONEY2", "MDESC2"}) set_text(r, s(n), QString());
    // The slot number is the row number, so a skipped row leaves a gap and the next one doesn't
    // move up: with row 1 unlisted and row 2 listed, MMONEY1 stays blank and MMONEY2 is filled.
    // The limit of two equals the addition_capacity declared for this form; change them together.
    for (int i = 0; i < int(inv.additions.size()) && i < 2; ++i) {
        const sales::sale_invoice_addition& a = inv.additions[size_t(i)];
        if (!job.data.addition_listed(i + 1)) continue;
        const QString k = QString::number(i + 1);
        set_text(r, s("MMONEY") + k, whole(a.amount.rials()));
        set_text(r, s("MDESC") + k, a.name);
    }

    // Totals over the lines the detail band prints.
    core::quantity quantity, carton;
    // The two line discounts are summed apart because each has a total cell of its own; they are
    // taken off together only in sum_amount_f.
    qint64 amount = 0, takhfif = 0, takhfif_s = 0;
    for (const sales::sale_invoice_line& l : inv.lines) {
        quantity += l.quantity;
        carton += l.carton;
        amount += l.amount.rials();
        takhfif += l.takhfif.rials();
        takhfif_s += l.takhfif_s.rials();
    }
    set_text(r, s("quantity1"), whole(quantity));
    set_text(r, s("carton1"), whole(carton));
    set_text(r, s("amount1"), whole(amount));
    set_text(r, s("takhfif1"), whole(takhfif));
    set_text(r, s("takhfif_s1"), whole(takhfif_s));
    // The goods after line discounts only: 1000 less 100 and 50 gives 850. Additions and
    // deductions of the invoice are not part of it; they come in with sum_final below.
    set_text(r, s("sum_amount_f"), whole(amount - takhfif - takhfif_s));

    // As the screen's label shows it: nothing for 0.
    const QString payable = whole(d.sum_final.rials());
    set_text(r, s("MMONEY3"), payable);
    // The words are made from the printed figure read back as a number, so figure and words start
    // from the same string.
    set_text(r, s("sum_col_desc"), amount_in_words(printed_whole(payable)) + QStringLiteral(" ريال "));
}

// Runs for each fetched record and works out the cells that are not plain columns: unit, net
// amount, discount percentage and row number. Without a current record it leaves the controls as
// they are.
void fill_form41_line(report::report_run& r, const invoice_print_job& job) {
    const db::row_set* rec = r.record();
    if (!rec) return;
    set_text(r, s("vaheed"), job.queries.unit(rec->text(s("part"))));
    const qint64 amount = rec_rials(*rec, "amount"), takhfif = rec_rials(*rec, "takhfif"),
                 takhfif_s = rec_rials(*rec, "takhfif_s");
    set_text(r, s("amount_f"), whole(amount - takhfif - takhfif_s));
    // Both discounts count towards the percentage: 100 and 50 on an amount of 1000 print 15.
    set_text(r, s("takhfif_darsad"), discount_percent(amount, takhfif + takhfif_s));
    set_text(r, s("PART_name1"), rec->text(s("part_name")));
    // The printed row number is the run's own record counter, not a number stored with the line.
    set_text(r, s("radif"), QString::number(r.record_number()));
}

// ---- form 43 ----

void fill_form43_start(report::report_run& r, const invoice_print_job& job) {
    // Unlike form 41, nothing is summed here: the three totals are taken ready from the screen's
    // data, so they follow what the user sees even if the lines would add up differently.
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    // The totals as the invoice screen shows them.
    set_text(r, s("sum1"), whole(d.sum_amount.rials()));
    set_text(r, s("sum2"), whole(d.sum_sayer.rials()));
    set_text(r, s("sum3"), whole(d.sum_final.rials()));
    set_text(r, s("sum_name"), payable_in_words(whole(d.sum_final.rials())));
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    // fax2 stands before fax1 on this form, while form 13 prints fax1 first.
    set_text(r, s("mfax2"), buyer ? buyer->fax2 + u'-' + buyer->fax1 : QString());
    // Without a buyer this control is not written at all and keeps the text it already has, unlike
    // the cells around it, which are blanked.
    if (buyer) set_text(r, s("MPERSON2"), buyer_name(*buyer));
    set_text(r, s("mtel2"), code.isEmpty() ? QString() : job.queries.first_tel(code));
    // The 5 is the number of addition slots on the layout and equals the addition_capacity given
    // at registration, so a change to one needs the same change to the other.
    fill_list_additions(r, job, 5);
}

// Sets only the item name and the row number. The job is left unnamed because nothing has to be
// queried for a line of this form.
void fill_form43_line(report::report_run& r, const invoice_print_job&) {
    const db::row_set* rec = r.record();
    if (!rec) return;
    set_text(r, s("PART_name1"), rec->text(s("part_name")));
    set_text(r, s("radif"), QString::number(r.record_number()));
}

// ---- form 51 ----

void fill_form51_start(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    set_text(r, s("sum_SUM"), whole(d.sum_amount.rials()));
    set_text(r, s("sum_COL"), whole(d.sum_final.rials()));
    // The words are built from the same formatted figure that goes into sum_COL, not from a sum
    // made again here.
    set_text(r, s("sum_name"), payable_in_words(whole(d.sum_final.rials())));
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    set_text(r, s("attach"), inv.attach.trimmed());
    const QString code = inv.person.trimmed();
    // One query gives both address and name. When it finds nothing the address is blanked, but
    // MPERSON is left untouched.
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("maddress"), buyer ? buyer->address : QString());
    if (buyer) set_text(r, s("MPERSON"), buyer_name(*buyer));
    set_text(r, s("mtel"), code.isEmpty() ? QString() : job.queries.first_tel(code));
    // Slot k shows row k of the additions, blank when that row's amount cell is empty.
    for (int i = 0; i < int(inv.additions.size()) && i < 3; ++i) {
        // The three slots equal the addition_capacity of form 51. Rows are taken by position, so
        // the listed test below leaves a slot empty without shifting the rows after it.
        const sales::sale_invoice_addition& a = inv.additions[size_t(i)];
        if (!job.data.addition_listed(i + 1)) continue;
        const QString k = QString::number(i + 1);
        set_text(r, s("sum_ADD") + k, whole(a.amount.rials()));
        set_text(r, s("ADD_NAME") + k, a.name);
    }
}

// Looks up the unit for each line by its item code, since the record is only asked for the code
// and the name.
void fill_form51_line(report::report_run& r, const invoice_print_job& job) {
    const db::row_set* rec = r.record();
    if (!rec) return;
    set_text(r, s("vaheed"), job.queries.unit(rec->text(s("part"))));
    set_text(r, s("PART_name1"), rec->text(s("part_name")));
    set_text(r, s("radif"), QString::number(r.record_number()));
}

// ---- form 59: the unofficial invoice of form 57 ----

void fill_form59_start(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    // An invoice not stored yet has no number to print.
    set_text(r, s("MFACTOR"), inv.serial == 0 ? QString() : inv.factor.trimmed());
    // The date, attachment and totals print for an unsaved invoice too; only the number depends on
    // the serial.
    set_text(r, s("MDATE"), date_text(inv.date));
    set_text(r, s("mattach"), inv.attach.trimmed());
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    if (buyer) set_text(r, s("mperson"), buyer_name(*buyer));
    set_text(r, s("sum1"), whole(d.sum_amount.rials()));
    set_text(r, s("sum_col"), whole(d.sum_final.rials()));
    // takhfif1 is taken by the total of the line discounts, which is why the rows below begin at
    // slot 2.
    set_text(r, s("takhfif1"), whole(d.sum_takhfif.rials()));
    // The first three rows of additions and deductions as they come, deductions without their
    // minus: the row's name tells which it is.
    for (int i = 0; i < int(inv.additions.size()) && i < 3; ++i) {
        const sales::sale_invoice_addition& a = inv.additions[size_t(i)];
        // Row 1 goes to takhfif2 and row 3 to takhfif4. There is no test for a listed row here, so
        // a row with an empty amount still prints its name.
        const QString k = QString::number(i + 2);
        const qint64 rials = a.amount.rials();
        set_text(r, s("takhfif") + k, whole(rials < 0 ? -rials : rials));
        set_text(r, s("takhfif_name") + k, a.name.trimmed());
    }
}

// Prints a line with the unit of its item and the lot it was issued from. The lot is found by item
// and issue note, so it costs one more query for each line once the invoice has a note.
void fill_form59_line(report::report_run& r, const invoice_print_job& job) {
    const db::row_set* rec = r.record();
    if (!rec) return;
    const QString quantity = rec->text(s("quantity"));
    report::control& q = r.ctl(s("quantity"));
    // The format is set anew for each line, whole or fractional: 12 takes the first pattern's
    // counterpart without decimals and 12.5 the one with them. Setting it only for fractions would
    // leave the decimal pattern on the control for the whole quantities that follow.
    q.format = quantity.contains(u'.') ? QStringLiteral("###,###.##") : QStringLiteral("###,###");
    q.text = report::format_value(quantity, q.format);
    const QString part = rec->text(s("part"));
    set_text(r, s("vahead"), job.queries.unit(part));
    const qint64 note = job.data.invoice.sanad_stock;
    // Note number 0 means that nothing was issued yet, so the query is skipped and all three lot
    // cells are blanked.
    const auto lot = note == 0 ? std::nullopt : job.queries.issue_lot(part, note);
    // The lot's dates as stored (trimmed), a blank date's separators included.
    set_text(r, s("tolid"), lot ? lot->tolid_date : QString());
    set_text(r, s("expire"), lot ? lot->expire_date : QString());
    // The control `part` shows the lot number on this form, not the item code. The code was read
    // from the record above, so overwriting the cell does not disturb the look-ups.
    set_text(r, s("part"), lot ? lot->lot_number : QString());
    set_text(r, s("PART_name1"), rec->text(s("part_name")));
    set_text(r, s("radif"), QString::number(r.record_number()));
}

// ---- form 50 and its goods-exit note ----

// The buyer's standing with the invoice: debtor or creditor by the final vouchers of the buyer's
// account, and by how much.
QString balance_sentence(const std::optional<std::pair<qint64, qint64>>& totals) {
    // With debit 900 and credit 400 the sentence says debtor and 500; with 400 and 900 it says
    // creditor and 500. Equal sums take the creditor word with a rest of 0. Without totals the
    // word stays empty and the rest 0, but the sentence is still printed.
    QString word;
    qint64 rest = 0;
    if (totals) {
        const auto [debit, credit] = *totals;
        word = debit > credit ? QStringLiteral("بدهکاري") : QStringLiteral("بستانکاري");
        rest = debit > credit ? debit - credit : credit - debit;
    }
    return QStringLiteral("جمع مبلغ ") + word + QStringLiteral(" شما با احتساب اين فاکتور مبلغ ") + whole(rest) +
           QStringLiteral(" ريال ميباشد");
}

// Fills the header, the balance sentence and the additions of form 50. The payable figure and its
// words are left to fill_form50_closing, which runs for the group footer.
void fill_form50_start(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    const sales::sale_invoice& inv = d.invoice;
    set_text(r, s("min_out"), QStringLiteral("فاكتور فروش"));
    set_text(r, s("mfactor"), inv.factor.trimmed());
    set_text(r, s("mdate"), date_text(inv.date));
    set_text(r, s("mattach"), inv.attach.trimmed());
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    if (buyer) set_text(r, s("MPERSON"), buyer_name(*buyer));
    // The voucher totals are asked for by the buyer's account, not by the buyer's code. A missing
    // buyer and a buyer without an account both end as an empty string, and the sentence then gets
    // no totals.
    const QString account = buyer ? buyer->hasab.trimmed() : QString();
    set_text(r, s("text1"),
             balance_sentence(account.isEmpty() ? std::nullopt : job.queries.final_account_totals(account)));
    set_text(r, s("msanad_stock"), inv.hasab == 0 ? QString() : QString::number(inv.hasab));
    // Four slots, as declared in addition_capacity; an unlisted row leaves its own slot unwritten.
    for (int i = 0; i < int(inv.additions.size()) && i < 4; ++i) {
        const sales::sale_invoice_addition& a = inv.additions[size_t(i)];
        if (!job.data.addition_listed(i + 1)) continue;
        const QString k = QString::number(i + 1);
        set_text(r, s("sum_add") + k, whole(a.amount.rials()));
        set_text(r, s("add_name") + k, a.name);
    }
}

// The family's common line fill runs first, so what is set after it stands if both write the same
// control.
void fill_form50_line(report::report_run& r, const invoice_print_job& job) {
    fill_list_line(r, job);
    const db::row_set* rec = r.record();
    if (!rec) return;
    // The trimmed code serves both the printed cell and the unit look-up.
    const QString part = rec->text(s("part")).trimmed();
    set_text(r, s("Field311"), part);
    set_text(r, s("mpart_name"), rec->text(s("part_name")));
    set_text(r, s("mvahead"), job.queries.unit(part));
}

// Writes the payable in the footer, in words and in figures, both from one formatted string.
void fill_form50_closing(report::report_run& r, const invoice_print_job& job) {
    const QString payable = whole(job.data.sum_final.rials());
    // The control is tested first because its present text is read: the words are added after the
    // wording it already holds, which must not be replaced.
    if (r.has_control(s("sorat")))
        set_text(r, s("sorat"), r.ctl(s("sorat")).text + u' ' + payable_in_words(payable));
    set_text(r, s("amount1"), payable);
}

// Fills the goods-exit note that goes with form 50. It shows quantities but no prices; the
// recipient's name and the warehouse come from the invoice itself, and only the address needs the
// buyer query.
void fill_exit_note_start(report::report_run& r, const invoice_print_job& job) {
    const sales::sale_invoice& inv = job.data.invoice;
    set_text(r, s("mserial"), inv.sanad_stock == 0 ? QString() : QString::number(inv.sanad_stock));
    set_text(r, s("MDATE"), date_text(inv.date));
    set_text(r, s("MPERSON"), inv.person_name.trimmed());
    set_text(r, s("mstock"), inv.stock_name.trimmed());
    set_text(r, s("mfactor"), inv.factor.trimmed());
    // The run of 43 spaces leaves a gap inside the label between the signature caption and the
    // clause after it. The clause is split over several literals only for length; it prints as one
    // text.
    set_text(r, s("Label55"),
             QStringLiteral(" امضا خريدار و تحويل گيرنده ") + QString(43, u' ') +
                 QStringLiteral("به منزله امانت گرفتن اقلام فوق تا تسويه حساب کامل ميباشد ، ") +
                 QStringLiteral(" هر گونه اختلاف در مقدار و قيمت تا 24 ساعت قابل قبول مي باشد ، در غير اينصورت "
                                "هيچگونه ادعايي مورد قبول نمي باشد . اقلام فوق صحيح و سالم تحويل داده شد "));
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("maddress"), buyer ? buyer->address : QString());
    // An empty attachment hides the control altogether; otherwise the trimmed text is printed.
    if (inv.attach.trimmed().isEmpty())
        hide(r, {s("mattach")});
    else
        set_text(r, s("mattach"), inv.attach.trimmed());
    // Summed from the invoice lines in memory, in the quantity type, so fractions are added before
    // the total is formatted.
    core::quantity total;
    for (const sales::sale_invoice_line& l : inv.lines) total += l.quantity;
    set_text(r, s("sum_quantity"), whole(total));
}

// Completes a line of the exit note with its centre. The record has to carry the `serial` and
// `radif` columns, which together are the key of the stored line.
void fill_exit_note_line(report::report_run& r, const invoice_print_job& job) {
    const db::row_set* rec = r.record();
    if (!rec) return;
    // The centre of the line as stored with the invoice, not as the screen holds it now.
    set_text(r, s("center_name"),
             job.queries.stored_line_center_name(rec->value(s("serial")).toLongLong(),
                                                 rec->value(s("radif")).toLongLong()));
    set_text(r, s("PART_NAME11"), rec->text(s("part_name")));
    // The cell shows the running number, while the record's column of the same name was used above
    // as the key; the two need not be equal.
    set_text(r, s("radif"), QString::number(r.record_number()));
}

// ---- forms 9 and 58 and their serial-number attachment page ----

void fill_form9_start(report::report_run& r, const invoice_print_job& job) {
    // Forms 9 and 58 share this start; they differ only in the layout and in how a line is filled.
    const sales::sale_invoice& inv = job.data.invoice;
    set_text(r, s("min_out"), QStringLiteral("فاكتور فروش"));
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    // The issue note's number only with a warehouse chosen.
    set_text(r, s("mhaval"), inv.stock_name.trimmed().isEmpty() || inv.sanad_stock == 0
                                 ? QString()
                                 : QString::number(inv.sanad_stock));
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("maddress"), buyer ? buyer->address : QString());
    if (buyer) set_text(r, s("MPERSON"), buyer_name(*buyer));
    // value() gives an empty string when the list is too short, so a buyer with one number fills
    // mtel and leaves mfax blank, and an empty code blanks both.
    const QStringList tels = code.isEmpty() ? QStringList() : job.queries.tels(code);
    set_text(r, s("mtel"), tels.value(0));
    set_text(r, s("mfax"), tels.value(1));
}

// The line discount as a percentage of the line amount: whole, or with one decimal; empty for no
// discount or a zero amount.
QString discount_share(qint64 amount, qint64 discount) {
    // This guard has to stand before the remainder and the division below, which both divide by
    // the amount.
    if (amount == 0) return {};
    const qint64 tenths_num = 1000 * discount;
    // Whether the share is whole is decided in integers, not from the double. 100 on 1000 leaves
    // no remainder and prints as 10; 100 on 800 leaves 400, so the pattern with one decimal is
    // used and 12.5 prints.
    const bool whole_number = (100 * discount) % amount == 0;
    const double percent = double(tenths_num) / double(amount) / 10.0;
    return report::format_value(QString::number(percent, 'f', 6),
                                whole_number ? QStringLiteral("###") : QStringLiteral("###.#"));
}

// Adds the percentage cell and then does the same line fill as form 9. Only `takhfif` counts here,
// not `takhfif_s` as on form 41. Without a record only the percentage is skipped; the common fill
// is still called.
void fill_form58_line(report::report_run& r, const invoice_print_job& job) {
    if (const db::row_set* rec = r.record())
        set_text(r, s("darsad"), discount_share(rec_rials(*rec, "amount"), rec_rials(*rec, "takhfif")));
    fill_list_line_with_remark(r, job);
}

// Fills the footer of forms 9 and 58: attachment, payment lines, sum of the additions and the
// payable. Filling the five payment lines and summing them is one call, whose result is printed as
// ADD_AMOUNT.
void fill_form9_closing(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    if (d.invoice.attach.trimmed().isEmpty())
        hide(r, {s("mattach")});
    else
        set_text(r, s("mattach"), d.invoice.attach);
    // The screen's payable total already holds the additions: their sum is shown, not added.
    set_text(r, s("ADD_AMOUNT"), whole(fill_list_additions(r, job, 5)));
    set_text(r, s("SUM_AMOUNT"), whole(d.sum_final.rials()));
    // The words are read from the SUM_AMOUNT control, so this line has to come after the one that
    // sets it.
    set_text(r, s("money"), payable_in_words(r.ctl(s("SUM_AMOUNT")).text));
}

// The attachment page names only the invoice and the company; its rows come from the serial-number
// query, not from the invoice lines.
void fill_serials_start(report::report_run& r, const invoice_print_job& job) {
    set_text(r, s("MFACTOR"), job.data.invoice.factor.trimmed());
    set_text(r, s("company_name1"), job.session.report_line1);
}

// The records here are those of invoice_serials, one row of the query at a time, so the row number
// counts serial entries and not invoice lines.
void fill_serials_line(report::report_run& r, const invoice_print_job&) {
    const db::row_set* rec = r.record();
    if (!rec) return;
    set_text(r, s("field352"), rec->text(s("part_name")));
    set_text(r, s("radif"), QString::number(r.record_number()));
}

// ---- form 13 and its warehouse dispatch note ----

// The way the goods travel: the design text followed by each transport field filled on the
// invoice and the buyer's freight attributes.
QString shipping_line(const QString& design, const invoice_print_job& job) {
    const sales::sale_invoice& inv = job.data.invoice;
    // Starts from the design text and only ever appends, so with no transport field filled and no
    // attributes found the design text comes back unchanged.
    QString line = design;
    // Appends to `line` by reference, so the order of the tests below is the order in print.
    auto add = [&line](const QString& caption, const QString& value) { line += u' ' + caption + value; };
    if (!inv.num_barnameh.isEmpty()) add(QStringLiteral(" شماره بارنامه "), inv.num_barnameh);
    if (!inv.num_distribute.isEmpty()) add(QStringLiteral(" شماره پخش "), inv.num_distribute);
    if (!inv.name_driver.isEmpty()) add(QStringLiteral(" نام راننده "), inv.name_driver);
    if (!inv.num_gomrok.isEmpty()) add(QStringLiteral(" شماره گمركي "), inv.num_gomrok);
    // The test goes through date_text, so a date that it shows as blank is left out; what is
    // printed is the date as stored on the invoice.
    if (!date_text(inv.date_distribute).isEmpty()) add(QStringLiteral(" تاريخ پخش "), inv.date_distribute);
    if (!inv.car_driver.isEmpty()) add(QStringLiteral(" شماره خودرو "), inv.car_driver);
    const QString code = inv.person.trimmed();
    if (!code.isEmpty()) {
        // The Persian literal is the name the attribute is looked up by, so its exact spelling
        // matters. The caption in the next line is only printed text and can change freely.
        if (const auto place = job.queries.person_attribute(code, QStringLiteral("محل باربري")))
            add(QStringLiteral(" محل باربري "), *place);
        if (const auto carrier = job.queries.person_attribute(code, QStringLiteral("نام باربري")))
            add(QStringLiteral(" نام باربري "), *carrier);
    }
    return line;
}

// Shared by form 13 and its dispatch note: two approval signatures, each governed by its own flag
// on the invoice, and the shipping line. The shipping line starts from the text the control holds,
// so the control is tested for before it is read.
void fill_form13_footer(report::report_run& r, const invoice_print_job& job) {
    const sales::sale_invoice& inv = job.data.invoice;
    show_program_picture(r, job, s("sign_sale1"), s("sign_sale1.bmp"), inv.control_green);
    show_program_picture(r, job, s("sign_sale2"), s("sign_sale2.bmp"), inv.control_red);
    if (r.has_control(s("arsal"))) set_text(r, s("arsal"), shipping_line(r.ctl(s("arsal")).text, job));
}

// A line's score: its quantity times the item's score attribute; 0 without one.
double line_score(const QString& part, const QString& quantity, const invoice_print_job& job) {
    // The attribute holds the score of one unit: a quantity of 5 with an attribute of 2.5 scores
    // 12.5. An item without the attribute returns before any parsing.
    const auto per_unit = job.queries.item_attribute(part, QStringLiteral("امتياز"));
    if (!per_unit) return 0;
    double factor = 0, count = 0;
    report::parse_number(per_unit->trimmed(), factor);
    report::parse_number(quantity, count);
    return count * factor;
}

QString plain_number(double v) {
    return QString::number(v, 'g', 15);
}

// Fills the buyer block of form 13 and the title. Additions, scores and the payable are left to
// the closing, which runs for the group footer.
void fill_form13_start(report::report_run& r, const invoice_print_job& job) {
    const sales::sale_invoice& inv = job.data.invoice;
    set_text(r, s("min_out"), QStringLiteral("فاكتور فروش"));
    set_text(r, s("MFACTOR"), inv.factor.trimmed());
    set_text(r, s("MDATE"), date_text(inv.date));
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("maddress"), buyer ? buyer->address : QString());
    set_text(r, s("mfax"), buyer ? buyer->fax1 + QStringLiteral(" - ") + buyer->fax2 : QString());
    set_text(r, s("mmobile"), buyer ? buyer->mobile : QString());
    if (buyer) set_text(r, s("MPERSON"), buyer_name(*buyer));
    // The code comes from the invoice, so it prints even when the buyer query finds nothing.
    set_text(r, s("mperson_code"), code);
    set_text(r, s("mtel"), code.isEmpty() ? QString() : job.queries.first_tel(code));
}

// Adds the item code, the score and the name to the common list line. The score is worked out from
// the record's own text, so it belongs to the line being printed.
void fill_form13_line(report::report_run& r, const invoice_print_job& job) {
    fill_list_line(r, job);
    const db::row_set* rec = r.record();
    if (!rec) return;
    set_text(r, s("Field311"), rec->text(s("part")).trimmed());
    set_text(r, s("amtiyaz"), plain_number(line_score(rec->text(s("part")), rec->text(s("quantity")), job)));
    set_text(r, s("field329"), rec->text(s("part_name")));
}

// Fills the footer of form 13: sum of the additions, signatures, shipping line, total score and
// payable.
void fill_form13_closing(report::report_run& r, const invoice_print_job& job) {
    const invoice_print_data& d = job.data;
    set_text(r, s("ADD_AMOUNT"), whole(d.sum_sayer.rials()));
    fill_form13_footer(r, job);
    // The total is worked out again from all invoice lines and not gathered from the printed
    // cells, so it doesn't depend on which details have been fetched by then. Quantities 3 and 4
    // at scores 2 and 0.5 give 6 + 2 = 8. Each line asks for its attribute once more.
    double total = 0;
    for (const sales::sale_invoice_line& l : d.invoice.lines)
        total += line_score(l.part, fields::decimal_text(l.quantity), job);
    set_text(r, s("sum_amtiyaz"), plain_number(total));
    const QString payable = whole(d.sum_final.rials());
    // As on form 50, the words follow the text already in the control, and a layout without that
    // control skips them.
    if (r.has_control(s("sorat"))) set_text(r, s("sorat"), r.ctl(s("sorat")).text + u' ' + payable_in_words(payable));
    set_text(r, s("amount1"), payable);
}

// Fills the head of the warehouse note that goes with form 13. The recipient's name is the one
// held on the invoice, so it prints without a buyer record; address and mobile need the query.
void fill_dispatch_note_start(report::report_run& r, const invoice_print_job& job) {
    const sales::sale_invoice& inv = job.data.invoice;
    const QString code = inv.person.trimmed();
    const auto buyer = code.isEmpty() ? std::nullopt : job.queries.buyer(code);
    set_text(r, s("maddress"), buyer ? buyer->address : QString());
    set_text(r, s("mmobile"), buyer ? buyer->mobile : QString());
    set_text(r, s("mtel"), buyer ? buyer->fax1 + QStringLiteral(" - ") + buyer->fax2 : QString());
    set_text(r, s("min_out"), QStringLiteral("حواله انبار"));
    set_text(r, s("mserial"), inv.sanad_stock == 0 ? QString() : QString::number(inv.sanad_stock));
    set_text(r, s("MDATE"), date_text(inv.date));
    set_text(r, s("Mperson"), inv.person_name.trimmed());
    set_text(r, s("mperson_code"), code);
    set_text(r, s("mstock"), inv.stock_name);
}

// The common line fill also runs without a record; only the item name is then left out.
void fill_dispatch_note_line(report::report_run& r, const invoice_print_job& job) {
    fill_list_line(r, job);
    if (const db::row_set* rec = r.record()) set_text(r, s("field251"), rec->text(s("part_name")));
}

}  // namespace

// Declares each layout by name with the functions that fill it: `start` for the head, `fetch` for
// a record and, where a footer needs sums, `format`. The name must be the one the print registry
// plans with, since render_invoice_form looks layouts up by it and reports the others as missing.
void register_wide_forms() {
    invoice_layout_decl form41;
    form41.layout = s("sale_sanad_num41_REP");
    form41.lines_as_records = true;
    form41.start = fill_form41_start;
    form41.fetch = fill_form41_line;
    form41.logo = invoice_logo::factor_file;
    // Equals the limit of the additions loop in fill_form41_start. The same pairing holds for
    // forms 43, 51, 59, 50, 9 and 58 below.
    form41.addition_capacity = 2;
    add_invoice_layout(std::move(form41));

    invoice_layout_decl form43;
    form43.layout = s("sale_sanad_num43_REP");
    form43.lines_as_records = true;
    form43.start = fill_form43_start;
    form43.fetch = fill_form43_line;
    form43.logo = invoice_logo::factor_file;
    form43.addition_capacity = 5;
    add_invoice_layout(std::move(form43));

    invoice_layout_decl form51;
    form51.layout = s("sale_sanad_num51_REP");
    form51.lines_as_records = true;
    form51.start = fill_form51_start;
    form51.fetch = fill_form51_line;
    form51.logo = invoice_logo::none;
    // This caption is set for form 51 alone among the numbered forms here; the other numbered
    // forms keep the title a fresh declaration comes with.
    form51.title = QStringLiteral(" پيش فاكتور فروش");
    form51.addition_capacity = 3;
    add_invoice_layout(std::move(form51));

    invoice_layout_decl form59;
    form59.layout = s("sale_sanad_num59_REP");
    form59.lines_as_records = true;
    form59.start = fill_form59_start;
    form59.fetch = fill_form59_line;
    form59.logo = invoice_logo::company;
    form59.addition_capacity = 3;
    add_invoice_layout(std::move(form59));

    invoice_layout_decl form50;
    form50.layout = s("sale_sanad_num50_REP");
    form50.lines_as_records = true;
    form50.start = fill_form50_start;
    form50.fetch = fill_form50_line;
    // `format` receives the section being formatted, so the test picks out the group footer;
    // without it the closing would also run for other kinds of section.
    form50.format = [](report::report_run& r, report::section& sec, const invoice_print_job& job) {
        if (sec.kind == report::section_kind::group_footer) fill_form50_closing(r, job);
    };
    form50.logo = invoice_logo::none;
    form50.addition_capacity = 4;
    add_invoice_layout(std::move(form50));

    // The exit note declares no addition capacity because its fill functions print no additions.
    invoice_layout_decl note;
    note.layout = s("stock_haval_8_1_REP");
    note.lines_as_records = true;
    note.start = fill_exit_note_start;
    note.fetch = fill_exit_note_line;
    note.logo = invoice_logo::none;
    note.title = QStringLiteral("حواله انبار");
    add_invoice_layout(std::move(note));

    // One loop declares both forms because they share start, closing and capacity. The layout for
    // form 58 carries the number 60 in its name.
    for (const bool form58 : {false, true}) {
        invoice_layout_decl f;
        f.layout = form58 ? s("sale_sanad_num60_REP") : s("sale_sanad_num9_REP");
        f.lines_as_records = true;
        f.start = fill_form9_start;
        f.fetch = form58 ? invoice_fill(fill_form58_line) : invoice_fill(fill_list_line_with_remark);
        f.format = [](report::report_run& r, report::section& sec, const invoice_print_job& job) {
            if (sec.kind == report::section_kind::group_footer) fill_form9_closing(r, job);
        };
        f.logo = invoice_logo::none;
        f.addition_capacity = 5;
        add_invoice_layout(std::move(f));
    }

    invoice_layout_decl serials;
    serials.layout = s("sale_sanad_num9_1_REP");
    // This page has no lines_as_records: its rows are the serial numbers stored under the
    // invoice's serial. They are ordered by item name, whereas the range page below keeps row
    // order.
    serials.records = [](const invoice_print_job& job) {
        return job.queries.invoice_serials(job.data.invoice.serial, invoice_print_queries::serial_order::item_name);
    };
    serials.start = fill_serials_start;
    serials.fetch = fill_serials_line;
    serials.logo = invoice_logo::none;
    serials.title.clear();  // the attachment pages give their previews no caption of their own
    add_invoice_layout(std::move(serials));

    invoice_layout_decl ranges;
    ranges.layout = s("sale_sanad_num15_1_REP");
    ranges.records = [](const invoice_print_job& job) {
        // Row order follows the invoice's rows, unlike the serial page of form 9.
        return job.queries.invoice_serials(job.data.invoice.serial, invoice_print_queries::serial_order::row);
    };
    ranges.start = [](report::report_run& r, const invoice_print_job& job) {
        set_text(r, s("MFACTOR"), job.data.invoice.factor.trimmed());
    };
    // The product column shows the item of the range.
    ranges.fetch = [](report::report_run& r, const invoice_print_job&) {
        if (const db::row_set* rec = r.record()) set_text(r, s("Field330"), rec->text(s("part_name")));
        set_text(r, s("radif"), QString::number(r.record_number()));
    };
    ranges.logo = invoice_logo::none;
    ranges.title.clear();
    add_invoice_layout(std::move(ranges));

    // No addition capacity is set: the closing of form 13 prints the additions as a single sum and
    // not row by row.
    invoice_layout_decl form13;
    form13.layout = s("sale_sanad_num13_REP");
    form13.lines_as_records = true;
    form13.start = fill_form13_start;
    form13.fetch = fill_form13_line;
    form13.format = [](report::report_run& r, report::section& sec, const invoice_print_job& job) {
        if (sec.kind == report::section_kind::group_footer) fill_form13_closing(r, job);
    };
    form13.logo = invoice_logo::none;
    add_invoice_layout(std::move(form13));

    invoice_layout_decl dispatch;
    dispatch.layout = s("sale_haval_num13_rep");
    dispatch.lines_as_records = true;
    dispatch.start = fill_dispatch_note_start;
    dispatch.fetch = fill_dispatch_note_line;
    // The dispatch note takes only the signatures and the shipping line from form 13's footer.
    // Calling the full closing here would bring scores and the payable into the note's fill.
    dispatch.format = [](report::report_run& r, report::section& sec, const invoice_print_job& job) {
        if (sec.kind == report::section_kind::group_footer) fill_form13_footer(r, job);
    };
    dispatch.logo = invoice_logo::none;
    dispatch.title = QStringLiteral(" گزارش چاپي حواله انبارداري ");
    add_invoice_layout(std::move(dispatch));
}

}  // namespace printing
