#include "reports/doc_summary_query.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <algorithm>
#include <mutex>
#include <optional>
#include <tuple>
#include <stdexcept>

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/row_parts.h"
#include "platform/db/sql_text.h"
#include "reports/book_input.h"
#include "reports/line_sums.h"
#include "reports/query/line_list.h"
#include "reports/report_period.h"

using namespace Qt::StringLiterals;

namespace reports {

report_filter sale_summary_condition(const summary_filters& f, int company) {
    report_filter r({u"s.person"_s, u"s.person_sale"_s, u"s.stock"_s, u"s.batel"_s, u"s.sum_arzesh"_s, u"s.rasmi"_s,
                     u"s.taxid"_s, u"s.tasviyeh"_s, u"s.inp"_s, u"s.inty"_s, u"s.date"_s});
    using op = report_filter::op;
    for (const auto& [date, box] : {std::pair{f.date_from, u"mdate1"_s}, std::pair{f.date_to, u"mdate2"_s}}) {
        const QString message = jalali_date_error(date);
        if (!message.isEmpty()) throw refusal(message, box);
    }
    r.add_fixed(u"s.final = 1 AND s.company = ?"_s, {company});
    r.add(u"s.date"_s, op::ge, f.date_from);
    r.add(u"s.date"_s, op::le, f.date_to);
    if (!f.person.trimmed().isEmpty()) r.add(u"s.person"_s, op::eq, f.person.trimmed());
    if (!f.agent.trimmed().isEmpty()) r.add(u"s.person_sale"_s, op::eq, f.agent.trimmed());
    if (!f.stock.trimmed().isEmpty()) r.add(u"s.stock"_s, op::eq, f.stock.trimmed());
    r.add_mark(u"s.batel"_s, f.batel ? 1 : 0);
    const bool sale = f.side == report_side::sale;
    r.add_fixed(f.returns ? (sale ? u"s.no_sanad IN (5, 7)"_s : u"s.no_sanad IN (6, 8)"_s)
                          : (sale ? u"s.no_sanad = 1"_s : u"s.no_sanad = 2"_s));
    if (f.with_arzesh) r.add(u"s.sum_arzesh"_s, op::ne, 0);
    if (f.without_arzesh) r.add(u"s.sum_arzesh"_s, op::eq, 0);
    if (f.rasmi) r.add(u"s.rasmi"_s, op::eq, 1);
    if (f.not_rasmi) r.add(u"s.rasmi"_s, op::eq, 0);
    if (f.with_tax) r.add_fixed(u"s.taxid <> ''"_s);
    if (f.without_tax) r.add_fixed(u"s.taxid = ''"_s);
    if (!f.tasviyeh.isEmpty()) r.add(u"s.tasviyeh"_s, op::eq, f.tasviyeh);
    if (!f.taxid.trimmed().isEmpty()) r.add(u"s.taxid"_s, op::eq, f.taxid.trimmed());
    if (!f.inp.isEmpty()) r.add(u"s.inp"_s, op::eq, f.inp);
    if (!f.inty.isEmpty()) r.add(u"s.inty"_s, op::eq, f.inty);
    return r;
}

namespace {

// The amounts of the grid, in the order of summary_totals.
const char* const amount_columns[] = {"sum_amount_f", "sum_sayer", "sum_arzesh", "sum_takhfif_s", "sum_takhfif",
                                      "sum_amount"};

// Negates a decimal text (the returns' totals).
QString negated(const QString& text) {
    if (text == u"0"_s) return text;
    return text.startsWith(u'-') ? text.mid(1) : u"-"_s + text;
}

// The six amounts of summary rows added up, in the order of summary_totals; a row holds them
// in its columns `at`.
struct amount_sums {
    core::exact_total sums[6];
    void add(const QVector<QVariant>& row, const int (&at)[6]) {
        for (int k = 0; k < 6; ++k) sums[k].add(row[at[k]]);
    }
    amount_sums& operator+=(const amount_sums& o) {
        for (int k = 0; k < 6; ++k) sums[k] += o.sums[k];
        return *this;
    }
    summary_totals totals(bool returns) const {
        QString out[6];
        for (int k = 0; k < 6; ++k) out[k] = returns ? negated(sums[k].decimal_text()) : sums[k].decimal_text();
        return {out[0], out[1], out[2], out[3], out[4], out[5]};
    }
};

// `names` with texts of their own: rows filled on several threads at once would otherwise all
// count their uses of the few warehouse and centre names on one shared counter.
QHash<QString, QVariant> own_copy(const QHash<QString, QVariant>& names) {
    QHash<QString, QVariant> out;
    out.reserve(names.size());
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QVariant& v = it.value();
        if (v.typeId() == QMetaType::QString && !v.isNull()) {
            const QString& text = *static_cast<const QString*>(v.constData());
            out.insert(it.key(), QString(text.constData(), text.size()));
        } else {
            out.insert(it.key(), v);
        }
    }
    return out;
}

// A code as read: a text (or, where the column holds another kind of value, its text).
QString code(const QVariant& v) {
    return v.typeId() == QMetaType::QString ? *static_cast<const QString*>(v.constData()) : v.toString();
}

// The summary's rows as one list of the engine: the documents alone, every column of the table
// in its order but those named after a name worked out here, in serial order; documents of one
// serial (a return of either kind) in the order of kind and date, then as stored. The names of
// the buyers, agents, warehouses and centres are not joined: a summary of a year lists every
// invoice, and joining four look-up tables row by row costs more than reading the documents;
// they are put beside each part of the rows as it is read (`named_rows`).
struct summary_list {
    query::line_list list;
    QStringList columns;  // of the rows as made: the table's, then the names
    int amounts_at[6] = {};
    int person = 0, agent = 0, stock = 0, center = 0;
    bool sale = true;
};

summary_list summary_of(db::connection& c, int company, const summary_filters& f) {
    const report_filter where = sale_summary_condition(f, company);
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    summary_list out;
    out.sale = f.side == report_side::sale;
    // Every column of the document, in the table's order, then the names worked out here. Each
    // name stands once: no column of the table takes the name of one worked out here. The
    // purchase side names the seller, agent and warehouse alone.
    QStringList named_columns = {u"person_name"_s, u"person_sale_name"_s, u"stock_name"_s};
    if (out.sale)
        named_columns << u"center_name"_s << u"ostan"_s << u"city"_s << u"address"_s << u"economy"_s
                      << u"shenaseh"_s;
    QSet<QString> taken(named_columns.begin(), named_columns.end());
    QStringList select;
    for (const QString& n : d.columns(c, u"sale_book"_s))
        if (!taken.contains(n)) {
            taken.insert(n);
            out.columns << n;
            select << u"s."_s + q(n);
        }
    auto at = [&](const QString& n) {
        const auto i = out.columns.indexOf(n);
        if (i < 0) throw std::runtime_error("sale_book has no column " + n.toStdString());
        return int(i);
    };
    for (int k = 0; k < 6; ++k) out.amounts_at[k] = at(QString::fromLatin1(amount_columns[k]));
    out.person = at(u"person"_s);
    out.agent = at(u"person_sale"_s);
    out.stock = at(u"stock"_s);
    out.center = at(u"center"_s);
    out.columns << named_columns;
    query::line_list& l = out.list;
    l.tables = {{u"sale_book"_s, u"s"_s, query::list_join::first}};
    l.columns = select;
    l.where = {where.where(d), where.values()};
    l.order = {db::named(d, u"s.{serial}"), db::named(d, u"s.{no_sanad}"), db::named(d, u"s.{date}")};
    // A page of a summary of every buyer, agent and warehouse walks the documents of the kind
    // by serial (SQLite; its planner would take the period's index and sort the period's
    // documents for their first rows); one of a picked buyer, agent or warehouse is found by
    // that one's index.
    if (f.person.trimmed().isEmpty() && f.agent.trimmed().isEmpty() && f.stock.trimmed().isEmpty())
        l.walk_index = u"sale_book__serial"_s;
    return out;
}

// A period of some weeks or months within one year, whose documents are a small part of a year's.
bool short_period(const summary_filters& f) {
    constexpr int most_days = 100;
    QString from = f.date_from, to = f.date_to;
    return from.trimmed().size() == 10 && to.trimmed().size() == 10 && from.left(4) == to.left(4) && from <= to &&
           days_between_jalali(from, to) < most_days;
}

// The count and the six amounts of every document of the summary: over most of a year in ranges
// of the serials at once on PostgreSQL; in slices of the documents by their row numbers on SQLite.
// A short period's documents, one row each, are summed by one statement beside the first page:
// in ranges, each range's connection cost more than the sum of the period.
query::list_sums summary_sums(const db::dialect& d, int company, const summary_filters& f) {
    query::list_sums s;
    for (const char* n : amount_columns) s.values.push_back({u"s."_s + d.quote(QString::fromLatin1(n))});
    s.long_read = long_period(f.date_from, f.date_to) && !short_period(f);
    s.span = serial_span(company, f.side == report_side::sale);
    s.serial = s.line_serial = db::named(d, u"s.{serial}");
    const report_filter where = sale_summary_condition(f, company);
    s.sliced = {where.where_unindexed(d), where.values()};
    return s;
}

// The names of the summary's rows, put beside them: the buyer's (seller's) name and, on the
// sales side, his province, city, address and codes, the agent's, the warehouse's and, on the
// sales side, the centre's. A document of no code, or whose code has no row, names no one (the
// empty text). Where several rows hold one code, the one stored last names it, whichever part of
// the rows is read. The amounts of the rows are added up while each row is at hand (`sums`).
void named_rows(db::connection& c, int company, const summary_list& l, std::vector<QVector<QVariant>>& rows,
                amount_sums* sums = nullptr) {
    if (rows.empty()) return;
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    // The persons named as buyer or agent, while they are few enough to be read by their codes;
    // past that the company's whole list is read, and the codes are no longer gathered.
    constexpr int batch = 200;
    QSet<QString> codes;
    bool whole_list = false;
    for (size_t i = 0; i < rows.size() && !whole_list; ++i) {
        for (const int k : {l.person, l.agent}) {
            const QString named_code = code(rows[i][k]);
            if (!named_code.isEmpty()) codes.insert(named_code);
        }
        whole_list = codes.size() > 5 * batch;
    }
    const QString named = db::named(
        d,
        u"SELECT f.{serial}, COALESCE(f.{family}, '') || ' ' || COALESCE(f.{name}, '') || ' ' || "
        u"COALESCE(f.{laghab}, ''), COALESCE(f.{ostan}, ''), COALESCE(f.{city}, ''), COALESCE(f.{address}, ''), "
        u"COALESCE(f.{economy}, ''), COALESCE(f.{shenaseh}, '') FROM {file_person} f WHERE f.{company} = ?");
    // In the order the rows are stored, so that the last row of a code names it.
    const QString stored_order = u" ORDER BY "_s + d.row_locator(u"f"_s);
    struct person_row {
        QVariant name, ostan, city, address, economy, shenaseh;
    };
    // Every read of names at once (one round trip on a server): the persons, then the
    // warehouses and, on the sales side, the centres.
    std::vector<std::pair<QString, db::binds>> reads;
    if (whole_list) {
        reads.push_back({named + stored_order, {company}});
    } else {
        const QStringList wanted(codes.begin(), codes.end());
        for (int from = 0; from < wanted.size(); from += batch) {
            const int n = int(std::min<qsizetype>(batch, wanted.size() - from));
            db::binds values = {company};
            for (int k = 0; k < n; ++k) values.push_back(wanted[from + k]);
            reads.push_back({named + u" AND f.%1 IN (%2)"_s.arg(q(u"serial"_s), QStringList(n, u"?"_s).join(u", "_s)) +
                                 stored_order,
                             values});
        }
    }
    const size_t person_reads = reads.size();
    auto names_read = [&](const QString& table, const QString& key, const QString& name) {
        reads.push_back({u"SELECT f.%1, COALESCE(f.%2, '') FROM %3 f WHERE f.%4 = ?%5"_s.arg(
                             q(key), q(name), q(table), q(u"company"_s), stored_order),
                         {company}});
    };
    names_read(u"stock_stock"_s, u"serial"_s, u"name"_s);
    // The purchase summary names no centre.
    if (l.sale) names_read(u"center"_s, u"center_code"_s, u"center_name"_s);
    const std::vector<db::row_set> read = c.query_all(reads);
    QHash<QString, person_row> persons;
    for (size_t n = 0; n < person_reads; ++n) {
        const db::row_set& p = read[n];
        persons.reserve(persons.size() + p.record_count());
        for (int i = 0; i < p.record_count(); ++i) {
            const QVector<QVariant>& r = p.row_at(i);
            persons.insert(r[0].toString(), {r[1], r[2], r[3], r[4], r[5], r[6]});
        }
    }
    auto names_of = [](const db::row_set& r) {
        QHash<QString, QVariant> out;
        for (int i = 0; i < r.record_count(); ++i) out.insert(r.text_at(i, 0), r.value_at(i, 1));
        return out;
    };
    const QHash<QString, QVariant> stocks = names_of(read[person_reads]);
    const QHash<QString, QVariant> centres = l.sale ? names_of(read[person_reads + 1]) : QHash<QString, QVariant>();

    // The rows are filled in parts at once: each part only reads the names and writes its own
    // rows, and adds up its own totals (exact, so the order of adding them changes nothing).
    const QVariant empty = QString();
    const person_row nobody{empty, empty, empty, empty, empty, empty};
    std::mutex sums_lock;
    const int names = int(l.columns.size()) - int(rows.front().size());
    db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(l.columns.size()), [&](qsizetype from, qsizetype to) {
        amount_sums part;
        const QHash<QString, QVariant> stocks_here = own_copy(stocks), centres_here = own_copy(centres);
        auto find = [](const auto& in, const QString& key) { return key.isEmpty() ? in.cend() : in.constFind(key); };
        for (qsizetype i = from; i < to; ++i) {
            QVector<QVariant>& r = rows[size_t(i)];
            if (sums) part.add(r, l.amounts_at);
            const auto b = find(persons, code(r[l.person]));
            const person_row& buyer = b == persons.cend() ? nobody : *b;
            const auto a = find(persons, code(r[l.agent]));
            const auto s = find(stocks_here, code(r[l.stock]));
            const auto z = find(centres_here, code(r[l.center]));
            r.reserve(r.size() + names);
            r.append(buyer.name);
            r.append(a == persons.cend() ? empty : a->name);
            r.append(s == stocks_here.cend() ? empty : *s);
            if (!l.sale) continue;
            const QVariant named_here[] = {z == centres_here.cend() ? empty : *z,
                                           buyer.ostan,
                                           buyer.city,
                                           buyer.address,
                                           buyer.economy,
                                           buyer.shenaseh};
            for (const QVariant& v : named_here) r.append(v);
        }
        if (!sums) return;
        const std::lock_guard lock(sums_lock);
        *sums += part;
    });
}

