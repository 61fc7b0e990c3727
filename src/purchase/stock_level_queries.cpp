#include "purchase/stock_level_queries.h"

#include <QStringList>
#include <unordered_map>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "reports/query/grouped_read.h"

namespace purchase {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

QString stock_level_screen_name(stock_level_kind k) {
    switch (k) {
    case stock_level_kind::minimum: return n("stock_min_stk");
    case stock_level_kind::maximum: return n("stock_max_stk");
    case stock_level_kind::reorder: break;
    }
    return n("stock_limit_stk");
}

QString stock_level_caption(stock_level_kind k) {
    switch (k) {
    case stock_level_kind::minimum: return QStringLiteral("گزارش حد اقل موجودي & انبارداري");
    case stock_level_kind::maximum: return QStringLiteral("گزارش حداكثر موجودي & انبارداري");
    case stock_level_kind::reorder: break;
    }
    return QStringLiteral(" گزارش نقطه سفارش & انبارداري ");
}

QString stock_level_threshold_column(stock_level_kind k) {
    switch (k) {
    case stock_level_kind::minimum: return n("min_inv");
    case stock_level_kind::maximum: return n("max_inv");
    case stock_level_kind::reorder: break;
    }
    return n("limit_inv");
}

namespace {

// The items with a threshold above zero, of the chosen class and group, by code, bound with the
// company and then `values`.
QString items_condition(const db::connection& c, const QString& threshold, const stock_level_filter& f,
                        db::binds& values) {
    QString items = QStringLiteral(" WHERE p.\"company\" = ? AND p.\"%1\" > 0").arg(threshold);
    if (!f.tabag.trimmed().isEmpty()) {
        items += db::named(c, u" AND p.{tabag} = ?");
        values.push_back(f.tabag.trimmed());
    }
    if (!f.band.trimmed().isEmpty()) {
        items += db::named(c, u" AND p.{band} = ?");
        values.push_back(f.band.trimmed());
    }
    return items;
}

// The report's rows with its columns.
db::row_set listed_rows(stock_level_kind kind, const QString& threshold, std::vector<QVector<QVariant>> rows) {
    QStringList columns;
    if (kind == stock_level_kind::reorder) columns << QStringLiteral("order_inv");
    columns << QStringLiteral("different") << QStringLiteral("quantity") << threshold << QStringLiteral("unit")
            << QStringLiteral("part_name") << QStringLiteral("part");
    return db::row_set(columns, std::move(rows));
}

// The stock of each item code over the period, exactly: received less issued on the lines of the
// final, uncancelled warehouse documents of the period (and of the chosen warehouse), summed per
// code as stored by the one grouped read. A code of no line, or of lines of no quantity, is not
// held.
std::unordered_map<QString, core::exact_total> stock_per_item(db::connection& c, int company,
                                                              const stock_level_filter& f) {
    reports::query::grouped_read r;
    r.from.company = company;
    r.from.documents = QStringLiteral("stock_book");
    r.from.lines = QStringLiteral("stock_book_radif");
    r.from.from = f.date_from;
    r.from.to = f.date_to;
    QString counted = db::named(c, u"s.{batel} = 0 AND s.{final} = 1");
    db::binds values;
    // An end of the period not given is compared with the empty text all the same.
    if (f.date_from.isEmpty()) counted += db::named(c, u" AND s.{date} >= ''");
    if (f.date_to.isEmpty()) counted += db::named(c, u" AND s.{date} <= ''");
    if (!f.stock.trimmed().isEmpty()) {
        counted += db::named(c, u" AND s.{stock} = ?");
        values.push_back(f.stock.trimmed());
    }
    r.from.fixed = {{counted, values}};
    r.keys = {{QStringLiteral("sr"), QStringLiteral("part")}};
    r.columns = {{QStringLiteral("part"), 0, -1}};
    reports::query::figure moved{QStringLiteral("quantity"), reports::query::figure_kind::sum,
                                 db::named(c, u"sr.{i_quantity}"), {}};
    moved.less = {db::named(c, u"sr.{o_quantity}")};
    r.figures = {moved};
    const db::row_set read = reports::query::run(c, r);
    std::unordered_map<QString, core::exact_total> stock;
    for (int i = 0; i < read.record_count(); ++i) {
        const QVariant code = read.value_at(i, 0), sum = read.value_at(i, 1);
        if (code.isNull() || sum.isNull()) continue;  // a line of no item joins no item
        stock[code.toString()].add_text(sum.toString());
    }
    return stock;
}

}  // namespace

db::row_set stock_level_rows(db::connection& c, int company, stock_level_kind kind, const stock_level_filter& f) {
    const QString threshold = stock_level_threshold_column(kind);
    const bool reorder = kind == stock_level_kind::reorder;
    // The items first: none (of the chosen class and group) leaves no line to sum.
    db::binds item_values{company};
    const QString items = items_condition(c, threshold, f, item_values);
    db::row_set listed = c.query(QStringLiteral("SELECT p.\"%1\", p.\"unit\", p.\"name\", p.\"number\"%2 FROM "
                                                "\"stock_part\" p%3 ORDER BY p.\"number\"")
                                     .arg(threshold, reorder ? QStringLiteral(", p.\"order_inv\"") : QString(), items),
                                 item_values);
    if (listed.empty()) return listed_rows(kind, threshold, {});
    const std::unordered_map<QString, core::exact_total> stock = stock_per_item(c, company, f);
    // Each item set against its stock (0 when none) exactly, as the server compares and
    // subtracts a whole threshold and a decimal stock; both figures as exact decimal texts.
    std::vector<QVector<QVariant>> rows;
    for (QVector<QVariant>& item : listed.take_rows()) {
        core::exact_total quantity;
        if (!item[3].isNull())
            if (const auto at = stock.find(item[3].toString()); at != stock.end()) quantity = at->second;
        core::exact_total limit;
        limit.add(item[0]);
        const bool listed_here = kind == stock_level_kind::maximum ? quantity.units() >= limit.units()
                                                                   : quantity.units() <= limit.units();
        if (!listed_here) continue;
        core::exact_total different = limit;
        different.add_units(-quantity.units());
        QVector<QVariant> row;
        if (reorder) row.push_back(item[4]);
        row << different.decimal_text() << quantity.decimal_text() << item[0] << item[1] << item[2] << item[3];
        rows.push_back(std::move(row));
    }
    return listed_rows(kind, threshold, std::move(rows));
}

stock_document_dates stock_document_date_range(db::connection& c, int company) {
    db::row_set r = c.query(db::named(c,
                                      u"SELECT MIN({date}) AS {min_date}, MAX({date}) AS {max_date} FROM "
                                      "{stock_book} WHERE {company} = ?"),
                            {company});
    stock_document_dates d;
    if (r.empty()) return d;
    r.move_first();
    d.min_date = r.text(n("min_date"));
    d.max_date = r.text(n("max_date"));
    return d;
}

direct_kharid_request stock_level_request(stock_level_kind kind, const db::row_set& rows) {
    direct_kharid_request out;
    if (kind == stock_level_kind::maximum) return out;
    const bool minimum = kind == stock_level_kind::minimum;
    out.attach = minimum ? QStringLiteral(" صدور در خواست خريد از گزارش کالاهاي به حداقل موجودي رسيده انبارداري")
                         : QStringLiteral(" صدور در خواست خريد از گزارش کالاهاي به نقطه سفارش رسيده انبارداري");
    out.audit_text =
        minimum ? QStringLiteral(" صدور مستقيم درخواست خريد  از گزارش کالاهاي به حداقل موجودي رسيده شماره درخواست ")
                : QStringLiteral(" صدور مستقيم درخواست خريد  از گزارش کالاهاي به نقطه سفارش رسيده شماره درخواست ");
    const QString source = minimum ? n("different") : n("order_inv");
    for (int i = 0; i < rows.record_count(); ++i) {
        const core::quantity q = core::quantity::from_db(rows.value_at(i, source)).value_or(core::quantity());
        // A zero shows empty on the report and is not taken.
        if (q == core::quantity()) continue;
        kharid_request_line l;
        l.radif = i + 1;
        l.part = rows.value_at(i, n("part")).toString();
        l.quantity = kharid_request_quantity(q);
        out.lines.push_back(l);
    }
    return out;
}

}  // namespace purchase
