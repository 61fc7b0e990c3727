#include "reports/comparison_query.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/core/exact_total.h"
#include "platform/db/row_parts.h"
#include "reports/book_input.h"
#include "reports/query/grouped_read.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString stored_names[12] = {u"فروردين"_s, u"ارديبهشت"_s, u"خرداد"_s, u"تير"_s,     u"مرداد"_s, u"شهريور"_s,
                                  u"مهر"_s,     u"آّبان"_s,     u"آذر"_s,   u"دي"_s,      u"بهمن"_s,  u"اسفند"_s};

// The side's counted documents of the year (its invoices and, with `with_returns`, this year's
// returns): final, not cancelled; with `lines` their lines. The cancellation mark without
// COALESCE, which PostgreSQL cannot estimate (see the turnover).
query::grouped_read counted_documents(int company, report_side side, bool with_returns, bool lines) {
    const bool sale = side == report_side::sale;
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.kinds = {sale ? 1 : 2};
    if (with_returns) r.from.kinds.push_back(sale ? 7 : 8);
    if (lines) r.from.lines = u"sale_book_radif"_s;
    r.from.fixed = {{u"s.final = 1 AND (s.batel = 0 OR s.batel IS NULL)"_s, {}}};
    return r;
}

// The month of the dates of `alias` as a key: the two characters after the year (SUBSTR(date, 6, 2)).
query::key month_of_dates(const db::dialect& d, const QString& alias) {
    return {alias, u"date"_s, u"SUBSTR(%1.%2, 6, 2)"_s.arg(alias, d.quote(u"date"_s))};
}

}  // namespace

QString stored_month_name(int month) { return month >= 1 && month <= 12 ? stored_names[month - 1] : QString(); }

QString grid_month_name(int month) {
    if (month == 8) return u"آبان"_s;
    if (month == 1) return u"فروردين "_s;
    return stored_month_name(month);
}

