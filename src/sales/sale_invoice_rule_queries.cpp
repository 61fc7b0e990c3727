/*
 * Supplies the stored facts that the invoice rules need: item flags and stocks, lots, contracts,
 * bills of materials, points, prices and discounts. Look-ups over many items are described as an
 * `item_code_read` (SQL up to an open IN list, leading values, tail and a row callback) and run
 * through a shared path that trims the codes, drops repeats and sends one batch or chunks. Each
 * callback fills a container owned by the caller, and the single-item functions are thin wrappers
 * over the many-item ones. `database_lookups` packs the price, discount and tax queries into
 * callbacks for the rules. Everything here only reads.
 */
#include "sales/sale_invoice_rule_queries.h"

#include <QSet>
#include <QStringList>
#include <functional>
#include <map>

#include "library/sale_price_queries.h"
#include "platform/db/connection.h"
#include "platform/db/reused_plans.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "sales/sale_invoice_rules.h"

namespace sales {

namespace {

// A value that `from_db` cannot turn into a quantity counts as zero, so the sums and comparisons
// below need no separate case for it.
core::quantity quantity_of(const QVariant& v) {
    return core::quantity::from_db(v).value_or(core::quantity());
}

// The whole number at the start of a text ("12 امتياز" gives 12); 0 when it does not begin
// with digits.
qint64 leading_whole(const QString& text) {
    // An optional sign is taken first, so "-5 x" gives -5 and a lone "-" gives 0. `digitValue`
    // reads the decimal digits of other scripts too, so Persian digits count like Latin ones.
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) negative = t[i++] == QLatin1Char('-');
    qint64 n = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].digitValue() >= 0; ++i) {
        // Stops before the next step could overflow: up to this bound, n * 10 + 9 still fits in 64
        // bits. The digits read so far are kept and the rest ignored.
        if (n > (std::numeric_limits<qint64>::max() - 9) / 10) break;
        n = n * 10 + t[i].digitValue();
    }
    return negative ? -n : n;
}

// A ratio of two exact quantities; the denominator is kept positive.
struct ratio {
    // Comparing by cross-multiplication avoids rounding: 1/3 < 1/2 because 1 * 2 < 1 * 3. It holds
    // only while both denominators are positive; a negative one would turn the result round. The
    // 128-bit type leaves room for products of 64-bit amounts.
    __int128 num = 0, den = 1;
    bool operator<(const ratio& o) const { return num * o.den < o.num * den; }
};

}  // namespace

namespace {

constexpr int codes_per_read = 500;  // bound values of one statement, at most

// Trimming comes before removing repeats, so "A1 " and "A1" become one code. This matters beyond
// saving work: a repeat that fell into two chunks would have its rows delivered twice, and a
// callback that adds up, such as the one for warehouse stocks, would count them double.
QStringList distinct_codes(QStringList codes) {
    for (QString& code : codes) code = code.trimmed();
    codes.removeDuplicates();
    return codes;
}

// Completes one statement: `r.sql` must end inside an open "IN (", which is closed here before the
// tail. The leading values are bound before the codes, so the placeholders in `r.sql` must stand
// in the same order as `r.leading`, and the tail can't hold a placeholder of its own.
std::pair<QString, db::binds> read_for(const item_code_read& r, const QStringList& some) {
    QStringList marks;
    db::binds values = r.leading;
    for (const QString& code : some) {
        marks << QStringLiteral("?");
        values.push_back(code);
    }
    return {r.sql + marks.join(QStringLiteral(", ")) + QStringLiteral(")") + r.tail, values};
}

// With 1200 codes this runs three statements, of 500, 500 and 200 codes; with none it runs
// nothing. The callback sees the rows of all chunks in turn, so it must add to its result and not
// start afresh. Codes must already be distinct.
void read_in_chunks(db::connection& c, const item_code_read& read, const QStringList& codes) {
    for (int from = 0; from < codes.size(); from += codes_per_read) {
        const auto [sql, values] = read_for(read, codes.mid(from, codes_per_read));
        const db::row_set r = c.query(sql, values);
        for (int i = 0; i < r.record_count(); ++i) read.row(r, i);
    }
}

}  // namespace

// The company is the one leading value, so `sql` needs exactly one placeholder ahead of its IN
// list.
void for_item_codes(db::connection& c, int company, const QString& sql, const QString& tail, QStringList codes,
                    const std::function<void(const db::row_set&, int)>& row) {
    read_in_chunks(c, {sql, tail, {company}, row}, distinct_codes(std::move(codes)));
}

