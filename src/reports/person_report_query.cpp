#include "reports/person_report_query.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "reports/book_input.h"
#include "reports/line_sums.h"
#include "reports/order_free_sum.h"
#include "reports/query/grouped_read.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

QString exact(const QVariant& v) {
    core::exact_total t;
    t.add(v);
    return t.decimal_text();
}

QString difference(const QVariant& a, const QVariant& b) {
    core::exact_total t;
    t.add(a);
    core::exact_total minus;
    minus.add(b);
    // a − b: add b's negation through its text.
    QString neg = minus.decimal_text();
    neg = neg.startsWith(u'-') ? neg.mid(1) : (neg == u"0"_s ? neg : u"-"_s + neg);
    t.add_text(neg);
    return t.decimal_text();
}

// The person's family, name and title joined by single blanks.
QString name_of(const db::dialect& d, const QString& alias = u"f"_s) {
    auto part = [&](const QString& n) { return u"TRIM(COALESCE(%1.%2, ''))"_s.arg(alias, d.quote(n)); };
    return u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(part(u"family"_s), part(u"name"_s), part(u"laghab"_s));
}

int invoice_kind(report_side side) { return side == report_side::sale ? 1 : 2; }
int return_kind(report_side side) { return side == report_side::sale ? 7 : 8; }

// The header clauses of the operations detail (alias s).
void detail_where(report_filter& w, const db::dialect& d, int company, const person_detail_filters& f) {
    w.add_fixed(u"s.company = ? AND s.no_sanad IN (?, ?) AND s.final = 1 AND s.%1 >= ? AND s.%1 <= ? AND "
                "COALESCE(s.batel, 0) = ?"_s.arg(d.quote(u"date"_s)),
                {company, invoice_kind(f.side), return_kind(f.side), f.from, f.to, f.cancelled ? 1 : 0});
    w.add_fixed(f.returns ? u"s.sum_amount < 0"_s : u"s.sum_amount > 0"_s);
}

QString agents_clause() {
    return u"TRIM(s.person) IN (SELECT TRIM(a.person) FROM sale_agent a WHERE a.no_sanad = 1 AND a.company = ?)"_s;
}

}  // namespace

db::row_set person_detail_persons(db::connection& c, int company, const person_detail_filters& f) {
    const db::dialect& d = c.sql();
    // The period's final documents of the side (cancelled ones or the others, returns or the
    // others) summed per buyer code; a code's sums count once under each person row of its code,
    // a code no row holds as one of an empty name (LEFT JOIN), keyed by the trimmed code, the name
    // and the kind of person, with the greatest person number, by name, code and kind.
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.kinds = {invoice_kind(f.side), return_kind(f.side)};
    r.from.from = f.from;
    r.from.to = f.to;
    r.from.fixed = {{u"s.final = 1 AND COALESCE(s.batel, 0) = ?"_s, {f.cancelled ? 1 : 0}},
                    {f.returns ? u"s.sum_amount < 0"_s : u"s.sum_amount > 0"_s, {}}};
    if (f.only_agent && f.side == report_side::sale) r.from.fixed.push_back({agents_clause(), {company}});
    r.keys = {{u"s"_s, u"person"_s}};
    r.lookup = {u"file_person"_s,
                u"serial"_s,
                {name_of(d, u"t"_s), u"TRIM(COALESCE(t.char_name, ''))"_s, u"t.no_person"_s},
                {u"family"_s, u"name"_s, u"laghab"_s, u"char_name"_s},
                true};
    r.columns = {{u"person"_s, 0, -1, true}, {u"person_name"_s, -1, 0, false}, {u"char_name"_s, -1, 1, false}};
    r.figures = {{u"sum_amount_f"_s, query::figure_kind::sum, u"s.sum_amount_f"_s, {}},
                 {u"no_person"_s, query::figure_kind::max, {}, {}, 2}};
    r.order = {{1, -1, false}, {0, -1, false}};
    const db::row_set read = query::run(c, r);
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(read.record_count()));
    for (int i = 0; i < read.record_count(); ++i) {
        const QVector<QVariant>& g = read.row_at(i);
        rows.push_back({g[0].toString(), g[1].toString(), g[4].toInt(), g[2].toString(),
                        g[3].isNull() ? QVariant(u"0"_s) : g[3]});
    }
    return db::row_set({u"person"_s, u"person_name"_s, u"no_person"_s, u"char_name"_s, u"sum_amount_f"_s},
                       std::move(rows));
}

