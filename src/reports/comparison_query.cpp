#include "reports/comparison_query.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/core/exact_total.h"
#include "platform/db/parallel_read.h"
#include "platform/db/sliced_read.h"
#include "platform/db/streamed_row.h"
#include "reports/book_input.h"
#include "reports/line_sums.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString stored_names[12] = {u"فروردين"_s, u"ارديبهشت"_s, u"خرداد"_s, u"تير"_s,     u"مرداد"_s, u"شهريور"_s,
                                  u"مهر"_s,     u"آّبان"_s,     u"آذر"_s,   u"دي"_s,      u"بهمن"_s,  u"اسفند"_s};

// The kinds a month total counts: the side's invoices and, with returns, this year's returns.
QString kinds_clause(report_side side, bool with_returns) {
    const bool sale = side == report_side::sale;
    if (!with_returns) return sale ? u"s.no_sanad = 1"_s : u"s.no_sanad = 2"_s;
    return sale ? u"s.no_sanad IN (1, 7)"_s : u"s.no_sanad IN (2, 8)"_s;
}


// One sum of the grouped read: the key's code and name as read, the month (0 for a line of no
// month or an unreadable one) and the figures.
struct month_sum {
    QString code, name;
    int month = 0;
    core::exact_total quantity, amount;
};

// SQLite: the rows of the grouped read (k, name, m, quantity, amount) summed here while the lines
// are stepped through, the items, centres and buyers looked up once per key (see the turnover).
std::vector<month_sum> summed_month_lines(db::connection& c, int company, month_key key, bool net, const QString& line_where,
                               const db::binds& line_values, const QString& item_where,
                               const db::binds& item_values) {
    const db::dialect& d = c.sql();
    const QString name = d.quote(u"name"_s);
    auto text = [](const QString& e) { return u"TRIM(COALESCE(%1, ''))"_s.arg(e); };
    const bool item_level = key == month_key::part;
    db::binds iv{company};
    iv.insert(iv.end(), item_values.begin(), item_values.end());
    const line_lookup items = read_line_lookup(
        c, u"SELECT p.number, p.%1 FROM stock_part p WHERE p.company = ? AND %2"_s.arg(name, item_where), iv);
    line_lookup named;
    QString header;
    if (key == month_key::center) {
        header = u"s.center"_s;
        named = read_line_lookup(
            c, u"SELECT cn.center_code, %1 FROM center cn WHERE cn.company = ?"_s.arg(text(u"cn.center_name"_s)),
            {company});
    }
    if (key == month_key::person) {
        header = u"s.person"_s;
        named = read_line_lookup(c,
                                 u"SELECT f.serial, TRIM(%1 || ' ' || %2 || ' ' || %3) FROM file_person f WHERE "
                                 "f.company = ?"_s.arg(text(u"f.family"_s), text(u"f."_s + name), text(u"f.laghab"_s)),
                                 {company});
    }
    struct sums {
        std::string code, month;
        bool dated = false;
        __int128 quantity = 0, amount = 0;
    };
    struct summed {
        std::unordered_map<std::string, sums> by_key;
        std::string k;
    };
    // The year's invoices in parts at once, each part summed on its own and the parts added.
    std::vector<summed> parts(db::read_slices);
    db::each_row_in_slices(
        c,
        u"SELECT sr.part, sr.%1, sr.quantity, sr.amount, sr.sum_takhfif_row%2 FROM sale_book s CROSS JOIN "
        "sale_book_radif sr WHERE sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company "
        "AND %3"_s.arg(d.quote(u"date"_s), header.isEmpty() ? QString() : u", "_s + header, line_where),
        line_values, u"sale_book"_s, u"s.rowid"_s, [&](int part_of, const db::streamed_row& r) {
            if (r.is_null(0)) return;
            summed& mine = parts[size_t(part_of)];
            const std::string_view part = r.text(0);
            const auto item = items.find(std::string(part));
            if (item == items.end()) return;
            const std::string_view code = item_level ? part : r.text(5);
            // SUBSTR(date, 6, 2): the month of a date written as digits.
            const bool dated = !r.is_null(1);
            const std::string_view month =
                dated ? r.text(1).substr(std::min<size_t>(5, r.text(1).size()), 2) : std::string_view();
            std::string& k = mine.k;
            k.assign(code);
            k += '\0';
            k += dated ? '1' : '0';
            k.append(month);
            auto [it, fresh] = mine.by_key.try_emplace(k);
            if (fresh) it->second = {std::string(code), std::string(month), dated, 0, 0};
            const auto times = item_level ? 1 : qsizetype(item->second.size());
            __int128 v = 0;
            if (r.units(2, v)) it->second.quantity += v * times;
            if (r.units(3, v)) {
                __int128 cut = 0;
                if (net && r.units(4, cut)) v -= cut;
                it->second.amount += v * times;
            }
        });
    std::unordered_map<std::string, sums> by_key = std::move(parts[0].by_key);
    for (size_t n = 1; n < parts.size(); ++n)
        for (auto& [key_text, t] : parts[n].by_key) {
            auto [it, fresh] = by_key.try_emplace(key_text, t);
            if (fresh) continue;
            it->second.quantity += t.quantity;
            it->second.amount += t.amount;
        }
    std::vector<month_sum> rows;
    rows.reserve(by_key.size());
    for (const auto& [unused, s] : by_key) {
        month_sum m;
        m.month = s.dated ? utf8_text(s.month).toInt() : 0;
        m.quantity.add_units(s.quantity);
        m.amount.add_units(s.amount);
        if (item_level) {
            m.code = utf8_text(s.code);
            for (const auto& item : items.at(s.code)) {
                m.name = utf8_text(item[0]);
                rows.push_back(m);
            }
            continue;
        }
        // A document whose centre or buyer has no row is not counted.
        const auto found = named.find(s.code);
        if (found == named.end()) continue;
        m.code = utf8_text(trim_blanks(s.code));
        for (const auto& n : found->second) {
            m.name = utf8_text(n[0]);
            rows.push_back(m);
        }
    }
    return rows;
}

}  // namespace

