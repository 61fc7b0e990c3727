/*
 * Refuses a cheque document that may not be saved by throwing at the first rule it breaks, so the
 * order of the checks decides which message the user sees. check_before_save sends the document
 * down the receipt path, which walks many cheques, or the payment path, which looks at the first
 * cheque only. Both paths share the small checks of locks, centre, statements, dates, currency and
 * contract. Lookups outside the document go through the callbacks of the check context, and most
 * settings and stored state come from there too. The document is only read, never corrected, and
 * full_date_text is a separate helper that these checks do not call.
 */
#include "treasury/cheque_checks.h"

#include <QRegularExpression>

#include <QSet>

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "treasury/cheque_states.h"

namespace treasury {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A date counts as not given in two forms: blank text, or the exact `empty_date` placeholder.
bool empty_date_text(const QString& d) {
    return d.trimmed().isEmpty() || d == empty_date;
}

bool blank(const QString& t) {
    return t.trimmed().isEmpty();
}

// The reason with the refusal line, focusing `focus` ('' leaves the focus where it is).
[[noreturn]] void refuse(const char* reason, const char* focus = "") {
    throw refusal(u(reason) + QStringLiteral("\r\r") + refusal_line(), QString::fromLatin1(focus));
}

// A refusal shown alone, without the refusal line.
[[noreturn]] void refuse_alone(const QString& reason, const char* focus = "") {
    throw refusal(reason, QString::fromLatin1(focus));
}

// The date checker's own message for a date that is given but not valid ('' otherwise).
QString date_fault(const QString& date) {
    // An absent date gives no fault here, so a caller that requires the date has to test for its
    // absence separately.
    return empty_date_text(date) ? QString() : jalali_date_error(date);
}

// A date given but not valid: the checker's message alone.
void refuse_bad_date(const QString& date, const char* focus) {
    const QString fault = date_fault(date);
    if (!fault.isEmpty()) refuse_alone(fault, focus);
}

}  // namespace