// The least serial of the documents of a short period (some weeks or months within one year),
// where the first page starts: walked from the year's first serial, the page of a period late in
// the year passed over every document before it. Worked out over the period's documents alone
// (the serial under a sum, so that no index of the serial is walked for it); a longer period
// walks from the first serial, as its least serial costs more to find than it saves. None where
// the period has no document of a serial.
std::optional<QVariant> least_serial(db::connection& c, const summary_list& l, const summary_filters& f) {
    if (!short_period(f)) return std::nullopt;
    const db::row_set least = c.query(
        db::named(c.sql(), u"SELECT MIN(s.{serial} + 0) FROM {sale_book} s WHERE %1"_s).arg(l.list.where.sql),
        l.list.where.values);
    if (least.empty() || least.value_at(0, 0).isNull()) return std::nullopt;
    return least.value_at(0, 0);
}

db::row_set named_set(db::connection& c, int company, const summary_list& l, db::row_set read) {
    std::vector<QVector<QVariant>> rows = read.take_rows();
    named_rows(c, company, l, rows);
    return db::row_set(l.columns, std::move(rows));
}

}  // namespace

summary_result run_sale_summary(db::connection& c, int company, const summary_filters& f) {
    const summary_list l = summary_of(c, company, f);
    // Most of a year is read in ranges of the serials at once where the back-end allows: a
    // server spends most of such a read writing the documents' rows out as texts.
    query::list_parts parts;
    parts.long_read = long_period(f.date_from, f.date_to);
    parts.documents = l.list.where;
    std::vector<QVector<QVariant>> rows = query::run_in_parts(c, l.list, parts, [](size_t, const db::row_set&) {}).take_rows();
    amount_sums sums;
    named_rows(c, company, l, rows, &sums);
    return {db::row_set(l.columns, std::move(rows)), sums.totals(f.returns)};
}