db::row_set person_detail_documents(db::connection& c, int company, const person_detail_filters& f,
                                    const QString& person) {
    const db::dialect& d = c.sql();
    report_filter w({});
    detail_where(w, d, company, f);
    w.add_fixed(u"TRIM(s.person) = ?"_s, {person.trimmed()});
    const db::row_set raw = c.query(
        u"SELECT s.serial, s.no_sanad, s.factor, s.%1 AS date, s.sum_amount, s.sum_amount_f, s.attach FROM sale_book s "
        "WHERE %2 ORDER BY s.%1, s.serial"_s.arg(d.quote(u"date"_s), w.where(d)),
        w.values());
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < raw.record_count(); ++i)
        rows.push_back({raw.value_at(i, 0).toLongLong(), raw.value_at(i, 1).toInt(), raw.text_at(i, 2).trimmed(),
                        raw.text_at(i, 3), exact(raw.value_at(i, 4)),
                        difference(raw.value_at(i, 5), raw.value_at(i, 4)), exact(raw.value_at(i, 5)),
                        raw.text_at(i, 6).trimmed()});
    return db::row_set({u"serial"_s, u"no_sanad"_s, u"factor"_s, u"date"_s, u"sum_amount"_s, u"sum_amount_sayer"_s,
                        u"sum_amount_f"_s, u"attach"_s},
                       std::move(rows));
}

db::row_set person_detail_lines(db::connection& c, int company, const person_detail_filters& f, qint64 serial) {
    const db::dialect& d = c.sql();
    const db::row_set raw = c.query(
        u"SELECT sr.radif, TRIM(COALESCE(sr.center, '')) AS center, TRIM(sr.part) AS part, sr.fee, sr.quantity, "
        "sr.amount, sr.sum_takhfif_row, sr.sum_mandeh, TRIM(COALESCE(p.%1, '')) AS part_name, cn.center_name "
        "FROM sale_book_radif sr JOIN stock_part p ON p.company = sr.company AND p.number = sr.part "
        "LEFT JOIN center cn ON cn.company = sr.company AND cn.center_code = sr.center "
        "WHERE sr.company = ? AND sr.serial = ? AND sr.no_sanad IN (?, ?) AND CAST(sr.quantity AS NUMERIC) %2 0 "
        "ORDER BY sr.radif"_s.arg(d.quote(u"name"_s), f.returns ? u"<"_s : u">"_s),
        {company, serial, invoice_kind(f.side), return_kind(f.side)});
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < raw.record_count(); ++i) {
        auto pos = [&](int k) { return absolute_text(exact(raw.value_at(i, k))); };
        const QVariant centre_name = raw.value_at(i, 9);
        rows.push_back({raw.value_at(i, 0).toInt(), raw.text_at(i, 1), raw.text_at(i, 2),
                        exact(raw.value_at(i, 3)), pos(4), pos(5), pos(6), pos(7), raw.text_at(i, 8),
                        centre_name.isNull() ? QVariant() : QVariant(centre_name.toString().trimmed())});
    }
    return db::row_set({u"radif"_s, u"center"_s, u"part"_s, u"fee"_s, u"quantity"_s, u"amount"_s, u"sum_takhfif"_s,
                        u"sum_mandeh"_s, u"part_name"_s, u"center_name"_s},
                       std::move(rows));
}

