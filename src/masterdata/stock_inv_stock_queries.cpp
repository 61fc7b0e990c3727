#include "masterdata/stock_inv_stock_queries.h"

#include <QMap>
#include <cmath>
#include <limits>

#include "masterdata/stock_part_record.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace masterdata {

namespace {
constexpr auto q = &db::quoted;

// A decimal value (text or number from either back-end) as a double, for the quotients only.
double real(const QVariant& v) {
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : v.toDouble();
}
}  // namespace

std::vector<warehouse_stock_row> stock_per_warehouse(db::connection& c, int company, const QString& item) {
    const QString net =
        QStringLiteral("(COALESCE(r.%1, 0) - COALESCE(r.%2, 0))").arg(q(c, "i_quantity"), q(c, "o_quantity"));
    const QString sql =
        QStringLiteral(
            "SELECT h.%1, w.%2, "
            "SUM(CASE WHEN h.%3 = 0 AND h.%4 = 1 THEN %5 ELSE 0 END), "
            "SUM(CASE WHEN h.%3 = 0 AND h.%4 = 0 THEN %5 ELSE 0 END), "
            "SUM(CASE WHEN h.%3 = 0 THEN %5 ELSE 0 END) "
            "FROM %6 h JOIN %7 r ON r.%8 = h.%8 AND r.%9 = h.%9 "
            "JOIN %10 w ON w.%8 = h.%1 AND w.%11 = ? "
            "WHERE h.%11 = ? AND r.%11 = ? AND r.%12 = ? "
            "GROUP BY h.%1, w.%2 ORDER BY h.%1")
            .arg(q(c, "stock"), q(c, "name"), q(c, "batel"), q(c, "final"), net, q(c, "stock_book"),
                 q(c, "stock_book_radif"), q(c, "serial"), q(c, "no_sanad"), q(c, "stock_stock"), q(c, "company"))
            .arg(q(c, "part"));
    db::row_set rows = c.query(sql, {company, company, company, item.trimmed()});
    std::vector<warehouse_stock_row> out;
    for (int i = 0; i < rows.record_count(); ++i) {
        warehouse_stock_row r;
        r.stock = rows.value_at(i, 0).toString().trimmed();
        r.stock_name = rows.value_at(i, 1).toString().trimmed();
        r.inv_f = text::hundredths_from(rows.value_at(i, 2));
        r.inv = text::hundredths_from(rows.value_at(i, 3));
        r.sum_inv = text::hundredths_from(rows.value_at(i, 4));
        out.push_back(r);
    }
    return out;
}

qint64 producible_quantity(db::connection& c, int company, const QString& product) {
    const QString bill_sql =
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ?")
            .arg(q(c, "part"), q(c, "quantity"), q(c, "stock_product"), q(c, "company"), q(c, "product"));
    db::row_set bill = c.query(bill_sql, {company, product.trimmed()});
    // The work rows: component code and its need, one level below sub-assemblies.
    QMap<QString, double> need;
    for (int i = 0; i < bill.record_count(); ++i) {
        const QString part = bill.value_at(i, 0).toString().trimmed();
        db::row_set sub = c.query(bill_sql, {company, part});
        if (!sub.empty()) {
            for (int j = 0; j < sub.record_count(); ++j)
                need[sub.value_at(j, 0).toString().trimmed()] += real(sub.value_at(j, 1));
        } else {
            need[part] += real(bill.value_at(i, 1));
        }
    }
    double least = std::numeric_limits<double>::infinity();
    bool any = false;
    for (auto it = need.cbegin(); it != need.cend(); ++it) {
        const QVariant stock =
            c.scalar(c.sql().limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                       .arg(q(c, "f_quantity"), q(c, "stock_part"), q(c, "company"), q(c, "number")),
                                   1),
                     {company, it.key()});
        if (!stock.isValid()) continue;  // a component that is no item of the company
        any = true;
        const double mandeh = it.value() == 0 ? 0 : real(stock) / it.value();
        least = std::min(least, mandeh);
    }
    if (!any) return 0;
    return qint64(std::trunc(least));
}

std::vector<product_row> composite_products(db::connection& c, int company) {
    db::row_set rows = c.query(QStringLiteral("SELECT DISTINCT p.%1, p.%2, p.%3 FROM %4 b JOIN %5 p ON p.%1 = b.%6 "
                                              "WHERE b.%7 = ? AND p.%7 = ? ORDER BY p.%2")
                                   .arg(q(c, "number"), q(c, "name"), q(c, "unit"), q(c, "stock_product"),
                                        q(c, "stock_part"), q(c, "product"), q(c, "company")),
                               {company, company});
    std::vector<product_row> out;
    for (int i = 0; i < rows.record_count(); ++i)
        out.push_back({rows.value_at(i, 0).toString().trimmed(), rows.value_at(i, 1).toString().trimmed(),
                       rows.value_at(i, 2).toString().trimmed()});
    return out;
}

}  // namespace masterdata
