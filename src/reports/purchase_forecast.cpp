#include "reports/purchase_forecast.h"

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "library/rights_guard.h"
#include "masterdata/base_data/list_fingerprint.h"
#include "platform/core/exact_total.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/parallel_read.h"
#include "platform/db/transaction.h"
#include "reports/book_input.h"
#include "reports/report_period.h"

#include <QHash>
#include <optional>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

constexpr int scale = 6;
constexpr __int128 unit = 1000000;

// A cell's number at six places; an empty or unreadable cell reads 0.
__int128 number_of(const QString& text) {
    __int128 v = 0;
    const QString t = text.trimmed();
    if (t.isEmpty() || !core::detail::parse_wide(t, scale, core::rounding::half_even, v, true)) return 0;
    return v;
}

// Whether a cell holds a number the forecast takes: empty, or digits with grouping commas and at
// most one decimal point.
bool readable(const QString& text) {
    QString t = text.trimmed();
    t.remove(u',');
    __int128 v = 0;
    return t.isEmpty() || (!t.contains(u'-') && core::detail::parse_wide(t, scale, core::rounding::half_even, v, true));
}

QString exact(const QVariant& v) {
    core::exact_total t;
    t.add(v);
    return t.decimal_text();
}

}  // namespace

db::row_set load_forecast(db::connection& c, int company) {
    const db::row_set raw = c.query(
        u"SELECT b.final, TRIM(COALESCE(b.projeh, '')) AS projeh, TRIM(COALESCE(b.center, '')) AS center, "
        "TRIM(b.part) AS part, b.quantity, b.fee, b.amount, TRIM(COALESCE(p.%1, '')) AS part_name FROM bojeh_stock b "
        "JOIN stock_part p ON p.company = b.company AND p.number = b.part WHERE b.company = ? AND b.no_sanad = 2"_s.arg(
            c.sql().quote(u"name"_s)),
        {company});
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < raw.record_count(); ++i)
        rows.push_back({raw.value_at(i, 0).toInt(), raw.text_at(i, 1), raw.text_at(i, 2),
                        raw.text_at(i, 3), exact(raw.value_at(i, 4)), exact(raw.value_at(i, 5)),
                        exact(raw.value_at(i, 6)), raw.text_at(i, 7)});
    return db::row_set({u"final"_s, u"projeh"_s, u"center"_s, u"part"_s, u"quantity"_s, u"fee"_s, u"amount"_s,
                        u"part_name"_s},
                       std::move(rows));
}

QString forecast_fingerprint(db::connection& c, int company) {
    return masterdata::base_data::rows_fingerprint(
        c, u"SELECT part, center, projeh, quantity, fee, amount FROM bojeh_stock WHERE company = ? AND no_sanad = 2"_s,
        {company});
}

std::optional<std::pair<int, QString>> first_unreadable_figure(const std::vector<forecast_line>& lines) {
    for (int i = 0; i < int(lines.size()); ++i) {
        const forecast_line& l = lines[size_t(i)];
        if (l.part.trimmed().isEmpty() || l.part_name.trimmed().isEmpty()) continue;
        for (const auto& [column, text] : {std::pair{u"quantity"_s, l.quantity}, std::pair{u"fee"_s, l.fee},
                                           std::pair{u"amount"_s, l.amount}})
            if (!readable(text)) return std::pair{i, column};
    }
    return std::nullopt;
}