summary_page summary_first_page(db::connection& c, int company, const summary_filters& f, int rows) {
    const summary_list l = summary_of(c, company, f);
    const query::list_sums counted = summary_sums(c.sql(), company, f);
    db::row_set first;
    query::list_totals totals;
    if (const std::optional<QVariant> least = least_serial(c, l, f)) {
        // The first page starts at the period's least serial, beside none of the documents
        // before it.
        totals = query::run_with_sums(c, l.list, query::list_page{0, 0}, counted).second;
        query::list_mark mark;
        mark.keys = {*least};
        if (totals.lines > 0) first = query::run_after(c, l.list, mark, rows);
    } else {
        std::tie(first, totals) = query::run_with_sums(c, l.list, query::list_page{0, rows}, counted);
    }
    amount_sums sums;
    for (int k = 0; k < 6; ++k) sums.sums[k] = totals.sums[size_t(k)];
    return {named_set(c, company, l, std::move(first)), sums.totals(f.returns), totals.lines};
}

void summary_place::passed(const db::row_set& page) {
    const int n = page.record_count();
    if (n == 0) return;
    read += n;
    const QVariant last = page.value_at(n - 1, u"serial"_s);
    int alike = 0;
    while (alike < n && page.value_at(n - 1 - alike, u"serial"_s) == last) ++alike;
    of_serial = alike == n && !serial.isNull() && serial == last ? of_serial + alike : alike;
    serial = last;
}