month_totals scale_month_final(db::connection& c, int company, report_side side, bool with_returns) {
    // The month of a date's text ("1403/05/01"), blanks around it ignored: 1 to 12, else 0.
    auto month_of = [](QStringView m) {
        while (!m.isEmpty() && m.front() == u' ') m = m.sliced(1);
        while (!m.isEmpty() && m.back() == u' ') m.chop(1);
        int n = 0;
        for (const QChar ch : m) {
            if (ch < u'0' || ch > u'9') return 0;
            n = n * 10 + (ch.unicode() - u'0');
        }
        return m.isEmpty() || n > 12 ? 0 : n;
    };
    // Header totals and line totals in two grouped reads, so that no header total is counted
    // once per line (a document's lines count once per document they join).
    core::exact_total f[12], a[12];
    for (const bool lines : {false, true}) {
        query::grouped_read r = counted_documents(company, side, with_returns, lines);
        r.keys = {month_of_dates(c.sql(), u"s"_s)};
        r.columns = {{u"m"_s, 0, -1, false}};
        r.figures = {{u"total"_s, query::figure_kind::sum, lines ? u"sr.amount"_s : u"s.sum_amount_f"_s, {}}};
        const db::row_set read = query::run(c, r);
        for (int i = 0; i < read.record_count(); ++i) {
            const int m = month_of(read.text_at(i, 0));
            if (m != 0) (lines ? a : f)[m - 1].add(read.value_at(i, 1));
        }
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
    auto text = [&](const QString& column) { return u"TRIM(COALESCE(t.%1, ''))"_s.arg(d.quote(column)); };
    // Per item the item rows are looked up with the items' own filters; per centre or buyer each
    // line's item row is joined for them (a line of no item row counts for none).
    const bool item_level = key == month_key::part;
    report_filter where({u"p.tabag"_s, u"p.band"_s, u"sr.part"_s, u"sr.center"_s, u"sr.projeh"_s});
    report_filter item_filter({u"t.tabag"_s, u"t.band"_s});
    report_filter& on_item = item_level ? item_filter : where;
    const QString item = item_level ? u"t"_s : u"p"_s;
    if (!f.tabag.trimmed().isEmpty()) on_item.add(item + u".tabag"_s, op::eq, sale ? f.tabag.trimmed() : f.tabag);
    if (!f.group.trimmed().isEmpty()) on_item.add(item + u".band"_s, op::eq, sale ? f.group.trimmed() : f.group);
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

    // One sum per code as stored and month, each code joined to its rows (the items, centres or
    // buyers): a code of two rows counts twice, a code of none not at all.
    query::grouped_read r = counted_documents(company, f.side, true, true);
    if (!where.empty()) r.from.fixed.push_back({where.where(d), where.values()});
    if (!item_level) r.from.joins = {{u"JOIN stock_part p ON p.company = sr.company AND p.number = sr.part"_s, {}}};
    switch (key) {
    case month_key::part:
        r.keys = {{u"sr"_s, u"part"_s}};
        r.lookup = {u"stock_part"_s, u"number"_s, {text(u"name"_s)}, {u"name"_s}};
        if (!item_filter.empty()) r.lookup.filter = {item_filter.where(d), item_filter.values()};
        break;
    case month_key::center:
        r.keys = {{u"s"_s, u"center"_s}};
        r.lookup = {u"center"_s, u"center_code"_s, {text(u"center_name"_s)}, {u"center_name"_s}};
        break;
    case month_key::person:
        r.keys = {{u"s"_s, u"person"_s}};
        r.lookup = {u"file_person"_s,
                    u"serial"_s,
                    {u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(text(u"family"_s), text(u"name"_s), text(u"laghab"_s))},
                    {u"family"_s, u"name"_s, u"laghab"_s}};
        break;
    }
    // Each figure per month of the lines' dates, and for the lines of no month (which count in
    // the year only).
    r.keys.push_back(month_of_dates(d, u"sr"_s));
    for (int m = 1; m <= 12; ++m) r.across.values << u"%1"_s.arg(m, 2, 10, QChar(u'0'));
    r.across.key = 1;
    r.columns = {{u"code"_s, 0, -1, false}, {u"name"_s, -1, 0, false}};
    // Net of the line discount: the discount of each line that has an amount (a line of no
    // amount adds no discount either, as the difference of the two would not).
    r.figures = {{u"quantity"_s, query::figure_kind::sum, u"sr.quantity"_s, {}},
                 {u"amount"_s, query::figure_kind::sum, u"sr.amount"_s, {}}};
    if (f.with_takhfif)
        r.figures.push_back({u"cut"_s, query::figure_kind::sum,
                             u"CASE WHEN sr.amount IS NULL THEN 0 ELSE COALESCE(sr.sum_takhfif_row, 0) END"_s, {}});
    r.order = {{0, -1, false}};
    const db::row_set read = query::run(c, r);

    // One row per trimmed code. The rows come in the order of the codes as stored: of codes that
    // trim alike, the last (the greatest) names the item.
    struct keyed {
        QString code, name;
        core::exact_total quantity[13], amount[13];  // [0]: lines of no month, which count in the year only
    };
    std::vector<keyed> items;
    std::vector<std::vector<int>> rows_of;  // each item's rows
    QHash<QString, int> by_code;
    for (int i = 0; i < read.record_count(); ++i) {
        const QVector<QVariant>& row = read.row_at(i);
        const QString code = row[0].toString().trimmed();
        auto at = by_code.constFind(code);
        if (at == by_code.cend()) {
            at = by_code.insert(code, int(items.size()));
            items.emplace_back().code = code;
            rows_of.emplace_back();
        }
        items[size_t(*at)].name = row[1].toString().trimmed();
        rows_of[size_t(*at)].push_back(i);
    }
    // Each item's figures from its rows, a few items at once: month m at m - 1, the lines of no
    // month after the twelve.
    constexpr int quantity_at = 2, amount_at = quantity_at + 13, cut_at = amount_at + 13;
    db::in_row_parts(qsizetype(items.size()), db::rows_per_part(read.columns().size()), [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            keyed& to_item = items[size_t(k)];
            for (const int i : rows_of[size_t(k)]) {
                const QVector<QVariant>& row = read.row_at(i);
                for (int m = 0; m <= 12; ++m) {
                    const int column = m == 0 ? 12 : m - 1;
                    to_item.quantity[m].add(row[quantity_at + column]);
                    to_item.amount[m].add(row[amount_at + column]);
                    if (!f.with_takhfif) continue;
                    core::exact_total cut;
                    cut.add(row[cut_at + column]);
                    to_item.amount[m].add_units(-cut.units());
                }
            }
        }
    });
    // Centres and buyers by code; items by name, then code.
    std::sort(items.begin(), items.end(), [item_level](const keyed& x, const keyed& y) {
        if (item_level && x.name != y.name) return x.name < y.name;
        return x.code < y.code;
    });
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
        columns << (item_level ? QStringList{u"part"_s, u"name"_s} : QStringList{u"center"_s, u"center_name"_s});
    }
    auto shown = [](const core::exact_total& t) { return t.is_zero() ? u"0"_s : absolute_text(t.decimal_text()); };
    std::vector<QVector<QVariant>> rows(items.size());
    db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(columns.size()), [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            const keyed& it = items[size_t(k)];
            core::exact_total quantity, amount;
            for (int m = 0; m <= 12; ++m) {
                quantity += it.quantity[m];
                amount += it.amount[m];
            }
            QVector<QVariant> row;
            row.reserve(columns.size());
            if (key != month_key::person) {
                for (int m = 1; m <= 12; ++m) row << shown(it.quantity[m]);
                row << shown(quantity);
            }
            for (int m = 1; m <= 12; ++m) row << shown(it.amount[m]);
            row << shown(amount) << it.code << it.name;
            rows[size_t(k)] = std::move(row);
        }
    });
    return db::row_set(columns, std::move(rows));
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

