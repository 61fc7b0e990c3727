/*
 * Holds Persian wording as inline constants, so all including sources share one object per text,
 * and picks the word for a settlement kind. Some constants are whole sentences; others are
 * fragments, padded with spaces, that need a number or another fragment beside them. Save and
 * delete have separate wordings for the same obstacle, so a change to one usually concerns its
 * twin. The letter kaf occurs in both its Arabic and its Persian code point, so a text search must
 * use the exact spelling found here.
 */
#pragma once

// The messages of the invoice's save command and delete, as the user sees them.

#include <QString>

namespace sales::store_texts {

// Says that a financial voucher has been issued for the document, so changes cannot be stored.
inline const QString save_voucher_linked =
    QStringLiteral(" سند مالي مرتبط با اين سند صادر شده است .... ذخيره تغييرات امكان پذير نيست ");
inline const QString no_right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
// The same refusal for a linked warehouse slip.
inline const QString save_slip_linked =
    QStringLiteral(" حواله انبار مرتبط با اين سند صادر شده است .... ذخيره تغييرات امكان پذير نيست ");
// Has no verb and no closing space; the leading space of issued or of a kind word separates what
// follows.
inline const QString save_treasury_linked = QStringLiteral(" اسناد نقدينگي مرتبط با اين شماره فاکتور");
inline const QString issued = QStringLiteral(" صادر شده است ");
inline const QString save_impossible = QStringLiteral(" ذخيره تغييرات امكان پذير نيست ");
// Ends in a space so that a serial can follow directly.
inline const QString with_serial = QStringLiteral("به شماره سريال ");
// The four kind words carry a space on both sides, so they fit between other fragments without
// extra padding.
inline const QString kind_cash_receipt = QStringLiteral(" دريافت نقدي ");
inline const QString kind_cash_payment = QStringLiteral(" پرداخت نقدي ");
inline const QString kind_cheque_receipt = QStringLiteral(" دريافت چک ");
inline const QString kind_cheque_payment = QStringLiteral(" پرداخت چک ");
// Means sale and has no padding, so text joined to it must bring its own spaces.
inline const QString default_in_out = QStringLiteral("فروش");
inline const QString stock_count_announced = QStringLiteral(" اعلام انبار گرداني شده است ");
inline const QString no_transfer_to_stock = QStringLiteral(" انتقال اسناد به انبارداري امكان پذير نيست ");
inline const QString date_before_last_slip = QStringLiteral(" تاريخ فاكتور از تاريخ آخرين حواله انبار كوچکتر ميباشد ");
inline const QString no_save = QStringLiteral(" ثبت امكان پذير نيست ");
// A question, not a refusal: it asks whether the data on the page should be stored as a new
// document.
inline const QString deleted_by_others = QStringLiteral(
    " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");
inline const QString previous_date_later =
    QStringLiteral(" تاريخ سند قبلي بزرگتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
// Equality counts as a conflict here: a previous number of 120 beside a current 120 fits this
// text, whereas the date text above speaks of a later date alone.
inline const QString previous_number_not_lower =
    QStringLiteral(" شماره فاكتور سند قبلي بزرگتر و يا مساوي ميباشد ... ترتيب شماره فاكتور بايد رعايت گردد.. ");
inline const QString next_date_earlier =
    QStringLiteral(" تاريخ سند بعدي كوچکتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
inline const QString next_number_lower =
    QStringLiteral(" شماره فاكتور سند بعدي كوچکتر ميباشد ... ترتيب شماره فاكتور بايد رعايت گردد.. ");
// This text and the next speak of the last stored invoice, not of the neighbouring one.
inline const QString date_before_last_invoice =
    QStringLiteral(" تاريخ فاكتور از تاريخ آخرين فاكتور ثبت شده كوچکتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
inline const QString number_below_last_invoice = QStringLiteral(
    " شماره فاكتور از شماره آخرين فاكتور ثبت شده كوچکتر ميباشد ... ترتيب شماره فاكتور بايد رعايت گردد.. ");
// Ends with the words for serial number, so the serial of the other document belongs after it.
inline const QString duplicate_number = QStringLiteral(" شماره فاكتور تكراري ميباشد .. شماره سريال ");
inline const QString duplicate_taxid = QStringLiteral(" شماره مالياتي تكراري ميباشد .. شماره سريال ");
inline const QString invoice_number = QStringLiteral(" شماره فاکتور ");
// Lacks its subject; words naming the document must come first.
inline const QString not_final_no_auto_final = QStringLiteral(" قطعي نشده است .... قطعي نمودن خودکار امکان پذير نيست ");
inline const QString delete_voucher_linked =
    QStringLiteral(" سند مالي مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست ");
inline const QString delete_slip_linked =
    QStringLiteral(" حواله انبار مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست ");
inline const QString delete_impossible = QStringLiteral(" حذف امكان پذير نيست ");
inline const QString in_proforma =
    QStringLiteral(" شماره فاکتور در پيش فاکتور فروش داراي گردش ميباشد شماره سريال پيش فاکتور ");
inline const QString delete_treasury_linked = QStringLiteral(" اسناد نقدينگي مرتبط با اين شماره فاکتور ");
// The two carriage returns put the refusal on a line of its own, below the reason.
inline const QString final_no_save = QStringLiteral(" سند قطعي شده ميباشد \r\r ثبت امكان پذير نيست ");
inline const QString final_no_delete = QStringLiteral(" سند قطعي شده ميباشد ..... حذف امكان پذير نيست ");
inline const QString controlled_no_delete = QStringLiteral(" سند تاييد كنترل شده است .... حذف امكان پذير نيست ");
// The settled texts end where a document number belongs, and entered closes the sentence after it.
inline const QString settled_cash_receipt = QStringLiteral(" شماره فاكتور فروش در سند دريافت نقدي به شماره ");
inline const QString settled_cash_payment = QStringLiteral(" شماره فاكتور فروش در سند پرداخت نقدي به شماره ");
inline const QString settled_cheque_receipt = QStringLiteral(" شماره فاكتور فروش در سند دريافت چک به شماره ");
inline const QString settled_cheque_payment = QStringLiteral(" شماره فاكتور فروش در سند پرداخت چک به شماره ");
inline const QString entered = QStringLiteral(" وارد شده است ");
// The space that ends the first literal keeps the words apart where the two literals join.
inline const QString delete_warning = QStringLiteral(
    " توجه داشته باشيد به هنگام حذف سند شماره سريال يك شماره كم  ميگردد .. بايد قبل از عمل حذف كليه كاربران از صفحه "
    "سند خارج شده باشند ");
inline const QString delete_whole = QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
inline const QString audit_invoice = QStringLiteral(" فاكتور فروش به شماره سريال ");
inline const QString audit_and_number = QStringLiteral(" و شماره فاکتور ");

// The kind of a treasury document settled against an invoice or a return, as the refusals name
// it: 1 cash receipt, 2 cash payment, 3 cheque receipt, anything else cheque payment.
inline QString settlement_kind_word(int k) {
    // Values outside 1 to 3 are not rejected: 4 reads as cheque payment, but so do 0 and 9, so k
    // must be a valid kind beforehand.
    switch (k) {
        case 1:
            return kind_cash_receipt;
        case 2:
            return kind_cash_payment;
        case 3:
            return kind_cheque_receipt;
        default:
            return kind_cheque_payment;
    }
}

}  // namespace sales::store_texts
