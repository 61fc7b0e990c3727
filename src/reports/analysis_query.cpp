#include "reports/analysis_query.h"

#include <functional>
#include <initializer_list>

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/row_parts.h"
#include "platform/db/sql_text.h"
#include "reports/book_input.h"
#include "reports/line_sums.h"
#include "reports/query/grouped_read.h"
#include "reports/query/line_list.h"
#include "reports/report_period.h"

using namespace Qt::StringLiterals;

namespace reports {

report_filter frame_condition(const frame_filters& f) {
    report_filter r(
        {u"s.date"_s, u"s.serial"_s, u"s.factor"_s, u"s.person"_s, u"s.person_sale"_s, u"s.center"_s, u"s.in_out"_s});
    using op = report_filter::op;
    for (const auto& [date, box] : {std::pair{f.date_from, u"mdate1"_s}, std::pair{f.date_to, u"mdate2"_s}}) {
        const QString message = jalali_date_error(date);
        if (!message.isEmpty()) throw refusal(message, box);
    }
    r.add(u"s.date"_s, op::ge, f.date_from);
    r.add(u"s.date"_s, op::le, f.date_to);
    if (!f.serial_from.trimmed().isEmpty()) r.add(u"s.serial"_s, op::ge, leading_number(f.serial_from));
    if (!f.serial_to.trimmed().isEmpty()) r.add(u"s.serial"_s, op::le, leading_number(f.serial_to));
    if (!f.factor_from.trimmed().isEmpty()) r.add(u"s.factor"_s, op::ge, f.factor_from.trimmed());
    if (!f.factor_to.trimmed().isEmpty()) r.add(u"s.factor"_s, op::le, f.factor_to.trimmed());
    if (!f.person.trimmed().isEmpty()) r.add(u"s.person"_s, op::eq, f.person.trimmed());
    if (!f.agent.trimmed().isEmpty()) r.add(u"s.person_sale"_s, op::eq, f.agent.trimmed());
    if (!f.center.trimmed().isEmpty()) r.add(u"s.center"_s, op::eq, f.center.trimmed());
    if (!f.in_out.trimmed().isEmpty()) r.add(u"s.in_out"_s, op::eq, f.in_out.trimmed());
    return r;
}

namespace {

// The SQL pieces the analyses share.
struct sql_parts {
    const db::dialect& d;
    QString q(const QString& n) const { return d.quote(n); }
    QString text(const QString& alias, const QString& n) const {
        return u"TRIM(COALESCE(%1.%2, ''))"_s.arg(alias, q(n));
    }
    // A person's name: the family, the name and the title, each trimmed, joined by one blank.
    QString name(const QString& alias) const {
        return u"%1 || ' ' || %2 || ' ' || %3"_s.arg(text(alias, u"family"_s), text(alias, u"name"_s),
                                                     text(alias, u"laghab"_s));
    }
    // A person row of the company by its code.
    QString person_join(const QString& alias, const QString& code) const {
        return u" LEFT JOIN %1 %2 ON %2.%3 = s.%3 AND %2.%4 = s.%5"_s.arg(q(u"file_person"_s), alias, q(u"company"_s),
                                                                          q(u"serial"_s), q(code));
    }
    QString centre_join() const {
        return u" LEFT JOIN %1 cn ON cn.%2 = s.%2 AND cn.%3 = s.%4"_s.arg(q(u"center"_s), q(u"company"_s),
                                                                          q(u"center_code"_s), q(u"center"_s));
    }
    QString has_lines() const {
        return u"EXISTS (SELECT 1 FROM %1 x WHERE x.%2 = s.%2 AND x.%3 = s.%3 AND x.%4 = s.%4)"_s.arg(
            q(u"sale_book_radif"_s), q(u"serial"_s), q(u"no_sanad"_s), q(u"company"_s));
    }
    QString lines_join() const {
        return u" JOIN %1 sr ON sr.%2 = s.%2 AND sr.%3 = s.%3 AND sr.%4 = s.%4"_s.arg(
            q(u"sale_book_radif"_s), q(u"serial"_s), q(u"no_sanad"_s), q(u"company"_s));
    }
    QString item_join() const {
        return u" LEFT JOIN %1 p ON p.%2 = s.%2 AND p.%3 = sr.%4"_s.arg(q(u"stock_part"_s), q(u"company"_s),
                                                                        q(u"number"_s), q(u"part"_s));
    }
    // The buyer's identity columns as stored (NULL where the code has no person row).
    QString identity(const QString& alias) const {
        QStringList out;
        for (const char* col : {"ostan", "city", "address", "economy", "shenaseh"})
            out << alias + u'.' + q(QString::fromLatin1(col)) + u" AS "_s + QString::fromLatin1(col);
        return out.join(u", "_s);
    }
};

// The documents an analysis reads: the company's documents of `kinds` that meet the fixed part and
// the frame's clauses.
struct analysis_source {
    int company = 0;
    std::vector<int> kinds;
    QString fixed;
    report_filter frame;