// The counted documents of a period, this year's invoices and returns (kinds 1 and 7); without
// `with_returns` only those whose goods total is above 0.
query::grouped_read period_documents(int company, const QString& from, const QString& to, bool with_returns,
                                     bool lines) {
    query::grouped_read r = counted_documents(company, report_side::sale, true, lines);
    r.from.from = from;
    r.from.to = to;
    if (!with_returns && !lines) r.from.fixed.push_back({u"s.sum_amount > 0"_s, {}});
    return r;
}

// The rows of a read: each figure of `figures` as an exact decimal ("0" for none), every other
// value as trimmed text, in the order of `columns`.
db::row_set exact_columns(const db::row_set& read, const QStringList& columns, const QStringList& figures) {
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(read.record_count()));
    for (int i = 0; i < read.record_count(); ++i) {
        QVector<QVariant> row;
        for (const QString& column : columns) {
            const QVariant& v = read.value_at(i, column);
            if (figures.contains(column)) {
                core::exact_total t;
                t.add(v);
                row << t.decimal_text();
            } else {
                row << v.toString().trimmed();
            }
        }
        rows.push_back(std::move(row));
    }
    return db::row_set(columns, std::move(rows));
}

// The figures of the documents of a period summed per value.
const QStringList document_sums = {u"sum_amount"_s, u"sum_amount_f"_s};

}  // namespace

db::row_set scale_by_attribute(db::connection& c, int company, const QString& from, const QString& to,
                               const QString& caption, bool with_returns) {
    // Each buyer's documents under each of his rows whose attribute is not empty.
    const QString column = attribute_column(caption);
    const QString value = u"TRIM(COALESCE(t.%1, ''))"_s.arg(c.sql().quote(column));
    query::grouped_read r = period_documents(company, from, to, with_returns, false);
    r.keys = {{u"s"_s, u"person"_s}};
    r.lookup = {u"file_person"_s, u"serial"_s, {value}, {column}, false, {value + u" <> ''"_s, {}}};
    r.columns = {{u"city"_s, -1, 0, false}};
    for (const QString& f : document_sums) r.figures.push_back({f, query::figure_kind::sum, u"s."_s + f, {}});
    r.order = {{0, -1, false}};
    return exact_columns(query::run(c, r), {u"sum_amount"_s, u"sum_amount_f"_s, u"city"_s}, document_sums);
}

