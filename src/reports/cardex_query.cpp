#include "reports/cardex_query.h"


#include <QHash>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/reused_plans.h"
#include "platform/db/value_text.h"
#include "reports/book_input.h"
#include "reports/line_sums.h"
#include "reports/query/grouped_read.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The names of the rows of a look-up table (code, name) by their code as stored.
QHash<QString, QStringList> names_by_code(const db::row_set& table) {
    QHash<QString, QStringList> out;
    for (int i = 0; i < table.record_count(); ++i) {
        const QVector<QVariant>& r = table.row_at(i);
        if (!r[0].isNull()) out[r[0].toString()].append(r[1].toString());
    }
    return out;
}

// The cardex lines with stock_name and center_name after their other columns: the names of the
// line's warehouse (`stock`) and centre (`center`) rows as the joins gave them, compared as
// stored; a line is listed once for each pair of its rows, and once with an empty name where a
// row is missing. A buyer's or seller's name read as NULL stands for an empty code, which the
// statement does not look up line by line: the line is listed once for each of `blank_persons`
// (the names of the rows of the empty code), or once with an empty name where there is none.
// The lines are taken, each moved into place when it is listed once.
db::row_set with_names(db::row_set lines, const QStringList& blank_persons, const db::row_set& stocks,
                       const db::row_set& centres) {
    const QHash<QString, QStringList> stock_names = names_by_code(stocks), centre_names = names_by_code(centres);
    const QStringList none{QString()};
    const QStringList& blank = blank_persons.isEmpty() ? none : blank_persons;
    auto names_of = [&](const QHash<QString, QStringList>& names, const QVariant& code) -> const QStringList& {
        if (code.isNull()) return none;
        const auto found = names.constFind(code.toString());
        return found == names.cend() ? none : *found;
    };
    auto text = [](const QString& name) { return name.isNull() ? u""_s : name; };
    const int st = lines.column_index(u"stock"_s), cn = lines.column_index(u"center"_s),
              buyer = lines.column_index(u"person_name"_s), seller = lines.column_index(u"person_sale_name"_s);
    const QStringList columns = lines.columns() + QStringList{u"stock_name"_s, u"center_name"_s};
    std::vector<QVector<QVariant>> taken = lines.take_rows(), rows;
    rows.reserve(taken.size());
    for (QVector<QVariant>& r : taken) {
        const QStringList& buyers = r[buyer].isNull() ? blank : none;
        const QStringList& sellers = r[seller].isNull() ? blank : none;
        const QStringList& stocks_of = names_of(stock_names, r[st]);
        const QStringList& centres_of = names_of(centre_names, r[cn]);
        if (buyers.size() == 1 && sellers.size() == 1 && stocks_of.size() == 1 && centres_of.size() == 1) {
            if (r[buyer].isNull()) r[buyer] = text(buyers.front());
            if (r[seller].isNull()) r[seller] = text(sellers.front());
            r << text(stocks_of.front()) << text(centres_of.front());
            rows.push_back(std::move(r));
            continue;
        }
        for (const QString& b : buyers)
            for (const QString& a : sellers)
                for (const QString& stock : stocks_of)
                    for (const QString& centre : centres_of) {
                        QVector<QVariant> row = r;
                        if (row[buyer].isNull()) row[buyer] = text(b);
                        if (row[seller].isNull()) row[seller] = text(a);
                        row << text(stock) << text(centre);
                        rows.push_back(std::move(row));
                    }
    }
    return db::row_set(columns, std::move(rows));
}

}  // namespace