    // The conditions over `s` with their values, the company first (for a statement of its own).
    QString where(const db::dialect& d) const {
        QStringList marks;
        for (size_t k = 0; k < kinds.size(); ++k) marks << u"?"_s;
        return u"s.company = ? AND s.no_sanad IN (%1) AND %2 AND %3"_s.arg(marks.join(u", "_s), fixed,
                                                                          frame.where(d));
    }
    db::binds values() const {
        db::binds out{company};
        for (const int k : kinds) out.push_back(k);
        out.insert(out.end(), frame.values().begin(), frame.values().end());
        return out;
    }
    // The documents (with `lines`, their lines) as a grouped read's source.
    query::grouped_read read(const db::dialect& d, bool lines) const {
        query::grouped_read r;
        r.from.company = company;
        r.from.documents = u"sale_book"_s;
        r.from.kinds = kinds;
        if (lines) r.from.lines = u"sale_book_radif"_s;
        r.from.fixed = {{fixed, {}}, {frame.where(d), frame.values()}};
        return r;
    }
};

analysis_source analysis_documents(int company, std::vector<int> kinds, const QString& fixed, const frame_filters& f) {
    return {company, std::move(kinds), fixed, frame_condition(f)};
}

// A sum of a view as the back-end's COALESCE(SUM(...), 0) gives the sum of whole numbers: 0 where
// no value was a number, a whole number as one, any other (or one beyond a whole number's range)
// as its exact decimal text; `negated` for the returns, whose amounts the views show with their
// sign turned.
QVariant view_sum(const core::exact_total& t, bool negated = false) {
    core::exact_total v;
    v.add_units(negated ? -t.units() : t.units());
    const QString text = v.decimal_text();
    bool whole = false;
    const qlonglong n = text.toLongLong(&whole);
    return whole ? QVariant(n) : QVariant(text);
}
QVariant view_sum(const QVariant& sum, bool negated = false) {
    core::exact_total t;
    t.add(sum);
    return view_sum(t, negated);
}
// The exact sum of figures of a row.
core::exact_total sum_of(const QVector<QVariant>& row, std::initializer_list<int> at) {
    core::exact_total t;
    for (const int k : at) t.add(row[k]);
    return t;
}

// The lines summed per item code as stored (NULL apart), in the order of the codes: a code's sums
// counted once per item row of its code, named by the greatest of their names (a code of no row,
// and no code, by ''). The row: the code, the sums of `columns` of the lines, the name.
query::grouped_read items_read(const db::dialect& d, const analysis_source& from, const QStringList& columns) {
    const sql_parts p{d};
    query::grouped_read r = from.read(d, true);
    r.keys = {{u"sr"_s, u"part"_s}};
    r.lookup = {u"stock_part"_s, u"number"_s, {p.text(u"t"_s, u"name"_s)}, {u"name"_s}, true};
    r.columns = {{u"part"_s, 0, -1, false}};
    for (const QString& column : columns) r.figures.push_back({column, query::figure_kind::sum, u"sr."_s + p.q(column), {}});
    r.figures.push_back({u"part_name"_s, query::figure_kind::greatest_text, {}, {}, 0});
    r.order = {{0, -1, false}};
    return r;
}
db::row_set items_summed(db::connection& c, const analysis_source& from, const QStringList& columns) {
    return query::run(c, items_read(c.sql(), from, columns));
}

// The documents summed per buyer (seller) code as stored (NULL apart), in the order of the codes:
// a code's sums counted once per person row of its code, with the greatest of each of `names`
// over its rows (a code of no row, and no code, as they read over no row). The row: the code, the
// sums of `columns` of the documents, the names.
query::grouped_read persons_read(const db::dialect& d, const analysis_source& from, const QStringList& columns,
                                 const QStringList& names, const QStringList& read_columns) {
    const sql_parts p{d};
    query::grouped_read r = from.read(d, false);
    r.keys = {{u"s"_s, u"person"_s}};
    r.lookup = {u"file_person"_s, u"serial"_s, names, read_columns, true};
    r.columns = {{u"person"_s, 0, -1, false}};
    for (const QString& column : columns) r.figures.push_back({column, query::figure_kind::sum, u"s."_s + p.q(column), {}});
    for (int k = 0; k < int(names.size()); ++k)
        r.figures.push_back({u"name%1"_s.arg(k), query::figure_kind::greatest_text, {}, {}, k});
    r.order = {{0, -1, false}};
    return r;
}
db::row_set persons_summed(db::connection& c, const analysis_source& from, const QStringList& columns,
                           const QStringList& names, const QStringList& read_columns) {
    return query::run(c, persons_read(c.sql(), from, columns, names, read_columns));
}

// The rows of `read` made anew by `make`, a few at once.
db::row_set remade(const db::row_set& read, const QStringList& columns,
                   const std::function<QVector<QVariant>(const QVector<QVariant>&)>& make) {
    std::vector<QVector<QVariant>> rows(size_t(read.record_count()));
    db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(columns.size()), [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) rows[size_t(i)] = make(read.row_at(int(i)));
    });
    return db::row_set(columns, std::move(rows));
}

