/*
 * Persian text pieces from which refusals, questions and audit entries are put together. Some are
 * whole messages that can stand alone; others are openings, middles and endings that make sense
 * only with a serial, a number or another piece beside them, and their outer blanks keep the parts
 * apart. They are shared: the picture store and the quotation store throw several of them too, so
 * a changed wording shows there as well. Kaf is spelled with two different characters across the
 * strings, so a text search has to try both.
 */
#pragma once

// The messages of the purchase invoice's checks, save and delete, as the user sees them.

#include <QString>

namespace purchase::texts {

// Two carriage returns join the parts of a message.
inline const QString breaks = QStringLiteral("\r\r");

// Checks before saving.
inline const QString tail = QStringLiteral("  ثبت امكان پذير نيست ");
// Complete in itself: it already says that saving is impossible, so adding tail would say it
// twice. The picture store and the quotation's save throw it for a document whose final column is
// 1.
inline const QString final_no_save = QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست ");
inline const QString controlled_no_save = QStringLiteral(" سند تاييد كنترل شده است .... ثبت امكان پذير نيست ");
inline const QString account_missing = QStringLiteral(" کد حساب در تشخيص حساب ثبت نشده ميباشد ");
inline const QString account_without_detail =
    QStringLiteral(" کد حساب معين در تشخيص حساب بايد تفصيلي پذير باشد .... ثبت امکان پذير نميباشد ");
inline const QString negative_total = QStringLiteral(" مبلغ جمع نهايي فاكتور منفي شده است ....  ثبت امكان پذير نيست ");
// This text and the ones down to no_nature name just the missing entry; the words that saving is
// impossible are in tail.
inline const QString no_factor = QStringLiteral(" شماره فاكتور وارد نشده است ");
inline const QString no_date = QStringLiteral(" تاريخ وارد نشده است ");
inline const QString no_vendor = QStringLiteral(" نام فروشنده وارد نشده است ");
inline const QString no_stock = QStringLiteral(" نام انبار وارد نشده است ");
inline const QString no_nature = QStringLiteral(" ماهيت فاكتور وارد نشده است ");
// Said after the refusal above when the company has no purchase nature to choose: where they are
// defined.
inline const QString where_natures = QStringLiteral(
    " ماهيت اسناد خريد تعريف نشده است . از منوي خريد و تداركات ، اطلاعات پايه خريد ، تعريف ماهيت اسناد انبار تعريف نماييد ");
inline const QString no_item = QStringLiteral(" كالايي مشخص نشده است ");
inline const QString line_error = QStringLiteral("خطا در خط ");
inline const QString line_no_quantity = QStringLiteral(" تعداد خريد وارد نشده است . ");
inline const QString line_no_attribute = QStringLiteral(" مشخصه وارد نشده است اجبار در ورود مشخصه وجود دارد ");
inline const QString line_no_currency = QStringLiteral(" مقادير ارزي وارد شده است  ولي نوع ارز مشخص نشده است . ");
inline const QString line_no_rate = QStringLiteral(" مقادير ارزي وارد شده است  ولي نرخ تبديل مشخص نشده است . ");
inline const QString line_bad_item = QStringLiteral(" كالا بطور صحيح وارد نشده است . ");
inline const QString line_bad_contract = QStringLiteral(" شماره قرارداد ثبت نشده ميباشد . ");
inline const QString line_bad_letter = QStringLiteral(" شماره رديف انديكاتور ثبت نشده ميباشد . ");

// Save.
inline const QString no_right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
inline const QString save_voucher_linked =
    QStringLiteral(" سند مالي مرتبط با اين سند صادر شده است .... ذخيره تغييرات امكان پذير نيست ");
inline const QString save_receipt_linked =
    QStringLiteral(" رسيد انبار مرتبط با اين سند صادر شده است .... ذخيره تغييرات امكان پذير نيست ");
// Already ends with the verb, unlike delete_treasury_linked, which needs issued after it.
inline const QString save_treasury_linked =
    QStringLiteral(" اسناد نقدينگي مرتبط با اين شماره سريال فاکتور صادر شده است ");
inline const QString save_impossible = QStringLiteral(" ذخيره تغييرات امكان پذير نيست ");
inline const QString with_serial = QStringLiteral("به شماره سريال ");
// Ends on the words for serial number, so it is complete only with a serial behind it.
inline const QString duplicate_factor = QStringLiteral(" شماره فاكتور براي اين خريدار تكراري ميباشد .. شماره سريال ");
// A question, not a refusal: on yes the quotation's save stores the screen's data under a new
// serial, on no it stores nothing.
inline const QString deleted_by_others = QStringLiteral(
    " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");
inline const QString previous_date_later =
    QStringLiteral(" تاريخ سند قبلي بزرگتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
inline const QString next_date_earlier =
    QStringLiteral(" تاريخ سند بعدي كوچکتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
inline const QString date_before_last_invoice =
    QStringLiteral(" تاريخ فاكتور از تاريخ آخرين فاكتور ثبت شده كوچکتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
// Subject of the next text: with serial 12 between them they say that purchase 12 is not final and
// cannot be made final automatically.
inline const QString purchase_serial = QStringLiteral(" شماره سريال خريد ");
inline const QString not_final_no_auto_final = QStringLiteral(" قطعي نشده است .... قطعي نمودن خودکار امکان پذير نيست ");
// With serial 12 and factor 40 filled in, the pieces read audit_invoice, 12, audit_and_number, 40,
// saved.
inline const QString audit_invoice = QStringLiteral(" فاكتور خريد به سريال ");
inline const QString audit_and_number = QStringLiteral(" و شماره فاکتور ");
inline const QString saved = QStringLiteral(" ذخيره شد ");

// Treasury kinds in the messages (`no_sanad` of `nagad_sanad_factor`).

// Automatic voucher.
inline const QString voucher_tail = QStringLiteral(" امکان صدور سند مالي وجود ندارد ");
// The causes from here to voucher_no_tax_ledger say what is missing; that no voucher can be issued
// is said by voucher_tail.
inline const QString voucher_no_amount = QStringLiteral(" مبلغ و في براي کالاها وارد نشده است ");
inline const QString voucher_no_vendor = QStringLiteral(" نام خريدار مشخص نشده است ");
inline const QString voucher_no_vendor_detail = QStringLiteral(" حساب تفصيلي خريدار مشخص نشده است ");
inline const QString voucher_no_vendor_ledger = QStringLiteral(" حساب معين تشخيص حساب فروشنده مشخص نشده است ");
inline const QString voucher_no_kind = QStringLiteral(" عوارض مشخص نشده است ");
inline const QString voucher_no_kind_ledger = QStringLiteral(" حساب معين عوارض مشخص نشده است ");
inline const QString voucher_no_tax_ledger = QStringLiteral(" حساب معين ماليات عوارض مشخص نشده است ");
inline const QString voucher_first_kind = QStringLiteral("نوع اول");
inline const QString voucher_third_kind = QStringLiteral("نوع سوم");
inline const QString voucher_station = QStringLiteral("سند خريد");
inline const QString transfer = QStringLiteral("انتقال");

// Automatic receipt.
inline const QString stock_count_announced =
    QStringLiteral(" اعلام انبار گرداني شده است ..... انتقال اسناد به انبارداري امكان پذير نيست ");
inline const QString date_before_last_receipt =
    QStringLiteral(" تاريخ فاكتور از تاريخ آخرين رسيد انبار كوچکتر ميباشد .... ثبت امكان پذير نيست ");

// Delete.
inline const QString delete_voucher_linked =
    QStringLiteral(" سند مالي مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست ");
inline const QString delete_receipt_linked =
    QStringLiteral(" رسيد انبار مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست ");
inline const QString delete_treasury_linked = QStringLiteral(" اسناد نقدينگي مرتبط با اين شماره سريال فاکتور ");
inline const QString issued = QStringLiteral(" صادر شده است ");
inline const QString delete_impossible = QStringLiteral(" حذف امكان پذير نيست ");
inline const QString final_no_delete = QStringLiteral(" سند قطعي شده ميباشد ..... حذف امكان پذير نيست ");
inline const QString controlled_no_delete = QStringLiteral(" سند تاييد كنترل شده است .... حذف امكان پذير نيست ");
// This text and the next three stop before the number of the settling document, and entered closes
// the sentence after it.
inline const QString settled_cash_receipt = QStringLiteral(" شماره سريال فاكتور خريد در سند دريافت نقدي به شماره ");
inline const QString settled_cash_payment = QStringLiteral(" شماره سريال فاكتور خريد در سند پرداخت نقدي به شماره ");
inline const QString settled_cheque_receipt = QStringLiteral(" شماره سريال فاكتور خريد در سند دريافت چک به شماره ");
inline const QString settled_cheque_payment = QStringLiteral(" شماره سريال فاكتور خريد در سند پرداخت چک به شماره ");
inline const QString entered = QStringLiteral(" وارد شده است ");
// The warning matters because a delete renumbers: later documents move down by one serial, and a
// screen still open on one of them holds an outdated number. The quotation's remove puts breaks
// and delete_whole after it, so the question to continue comes last.
inline const QString delete_warning = QStringLiteral(
    " توجه داشته باشيد به هنگام حذف سند شماره سريال يك شماره كم  ميگردد .. بايد قبل از عمل حذف كليه كاربران از صفحه "
    "سند "
    "خارج شده باشند ");
inline const QString delete_whole = QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
inline const QString audit_deleted = QStringLiteral(" فاكتور خريد به شماره سريال ");
inline const QString audit_deleted_number = QStringLiteral("و شماره فاکتور ");
inline const QString deleted = QStringLiteral(" حذف شد ");

}  // namespace purchase::texts
