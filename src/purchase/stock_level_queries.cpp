#include "purchase/stock_level_queries.h"

#include <QStringList>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/driver_values.h"
#include "platform/db/parallel_read.h"
#include "platform/db/sliced_read.h"
#include "platform/db/sql_text.h"
#include "platform/db/streamed_row.h"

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

// One item's SUM over its warehouse lines as SQLite adds them up: the whole numbers exactly (until
// they overflow), every value also as a real, and the real answered once any value was one.
struct sqlite_sum {
    qint64 count = 0, whole = 0;
    double real = 0;
    bool approx = false, overflow = false;

    void add_whole(qint64 v) {
        ++count;
        real += double(v);
        if (!approx && !overflow && __builtin_add_overflow(whole, v, &whole)) approx = overflow = true;
    }
    void add_real(double v) {
        ++count;
        real += v;
        approx = true;
    }
    void add(const sqlite_sum& o) {
        count += o.count;
        real += o.real;
        overflow = overflow || o.overflow;
        approx = approx || o.approx;
        if (!approx && !overflow && __builtin_add_overflow(whole, o.whole, &whole)) approx = overflow = true;
    }
};

// The condition of the moves: the final, uncancelled warehouse documents `s` of the period (and
// of the chosen warehouse), bound with the company and then `values`.
QString moves_condition(const db::connection& c, const stock_level_filter& f, db::binds& values) {
    QString where = db::named(c, u"s.{company} = ? AND s.{batel} = 0 AND s.{final} = 1 AND s.{date} BETWEEN ? AND ?");
    values.insert(values.end(), {f.date_from, f.date_to});
    if (!f.stock.trimmed().isEmpty()) {
        where += db::named(c, u" AND s.{stock} = ?");
        values.push_back(f.stock.trimmed());
    }
    return where;
}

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

// SQLite: the items are read first (none: nothing to sum); the year's warehouse lines are summed
// per item here while the documents are stepped through in parts at once (grouping them by
// sorting took most of half a second on one core), the line's received less issued quantity
// worked out by SQLite itself and added up as its SUM adds it; the items are then read by code
// and set against their stock as the statement compares and subtracts them. Answers nothing when
// a sum overflows, which the statement reports as SQLite does.
std::optional<db::row_set> sqlite_stock_levels(db::connection& c, int company, stock_level_kind kind,
                                               const stock_level_filter& f) {
    const QString threshold = stock_level_threshold_column(kind);
    db::binds item_values{company};
    const QString items = items_condition(c, threshold, f, item_values);
    const bool reorder = kind == stock_level_kind::reorder;
    db::row_set listed = c.query(QStringLiteral("SELECT p.\"%1\", p.\"unit\", p.\"name\", p.\"number\"%2 FROM "
                                                "\"stock_part\" p%3 ORDER BY p.\"number\"")
                                     .arg(threshold, reorder ? QStringLiteral(", p.\"order_inv\"") : QString(), items),
                                 item_values);
    if (listed.empty()) return listed_rows(kind, threshold, {});
    db::binds move_values{company};
    const QString moves = db::named(c, u"SELECT r.{part}, r.{i_quantity} - r.{o_quantity} FROM {stock_book} s CROSS "
                                       "JOIN {stock_book_radif} r WHERE r.{company} = s.{company} AND r.{no_sanad} = "
                                       "s.{no_sanad} AND r.{serial} = s.{serial} AND ") +
                          moves_condition(c, f, move_values);
    std::vector<std::unordered_map<std::string, sqlite_sum>> parts(db::year_slices);
    std::vector<db::column_texts> texts(db::year_slices);
    db::each_row_in_slices(
        c, moves, move_values, QStringLiteral("stock_book"), QStringLiteral("s.rowid"),
        [&](int slice, const db::streamed_row& r) {
            if (r.is_null(0)) return;  // a line of no item joins no item
            sqlite_sum& sum = parts[size_t(slice)][std::string(r.text(0))];
            if (r.is_null(1)) return;
            qint64 whole = 0;
            if (r.whole_number(1, whole)) sum.add_whole(whole);
            else sum.add_real(r.value(1, texts[size_t(slice)]).toDouble());
        },
        db::year_slices);
    std::unordered_map<std::string, sqlite_sum> stock;
    for (auto& part : parts)
        for (auto& [code, sum] : part) stock[code].add(sum);
    for (const auto& [code, sum] : stock)
        if (sum.overflow) return std::nullopt;

    std::vector<QVector<QVariant>> rows;
    for (QVector<QVariant>& item : listed.take_rows()) {
        // The item's stock: its sum, 0 when no line (or only lines of no quantity) named it.
        QVariant quantity = qlonglong(0);
        if (!item[3].isNull()) {
            const auto at = stock.find(item[3].toString().toStdString());
            if (at != stock.end() && at->second.count > 0)
                quantity = at->second.approx ? QVariant(at->second.real) : QVariant(qlonglong(at->second.whole));
        }
        const QVariant& limit = item[0];
        const bool whole = quantity.typeId() == QMetaType::LongLong &&
                           (limit.typeId() == QMetaType::LongLong || limit.typeId() == QMetaType::Int);
        // SQLite compares a whole number with a real exactly; a long double holds both.
        const long double held = whole ? (long double)quantity.toLongLong() : (long double)quantity.toDouble();
        const long double bound = limit.typeId() == QMetaType::Double ? (long double)limit.toDouble()
                                                                      : (long double)limit.toLongLong();
        if (kind == stock_level_kind::maximum ? !(held >= bound) : !(held <= bound)) continue;
        QVariant different;
        qint64 left = 0;
        if (whole && !__builtin_sub_overflow(limit.toLongLong(), quantity.toLongLong(), &left))
            different = qlonglong(left);
        else
            different = limit.toDouble() - quantity.toDouble();
        QVector<QVariant> row;
        if (reorder) row.push_back(item[4]);
        row << different << quantity << limit << item[1] << item[2] << item[3];
        rows.push_back(std::move(row));
    }
    return listed_rows(kind, threshold, std::move(rows));
}

}  // namespace