// The invoices of `from` that have lines, in serial order, with the per-invoice view's `columns`
// (over the documents `s`, the buyer's row `f`, the agent's `a` and the centre's `cn`).
db::row_set invoices_with_lines(db::connection& c, const analysis_source& from, const QString& columns) {
    const sql_parts p{c.sql()};
    const QString sql = u"SELECT "_s + columns + u" FROM "_s + p.q(u"sale_book"_s) + u" s"_s +
                        p.person_join(u"f"_s, u"person"_s) + p.person_join(u"a"_s, u"person_sale"_s) + p.centre_join() +
                        u" WHERE "_s + from.where(c.sql()) + u" AND "_s + p.has_lines() +
                        u" ORDER BY s.%1"_s.arg(p.q(u"serial"_s));
    return c.query(sql, from.values());
}

}  // namespace

namespace {

// The sales tax analysis's documents: the final, not cancelled sales invoices (or returns) that
// carry tax or levy.
analysis_source vat_source(int company, bool returns, const frame_filters& f) {
    return analysis_documents(company, returns ? std::vector<int>{5, 7} : std::vector<int>{1},
                              u"s.sum_arzesh <> 0 AND (s.batel = 0 OR s.batel IS NULL) AND s.final = 1"_s, f);
}

// The sales tax analysis's invoice view's columns (the returns' amounts negated).
QString vat_invoice_columns(const db::dialect& d, bool returns) {
    const sql_parts p{d};
    return db::named(d,
                     u"s.{serial}, s.{factor}, s.{date}, s.{person}, s.{person_sale}, %1s.sum_arzesh AS "
                     u"sum_arzesh, %1s.sum_arzesh1 AS sum_arzesh1, %1s.sum_arzesh2 AS sum_arzesh2, %1s.sum_amount AS "
                     u"sum_amount, %1s.sum_amount_f AS sum_amount_f, %1(s.sum_takhfif + s.sum_takhfif_s) AS "
                     u"sum_takhfif, %2 AS person_name, %3 AS person_sale_name, %4 AS center_name, %5")
        .arg(returns ? u"-"_s : QString(), p.name(u"f"_s), p.name(u"a"_s), p.text(u"cn"_s, u"center_name"_s),
             p.identity(u"f"_s));
}

// The sales tax analysis's items and buyers views of the invoices (or returns) of `from`.
void vat_sums(db::connection& c, const analysis_source& from, bool returns, db::row_set& items_view,
              db::row_set& buyers_view) {
    const sql_parts p{c.sql()};
    // Per item: the amount net of the line discounts, the discounts together.
    const db::row_set items = items_summed(c, from,
                                           {u"quantity"_s, u"amount"_s, u"sum_takhfif_row"_s, u"takhfif_s"_s,
                                            u"sum_arzesh_row"_s, u"sum_arzesh_row1"_s, u"sum_arzesh_row2"_s});
    items_view = remade(items,
                        {u"part"_s, u"quantity"_s, u"amount"_s, u"sum_takhfif"_s, u"sum_arzesh"_s, u"sum_arzesh1"_s,
                         u"sum_arzesh2"_s, u"part_name"_s},
                        [returns](const QVector<QVariant>& r) {
                            core::exact_total net = sum_of(r, {2});
                            net.add_units(-sum_of(r, {3, 4}).units());
                            return QVector<QVariant>{r[0],
                                                     view_sum(r[1], returns),
                                                     view_sum(net, returns),
                                                     view_sum(sum_of(r, {3, 4}), returns),
                                                     view_sum(r[5], returns),
                                                     view_sum(r[6], returns),
                                                     view_sum(r[7], returns),
                                                     r[8]};
                        });
    QStringList names{p.name(u"t"_s)}, read_columns{u"family"_s, u"name"_s, u"laghab"_s};
    for (const char* column : {"ostan", "city", "address", "economy", "shenaseh"}) {
        names << u"t."_s + p.q(QString::fromLatin1(column));
        read_columns << QString::fromLatin1(column);
    }
    const db::row_set buyers = persons_summed(c, from,
                                              {u"sum_amount"_s, u"sum_amount_f"_s, u"sum_takhfif"_s, u"sum_takhfif_s"_s,
                                               u"sum_arzesh"_s, u"sum_arzesh1"_s, u"sum_arzesh2"_s},
                                              names, read_columns);
    buyers_view =
        remade(buyers,
               {u"person"_s, u"sum_amount"_s, u"sum_amount_f"_s, u"sum_takhfif"_s, u"sum_arzesh"_s, u"sum_arzesh1"_s,
                u"sum_arzesh2"_s, u"person_name"_s, u"ostan"_s, u"city"_s, u"address"_s, u"economy"_s, u"shenaseh"_s},
               [returns](const QVector<QVariant>& r) {
                   QVector<QVariant> row{r[0], view_sum(r[1], returns), view_sum(r[2], returns),
                                         view_sum(sum_of(r, {3, 4}), returns)};
                   for (const int k : {5, 6, 7}) row << view_sum(r[k], returns);
                   for (int k = 8; k < 14; ++k) row << r[k];
                   return row;
               });
}

}  // namespace

