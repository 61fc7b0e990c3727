/*
 * Decides whether an item may be saved and proposes codes and names for new items, working only on
 * the values passed in. The three checks return the first failure, or nullopt when all is well,
 * and reach the coded lists and the database through callbacks. The code builders rest on two
 * small text helpers, one that reads leading digits and one that pads with zeros.
 */
#include "masterdata/stock_part_rules.h"

namespace masterdata {

// The order of the tests decides which message the user sees first. The name goes through
// text::clean, so one made only of tabs and blanks counts as missing.
std::optional<check_failure> check_item_fields(const stock_part_record& r) {
    if (r.number.trimmed().isEmpty()) return check_failure{stock_part_msg::no_code, QStringLiteral("mnumber")};
    if (text::clean(r.name).isEmpty()) return check_failure{stock_part_msg::no_name, QStringLiteral("mname")};
    if (r.unit.trimmed().isEmpty()) return check_failure{stock_part_msg::no_unit, QStringLiteral("munit")};
    // The limit itself is allowed: 99999.99 passes and 100000 is refused.
    if (r.zarib1 > max_zarib)
        return check_failure{stock_part_msg::factor_too_large, QStringLiteral("mzarib1")};
    if (r.zarib2 > max_zarib)
        return check_failure{stock_part_msg::factor_too_large, QStringLiteral("mzarib2")};
    return std::nullopt;
}

std::optional<check_failure> check_item_lists(const stock_part_record& r, const stock_part_record& loaded,
                                              const std::function<bool(int kind, const QString& text)>& listed) {
    // Each row ties a record field to its list kind and to the box that takes the focus. The three
    // units share list 19.
    const struct {
        QString stock_part_record::*field;
        int kind;
        const char* box;
    } pickers[] = {{&stock_part_record::tabag, 15, "mtabag"},  {&stock_part_record::band, 16, "mband"},
                   {&stock_part_record::band1, 37, "mband1"},  {&stock_part_record::band2, 38, "mband2"},
                   {&stock_part_record::country, 18, "mcountry"}, {&stock_part_record::unit, 19, "munit"},
                   {&stock_part_record::unit1, 19, "munit1"},  {&stock_part_record::unit2, 19, "munit2"}};
    for (const auto& p : pickers) {
        const QString t = (r.*p.field).trimmed();
        // The order matters: `listed` is asked last, only for a text that is filled and changed.
        // An item loaded with an entry that its list no longer holds can therefore still be saved
        // while that field is left alone.
        if (t.isEmpty() || t == (loaded.*p.field).trimmed() || listed(p.kind, t)) continue;
        return check_failure{stock_part_msg::invalid_entry, QString::fromLatin1(p.box)};
    }
    return std::nullopt;
}

std::optional<check_failure> check_item_duplicates(const stock_part_record& r, bool is_new, const QString& stored_code,
                                                   const QString& stored_name,
                                                   const std::function<bool(const QString&)>& code_taken,
                                                   const std::function<bool(const QString&)>& name_taken) {
    const QString code = r.number.trimmed();
    const QString name = text::clean(r.name);
    // An existing item that keeps its code is not looked up, since its own row would count as the
    // duplicate. The same holds for the name below.
    if ((is_new || code != stored_code.trimmed()) && code_taken(code))
        return check_failure{stock_part_msg::code_taken, QStringLiteral("mnumber")};
    if ((is_new || name != stored_name.trimmed()) && name_taken(name))
        return check_failure{stock_part_msg::name_taken, QStringLiteral("mname")};
    return std::nullopt;
}

qint64 leading_number(const QString& s) {
    const QString t = s.trimmed();
    // Only ASCII digits count; isDigit alone would also accept Persian digits. "12a7" gives 12,
    // and "a12" gives 0.
    int i = 0;
    while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) ++i;
    if (i == 0) return 0;
    bool ok = false;
    // Eighteen digits always fit a qint64, so the conversion cannot overflow; digits after the
    // eighteenth are ignored.
    const qint64 v = t.left(qMin(i, 18)).toLongLong(&ok);
    return ok ? v : 0;
}

QString pad_left_zeros(const QString& s, int width) {
    if (s.size() >= width) return s;
    return QString(width - s.size(), QLatin1Char('0')) + s;
}

// Only the last `counter` characters of the greatest code are read. With a counter of 3,
// "12_03_007" gives tail "007", then 8, then "008"; with no code yet the result is "001". Padding
// never cuts, so 999 is followed by "1000".
QString next_counter(const item_code_settings& s, const std::optional<QString>& greatest) {
    if (!greatest) {
        if (s.counter <= 1) return QStringLiteral("1");
        return QString(s.counter - 1, QLatin1Char('0')) + QLatin1Char('1');
    }
    const QString tail = s.counter > 0 ? greatest->right(s.counter) : QString();
    return pad_left_zeros(QString::number(leading_number(tail) + 1), s.counter);
}

// Reads the number from the start of the code, not from its tail as next_counter does. With a
// counter of 4, "0042" gives "0043" and no code gives "0001".
QString next_plain_code(const item_code_settings& s, const std::optional<QString>& greatest) {
    return pad_left_zeros(QString::number(leading_number(greatest.value_or(QString())) + 1), s.counter);
}

QString build_grouped_code(const item_code_settings& s, const std::array<QString, 4>& level_codes,
                           const std::optional<QString>& greatest) {
    QString code;
    for (const QString& level : level_codes) {
        // A level with no code, or whose code has the value 0, drops out together with its
        // separator. Levels "12", "03", "" and "0" with "_" and a counter of 3 give "12_03_" and
        // then the counter, such as "12_03_008".
        if (!level.isEmpty() && leading_number(level) != 0) code += level + s.separator;
    }
    return code + next_counter(s, greatest);
}

// An empty text keeps its blank, so with only class and country filled the two are four blanks
// apart.
QString build_item_name(const stock_part_record& r) {
    return r.tabag.trimmed() + QLatin1Char(' ') + r.band.trimmed() + QLatin1Char(' ') + r.band1.trimmed() +
           QLatin1Char(' ') + r.band2 + QLatin1Char(' ') + r.country.trimmed();
}

}  // namespace masterdata
