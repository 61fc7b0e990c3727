#include "reports/cardex_query.h"


#include <QHash>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/pg_rows.h"
#include "platform/db/reads_beside.h"
#include "platform/db/reused_plans.h"
#include "reports/book_input.h"
#include "reports/line_sums.h"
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

// The ranges of the documents' serials whose lines PostgreSQL reads at once for the item list,
// and the fewest serials the documents must span to be read so.
constexpr int item_ranges = 12;
constexpr qint64 least_ranged_serials = 12'000;

// PostgreSQL: the item list made here from the codes of the period's lines, read in ranges of the
// final documents' serials at once, each range on a connection of its own (read_beside), the
// item rows read on the first range's connection before its lines. As one statement, the year's
// half a million lines were joined to their documents on three cores and their codes then
// gathered on one, twice the time SQLite took. Each range gives each code of its lines once; a
// code (its blanks at the end not counting, as the fixed-width codes compare with the items'
// numbers) joins the item rows of its number, and the codes that trim alike make one row with the
// greatest name and unit of those rows (as their bytes compare, NULL below every text), trimmed,
// in the order of the trimmed codes' bytes. The first and last ranges are bound by serials beyond
// any stored, so that a document that is not final, or saved after the span was read, falls in
// one of them too. None, when the final documents of the kinds span too few serials for ranges to
// pay, or when the codes are not of fixed width, the numbers, names or units not of the types the
// statement compares so, or any of them compares in another collation than by bytes: the
// statement then answers.
std::optional<db::row_set> postgres_items_in_ranges(db::connection& c, int company, const std::vector<int>& kinds,
                                                    const report_filter& where, const QString& item_sql,
                                                    const db::binds& item_values) {
    // The span of the final documents' serials of each kind, found at either end of their index.
    db::reads asked{
        {u"SELECT a.attrelid = to_regclass(?), a.attname, format_type(a.atttypid, a.atttypmod), "
         "COALESCE(l.collname, '') FROM pg_attribute a LEFT JOIN pg_collation l ON l.oid = a.attcollation "
         "WHERE a.attnum > 0 AND NOT a.attisdropped AND ((a.attrelid = to_regclass(?) AND a.attname = 'part') "
         "OR (a.attrelid = to_regclass(?) AND a.attname IN ('number', 'name', 'unit')))"_s,
         {u"sale_book_radif"_s, u"sale_book_radif"_s, u"stock_part"_s}}};
    for (const int kind : kinds)
        asked.push_back({u"SELECT MIN(s.serial), MAX(s.serial) FROM sale_book s WHERE s.final = 1 AND s.company = ? "
                         "AND s.no_sanad = ?"_s,
                         {company, kind}});
    const std::vector<db::row_set> read = c.query_all(asked);
    std::optional<qint64> first, last;
    for (size_t k = 1; k < read.size(); ++k) {
        if (read[k].empty() || read[k].value_at(0, 0).isNull()) continue;
        const qint64 least = read[k].value_at(0, 0).toLongLong(), greatest = read[k].value_at(0, 1).toLongLong();
        first = first ? std::min(*first, least) : least;
        last = last ? std::max(*last, greatest) : greatest;
    }
    if (!first || !last || *last - *first < least_ranged_serials) return std::nullopt;
    int fitting = 0;
    for (int i = 0; i < read[0].record_count(); ++i) {
        const bool of_lines = read[0].value_at(i, 0).toBool();
        const QString column = read[0].value_at(i, 1).toString(), type = read[0].value_at(i, 2).toString(),
                      collation = read[0].value_at(i, 3).toString();
        const bool fixed = type.startsWith(u"character("_s), varying = type.startsWith(u"character varying("_s);
        if (collation != u"C"_s && collation != u"POSIX"_s) return std::nullopt;
        if (of_lines ? !fixed : column == u"number"_s ? !(fixed || varying) : !(varying || type == u"text"_s))
            return std::nullopt;
        ++fitting;
    }
    if (fitting != 4) return std::nullopt;
    // Each range bounds the lines' serials as well as the documents', so that its lines are read
    // through their serial's index.
    const std::vector<qint64> bounds = db::serial_bounds(*first, *last, item_ranges);
    const size_t ranges = bounds.size() - 1;
    const QString range_sql =
        u"SELECT DISTINCT sr.part FROM sale_book s CROSS JOIN sale_book_radif sr WHERE sr.serial = s.serial AND "
        "sr.no_sanad = s.no_sanad AND sr.company = s.company AND %1 AND s.serial > ? AND s.serial <= ? AND "
        "sr.serial > ? AND sr.serial <= ?"_s.arg(where.where(c.sql()));
    // Each range's own connection reads on one core, for the rest of its transaction: the server's
    // parallel workers are too few for every range. (A range read on `c` itself, inside a unit of
    // work, leaves its settings as they are.)
    const QString one_core = u"SELECT set_config('max_parallel_workers_per_gather', '0', true)"_s;
    // A code as the fixed-width codes compare it: without its blanks at the end.
    auto compared = [](std::string_view t) {
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        return t;
    };
    std::vector<std::vector<std::string>> codes(ranges);
    struct item_row {
        std::string number, name, unit;
    };
    std::vector<item_row> item_rows;
    db::read_beside(c, ranges, [&](db::connection& on, size_t k) {
        if (k == 0)
            db::read_pg_rows(on, item_sql, item_values, [&](const db::pg_rows& r) {
                item_rows.reserve(size_t(r.count()));
                for (int i = 0; i < r.count(); ++i)
                    if (!r.is_null(i, 0))
                        item_rows.push_back({std::string(compared(r.text(i, 0))), std::string(r.text(i, 1)),
                                             std::string(r.text(i, 2))});
            });
        else if (&on != &c)
            on.exec(one_core);
        db::binds v = where.values();
        v.insert(v.end(), {bounds[k], bounds[k + 1], bounds[k], bounds[k + 1]});
        std::vector<std::string>& mine = codes[k];
        db::read_pg_rows(on, range_sql, v, [&](const db::pg_rows& r) {
            mine.reserve(size_t(r.count()));
            for (int i = 0; i < r.count(); ++i)
                if (!r.is_null(i, 0)) mine.emplace_back(compared(r.text(i, 0)));
        });
    });
    std::unordered_map<std::string_view, std::vector<const item_row*>> rows_of_number;
    rows_of_number.reserve(item_rows.size());
    for (const item_row& row : item_rows) rows_of_number[row.number].push_back(&row);
    struct named {
        std::string_view name, unit;
    };
    std::unordered_map<std::string_view, named> by_number;
    std::unordered_set<std::string_view> seen;
    seen.reserve(rows_of_number.size());
    for (const std::vector<std::string>& range : codes)
        for (const std::string& code : range) {
            if (!seen.insert(code).second) continue;
            const auto found = rows_of_number.find(code);
            if (found == rows_of_number.end()) continue;
            named& to = by_number[trim_blanks(code)];
            for (const item_row* row : found->second) {
                to.name = std::max(to.name, std::string_view(row->name));
                to.unit = std::max(to.unit, std::string_view(row->unit));
            }
        }
    std::vector<std::pair<std::string_view, named>> listed(by_number.begin(), by_number.end());
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QVector<QVariant>> rows;
    rows.reserve(listed.size());
    for (const auto& [number, n] : listed)
        rows.push_back({utf8_text(number), utf8_text(trim_blanks(n.name)), utf8_text(trim_blanks(n.unit))});
    return db::row_set({u"number"_s, u"name"_s, u"unit"_s}, std::move(rows));
}

}  // namespace