std::optional<int> save_forecast(db::connection& c, int company, const rights_guard& rights,
                                 const std::vector<forecast_line>& lines, qint64 user_serial, const QString& user_name,
                                 const QString& seen) {
    rights.require(u"MENU_KHARID_UPDATEABLE"_s);
    // A figure that is not a number is refused, never stored as 0.
    if (const auto bad = first_unreadable_figure(lines)) throw refusal(invalid_number_text(), u"SSDBGrid1"_s);
    auto decimal = [](const QString& text) {
        return core::detail::format_fixed(number_of(text), scale, -1, false);
    };
    // An empty cell is stored as the empty text (a null text would bind as NULL).
    auto code = [](const QString& text) {
        const QString t = text.trimmed();
        return t.isEmpty() ? QStringLiteral("") : t;
    };
    db::transaction t(c);
    if (!seen.isEmpty() && forecast_fingerprint(c, company) != seen) return std::nullopt;
    c.exec(u"DELETE FROM bojeh_stock WHERE company = ? AND no_sanad = 2"_s, {company});
    int stored = 0;
    for (const forecast_line& l : lines) {
        if (l.part.trimmed().isEmpty() || l.part_name.trimmed().isEmpty()) continue;
        c.exec(u"INSERT INTO bojeh_stock (no_sanad, company, part, center, projeh, quantity, fee, amount, final, "
               "final_final) VALUES (2, ?, ?, ?, ?, ?, ?, ?, 0, 0)"_s,
               {company, code(l.part), code(l.center), code(l.projeh), decimal(l.quantity), decimal(l.fee),
                decimal(l.amount)});
        ++stored;
    }
    c.exec(u"INSERT INTO bojeh_carbar_control (%1, serial, %2, amal, attach, company) VALUES (?, ?, ?, ?, ?, ?)"_s.arg(
               c.sql().quote(u"datetime"_s), c.sql().quote(u"name"_s)),
           {server_now_jalali(c), user_serial, user_name, u"بروزآوري"_s, u" ثبت پيش بيني خريد "_s, company});
    t.commit();
    return stored;
}

QString forecast_amount(const QString& quantity, const QString& fee) {
    qint64 rials = 0;
    if (!core::detail::divide_rounded(number_of(quantity) * number_of(fee), unit * unit, core::rounding::half_even, rials))
        return u"0"_s;
    if (rials > 999999999999LL || rials < -999999999999LL) return u"0"_s;
    return QString::number(rials);
}

QString forecast_fee(const QString& amount, const QString& quantity) {
    const __int128 q = number_of(quantity);
    if (q == 0) return {};
    qint64 hundredths = 0;
    if (!core::detail::divide_rounded(number_of(amount) * 100, q, core::rounding::half_even, hundredths)) return u"0"_s;
    if (hundredths > 99999999999LL || hundredths < -99999999999LL) return u"0"_s;
    return core::detail::format_fixed(hundredths, 2, -1, false);
}

QString forecast_quantity_text(const QString& quantity) {
    if (quantity.trimmed().isEmpty()) return {};
    core::exact_total t;
    t.add_text(QString::fromLatin1(core::detail::format_fixed(number_of(quantity), scale, -1, false).toLatin1()));
    return t.format(0, 2, false);
}

