#include "reports/described/proforma_book/sale_book_pish_query.h"

#include <limits>
#include <utility>

#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "reports/book_input.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The header filters of the summary: the period, serials, buyer, first agent, the credit holders,
// the cancelled mark and whether an invoice was issued.
report_filter summary_condition(const sale_book_filters& f, int company) {
    using op = report_filter::op;
    report_filter r({u"s.date"_s, u"s.serial"_s, u"s.person"_s, u"s.person_sale"_s, u"s.person_atabar"_s,
                     u"s.person_sale_atabar"_s});
    r.add_fixed(u"s.final = 1 AND s.no_sanad = ? AND s.company = ?"_s, {proforma_kind, company});
    r.add(u"s.date"_s, op::ge, f.date_from);
    r.add(u"s.date"_s, op::le, f.date_to);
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
    if (f.invoiced) r.add_fixed(u"TRIM(COALESCE(s.factor, '')) <> ''"_s);
    if (f.not_invoiced) r.add_fixed(u"TRIM(COALESCE(s.factor, '')) = ''"_s);
    return r;
}

// The statement of the summary's rows from..from+count (all of them for a negative count).
std::pair<QString, db::binds> summary_read(const db::dialect& d, const report_filter& where, int from, int count) {
    const db::quoter q(d);
    auto name = [&](const QString& alias) {
        return u"TRIM(TRIM(COALESCE(%1.%2, '')) || ' ' || TRIM(COALESCE(%1.%3, '')) || ' ' || TRIM(COALESCE(%1.%4, '')))"_s
            .arg(alias, q("family"), q("name"), q("laghab"));
    };
    db::binds values = where.values();
    values.push_back(count < 0 ? std::numeric_limits<qint64>::max() : qint64(count));
    values.push_back(qint64(from));
    // The page's pro-formas are chosen first and only they are joined to their names: a page of
    // a year's summary otherwise looked up the names of every pro-forma before choosing.
    return {db::named(
                d,
                u"SELECT s.{serial} AS serial, s.{no_sanad} AS no_sanad, s.{date} AS date, %1 AS person_name, %2 AS person_sale_name, "
                u"TRIM(COALESCE(cn.{center_name}, '')) AS center_name, s.{sum_amount} AS sum_amount, s.{sum_amount_f} AS "
                u"sum_amount_f FROM (SELECT s.{serial}, s.{no_sanad}, s.{date}, s.{company}, s.{person}, s.{person_sale}, s.{center}, "
                u"s.{sum_amount}, s.{sum_amount_f} FROM {sale_book} s WHERE %3 ORDER BY s.{serial} LIMIT ? OFFSET ?) s "
                u"LEFT JOIN {file_person} p ON p.{company} = s.{company} AND p.{serial} = s.{person} "
                u"LEFT JOIN {file_person} a ON a.{company} = s.{company} AND a.{serial} = s.{person_sale} "
                u"LEFT JOIN {center} cn ON cn.{company} = s.{company} AND cn.{center_code} = s.{center} ORDER BY "
                u"s.{serial}")
                .arg(name(u"p"_s), name(u"a"_s), where.where(d)),
            values};
}

}  // namespace

proforma_book_result run_proforma_book(db::connection& c, int company, sale_book_filters f) {
    f.kind = proforma_kind;
    proforma_book_result out;
    out.book = sale_book_first_page(c, company, f);
    // The list's mean price is only shown in whole rials, so an exact half goes away from zero
    // as every shown figure does (the sales book keeps its own half-to-even mean).
    if (!out.book.totals.fee.isEmpty())
        out.book.totals.fee = whole_ratio(out.book.totals.amount, out.book.totals.quantity, core::rounding::half_away);
    const report_filter where = summary_condition(f, company);
    const db::dialect& d = c.sql();
    out.summary_count =
        c.scalar(db::named(d, u"SELECT COUNT(*) FROM {sale_book} s WHERE %1"_s).arg(where.where(d)), where.values())
            .toInt();
    const auto [sql, values] = summary_read(d, where, 0, proforma_page_rows);
    out.summary = c.query(sql, values);
    return out;
}

db::row_set proforma_lines(db::connection& c, int company, sale_book_filters f, int from, int count) {
    f.kind = proforma_kind;
    return sale_book_lines(c, company, f, from, count);
}

db::row_set proforma_lines_after(db::connection& c, int company, sale_book_filters f, const db::row_set& read,
                                 int count) {
    f.kind = proforma_kind;
    return sale_book_lines_after(c, company, f, read, count);
}

db::row_set proforma_summary(db::connection& c, int company, const sale_book_filters& f, int from, int count) {
    const auto [sql, values] = summary_read(c.sql(), summary_condition(f, company), from, count);
    return c.query(sql, values);
}

}  // namespace reports