// Gives nothing when the codes don't fit a single batch: an empty list would leave "IN ()", and
// one over the limit needs chunks. Otherwise the reads' statements come first and `others` follow
// unchanged, an order that `item_codes_rows` relies on when it shares out the results.
std::optional<std::vector<std::pair<QString, db::binds>>> item_codes_statements(
    const std::vector<item_code_read>& reads, QStringList codes,
    const std::vector<std::pair<QString, db::binds>>& others) {
    codes = distinct_codes(std::move(codes));
    if (codes.isEmpty() || codes.size() > codes_per_read) return std::nullopt;
    std::vector<std::pair<QString, db::binds>> statements;
    statements.reserve(reads.size() + others.size());
    for (const item_code_read& r : reads) statements.push_back(read_for(r, codes));
    statements.insert(statements.end(), others.begin(), others.end());
    return statements;
}

// `got` must hold the row sets in the order of `item_codes_statements`, with at least one per
// read. With 2 reads and 3 other statements, the first 2 sets go to the callbacks and are removed,
// and the last 3 are returned.
std::vector<db::row_set> item_codes_rows(const std::vector<item_code_read>& reads, std::vector<db::row_set> got) {
    for (size_t k = 0; k < reads.size(); ++k)
        for (int i = 0; i < got[k].record_count(); ++i) reads[k].row(got[k], i);
    got.erase(got.begin(), got.begin() + std::ptrdiff_t(reads.size()));
    return got;
}

// Both ways end alike: the callbacks have had their rows and the result holds the row sets of
// `others` in order. `reused_plans` affects only the single batch, not the chunked way.
std::vector<db::row_set> for_item_codes_together(db::connection& c, const std::vector<item_code_read>& reads,
                                                 QStringList codes,
                                                 const std::vector<std::pair<QString, db::binds>>& others,
                                                 bool reused_plans) {
    const auto statements = item_codes_statements(reads, codes, others);
    // `item_codes_statements` worked on its own copy of the codes, so they are trimmed and made
    // distinct again here. The other statements still run when there are no codes at all.
    if (!statements) {
        codes = distinct_codes(std::move(codes));
        for (const item_code_read& r : reads) read_in_chunks(c, r, codes);
        return others.empty() ? std::vector<db::row_set>{} : c.query_all(others);
    }
    return item_codes_rows(reads,
                           reused_plans ? db::reused_plans::query_all(c, *statements) : c.query_all(*statements));
}

// The callback keeps a reference to `out`, so the map must outlive the returned read. Columns are
// fetched by position, so the SELECT list and the indexes below must change together. A code
// without a stored item gets no entry.
item_code_read items_read(const db::connection& c, int company, std::map<QString, item_facts>& out) {
    const auto& d = c.sql();
    return {db::named(d,
                      u"SELECT {khadamat}, {arzesh}, {arzesh_number}, {f_quantity}, {quantity}, {number} FROM "
                      u"{stock_part} WHERE {company} = ? AND {number} IN ("),
            {},
            {company},
            [&out](const db::row_set& r, int i) {
                item_facts f;
                f.khadamat = r.value_at(i, 0).toLongLong();
                f.arzesh = r.value_at(i, 1).toLongLong();
                f.arzesh_number = core::rate::from_db(r.value_at(i, 2)).value_or(core::rate());
                f.f_quantity = quantity_of(r.value_at(i, 3));
                f.quantity = quantity_of(r.value_at(i, 4));
                out.emplace(r.value_at(i, 5).toString().trimmed(), f);  // the first row of a code holds
            }};
}

std::map<QString, item_facts> find_items(db::connection& c, int company, const QStringList& parts) {
    std::map<QString, item_facts> out;
    for_item_codes_together(c, {items_read(c, company, out)}, parts);
    return out;
}

// Taking the first entry instead of searching by `part` matters because the map's keys are trimmed
// while `part` may carry blanks.
std::optional<item_facts> find_item(db::connection& c, int company, const QString& part) {
    const auto found = find_items(c, company, {part});
    if (found.empty()) return std::nullopt;
    return found.begin()->second;
}

// A missing invoice and a null flag both give "0". Other values are reduced to their leading whole
// number, so "1 " compares equal to "1" and a text without digits becomes "0".
QString stored_final_flag(db::connection& c, int company, qint64 serial) {
    const auto& d = c.sql();
    const QVariant v = c.scalar(
        d.limit(
            db::named(d, u"SELECT {final} FROM {sale_book} WHERE {company} = ? AND {no_sanad} = 1 AND {serial} = ?"),
            1),
        {company, serial});
    if (!v.isValid() || v.isNull()) return QStringLiteral("0");
    return QString::number(leading_whole(v.toString()));
}

