#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "masterdata/master_context.h"
#include "masterdata/stock_part_rules.h"
#include "masterdata/usage_check.h"

// The change of an item's code in every table that holds it, or of its name, in one transaction.
namespace masterdata {

namespace stock_rename_msg {
inline const QString no_item = QStringLiteral(" كالا مشخص نشده است ");
inline const QString no_code = QStringLiteral(" كد كالا جهت جايگزيني مشخص نشده است ");
inline const QString no_name = QStringLiteral(" نام كالا جهت جايگزيني مشخص نشده است ");
inline const QString code_taken = QStringLiteral(" كد جديد كالا قبلا تعريف شده ميباشد ");
inline const QString name_taken = QStringLiteral(" نام جديد كالا قبلا تعريف شده ميباشد ");
inline const QString confirm = QStringLiteral(
    " اعمال تغييرات غير قابل برگشت ميباشد حتما قبل از تاييد يك نسخه پشتيبان از اطلاعات تهيه نماييد \r\r"
    " آيا شما مطمئن هستيد ..... ادامه");
inline const QString done = QStringLiteral(" تغيير انجام شد ");
inline const QString note =
    QStringLiteral("توجه داشته باشيد\nقبل از انجام تغييرات كليه اسناد مربوطه را غير قطعي نماييد");
}  // namespace stock_rename_msg

// What the change asks for.
struct stock_rename_request {
    QString old_code;       // the chosen item's code
    QString old_name;       // the chosen item's name
    bool code_mode = true;  // false: the name changes
    QString new_code;
    QString new_name;
};

// The table and column pairs that carry an item code, in the order of the change.
const std::vector<std::pair<const char*, const char*>>& item_code_columns();

class stock_rename_code_store {
public:
    explicit stock_rename_code_store(master_context ctx) : ctx_(std::move(ctx)) {}

    // Checks 1 to 5, in their order (the first refusal, or nullopt).
    std::optional<check_failure> check(const stock_rename_request& r);
    // The finalised or approved document that still uses the item, or nullopt.
    std::optional<usage_hit> chk_exist(const QString& old_code);
    // Runs the change in one transaction with the stamp and the audit row; any failure rolls
    // everything back and throws db::db_error.
    void apply(const stock_rename_request& r);

private:
    db::connection& c() { return *ctx_.conn; }
    master_context ctx_;
};

std::vector<usage_lookup> stock_rename_usage_lookups(db::connection& c);

}  // namespace masterdata
