#include "purchase/stock_level_queries.h"

#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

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

db::row_set stock_level_rows(db::connection& c, int company, stock_level_kind kind, const stock_level_filter& f) {
    const QString threshold = stock_level_threshold_column(kind);
    // The stock of each item over the period: received less issued on the final, uncancelled
    // warehouse documents of the period (and of the chosen warehouse).
    db::binds values{company, f.date_from, f.date_to};
    QString moves =
        db::named(c,
                  u"SELECT r.{part} AS {part}, SUM(r.{i_quantity} - r.{o_quantity}) AS {qty} FROM {stock_book_radif} r "
                  "JOIN {stock_book} s ON s.{company} = r.{company} AND s.{no_sanad} = r.{no_sanad} AND "
                  "s.{serial} = r.{serial} WHERE s.{company} = ? AND s.{batel} = 0 AND s.{final} = 1 AND "
                  "s.{date} BETWEEN ? AND ?");
    if (!f.stock.trimmed().isEmpty()) {
        moves += db::named(c, u" AND s.{stock} = ?");
        values.push_back(f.stock.trimmed());
    }
    moves += db::named(c, u" GROUP BY r.{part}");
    values.push_back(company);
    QString items = QStringLiteral(" WHERE p.\"company\" = ? AND p.\"%1\" > 0").arg(threshold);
    if (!f.tabag.trimmed().isEmpty()) {
        items += db::named(c, u" AND p.{tabag} = ?");
        values.push_back(f.tabag.trimmed());
    }
    if (!f.band.trimmed().isEmpty()) {
        items += db::named(c, u" AND p.{band} = ?");
        values.push_back(f.band.trimmed());
    }
    const QString stock = db::named(c, u"COALESCE(m.{qty}, 0)");
    items += kind == stock_level_kind::maximum ? QStringLiteral(" AND %1 >= p.\"%2\"").arg(stock, threshold)
                                               : QStringLiteral(" AND %1 <= p.\"%2\"").arg(stock, threshold);
    const QString order = kind == stock_level_kind::reorder ? QStringLiteral("p.\"order_inv\" AS \"order_inv\", ")
                                                            : QString();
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