// Looks only at lines of kind 1 (`no_sanad`). The query selects a constant, so a valid result
// means that a row was found, whatever its columns hold.
bool lot_on_receipt(db::connection& c, int company, const QString& lot_number) {
    const auto& d = c.sql();
    return c
        .scalar(d.limit(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = 1 AND %4 = ?")
                            .arg(d.quote(QStringLiteral("stock_book_radif")), d.quote(QStringLiteral("company")),
                                 d.quote(QStringLiteral("no_sanad")), d.quote(QStringLiteral("lot_number"))),
                        1),
                {company, lot_number.trimmed()})
        .isValid();
}

// Receipts less issues over all documents that are not cancelled, whatever their `final` flag: 10
// in and 4 out gives 6, and more out than in gives a negative quantity. Item, container kind and
// container serial must all match, even when blank. Without a warehouse, the sum spans all of
// them.
core::quantity stock_by_characteristics(db::connection& c, int company, const QString& part, const QString& dish,
                                        const QString& dish_serial, const std::optional<QString>& warehouse) {
    const auto& d = c.sql();
    const db::quoter q(d);
    QString sql = db::named(
        d,
        u"SELECT coalesce(sum(sr.{i_quantity}), 0) AS i_quantity, coalesce(sum(sr.{o_quantity}), 0) AS o_quantity"
        u" FROM {stock_book} s JOIN {stock_book_radif} sr ON sr.{serial} = s.{serial} AND sr.{no_sanad} = s.{no_sanad} "
        u"AND sr.{company} = s.{company}"
        u" WHERE s.{company} = ? AND s.{batel} = 0 AND sr.{part} = ? AND sr.{dish_serial} = ? AND sr.{dish} = ?");
    db::binds b{company, part.trimmed(), dish_serial.trimmed(), dish.trimmed()};
    if (warehouse) {
        sql += QStringLiteral(" AND s.%1 = ?").arg(q("stock"));
        b.push_back(warehouse->trimmed());
    }
    db::row_set r = c.query(sql, b);
    if (r.empty()) return {};
    r.move_first();
    return quantity_of(r.value(QStringLiteral("i_quantity"))) - quantity_of(r.value(QStringLiteral("o_quantity")));
}

// Movements are split by the document's `final` flag, 1 into the f_ sums and 0 into the plain
// ones; a document with another value adds to neither. The four sums stay apart, so the caller
// decides which of them make up the stock.
item_code_read warehouse_stocks_read(const db::connection& c, int company, const QString& warehouse,
                                     std::map<QString, warehouse_movement>& out) {
    const auto& d = c.sql();
    const db::quoter q(d);
    // The items' lines first, through their index by item and company, then each line's document
    // through its key: the cost follows the items' lines, not the warehouse's documents. A CROSS
    // JOIN keeps SQLite's planner to that order; PostgreSQL's would hash every document of the
    // warehouse instead, so there the document is a lateral look-up per line (OFFSET 0 keeps it
    // one), which pairs the same rows.
    const QString documents =
        c.kind() == db::backend::postgres
            ? db::named(d,
                        u"CROSS JOIN LATERAL (SELECT s.{final} FROM {stock_book} s WHERE s.{stock} = ? AND s.{serial} "
                        u"= sr.{serial} AND s.{no_sanad} = sr.{no_sanad}"
                        u" AND s.{company} = sr.{company} AND s.{batel} = 0 OFFSET 0) s WHERE sr.{company} = ?")
            : db::named(d,
                        u"CROSS JOIN {stock_book} s WHERE s.{stock} = ? AND s.{serial} = sr.{serial} AND s.{no_sanad} "
                        u"= sr.{no_sanad} AND s.{company} = sr.{company}"
                        u" AND s.{batel} = 0 AND sr.{company} = ?");
    // Both forms of the document part put the warehouse's placeholder before the company's, and
    // the leading values below follow that order. Changing one form means keeping the other in
    // step.
    const QString sql =
        db::named(d,
                  u"SELECT sr.{part}, coalesce(sum(CASE WHEN s.{final} = 1 THEN sr.{i_quantity} ELSE 0 END), 0) AS "
                  u"f_i_quantity,"
                  u" coalesce(sum(CASE WHEN s.{final} = 1 THEN sr.{o_quantity} ELSE 0 END), 0) AS f_o_quantity,"
                  u" coalesce(sum(CASE WHEN s.{final} = 0 THEN sr.{i_quantity} ELSE 0 END), 0) AS i_quantity,"
                  u" coalesce(sum(CASE WHEN s.{final} = 0 THEN sr.{o_quantity} ELSE 0 END), 0) AS o_quantity"
                  u" FROM {stock_book_radif} sr %1 AND sr.{part} IN (")
            .arg(documents);
    return {sql,
            QStringLiteral(" GROUP BY sr.") + q("part"),
            {warehouse.trimmed(), company},
            [&out](const db::row_set& r, int i) {
                // Groups are added, not assigned, so groups whose codes differ only by surrounding
                // blanks end up in one entry: 5 and 3 give 8.
                warehouse_movement& kept = out[r.value_at(i, 0).toString().trimmed()];
                kept.f_i_quantity = kept.f_i_quantity + quantity_of(r.value_at(i, 1));
                kept.f_o_quantity = kept.f_o_quantity + quantity_of(r.value_at(i, 2));
                kept.i_quantity = kept.i_quantity + quantity_of(r.value_at(i, 3));
                kept.o_quantity = kept.o_quantity + quantity_of(r.value_at(i, 4));
            }};
}