db::row_set person_detail_additions(db::connection& c, int company, const person_detail_filters& f, qint64 serial) {
    const db::dialect& d = c.sql();
    const db::row_set raw = c.query(
        u"SELECT m.amount, m.serial, TRIM(COALESCE(a.%1, '')) AS name FROM sale_sanad_add_menus m "
        "JOIN sale_add_menus a ON a.company = m.company AND a.serial = m.serial "
        "WHERE m.company = ? AND m.factor = ? AND m.no_sanad = ? ORDER BY m.serial"_s.arg(d.quote(u"name"_s)),
        {company, serial, f.returns ? return_kind(f.side) : invoice_kind(f.side)});
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < raw.record_count(); ++i)
        rows.push_back({exact(raw.value_at(i, 0)), raw.value_at(i, 1).toLongLong(), raw.text_at(i, 2)});
    return db::row_set({u"amount"_s, u"serial"_s, u"name"_s}, std::move(rows));
}

namespace {

// The cancellation mark without COALESCE, which PostgreSQL cannot estimate: it would take it to
// keep almost no invoice and read the year's lines invoice by invoice.
const QString final_documents = u"s.final = 1 AND (s.batel = 0 OR s.batel IS NULL)"_s;

// The line clauses of the analytic report (aliases s, sr, p); the person list adds the agency
// clause, the item breakdown the person.
// `documents`: with the clauses of the final, uncancelled documents of the side and the period of
// their lines, which a grouped read's source holds itself.
report_filter analysis_where(const db::dialect& d, int company, const person_analysis_filters& f,
                             bool documents = true) {
    using op = report_filter::op;
    report_filter w({u"p.tabag"_s, u"p.band"_s, u"sr.part"_s});
    if (documents)
        w.add_fixed(u"s.company = ? AND s.no_sanad IN (?, ?) AND %1 AND sr.%2 >= ? AND sr.%2 <= ?"_s.arg(
                        final_documents, d.quote(u"date"_s)),
                    {company, invoice_kind(f.side), return_kind(f.side), f.from, f.to});
    if (!f.stock.trimmed().isEmpty()) {
        if (f.side == report_side::kharid) {
            // The purchase side compares the warehouse codes as numbers: "05" is warehouse 5 (the
            // leading zeros go on both sides; a code that is no number matches no warehouse).
            QString code = f.stock.trimmed();
            while (code.startsWith(u'0')) code.remove(0, 1);
            w.add_fixed(u"LTRIM(TRIM(s.stock), '0') = ?"_s, {code});
        } else {
            w.add_fixed(u"TRIM(s.stock) = ?"_s, {f.stock.trimmed()});
        }
    }
    // The sales screen compares the trimmed class and group, the purchase screen the texts as
    // typed.
    const bool sale = f.side == report_side::sale;
    if (!f.tabag.trimmed().isEmpty()) w.add(u"p.tabag"_s, op::eq, sale ? f.tabag.trimmed() : f.tabag);
    if (!f.group.trimmed().isEmpty()) w.add(u"p.band"_s, op::eq, sale ? f.group.trimmed() : f.group);
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) w.add(u"sr.part"_s, op::like, pattern);
    // SQLite keeps the widened line quantity (and money) as decimal text; it is compared as a number.
    if (f.only_returns)
        w.add_fixed(u"CAST(sr.quantity AS NUMERIC) < 0"_s);
    else if (!f.with_returns)
        w.add_fixed(u"CAST(sr.quantity AS NUMERIC) > 0"_s);
    return w;
}

const QString analysis_from = u"FROM sale_book s JOIN sale_book_radif sr ON sr.company = s.company AND "
                              "sr.serial = s.serial AND sr.no_sanad = s.no_sanad JOIN stock_part p ON "
                              "p.company = s.company AND p.number = sr.part "_s;

}  // namespace

