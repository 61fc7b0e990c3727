#include "reports/described/person_reports/person_report_query.h"

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "reports/book_input.h"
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

// Grouped per buyer code (alias s): each code under every person row of its code, with the
// person's name and char name (a code no row holds keeps an empty name).
void by_buyer(const db::dialect& d, query::grouped_read& r) {
    r.keys = {{u"s"_s, u"person"_s}};
    r.lookup = {u"file_person"_s,
                u"serial"_s,
                {name_of(d, u"t"_s), u"TRIM(COALESCE(t.char_name, ''))"_s, u"t.no_person"_s},
                {u"family"_s, u"name"_s, u"laghab"_s, u"char_name"_s},
                true};
    r.columns = {{u"person"_s, 0, -1, true}, {u"person_name"_s, -1, 0, false}, {u"char_name"_s, -1, 1, false}};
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
    by_buyer(d, r);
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

// Sums of the lines' quantity and amount per buyer code (alias s), each code under every person
// row of its code with the person's name, char name and greatest kind, by name, then code.
void per_buyer(const db::dialect& d, query::grouped_read& r) {
    by_buyer(d, r);
    r.figures = {{u"quantity"_s, query::figure_kind::sum, u"sr.quantity"_s, {}},
                 {u"amount"_s, query::figure_kind::sum, u"sr.amount"_s, {}},
                 {u"no_person"_s, query::figure_kind::max, {}, {}, 2}};
    r.order = {{1, -1, false}, {0, -1, false}};
}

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
    per_buyer(d, r);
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

// The final, uncancelled lines of the item in the period (aliases s, sr).
report_filter item_where(const db::dialect& d, int company, const person_item_filters& f, const QString& part) {
    report_filter w({});
    w.add_fixed(u"s.company = ? AND s.no_sanad IN (?, ?) AND %1 AND sr.%2 >= ? AND sr.%2 <= ?"_s.arg(
                    final_documents, d.quote(u"date"_s)),
                {company, invoice_kind(f.side), return_kind(f.side), f.from, f.to});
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

query::grouped_read person_item_persons_read(const db::dialect& d, int company, const person_item_filters& f,
                                             const QString& part) {
    // The item's final, uncancelled lines of the period (bought or returned, by the returns box)
    // summed per buyer code; a code's sums count once under each person row of its code, a code no
    // row holds as one of an empty name, keyed by the trimmed code, the name and the kind of
    // person, with the greatest person number, by name, code and kind.
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.kinds = {invoice_kind(f.side), return_kind(f.side)};
    r.from.lines = u"sale_book_radif"_s;
    r.from.date_alias = u"sr"_s;
    r.from.from = f.from;
    r.from.to = f.to;
    r.from.fixed = {{final_documents, {}},
                    {u"TRIM(sr.part) = ?"_s, {part.trimmed()}},
                    {f.returns ? u"CAST(sr.quantity AS NUMERIC) < 0"_s : u"CAST(sr.quantity AS NUMERIC) > 0"_s, {}}};
    if (f.only_agent && f.side == report_side::sale) r.from.fixed.push_back({agents_clause(), {company}});
    per_buyer(d, r);
    return r;
}

db::row_set person_item_persons(db::connection& c, int company, const person_item_filters& f, const QString& part) {
    const db::row_set read = query::run(c, person_item_persons_read(c.sql(), company, f, part));
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(read.record_count()));
    for (int i = 0; i < read.record_count(); ++i) {
        const QVector<QVariant>& g = read.row_at(i);
        const QString quantity = exact(g[3]), amount = exact(g[4]);
        const QString fee = decimal_ratio(amount, quantity, 2);
        rows.push_back({g[0].toString(), g[1].toString(), g[5].toInt(), g[2].toString(), quantity, amount,
                        fee.isEmpty() ? u"0"_s : fee});
    }
    return db::row_set({u"person"_s, u"person_name"_s, u"no_person"_s, u"char_name"_s, u"quantity"_s, u"amount"_s,
                        u"fee"_s},
                       std::move(rows));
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