db::row_set summary_after(db::connection& c, int company, const summary_filters& f, const summary_place& place,
                          int count) {
    const summary_list l = summary_of(c, company, f);
    query::list_mark mark;
    mark.read = place.read;
    if (place.read > 0) {
        mark.keys = {place.serial};
        mark.skip = place.of_serial;
    }
    return named_set(c, company, l, query::run_after(c, l.list, mark, count));
}

db::row_set document_additions(db::connection& c, int company, qint64 serial, const QList<int>& kinds) {
    const db::dialect& d = c.sql();
    db::binds values{serial};
    for (int kind : kinds) values.push_back(kind);
    values.push_back(company);
    return c.query(db::named(d,
                             u"SELECT m.{amount}, k.{name}, k.{serial}, m.{tik} FROM {sale_sanad_add_menus} m JOIN "
                             u"{sale_add_menus} k ON k.{serial} = m.{serial} AND k.{company} = m.{company} "
                             u"WHERE m.{factor} = ? AND m.{no_sanad} IN (%1) AND m.{company} = ? ORDER BY k.{serial}"_s
                                 .arg(QStringList(int(kinds.size()), u"?"_s).join(u", "_s))),
                   values);
}

order_fault check_order(const db::row_set& rows, int from, order_check kind) {
    order_fault out;
    const int start = from < 0 ? 0 : from;
    for (int i = start + 1; i < rows.record_count(); ++i) {
        bool fault = false;
        switch (kind) {
            case order_check::serial:
                fault = rows.value_at(i, u"serial"_s).toLongLong() != rows.value_at(i - 1, u"serial"_s).toLongLong() + 1;
                break;
            case order_check::date:
                fault = rows.text_at(i, u"date"_s) < rows.text_at(i - 1, u"date"_s);
                break;
            case order_check::factor:
                fault = leading_number(rows.text_at(i, u"factor"_s)) !=
                        leading_number(rows.text_at(i - 1, u"factor"_s)) + 1;
                break;
        }
        if (!fault) continue;
        out.row = i;
        const QString serial = rows.text_at(i, u"serial"_s);
        switch (kind) {
            case order_check::serial:
                out.message = u" لطفا شماره سند "_s + serial + u" با شماره سند قبل آن كنترل گردد "_s;
                break;
            case order_check::date:
                out.message = u" لطفا تاريخ سند "_s + serial + u" با تاريخ سند قبل آن كنترل گردد "_s;
                break;
            case order_check::factor:
                out.message = u" لطفا شماره فاكتور "_s + rows.text_at(i, u"factor"_s) +
                              u" با شماره فاكتور قبل آن كنترل گردد "_s;
                break;
        }
        return out;
    }
    out.message = kind == order_check::date ? u" مشكلي از نظر ترتيب تاريخ در محدوده انتخاب شده وجود ندارد  "_s
                                            : u" مشكلي از نظر ترتيب سند در محدوده انتخاب شده وجود ندارد  "_s;
    return out;
}

}  // namespace reports