db::row_set person_analysis_persons(db::connection& c, int company, const person_analysis_filters& f) {
    const db::dialect& d = c.sql();
    report_filter w = analysis_where(d, company, f, false);
    if (f.only_agent && f.side == report_side::sale) w.add_fixed(agents_clause(), {company});
    // The lines of the period's final documents of the side, each joined to the item rows of its
    // code, summed per buyer code; a code's sums count once under each person row of its code (a
    // code no row holds is kept, with an empty name, so that no amount drops out unseen), keyed by
    // the trimmed code, the name and the kind of person, with the greatest person number, by name,
    // then code.
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.kinds = {invoice_kind(f.side), return_kind(f.side)};
    r.from.lines = u"sale_book_radif"_s;
    r.from.joins = {{u"JOIN stock_part p ON p.company = s.company AND p.number = sr.part"_s, {}}};
    r.from.date_alias = u"sr"_s;
    r.from.from = f.from;
    r.from.to = f.to;
    r.from.fixed = {{final_documents, {}}, {w.where(d), w.values()}};
    r.keys = {{u"s"_s, u"person"_s}};
    r.lookup = {u"file_person"_s,
                u"serial"_s,
                {name_of(d, u"t"_s), u"TRIM(COALESCE(t.char_name, ''))"_s, u"t.no_person"_s},
                {u"family"_s, u"name"_s, u"laghab"_s, u"char_name"_s},
                true};
    r.columns = {{u"person"_s, 0, -1, true}, {u"person_name"_s, -1, 0, false}, {u"char_name"_s, -1, 1, false}};
    r.figures = {{u"quantity"_s, query::figure_kind::sum, u"sr.quantity"_s, {}},
                 {u"amount"_s, query::figure_kind::sum, u"sr.amount"_s, {}},
                 {u"no_person"_s, query::figure_kind::max, {}, {}, 2}};
    r.order = {{1, -1, false}, {0, -1, false}};
    const db::row_set read = query::run(c, r);
    auto sum = [](const QVariant& v) { return v.isNull() ? QVariant(u"0"_s) : v; };
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(read.record_count()));
    for (int i = 0; i < read.record_count(); ++i) {
        const QVector<QVariant>& g = read.row_at(i);
        rows.push_back({g[0], g[1], g[5].toInt(), g[2], sum(g[3]), sum(g[4])});
    }
    return db::row_set({u"person"_s, u"person_name"_s, u"no_person"_s, u"char_name"_s, u"quantity"_s, u"amount"_s},
                       std::move(rows));
}

db::row_set person_analysis_items(db::connection& c, int company, const person_analysis_filters& f,
                                  const QString& person) {
    const db::dialect& d = c.sql();
    report_filter w = analysis_where(d, company, f);
    w.add_fixed(u"TRIM(s.person) = ?"_s, {person.trimmed()});
    const db::row_set raw = c.query(
        u"SELECT TRIM(sr.part) AS part, TRIM(COALESCE(p.%1, '')) AS part_name, TRIM(COALESCE(p.unit, '')) AS unit, "
        "SUM(sr.quantity) AS quantity, SUM(sr.amount) AS amount, SUM(sr.sum_takhfif_row) AS takhfif, "
        "SUM(sr.sum_mandeh) AS sum_mandeh %2 WHERE %3 GROUP BY TRIM(sr.part), TRIM(COALESCE(p.%1, '')), "
        "TRIM(COALESCE(p.unit, '')) ORDER BY TRIM(sr.part)"_s.arg(d.quote(u"name"_s), analysis_from, w.where(d)),
        w.values());
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < raw.record_count(); ++i) {
        const QString quantity = exact(raw.value_at(i, 3)), amount = exact(raw.value_at(i, 4));
        if (quantity == u"0"_s) continue;  // an item fully returned in the period drops out
        QString fee = decimal_ratio(amount, quantity, 2);
        if (fee.isEmpty()) fee = u"0"_s;
        rows.push_back({absolute_text(quantity), absolute_text(amount), fee,
                        absolute_text(exact(raw.value_at(i, 5))), absolute_text(exact(raw.value_at(i, 6))),
                        raw.text_at(i, 0), raw.text_at(i, 1), raw.text_at(i, 2)});
    }
    return db::row_set({u"quantity"_s, u"amount"_s, u"fee"_s, u"takhfif"_s, u"sum_mandeh"_s, u"part"_s, u"part_name"_s,
                        u"unit"_s},
                       std::move(rows));
}