QString stored_month_name(int month) { return month >= 1 && month <= 12 ? stored_names[month - 1] : QString(); }

QString grid_month_name(int month) {
    if (month == 8) return u"آبان"_s;
    if (month == 1) return u"فروردين "_s;
    return stored_month_name(month);
}

month_totals scale_month_final(db::connection& c, int company, report_side side, bool with_returns) {
    const db::dialect& d = c.sql();
    const QString month = u"SUBSTR(s.%1, 6, 2)"_s.arg(d.quote(u"date"_s));
    const QString where = u"s.company = ? AND s.final = 1 AND (s.batel = 0 OR s.batel IS NULL) AND "_s +
                          kinds_clause(side, with_returns);
    // Header totals and line totals in two grouped reads, so that no header total is counted
    // once per line.
    const db::row_set headers = c.query(
        u"SELECT %1 AS m, SUM(s.sum_amount_f) AS f_amount FROM sale_book s WHERE %2 GROUP BY %1"_s.arg(month, where),
        {company});
    const db::row_set lines = c.query(
        u"SELECT %1 AS m, SUM(sr.amount) AS amount FROM sale_book s CROSS JOIN sale_book_radif sr "
        "WHERE sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company AND %2 GROUP BY %1"_s.arg(
            month, where),
        {company});
    core::exact_total f[12], a[12];
    for (int i = 0; i < headers.record_count(); ++i) {
        const int m = headers.value_at(i, 0).toString().toInt();
        if (m >= 1 && m <= 12) f[m - 1].add(headers.value_at(i, 1));
    }
    for (int i = 0; i < lines.record_count(); ++i) {
        const int m = lines.value_at(i, 0).toString().toInt();
        if (m >= 1 && m <= 12) a[m - 1].add(lines.value_at(i, 1));
    }
    month_totals out;
    for (int m = 0; m < 12; ++m) {
        out.f_amount[size_t(m)] = f[m].decimal_text();
        out.amount[size_t(m)] = a[m].decimal_text();
    }
    return out;
}

