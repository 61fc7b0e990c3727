/*
 * Builds and runs the queries that read `stock_part` for one company: the many-criteria item
 * search and three fixed item lists for document lines. The search collects conditions in one list
 * and their bound values in another, both in the same order, and joins them into a single
 * statement at the end. The fixed lists have constant text and bind just the company. No function
 * keeps state between calls; each hands back the row set of the connection it is given.
 */
#include "masterdata/stock_part_queries.h"

#include "masterdata/master_context.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/db/text_match.h"

namespace masterdata {

// search_items selects exactly these columns in this order, so a change here changes both the
// query and the order of the result's columns.
QStringList stock_part_search_columns() {
    return {QStringLiteral("iran_code"), QStringLiteral("number"),   QStringLiteral("name"),
            QStringLiteral("unit"),      QStringLiteral("tabag"),    QStringLiteral("band"),
            QStringLiteral("country"),   QStringLiteral("barcode"),  QStringLiteral("name_latin"),
            QStringLiteral("fanni"),     QStringLiteral("standard"), QStringLiteral("price"),
            QStringLiteral("min_inv"),   QStringLiteral("max_inv"),  QStringLiteral("limit_inv"),
            QStringLiteral("order_inv")};
}

// Criteria are joined with AND, and one that is not filled adds nothing, so an empty search
// returns the company's whole item table. The helpers below each append a condition together with
// its value.
db::row_set search_items(db::connection& c, int company, const stock_part_search& s) {
    const auto& d = c.sql();
    // The company condition comes first and is unconditional, so the WHERE clause is never empty.
    // Placeholders are matched by position: whatever adds a "?" to `where` must push its value to
    // `values` at the same moment, or later values shift to the wrong condition.
    QStringList where{d.quote(QStringLiteral("company")) + QStringLiteral(" = ?")};
    db::binds values{company};
    auto add = [&](const char* column, const char* op, const QVariant& value) {
        where << d.quote(QString::fromLatin1(column)) + QLatin1Char(' ') + QString::fromLatin1(op) +
                     QStringLiteral(" ?");
        values.push_back(value);
    };
    // Codes and names match Latin letters in either case, on both back-ends.
    const QString like = db::like_any_case(d);
    // A code is looked for by the pattern typed.
    auto code_like = [&](const char* column, const QString& v) {
        where << d.quote(QString::fromLatin1(column)) + QLatin1Char(' ') + like + QStringLiteral(" ?");
        values.push_back(v);
    };
    // A name is looked for as typed: its own % and _ match themselves.
    auto contains = [&](const char* column, const QString& v) {
        // Without this test a blank box would become a pattern that matches any stored text but
        // still drops rows where the column is null.
        if (v.trimmed().isEmpty()) return;
        where << d.quote(QString::fromLatin1(column)) + QLatin1Char(' ') + like + QStringLiteral(" ? ESCAPE '\\'");
        values.push_back(db::contains_pattern(v));
    };
    // Whole-text equality on the trimmed input; unlike the name search, part of a text does not
    // match.
    auto text_eq = [&](const char* column, const QString& v) {
        if (!v.trimmed().isEmpty()) add(column, "=", v.trimmed());
    };
    // Both ends are needed and both are included: 100 and 200 give >= 100 AND <= 200, while 100
    // with no upper end adds no condition at all.
    auto range = [&](const char* column, const std::optional<qint64>& from, const std::optional<qint64>& to) {
        if (!from || !to) return;
        add(column, ">=", *from);
        add(column, "<=", *to);
    };
    // A flag that is off means "do not care", not "must be 0".
    auto flag = [&](bool on, const char* column, int value) {
        if (on) add(column, "=", value);
    };
    const QString number = s.number.trimmed();
    // The typed text is the whole pattern: "12%" finds codes that start with 12, while "12" finds
    // that code alone. A lone "%" is dropped because it asks for nothing in particular.
    if (!number.isEmpty() && number != QStringLiteral("%")) code_like("number", number);
    contains("name", s.name);
    text_eq("tabag", s.tabag);
    text_eq("band", s.band);
    text_eq("band1", s.band1);
    text_eq("band2", s.band2);
    text_eq("unit", s.unit);
    text_eq("fanni", s.fanni);
    text_eq("country", s.country);
    range("standard", s.standard_from, s.standard_to);
    range("price", s.price_from, s.price_to);
    text_eq("barcode", s.barcode);
    range("min_inv", s.min_inv_from, s.min_inv_to);
    range("max_inv", s.max_inv_from, s.max_inv_to);
    range("limit_inv", s.limit_inv_from, s.limit_inv_to);
    range("order_inv", s.order_inv_from, s.order_inv_to);
    flag(s.active_mavad, "active_mavad", 1);
    flag(s.active_sale, "active_sale", 1);
    flag(s.active_kharid, "active_kharid", 1);
    flag(s.active_amval, "active_amval", 1);
    flag(s.active_stock, "active_stock", 1);
    flag(s.active_product, "active_product", 1);
    flag(s.active, "active", 1);
    flag(s.inactive, "active", 0);
    flag(s.khadamat, "khadamat", 1);
    if (!s.number_latin.trimmed().isEmpty()) code_like("number_latin", s.number_latin.trimmed());
    contains("name_latin", s.name_latin);
    flag(s.arzesh, "arzesh", 1);
    // An untouched date box yields the mask with its slashes. Trimming leaves "/  /", which is not
    // empty, so the mask has to be compared as a whole besides the blank test.
    const QString empty_date = QStringLiteral("    /  /  ");
    if (!s.date_from.isEmpty() && s.date_from != empty_date && !s.date_from.trimmed().isEmpty())
        add("date", ">=", s.date_from);
    // Unlike the number ranges, each date end works alone: a filled end date with no start date
    // finds everything up to and including that day.
    if (!s.date_to.isEmpty() && s.date_to != empty_date && !s.date_to.trimmed().isEmpty()) add("date", "<=", s.date_to);
    // The indicator and its description must stand in the same satellite row, hence one subquery
    // for both. With either left blank the pair is ignored.
    if (!s.shakhes.trimmed().isEmpty() && !s.tarif.trimmed().isEmpty()) {
        where << db::named(d,
                           u"{number} IN (SELECT {part} FROM {stock_part_shakhes} WHERE {company} = ? AND {shakhes} = "
                           u"? AND {description} = ?)");
        // Three values for the three placeholders of the subquery, in the order they appear there.
        // The company is bound again because the subquery reads another table and must stay within
        // the same company.
        values.push_back(company);
        values.push_back(s.shakhes.trimmed());
        values.push_back(s.tarif.trimmed());
    }
    // COALESCE makes a null code count as an empty one, so this condition and the next split the
    // items into two groups with no row in both or in neither.
    if (s.with_iran_code) where << QStringLiteral("COALESCE(%1, '') <> ''").arg(d.quote(QStringLiteral("iran_code")));
    if (s.without_iran_code) where << QStringLiteral("COALESCE(%1, '') = ''").arg(d.quote(QStringLiteral("iran_code")));
    if (!s.iran_code.isEmpty()) add("iran_code", "=", s.iran_code);
    // The text put in for %1 to %3 consists of column names, conditions and a collation; typed
    // values travel only through `values`. The collation is chosen by back-end and applies to the
    // sort by code.
    return c.query(db::named(d, u"SELECT %1 FROM {stock_part} WHERE %2 ORDER BY {number}%3")
                       .arg(d.quote_list(stock_part_search_columns()), where.join(QStringLiteral(" AND ")),
                            code_collation(c.kind() == db::backend::postgres)),
                   values);
}

// A flag that is null does not equal 1, so such an item is left out just like one with 0.
db::row_set kharid_item_list(db::connection& c, int company) {
    return c.query(db::named(c, u"SELECT {number}, {name}, {unit}, {tabag}, {band}, {quantity}, {f_quantity}, "
                                u"{last_kharid}, {max_kharid}, {last_sale}, {max_sale} FROM {stock_part} "
                                u"WHERE {company} = ? AND {active} = 1 AND {active_kharid} = 1 ORDER BY {number}"),
                   {company});
}

// Here the service flag must be exactly 0: an item whose flag is null is not offered.
db::row_set goods_request_item_list(db::connection& c, int company) {
    return c.query(db::named(c, u"SELECT {number}, {name}, {tabag}, {band}, {unit}, {quantity}, {f_quantity} "
                                u"FROM {stock_part} "
                                u"WHERE {company} = ? AND {active} = 1 AND {khadamat} = 0 AND {active_stock} = 1 "
                                u"ORDER BY {name}"),
                   {company});
}

// Uses the same filter and order as kharid_item_list, so both offer the same items. It adds the
// price and leaves out the unit, class, group and highest purchase price.
db::row_set kharid_pish_item_list(db::connection& c, int company) {
    return c.query(db::named(c, u"SELECT {number}, {name}, {quantity}, {f_quantity}, {price}, {last_sale}, "
                                u"{max_sale}, {last_kharid} FROM {stock_part} "
                                u"WHERE {company} = ? AND {active} = 1 AND {active_kharid} = 1 ORDER BY {number}"),
                   {company});
}

}  // namespace masterdata