std::map<QString, warehouse_movement> warehouse_stocks(db::connection& c, int company, const QString& warehouse,
                                                       const QStringList& parts) {
    std::map<QString, warehouse_movement> out;
    for_item_codes_together(c, {warehouse_stocks_read(c, company, warehouse, out)}, parts);
    return out;
}

// An item without movements in the warehouse gives zeros, not an error, so it looks the same as
// one whose sums are all zero.
warehouse_movement warehouse_stock(db::connection& c, int company, const QString& warehouse, const QString& part) {
    const auto found = warehouse_stocks(c, company, warehouse, {part});
    return found.empty() ? warehouse_movement{} : found.begin()->second;
}

bool company_has_contracts(db::connection& c, int company) {
    const auto& d = c.sql();
    return c
        .scalar(d.limit(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                            .arg(d.quote(QStringLiteral("gharar_sanad")), d.quote(QStringLiteral("company"))),
                        1),
                {company})
        .isValid();
}

bool contract_exists(db::connection& c, int company, const QString& number) {
    const auto& d = c.sql();
    return c
        .scalar(d.limit(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                            .arg(d.quote(QStringLiteral("gharar_sanad")), d.quote(QStringLiteral("company")),
                                 d.quote(QStringLiteral("number"))),
                        1),
                {company, number.trimmed()})
        .isValid();
}