db::row_set scale_month_by_item(db::connection& c, int company, const month_filters& f) {
    return scale_month_rows(c, company, f, month_key::part);
}

db::row_set scale_month_rows(db::connection& c, int company, const month_filters& f, month_key key) {
    using op = report_filter::op;
    const db::dialect& d = c.sql();
    const bool sale = f.side == report_side::sale;
    auto text = [](const QString& e) { return u"TRIM(COALESCE(%1, ''))"_s.arg(e); };
    const QString month = u"SUBSTR(sr.%1, 6, 2)"_s.arg(d.quote(u"date"_s));
    const QString amount = f.with_takhfif ? u"(sr.amount - COALESCE(sr.sum_takhfif_row, 0))"_s : u"sr.amount"_s;
    report_filter where({u"p.tabag"_s, u"p.band"_s, u"sr.part"_s, u"sr.center"_s, u"sr.projeh"_s});
    // The cancellation mark without COALESCE, which PostgreSQL cannot estimate (see the turnover).
    where.add_fixed(u"s.company = ? AND s.no_sanad IN (?, ?) AND s.final = 1 AND (s.batel = 0 OR s.batel IS NULL)"_s,
                    {company, sale ? 1 : 2, sale ? 7 : 8});
    // Per item, the lines are summed per item and month first and each item is looked up once,
    // with the item's own filters; per centre or buyer each line's item is looked up.
    const bool item_level = key == month_key::part;
    // SQLite: the lines are summed here (see summed_month_lines), the items filtered on their own.
    const bool summed_here = c.kind() == db::backend::sqlite;
    report_filter item_filter({u"p.tabag"_s, u"p.band"_s});
    report_filter& on_item = item_level || summed_here ? item_filter : where;
    if (!f.tabag.trimmed().isEmpty()) on_item.add(u"p.tabag"_s, op::eq, sale ? f.tabag.trimmed() : f.tabag);
    if (!f.group.trimmed().isEmpty()) on_item.add(u"p.band"_s, op::eq, sale ? f.group.trimmed() : f.group);
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) where.add(u"sr.part"_s, op::like, pattern);
    if (!f.mix.trimmed().isEmpty())
        where.add_fixed(u"sr.part IN (SELECT m.part FROM stock_part_mix m WHERE m.serial = ? AND m.company = ?)"_s,
                        {f.mix.trimmed().toLongLong(), company});
    // SQLite keeps the widened line quantity (and money) as decimal text; it is compared as a number.
    if (f.only_returns)
        where.add_fixed(u"CAST(sr.quantity AS NUMERIC) < 0"_s);
    else if (!f.with_returns)
        where.add_fixed(u"CAST(sr.quantity AS NUMERIC) > 0"_s);
    if (!f.center.trimmed().isEmpty()) where.add(u"sr.center"_s, op::eq, f.center.trimmed());
    if (!f.projeh.trimmed().isEmpty()) where.add(u"sr.projeh"_s, op::eq, f.projeh.trimmed());
    if (!f.center_group.trimmed().isEmpty())
        where.add_fixed(u"sr.center IN (SELECT g.center FROM center_collection g WHERE g.serial = ? AND g.company = ?)"_s,
                        {f.center_group.trimmed().toLongLong(), company});
    if (!f.projeh_group.trimmed().isEmpty())
        where.add_fixed(u"sr.projeh IN (SELECT g.projeh FROM projeh_collection g WHERE g.serial = ? AND g.company = ?)"_s,
                        {f.projeh_group.trimmed().toLongLong(), company});
    // One sum per key and month; the twelve months are laid side by side here.
    const QString name = d.quote(u"name"_s);
    // Per centre or buyer: the invoice's code, and the join of its row to the grouped lines `x`.
    QString name_sql, code, join;
    switch (key) {
    case month_key::part:
        name_sql = u"p."_s + name;
        break;
    case month_key::center:
        code = u"s.center"_s;
        name_sql = text(u"cn.center_name"_s);
        join = u" JOIN center cn ON cn.company = x.c AND cn.center_code = x.code"_s;
        break;
    case month_key::person:
        code = u"s.person"_s;
        name_sql = u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(text(u"f.family"_s), text(u"f."_s + name),
                                                              text(u"f.laghab"_s));
        join = u" JOIN file_person f ON f.company = x.c AND f.serial = x.code"_s;
        break;
    }
    std::vector<month_sum> sums;
    db::row_set raw;
    if (summed_here) {
        sums = summed_month_lines(c, company, key, f.with_takhfif, where.where(d), where.values(), item_filter.where(d),
                                 item_filter.values());
    } else if (item_level) {
        db::binds values = where.values();
        values.push_back(company);
        values.insert(values.end(), item_filter.values().begin(), item_filter.values().end());
        // A year's lines grouped per item and month, on several cores. The rows are ordered here
        // afterwards.
        db::parallel_read cores(c);
        raw = c.query(
            u"SELECT x.k AS k, %1 AS name, x.m AS m, x.quantity AS quantity, x.amount AS amount FROM ("
            "SELECT sr.part AS k, %2 AS m, SUM(sr.quantity) AS quantity, SUM(%3) AS amount "
            "FROM sale_book s CROSS JOIN sale_book_radif sr WHERE sr.serial = s.serial AND sr.no_sanad = s.no_sanad "
            "AND sr.company = s.company AND %4 GROUP BY sr.part, %2) x "
            "JOIN stock_part p ON p.company = ? AND p.number = x.k WHERE %5"_s.arg(name_sql, month, amount,
                                                                              where.where(d), item_filter.where(d)),
            values);
    } else {
        // The lines are summed per stored code and month first and each centre or buyer is
        // joined once per sum, not once per line; the sums of codes that trim alike are added
        // together here below, as the items' are (grouping them again on the server sorted the
        // year's seventy thousand sums by their names first). A year's lines, on several cores;
        // the rows are ordered here afterwards.
        db::parallel_read cores(c);
        raw = c.query(
            u"SELECT %1 AS k, %2 AS name, x.m AS m, x.quantity AS quantity, x.amount AS amount FROM ("
            "SELECT s.company AS c, %3 AS code, %4 AS m, SUM(sr.quantity) AS quantity, SUM(%5) AS amount "
            "FROM sale_book s CROSS JOIN sale_book_radif sr JOIN stock_part p ON p.company = sr.company AND "
            "p.number = sr.part WHERE sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company "
            "AND %6 GROUP BY s.company, %3, %4) x%7"_s.arg(text(u"x.code"_s), name_sql, code, month, amount,
                                                        where.where(d), join),
            where.values());
    }
    struct item {
        QString code, name;
        core::exact_total quantity[13], amount[13];  // [0]: the year; lines of no month count there only
        QString read_name;  // the name as read last, before trimming
    };
    // A year of ten thousand items gives a hundred thousand item and month sums: each is found
    // by hashing its code as read (the code is trimmed once per code, not once per sum), and
    // each figure is read once.
    std::vector<item> items;
    QHash<QString, int> by_code, by_read_code;
    auto add = [&](const QString& read_code, const QString& read_name, int m, const core::exact_total& quantity,
                   const core::exact_total& amount) {
        auto place = by_read_code.constFind(read_code);
        if (place == by_read_code.cend()) {
            const QString code = read_code.trimmed();
            auto found = by_code.constFind(code);
            if (found == by_code.cend()) {
                found = by_code.insert(code, int(items.size()));
                items.push_back({code, {}, {}, {}, {}});
            }
            place = by_read_code.insert(read_code, *found);
        }
        item& it = items[size_t(*place)];
        if (it.read_name.isNull() || read_name != it.read_name) {
            it.read_name = read_name;
            it.name = read_name.trimmed();
        }
        it.quantity[0] += quantity;
        it.amount[0] += amount;
        if (m >= 1 && m <= 12) {
            it.quantity[m] += quantity;
            it.amount[m] += amount;
        }
    };
    if (summed_here) {
        for (const month_sum& r : sums) add(r.code, r.name, r.month, r.quantity, r.amount);
        sums = {};
    } else {
        for (int i = 0; i < raw.record_count(); ++i) {
            const QVector<QVariant>& r = raw.row_at(i);
            core::exact_total quantity, amount;
            quantity.add(r[3]);
            amount.add(r[4]);
            add(r[0].toString(), r[1].toString(), r[2].toString().toInt(), quantity, amount);
        }
        raw = {};
    }
    // Centres and buyers by code; items by name, then code, below. (The items are large: their
    // places are sorted, not the items.)
    std::vector<int> by_place(items.size());
    for (size_t k = 0; k < items.size(); ++k) by_place[k] = int(k);
    std::sort(by_place.begin(), by_place.end(), [&](int x, int y) { return items[size_t(x)].code < items[size_t(y)].code; });
    QStringList columns;
    if (key == month_key::person) {
        // The buyers' amounts alone.
        for (int m = 1; m <= 12; ++m) columns << u"month%1"_s.arg(m);
        columns << u"sum_end"_s << u"person"_s << u"person_name"_s;
    } else {
        for (int m = 1; m <= 12; ++m) columns << u"month%1"_s.arg(m);
        columns << u"sum_end"_s;
        for (int m = 1; m <= 12; ++m) columns << u"month%1_1"_s.arg(m);
        columns << u"sum_end_1"_s;
        columns << (key == month_key::part ? QStringList{u"part"_s, u"name"_s} : QStringList{u"center"_s, u"center_name"_s});
    }
    const QString zero = u"0"_s;
    auto shown = [&](const core::exact_total& t) { return t.is_zero() ? zero : absolute_text(t.decimal_text()); };
    std::vector<std::pair<QString, QVector<QVariant>>> rows;
    rows.reserve(items.size());
    for (const int place : by_place) {
        const item& it = items[size_t(place)];
        QVector<QVariant> row;
        row.reserve(columns.size());
        if (key != month_key::person) {
            for (int m = 1; m <= 12; ++m) row << shown(it.quantity[m]);
            row << shown(it.quantity[0]);
        }
        for (int m = 1; m <= 12; ++m) row << shown(it.amount[m]);
        row << shown(it.amount[0]) << it.code << it.name;
        rows.push_back({key == month_key::part ? it.name + QChar(0) + it.code : QString(), std::move(row)});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<QVector<QVariant>> out;
    out.reserve(rows.size());
    for (auto& r : rows) out.push_back(std::move(r.second));
    return db::row_set(columns, std::move(out));
}