vat_result run_sale_vat(db::connection& c, int company, const frame_filters& f) {
    vat_result out;
    for (const bool returns : {false, true}) {
        const analysis_source from = vat_source(company, returns, f);
        (returns ? out.return_invoices : out.invoices) =
            invoices_with_lines(c, from, vat_invoice_columns(c.sql(), returns));
        vat_sums(c, from, returns, returns ? out.return_items : out.items, returns ? out.return_buyers : out.buyers);
    }
    return out;
}

namespace {

// The invoices of `from` that have lines, in serial order, with `columns` of the documents and
// the names of the buyer (seller), the agent and the centre as the joined statement gives them:
// a code no row holds by two blanks (the three empty parts of the name joined), a centre by ''.
query::document_list invoices_named(const db::dialect& d, const analysis_source& from,
                                    std::vector<query::listed> columns) {
    const sql_parts p{d};
    query::document_list l;
    l.from = from.read(d, true).from;
    l.columns = std::move(columns);
    l.names = {{u"person"_s, u"file_person"_s, u"f"_s, u"serial"_s, {{u"person_name"_s, p.name(u"f"_s)}}},
               {u"person_sale"_s, u"file_person"_s, u"a"_s, u"serial"_s, {{u"person_sale_name"_s, p.name(u"a"_s)}}},
               {u"center"_s, u"center"_s, u"cn"_s, u"center_code"_s,
                {{u"center_name"_s, p.text(u"cn"_s, u"center_name"_s)}}}};
    return l;
}

// The documents' columns named as stored.
std::vector<query::listed> stored(const sql_parts& p, std::initializer_list<const char*> names) {
    std::vector<query::listed> out;
    for (const char* name : names) out.push_back({QString::fromLatin1(name), u"s."_s + p.q(QString::fromLatin1(name))});
    return out;
}

// The rows of a view of sums: the code, each sum as the back-end's COALESCE(SUM(...), 0) gives
// the sum of whole numbers, then the names.
db::row_set summed_view(const db::row_set& read, const QStringList& columns, int sums) {
    return remade(read, columns, [sums](const QVector<QVariant>& r) {
        QVector<QVariant> row{r[0]};
        for (int k = 1; k < int(r.size()); ++k) row << (k <= sums ? view_sum(r[k]) : r[k]);
        return row;
    });
}

// The documents of the purchase tax analysis (the final, not cancelled purchase invoices that
// carry tax or levy) and of the discount analysis (the final, not cancelled sales invoices).
analysis_source documents_of(invoice_analysis k, int company, const frame_filters& f) {
    if (k == invoice_analysis::kharid_vat)
        return analysis_documents(company, {2},
                                  u"s.sum_arzesh <> 0 AND (s.batel = 0 OR s.batel IS NULL) AND s.final = 1"_s, f);
    return analysis_documents(company, {1}, u"(s.batel = 0 OR s.batel IS NULL) AND s.final = 1"_s, f);
}

// The items and buyers (sellers) views of those analyses from their grouped reads.
void sum_views(invoice_analysis k, const db::row_set& items, const db::row_set& buyers, db::row_set& items_view,
               db::row_set& buyers_view) {
    if (k == invoice_analysis::kharid_vat) {
        items_view = summed_view(items,
                                 {u"part"_s, u"quantity"_s, u"amount"_s, u"sum_arzesh"_s, u"sum_arzesh1"_s,
                                  u"sum_arzesh2"_s, u"part_name"_s},
                                 5);
        buyers_view = summed_view(buyers,
                                  {u"person"_s, u"sum_amount"_s, u"sum_amount_f"_s, u"sum_arzesh"_s, u"sum_arzesh1"_s,
                                   u"sum_arzesh2"_s, u"sum_takhfif"_s, u"person_name"_s},
                                  6);
        return;
    }
    items_view =
        summed_view(items, {u"part"_s, u"quantity"_s, u"amount"_s, u"takhfif"_s, u"takhfif_s"_s, u"part_name"_s}, 4);
    buyers_view = summed_view(
        buyers,
        {u"person"_s, u"sum_amount"_s, u"sum_amount_f"_s, u"sum_takhfif"_s, u"sum_takhfif_s"_s, u"person_name"_s}, 4);
}

// A person's name over the look-up `t`, with the columns it reads.
QStringList person_name(const sql_parts& p) { return {p.name(u"t"_s)}; }
const QStringList person_columns{u"family"_s, u"name"_s, u"laghab"_s};

}  // namespace