namespace {

// The final, uncancelled lines of the item in the period (aliases s, sr). `by_index`: the lines
// are found by the item's index, where the test of the trimmed code left the back-end to read
// every line of the period (a code stored with blanks before it lies among the codes from a blank
// to "!", one stored with blanks after it among those from the code to the code and "!", compared
// as bytes; the trimmed code is then tested as before). SQLite tests the dates as expressions
// (the same test of the texts bound against the texts stored) so that it takes the item's index
// rather than the dates'; a code stored as a blob (whose trimmed text is compared as well) lies
// outside the ranges (blobs sort after every text): see item_persons_by_code.
report_filter item_where(const db::dialect& d, int company, const person_item_filters& f, const QString& part,
                         bool by_index = false) {
    report_filter w({});
    const bool sqlite_index = by_index && d.kind() == db::backend::sqlite;
    w.add_fixed(u"s.company = ? AND s.no_sanad IN (?, ?) AND s.final = 1 AND (s.batel = 0 OR s.batel IS NULL) AND "
                "%2sr.%1 >= ? AND %2sr.%1 <= ?"_s.arg(d.quote(u"date"_s), sqlite_index ? u"+"_s : QString()),
                {company, invoice_kind(f.side), return_kind(f.side), f.from, f.to});
    if (by_index && d.kind() == db::backend::postgres)
        w.add_fixed(u"(sr.part >= ? COLLATE \"C\" AND sr.part < ? COLLATE \"C\" OR "
                    "sr.part >= ' ' COLLATE \"C\" AND sr.part < '!' COLLATE \"C\")"_s,
                    {part.trimmed(), part.trimmed() + u'!'});
    if (sqlite_index)
        w.add_fixed(u"(sr.part >= ? AND sr.part < ? OR sr.part >= ' ' AND sr.part < '!')"_s,
                    {part.trimmed(), part.trimmed() + u'!'});
    w.add_fixed(u"TRIM(sr.part) = ?"_s, {part.trimmed()});
    w.add_fixed(f.returns ? u"CAST(sr.quantity AS NUMERIC) < 0"_s : u"CAST(sr.quantity AS NUMERIC) > 0"_s);
    return w;
}

const QString lines_from = u"FROM sale_book s JOIN sale_book_radif sr ON sr.company = s.company AND "
                           "sr.serial = s.serial AND sr.no_sanad = s.no_sanad "_s;

}  // namespace

query::grouped_read person_item_items_read(const db::dialect& d, int company, const person_item_filters& f) {
    const bool sale = f.side == report_side::sale;
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.lines = u"sale_book_radif"_s;
    r.from.kinds = sale ? std::vector<int>{1} : std::vector<int>{2, 8};
    r.from.from = f.from;
    r.from.to = f.to;
    r.from.fixed = {{u"s.batel = 0 OR s.batel IS NULL"_s, {}}};
    if (!sale)
        r.from.fixed.push_back(
            {f.returns ? u"CAST(sr.quantity AS NUMERIC) < 0"_s : u"CAST(sr.quantity AS NUMERIC) > 0"_s, {}});
    // Each code of the period's lines once, with every item row of its code the filters take.
    report_filter items({});
    if (!f.tabag.trimmed().isEmpty()) items.add_fixed(u"TRIM(t.tabag) = ?"_s, {f.tabag.trimmed()});
    if (!f.group.trimmed().isEmpty()) items.add_fixed(u"TRIM(t.band) = ?"_s, {f.group.trimmed()});
    r.keys = {{u"sr"_s, u"part"_s}};
    r.lookup = {u"stock_part"_s,
                u"number"_s,
                {u"TRIM(COALESCE(t.%1, ''))"_s.arg(d.quote(u"name"_s)), u"TRIM(COALESCE(t.unit, ''))"_s},
                {u"name"_s, u"unit"_s},
                false,
                {items.where(d), items.values()}};
    r.columns = {{u"number"_s, 0, -1, true}, {u"name"_s, -1, 0}, {u"unit"_s, -1, 1}};
    return r;
}

