#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "masterdata/stock_part_record.h"

// The item screen's rules without widgets or SQL: field checks before a save, the item-code
// builder and the name builder.
namespace masterdata {

// A refused check: the message to show and the object name of the field that takes the focus.
struct check_failure {
    QString message;
    QString focus;
};

namespace stock_part_msg {
inline const QString no_code = QStringLiteral(" كد كالا وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString no_name = QStringLiteral(" نام كالا وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString no_unit = QStringLiteral(" واحد كالا وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString factor_too_large =
    QStringLiteral(" عدد ضريب بيش از اندازه وارد شده است .... ثبت امكان پذير نيست ");
inline const QString code_taken = QStringLiteral(" كد كالا قبلا ثبت شده است .... لطفا تصحيح بفرماييد ");
inline const QString name_taken = QStringLiteral(" نام كالا قبلا ثبت شده است .... لطفا تصحيح بفرماييد ");
inline const QString in_use_question = QStringLiteral(
    " كد كالا داراي سابقه  ثبت ميباشد امكان تغيير كد كالا ,  نام كالا وجود ندارد. \r"
    " در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ");
inline const QString cannot_delete = QStringLiteral("امكان حذف وجود ندارد.....");
inline const QString delete_question = QStringLiteral(" كالا بطور كامل حذف ميگردد ..... ادامه");
inline const QString saved = QStringLiteral(" ذخيره شد ");
inline const QString deleted = QStringLiteral(" حذف شد ");
inline const QString code_cannot_be_built =
    QStringLiteral(" امكان ايجاد كد كالا وجود ندارد ... كدهاي قبلي نامرتب وارد شده است ");
inline const QString invalid_entry = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
inline const QString audit_save = QStringLiteral("تعريف كالا كد ");
inline const QString audit_delete = QStringLiteral("تعريف کالا کد ");
}  // namespace stock_part_msg

// Largest factor a unit may have: 99999.99.
inline const record_quantity max_zarib = record_quantity::from_units(99999990000);

// Checks 1 to 5 of the save: code, name and main unit present, factors in range.
std::optional<check_failure> check_item_fields(const stock_part_record& r);

// A picker's value comes from its coded list: each of class, groups, country and units is empty,
// the value loaded with the item, or an entry of its list. `listed(kind, text)` tells whether the
// company's list of that kind holds the trimmed text. The first refused picker is named.
std::optional<check_failure> check_item_lists(const stock_part_record& r, const stock_part_record& loaded,
                                              const std::function<bool(int kind, const QString& text)>& listed);

// Checks 6 and 7: a duplicate code or name of the company. `code_taken` and `name_taken` ask
// the database; they are called only when the code or the name is new or has changed.
std::optional<check_failure> check_item_duplicates(const stock_part_record& r, bool is_new, const QString& stored_code,
                                                   const QString& stored_name,
                                                   const std::function<bool(const QString&)>& code_taken,
                                                   const std::function<bool(const QString&)>& name_taken);

// The numeric value of the leading decimal digits of a text (none: 0).
qint64 leading_number(const QString& s);
// Pads a text on the left with "0" to `width` characters; a longer text stays as it is.
QString pad_left_zeros(const QString& s, int width);

// The counter part of a new code after `greatest` (nullopt: no code yet).
QString next_counter(const item_code_settings& s, const std::optional<QString>& greatest);
// A plainly numbered company's next code: the greatest code read whole as a number (none: 0),
// plus 1, padded to the counter's width.
QString next_plain_code(const item_code_settings& s, const std::optional<QString>& greatest);

// The proposed code of a grouped numbering. `level_codes` holds, for class, group, sub-group 1
// and sub-group 2, the stored code of the list entry that the item's text names (empty when
// there is none); `greatest` the greatest code of the items of the same four texts.
QString build_grouped_code(const item_code_settings& s, const std::array<QString, 4>& level_codes,
                           const std::optional<QString>& greatest);

// The name builder: class, group, sub-group 1, sub-group 2 and country, trimmed, each followed
// by one blank but the last.
QString build_item_name(const stock_part_record& r);

}  // namespace masterdata