db::row_set stock_level_rows(db::connection& c, int company, stock_level_kind kind, const stock_level_filter& f) {
    if (c.kind() == db::backend::sqlite)
        if (std::optional<db::row_set> rows = sqlite_stock_levels(c, company, kind, f)) return std::move(*rows);
    const QString threshold = stock_level_threshold_column(kind);
    // No item with the threshold (of the chosen class and group): nothing to list, and no line to
    // sum; the sums' start on several cores alone took most of what such a read cost.
    {
        db::binds item_values{company};
        const QString items = items_condition(c, threshold, f, item_values);
        if (c.query(QStringLiteral("SELECT 1 FROM \"stock_part\" p%1 LIMIT 1").arg(items), item_values).empty())
            return listed_rows(kind, threshold, {});
    }
    // The stock of each item over the period: received less issued on the final, uncancelled
    // warehouse documents of the period (and of the chosen warehouse).
    db::binds values{company};
    QString moves = db::named(c,
                              u"SELECT r.{part} AS {part}, SUM(r.{i_quantity} - r.{o_quantity}) AS {qty} FROM "
                              "{stock_book_radif} r JOIN {stock_book} s ON s.{company} = r.{company} AND s.{no_sanad} = "
                              "r.{no_sanad} AND s.{serial} = r.{serial} WHERE ") +
                    moves_condition(c, f, values) + db::named(c, u" GROUP BY r.{part}");
    values.push_back(company);
    QString items = items_condition(c, threshold, f, values);
    const QString stock = db::named(c, u"COALESCE(m.{qty}, 0)");
    items += kind == stock_level_kind::maximum ? QStringLiteral(" AND %1 >= p.\"%2\"").arg(stock, threshold)
                                               : QStringLiteral(" AND %1 <= p.\"%2\"").arg(stock, threshold);
    const QString order = kind == stock_level_kind::reorder ? QStringLiteral("p.\"order_inv\" AS \"order_inv\", ")
                                                            : QString();
    // PostgreSQL sums a year's lines per item on every worker it is given (it planned two).
    std::optional<db::parallel_read> cores;
    if (c.kind() == db::backend::postgres) cores.emplace(c, db::year_workers, QStringLiteral("stock_book_radif"));
    return c.query(QStringLiteral("SELECT %1p.\"%2\" - %3 AS \"different\", %3 AS \"quantity\", p.\"%2\" AS \"%2\", "
                                  "p.\"unit\" AS \"unit\", p.\"name\" AS \"part_name\", p.\"number\" AS \"part\" "
                                  "FROM \"stock_part\" p LEFT JOIN (%4) m ON m.\"part\" = p.\"number\"%5 "
                                  "ORDER BY p.\"number\"")
                       .arg(order, threshold, stock, moves, items),
                   values);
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