const std::vector<buyer_attribute>& buyer_attributes() {
    static const std::vector<buyer_attribute> list = {
        {u"استان"_s, u"ostan"_s},    {u"شهر"_s, u"city"_s},       {u"ناحيه"_s, u"nahiyeh"_s},
        {u"منطقه"_s, u"mantageh"_s}, {u"طبقه بندي"_s, u"tabag"_s}, {u"نوع فعاليت"_s, u"faliat"_s},
        {u"بخش"_s, u"bakhsh"_s},     {u"ارتباط"_s, u"artabat"_s}, {u"شغل"_s, u"shoghol"_s}};
    return list;
}

namespace {

// The buyer column of an attribute entry; a text outside the list is refused.
QString attribute_column(const QString& caption) {
    for (const buyer_attribute& a : buyer_attributes())
        if (a.caption == caption.trimmed()) return a.column;
    throw std::invalid_argument("unknown buyer attribute");
}

// The counted documents of a period.
const QString period_documents =
    u"s.company = ? AND s.no_sanad IN (1, 7) AND s.final = 1 AND (s.batel = 0 OR s.batel IS NULL) AND s.%1 >= ? AND "
    "s.%1 <= ?"_s;

db::row_set exact_columns(const db::row_set& raw, const QStringList& figures) {
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(raw.record_count()));
    for (int i = 0; i < raw.record_count(); ++i) {
        QVector<QVariant> row = raw.row_at(i);
        for (int j = 0; j < row.size(); ++j) {
            if (figures.contains(raw.columns()[j])) {
                core::exact_total t;
                t.add(row[j]);
                row[j] = t.decimal_text();
            } else {
                row[j] = row[j].toString().trimmed();
            }
        }
        rows.push_back(std::move(row));
    }
    return db::row_set(raw.columns(), std::move(rows));
}

}  // namespace

