/*
 * Brings a typed warehouse code to its stored form, tests the mandatory fields and words the audit
 * text, all without the database.
 */
#include "masterdata/stock_stock_rules.h"

namespace masterdata {

// For example "۷" becomes "7" and then "007"; an empty text gives "000".
QString pad_warehouse_code(const QString& typed) {
    QString t = text::ascii_digits(typed);
    t.remove(QLatin1Char(' '));
    return pad_left_zeros(t, 3);
}

std::optional<check_failure> check_warehouse_fields(const stock_stock_record& r) {
    const QString code = r.serial.trimmed();
    // The padded form of an empty box counts as no code.
    if (code.isEmpty() || code == QStringLiteral("000"))
        return check_failure{stock_stock_msg::no_code, QStringLiteral("Mserial")};
    if (r.name.trimmed().isEmpty()) return check_failure{stock_stock_msg::no_name, QStringLiteral("Mname")};
    if (r.calculate.trimmed().isEmpty()) return check_failure{stock_stock_msg::no_method, QStringLiteral("mcalculate")};
    return std::nullopt;
}

QString warehouse_audit_text(const stock_stock_record& r) {
    return QStringLiteral("تعريف انبار كد ") + r.serial.trimmed() + QStringLiteral(" و نام ") + r.name.trimmed();
}

}  // namespace masterdata