db::row_set forecast_against_purchases(db::connection& c, int company, const forecast_control_filters& f) {
    const db::dialect& d = c.sql();
    // The item filters hold for both sides.
    QString items;
    db::binds item_values;
    if (!f.tabag.trimmed().isEmpty()) {
        items += u" AND TRIM(p.tabag) = ?"_s;
        item_values.push_back(f.tabag.trimmed());
    }
    if (!f.group.trimmed().isEmpty()) {
        items += u" AND TRIM(p.band) = ?"_s;
        item_values.push_back(f.group.trimmed());
    }
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) {
        items += u" AND p.number LIKE ?"_s;
        item_values.push_back(pattern);
    }
    auto code = [](const QString& v) { return v.trimmed().isEmpty() ? QStringLiteral("") : v.trimmed(); };
    // Forecast: the chosen centre's and project's lines, or the company-wide ones.
    db::binds fv = {company, code(f.center), code(f.projeh)};
    for (const QVariant& v : item_values) fv.push_back(v);
    const db::row_set forecast = c.query(
        u"SELECT TRIM(b.part) AS part, TRIM(COALESCE(p.%1, '')) AS name, SUM(b.quantity) AS f_quantity, "
        "SUM(b.amount) AS f_amount FROM bojeh_stock b JOIN stock_part p ON p.company = b.company AND p.number = b.part "
        "WHERE b.company = ? AND b.no_sanad = 2 AND TRIM(COALESCE(b.center, '')) = ? AND TRIM(COALESCE(b.projeh, '')) = ?%2 "
        "GROUP BY TRIM(b.part), TRIM(COALESCE(p.%1, '')) ORDER BY TRIM(b.part)"_s.arg(d.quote(u"name"_s), items),
        fv);
    // Purchases: every centre and project unless one is chosen.
    QString lines;
    db::binds pv = {company, f.date_to};
    if (!f.center.trimmed().isEmpty()) {
        lines += u" AND TRIM(sr.center) = ?"_s;
        pv.push_back(f.center.trimmed());
    }
    if (!f.projeh.trimmed().isEmpty()) {
        lines += u" AND TRIM(sr.projeh) = ?"_s;
        pv.push_back(f.projeh.trimmed());
    }
    for (const QVariant& v : item_values) pv.push_back(v);
    const QString bought_sql =
        u"SELECT TRIM(sr.part) AS part, SUM(sr.quantity) AS quantity, SUM(sr.amount) AS amount FROM sale_book s "
        "JOIN sale_book_radif sr ON sr.company = s.company AND sr.serial = s.serial AND sr.no_sanad = s.no_sanad "
        "JOIN stock_part p ON p.company = s.company AND p.number = sr.part WHERE s.company = ? AND s.no_sanad = 2 AND "
        "s.final = 1 AND (s.batel = 0 OR s.batel IS NULL) AND (s.by_pass = 0 OR s.by_pass IS NULL) AND s.%1 <= ?%2%3 "
        "GROUP BY TRIM(sr.part)"_s.arg(d.quote(u"date"_s), lines, items);
    // Only the forecast's items are listed: with no forecast no purchase is read (a company that
    // makes none would otherwise sum the year's purchase lines for nothing).
    const db::row_set bought = forecast.empty() ? db::row_set() : c.query(bought_sql, pv);
    QHash<QString, int> bought_row;
    for (int i = 0; i < bought.record_count(); ++i) bought_row.insert(bought.text_at(i, 0), i);
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < forecast.record_count(); ++i) {
        const QString part = forecast.text_at(i, 0);
        core::exact_total q, a, fq, fa, mq, ma;
        fq.add(forecast.value_at(i, 2));
        fa.add(forecast.value_at(i, 3));
        if (const auto it = bought_row.constFind(part); it != bought_row.cend()) {
            q.add(bought.value_at(*it, 1));
            a.add(bought.value_at(*it, 2));
        }
        // The remainders: forecast less bought.
        auto negated = [](const core::exact_total& t) {
            const QString v = t.decimal_text();
            return v.startsWith(u'-') ? v.mid(1) : v == u"0"_s ? v : u"-"_s + v;
        };
        mq += fq;
        ma += fa;
        mq.add_text(negated(q));
        ma.add_text(negated(a));
        rows.push_back({q.decimal_text(), a.decimal_text(), part, forecast.text_at(i, 1), fq.decimal_text(),
                        fa.decimal_text(), mq.decimal_text(), ma.decimal_text()});
    }
    return db::row_set({u"quantity"_s, u"amount"_s, u"part"_s, u"name"_s, u"f_quantity"_s, u"f_amount"_s,
                        u"mandeh_quantity"_s, u"mandeh_amount"_s},
                       std::move(rows));
}