db::row_set person_item_items(db::connection& c, int company, const person_item_filters& f) {
    return query::run(c, person_item_items_read(c.sql(), company, f));
}

namespace {

const QStringList item_person_columns = {u"person"_s, u"person_name"_s, u"no_person"_s, u"char_name"_s,
                                         u"quantity"_s, u"amount"_s, u"fee"_s};

// A person's row of the item from the grouped figures: the sums as the statement read them.
QVector<QVariant> item_person_row(const QString& person, const QString& name, const QVariant& no_person,
                                  const QString& char_name, const QVariant& quantity_sum, const QVariant& amount_sum) {
    const QString quantity = exact(quantity_sum), amount = exact(amount_sum);
    const QString fee = decimal_ratio(amount, quantity, 2);
    return {person, name, no_person.toInt(), char_name, quantity, amount, fee.isEmpty() ? u"0"_s : fee};
}

// SQLite: the item's lines found through the index of the item codes (`w`, of item_where by
// index), lines first (CROSS JOIN keeps SQLite's order), and grouped here: the grouped statement
// stepped through the year's invoices and their lines to find the few of the item. The rows are those of the grouped statement: its groups
// (the trimmed code, the name, the kind of person, compared as bytes) in its order (by name and
// code, then kind of person, as SQLite hands on ties), and its sums where order_free_sum proves
// that the order in which SQLite added the lines does not matter. Otherwise, or for a person's
// number that is not a whole number, or where any line's code is stored as a blob, no rows: the
// grouped statement is read instead. (Looking among the blobs in the same read, a range without
// an upper end, let SQLite guess so many lines that it first built a filter of every invoice.)
std::optional<db::row_set> item_persons_by_code(db::connection& c, const db::dialect& d, const report_filter& w) {
    if (c.query(u"SELECT 1 FROM sale_book_radif WHERE part >= CAST('' AS BLOB) LIMIT 1"_s, {}).record_count())
        return std::nullopt;
    const db::row_set lines = c.query(
        u"SELECT TRIM(s.person), %1, f.no_person, typeof(f.no_person), TRIM(COALESCE(f.char_name, '')), "
        "sr.quantity, typeof(sr.quantity), sr.amount, typeof(sr.amount) FROM sale_book_radif sr CROSS JOIN sale_book "
        "s ON sr.company = s.company AND sr.serial = s.serial AND sr.no_sanad = s.no_sanad LEFT JOIN file_person f "
        "ON f.company = s.company AND f.serial = s.person WHERE %2"_s.arg(name_of(d), w.where(d)),
        w.values());
    struct group {
        QString person, name, char_name;
        std::optional<qint64> no_person;
        order_free_sum quantity, amount;
    };
    std::map<std::tuple<QByteArray, QByteArray, QByteArray>, group> groups;  // name, code, kind
    for (int i = 0; i < lines.record_count(); ++i) {
        const QVector<QVariant>& r = lines.row_at(i);
        const QString person = r[0].toString(), name = r[1].toString(), char_name = r[4].toString();
        group& g = groups[{name.toUtf8(), person.toUtf8(), char_name.toUtf8()}];
        if (g.person.isNull()) g = {person, name, char_name, std::nullopt, {}, {}};
        const QString no_type = r[3].toString();
        if (no_type == u"integer"_s)
            g.no_person = std::max(g.no_person.value_or(r[2].toLongLong()), r[2].toLongLong());
        else if (no_type != u"null"_s)
            return std::nullopt;
        g.quantity.add(r[6], r[5]);
        g.amount.add(r[8], r[7]);
    }
    std::vector<QVector<QVariant>> rows;
    rows.reserve(groups.size());
    for (const auto& [key, g] : groups) {
        if (!g.quantity.proven() || !g.amount.proven()) return std::nullopt;
        rows.push_back(item_person_row(g.person, g.name, g.no_person ? QVariant(qlonglong(*g.no_person)) : QVariant(),
                                       g.char_name, g.quantity.value(), g.amount.value()));
    }
    return db::row_set(item_person_columns, std::move(rows));
}

}  // namespace

