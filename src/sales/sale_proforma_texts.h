#pragma once

// The messages of the pro-forma's save, delete and conversion into invoices, as the user sees them.

#include <QString>

namespace sales::proforma_texts {

inline const QString no_right =
    QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
inline const QString save_invoice_linked =
    QStringLiteral("فاکتور فروش مرتبط با اين سند صادر شده است .... بروز آوري امكان پذير نيست");
inline const QString save_request_linked =
    QStringLiteral("درخواست خريد مرتبط با اين سند صادر شده است .... بروز آوري امكان پذير نيست");
inline const QString save_goods_request_linked =
    QStringLiteral("درخواست کالا مرتبط با اين سند صادر شده است .... بروز آوري امكان پذير نيست");
inline const QString delete_invoice_linked =
    QStringLiteral("فاکتور فروش مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست");
inline const QString delete_request_linked =
    QStringLiteral("درخواست خريد مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست");
inline const QString delete_goods_request_linked =
    QStringLiteral("درخواست کالا مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست");
inline const QString final_no_save =
    QStringLiteral("سند قطعي شده ميباشد .... ثبت امكان پذير نيست");
inline const QString final_no_delete =
    QStringLiteral("سند قطعي شده ميباشد ..... حذف امكان پذير نيست");
inline const QString controlled_no_delete =
    QStringLiteral("سند تاييد كنترل شده است .... حذف امكان پذير نيست");
inline const QString deleted_by_others =
    QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه");
inline const QString delete_warning =
    QStringLiteral("توجه داشته باشيد به هنگام حذف سند شماره سريال يك شماره كم  ميگردد .. بايد قبل از عمل حذف كليه كاربران از صفحه سند خارج شده باشند");
inline const QString delete_whole =
    QStringLiteral("سند بطور كامل حذف ميگردد ..... ادامه");
inline const QString audit_proforma =
    QStringLiteral("پيش فاكتور فروش به شماره");
inline const QString no_data =
    QStringLiteral(" اطلاعاتي وجود ندارد ");
inline const QString cancelled =
    QStringLiteral(" پيش فاكتور فروش باطل شده ميباشد ");
inline const QString not_final =
    QStringLiteral(" پيش فاكتور فروش غير قطعي ميباشد ");
inline const QString no_warehouse =
    QStringLiteral(" انبار وارد نشده است ");
inline const QString no_centre =
    QStringLiteral(" مرکز فروش وارد نشده است ");
inline const QString conversion_refused =
    QStringLiteral(" صدور فاكتور فروش امكان پذير نميباشد شماره سريال ");
inline const QString issued_invoice =
    QStringLiteral(" صدور فاکتور فروش به سريال ");
inline const QString from_proforma =
    QStringLiteral(" از پيش فاكتور فروش به سريال ");
// A pro-forma that is no longer stored as it was read (deleted, moved or changed by another user).
inline const QString changed_by_others = QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است .");
// The invoice's "in or out" text and the audit action of an invoice issued from a pro-forma.
inline const QString sale_in_out = QStringLiteral("فروش ");
inline const QString issue = QStringLiteral("صدور");

}  // namespace sales::proforma_texts
