/*
 * Totals the currency amounts and matching money amounts of sale or purchase lines, one row per
 * key value and currency. The chosen key supplies SQL fragments (code, name, master join) and the
 * matching result columns, while the filters gather in one WHERE clause with its bound values. A
 * single grouped query then runs, and its rows are turned into absolute decimal texts and added
 * up. The fragments, the positions read from the query and the column list have to stay in step.
 */
#include "reports/currency_query.h"

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "reports/book_input.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

currency_result run_currency(db::connection& c, int company, currency_key key, const currency_filters& f) {
    const db::dialect& d = c.sql();
    // Both kinds are always read; the sign of the line quantity, tested below, decides whether
    // invoices, returns or both count.
    const int invoice = f.side == report_side::sale ? 1 : 2, ret = f.side == report_side::sale ? 7 : 8;
    report_filter w({});
    // SQLite keeps the widened line quantity (and money) as decimal text; it is compared as a number.
    w.add_fixed(u"s.company = ? AND CAST(sr.dollar AS NUMERIC) <> 0 AND (s.batel = 0 OR s.batel IS NULL) AND s.final = 1 AND s.no_sanad IN (?, ?) "
                "AND sr.%1 >= ? AND sr.%1 <= ?"_s.arg(d.quote(u"date"_s)),
                {company, invoice, ret, f.from, f.to});
    if (!f.no_dollar.trimmed().isEmpty()) w.add_fixed(u"TRIM(sr.no_dollar) = ?"_s, {f.no_dollar.trimmed()});
    // `only_returns` wins when both flags are set; with `with_returns` alone neither sign is
    // excluded, so returns net against invoices.
    if (f.only_returns)
        w.add_fixed(u"CAST(sr.quantity AS NUMERIC) < 0"_s);
    else if (!f.with_returns)
        w.add_fixed(u"CAST(sr.quantity AS NUMERIC) > 0"_s);
    // The key: its code, its name and the master it is joined to (a missing one reads as empty).
    QString code, name, join, extra;
    QStringList columns;
    switch (key) {
    case currency_key::part:
        code = u"TRIM(sr.part)"_s;
        name = u"TRIM(COALESCE(m.%1, ''))"_s.arg(d.quote(u"name"_s));
        join = u"LEFT JOIN stock_part m ON m.company = s.company AND m.number = sr.part"_s;
        columns = {u"part"_s, u"part_name"_s};
        break;
    case currency_key::header_center:
    case currency_key::line_center:
        // The two centre keys differ only in whose code is used, the document's or the line's.
        code = key == currency_key::header_center ? u"TRIM(s.center)"_s : u"TRIM(sr.center)"_s;
        name = u"TRIM(COALESCE(m.center_name, ''))"_s;
        join = u"LEFT JOIN center m ON m.company = s.company AND m.center_code = %1"_s.arg(
            key == currency_key::header_center ? u"s.center"_s : u"sr.center"_s);
        columns = {u"center"_s, u"center_name"_s};
        break;
    case currency_key::projeh:
        code = u"TRIM(sr.projeh)"_s;
        name = u"TRIM(COALESCE(m.projeh_name, ''))"_s;
        join = u"LEFT JOIN projeh m ON m.company = s.company AND m.projeh_code = sr.projeh"_s;
        columns = {u"projeh"_s, u"projeh_name"_s};
        break;
    case currency_key::person: {
        code = u"TRIM(s.person)"_s;
        auto part = [&](const QString& n) { return u"TRIM(COALESCE(m.%1, ''))"_s.arg(d.quote(n)); };
        name = u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(part(u"family"_s), part(u"name"_s), part(u"laghab"_s));
        join = u"LEFT JOIN file_person m ON m.company = s.company AND m.serial = s.person"_s;
        extra = u"m.no_person"_s;
        columns = {u"person"_s, u"person_name"_s, u"no_person"_s};
        break;
    }
    }
    // A line without a code is not counted; one whose code names no master row is kept, under its
    // code with an empty name, so that no amount drops out of the totals unseen.
    w.add_fixed(code + u" <> ''"_s);
    // `extra` is grouped only when it is a column: the constant 0 selected in its place would be
    // taken in GROUP BY as a column position and refused.
    const QString group = code + u", "_s + name + (extra.isEmpty() ? QString() : u", "_s + extra) + u", TRIM(sr.no_dollar)"_s;
    // The only placeholders are in the WHERE text, so `w.values()` binds in order; a placeholder
    // added to a join would come before them.
    const db::row_set raw = c.query(
        u"SELECT SUM(sr.dollar) AS dollar, SUM(sr.amount) AS amount, %1 AS code, %2 AS key_name, %3 AS extra, "
        "TRIM(sr.no_dollar) AS no_dollar FROM sale_book s JOIN sale_book_radif sr ON sr.company = s.company AND "
        "sr.serial = s.serial AND sr.no_sanad = s.no_sanad %4 WHERE %5 GROUP BY %6 ORDER BY %1, TRIM(sr.no_dollar)"_s.arg(
            code, name, extra.isEmpty() ? u"0"_s : extra, join, w.where(d), group),
        w.values());
    currency_result out;
    core::exact_total dollars, amounts;
    std::vector<QVector<QVariant>> rows;
    auto exact = [](const QVariant& v) {
        core::exact_total t;
        t.add(v);
        return t.decimal_text();
    };
    for (int i = 0; i < raw.record_count(); ++i) {
        const QString dollar = absolute_text(exact(raw.value_at(i, 0)));
        // The row's money amount goes with it, even when that does not net to 0, and so is missing
        // from `sum_amount` too.
        if (dollar == u"0"_s) continue;  // sales and returns of the currency cancel out
        const QString amount = absolute_text(exact(raw.value_at(i, 1)));
        // Totals add the absolute figures as shown: rows netting to 100 and -30 give 130, not 70.
        dollars.add_text(dollar);
        amounts.add_text(amount);
        QVector<QVariant> row = {dollar, amount, raw.text_at(i, 2), raw.text_at(i, 3)};
        // Sits between name and currency, as in `columns`; a buyer with no master row gives 0.
        if (key == currency_key::person) row.push_back(raw.value_at(i, 4).toInt());
        row.push_back(raw.text_at(i, 5));
        rows.push_back(row);
    }
    QStringList names = {u"dollar"_s, u"amount"_s};
    names += columns;
    names << u"no_dollar"_s;
    out.rows = db::row_set(names, std::move(rows));
    out.sum_dollar = dollars.decimal_text();
    out.sum_amount = amounts.decimal_text();
    return out;
}

}  // namespace reports
