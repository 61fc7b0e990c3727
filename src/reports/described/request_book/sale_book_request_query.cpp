/*
 * Builds the request book from one condition text that two queries share. run_request_book writes
 * the filters once as SQL, with their values in a parallel list, reads the lines with them and
 * adds up the totals here. It then reuses the same text and values in a second query, where the
 * server groups the lines by item. Both queries have to name the request s and its lines sr, the
 * aliases used in the condition. request_dates stands apart and supplies a starting period.
 */
#include "reports/described/request_book/sale_book_request_query.h"

#include "library/jalali_calendar.h"
#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "reports/book_input.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The full name of the person whose code is in `code_column` of `s`.
QString person_name(const db::dialect& d, const char* code_column) {
    // Refers to the outer alias s, so it fits a query that gives the request that name. MAX yields
    // a single value even if file_person holds a code twice, and COALESCE gives an empty name when
    // no person has the code.
    const db::quoter q(d);
    auto text = [&](const char* n) { return u"TRIM(COALESCE(x.%1, ''))"_s.arg(q(n)); };
    return db::named(d,
                     u"COALESCE((SELECT MAX(TRIM(%1 || ' ' || %2 || ' ' || %3)) FROM {file_person} x WHERE x.{company} "
                     u"= s.{company} AND "
                     u"x.{serial} = TRIM(s.%4)), '')")
        .arg(text("family"), text("name"), text("laghab"), q(code_column));
}

}  // namespace

