/*
 * Computes stock figures straight from the database with queries bound to one company. Stock per
 * warehouse is summed by the database from document headers and their lines, while the buildable
 * quantity is worked out in memory from the bill rows and the final stock held on the items. The
 * two use different scales: warehouse sums come out in hundredths, whereas needs and stocks are
 * divided in millionths.
 */
#include "masterdata/stock_inv_stock_queries.h"

#include <QMap>
#include <algorithm>
#include <optional>

#include "masterdata/stock_part_record.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace masterdata {

namespace {
constexpr auto q = &db::quoted;

// A stored quantity (text or number from either back-end) exactly, in millionths.
qint64 exact(const QVariant& v) {
    // A value that does not convert counts as a default quantity instead of raising an error; 2.5
    // gives 2500000.
    return core::quantity::from_db(v).value_or(core::quantity()).units();
}
}  // namespace

// The batel test stands inside the sums and not in the WHERE clause, so a warehouse whose
// documents all fail it still gets a row. With final lines of 10 in and 4 out and a non-final line
// of 3 out, inv_f is 600, inv is -300 and sum_inv is 300.
std::vector<warehouse_stock_row> stock_per_warehouse(db::connection& c, int company, const QString& item) {
    // Without COALESCE a null on one side would make the whole difference null: 10 in and null out
    // must count as 10.
    const QString net =
        QStringLiteral("(COALESCE(r.%1, 0) - COALESCE(r.%2, 0))").arg(q(c, "i_quantity"), q(c, "o_quantity"));
    // Lines of a warehouse code that has no warehouse row are kept, under an empty name.
    const QString sql =
        db::named(
            c,
            u"SELECT h.{stock}, w.{name}, "
            u"SUM(CASE WHEN h.{batel} = 0 AND h.{final} = 1 THEN %1 ELSE 0 END), "
            u"SUM(CASE WHEN h.{batel} = 0 AND h.{final} = 0 THEN %1 ELSE 0 END), "
            u"SUM(CASE WHEN h.{batel} = 0 THEN %1 ELSE 0 END) "
            u"FROM {stock_book} h JOIN {stock_book_radif} r ON r.{serial} = h.{serial} AND r.{no_sanad} = h.{no_sanad} "
            u"LEFT JOIN {stock_stock} w ON w.{serial} = h.{stock} AND w.{company} = ? "
            u"WHERE h.{company} = ? AND r.{company} = ? AND r.{part} = ? "
            u"GROUP BY h.{stock}, w.{name} ORDER BY h.{stock}")
            .arg(net);
    // The values fill the placeholders in text order: the company of the warehouse join, of the
    // header and of the line, then the item.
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
        db::named(c, u"SELECT {part}, {quantity} FROM {stock_product} WHERE {company} = ? AND {product} = ?");
    db::row_set bill = c.query(bill_sql, {company, product.trimmed()});
    // The work rows: component code and its need in millionths, one level below sub-assemblies.
    QMap<QString, qint64> need;
    for (int i = 0; i < bill.record_count(); ++i) {
        const QString part = bill.value_at(i, 0).toString().trimmed();
        // The same statement is run with the component as the product; rows mean that it has a
        // bill of its own. Those rows are not looked up further.
        db::row_set sub = c.query(bill_sql, {company, part});
        if (!sub.empty()) {
            for (int j = 0; j < sub.record_count(); ++j)
                need[sub.value_at(j, 0).toString().trimmed()] += exact(sub.value_at(j, 1));
        } else {
            // Needs add up per code, so a part with 2 here and 3 from a sub-assembly's bill is
            // needed 5 times.
            need[part] += exact(bill.value_at(i, 1));
        }
    }
    // Stays unset until a component is counted, which keeps "none yet" apart from a quotient of 0.
    std::optional<qint64> least;
    for (auto it = need.cbegin(); it != need.cend(); ++it) {
        const QVariant stock =
            c.scalar(c.sql().limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                       .arg(q(c, "f_quantity"), q(c, "stock_part"), q(c, "company"), q(c, "number")),
                                   1),
                     {company, it.key()});
        if (!stock.isValid()) continue;  // a component that is no item of the company
        // Both in millionths: the whole quotient, its fraction dropped toward zero.
        const qint64 mandeh = it.value() == 0 ? 0 : exact(stock) / it.value();
        // The scarcest component decides: quotients of 3 and 5 leave 3.
        least = least ? std::min(*least, mandeh) : mandeh;
    }
    return least.value_or(0);
}

// A bill holds a row per component, so DISTINCT is what keeps a product from being listed once for
// each of them.
std::vector<product_row> composite_products(db::connection& c, int company) {
    db::row_set rows = c.query(db::named(c,
                                         u"SELECT DISTINCT p.{number}, p.{name}, p.{unit} FROM {stock_product} b JOIN "
                                         u"{stock_part} p ON p.{number} = b.{product} "
                                         u"WHERE b.{company} = ? AND p.{company} = ? ORDER BY p.{name}"),
                               {company, company});
    std::vector<product_row> out;
    for (int i = 0; i < rows.record_count(); ++i)
        out.push_back({rows.value_at(i, 0).toString(), rows.value_at(i, 1).toString(), rows.value_at(i, 2).toString()});
    return out;
}

}  // namespace masterdata