// Reads which of the codes occur as `product` in the bill of materials. DISTINCT keeps a product
// with many component rows to one row, and codes without a bill are absent from the set.
item_code_read products_read(const db::connection& c, int company, QSet<QString>& out) {
    const auto& d = c.sql();
    return {QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 = ? AND %1 IN (")
                .arg(d.quote(QStringLiteral("product")), d.quote(QStringLiteral("stock_product")),
                     d.quote(QStringLiteral("company"))),
            {},
            {company},
            [&out](const db::row_set& r, int i) { out.insert(r.value_at(i, 0).toString().trimmed()); }};
}

QSet<QString> products_among(db::connection& c, int company, const QStringList& parts) {
    QSet<QString> out;
    for_item_codes_together(c, {products_read(c, company, out)}, parts);
    return out;
}

bool has_bill_of_materials(db::connection& c, int company, const QString& part) {
    return !products_among(c, company, {part}).isEmpty();
}

// The scarcest component sets the result. If one component needs 2 per unit with 10 in stock and
// another needs 0.5 with 2, the ratios are 5 and 4, so 4 can be made. Mode 1 counts `f_quantity`
// alone; any other mode adds `quantity` to it.
core::quantity producible_quantity(db::connection& c, int company, const QString& product, int mode) {
    const auto& d = c.sql();
    const QString components = db::named(
        d, u"SELECT {part}, {quantity} FROM {stock_product} WHERE {company} = ? AND {product} = ? ORDER BY {radif}");
    // Requirement per unit of the product, per component; a component that is a product itself
    // is replaced by its own components. Kept in memory, so concurrent calls never meet, and
    // exact, so a component needed 0.5 per unit is required as 0.5.
    std::map<QString, qint64> required;
    db::row_set first = c.query(components, {company, product.trimmed()});
    for (first.move_first(); !first.eof(); first.move_next()) {
        const QString part = first.text(QStringLiteral("part")).trimmed();
        // Only one level is opened: the rows found here are taken as they are, even if they are
        // products themselves, so a bill that refers back to itself can't loop.
        db::row_set sub = c.query(components, {company, part});
        if (sub.empty()) {
            // Added rather than set, because the same component may stand on several rows or be
            // reached through several products.
            required[part] += quantity_of(first.value(QStringLiteral("quantity"))).units();
            continue;
        }
        for (sub.move_first(); !sub.eof(); sub.move_next())
            required[sub.text(QStringLiteral("part")).trimmed()] +=
                quantity_of(sub.value(QStringLiteral("quantity"))).units();
    }
    std::optional<ratio> least;
    for (const auto& [part, need] : required) {
        const std::optional<item_facts> item = find_item(c, company, part);
        // A component with no item record sets no limit. If that holds for all of them, or there
        // is no bill, `least` stays empty and the result is zero.
        if (!item) continue;
        const __int128 available = mode == 1 ? __int128(item->f_quantity.units())
                                             : __int128(item->f_quantity.units()) + item->quantity.units();
        ratio r;
        // A need of zero leaves the ratio at 0/1, so nothing is divided by zero and the result
        // can't exceed zero. For a negative need both signs are turned, 6/-2 becoming -6/2, since
        // the comparison requires a positive denominator.
        if (need != 0) {
            r.num = need < 0 ? -available : available;
            r.den = need < 0 ? -__int128(need) : __int128(need);
        }
        if (!least || r < *least) least = r;
    }
    if (!least) return {};
    // Cut to 6 decimals toward the lower number.
    const __int128 n = least->num * core::quantity::one;
    __int128 units = n / least->den;
    // Integer division cuts toward zero, which is already downward for positive values: 10/3 gives
    // 3.333333. A negative remainder needs one unit less, so -10/3 gives -3.333334.
    if (n % least->den != 0 && n < 0) --units;
    return core::quantity::from_units(qint64(units));
}

// The attribute name is compared here after trimming, so stored padding doesn't hide a points row.
// The points are the leading number of its description, or 0 when that has none.
item_code_read points_read(const db::connection& c, int company, std::map<QString, qint64>& out) {
    const auto& d = c.sql();
    return {db::named(
                d,
                u"SELECT {shakhes}, {description}, {part} FROM {stock_part_shakhes} WHERE {company} = ? AND {part} IN ("),
            {},
            {company},
            [&out](const db::row_set& r, int i) {
                if (r.value_at(i, 0).toString().trimmed() != QStringLiteral("امتياز")) return;
                // The first attribute row of an item holds.
                out.emplace(r.value_at(i, 2).toString().trimmed(), leading_whole(r.value_at(i, 1).toString()));
            }};
}

std::map<QString, qint64> items_points(db::connection& c, int company, const QStringList& parts) {
    std::map<QString, qint64> out;
    for_item_codes_together(c, {points_read(c, company, out)}, parts);
    return out;
}

// An item without a points row and one with 0 points both give 0; `items_points` tells them apart,
// as the first has no entry.
qint64 item_points(db::connection& c, int company, const QString& part) {
    const auto found = items_points(c, company, {part});
    return found.empty() ? 0 : found.begin()->second;
}

// The callbacks hold the connection by reference, so it must outlive the returned `line_lookups`.
// Each call queries the database again.
line_lookups database_lookups(db::connection& c, int company) {
    // Built anew at each call, so a price or discount is looked up for the line's quantity and
    // amount at that moment. Codes are trimmed; the date is passed as it stands.
    auto query_of = [](const sale_invoice& inv, const sale_invoice_line& line) {
        sale_line_query q;
        q.agent = inv.person_sale.trimmed();
        q.customer = inv.person.trimmed();
        q.item = line.part.trimmed();
        q.quantity = line.quantity;
        q.line_amount = line.amount;
        q.date = inv.date;
        return q;
    };
    line_lookups l;
    l.sale_price = [&c, company, query_of](const sale_invoice& inv, const sale_invoice_line& line) {
        return lookup_sale_price(c, company, query_of(inv, line));
    };
    l.company_discount = [&c, company, query_of](const sale_invoice& inv, const sale_invoice_line& line) {
        return lookup_discount(c, company, query_of(inv, line));
    };
    l.item_tax = [&c, company](const QString& part) -> std::optional<item_tax_flags> {
        const std::optional<item_facts> f = find_item(c, company, part);
        // An unknown item gives no value, which the rules can tell from a known item whose tax
        // flags are zero.
        if (!f) return std::nullopt;
        return item_tax_flags{f->arzesh, f->arzesh_number};
    };
    return l;
}

}  // namespace sales
