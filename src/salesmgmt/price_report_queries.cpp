#include "salesmgmt/price_report_queries.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/parallel_read.h"
#include "platform/db/reads_beside.h"
#include "platform/db/sliced_read.h"
#include "platform/db/streamed_row.h"

using namespace Qt::StringLiterals;

namespace salesmgmt {

namespace {

int kind_of(report_twin t) { return t == report_twin::sale ? 1 : 2; }

}  // namespace

namespace {

// The conditions of the item filters on the items of alias `p` (the item's own company bound
// first), appended to `where` with their values in `b`.
void add_item_filters(QStringList& where, db::binds& b, int company, const price_list_filters& f, const QString& p) {
    const bool sale = f.twin == report_twin::sale;
    // The sales list compares the trimmed class and group, the purchase list the text as typed.
    if (!f.tabag.trimmed().isEmpty()) {
        where << p + u"tabag = ?"_s;
        b.push_back(sale ? f.tabag.trimmed() : f.tabag);
    }
    if (!f.group.trimmed().isEmpty()) {
        where << p + u"band = ?"_s;
        b.push_back(sale ? f.group.trimmed() : f.group);
    }
    const QString pattern = f.pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) {
        where << p + u"number LIKE ?"_s;
        b.push_back(pattern);
    }
    if (!f.mix.trimmed().isEmpty()) {
        where << p + u"number IN (SELECT m.part FROM stock_part_mix m WHERE m.serial = ? AND m.company = ?)"_s;
        b.push_back(f.mix.trimmed().toLongLong());
        b.push_back(company);
    }
}

}  // namespace

db::row_set price_list_rows(db::connection& c, int company, const price_list_filters& f) {
    const bool sale = f.twin == report_twin::sale;
    QStringList where{u"active = 1"_s, sale ? u"active_sale = 1"_s : u"active_kharid = 1"_s, u"company = ?"_s,
                      u"COALESCE(price, 0) + COALESCE(last_kharid, 0) + COALESCE(last_sale, 0) + "
                      u"COALESCE(max_kharid, 0) + COALESCE(max_sale, 0) <> 0"_s};
    db::binds b{company};
    add_item_filters(where, b, company, f, QString());
    return c.query(u"SELECT number, name, price, last_kharid, last_sale, max_kharid, max_sale FROM stock_part WHERE "_s +
                       where.join(u" AND "_s) + u" ORDER BY number"_s,
                   b);
}

