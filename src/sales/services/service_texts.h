/*
 * Holds the Persian wording of the service code: refusals, questions and notices shown to the
 * user, and pieces of text joined into log entries. The constants carry no logic; callers use them
 * whole or place numbers and dates between them, so the blanks at their ends and the \r\r breaks
 * are part of the wording. Being inline, each constant is one object for the whole program,
 * however many sources include the header.
 */
#pragma once

// The messages and log texts of the service screens, exactly as the users know them.

#include <QString>

namespace services::texts {

// Checks before saving.
inline const QString approved_no_save = QStringLiteral(" سند تاييد شده ميباشد .... ثبت امكان پذير نيست  ");
inline const QString approved_no_delete = QStringLiteral(" سند تاييد شده ميباشد .... حذف امكان پذير نيست  ");
inline const QString request_no_date = QStringLiteral(" تاريخ وارد نشده است .... ثبت امكان پذير نيست  ");
inline const QString request_no_person = QStringLiteral(" نام درخواست كننده وارد نشده است .... ثبت امكان پذير نيست  ");
inline const QString row_fault = QStringLiteral("خطا در خط ");
inline const QString row_bad_item = QStringLiteral(" كالا بطور صحيح وارد نشده است . ");
inline const QString no_items = QStringLiteral(" كالايي وارد نشده است .... ثبت امكان پذير نيست  ");

// Says the same as request_no_date, but the blanks are placed differently, so sharing one constant
// would alter what one of the screens shows.
inline const QString sheet_no_date = QStringLiteral(" تاريخ وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString sheet_no_person = QStringLiteral(" درخواست كننده وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString sheet_no_kind = QStringLiteral(" نوع خدمات مشخص نشده است ..... ثبت امكان پذير نيست ");
inline const QString final_no_save = QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست ");
inline const QString final_no_delete = QStringLiteral(" سند قطعي شده ميباشد ..... حذف امكان پذير نيست ");

inline const QString plan_no_dates = QStringLiteral(" ليست تاريخ خدمات وارد نشده است .... ثبت امكان پذير نيست  ");
inline const QString plan_no_person = QStringLiteral(" نام درخواست كننده وارد نشده است .... ثبت امكان پذير نيست  ");
// The word for the item is spelled with the Persian kaf (ک), while the rest of this text has the
// Arabic one (ك). A search or comparison has to use the same letters; duplicate_name mixes them
// too.
inline const QString plan_no_item = QStringLiteral(" نام کالاي خدماتي وارد نشده است .... ثبت امكان پذير نيست  ");

inline const QString duplicate_name = QStringLiteral(" نام تکراري وارد شده است ..... ذخيره امكان پذير نيست ");
inline const QString invalid_value = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// Questions.
inline const QString deleted_by_others = QStringLiteral(
    " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");
// The bare statement, for places where the offer to save as a new document, made by
// deleted_by_others, does not apply.
inline const QString deleted_by_others_short = QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . ");
// Warns that deleting lowers the serial number by one and that all users should have left the
// document's page first; \r\r sets the question itself apart.
inline const QString delete_question = QStringLiteral(
    " توجه داشته باشيد به هنگام حذف سند شماره سريال يك شماره كم  ميگردد .. بايد قبل از عمل حذف كليه كاربران از صفحه "
    "سند خارج شده باشند \r\r سند بطور كامل حذف ميگردد ..... ادامه ");
// Asked by technician_store::save(): Yes replaces the stored list with the one on the screen, No
// leaves it as it is.
inline const QString list_changed = QStringLiteral(
    " ليست توسط كاربر ديگري تغيير كرده است . آيا مايليد ليست روي صفحه جايگزين آن گردد ..... ادامه ");

// Notices.
inline const QString saved = QStringLiteral(" ذخيره شد ");
inline const QString deleted = QStringLiteral(" حذف شد ");
inline const QString no_such_number = QStringLiteral(" اين شماره درخواست وجود ندارد ");
inline const QString finalised = QStringLiteral(" قطعي نمودن انجام گرديد ");
inline const QString range_order = QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است \r\r لطفا تصحيح نماييد ");
inline const QString condition_too_long = QStringLiteral(
    " طول رشته ارسالي به SQL بسيار بزرگ شده است لطفا از بعضي انتخابها صرف نظر نماييد ");

// Audit texts (followed by the number with its leading blank).
inline const QString audit_request = QStringLiteral(" درخواست خدمات شماره ");
// Has no blank in front, unlike audit_request and audit_plan.
inline const QString audit_sheet = QStringLiteral("برگه خدمات به شماره ");
inline const QString audit_plan = QStringLiteral(" خدمات دوره اي شماره ");
inline const QString finalise_word = QStringLiteral("قطعي");
inline const QString finalise_amal = QStringLiteral("قطعي نمودن");
// This text and finalise_to have a blank at both ends, so dates can be joined on without adding
// any.
inline const QString finalise_from = QStringLiteral(" برگه هاي خدمات از تاريخ ");
inline const QString finalise_to = QStringLiteral(" تا تاريخ ");

// Guarantee entries.
inline const QString has_guarantee = QStringLiteral("دارد");
inline const QString no_guarantee = QStringLiteral("ندارد");

}  // namespace services::texts