db::row_set cardex_items(db::connection& c, int company, const cardex_filters& f) {
    using op = report_filter::op;
    const db::dialect& d = c.sql();
    const bool sale = f.side == report_side::sale;
    report_filter where({u"s.date"_s, u"s.person"_s});
    where.add_fixed(u"s.batel = 0 OR s.batel IS NULL"_s);
    where.add(u"s.date"_s, op::ge, f.date_from);
    where.add(u"s.date"_s, op::le, f.date_to);
    if (!f.person.trimmed().isEmpty()) where.add(u"s.person"_s, op::eq, f.person.trimmed());
    report_filter items({u"t.tabag"_s, u"t.band"_s});
    if (!f.tabag.trimmed().isEmpty()) items.add(u"t.tabag"_s, op::eq, f.tabag);
    if (!f.group.trimmed().isEmpty()) items.add(u"t.band"_s, op::eq, f.group);
    // The codes of the period's lines, each once: a code (as the back-end compares the item
    // numbers with it) joins the chosen item rows of its number, and the codes that trim alike make
    // one row with the greatest name and unit of those rows (as their bytes compare, NULL below
    // every text), trimmed, in the order of the trimmed codes.
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.kinds = f.returns ? std::vector<int>{sale ? 5 : 6, sale ? 7 : 8} : std::vector<int>{sale ? 1 : 2};
    r.from.lines = u"sale_book_radif"_s;
    r.from.fixed = {{where.where(d), where.values()}};
    r.keys = {{u"sr"_s, u"part"_s}};
    r.lookup = {u"stock_part"_s,         u"number"_s, {u"t."_s + d.quote(u"name"_s), u"t.unit"_s},
                {u"name"_s, u"unit"_s}, false,       {items.where(d), items.values()}};
    r.columns = {{u"number"_s, 0, -1, true}};
    r.figures = {{u"name"_s, query::figure_kind::greatest_text, {}, {}, 0},
                 {u"unit"_s, query::figure_kind::greatest_text, {}, {}, 1}};
    const db::row_set read = query::run(c, r);
    auto trimmed = [](const QVariant& v) { return utf8_text(trim_blanks(v.toString().toStdString())); };
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(read.record_count()));
    for (int i = 0; i < read.record_count(); ++i)
        rows.push_back({read.text_at(i, 0), trimmed(read.value_at(i, 1)), trimmed(read.value_at(i, 2))});
    return db::row_set({u"number"_s, u"name"_s, u"unit"_s}, std::move(rows));
}