db::row_set cardex_items(db::connection& c, int company, const cardex_filters& f) {
    using op = report_filter::op;
    const db::dialect& d = c.sql();
    const bool sale = f.side == report_side::sale;
    report_filter where({u"s.date"_s, u"s.person"_s});
    where.add_fixed(u"s.company = ? AND (s.batel = 0 OR s.batel IS NULL)"_s, {company});
    where.add(u"s.date"_s, op::ge, f.date_from);
    where.add(u"s.date"_s, op::le, f.date_to);
    if (f.returns)
        where.add_fixed(u"s.no_sanad IN (?, ?)"_s, {sale ? 5 : 6, sale ? 7 : 8});
    else
        where.add_fixed(u"s.no_sanad = ?"_s, {sale ? 1 : 2});
    if (!f.person.trimmed().isEmpty()) where.add(u"s.person"_s, op::eq, f.person.trimmed());
    report_filter items({u"p.tabag"_s, u"p.band"_s});
    if (!f.tabag.trimmed().isEmpty()) items.add(u"p.tabag"_s, op::eq, f.tabag);
    if (!f.group.trimmed().isEmpty()) items.add(u"p.band"_s, op::eq, f.group);
    db::binds item_values{company};
    item_values.insert(item_values.end(), items.values().begin(), items.values().end());
    const QString item_sql =
        u"SELECT p.number, p.%1, p.unit FROM stock_part p WHERE p.company = ? AND %2"_s.arg(d.quote(u"name"_s),
                                                                                        items.where(d));
    if (c.kind() == db::backend::sqlite) {
        // The codes of the period's lines gathered while the lines are read in parts at once (one
        // core stepped through the year's lines and sorted their codes to drop the repeats), and
        // the items of each trimmed code found here: the greatest name and unit of its rows, as
        // SQLite compares texts (byte by byte), NULL below every text.
        const std::unordered_set<std::string> codes = distinct_texts_in_slices(
            c,
            u"SELECT sr.part FROM sale_book s CROSS JOIN sale_book_radif sr WHERE sr.serial = s.serial AND "
            "sr.no_sanad = s.no_sanad AND sr.company = s.company AND %1"_s.arg(where.where(d)),
            where.values(), u"sale_book"_s, u"s.rowid"_s);
        const line_lookup item_rows = read_line_lookup(c, item_sql, item_values);
        struct named {
            std::string name, unit;
        };
        std::map<std::string, named, std::less<>> by_number;
        for (const std::string& part : codes) {
            const auto found = item_rows.find(part);
            if (found == item_rows.end()) continue;
            named& to = by_number[std::string(trim_blanks(part))];
            for (const std::vector<std::string>& row : found->second) {
                to.name = std::max(to.name, row[0]);
                to.unit = std::max(to.unit, row[1]);
            }
        }
        std::vector<QVector<QVariant>> rows;
        rows.reserve(by_number.size());
        for (const auto& [number, n] : by_number)
            rows.push_back({utf8_text(number), utf8_text(trim_blanks(n.name)), utf8_text(trim_blanks(n.unit))});
        return db::row_set({u"number"_s, u"name"_s, u"unit"_s}, std::move(rows));
    }
    // In ranges, unless one buyer's (seller's) documents are asked for: the few of them are found
    // through the person's index at once, where each range looked for them among its own.
    const std::vector<int> kinds =
        f.returns ? std::vector<int>{sale ? 5 : 6, sale ? 7 : 8} : std::vector<int>{sale ? 1 : 2};
    if (f.person.trimmed().isEmpty())
        if (std::optional<db::row_set> ranged =
                postgres_items_in_ranges(c, company, kinds, where, item_sql, item_values))
            return std::move(*ranged);
    // The codes of the period's lines first, each item looked up once per code rather than once
    // per line (the same list: a code's lines meet the same item rows either way).
    const QString sql =
        u"SELECT TRIM(x.part) AS number, TRIM(COALESCE(MAX(p.%1), '')) AS name, TRIM(COALESCE(MAX(p.unit), '')) AS unit "
        "FROM (SELECT DISTINCT sr.company, sr.part FROM sale_book s CROSS JOIN sale_book_radif sr "
        "WHERE sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company AND %2) x "
        "JOIN stock_part p ON p.company = x.company AND p.number = x.part WHERE %3 "
        "GROUP BY TRIM(x.part) ORDER BY TRIM(x.part)"_s.arg(d.quote(u"name"_s), where.where(d), items.where(d));
    db::binds values = where.values();
    values.insert(values.end(), item_values.begin() + 1, item_values.end());
    return c.query(sql, values);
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
    // PostgreSQL compares and orders the document's dates by their characters alone, as SQLite
    // does: a database's language collation costs it a library call per comparison.
    const bool pg = c.kind() == db::backend::postgres;
    const QString by_characters = pg ? u" COLLATE \"C\""_s : QString();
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
    // PostgreSQL: an empty buyer or seller code (most sales have no seller) is not looked up line
    // by line, a probe of the index that cost the server as much as the rest of the line: the
    // rows of the empty code are read once beside the lines, and such a line's name comes as
    // NULL and is found here (with_names).
    auto code_of = [&](const QString& column) {
        return pg ? u"NULLIF(s.%1, '')"_s.arg(column) : u"s."_s + column;
    };
    auto line_person = [&](const QString& a, const QString& column) {
        return pg ? u"CASE WHEN s.%1 = '' THEN NULL ELSE %2 END"_s.arg(column, person_name(a)) : person_name(a);
    };
    // PostgreSQL: the warehouses' and centres' names are found here, from their rows read beside
    // the lines. Planned once for any item (see below), the plan takes the item's lines for one
    // and joins every line to each row of those small tables in turn, which cost more than the
    // lines themselves; the buyers and sellers of a code are still found line by line through
    // their index.
    const QString names_sql = pg ? QString()
                                 : u", %1 AS stock_name, %2 AS center_name"_s.arg(text(u"k."_s + d.quote(u"name"_s)),
                                                                                   text(u"cn.center_name"_s));
    const QString names_joins = pg ? QString()
                                   : u"LEFT JOIN stock_stock k ON k.company = s.company AND k.serial = s.stock "
                                     "LEFT JOIN center cn ON cn.company = s.company AND cn.center_code = sr.center "_s;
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
        "%3 AS person_sale_name%4 FROM sale_book_radif sr CROSS JOIN sale_book s "
        "LEFT JOIN file_person f ON f.company = s.company AND f.serial = %7 "
        "LEFT JOIN file_person a ON a.company = s.company AND a.serial = %8 %5"
        "WHERE sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company AND %6 "
        "ORDER BY %9"_s.arg(date, line_person(u"f"_s, u"person"_s), line_person(u"a"_s, u"person_sale"_s), names_sql,
                            names_joins, period.where(d), code_of(u"person"_s), code_of(u"person_sale"_s), order);
    // One item's lines, asked for again and again with another item. The sales cardex is planned
    // once (the joins of the names cost PostgreSQL more to plan than to run): its period is an
    // expression no index serves, so the item's index is the plan for every period. The purchase
    // cardex is planned for its own period: a plan made for any period would read the line date
    // index over the whole period beside the item's.
    std::vector<std::pair<QString, db::binds>> reads;
    reads.push_back({sql, period.values()});
    if (pg) {
        reads.push_back({u"SELECT k.serial, %1 FROM stock_stock k WHERE k.company = ?"_s.arg(
                             text(u"k."_s + d.quote(u"name"_s))),
                         {company}});
        reads.push_back(
            {u"SELECT cn.center_code, %1 FROM center cn WHERE cn.company = ?"_s.arg(text(u"cn.center_name"_s)),
             {company}});
        reads.push_back({u"SELECT %1 FROM file_person f WHERE f.company = ? AND f.serial = ''"_s.arg(person_name(u"f"_s)),
                         {company}});
    }
    std::vector<db::row_set> read = sale ? db::reused_plans::query_all(c, reads) : c.query_all(reads);
    db::row_set raw;
    if (pg) {
        QStringList blank_persons;
        for (int i = 0; i < read[3].record_count(); ++i) blank_persons << read[3].value_at(i, 0).toString();
        raw = with_names(std::move(read[0]), blank_persons, read[1], read[2]);
    } else {
        raw = std::move(read[0]);
    }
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
            max_fee_text = row[fe].toString();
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