// Brings a typed date to yyyy/mm/dd: "1402/3/5" and "14020305" both become "1402/03/05". The zero
// padding matters because the checks below compare dates as text. Only the shape is tested, so
// month 13 passes through here.
QString full_date_text(const QString& typed) {
    static const QRegularExpression parts(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    const QString t = typed.trimmed();
    QRegularExpressionMatch m = parts.match(t);
    if (!m.hasMatch()) m = digits.match(t);
    // Text of neither shape goes back exactly as typed, spaces included.
    if (!m.hasMatch()) return typed;
    return m.captured(1) + QLatin1Char('/') + m.captured(2).rightJustified(2, QLatin1Char('0')) + QLatin1Char('/') +
           m.captured(3).rightJustified(2, QLatin1Char('0'));
}

namespace {

// Reads a number typed with thousands separators: "1,250" gives 1250. Text that is not a number
// gives 0, which check_statements treats as no serial.
qint64 number_of(const QString& text) {
    return text.trimmed().remove(QLatin1Char(',')).toLongLong();
}

// The lists of the screen that hold settlement rows.
enum class list { sales, purchases, endorsee_sales, endorsee_purchases, statements, petty_cash };

// Whether a settlement row stands in a list of the screen: a row naming both a sales and a
// purchase invoice stands in both lists of its side, a row naming neither in the purchase list.
bool in_list(const settlement_link& l, list w) {
    const bool sales = !blank(l.zavlin);
    // Without a sales number the row counts as a purchase row even when `kharid` is blank too, so
    // every row stands in at least one list.
    const bool purchase = !blank(l.kharid) || !sales;
    // On a statement row the same two fields carry other serials: `zavlin` the statement's,
    // `kharid` the petty-cash advance's. This test comes first, so `vagozar` has no effect on such
    // rows.
    if (l.statement_kind) return (w == list::statements && sales) || (w == list::petty_cash && purchase);
    if (l.vagozar == 1)
        return (w == list::endorsee_sales && sales) || (w == list::endorsee_purchases && purchase);
    return (w == list::sales && sales) || (w == list::purchases && purchase);
}

// The grid that takes the focus when a row of this list is refused.
const char* grid_of(list w) {
    switch (w) {
    case list::sales: return "SSDBGrid4";
    case list::purchases: return "SSDBGrid5";
    case list::endorsee_sales: return "SSDBGrid7";
    case list::endorsee_purchases: return "SSDBGrid8";
    case list::statements: return "SSDBGrid9";
    case list::petty_cash: return "SSDBGrid10";
    }
    return "";
}

void check_locks(const cheque_document& doc, const cheque_check_context& x) {
    // Looks at whether the stored document is final, not at what `doc` says about itself.
    if (x.stored_final && !x.may_change_final) refuse(" سند قطعي شده ميباشد ");
    if (x.lock_marked && (doc.control_green == 1 || doc.control_red == 1)) refuse(" سند تاييد كنترل شده است ");
}

void check_centre(const cheque_document& doc, const cheque_check_context& x) {
    // Only a user confined to a centre must name one; for others the centre may stay empty here.
    if (!blank(x.user_center) && names_no_code(doc.center)) refuse(" مرکز مشخص نشده است ", "center_list");
}

// Statements not cancelled and petty-cash advances of this year.
void check_statements(const cheque_document& doc, const cheque_check_context& x) {
    // Walks all statement rows before the petty-cash rows, so a bad statement is reported first
    // wherever it stands in `links`.
    for (list w : {list::statements, list::petty_cash})
        for (const settlement_link& l : doc.links) {
            // Rows with a non-zero `year` are passed over, because the lookups here cover this
            // year only.
            if (!in_list(l, w) || l.year != 0) continue;
            const qint64 serial = number_of(w == list::statements ? l.zavlin : l.kharid);
            if (serial == 0) continue;
            // A callback left unset switches its check off; the other lookups of the context work
            // the same way.
            if (w == list::statements && x.statement_open && !x.statement_open(serial))
                refuse(" سريال صورت وضعيت ثبت نشده و يا باطل ميباشد ", "SSDBGrid9");
            if (w == list::petty_cash && x.petty_cash && !x.petty_cash(serial))
                refuse(" سريال صورت تنخواه ثبت نشده است ", "SSDBGrid10");
        }
}

void check_babat(const cheque_document& doc) {
    // Counts the trimmed text, so 100 characters with spaces around them pass and 101 are refused.
    if (doc.babat.trimmed().size() > 100) refuse(" شرح بابت نبايد بيش از 100 کارکتر باشد ", "mbabat");
}

void check_date(const cheque_document& doc) {
    // Absence has to be tested first, because refuse_bad_date lets an empty date through.
    if (empty_date_text(doc.date)) refuse(" تاريخ وارد نشده است ", "mdate");
    refuse_bad_date(doc.date, "mdate");
}

// Amount, kind and rate of the foreign currency go together.
void check_currency(const cheque_document& doc) {
    // The first two refusals make amount and currency kind agree, the last two make amount and
    // rate agree. What passes has all three or none: amount 100 with a kind but no rate stops at
    // the fourth test, and a rate of 5 alone stops at the third.
    const bool amount = !doc.dollar.is_zero();
    const bool rate = !doc.dollar_change.is_zero();
    if (amount && blank(doc.no_dollar)) refuse(" مبلغ ارز وارد شده است ولي نوع ارز مشخص نشده است ", "mno_dollar");
    if (!amount && !blank(doc.no_dollar)) refuse(" مبلغ ارز وارد نشده است ولي نوع ارز مشخص شده است ", "mno_dollar");
    if (!amount && rate) refuse(" مبلغ ارز وارد نشده است ولي نرخ تبديل مشخص شده است ", "mdollar_change");
    if (amount && !rate) refuse(" مبلغ ارز وارد شده است ولي نرخ تبديل مشخص نشده است ", "mdollar_change");
}

void check_designation_and_contract(const cheque_document& doc, const cheque_check_context& x,
                                    const QString& contract_text) {
    // Both codes are optional: a blank one is not looked up.
    if (!blank(doc.hasab_finding) && x.designation && !x.designation(doc.hasab_finding.trimmed()))
        refuse_alone(u(" کد حساب در تشخيص حساب ثبت نشده ميباشد "), "moein_list");
    if (!blank(doc.gharar) && x.contract && !x.contract(doc.gharar.trimmed())) refuse_alone(contract_text, "mgharar");
}

// The invoice of a settlement row of this year, of `person` unless the settings say any person.
void check_invoice(const settlement_link& l, list w, const QString& person, const cheque_check_context& x) {
    const bool sales = w == list::sales || w == list::endorsee_sales;
    const QString name = (sales ? l.zavlin : l.kharid).trimmed();
    // A row without an invoice name passes, which covers the rows that in_list puts among the
    // purchases for want of both numbers.
    if (l.year != 0 || name.isEmpty() || !x.invoice) return;
    const bool returned = l.no_kharid_zavlin != 0;
    // The document kind to look up: 1 for a sale, 2 for a purchase, 7 for a sales return, 8 for a
    // purchase return. A sales row with `no_kharid_zavlin` set is therefore looked up as 7.
    const int no_sanad = sales ? (returned ? 7 : 1) : (returned ? 8 : 2);
    // An empty person asks the lookup for the invoice of any person.
    if (x.invoice(no_sanad, name, x.any_person_invoice ? QString() : person.trimmed())) return;
    refuse_alone(missing_invoice_text(sales, returned, w == list::endorsee_sales || w == list::endorsee_purchases,
                                      x.any_person_invoice),
                 grid_of(w));
}

void check_compulsory_links(const cheque_document& doc, const cheque_check_context& x) {
    // One missing item of the three is enough to refuse.
    if (x.compulsory_links && (blank(doc.gharar) || names_no_code(doc.center) || names_no_code(doc.projeh)))
        throw refusal(u("يکي از پارامترهاي مرکز و پروِژه و يا قرارداد وارد نشده است .... ذخيره امكان پذير نيست ") +
                      QStringLiteral("\r\r") +
                      u("در فرم تنظيمات نقدينگي الزام ثبت مرکز و پروِژه و قرارداد تاييد شده است"));
}

void check_receipt(const cheque_document& doc, const cheque_check_context& x) {
    check_locks(doc, x);
    check_centre(doc, x);
    check_statements(doc, x);
    check_babat(doc);
    check_date(doc);
    if (names_no_code(doc.person)) refuse(" شخص مشخص نشده است ", "person_list");
    if (doc.pos == 0) refuse(" محل تحويل مشخص نشده است ", "pos_list");
    if (doc.cheques.empty()) refuse(" چکهاي دريافتي مشخص نشده است ", "SSDBGrid1");
    const char* grid = "SSDBGrid1";
    // Each cheque is checked completely before the next, so the first faulty line is the one
    // reported.
    for (int i = 0; i < int(doc.cheques.size()); ++i) {
        const cheque_row& row = doc.cheques[size_t(i)];
        // A refused cheque is named first, by its line in the grid and the column to mend, so
        // that the clerk finds it among many.
        auto in_line = [i, grid](const char* column, const QString& message, const QString& date_message = {}) {
            throw cheque_refusal(QStringLiteral("خطا در رديف %1 ، ستون %2").arg(i + 1).arg(u(column)) +
                                     QStringLiteral("\r\r") + message,
                                 QString::fromLatin1(grid), i, date_message);
        };
        auto refuse_in = [&](const char* column, const char* reason) {
            in_line(column, u(reason) + QStringLiteral("\r\r") + refusal_line());
        };
        // The checker's own message travels separately in the refusal, beside the reason for this
        // column.
        auto bad_date_in = [&](const char* column, const QString& date, const char* reason) {
            const QString fault = date_fault(date);
            if (!fault.isEmpty()) in_line(column, u(reason) + QStringLiteral("\r\r") + refusal_line(), fault);
        };
        if (empty_date_text(row.resead_date)) refuse_in("سررسيد", " تاريخ سر رسيد وارد نشده است ");
        bad_date_in("سررسيد", row.resead_date, " تاريخ سر رسيد صحيح وارد نشده است ");
        if (row.amount.rials() == 0) refuse_in("مبلغ", " مبلغ وارد نشده است ");
        if (blank(row.check_hasab))
            in_line("شماره", u(" شماره چک وارد نشده است جهت توليد گزارش مغايرت بانكي شماره چک الزامي است "));
        // States 7 and 8 are the endorsed cheque and the endorsed cheque that came back. The
        // endorsee is required because the endorsee settlement lists below look up invoices under
        // `person_trans`.
        if (row.situation == 7 && blank(row.person_trans))
            refuse_in("شخص", " براي وضعيت چک واگذار شده بايد شخص واگذار شده مشخص گردد ");
        if (row.situation == 8 && blank(row.person_trans))
            refuse_in("شخص", " براي وضعيت چک برگشتي واگذار شده بايد شخص واگذار شده مشخص گردد ");
        // A row marked `account_unknown` or in state 5 passes here, but the account check at the
        // end of this function still refuses it.
        if (row.bank == 0 && !row.account_unknown && row.situation != 5) refuse_in("نام حساب", " حساب مشخص نشده است ");
        if (empty_date_text(row.situation_date)) refuse_in("تاريخ", " تاريخ واگذاري وارد نشده است ");
        // Compares the dates as text, which follows the calendar only for padded yyyy/mm/dd. The
        // same day is allowed: due "1402/05/12" accepts "1402/05/12" and refuses "1402/05/10".
        if ((row.situation == 3 || row.situation == 4 || row.situation == 5) && row.situation_date < row.resead_date)
            refuse_in("تاريخ", " تاريخ وصول و برگشتي و دايره حقوقي نبايد از تاريخ سررسيد کوچکتر باشد ");
        bad_date_in("تاريخ", row.situation_date, " تاريخ واگذاري صحيح وارد نشده است ");
        if (!received_state(row.situation)) refuse_in("وضعيت چك", " وضعيت چک مشخص نشده است ");
        // Asked last in the row, so the lookup runs only for a cheque whose own fields have
        // passed.
        if (x.unique_received && x.received_cheque_used &&
            x.received_cheque_used(row.bank_hasab.trimmed(), row.check_hasab.trimmed()))
            refuse_in("شماره", " اين شماره چک دراين بانک قبلا ثبت شده است ");
    }
    // A cheque number once in the document, whatever its bank.
    QSet<QString> numbers;
    // Settlement rows name their cheque by number alone, so a repeated number would leave it
    // unclear which cheque they mean. Numbers are compared trimmed.
    for (const cheque_row& row : doc.cheques) {
        const QString number = row.check_hasab.trimmed();
        if (numbers.contains(number)) refuse(" شماره چک دوبار وارد شده است ");
        numbers.insert(number);
    }
    check_currency(doc);
    check_designation_and_contract(doc, x, u(" شماره قرارداد ثبت نشده ميباشد "));

    // The settlement lists, each walked in turn: every row names one of the document's cheques.
    auto cheque_named = [&](const QString& number) -> const cheque_row* {
        // The pointer leads into `doc.cheques` and stays valid because the document is not changed
        // during the checks. No match gives null, which both callers below turn into a refusal.
        for (const cheque_row& row : doc.cheques)
            if (row.check_hasab.trimmed() == number) return &row;
        return nullptr;
    };
    // The statement and petty-cash lists are left out, as check_statements has already dealt with
    // them. A row naming both a sales and a purchase invoice is visited twice, once for each
    // invoice.
    for (list w : {list::sales, list::purchases, list::endorsee_sales, list::endorsee_purchases}) {
        const bool sales = w == list::sales || w == list::endorsee_sales;
        const QString no_cheque = sales ? u(" شماره چک در ليست فاکتورهاي فروش وارد نشده است ")
                                        : u(" شماره چک در ليست فاکتورهاي خريد وارد نشده است ");
        const QString unknown_cheque =
            sales ? u(" شماره چک در ليست فاکتورهاي فروش متناسب با شماره چکهاي اصلي وارد نشده است ")
                  : u(" شماره چک در ليست فاکتورهاي خريد متناسب با شماره چکهاي اصلي وارد نشده است ");
        for (const settlement_link& l : doc.links) {
            if (!in_list(l, w)) continue;
            const QString number = l.number_check.trimmed();
            if (number.isEmpty()) refuse_alone(no_cheque, grid_of(w));
            // For the document person's own lists the invoice is checked before the cheque number
            // is matched, so an unknown invoice is the fault reported when both are wrong.
            if (w == list::sales || w == list::purchases) {
                check_invoice(l, w, doc.person, x);
                if (!cheque_named(number)) refuse_alone(unknown_cheque, grid_of(w));
                continue;
            }
            // Here the cheque has to be found first, because the invoice is looked up for the
            // person that cheque was passed on to.
            const cheque_row* row = cheque_named(number);
            if (!row) refuse_alone(unknown_cheque, grid_of(w));
            check_invoice(l, w, row->person_trans, x);
            // Only an endorsed cheque, state 7 or 8, can settle an endorsee's invoices.
            if (row->situation != 7 && row->situation != 8)
                refuse_alone(u(" وضعيت چک در اطلاعات چک بايد واگذار شده باشد ") + QStringLiteral("\r\r") +
                                 (sales ? u(" ليست فاکتورهاي فروش تصحيح گردد ") : u(" ليست فاکتورهاي خريد تصحيح گردد ")),
                             grid_of(w));
        }
    }
    // The save's own checks after the validation: the compulsory links, then the accounts.
    check_compulsory_links(doc, x);
    // Every cheque names one of the company's accounts, whatever its state: one left without an
    // account (the legal department's may pass the row checks so) is refused here too.
    for (const cheque_row& row : doc.cheques)
        if (row.account_unknown || row.bank == 0)
            refuse_alone(u(" لطفا نام بانك و صندوق را صحيح انتخاب نماييد .... ثبت امكان پذير نيست "), grid);
}

void check_payment(const cheque_document& doc, const cheque_check_context& x) {
    // The payment's compulsory links come before its validation.
    check_compulsory_links(doc, x);
    check_locks(doc, x);
    check_statements(doc, x);
    check_babat(doc);
    check_centre(doc, x);
    check_date(doc);
    // A payment holds its single cheque in the first row. Without one, an empty row stands in and
    // the checks below refuse it as they would a cheque left blank.
    const cheque_row row = doc.cheques.empty() ? cheque_row{} : doc.cheques.front();
    // Malformed dates are refused before the comparison below, which needs valid text; an absent
    // date passes both lines and is dealt with further down.
    refuse_bad_date(row.resead_date, "mresead_date");
    refuse_bad_date(row.vosol_date, "mvosol_date");
    // `vosol_date` serves two states: the collection date in state 3 and the return date in state
    // 4. In other states it may stay empty.
    if (row.situation == 3 && empty_date_text(row.vosol_date)) refuse(" تاريخ وصول وارد نشده است ", "mvosol_date");
    if (row.situation == 4 && empty_date_text(row.vosol_date)) refuse(" تاريخ برگشتي وارد نشده است ", "mvosol_date");
    // Runs only when both dates are given; collection or return on the due date itself is allowed.
    if (!empty_date_text(row.vosol_date) && !empty_date_text(row.resead_date) && row.resead_date > row.vosol_date)
        refuse(" تاريخ وصول و برگشتي نبايد از تاريخ سررسيد کوچکتر باشد ", "mvosol_date");
    if (empty_date_text(row.resead_date)) refuse(" تاريخ سر رسيد وارد نشده است ", "mresead_date");
    if (names_no_code(doc.person)) refuse(" شخص مشخص نشده است ", "person_list");
    if (blank(row.check_hasab)) refuse(" شماره چک وارد نشده است ", "mnumber_check");
    if (row.amount.rials() == 0) refuse(" مبلغ وارد نشده است ", "mmoney_pay");
    if (row.bank == 0) refuse(" حساب مشخص نشده است ", "bank_list");
    check_currency(doc);
    if (x.issued_cheque_used && x.issued_cheque_used(row.bank, row.check_hasab.trimmed()))
        refuse(" شماره چک براي اين حساب قبلا ثبت شده ميباشد ", "mnumber_check");
    // The cheque number goes to this lookup as a number, so separators are dropped and text that
    // is not numeric is asked for as 0. The used-number lookup above gets it as trimmed text.
    if (x.cheque_books && x.in_cheque_book && !x.in_cheque_book(row.bank, number_of(row.check_hasab)))
        refuse(" براي اين شماره چک و بانك دسته چک ثبت نشده است ", "mnumber_check");
    check_designation_and_contract(doc, x, u(" شماره قرارداد ثبت نشده ميباشد . "));
    for (list w : {list::sales, list::purchases})
        for (const settlement_link& l : doc.links)
            if (in_list(l, w)) check_invoice(l, w, doc.person, x);
    // The invoices an issued cheque settles may not add up to more than the cheque.
    core::money settled;
    // Sums the rows themselves, not the lists, so a row naming both a sales and a purchase invoice
    // counts once. Statement and petty-cash rows are left out. For a cheque of 1,000, rows of 600
    // and 400 pass and rows of 600 and 401 are refused.
    for (const settlement_link& l : doc.links)
        if (!l.statement_kind) settled += l.amount;
    if (settled > row.amount)
        refuse_alone(u(" جمع مبالغ وارد شده در ليست فاکتورهاي خريد و فروش نبايد از مبلغ سند بيشتر باشد "));
}

}  // namespace

QString missing_invoice_text(bool sales, bool returned, bool endorsee, bool any_person) {
    // By list (sales, purchases), kind (invoice, return) and whose invoices are looked up: any
    // person's, the document person's, the person the cheque was passed on to.
    static const char16_t* const texts[2][2][3] = {
        {{u" شماره سريال خريد ثبت نشده ميباشد ", u" شماره سريال خريد براي اين شخص ثبت نشده ميباشد ",
          u" شماره سريال خريد براي شخص واگذار شده ثبت نشده ميباشد "},
         {u" شماره سريال خريد مرجوعي ثبت نشده ميباشد ", u" شماره سريال خريد مرجوعي براي اين شخص ثبت نشده ميباشد ",
          u" شماره سريال خريد مرجوعي براي شخص واگذار شده ثبت نشده ميباشد "}},
        {{u" شماره فاكتور فروش ثبت نشده ميباشد ", u" شماره فاكتور فروش براي اين شخص ثبت نشده ميباشد ",
          u" شماره فاكتور فروش براي شخص واگذار شده ثبت نشده ميباشد "},
         {u" شماره فاكتور فروش مرجوعي ثبت نشده ميباشد ", u" شماره فاكتور فروش مرجوعي براي اين شخص ثبت نشده ميباشد ",
          u" شماره فاكتور فروش مرجوعي براي شخص واگذار شده ثبت نشده ميباشد "}},
    };
    // `any_person` wins over `endorsee`, since the text must not name a person nobody was looked
    // up for. A sales invoice that is no return, in an endorsee list, reads texts[1][0][2]; with
    // `any_person` it reads texts[1][0][0].
    return QString::fromUtf16(texts[sales][returned][any_person ? 0 : endorsee ? 2 : 1]);
}

void check_linked_vouchers(const cheque_document& doc, bool no_linked_changes) {
    // Applies only to payments, and only for a user barred from changing documents tied to
    // vouchers. A payment without a cheque passes.
    if (!no_linked_changes || doc.kind != cheque_payment_kind || doc.cheques.empty()) return;
    const cheque_row& row = doc.cheques.front();
    // Both voucher numbers must be set for the refusal: with `hasab` 12 and `vosol_hasab` 0 the
    // save may go on.
    if (row.hasab != 0 && row.vosol_hasab != 0)
        throw refusal(QStringLiteral(" سند مالي مرتبط با اين سند صادر شده است .... ذخيره امكان پذير نيست ") +
                      QStringLiteral("\r\r") + QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
}

void check_before_save(const cheque_document& doc, const cheque_check_context& ctx) {
    // Any kind other than the receipt is checked as a payment. The voucher check above is not part
    // of this call, so a caller that needs it makes it separately.
    if (doc.kind == cheque_receipt_kind)
        check_receipt(doc, ctx);
    else
        check_payment(doc, ctx);
}

}  // namespace treasury
