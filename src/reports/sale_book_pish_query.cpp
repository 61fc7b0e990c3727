/*
 * Builds the pro-forma book from two queries over the same filters. The lines and item totals come
 * from run_sale_book with the kind forced to pro-forma; the summary is a separate header query
 * whose condition is assembled here. Line filters such as quantity or fee therefore narrow the
 * book but not the summary.
 */
#include "reports/sale_book_pish_query.h"

#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Serves both as the kind given to run_sale_book and as the no_sanad value in the summary, which
// keeps the two on the same documents.
constexpr int proforma_kind = 3;

// The header filters of the summary: the period, serials, buyer, first agent, the credit holders,
// the cancelled mark and whether an invoice was issued.
report_filter summary_condition(const sale_book_filters& f, int company) {
    using op = report_filter::op;
    // Every column later passed to r.add is named in this list; extend both together.
    report_filter r({u"s.date"_s, u"s.serial"_s, u"s.person"_s, u"s.person_sale"_s, u"s.person_atabar"_s,
                     u"s.person_sale_atabar"_s});
    r.add_fixed(u"s.final = 1 AND s.no_sanad = ? AND s.company = ?"_s, {proforma_kind, company});
    r.add(u"s.date"_s, op::ge, f.date_from);
    r.add(u"s.date"_s, op::le, f.date_to);
    // Thousands commas are dropped, so "1,250" filters on 1250. Blank or non-numeric text adds no
    // condition.
    auto serial = [&](const QString& text, op how) {
        QString t = text.trimmed();
        t.remove(u',');
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (ok) r.add(u"s.serial"_s, how, v);
    };
    serial(f.serial_from, op::ge);
    serial(f.serial_to, op::le);
    auto equal = [&](const QString& value, const QString& column) {
        if (!value.trimmed().isEmpty()) r.add(column, op::eq, value.trimmed());
    };
    equal(f.person, u"s.person"_s);
    equal(f.agent, u"s.person_sale"_s);
    equal(f.credit_person, u"s.person_atabar"_s);
    equal(f.credit_agent, u"s.person_sale_atabar"_s);
    if (f.batel) r.add_fixed(u"s.batel = 1"_s);
    // A null or blank factor means not invoiced. Setting both flags gives contradictory conditions
    // and an empty summary.
    if (f.invoiced) r.add_fixed(u"TRIM(COALESCE(s.factor, '')) <> ''"_s);
    if (f.not_invoiced) r.add_fixed(u"TRIM(COALESCE(s.factor, '')) = ''"_s);
    return r;
}

}  // namespace

proforma_book_result run_proforma_book(db::connection& c, int company, sale_book_filters f) {
    f.kind = proforma_kind;
    proforma_book_result out;
    out.book = run_sale_book(c, company, f);
    const report_filter where = summary_condition(f, company);
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    // Null parts become empty text, and the outer TRIM removes the blanks at the ends. An empty
    // middle part still leaves two blanks between the others.
    auto name = [&](const QString& alias) {
        return u"TRIM(TRIM(COALESCE(%1.%2, '')) || ' ' || TRIM(COALESCE(%1.%3, '')) || ' ' || TRIM(COALESCE(%1.%4, '')))"_s
            .arg(alias, q("family"), q("name"), q("laghab"));
    };
    // The left joins keep a header whose buyer, agent or center has no record; its name is then
    // empty. One arg call replaces all the markers in a single pass, so a percent sign in the
    // condition is not expanded again.
    out.summary = c.query(
        u"SELECT s.%1 AS serial, s.%2 AS date, %3 AS person_name, %4 AS person_sale_name, "
        "TRIM(COALESCE(cn.%5, '')) AS center_name, s.%6 AS sum_amount, s.%7 AS sum_amount_f "
        "FROM %8 s LEFT JOIN %9 p ON p.%10 = s.%10 AND p.%1 = s.%11 "
        "LEFT JOIN %9 a ON a.%10 = s.%10 AND a.%1 = s.%12 "
        "LEFT JOIN %13 cn ON cn.%10 = s.%10 AND cn.%14 = s.%15 WHERE %16 ORDER BY s.%1"_s
            .arg(q("serial"), q("date"), name(u"p"_s), name(u"a"_s), q("center_name"), q("sum_amount"),
                 q("sum_amount_f"), q("sale_book"), q("file_person"), q("company"), q("person"), q("person_sale"),
                 q("center"), q("center_code"), q("center"), where.where(d)),
        where.values());
    return out;
}

}  // namespace reports