db::row_set scale_attribute_items(db::connection& c, int company, const QString& from, const QString& to,
                                  const QString& caption, const QString& value, bool with_returns) {
    // The lines of the buyers' documents, once per buyer row of the value, per item code under
    // each of its item rows.
    const db::dialect& d = c.sql();
    query::grouped_read r = period_documents(company, from, to, with_returns, true);
    r.from.joins = {{u"JOIN file_person f ON f.company = s.company AND f.serial = s.person AND "
                     "TRIM(COALESCE(f.%1, '')) = ?"_s.arg(d.quote(attribute_column(caption))),
                     {value.trimmed()}}};
    if (!with_returns) r.from.fixed.push_back({u"CAST(sr.quantity AS NUMERIC) > 0"_s, {}});
    r.keys = {{u"sr"_s, u"part"_s}};
    r.lookup = {u"stock_part"_s, u"number"_s, {u"t."_s + d.quote(u"name"_s), u"t.unit"_s}, {u"name"_s, u"unit"_s}};
    r.columns = {{u"part"_s, 0, -1, false}, {u"part_name"_s, -1, 0, false}, {u"unit"_s, -1, 1, false}};
    r.figures = {{u"quantity"_s, query::figure_kind::sum, u"sr.quantity"_s, {}},
                 {u"amount"_s, query::figure_kind::sum, u"sr.amount"_s, {}},
                 {u"takhfif"_s, query::figure_kind::sum, u"COALESCE(sr.sum_takhfif_row, 0)"_s, {}}};
    r.order = {{0, -1, false}};
    const QStringList figures = {u"quantity"_s, u"amount"_s, u"takhfif"_s};
    const db::row_set exact =
        exact_columns(query::run(c, r), figures + QStringList{u"part"_s, u"part_name"_s, u"unit"_s}, figures);
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < exact.record_count(); ++i) {
        const QString quantity = exact.text_at(i, u"quantity"_s);
        if (quantity == u"0"_s) continue;
        const QString amount = exact.text_at(i, u"amount"_s);
        const QString fee = decimal_ratio(amount, quantity, 2);
        rows.push_back({quantity, amount, fee.isEmpty() ? u"0"_s : fee,
                        absolute_text(exact.text_at(i, u"takhfif"_s)), exact.value_at(i, u"part"_s),
                        exact.value_at(i, u"part_name"_s), exact.value_at(i, u"unit"_s)});
    }
    return db::row_set({u"quantity"_s, u"amount"_s, u"fee"_s, u"takhfif"_s, u"part"_s, u"part_name"_s, u"unit"_s},
                       std::move(rows));
}

db::row_set scale_by_center(db::connection& c, int company, const QString& from, const QString& to,
                            bool with_returns) {
    // Each centre code, trimmed, under each of its rows.
    query::grouped_read r = period_documents(company, from, to, with_returns, false);
    r.keys = {{u"s"_s, u"center"_s}};
    r.lookup = {u"center"_s, u"center_code"_s, {u"TRIM(COALESCE(t.center_name, ''))"_s}, {u"center_name"_s}};
    r.columns = {{u"center"_s, 0, -1, true}, {u"center_name"_s, -1, 0, false}};
    for (const QString& f : document_sums) r.figures.push_back({f, query::figure_kind::sum, u"s."_s + f, {}});
    r.order = {{0, -1, false}};
    return exact_columns(query::run(c, r), {u"sum_amount"_s, u"sum_amount_f"_s, u"center"_s, u"center_name"_s},
                         document_sums);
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
    c->exec(c->sql().read_only_session());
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