db::row_set forecast_fees_by_month(db::connection& c, int company, const forecast_fee_filters& f) {
    const db::dialect& d = c.sql();
    QString items;
    db::binds values;
    if (!f.tabag.trimmed().isEmpty()) {
        items += u" AND TRIM(p.tabag) = ?"_s;
        values.push_back(f.tabag.trimmed());
    }
    if (!f.group.trimmed().isEmpty()) {
        items += u" AND TRIM(p.band) = ?"_s;
        values.push_back(f.group.trimmed());
    }
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) {
        items += u" AND p.number LIKE ?"_s;
        values.push_back(pattern);
    }
    if (f.mix != 0) {
        items += u" AND p.number IN (SELECT x.part FROM stock_part_mix x WHERE x.serial = ? AND x.company = ?)"_s;
        values.push_back(f.mix);
        values.push_back(company);
    }
    db::binds fv = {company};
    fv.insert(fv.end(), values.begin(), values.end());
    const db::row_set forecast = c.query(
        u"SELECT DISTINCT TRIM(b.part) AS part, TRIM(COALESCE(p.%1, '')) AS name, b.fee FROM bojeh_stock b "
        "JOIN stock_part p ON p.company = b.company AND p.number = b.part WHERE b.company = ? AND b.no_sanad = 2%2 "
        "ORDER BY TRIM(b.part), b.fee"_s.arg(d.quote(u"name"_s), items),
        fv);
    db::binds pv = {company};
    pv.insert(pv.end(), values.begin(), values.end());
    const QString lines_sql =
        u"SELECT TRIM(sr.part) AS part, s.%1 AS date, sr.fee FROM sale_book s JOIN sale_book_radif sr ON "
        "sr.company = s.company AND sr.serial = s.serial AND sr.no_sanad = s.no_sanad JOIN stock_part p ON "
        "p.company = s.company AND p.number = sr.part WHERE s.company = ? AND s.no_sanad = 2 AND s.final = 1 AND "
        "(s.batel = 0 OR s.batel IS NULL)%2"_s.arg(d.quote(u"date"_s), items);
    // Only the forecast's items are listed: with no forecast no purchase line is read.
    const db::row_set lines = forecast.empty() ? db::row_set() : c.query(lines_sql, pv);
    // Per item: the sum of the line fees of each month and of the year, and the count of the
    // year's lines.
    struct sums {
        core::exact_total month[13];
        int count = 0;
    };
    QHash<QString, sums> per_item;
    for (int i = 0; i < lines.record_count(); ++i) {
        sums& s = per_item[lines.text_at(i, 0)];
        const int m = jalali_month_of(lines.text_at(i, 1));
        s.month[0].add(lines.value_at(i, 2));
        ++s.count;
        if (m >= 1 && m <= 12) s.month[m].add(lines.value_at(i, 2));
    }
    auto average = [](const core::exact_total& sum, int count) {
        if (count == 0 || sum.is_zero()) return u"0"_s;
        const QString r = decimal_ratio(sum.decimal_text(), QString::number(count), 2);
        return r.isEmpty() ? u"0"_s : r;
    };
    QStringList names;
    for (int m = 1; m <= 12; ++m) names << u"month%1"_s.arg(m);
    names << u"sum_end"_s << u"part"_s << u"name"_s << u"fee"_s;
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < forecast.record_count(); ++i) {
        const QString part = forecast.text_at(i, 0);
        const sums s = per_item.value(part);
        QVector<QVariant> row;
        // A month's figure is its lines' fees over all the year's lines of the item, so that the
        // twelve add up to the year's average.
        for (int m = 1; m <= 12; ++m) row << average(s.month[m], s.count);
        row << average(s.month[0], s.count) << part << forecast.text_at(i, 1) << exact(forecast.value_at(i, 2));
        rows.push_back(row);
    }
    return db::row_set(names, std::move(rows));
}

}  // namespace reports