db::row_set scale_by_attribute(db::connection& c, int company, const QString& from, const QString& to,
                               const QString& caption, bool with_returns) {
    const db::dialect& d = c.sql();
    const QString column = u"TRIM(COALESCE(f.%1, ''))"_s.arg(d.quote(attribute_column(caption)));
    const QString where = period_documents.arg(d.quote(u"date"_s)) + (with_returns ? QString() : u" AND s.sum_amount > 0"_s);
    const db::row_set raw = c.query(
        u"SELECT SUM(s.sum_amount) AS sum_amount, SUM(s.sum_amount_f) AS sum_amount_f, %1 AS city "
        "FROM sale_book s JOIN file_person f ON f.company = s.company AND f.serial = s.person "
        "WHERE %2 AND %1 <> '' GROUP BY %1 ORDER BY %1"_s.arg(column, where),
        {company, from, to});
    return exact_columns(raw, {u"sum_amount"_s, u"sum_amount_f"_s});
}

db::row_set scale_attribute_items(db::connection& c, int company, const QString& from, const QString& to,
                                  const QString& caption, const QString& value, bool with_returns) {
    const db::dialect& d = c.sql();
    const QString column = u"TRIM(COALESCE(f.%1, ''))"_s.arg(d.quote(attribute_column(caption)));
    const QString where = period_documents.arg(d.quote(u"date"_s)) + u" AND %1 = ?"_s.arg(column) +
                          (with_returns ? QString() : u" AND CAST(sr.quantity AS NUMERIC) > 0"_s);
    const QString name = d.quote(u"name"_s);
    const db::row_set raw = c.query(
        u"SELECT SUM(sr.quantity) AS quantity, SUM(sr.amount) AS amount, SUM(COALESCE(sr.sum_takhfif_row, 0)) AS "
        "takhfif, sr.part AS part, p.%1 AS part_name, p.unit AS unit "
        "FROM sale_book s CROSS JOIN sale_book_radif sr JOIN stock_part p ON p.company = sr.company AND "
        "p.number = sr.part JOIN file_person f ON f.company = s.company AND f.serial = s.person "
        "WHERE sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company AND %2 "
        "GROUP BY sr.part, p.%1, p.unit ORDER BY sr.part"_s.arg(name, where),
        {company, from, to, value.trimmed()});
    const db::row_set exact = exact_columns(raw, {u"quantity"_s, u"amount"_s, u"takhfif"_s});
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < exact.record_count(); ++i) {
        const QString quantity = exact.value_at(i, u"quantity"_s).toString();
        if (quantity == u"0"_s) continue;
        const QString amount = exact.value_at(i, u"amount"_s).toString();
        const QString fee = decimal_ratio(amount, quantity, 2);
        rows.push_back({quantity, amount, fee.isEmpty() ? u"0"_s : fee,
                        absolute_text(exact.value_at(i, u"takhfif"_s).toString()), exact.value_at(i, u"part"_s),
                        exact.value_at(i, u"part_name"_s), exact.value_at(i, u"unit"_s)});
    }
    return db::row_set({u"quantity"_s, u"amount"_s, u"fee"_s, u"takhfif"_s, u"part"_s, u"part_name"_s, u"unit"_s},
                       std::move(rows));
}