cardex_result cardex_movements(db::connection& c, int company, const cardex_filters& f, const QString& part) {
    using op = report_filter::op;
    const db::dialect& d = c.sql();
    const bool sale = f.side == report_side::sale;
    const QString date = d.quote(u"date"_s);
    // The sales cardex takes the period on the document's date, the purchase cardex on the line's.
    // The document's date and its final mark are compared as expressions, so that the database
    // finds each line's document by its serial rather than walking the period's documents once
    // per line (SQLite would otherwise walk every final document of the kind, through the
    // summary's index that leads with the final mark, company and kind, once per line).
    // The document's dates are compared and ordered by their characters alone on both back-ends:
    // a database's language collation costs it a library call per comparison.
    const QString by_characters = d.byte_order();
    const QString period_date = sale ? u"(s.%1 || '')%2"_s.arg(date, by_characters) : u"sr."_s + date;
    report_filter period({u"sr.part"_s, u"s.person"_s});
    period.add_fixed(u"s.company = ? AND (s.batel = 0 OR s.batel IS NULL) AND s.final + 0 = 1 AND s.no_sanad IN (?, ?, ?)"_s,
                     {company, sale ? 1 : 2, sale ? 5 : 6, sale ? 7 : 8});
    period.add_fixed(u"%1 >= ? AND %1 <= ?"_s.arg(period_date), {f.date_from, f.date_to});
    period.add(u"sr.part"_s, op::eq, part.trimmed());
    // SQLite keeps the widened line quantity (and money) as decimal text; it is compared as a number.
    period.add_fixed(f.returns ? u"CAST(sr.quantity AS NUMERIC) < 0"_s : u"CAST(sr.quantity AS NUMERIC) > 0"_s);
    if (!f.person.trimmed().isEmpty()) period.add(u"s.person"_s, op::eq, f.person.trimmed());
    cardex_result out;

    auto text = [&](const QString& e) { return u"TRIM(COALESCE(%1, ''))"_s.arg(e); };
    auto person_name = [&](const QString& a) {
        return u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(text(a + u'.' + d.quote(u"family"_s)),
                                                         text(a + u'.' + d.quote(u"name"_s)),
                                                         text(a + u'.' + d.quote(u"laghab"_s)));
    };
    // An empty buyer or seller code (most sales have no seller) is not looked up line by line, a
    // probe of the index that cost PostgreSQL as much as the rest of the line: the rows of the
    // empty code are read once beside the lines, and such a line's name comes as NULL and is found
    // here (with_names).
    auto code_of = [&](const QString& column) { return u"NULLIF(s.%1, '')"_s.arg(column); };
    auto line_person = [&](const QString& a, const QString& column) {
        return u"CASE WHEN s.%1 = '' THEN NULL ELSE %2 END"_s.arg(column, person_name(a));
    };
    // The warehouses' and centres' names are found here, from their rows read beside the lines.
    // Planned once for any item (see below), PostgreSQL's plan takes the item's lines for one and
    // joins every line to each row of those small tables in turn, which cost more than the lines
    // themselves; the buyers and sellers of a code are still found line by line through their
    // index.
    // The sales lines come in the order of their documents' serials; the purchase lines in date
    // order. A line whose buyer or warehouse row is missing is still listed (with an empty name),
    // so that the totals hold every line.
    const QString order = sale ? u"s.serial, s.no_sanad, sr.radif"_s
                               : u"s.%1%2, s.serial, s.no_sanad, sr.radif"_s.arg(date, by_characters);
    const QString sql =
        u"SELECT sr.radif AS radif, s.sum_amount_f AS sum_amount_f, s.serial AS serial, s.no_sanad AS no_sanad, "
        "s.%1 AS %1, s.factor AS factor, TRIM(sr.part) AS part, sr.quantity AS quantity, sr.fee AS fee, "
        "sr.amount AS amount, sr.sum_takhfif_row AS sum_takhfif_row, sr.sum_mandeh AS sum_mandeh, "
        "sr.center AS center, sr.lot_number AS lot_number, s.stock AS stock, %2 AS person_name, "
        "%3 AS person_sale_name FROM sale_book_radif sr CROSS JOIN sale_book s "
        "LEFT JOIN file_person f ON f.company = s.company AND f.serial = %5 "
        "LEFT JOIN file_person a ON a.company = s.company AND a.serial = %6 "
        "WHERE sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company AND %4 "
        "ORDER BY %7"_s.arg(date, line_person(u"f"_s, u"person"_s), line_person(u"a"_s, u"person_sale"_s),
                            period.where(d), code_of(u"person"_s), code_of(u"person_sale"_s), order);
    // One item's lines, asked for again and again with another item. The sales cardex is planned
    // once (the joins of the names cost PostgreSQL more to plan than to run): its period is an
    // expression no index serves, so the item's index is the plan for every period. The purchase
    // cardex is planned for its own period: a plan made for any period would read the line date
    // index over the whole period beside the item's.
    const std::vector<std::pair<QString, db::binds>> reads{
        {sql, period.values()},
        {u"SELECT k.serial, %1 FROM stock_stock k WHERE k.company = ?"_s.arg(text(u"k."_s + d.quote(u"name"_s))),
         {company}},
        {u"SELECT cn.center_code, %1 FROM center cn WHERE cn.company = ?"_s.arg(text(u"cn.center_name"_s)), {company}},
        {u"SELECT %1 FROM file_person f WHERE f.company = ? AND f.serial = ''"_s.arg(person_name(u"f"_s)), {company}}};
    std::vector<db::row_set> read = sale ? db::reused_plans::query_all(c, reads) : c.query_all(reads);
    QStringList blank_persons;
    for (int i = 0; i < read[3].record_count(); ++i) blank_persons << read[3].text_at(i, 0);
    db::row_set raw = with_names(std::move(read[0]), blank_persons, read[1], read[2]);
    const int qn = raw.column_index(u"quantity"_s), am = raw.column_index(u"amount"_s),
              fe = raw.column_index(u"fee"_s), tk = raw.column_index(u"sum_takhfif_row"_s),
              md = raw.column_index(u"sum_mandeh"_s);
    core::exact_total quantity, amount, takhfif, mandeh;
    double max_fee = 0;
    QString max_fee_text = u"0"_s;
    const QStringList columns = raw.columns();
    std::vector<QVector<QVariant>> rows = raw.take_rows();
    for (QVector<QVariant>& row : rows) {
        for (int j : {qn, am, fe, tk, md}) {
            core::exact_total t;
            t.add(row[j]);
            row[j] = t.decimal_text();
        }
        quantity.add(row[qn]);
        amount.add(row[am]);
        takhfif.add(row[tk]);
        mandeh.add(row[md]);
        // The highest fee starts at 0 and takes any higher fee (a numeric comparison).
        if (row[fe].toString().toDouble() > max_fee) {
            max_fee = row[fe].toString().toDouble();
            max_fee_text = db::value_text(row[fe]);
        }
    }
    out.lines = db::row_set(columns, std::move(rows));
    out.quantity = quantity.decimal_text();
    out.amount = amount.decimal_text();
    out.takhfif = takhfif.decimal_text();
    out.mandeh = mandeh.decimal_text();
    out.max_fee = max_fee_text;
    const QString average = whole_ratio(sale ? out.mandeh : out.amount, out.quantity);
    out.middle_fee = average.isEmpty() ? u"0"_s : average;
    return out;
}

}  // namespace reports