namespace reports {

db::row_set requests_against_purchases(db::connection& c, int company, const request_control_filters& f) {
    const QString date = c.sql().quote(u"date"_s), fin = c.sql().quote(u"final"_s);
    db::binds b{company, f.date1, f.date2};
    QString more;
    if (!f.person.trimmed().isEmpty()) {
        more += u" AND r.person = ?"_s;
        b.push_back(f.person.trimmed());
    }
    if (!f.vahead.trimmed().isEmpty()) {
        more += u" AND r.vahead = ?"_s;
        b.push_back(f.vahead.trimmed());
    }
    // Each request item once: a request naming an item on two lines asks their sum, and the lines
    // bought for it count once, whatever their date. Only lines naming one of the period's
    // requests are summed, found through the index of the lines naming a request (see the login
    // step's request index), which holds what is summed: the year's other lines are never read.
    // The requests are named there again rather than taken from the approved items, so that
    // PostgreSQL may read the lines and their invoices on several cores. A line bought for no
    // request names 0 and requests are numbered from 1; should a request of the period be
    // numbered 0 it claims those lines too, and then every line is read as before.
    // The items are matched by their trimmed code from a list made once: no index serves
    // TRIM(p.number), and SQLite read every item for each row.
    const QString requests = u"r.company = ? AND r.tayid = 1 AND r.%1 >= ? AND r.%1 <= ?%2"_s.arg(date, more);
    const bool request_zero =
        c.scalar(u"SELECT COUNT(*) FROM kharid_request r WHERE %1 AND r.serial = 0"_s.arg(requests), b).toLongLong() > 0;
    const QString approved =
        u"SELECT r.serial, TRIM(rr.part) AS part, SUM(rr.quantity_ok) AS quantity_ok FROM kharid_request r"
        " JOIN kharid_request_radif rr ON rr.serial = r.serial AND rr.company = r.company WHERE %1"
        " GROUP BY r.serial, TRIM(rr.part)"_s.arg(requests);
    const QString bought =
        u"SELECT l.request_number, TRIM(l.part) AS part, SUM(l.quantity) AS kharid FROM sale_book_radif l"
        " JOIN sale_book h ON h.serial = l.serial AND h.no_sanad = l.no_sanad AND h.company = l.company"
        " WHERE l.company = ? AND l.no_sanad = 2 AND h.%1 = 1 AND (h.batel = 0 OR h.batel IS NULL) AND (h.by_pass = 0 OR h.by_pass IS NULL)"
        "%3 AND l.request_number IN (SELECT r.serial FROM kharid_request r WHERE %2) GROUP BY l.request_number, TRIM(l.part)"_s
            .arg(fin, requests, request_zero ? QString() : u" AND l.request_number <> 0"_s);
    const db::binds of_requests = b;
    b.push_back(company);
    b.push_back(company);
    b.insert(b.end(), of_requests.begin(), of_requests.end());
    const db::parallel_read cores(c, db::year_workers, u"sale_book_radif"_s);
    return c.query(u"WITH a AS MATERIALIZED (%1), p AS MATERIALIZED (SELECT"
                   " TRIM(t.number) AS number, t.name FROM stock_part t WHERE t.company = ?)"
                   " SELECT a.serial, a.part AS number, a.quantity_ok, k.kharid, a.quantity_ok - k.kharid AS mandeh, p.name"
                   " FROM a JOIN (%2) k ON k.request_number = a.serial AND k.part = a.part"
                   " LEFT JOIN p ON p.number = a.part"
                   " WHERE a.quantity_ok - k.kharid <> 0 ORDER BY a.serial, a.part"_s.arg(approved, bought),
                   b);
}

std::pair<QString, QString> approved_request_period(db::connection& c, int company) {
    const QString date = c.sql().quote(u"date"_s);
    db::row_set r = c.query(
        u"SELECT MIN(%1) AS min_date, MAX(%1) AS max_date FROM kharid_request WHERE company = ? AND tayid = 1"_s.arg(date),
        {company});
    r.move_first();
    if (r.eof() || r.value(u"min_date"_s).isNull()) return {empty_jalali_date, empty_jalali_date};
    return {r.text(u"min_date"_s), r.text(u"max_date"_s)};
}

QStringList request_persons(db::connection& c, int company) {
    QStringList out;
    db::row_set r = c.query(u"SELECT person_name FROM kharid_request_person WHERE company = ? ORDER BY person_name"_s, {company});
    for (r.move_first(); !r.eof(); r.move_next()) out << r.text(u"person_name"_s).trimmed();
    return out;
}

}  // namespace reports
