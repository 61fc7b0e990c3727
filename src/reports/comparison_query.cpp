#include "reports/comparison_query.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/core/exact_total.h"
#include "reports/book_input.h"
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
    const QString where = u"s.company = ? AND s.final = 1 AND COALESCE(s.batel, 0) = 0 AND "_s +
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
    using op = report_filter::op;
    const db::dialect& d = c.sql();
    const bool sale = f.side == report_side::sale;
    const QString month = u"SUBSTR(sr.%1, 6, 2)"_s.arg(d.quote(u"date"_s));
    const QString amount = f.with_takhfif ? u"(sr.amount - COALESCE(sr.sum_takhfif_row, 0))"_s : u"sr.amount"_s;
    report_filter where({u"p.tabag"_s, u"p.band"_s, u"sr.part"_s});
    where.add_fixed(u"s.company = ? AND s.no_sanad IN (?, ?) AND s.final = 1 AND COALESCE(s.batel, 0) = 0"_s,
                    {company, sale ? 1 : 2, sale ? 7 : 8});
    if (!f.tabag.trimmed().isEmpty()) where.add(u"p.tabag"_s, op::eq, f.tabag.trimmed());
    if (!f.group.trimmed().isEmpty()) where.add(u"p.band"_s, op::eq, f.group.trimmed());
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) where.add(u"sr.part"_s, op::like, pattern);
    if (!f.mix.trimmed().isEmpty())
        where.add_fixed(u"sr.part IN (SELECT m.part FROM stock_part_mix m WHERE m.serial = ? AND m.company = ?)"_s,
                        {f.mix.trimmed().toLongLong(), company});
    if (f.only_returns)
        where.add_fixed(u"sr.quantity < 0"_s);
    else if (!f.with_returns)
        where.add_fixed(u"sr.quantity > 0"_s);
    // One sum per item and month; the twelve months are laid side by side here.
    const QString name = d.quote(u"name"_s);
    const db::row_set raw = c.query(
        u"SELECT sr.part AS part, p.%1 AS name, %2 AS m, SUM(sr.quantity) AS quantity, SUM(%3) AS amount "
        "FROM sale_book s CROSS JOIN sale_book_radif sr JOIN stock_part p ON p.company = sr.company AND "
        "p.number = sr.part WHERE sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company AND %4 "
        "GROUP BY sr.part, p.%1, %2"_s.arg(name, month, amount, where.where(d)),
        where.values());
    struct item {
        QString name;
        core::exact_total quantity[13], amount[13];  // [0]: the year; lines of no month count there only
    };
    std::map<QString, item> items;
    for (int i = 0; i < raw.record_count(); ++i) {
        item& it = items[raw.value_at(i, 0).toString().trimmed()];
        it.name = raw.value_at(i, 1).toString().trimmed();
        const int m = raw.value_at(i, 2).toString().toInt();
        it.quantity[0].add(raw.value_at(i, 3));
        it.amount[0].add(raw.value_at(i, 4));
        if (m >= 1 && m <= 12) {
            it.quantity[m].add(raw.value_at(i, 3));
            it.amount[m].add(raw.value_at(i, 4));
        }
    }
    QStringList columns;
    for (int m = 1; m <= 12; ++m) columns << u"month%1"_s.arg(m);
    columns << u"sum_end"_s;
    for (int m = 1; m <= 12; ++m) columns << u"month%1_1"_s.arg(m);
    columns << u"sum_end_1"_s << u"part"_s << u"name"_s;
    std::vector<std::pair<QString, QVector<QVariant>>> rows;  // sorted by name, then code
    rows.reserve(items.size());
    for (const auto& [part, it] : items) {
        QVector<QVariant> row;
        row.reserve(columns.size());
        for (int m = 1; m <= 12; ++m) row << absolute_text(it.quantity[m].decimal_text());
        row << absolute_text(it.quantity[0].decimal_text());
        for (int m = 1; m <= 12; ++m) row << absolute_text(it.amount[m].decimal_text());
        row << absolute_text(it.amount[0].decimal_text()) << part << it.name;
        rows.push_back({it.name + QChar(0) + part, std::move(row)});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<QVector<QVariant>> out;
    out.reserve(rows.size());
    for (auto& r : rows) out.push_back(std::move(r.second));
    return db::row_set(columns, std::move(out));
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
        out.message = u"اطلاعات سال مالي %1 خوانده نشد؛ مقايسه بدون آن انجام شد"_s.arg(out.failed.join(u"، "_s));
    return out;
}

}  // namespace reports
