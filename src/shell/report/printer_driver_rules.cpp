#include "shell/report/printer_driver_rules.h"

#include "library/key_filter_rules.h"
#include "platform/report/paper_sizes.h"

namespace printer_driver_rules {

QStringList paper_entries() {
    QStringList out;
    for (int code = 1; code <= report::paper_code_count(); ++code)
        out << report::paper_description(code) + QLatin1Char('\t') + QString::number(code);
    out << QStringLiteral("User Defined\t256");
    return out;
}

int paper_code_of(const QString& entry) {
    int tab = int(entry.lastIndexOf(QLatin1Char('\t')));
    return tab < 0 ? 0 : entry.mid(tab + 1).trimmed().toInt();
}

std::optional<int> box_value(const QString& text, bool raise_negative) {
    // An empty box is nought; anything else is read as the one typed-number reading reads it
    // (thousands separators dropped), so that "1,500" is not taken for 1 and a text that is no
    // number is refused rather than cut to the digits it begins with.
    if (text.trimmed().isEmpty()) return 0;
    const std::optional<core::money> read = read_amount_text(text, core::rounding::half_even);
    if (!read) return std::nullopt;
    qint64 r = read->rials();
    if (raise_negative && r < 0) r = 0;
    if (r > 32767 || r < -32768) return std::nullopt;
    return int(r);
}

QString general_row_message() {
    return QStringLiteral(" فرم چاپي فعال وجود ندارد اطلاعات عمومي تنظيمات گزارشات چاپي نمايش داده ميشود ");
}

QString layout_row_message() {
    return QStringLiteral(" فرم چاپي فعال وجود دارد اطلاعات تنظيمات گزارشات چاپي فرم فعال نمايش داده ميشود ");
}

QString layout_without_row_message() {
    return QStringLiteral(
        " فرم چاپي فعال وجود دارد اطلاعات تنظيمات گزارشات چاپي فرم فعال وجود ندارد اطلاعات عمومي تنظيمات گزارشات چاپي "
        "نمايش داده ميشود ");
}

QString save_question(bool general_row) {
    return general_row ? QStringLiteral(
                             " فرم چاپي فعال وجود ندارد مشخصه هاي روي صفحه بصورت اطلاعات عمومي تنظيمات گزارشات چاپي "
                             "ذخيره ميشود ..... ادامه ")
                       : QStringLiteral(
                             " فرم چاپي فعال وجود دارد مشخصه هاي روي صفحه بصورت اطلاعات اختصاصي فرم چاپي فعال ذخيره "
                             "ميشود ..... ادامه ");
}

QString out_of_range_message() {
    return QStringLiteral(" عدد وارد شده خارج از محدوده مجاز است ");
}

bool is_layout_window(const QString& name) {
    return name.toUpper().endsWith(QStringLiteral("REP"));
}

}  // namespace printer_driver_rules