db::row_set scale_by_center(db::connection& c, int company, const QString& from, const QString& to,
                            bool with_returns) {
    const db::dialect& d = c.sql();
    const QString where = period_documents.arg(d.quote(u"date"_s)) + (with_returns ? QString() : u" AND s.sum_amount > 0"_s);
    const db::row_set raw = c.query(
        u"SELECT SUM(s.sum_amount) AS sum_amount, SUM(s.sum_amount_f) AS sum_amount_f, TRIM(s.center) AS center, "
        "TRIM(COALESCE(cn.center_name, '')) AS center_name FROM sale_book s JOIN center cn ON cn.company = s.company "
        "AND cn.center_code = s.center WHERE %1 GROUP BY TRIM(s.center), TRIM(COALESCE(cn.center_name, '')) "
        "ORDER BY TRIM(s.center)"_s.arg(where),
        {company, from, to});
    return exact_columns(raw, {u"sum_amount"_s, u"sum_amount_f"_s});
}

QStringList distinct_years(const QStringList& years) {
    std::set<int> seen;
    for (const QString& y : years) {
        const QString t = y.trimmed();
        bool ok = false;
        const int v = t.toInt(&ok);
        if (ok && v > 0 && v < 10000) seen.insert(v);
    }
    QStringList out;
    for (int y : seen) out << QString::number(y).rightJustified(4, u'0');
    return out;
}