analysis_reads purchase_tax_reads(const db::dialect& d, int company, const frame_filters& f) {
    const sql_parts p{d};
    const analysis_source from = documents_of(invoice_analysis::kharid_vat, company, f);
    std::vector<query::listed> columns = stored(p, {"serial", "factor", "date", "person", "person_sale", "sum_arzesh",
                                                 "sum_arzesh1", "sum_arzesh2", "sum_amount", "sum_amount_f"});
    // The invoices' other charges show as their discount.
    columns.push_back({u"sum_takhfif"_s, u"s.sum_sayer"_s});
    columns.push_back({u"no_sanad"_s, u"s.no_sanad"_s});
    return {invoices_named(d, from, std::move(columns)),
            items_read(d, from,
                       {u"quantity"_s, u"amount"_s, u"sum_arzesh_row"_s, u"sum_arzesh_row1"_s, u"sum_arzesh_row2"_s}),
            persons_read(d, from,
                         {u"sum_amount"_s, u"sum_amount_f"_s, u"sum_arzesh"_s, u"sum_arzesh1"_s, u"sum_arzesh2"_s,
                          u"sum_sayer"_s},
                         person_name(p), person_columns)};
}

vat_result run_kharid_vat(db::connection& c, int company, const frame_filters& f) {
    const analysis_reads reads = purchase_tax_reads(c.sql(), company, f);
    query::read_together read = query::run(c, reads.invoices, {reads.items, reads.buyers});
    vat_result out;
    // The kind follows the names.
    out.invoices = remade(read.list,
                          {u"serial"_s, u"factor"_s, u"date"_s, u"person"_s, u"person_sale"_s, u"sum_arzesh"_s,
                           u"sum_arzesh1"_s, u"sum_arzesh2"_s, u"sum_amount"_s, u"sum_amount_f"_s, u"sum_takhfif"_s,
                           u"person_name"_s, u"person_sale_name"_s, u"center_name"_s, u"no_sanad"_s},
                          [](const QVector<QVariant>& r) {
                              QVector<QVariant> row = r.mid(0, 11);
                              row << r[12] << r[13] << r[14] << r[11];
                              return row;
                          });
    sum_views(invoice_analysis::kharid_vat, read.reads[0], read.reads[1], out.items, out.buyers);
    return out;
}