namespace {

// The sold-line conditions of the fee control on invoice alias `s`, the company bound last.
QString fee_control_sold(const db::connection& c) {
    // On PostgreSQL the cancelled flag is tested as two comparisons: the planner cannot guess
    // COALESCE's share of the invoices, took them for a few hundred and looked up each one's lines
    // by its serial. SQLite reads the lines by the invoices either way, and COALESCE costs it less.
    return u"s.no_sanad = 1 AND s.final = 1 AND %1 AND s.company = ?"_s.arg(
        c.kind() == db::backend::postgres ? u"(s.batel = 0 OR s.batel IS NULL)"_s : u"COALESCE(s.batel, 0) = 0"_s);
}

// The company's yearly target of an item (of alias `t`): no centre, agent, manager, month or
// quarter.
QString fee_control_yearly(const QString& t) {
    return u"%1.no_sanad = 3 AND %1.company = ? AND %1.center = '' AND %1.person = '' AND"
           u" %1.collection = '' AND %1.month = '' AND %1.fasl = ''"_s.arg(t);
}

// The sold lines of the fee control: each line with its invoice, its item and the item's targets.
const QString fee_control_lines =
    u"sale_book_radif r JOIN sale_book s ON s.serial = r.serial AND s.no_sanad = r.no_sanad AND"
    u" s.company = r.company JOIN stock_part p ON p.number = r.part AND p.company = s.company"
    u" JOIN bojeh_stock t ON t.part = r.part"_s;

// PostgreSQL: the month `w.m` of each invoice `s` (none when its date lies in no month's days),
// joining the twelve months to the month part of its date. A month and day lie between 'mm/01'
// and 'mm/dd' exactly when they begin with 'mm/' (as both bounds do) and the rest lies between
// '01' and 'dd'.
QString fee_control_month_join(const QString& date) {
    QStringList windows;
    for (int m = 1; m <= 12; ++m) windows << u"('%1/', %2)"_s.arg(m, 2, 10, QLatin1Char('0')).arg(m);
    return u" LEFT JOIN (VALUES %1) w (prefix, m) ON w.prefix = SUBSTR(s.%2, 6, 3) AND SUBSTR(s.%2, 9, 2) >="
           u" '01' AND (SUBSTR(s.%2, 9, 2) <= '30' OR w.m <= 6 AND SUBSTR(s.%2, 9, 2) <= '31')"_s.arg(
               windows.join(u", "_s), date);
}

// The fee control as one statement: the lines' averages per month by AVG.
std::pair<QString, db::binds> fee_control_statement(const db::connection& c, int company, const price_list_filters& f) {
    const db::dialect& d = c.sql();
    const QString date = d.quote(u"date"_s);
    // The month of a line: the month and day of its invoice's date against the month's days
    // (31 in the first six months, 30 in the others, so that a leap Esfand's 30th counts).
    // The sold items with their months' averages, their conditions left as %1.
    QString sold_items;
    if (c.kind() == db::backend::postgres) {
        // PostgreSQL finds each invoice's month once and averages each item's lines per month,
        // one average a line: twelve averages each cutting every line's date apart twice took
        // most of the read.
        QStringList months;
        for (int m = 1; m <= 12; ++m)
            months << u"COALESCE(MAX(CASE WHEN g.m = %1 THEN g.average END), 0) AS month%1"_s.arg(m);
        sold_items =
            u"SELECT %1, g.part, g.name, g.fee FROM (SELECT r.part, p.name, t.fee, w.m, AVG(r.fee) AS average"_s.arg(
                months.join(u", "_s)) +
            u" FROM "_s + fee_control_lines + fee_control_month_join(date) +
            u" WHERE %1 GROUP BY r.part, p.name, t.fee, w.m) g GROUP BY g.part, g.name, g.fee"_s;
    } else {
        QStringList months;
        for (int m = 1; m <= 12; ++m)
            months << u"COALESCE(AVG(CASE WHEN SUBSTR(s.%1, 6, 5) >= '%2/01' AND SUBSTR(s.%1, 6, 5) <= '%2/%3' THEN"
                      u" r.fee END), 0) AS month%4"_s.arg(date)
                          .arg(m, 2, 10, QLatin1Char('0'))
                          .arg(m <= 6 ? 31 : 30)
                          .arg(m);
        sold_items = u"SELECT "_s + months.join(u", "_s) + u", r.part, p.name, t.fee FROM "_s + fee_control_lines +
                     u" WHERE %1 GROUP BY r.part, p.name, t.fee"_s;
    }
    QStringList zeros;
    for (int m = 1; m <= 12; ++m) zeros << u"0 AS month%1"_s.arg(m);
    const QString yearly = fee_control_yearly(u"t"_s);
    const QString sold = fee_control_sold(c);
    // The sold items are read only when the company has a yearly target at all: SQLite, which
    // knows no figures of an empty table, would otherwise step through every line of the year
    // before it looked for their targets. The test refers to no line, so it runs once, first.
    QStringList first{u"EXISTS (SELECT 1 FROM bojeh_stock y WHERE "_s + fee_control_yearly(u"y"_s) + u")"_s, yearly,
                      sold};
    db::binds b{company, company, company};
    add_item_filters(first, b, company, f, u"p."_s);
    QStringList second{yearly, u"NOT EXISTS (SELECT 1 FROM sale_book_radif r JOIN sale_book s ON s.serial = r.serial"
                               u" AND s.no_sanad = r.no_sanad AND s.company = r.company WHERE r.part = t.part AND "_s +
                                   sold + u")"_s};
    b.push_back(company);
    b.push_back(company);
    add_item_filters(second, b, company, f, u"p."_s);
    return {u"SELECT * FROM ("_s + sold_items.arg(first.join(u" AND "_s)) +
                u" UNION SELECT %1, t.part, p.name, t.fee FROM bojeh_stock t JOIN stock_part p ON p.number ="
                u" t.part AND p.company = t.company WHERE %2) u ORDER BY part"_s.arg(zeros.join(u", "_s),
                                                                                     second.join(u" AND "_s)),
            b};
}

db::row_set read_fee_control_statement(db::connection& c, int company, const price_list_filters& f) {
    const auto [sql, b] = fee_control_statement(c, company, f);
    // A year's lines, on several cores on PostgreSQL.
    std::optional<db::parallel_read> cores;
    if (c.kind() == db::backend::postgres) cores.emplace(c, db::year_workers, u"sale_book_radif"_s);
    return c.query(sql, b);
}

// The ranges of invoice serials the fee control reads at once on PostgreSQL.
constexpr int fee_control_ranges = 12;

// A decimal sum as the server writes it ("-12.50", "300"): its digits as a whole number of units
// of its last place, and its places. False for anything else, or more than 30 digits.
bool decimal_units(const QString& text, __int128& units, int& places) {
    const QByteArray t = text.toLatin1();
    int k = 0;
    const bool minus = !t.isEmpty() && t[0] == '-';
    if (minus) ++k;
    units = 0;
    places = -1;
    int digits = 0;
    for (; k < t.size(); ++k) {
        const char ch = t[k];
        if (ch == '.' && places < 0 && digits > 0) {
            places = 0;
            continue;
        }
        if (ch < '0' || ch > '9' || ++digits > 30) return false;
        units = units * 10 + (ch - '0');
        if (places >= 0) ++places;
    }
    if (digits == 0 || places == 0) return false;
    if (places < 0) places = 0;
    if (minus) units = -units;
    return true;
}

// 10^n for n up to 38.
__int128 power_of_ten(int n) {
    static const std::array<__int128, 39> powers = [] {
        std::array<__int128, 39> p{};
        p[0] = 1;
        for (size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
        return p;
    }();
    return powers[size_t(n)];
}

// The decimal digits of a number that is not negative (1 for 0).
int decimal_digits(__int128 v) {
    int n = 1;
    while (n < 39 && v >= power_of_ten(n)) ++n;
    return n;
}

// A month's average as PostgreSQL's AVG of a decimal or whole-number column gives it, and reading
// it gives: the exact sum (`units` of the sum's last place, `places` of them) over the count as
// its decimal division takes it, to at least 16 significant digits and never fewer places than
// the sum has, rounded half away from zero, then read as the double nearest that decimal. None
// when the division would need more digits than are held here.
std::optional<double> decimal_average(__int128 units, int places, qint64 count) {
    const __int128 u = units < 0 ? -units : units;
    // The weights and first digits in base 10000 of the sum and the count, as the server takes
    // them to choose the places of a quotient.
    int weight1 = 0, first1 = 0;
    if (u != 0) {
        const __int128 whole = u / power_of_ten(places), fraction = u % power_of_ten(places);
        if (whole > 0) {
            weight1 = (decimal_digits(whole) - 1) / 4;
            first1 = int(whole / power_of_ten(4 * weight1));
        } else {
            for (int k = 1;; ++k) {
                const __int128 group =
                    4 * k > places ? fraction * power_of_ten(4 * k - places) : fraction / power_of_ten(places - 4 * k);
                if (group % 10000 != 0) {
                    weight1 = -k;
                    first1 = int(group % 10000);
                    break;
                }
            }
        }
    }
    const int weight2 = (decimal_digits(count) - 1) / 4;
    const int first2 = int(count / power_of_ten(4 * weight2));
    int qweight = weight1 - weight2;
    if (first1 <= first2) --qweight;
    const int scale = std::min(std::max({16 - qweight * 4, places, 0}), 1000);
    if (decimal_digits(u) + (scale - places) > 36) return std::nullopt;
    const __int128 scaled = u * power_of_ten(scale - places);
    __int128 quotient = scaled / count;
    if (2 * (scaled % count) >= count) ++quotient;
    // Its text: the digits, the point before the last `scale` of them.
    std::string digits;
    if (quotient >= power_of_ten(18))
        digits = std::to_string(quint64(quotient / power_of_ten(18))) + std::string(18, '0');
    {
        const std::string low = std::to_string(quint64(quotient % power_of_ten(18)));
        if (digits.empty())
            digits = low;
        else
            digits.replace(digits.size() - low.size(), low.size(), low);
    }
    if (int(digits.size()) <= scale) digits.insert(0, size_t(scale + 1) - digits.size(), '0');
    std::string text = units < 0 && quotient != 0 ? "-" : "";
    text += digits.substr(0, digits.size() - size_t(scale));
    if (scale > 0) text += '.' + digits.substr(digits.size() - size_t(scale));
    bool ok = false;
    const double d = QByteArray::fromStdString(text).toDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

// The text of a code as a fixed-width column compares it: without its blanks at the end.
std::string code_key(const QVariant& v) {
    std::string t = v.toString().toStdString();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// The fee control on PostgreSQL with the year's invoices read in consecutive ranges of their
// serials, each on a connection of its own and in one snapshot: each range sums its lines' fees
// per item and month, and the sums and counts are added up here and divided as AVG divides them.
// The statement ran as one aggregate on the server's shared parallel workers, and took most of
// a second on one core when other sessions held them. Its rows, order and values only while
// each item's row is its own: a code listed twice (an item with two yearly targets or two rows),
// a fee of another type than a decimal or whole number, or a sum beyond the digits held here
// leave it to the statement (nothing is answered).
std::optional<db::row_set> fee_control_in_ranges(db::connection& c, int company, const price_list_filters& f) {
    const QString date = c.sql().quote(u"date"_s);
    const db::row_set span = c.query(
        u"SELECT MIN(s.serial), MAX(s.serial), (SELECT format_type(a.atttypid, NULL) FROM pg_attribute a WHERE"
        u" a.attrelid = to_regclass('sale_book_radif') AND a.attname = 'fee' AND NOT a.attisdropped) FROM"
        u" sale_book s WHERE s.final = 1 AND s.company = ? AND s.no_sanad = 1"_s,
        {company});
    static const QStringList averaged_types{u"numeric"_s, u"bigint"_s, u"integer"_s, u"smallint"_s};
    if (span.empty() || span.value_at(0, 0).isNull() || !averaged_types.contains(span.value_at(0, 2).toString()))
        return std::nullopt;
    const __int128 first = span.value_at(0, 0).toLongLong(), last = span.value_at(0, 1).toLongLong();
    const std::vector<qint64> bounds =
        db::serial_bounds(qint64(first), qint64(last), int(std::min<__int128>(fee_control_ranges, last - first + 1)));
    const size_t ranges = bounds.size() - 1;

    // Each range sums its lines per item code, target fee and month before it joins the items: the
    // sums of an item row are those of its code, as every line of the code joins it. The lines of
    // the range are paired with their targets first, and only theirs looked up among the
    // invoices: the planner, which cannot tell that a range of lines and a range of invoices are
    // the same invoices, took their join for a tenth of its size, merged the two and met each
    // invoice once per line. OFFSET 0 keeps the pairing a step of its own.
    const QString sums =
        u"SELECT r.part, r.target AS fee, w.m, SUM(r.fee) AS total, COUNT(r.fee) AS n FROM (SELECT r.serial,"
        u" r.no_sanad, r.company, r.part, r.fee, t.fee AS target FROM sale_book_radif r JOIN bojeh_stock t ON"
        u" t.part = r.part WHERE "_s +
        fee_control_yearly(u"t"_s) +
        u"%1 OFFSET 0) r JOIN sale_book s ON s.serial = r.serial AND s.no_sanad ="
        u" r.no_sanad AND s.company = r.company"_s +
        fee_control_month_join(date) + u" WHERE "_s + fee_control_sold(c) + u"%2 GROUP BY r.part, r.target, w.m"_s;
    QStringList items_where;
    db::binds items_values{company};
    add_item_filters(items_where, items_values, company, f, u"p."_s);
    const QString items = u") g JOIN stock_part p ON p.number = g.part AND p.company = ?"_s +
                          (items_where.isEmpty() ? QString() : u" WHERE "_s + items_where.join(u" AND "_s)) +
                          u" GROUP BY g.part, p.name, g.fee, g.m"_s;
    // The items with a yearly target, of which those with no sold line are listed with every month 0.
    QStringList targets_where{fee_control_yearly(u"t"_s)};
    db::binds targets_values{company};
    add_item_filters(targets_where, targets_values, company, f, u"p."_s);
    std::vector<db::reads> lists;
    lists.push_back(
        {{u"SELECT t.part, p.name, t.fee FROM bojeh_stock t JOIN stock_part p ON p.number = t.part AND"
          u" p.company = t.company WHERE "_s +
              targets_where.join(u" AND "_s),
          targets_values}});
    for (size_t k = 0; k < ranges; ++k) {
        // The range bounds the lines as well as their invoices: the server reads both by serial.
        db::binds values{company, bounds[k], bounds[k + 1], company, bounds[k], bounds[k + 1]};
        values.insert(values.end(), items_values.begin(), items_values.end());
        const QString range = u" AND %1.serial > ? AND %1.serial <= ?"_s;
        db::reads read{{u"SELECT g.part, p.name, g.fee, g.m, CAST(SUM(g.total) AS text), SUM(g.n) FROM ("_s +
                            sums.arg(range.arg(u"r"_s), range.arg(u"s"_s)) + items,
                        std::move(values)}};
        if (k == 0)
            lists.front().push_back(std::move(read.front()));
        else
            lists.push_back(std::move(read));
    }
    std::vector<db::row_set> read = db::query_beside(c, lists);

    struct month_sum {
        __int128 units = 0;
        int places = 0;
        qint64 count = 0;
    };
    struct sold_item {
        QVariant part, name, fee;
        std::array<month_sum, 12> months{};
    };
    std::unordered_map<std::string, size_t> by_code;
    std::vector<sold_item> sold;
    for (size_t n = 1; n < read.size(); ++n) {
        const db::row_set& rows = read[n];
        for (int i = 0; i < rows.record_count(); ++i) {
            const QVector<QVariant>& r = rows.row_at(i);
            if (r[0].isNull()) return std::nullopt;
            const auto [at, added] = by_code.emplace(code_key(r[0]), sold.size());
            if (added) {
                sold.push_back({r[0], r[1], r[2], {}});
            } else {
                // One item, one row: its code, name and fee the same in every range.
                const sold_item& item = sold[at->second];
                if (item.part != r[0] || item.name != r[1] || item.fee != r[2] ||
                    item.name.metaType() != r[1].metaType() || item.fee.metaType() != r[2].metaType())
                    return std::nullopt;
            }
            if (r[3].isNull() || r[4].isNull()) continue;  // no month, or no fee
            const int m = r[3].toInt();
            if (m < 1 || m > 12) return std::nullopt;
            __int128 units = 0;
            int places = 0;
            if (!decimal_units(r[4].toString(), units, places)) return std::nullopt;
            month_sum& to = sold[at->second].months[size_t(m - 1)];
            // The sum keeps the most places any of its terms has, as the server's does.
            if (places > to.places) {
                if (decimal_digits(to.units < 0 ? -to.units : to.units) + places - to.places > 32) return std::nullopt;
                to.units *= power_of_ten(places - to.places);
                to.places = places;
            } else if (places < to.places) {
                if (decimal_digits(units < 0 ? -units : units) + to.places - places > 32) return std::nullopt;
                units *= power_of_ten(to.places - places);
            }
            to.units += units;
            if ((to.units < 0 ? -to.units : to.units) >= power_of_ten(33)) return std::nullopt;
            to.count += r[5].toLongLong();
        }
    }
    std::vector<std::pair<std::string, QVector<QVariant>>> rows;
    rows.reserve(sold.size() + size_t(read[0].record_count()));
    for (const sold_item& item : sold) {
        QVector<QVariant> row;
        row.reserve(15);
        for (const month_sum& m : item.months) {
            if (m.count == 0) {
                row << QVariant(0.0);
                continue;
            }
            const std::optional<double> average = decimal_average(m.units, m.places, m.count);
            if (!average) return std::nullopt;
            row << QVariant(*average);
        }
        row << item.part << item.name << item.fee;
        rows.emplace_back(code_key(item.part), std::move(row));
    }
    // The targets of items never sold: the lines of such an item's code are none, whatever item row
    // they would join.
    const db::row_set& targets = read[0];
    for (int i = 0; i < targets.record_count(); ++i) {
        const QVector<QVariant>& t = targets.row_at(i);
        if (t[0].isNull()) return std::nullopt;
        std::string key = code_key(t[0]);
        if (by_code.count(key)) continue;
        QVector<QVariant> row(12, QVariant(0.0));
        row << t[0] << t[1] << t[2];
        rows.emplace_back(std::move(key), std::move(row));
    }
    // By code as the server orders fixed-width texts of the "C" collation: byte by byte, the blanks
    // at the end left out. Two rows of one code would follow each other in no set order.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].first == rows[i - 1].first) return std::nullopt;
    QStringList columns;
    for (int m = 1; m <= 12; ++m) columns << u"month%1"_s.arg(m);
    columns << u"part"_s << u"name"_s << u"fee"_s;
    std::vector<QVector<QVariant>> out;
    out.reserve(rows.size());
    for (auto& r : rows) out.push_back(std::move(r.second));
    db::row_set result(columns, std::move(out));
    const auto [sql, values] = fee_control_statement(c, company, f);
    result.remember_source(&c, sql, values);
    return result;
}

// A fee as a whole number: stored as one, or a text of at most 15 digits with an optional minus
// and no fraction but zeros. Anything else (a fraction, a text that is no plain number) is not.
bool whole_fee(const db::streamed_row& r, int i, qint64& out) {
    if (r.whole_number(i, out)) return true;
    std::string_view t = r.text(i);
    const bool minus = !t.empty() && t.front() == '-';
    if (minus) t.remove_prefix(1);
    const size_t point = t.find('.');
    const std::string_view digits = t.substr(0, point);
    if (digits.empty() || digits.size() > 15) return false;
    if (point != std::string_view::npos) {
        const std::string_view fraction = t.substr(point + 1);
        if (fraction.empty() || fraction.find_first_not_of('0') != std::string_view::npos) return false;
    }
    qint64 v = 0;
    for (const char ch : digits) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    out = minus ? -v : v;
    return true;
}

// What the lines of one item gave each month: the sum of its fees, the sum of their sizes (which
// bounds every sum on the way to the total, in whatever order the lines come) and their count.
struct month_fees {
    __int128 sum = 0, size = 0;
    qint64 count = 0;
};
struct item_fees {
    bool sold = false;
    std::array<month_fees, 12> months{};
};

// Below 2^53 a double holds every whole number, so a sum of whole fees that stays below it is
// exact whatever the order of its terms.
constexpr __int128 exact_doubles = __int128(1) << 53;

// The fee control on SQLite with the year's lines read in parts at once: each item's fees summed
// exactly per month, each average the exact sum over the count as SQLite's AVG makes it (the sum
// as a double over the count as a double). That is the statement's result only while every
// averaged fee is a whole number and each month's sizes stay below 2^53, and while each target
// lists its item once; otherwise (nothing when it does not hold) the statement is read.
std::optional<db::row_set> fee_control_in_parts(db::connection& c, int company, const price_list_filters& f) {
    // The yearly targets with their items, in the statement's order.
    QStringList where{fee_control_yearly(u"t"_s)};
    db::binds b{company};
    add_item_filters(where, b, company, f, u"p."_s);
    db::row_set targets = c.query(
        u"SELECT t.part, p.name, t.fee FROM bojeh_stock t JOIN stock_part p ON p.number ="
        u" t.part AND p.company = t.company WHERE "_s +
            where.join(u" AND "_s) + u" ORDER BY t.part"_s,
        b);
    if (targets.empty()) return std::nullopt;
    std::unordered_map<std::string, int> index;
    for (int i = 0; i < targets.record_count(); ++i) {
        const QVariant part = targets.value_at(i, 0);
        // A target of no code joins no line; two rows of one item group the lines by name and fee.
        if (part.isNull() || !index.emplace(part.toString().toStdString(), i).second) return std::nullopt;
    }
    std::array<std::pair<std::string, std::string>, 12> windows;
    for (int m = 1; m <= 12; ++m) {
        const std::string mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')).toStdString();
        windows[size_t(m - 1)] = {mm + "/01", mm + (m <= 6 ? "/31" : "/30")};
    }
    std::vector<std::vector<item_fees>> parts(size_t(db::year_slices),
                                              std::vector<item_fees>(size_t(targets.record_count())));
    std::vector<char> fractions(size_t(db::year_slices), 0);
    db::each_row_in_slices(
        c,
        u"SELECT r.part, SUBSTR(s.%1, 6, 5), r.fee FROM sale_book s CROSS JOIN sale_book_radif r WHERE s.serial ="
        u" r.serial AND s.no_sanad = r.no_sanad AND s.company = r.company AND "_s.arg(c.sql().quote(u"date"_s)) +
            fee_control_sold(c),
        {company}, u"sale_book"_s, u"s.rowid"_s,
        [&](int slice, const db::streamed_row& r) {
            if (r.is_null(0)) return;
            const auto found = index.find(std::string(r.text(0)));
            if (found == index.end()) return;
            item_fees& item = parts[size_t(slice)][size_t(found->second)];
            item.sold = true;
            if (r.is_null(1) || r.is_null(2)) return;
            const std::string_view day = r.text(1);
            for (size_t m = 0; m < windows.size(); ++m) {
                if (day < windows[m].first || day > windows[m].second) continue;
                qint64 fee = 0;
                if (!whole_fee(r, 2, fee)) {
                    fractions[size_t(slice)] = 1;
                    return;
                }
                month_fees& to = item.months[m];
                to.sum += fee;
                to.size += fee < 0 ? -__int128(fee) : __int128(fee);
                ++to.count;
                return;
            }
        },
        db::year_slices);
    for (const char fraction : fractions)
        if (fraction) return std::nullopt;
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(targets.record_count()));
    for (int i = 0; i < targets.record_count(); ++i) {
        item_fees all = parts[0][size_t(i)];
        for (size_t k = 1; k < parts.size(); ++k) {
            const item_fees& one = parts[k][size_t(i)];
            all.sold = all.sold || one.sold;
            for (size_t m = 0; m < 12; ++m) {
                all.months[m].sum += one.months[m].sum;
                all.months[m].size += one.months[m].size;
                all.months[m].count += one.months[m].count;
            }
        }
        QVector<QVariant> row;
        row.reserve(15);
        for (const month_fees& m : all.months) {
            if (m.size >= exact_doubles) return std::nullopt;
            // An item sold without a fee in the month, or not sold at all, shows the month as 0.
            if (!all.sold || m.count == 0)
                row << QVariant(qlonglong(0));
            else
                row << QVariant(double(qint64(m.sum)) / double(m.count));
        }
        row << targets.value_at(i, 0) << targets.value_at(i, 1) << targets.value_at(i, 2);
        rows.push_back(std::move(row));
    }
    QStringList columns;
    for (int m = 1; m <= 12; ++m) columns << u"month%1"_s.arg(m);
    columns << u"part"_s << u"name"_s << u"fee"_s;
    return db::row_set(columns, std::move(rows));
}

}  // namespace

db::row_set fee_control_rows(db::connection& c, int company, const price_list_filters& f) {
    // SQLite steps through the year's lines on one core, and its AVG adds them in the order it
    // reads them: the lines are read in parts at once where whole fees make the sums exact.
    if (c.kind() == db::backend::sqlite)
        if (std::optional<db::row_set> rows = fee_control_in_parts(c, company, f)) return std::move(*rows);
    // PostgreSQL reads the year's invoices in ranges at once, each on a connection of its own.
    if (c.kind() == db::backend::postgres)
        if (std::optional<db::row_set> rows = fee_control_in_ranges(c, company, f)) return std::move(*rows);
    return read_fee_control_statement(c, company, f);
}

namespace {

// A flag of invoice alias `s` that is not set: 0 or no value. PostgreSQL tests it as two
// comparisons: it cannot guess COALESCE's share of the invoices, took it for a handful and looked
// up each one's rows by its serial. SQLite reads the invoices by their index either way.
QString flag_unset(const db::connection& c, const QString& column) {
    return c.kind() == db::backend::postgres ? u"(%1 = 0 OR %1 IS NULL)"_s.arg(column)
                                             : u"COALESCE(%1, 0) = 0"_s.arg(column);
}

// The invoices of an item's list (aliases `sa`, `s`, `f` and `k`) as a FROM and WHERE with their
// values. An invoice whose person or warehouse is missing from its file stays in the list with an
// empty name, so that the list and its sum hold every invoice the item's total counts. The invoice's kind is bound beside the line's rather than joined to it, and the item is
// also compared untrimmed: PostgreSQL can then tell how many invoices of the kind, and how many
// lines of the item, there are, and walks the invoices by date for a first page.
std::pair<QString, db::binds> invoice_list_from(const db::connection& c, int company, const add_menu_period& p,
                                                const QString& item) {
    const db::dialect& d = c.sql();
    const int kind = kind_of(p.twin);
    const QString code = item.trimmed();
    db::binds b{company, kind, kind, code, code, p.from, p.to};
    QString stock;
    if (p.twin == report_twin::sale && !p.stock.trimmed().isEmpty()) {
        stock = u" AND s.stock = ?"_s;
        b.push_back(p.stock.trimmed());
    }
    return {u" FROM sale_sanad_add_menus sa"
            u" JOIN sale_book s ON s.serial = sa.factor AND s.company = sa.company"
            u" LEFT JOIN file_person f ON f.serial = s.person AND f.company = s.company"
            u" LEFT JOIN stock_stock k ON k.serial = s.stock AND k.company = s.company"
            u" WHERE sa.company = ? AND sa.no_sanad = ? AND s.no_sanad = ? AND (sa.serial = ? OR TRIM(sa.serial) = ?)"
            u" AND s.final = 1 AND %2 AND %3 AND s.%1 >= ? AND s.%1 <= ?%4"_s.arg(
                d.quote(u"date"_s), flag_unset(c, u"s.batel"_s), flag_unset(c, u"s.by_pass"_s), stock),
            b};
}

}  // namespace

db::row_set add_menu_totals(db::connection& c, int company, const add_menu_period& p) {
    const db::dialect& d = c.sql();
    const int kind = kind_of(p.twin);
    // Returned invoices count neither in the totals nor in the invoice list, so that a total is
    // always the sum of the invoices listed under it. The invoice's kind is bound as the line's is,
    // which lets PostgreSQL reckon how many lines join an invoice.
    return c.query(u"SELECT SUM(s.amount) AS amount, a.name, a.serial FROM sale_sanad_add_menus s"
                   u" JOIN sale_add_menus a ON a.serial = s.serial AND a.company = s.company"
                   u" JOIN sale_book sb ON sb.serial = s.factor AND sb.company = s.company"
                   u" WHERE s.company = ? AND s.no_sanad = ? AND sb.no_sanad = ? AND %2 AND sb.final = 1"
                   u" AND %3 AND sb.%1 >= ? AND sb.%1 <= ?"
                   u" GROUP BY a.name, a.serial ORDER BY a.serial"_s.arg(d.quote(u"date"_s), flag_unset(c, u"sb.by_pass"_s),
                                                                         flag_unset(c, u"sb.batel"_s)),
                   {company, kind, kind, p.from, p.to});
}

db::row_set add_menu_invoices(db::connection& c, int company, const add_menu_period& p, const QString& item) {
    return std::move(add_menu_invoices_after(c, company, p, item, db::row_set(), -1).lines);
}

add_menu_invoice_page add_menu_invoices_after(db::connection& c, int company, const add_menu_period& p,
                                              const QString& item, const db::row_set& read, int rows) {
    const db::dialect& d = c.sql();
    auto [from, b] = invoice_list_from(c, company, p, item);
    // The list goes on from the date and serial of the last invoice read, after the lines of that
    // invoice read already: the order below the two is every column's, so that the lines of one
    // invoice come in the same order on every read. A list ends within the period, so every line
    // has a date.
    qint64 skip = 0;
    const int n = read.record_count();
    const int date_at = read.column_index(u"date"_s), serial_at = read.column_index(u"serial"_s);
    if (n > 0 && date_at >= 0 && serial_at >= 0) {
        const QVariant date = read.value_at(n - 1, date_at), serial = read.value_at(n - 1, serial_at);
        while (skip < n && read.value_at(int(n - 1 - skip), date_at) == date &&
               read.value_at(int(n - 1 - skip), serial_at) == serial)
            ++skip;
        from += u" AND s.%1 >= ? AND (s.%1 > ? OR s.serial >= ?)"_s.arg(d.quote(u"date"_s));
        b.insert(b.end(), {date, date, serial});
    }
    b.push_back(rows < 0 ? std::numeric_limits<qint64>::max() : qint64(rows) + 1);
    b.push_back(skip);
    add_menu_invoice_page out;
    out.lines = c.query(
        u"SELECT sa.amount, s.factor, s.%1 AS date, s.serial, s.no_sanad,"
        u" TRIM(COALESCE(f.family, '') || ' ' || COALESCE(f.name, '') || ' ' || COALESCE(f.laghab, '')) AS person_name,"
        u" COALESCE(k.name, '') AS stock_name"_s.arg(d.quote(u"date"_s)) +
            from +
            u" ORDER BY s.%1, s.serial, sa.amount, s.factor, person_name, stock_name LIMIT ? OFFSET ?"_s.arg(
                d.quote(u"date"_s)),
        b);
    if (out.lines.keep_first(rows)) out.more = true;
    return out;
}

qint64 add_menu_invoices_sum(db::connection& c, int company, const add_menu_period& p, const QString& item) {
    // The database sums the amounts while each is a whole number, as the amounts of invoices are;
    // a list holding another value is summed as amount_sum sums it, rounding each.
    auto [from, b] = invoice_list_from(c, company, p, item);
    const db::row_set sum = c.query(
        u"SELECT SUM(sa.amount), SUM(CASE WHEN sa.amount = CAST(sa.amount AS bigint) THEN 0 ELSE 1 END)"_s + from, b);
    const QVariant others = sum.value_at(0, 1);
    if (others.isNull()) return 0;  // no invoice
    qint64 total = 0;
    if (others.toLongLong() == 0 &&
        core::detail::fixed_from_db(sum.value_at(0, 0), 0, core::rounding::half_even, total))
        return total;
    return amount_sum(add_menu_invoices(c, company, p, item));
}

qint64 amount_sum(const db::row_set& rows, const QString& column) {
    qint64 total = 0;
    for (int i = 0; i < rows.record_count(); ++i) {
        qint64 v = 0;
        core::detail::fixed_from_db(rows.value_at(i, column), 0, core::rounding::half_even, v);
        total += v;
    }
    return total;
}

QString exact_sum(const db::row_set& rows, const QString& column) {
    core::exact_total total;
    const int k = rows.column_index(column);
    for (int i = 0; k >= 0 && i < rows.record_count(); ++i) total.add(rows.value_at(i, k));
    return total.decimal_text();
}

}  // namespace salesmgmt