db::row_set person_item_persons(db::connection& c, int company, const person_item_filters& f, const QString& part) {
    const db::dialect& d = c.sql();
    const auto where = [&](bool by_index) {
        report_filter w = item_where(d, company, f, part, by_index);
        if (f.only_agent && f.side == report_side::sale) w.add_fixed(agents_clause(), {company});
        return w;
    };
    if (c.kind() == db::backend::sqlite)
        if (std::optional<db::row_set> rows = item_persons_by_code(c, d, where(true))) return std::move(*rows);
    // PostgreSQL finds the lines by the item's index; SQLite groups a year's lines here when the
    // sums read otherwise could differ.
    const report_filter w = where(c.kind() == db::backend::postgres);
    const db::row_set raw = c.query(
        u"SELECT TRIM(s.person) AS person, %1 AS person_name, MAX(f.no_person) AS no_person, "
        "TRIM(COALESCE(f.char_name, '')) AS char_name, SUM(sr.quantity) AS quantity, SUM(sr.amount) AS amount "
        "%2 LEFT JOIN file_person f ON f.company = s.company AND f.serial = s.person WHERE %3 "
        "GROUP BY TRIM(s.person), %1, TRIM(COALESCE(f.char_name, '')) ORDER BY %1, TRIM(s.person)"_s.arg(
            name_of(d), lines_from, w.where(d)),
        w.values());
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < raw.record_count(); ++i)
        rows.push_back(item_person_row(raw.text_at(i, 0), raw.text_at(i, 1), raw.value_at(i, 2),
                                       raw.text_at(i, 3), raw.value_at(i, 4), raw.value_at(i, 5)));
    return db::row_set(item_person_columns, std::move(rows));
}

db::row_set person_item_lines(db::connection& c, int company, const person_item_filters& f, const QString& part,
                              const QString& person) {
    const db::dialect& d = c.sql();
    report_filter w = item_where(d, company, f, part);
    w.add_fixed(u"TRIM(s.person) = ?"_s, {person.trimmed()});
    const db::row_set raw = c.query(
        u"SELECT sr.amount, sr.fee, sr.quantity, sr.%1 AS date, s.factor, s.serial, s.no_sanad %2 WHERE %3 "
        "ORDER BY sr.%1, s.serial, sr.radif"_s.arg(d.quote(u"date"_s), lines_from, w.where(d)),
        w.values());
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < raw.record_count(); ++i)
        rows.push_back({exact(raw.value_at(i, 0)), exact(raw.value_at(i, 1)), exact(raw.value_at(i, 2)),
                        raw.text_at(i, 3), raw.text_at(i, 4).trimmed(),
                        raw.value_at(i, 5).toLongLong(), raw.value_at(i, 6).toInt()});
    return db::row_set({u"amount"_s, u"fee"_s, u"quantity"_s, u"date"_s, u"factor"_s, u"serial"_s, u"no_sanad"_s},
                       std::move(rows));
}

}  // namespace reports