analysis_reads discount_reads(const db::dialect& d, int company, const frame_filters& f) {
    const sql_parts p{d};
    const analysis_source from = documents_of(invoice_analysis::discount, company, f);
    return {invoices_named(d, from,
                           stored(p, {"serial", "factor", "date", "person", "person_sale", "sum_takhfif",
                                      "sum_takhfif_s", "sum_amount_f"})),
            items_read(d, from, {u"quantity"_s, u"amount"_s, u"takhfif"_s, u"takhfif_s"_s}),
            persons_read(d, from, {u"sum_amount"_s, u"sum_amount_f"_s, u"sum_takhfif"_s, u"sum_takhfif_s"_s},
                         person_name(p), person_columns)};
}

discount_result run_sale_discounts(db::connection& c, int company, const frame_filters& f) {
    const analysis_reads reads = discount_reads(c.sql(), company, f);
    query::read_together read = query::run(c, reads.invoices, {reads.items, reads.buyers});
    discount_result out;
    out.invoices = std::move(read.list);
    sum_views(invoice_analysis::discount, read.reads[0], read.reads[1], out.items, out.buyers);
    return out;
}

namespace {

// The invoice view of an analysis as a list read a page at a time: the documents of the source
// that have lines, in serial order, with the view's columns in its order (the names' texts over
// the buyer's row `f`, the agent's `a` and the centre's `cn`, each a LEFT JOIN as in the whole
// view's statement, so that a code two rows hold lists its invoice twice there too), and the
// view's summed columns, which the count and the totals take over the same joined rows.
struct invoice_view {
    query::line_list list;
    query::list_sums sums;
    std::vector<std::pair<QString, std::vector<int>>> summed;  // the view's columns, with the sums they add
    bool negated = false;                                      // the view shows the amounts with their sign turned
};

invoice_view invoices_paged(const db::dialect& d, invoice_analysis k, int company, const frame_filters& f) {
    const sql_parts p{d};
    const bool purchase = k == invoice_analysis::kharid_vat;
    const bool vat = k == invoice_analysis::sale_vat || k == invoice_analysis::sale_vat_returns;
    const bool returns = k == invoice_analysis::sale_vat_returns;
    const analysis_source from = vat ? vat_source(company, returns, f) : documents_of(k, company, f);
    std::vector<query::listed> columns =
        purchase ? stored(p, {"serial", "factor", "date", "person", "person_sale", "sum_arzesh", "sum_arzesh1",
                              "sum_arzesh2", "sum_amount", "sum_amount_f"})
                 : stored(p, {"serial", "factor", "date", "person", "person_sale", "sum_takhfif", "sum_takhfif_s",
                              "sum_amount_f"});
    // The purchase invoices' other charges show as their discount.
    if (purchase) columns.push_back({u"sum_takhfif"_s, u"s.sum_sayer"_s});
    invoice_view v;
    QStringList select;
    if (vat) {
        select << vat_invoice_columns(d, returns);
    } else {
        for (const query::listed& c : columns) select << u"(%1) AS %2"_s.arg(c.sql, d.quote(c.name));
        select << u"%1 AS %2"_s.arg(p.name(u"f"_s), d.quote(u"person_name"_s))
               << u"%1 AS %2"_s.arg(p.name(u"a"_s), d.quote(u"person_sale_name"_s))
               << u"%1 AS %2"_s.arg(p.text(u"cn"_s, u"center_name"_s), d.quote(u"center_name"_s));
        // The kind follows the names.
        if (purchase) select << u"(s.no_sanad) AS %1"_s.arg(d.quote(u"no_sanad"_s));
    }
    query::line_list& l = v.list;
    l.tables = {{u"sale_book"_s, u"s"_s, query::list_join::first},
                {u"file_person"_s, u"f"_s, query::list_join::left,
                 u"f.company = s.company AND f.%1 = s.%2"_s.arg(p.q(u"serial"_s), p.q(u"person"_s))},
                {u"file_person"_s, u"a"_s, query::list_join::left,
                 u"a.company = s.company AND a.%1 = s.%2"_s.arg(p.q(u"serial"_s), p.q(u"person_sale"_s))},
                {u"center"_s, u"cn"_s, query::list_join::left,
                 u"cn.company = s.company AND cn.%1 = s.%2"_s.arg(p.q(u"center_code"_s), p.q(u"center"_s))}};
    l.columns = select;
    l.where = {from.where(d) + u" AND "_s + p.has_lines(), from.values()};
    l.order = {u"s."_s + p.q(u"serial"_s)};
    // A page of every buyer, agent and centre walks the documents by serial (SQLite; its planner
    // would take the period's index and sort the period's documents for their first rows).
    if (f.person.trimmed().isEmpty() && f.agent.trimmed().isEmpty() && f.center.trimmed().isEmpty())
        l.walk_index = u"sale_book__serial"_s;
    // Each summed column of the view, with the stored columns it adds up.
    using summed_column = std::pair<QString, QStringList>;
    const std::vector<summed_column> summed =
        purchase ? std::vector<summed_column>{{u"sum_amount_f"_s, {u"sum_amount_f"_s}},
                                              {u"sum_arzesh"_s, {u"sum_arzesh"_s}},
                                              {u"sum_arzesh2"_s, {u"sum_arzesh2"_s}},
                                              {u"sum_arzesh1"_s, {u"sum_arzesh1"_s}},
                                              {u"sum_amount"_s, {u"sum_amount"_s}},
                                              {u"sum_takhfif"_s, {u"sum_sayer"_s}}}
        : vat    ? std::vector<summed_column>{{u"sum_amount_f"_s, {u"sum_amount_f"_s}},
                                              {u"sum_arzesh"_s, {u"sum_arzesh"_s}},
                                              {u"sum_arzesh2"_s, {u"sum_arzesh2"_s}},
                                              {u"sum_arzesh1"_s, {u"sum_arzesh1"_s}},
                                              {u"sum_amount"_s, {u"sum_amount"_s}},
                                              {u"sum_takhfif"_s, {u"sum_takhfif"_s, u"sum_takhfif_s"_s}}}
                 : std::vector<summed_column>{{u"sum_takhfif"_s, {u"sum_takhfif"_s}},
                                              {u"sum_takhfif_s"_s, {u"sum_takhfif_s"_s}},
                                              {u"sum_amount_f"_s, {u"sum_amount_f"_s}}};
    for (const auto& [shown, columns_added] : summed) {
        std::vector<int> at;
        for (const QString& column : columns_added) {
            at.push_back(int(v.sums.values.size()));
            v.sums.values.push_back({u"s."_s + p.q(column)});
        }
        v.summed.push_back({shown, at});
    }
    v.negated = returns;
    // The tax analyses' invoices are those that carry tax, often few of a year's: the server
    // finds them by one statement over its covering index faster than by ranges of serials,
    // where each range takes every document of its serials from the table.
    v.sums.long_read = !vat && long_period(f.date_from, f.date_to);
    v.sums.span = serial_span(company, !purchase);
    v.sums.serial = v.sums.line_serial = u"s."_s + p.q(u"serial"_s);
    // SQLite's slices read the same rows by a condition no index serves, each its own documents
    // by their row numbers.
    QStringList unindexed;
    for (size_t n = 0; n < from.kinds.size(); ++n) unindexed << u"?"_s;
    v.sums.sliced = {u"(s.company = ?) IS TRUE AND (s.no_sanad IN (%1)) IS TRUE AND (%2) IS TRUE AND %3 AND %4"_s.arg(
                         unindexed.join(u", "_s), from.fixed, from.frame.where_unindexed(d), p.has_lines()),
                     from.values()};
    return v;
}

}  // namespace

