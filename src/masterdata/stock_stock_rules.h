#pragma once

#include <optional>

#include "masterdata/stock_part_rules.h"
#include "masterdata/stock_stock_record.h"

// The warehouse screen's rules: field checks and the code's form.
namespace masterdata {

namespace stock_stock_msg {
inline const QString no_code = QStringLiteral(" كد انبار وارد نشده است . ");
inline const QString no_name = QStringLiteral(" نام انبار وارد نشده است . ");
inline const QString no_method = QStringLiteral(" روش محاسبه بهاي صادره مشخص نشده است . ");
inline const QString name_taken =
    QStringLiteral(" نام انبار قبلا ثبت شده است \r\rامکان ثبت انبار با نامهاي تکراري وجود ندارد");
inline const QString account_needs_detail =
    QStringLiteral(" کد حساب معين بايد تفصيلي پذير باشد \r\r ثبت امکان پذير نميباشد ");
inline const QString in_use_question = QStringLiteral(
    " كد انبار داراي سابقه  ثبت ميباشد امكان تغيير نام و كد انبار وجود ندارد. \r\r"
    " در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ");
inline const QString code_taken = QStringLiteral("  كد انبار قبلا ثبت شده است .... لطفا تصحيح بفرماييد ");
inline const QString cannot_delete = QStringLiteral("امكان حذف وجود ندارد");
inline const QString delete_question = QStringLiteral(" اطلاعات بطور كامل حذف ميگردد ..... ادامه");
}  // namespace stock_stock_msg

// The code as the code box leaves it: blanks removed, left-padded with "0" to three characters.
QString pad_warehouse_code(const QString& typed);

// Checks 1 to 3 of the save: code, name and main method present.
std::optional<check_failure> check_warehouse_fields(const stock_stock_record& r);

// The audit text of a warehouse.
QString warehouse_audit_text(const stock_stock_record& r);

}  // namespace masterdata