request_book_result run_request_book(db::connection& c, int company, const request_book_filters& f) {
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    QString where = u"s.%1 = ? AND sr.%1 = ? AND s.%2 = 1"_s.arg(q("company"), q("final"));
    // One value per question mark, in the order the marks stand in the text, so a condition and
    // its push_back must move together. Agent 7 and item P1 give company, company, from, to, 7 and
    // the pattern for P1.
    db::binds b{company, company};
    // The period is the two boxes' texts, both ends included: an empty to-date lists no dated
    // request, an empty from-date every request up to the to-date.
    where += u" AND s.%1 >= ? AND s.%1 <= ?"_s.arg(q("date"));
    for (const QString& date : {f.date_from, f.date_to}) b.push_back(date.isNull() ? u""_s : date);
    // Blanks alone count as no filter; otherwise the whole code must match, for the person below
    // as well.
    if (!f.person_sale.trimmed().isEmpty()) {
        where += u" AND s.%1 = ?"_s.arg(q("person_sale"));
        b.push_back(f.person_sale.trimmed());
    }
    if (!f.person.trimmed().isEmpty()) {
        where += u" AND s.%1 = ?"_s.arg(q("person"));
        b.push_back(f.person.trimmed());
    }
    if (!f.part.trimmed().isEmpty()) {
        // Contained anywhere: the typed text is a value, its own % and _ match themselves.
        where += u" AND sr.%1 LIKE ? ESCAPE '\\'"_s.arg(q("part"));
        b.push_back(db::contains_pattern(f.part.trimmed()));
    }
    // Both flags together ask for a factor that is zero and not zero, which lists nothing. A NULL
    // factor passes neither condition.
    if (f.with_proforma) where += u" AND s.%1 <> 0"_s.arg(q("factor"));
    if (f.without_proforma) where += u" AND s.%1 = 0"_s.arg(q("factor"));

    // The item name comes from a subquery and not a join: a line whose item is missing from
    // stock_part stays, with an empty name, and an item held twice there does not double the line.
    const QString sql = db::named(d,
                                  u"SELECT sr.{radif}, sr.{sum_mandeh}, sr.{sum_takhfif_row}, s.{serial}, s.{date}, "
                                  u"TRIM(sr.{part}) AS part, sr.{quantity}, sr.{fee}, sr.{amount}, %1 AS person_name, "
                                  u"%2 AS person_name_sale, ")
                            .arg(person_name(d, "person"), person_name(d, "person_sale")) +
                        db::named(d,
                                  u"COALESCE((SELECT MAX(TRIM(t.{name})) FROM {stock_part} t WHERE t.{company} = "
                                  u"sr.{company} AND t.{number} = TRIM(sr.{part})), '') AS part_name, "
                                  u"sr.{takhfif} "
                                  u"FROM {sale_request} s JOIN {sale_request_radif} sr ON sr.{serial} = s.{serial} AND "
                                  u"sr.{company} = s.{company} WHERE ") +
                        where + u" ORDER BY s.%1, sr.%2"_s.arg(q("serial"), q("radif"));
    const db::row_set all = c.query(sql, b);

    request_book_result out;
    const QStringList shown = {u"radif"_s,  u"sum_mandeh"_s, u"sum_takhfif_row"_s, u"serial"_s,
                               u"date"_s,   u"part"_s,       u"quantity"_s,        u"fee"_s,
                               u"amount"_s, u"person_name"_s, u"person_name_sale"_s, u"part_name"_s};
    std::vector<QVector<QVariant>> rows;
    // Totals of all the listed lines, including those whose item is not in the item master, so
    // they can differ from the item rows: 1000 for a known item and 250 for an unknown one give
    // 1250 here and 1000 there.
    core::exact_total mandeh, takhfif, amount, fee, quantity;
    for (int i = 0; i < all.record_count(); ++i) {
        QVector<QVariant> row;
        for (const QString& col : shown) row.push_back(all.value_at(i, col));
        rows.push_back(row);
        mandeh.add(all.value_at(i, u"sum_mandeh"_s));
        takhfif.add(all.value_at(i, u"sum_takhfif_row"_s));
        amount.add(all.value_at(i, u"amount"_s));
        fee.add(all.value_at(i, u"fee"_s));
        quantity.add(all.value_at(i, u"quantity"_s));
    }
    out.lines = db::row_set(shown, std::move(rows));
    out.mandeh = mandeh.decimal_text();
    out.takhfif = takhfif.decimal_text();
    out.amount = amount.decimal_text();
    out.fee = fee.decimal_text();
    out.quantity = quantity.decimal_text();
    // The item totals, grouped by the server over the same lines; lines whose item is not in the
    // item master are left out. The sums are of hundredths (the columns hold two decimals), so
    // they are exact on both databases.
    auto hundredths = [&](const char* column) { return u"SUM(CAST(ROUND(sr.%1 * 100) AS BIGINT))"_s.arg(q(column)); };
    // The result positions matter, since exact() reads the sums by number: 0 part, 1 part_name, 2
    // unit, 3 quantity, 4 amount, 5 discount.
    const QString grouped =
        db::named(d,
                  u"SELECT g.part, COALESCE((SELECT MAX(TRIM(t.{name})) FROM {stock_part} t WHERE t.{company} = ? "
                  u"AND t.{number} = g.part), '') AS part_name, (SELECT MAX(TRIM(t.{unit})) FROM {stock_part} t "
                  u"WHERE t.{company} = ? AND t.{number} = g.part) AS unit, g.q, g.a, g.k FROM (SELECT "
                  u"TRIM(sr.{part}) AS part, ") +
        u"%1 AS q, %2 AS a, %3 AS k "_s.arg(hundredths("quantity"), hundredths("amount"), hundredths("takhfif")) +
        db::named(d,
                  u"FROM {sale_request} s JOIN {sale_request_radif} sr ON sr.{serial} = s.{serial} AND "
                  u"sr.{company} = s.{company} WHERE ") +
        where +
        db::named(d,
                  u" AND EXISTS (SELECT 1 FROM {stock_part} t WHERE t.{company} = sr.{company} AND t.{number} = "
                  u"TRIM(sr.{part})) GROUP BY TRIM(sr.{part})) g ORDER BY g.part");
    // The two marks in the outer select list come before those of the shared condition, so the
    // company goes in twice ahead of b.
    db::binds gb{company, company};
    gb.insert(gb.end(), b.begin(), b.end());
    const db::row_set sums = c.query(grouped, gb);
    // Turns a sum of hundredths back into a decimal text: a quantity of 2.5 is summed as 250, and
    // dividing the units by 100 restores 2.5.
    auto exact = [&](int row, int column) {
        core::exact_total t;
        core::exact_total h;
        h.add(sums.value_at(row, column));
        t.add_units(h.units() / 100);
        return t.decimal_text();
    };
    std::vector<QVector<QVariant>> per_item;
    for (int i = 0; i < sums.record_count(); ++i) {
        // The fee is worked out from the two sums, not from the fees of the lines: 1250 over 2.5
        // gives 500.
        const QString item_quantity = exact(i, 3), item_amount = exact(i, 4);
        // A zero quantity leaves the fee empty instead of dividing by it.
        const QString item_fee = whole_ratio(item_amount, item_quantity);
        per_item.push_back({exact(i, 5), item_amount, item_fee.isEmpty() ? QVariant() : QVariant(item_fee),
                            item_quantity, sums.text_at(i, u"part_name"_s), sums.text_at(i, u"part"_s),
                            sums.text_at(i, u"unit"_s)});
    }
    out.items = db::row_set({u"takhfif"_s, u"amount"_s, u"fee"_s, u"quantity"_s, u"part_name"_s, u"part"_s, u"unit"_s},
                            std::move(per_item));
    return out;
}

std::pair<QString, QString> request_dates(db::connection& c, int company) {
    const db::dialect& d = c.sql();
    const db::row_set r = c.query(u"SELECT MIN(%1), MAX(%1) FROM %2 WHERE %3 = ?"_s.arg(
                                      d.quote(u"date"_s), d.quote(u"sale_request"_s), d.quote(u"company"_s)),
                                  {company});
    // MIN and MAX without grouping return one row even when no request matches, so the NULL test
    // is what detects a company without requests.
    if (r.empty() || r.value_at(0, 0).isNull()) return {empty_jalali_date, empty_jalali_date};
    return {r.text_at(0, 0), r.text_at(0, 1)};
}

}  // namespace reports