namespace {

// The first page of the invoices with their count and totals, and `documents` (grouped reads of
// the documents alone) read beside them where the back-end allows.
invoice_page first_invoices_with(db::connection& c, invoice_analysis k, int company, const frame_filters& f, int rows,
                                 const std::vector<query::grouped_read>& documents, std::vector<db::row_set>& read) {
    const invoice_view v = invoices_paged(c.sql(), k, company, f);
    invoice_page out;
    query::page_with_reads first = query::run_with_sums(c, v.list, query::list_page{0, rows}, v.sums, documents);
    const query::list_totals& totals = first.totals;
    read = std::move(first.reads);
    out.rows = std::move(first.page);
    out.count = std::max<qint64>(totals.lines, out.rows.record_count());
    for (const auto& [shown, at] : v.summed) {
        core::exact_total t;
        for (const int k : at) t += totals.sums[size_t(k)];
        if (v.negated) {
            core::exact_total turned;
            turned.add_units(-t.units());
            t = turned;
        }
        out.totals.insert(shown, t.decimal_text());
    }
    return out;
}

}  // namespace

invoice_page first_invoices(db::connection& c, invoice_analysis k, int company, const frame_filters& f, int rows) {
    std::vector<db::row_set> none;
    return first_invoices_with(c, k, company, f, rows, {}, none);
}

