/*
 * Holds the message texts of customer requests as `QString` constants, grouped by the step they
 * speak of: checks, save, delete, issue of pro-formas and batch finalisation. Some are whole
 * messages; others are pieces that end in a blank so that a serial, a date or another piece can
 * follow. Being `inline`, each constant is one object shared by all files that include this
 * header. The blanks and dots inside the quotes are part of the text, so trimming one changes the
 * wording wherever it is joined.
 */
#pragma once

// The messages of the customer request screens as the user sees them.

#include <QString>

namespace sales::request_texts {

// Checks before saving.
inline const QString approved_no_save = QStringLiteral(" سند تاييد شده ميباشد .... ثبت امكان پذير نيست  ");
inline const QString final_no_save = QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست  ");
inline const QString negative_final =
    QStringLiteral(" مبلغ جمع نهايي فاكتور منفي شده است ....  ثبت امكان پذير نيست ");
inline const QString controlled_no_save =
    QStringLiteral(" سند تاييد كنترل شده است .... ثبت تغييرات امكان پذير نيست ");
inline const QString no_person = QStringLiteral(
    " نام درخواست كننده و يا واحد درخواست كننده بايد حتما وارد شود .... ثبت امكان پذير نيست  ");
inline const QString no_date = QStringLiteral(" تاريخ وارد نشده است .... ثبت امكان پذير نيست  ");
inline const QString no_agent = QStringLiteral(" نام نماينده فروش مشخص نشده است ..... ثبت امكان پذير نيست ");
inline const QString no_center = QStringLiteral(" نام مرکز فروش مشخص نشده است ..... ثبت امكان پذير نيست ");
inline const QString line_error = QStringLiteral("خطا در خط ");
inline const QString bad_item = QStringLiteral(" كالا بطور صحيح وارد نشده است . ");
inline const QString no_quantity = QStringLiteral(" تعداد درخواست وارد نشده است . ");
inline const QString no_item = QStringLiteral(" كالايي وارد نشده است .... ثبت امكان پذير نيست  ");

// Save.
inline const QString proforma_linked_save =
    QStringLiteral(" پيش فاکتور مرتبط با اين سند صادر شده است .... ذخيره تغييرات امكان پذير نيست ");
inline const QString no_right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
// Unlike the refusals around it this is a question: a yes means that what is on the screen is
// stored as a new document.
inline const QString deleted_by_others = QStringLiteral(
    " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");
inline const QString audit_request = QStringLiteral(" تعريف درخواست خريد مشتري شماره درخواست ");
inline const QString audit_deleted = QStringLiteral(" درخواست خريد مشتري به  شماره ");  // two blanks, as stored
inline const QString saved = QStringLiteral(" ذخيره شد ");

// Delete.
inline const QString proforma_linked_delete =
    QStringLiteral(" پيش فاکتور مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست ");
// The delete refusals repeat the states of the save refusals but name the act that is refused, so
// the two sets cannot stand in for each other.
inline const QString approved_no_delete = QStringLiteral(" سند تاييد شده ميباشد .... حذف امكان پذير نيست  ");
inline const QString final_no_delete = QStringLiteral(" سند قطعي شده ميباشد .... حذف امكان پذير نيست  ");
inline const QString controlled_no_delete = QStringLiteral(" سند تاييد كنترل شده است .... حذف امكان پذير نيست ");
inline const QString delete_question = QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
inline const QString deleted = QStringLiteral(" حذف شد ");
// A write on a request that another user changed or moved since it was shown.
inline const QString changed_by_others = QStringLiteral(" اين اطلاعات توسط كاربر ديگري حذف شده است ");

// Issuing pro-formas.
inline const QString nothing_found = QStringLiteral(" اطلاعاتي وجود ندارد ");
inline const QString cancelled_request = QStringLiteral(
    " درخواست خريد باطل شده ميباشد 000 صدور پيش فاكتور فروش امكان پذير نميباشد شماره سريال ");
inline const QString unfinal_request = QStringLiteral(
    " درخواست خريد غير قطعي ميباشد 000 صدور پيش فاكتور فروش امكان پذير نميباشد شماره سريال ");
inline const QString issue_question = QStringLiteral(" آيا شما مطمئن هستيد.... ");
// First half of one audit text. For pro-forma 40 issued from request 12 the order is this piece,
// 40, `issue_audit_request`, 12.
inline const QString issue_audit_proforma = QStringLiteral(" صدور پيش فاکتور به سريال ");
inline const QString issue_audit_request = QStringLiteral(" از درخواست خريد مشتري به سريال ");
inline const QString issued = QStringLiteral(" پيش فاكتور فروش صادر گرديد ");

// Batch finalisation.
inline const QString range_reversed = QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است ");
inline const QString please_correct = QStringLiteral(" لطفا تصحيح نماييد ");
// Goes before the start date, with `final_audit_to` between it and the end date.
inline const QString final_audit_from = QStringLiteral(" درخواست خريد مشتري از تاريخ ");
inline const QString final_audit_to = QStringLiteral(" تا تاريخ ");
inline const QString finalised = QStringLiteral(" قطعي نمودن انجام گرديد ");

}  // namespace sales::request_texts
