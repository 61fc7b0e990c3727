#pragma once

// The texts the item tests expect the screens to show, kept here as the tests' own copies so
// that a changed text in the code is caught.

#include <QString>

namespace item_texts {

namespace part {
inline const QString cannot_delete = QStringLiteral("امكان حذف وجود ندارد.....");
inline const QString code_taken = QStringLiteral(" كد كالا قبلا ثبت شده است .... لطفا تصحيح بفرماييد ");
inline const QString factor_too_large = QStringLiteral(" عدد ضريب بيش از اندازه وارد شده است .... ثبت امكان پذير نيست ");
inline const QString in_use_question = QStringLiteral(
    " كد كالا داراي سابقه  ثبت ميباشد امكان تغيير كد كالا ,  نام كالا وجود ندارد. \r"
    " در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ");
inline const QString name_taken = QStringLiteral(" نام كالا قبلا ثبت شده است .... لطفا تصحيح بفرماييد ");
inline const QString no_code = QStringLiteral(" كد كالا وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString no_name = QStringLiteral(" نام كالا وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString no_unit = QStringLiteral(" واحد كالا وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString saved = QStringLiteral(" ذخيره شد ");
}  // namespace part

namespace stock {
inline const QString account_needs_detail = QStringLiteral(" کد حساب معين بايد تفصيلي پذير باشد \r\r ثبت امکان پذير نميباشد ");
inline const QString cannot_delete = QStringLiteral("امكان حذف وجود ندارد");
inline const QString code_taken = QStringLiteral("  كد انبار قبلا ثبت شده است .... لطفا تصحيح بفرماييد ");
inline const QString in_use_question = QStringLiteral(
    " كد انبار داراي سابقه  ثبت ميباشد امكان تغيير نام و كد انبار وجود ندارد. \r\r"
    " در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ");
inline const QString name_taken = QStringLiteral(" نام انبار قبلا ثبت شده است \r\rامکان ثبت انبار با نامهاي تکراري وجود ندارد");
inline const QString no_code = QStringLiteral(" كد انبار وارد نشده است . ");
}  // namespace stock

namespace rename {
inline const QString code_taken = QStringLiteral(" كد جديد كالا قبلا تعريف شده ميباشد ");
inline const QString done = QStringLiteral(" تغيير انجام شد ");
inline const QString name_taken = QStringLiteral(" نام جديد كالا قبلا تعريف شده ميباشد ");
inline const QString no_item = QStringLiteral(" كالا مشخص نشده است ");
}  // namespace rename

namespace dish {
inline const QString duplicate = QStringLiteral(" نام تکراري وارد شده است ..... ذخيره امكان پذير نيست ");
inline const QString changed_meanwhile = QStringLiteral(
    " اين ليست پس از باز شدن فرم توسط كاربران ديگر تغيير كرده است \r\r آيا مايليد ليست روي صفحه جايگزين آن گردد ..... "
    "ادامه");
// Refused by the rights that open the lists from the sales base data.
inline const QString no_right =
    QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد ");
}  // namespace dish

inline const QString no_right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");

}  // namespace item_texts