analysis_opening open_analysis(db::connection& c, invoice_analysis k, int company, const frame_filters& f, int rows) {
    analysis_opening out;
    const analysis_reads reads = k == invoice_analysis::kharid_vat ? purchase_tax_reads(c.sql(), company, f)
                                                                   : discount_reads(c.sql(), company, f);
    // The buyers (sellers) are read beside the invoices' page and totals.
    std::vector<db::row_set> buyers;
    out.invoices = first_invoices_with(c, k, company, f, rows, {reads.buyers}, buyers);
    sum_views(k, query::run(c, reads.items), buyers.at(0), out.items, out.buyers);
    return out;
}

vat_opening open_sale_vat(db::connection& c, int company, const frame_filters& f, int rows) {
    vat_opening out;
    out.invoices = first_invoices(c, invoice_analysis::sale_vat, company, f, rows);
    out.return_invoices = first_invoices(c, invoice_analysis::sale_vat_returns, company, f, rows);
    vat_sums(c, vat_source(company, false, f), false, out.items, out.buyers);
    vat_sums(c, vat_source(company, true, f), true, out.return_items, out.return_buyers);
    return out;
}

db::row_set invoices_after(db::connection& c, invoice_analysis k, int company, const frame_filters& f,
                           const summary_place& place, int count) {
    const invoice_view v = invoices_paged(c.sql(), k, company, f);
    query::list_mark mark;
    mark.read = place.read;
    if (place.read > 0) {
        mark.keys = {place.serial};
        mark.skip = place.of_serial;
    }
    return query::run_after(c, v.list, mark, count);
}

QString column_total(const db::row_set& rows, const QString& column) {
    core::exact_total t;
    const int k = rows.column_index(column);
    for (int i = 0; k >= 0 && i < rows.record_count(); ++i) t.add(rows.row_at(i)[k]);
    return t.decimal_text();
}

}  // namespace reports
