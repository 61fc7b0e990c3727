#pragma once

// The messages of the sales return's checks, save and delete, as the user sees them. The words
// the return shares with the invoice (the treasury kinds, the rights notice, the delete warning)
// are the invoice's (sale_invoice_store_texts.h).

#include <QString>

namespace sales::return_texts {

// Checks before saving.
inline const QString final_no_save = QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست ");
inline const QString invoice_missing =
    QStringLiteral(" فاکتور فروش اين مرجوعي بايد قبلا ثبت شده باشد ....  ثبت امكان پذير نيست ");
inline const QString controlled_no_save = QStringLiteral(" سند تاييد كنترل شده است .... ثبت امكان پذير نيست ");
inline const QString no_date = QStringLiteral(" تاريخ وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString negative_final = QStringLiteral(" مبلغ جمع نهايي فاكتور منفي شده است ....  ثبت امكان پذير نيست ");
inline const QString no_factor = QStringLiteral(" شماره فاكتور وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString no_stock = QStringLiteral(" نام انبار وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString no_person = QStringLiteral(" نام خريدار وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString no_center = QStringLiteral(" نام مرکز فروش وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString no_item = QStringLiteral(" كالايي مشخص نشده است ....  ثبت امكان پذير نيست ");
inline const QString line_error = QStringLiteral("خطا در خط ");
inline const QString repeated_item = QStringLiteral(" كالا تكراري وارد شده است . ");
inline const QString no_quantity = QStringLiteral(" تعداد برگشتي وارد نشده است . ");
inline const QString no_currency_kind = QStringLiteral(" مقادير ارزي وارد شده است  ولي نوع ارز مشخص نشده است . ");
inline const QString no_currency_rate = QStringLiteral(" مقادير ارزي وارد شده است  ولي نرخ تبديل مشخص نشده است . ");
inline const QString bad_item = QStringLiteral(" كالا بطور صحيح وارد نشده است . ");
inline const QString bad_contract = QStringLiteral(" شماره قرارداد ثبت نشده ميباشد . ");
inline const QString no_attribute = QStringLiteral(" مشخصه وارد نشده است اجبار در ورود مشخصه وجود دارد ");
inline const QString bad_register = QStringLiteral(" شماره رديف انديكاتور ثبت نشده ميباشد . ");
// More of an item taken back than its invoice sold (less what earlier returns took back); the
// quantity still returnable follows.
inline const QString over_sold = QStringLiteral(" تعداد برگشتي از تعداد فروش رفته اين كالا در فاكتور بيشتر است . ");
inline const QString still_returnable = QStringLiteral(" تعداد قابل برگشت : ");

// Save.
inline const QString save_voucher_linked =
    QStringLiteral(" سند مالي مرتبط با اين سند صادر شده است .... ذخيره تغييرات امكان پذير نيست ");
inline const QString save_receipt_linked =
    QStringLiteral(" رسيد انبار مرتبط با اين سند صادر شده است .... ذخيره تغييرات امكان پذير نيست ");
inline const QString treasury_linked = QStringLiteral(" اسناد نقدينگي مرتبط با اين شماره فاکتور صادر شده است ");
inline const QString save_impossible = QStringLiteral(" ذخيره تغييرات امكان پذير نيست ");
inline const QString default_in_out = QStringLiteral("برگشت از فروش");
inline const QString audit_return = QStringLiteral(" فاكتور برگشت از فروش به سريال ");
inline const QString saved = QStringLiteral(" ذخيره شد ");

// Delete.
inline const QString delete_voucher_linked =
    QStringLiteral(" سند مالي مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست ");
inline const QString delete_receipt_linked =
    QStringLiteral(" رسيد انبار مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست ");
inline const QString delete_impossible = QStringLiteral(" حذف امكان پذير نيست ");
inline const QString settled_cash_receipt = QStringLiteral(" شماره فاكتور فروش در سند دريافت نقدي به شماره ");
inline const QString settled_cash_payment = QStringLiteral(" شماره فاكتور فروش در سند پرداخت نقدي به شماره ");
inline const QString settled_cheque_receipt = QStringLiteral(" شماره فاكتور فروش در سند دريافت چك به شماره ");
inline const QString settled_cheque_payment = QStringLiteral(" شماره فاكتور فروش در سند پرداخت چك به شماره ");
inline const QString audit_deleted = QStringLiteral(" فاكتور برگشت از فروش به شماره ");
inline const QString deleted = QStringLiteral(" حذف شد ");
// A delete of a return that another user changed or moved since it was shown.
inline const QString changed_by_others = QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است .");

// Copying an invoice.
inline const QString invoice_not_found = QStringLiteral(" اين شماره سريال فاكتور وجود ندارد ");

// The serial numbers of a returned line handed back to the line, or refused as too long.
inline const QString serials_saved = QStringLiteral(" در اطلاعات فاكتور مرجوعي فروش ذخيره شد ");
inline const QString serials_too_long =
    QStringLiteral(" امكان انتقال به اطلاعات فاكتور مرجوعي فروش وجود ندارد ... لطفا تعداد رديفها را كاهش دهيد ");

}  // namespace sales::return_texts