QString years_not_read_text(const QStringList& failed) {
    return u"اطلاعات سال مالي %1 خوانده نشد؛ گزارش بدون آن تهيه شد"_s.arg(failed.join(u"، "_s));
}

std::unique_ptr<db::connection> open_year_read_only(const db::connection_params& server, int year) {
    db::connection_params p = server.for_year(year);
    p.create_if_missing = false;
    std::unique_ptr<db::connection> c = db::connection::open(p);
    // Nothing of a run writes, and nothing may: the other year stays as its users left it.
    if (p.kind == db::backend::sqlite)
        c->exec(u"PRAGMA query_only = ON"_s);
    else
        c->exec(u"SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"_s);
    return c;
}

year_comparison compare_years(db::connection& own, int own_year, const db::connection_params& server,
                              const QStringList& years, int company, report_side side, bool with_returns) {
    year_comparison out;
    // Rows keyed by month, then year.
    std::map<std::pair<int, int>, QVector<QVariant>> rows;
    for (const QString& text : distinct_years(years)) {
        const int year = text.toInt();
        month_totals t;
        try {
            if (year == own_year) {
                t = scale_month_final(own, company, side, with_returns);
            } else {
                std::unique_ptr<db::connection> other = open_year_read_only(server, year);
                t = scale_month_final(*other, company, side, with_returns);
            }
        } catch (const db::db_error&) {
            out.failed << text;
            continue;
        }
        for (int m = 1; m <= 12; ++m)
            rows[{m, year}] = {t.f_amount[size_t(m - 1)], t.amount[size_t(m - 1)], m, stored_month_name(m), text};
    }
    std::vector<QVector<QVariant>> ordered;
    for (auto& [key, row] : rows) ordered.push_back(std::move(row));
    out.rows = db::row_set({u"f_amount"_s, u"amount"_s, u"month"_s, u"month_name"_s, u"year"_s}, std::move(ordered));
    if (!out.failed.isEmpty())
        out.message = years_not_read_text(out.failed);
    return out;
}

}  // namespace reports
