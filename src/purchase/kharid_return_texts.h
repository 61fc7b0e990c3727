#pragma once

// The messages of the purchase return's checks, save and delete that differ from the purchase
// invoice's (kharid_invoice_texts.h holds the shared ones).

#include <QString>

namespace purchase::return_texts {

inline const QString invoice_missing =
    QStringLiteral(" فاکتور خريد اين مرجوعي بايد قبلا ثبت شده باشد ....  ثبت امكان پذير نيست ");
inline const QString no_factor = QStringLiteral(" شماره فاكتور وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString no_date = QStringLiteral(" تاريخ وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString no_vendor = QStringLiteral(" نام فروشنده وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString no_stock = QStringLiteral(" نام انبار وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString no_nature = QStringLiteral(" ماهيت فاكتور وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString no_item = QStringLiteral(" كالايي مشخص نشده است ....  ثبت امكان پذير نيست ");
inline const QString save_issue_linked =
    QStringLiteral(" حواله انبار مرتبط با اين سند صادر شده است .... ذخيره تغييرات امكان پذير نيست ");
inline const QString delete_issue_linked =
    QStringLiteral(" حواله انبار مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست ");
inline const QString audit_saved = QStringLiteral("برگشت فاكتور خريد به سريال ");
inline const QString audit_deleted = QStringLiteral(" برگشت فاكتور خريد به شماره سريال ");
inline const QString audit_number = QStringLiteral(" و شماره فاکتور ");
inline const QString no_such_serial = QStringLiteral(" اين شماره سريال وجود ندارد ");
inline const QString no_such_return = QStringLiteral(" اين شماره سريال فاكتور وجود ندارد ");
inline const QString no_such_factor = QStringLiteral(" اين شماره فاكتور وجود ندارد ");
// A delete of a return that another user changed or moved since it was shown.
inline const QString changed_by_others = QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است .");

}  // namespace purchase::return_texts
