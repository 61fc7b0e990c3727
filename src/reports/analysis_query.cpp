#include "reports/analysis_query.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/driver_values.h"
#include "platform/db/reads_beside.h"
#include "platform/db/row_parts.h"
#include "platform/db/sliced_read.h"
#include "platform/db/sql_text.h"
#include "platform/db/streamed_row.h"
#include "platform/db/value_text.h"
#include "reports/book_input.h"
#include "reports/line_sums.h"
#include "reports/query/grouped_read.h"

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
    db::connection& c;
    QString q(const QString& n) const { return c.sql().quote(n); }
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

// The fixed part, the kinds and the frame's clauses, with the company first.
struct where_clause {
    QString sql;
    db::binds values;
};

where_clause analysis_where(db::connection& c, int company, const frame_filters& f, const QString& fixed) {
    const report_filter r = frame_condition(f);
    where_clause w;
    w.sql = u"s.company = ? AND "_s + fixed + u" AND "_s + r.where(c.sql());
    w.values.push_back(company);
    w.values.insert(w.values.end(), r.values().begin(), r.values().end());
    return w;
}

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
db::row_set items_summed(db::connection& c, const analysis_source& from, const QStringList& columns) {
    const sql_parts p{c};
    query::grouped_read r = from.read(c.sql(), true);
    r.keys = {{u"sr"_s, u"part"_s}};
    r.lookup = {u"stock_part"_s, u"number"_s, {p.text(u"t"_s, u"name"_s)}, {u"name"_s}, true};
    r.columns = {{u"part"_s, 0, -1, false}};
    for (const QString& column : columns) r.figures.push_back({column, query::figure_kind::sum, u"sr."_s + p.q(column), {}});
    r.figures.push_back({u"part_name"_s, query::figure_kind::greatest_text, {}, {}, 0});
    r.order = {{0, -1, false}};
    return query::run(c, r);
}

// The documents summed per buyer (seller) code as stored (NULL apart), in the order of the codes:
// a code's sums counted once per person row of its code, with the greatest of each of `names`
// over its rows (a code of no row, and no code, as they read over no row). The row: the code, the
// sums of `columns` of the documents, the names.
db::row_set persons_summed(db::connection& c, const analysis_source& from, const QStringList& columns,
                           const QStringList& names, const QStringList& read_columns) {
    const sql_parts p{c};
    query::grouped_read r = from.read(c.sql(), false);
    r.keys = {{u"s"_s, u"person"_s}};
    r.lookup = {u"file_person"_s, u"serial"_s, names, read_columns, true};
    r.columns = {{u"person"_s, 0, -1, false}};
    for (const QString& column : columns) r.figures.push_back({column, query::figure_kind::sum, u"s."_s + p.q(column), {}});
    for (int k = 0; k < int(names.size()); ++k)
        r.figures.push_back({u"name%1"_s.arg(k), query::figure_kind::greatest_text, {}, {}, k});
    r.order = {{0, -1, false}};
    return query::run(c, r);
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
    const sql_parts p{c};
    const QString sql = u"SELECT "_s + columns + u" FROM "_s + p.q(u"sale_book"_s) + u" s"_s +
                        p.person_join(u"f"_s, u"person"_s) + p.person_join(u"a"_s, u"person_sale"_s) + p.centre_join() +
                        u" WHERE "_s + from.where(c.sql()) + u" AND "_s + p.has_lines() +
                        u" ORDER BY s.%1"_s.arg(p.q(u"serial"_s));
    return c.query(sql, from.values());
}

}  // namespace

vat_result run_sale_vat(db::connection& c, int company, const frame_filters& f) {
    const sql_parts p{c};
    vat_result out;
    for (const bool returns : {false, true}) {
        const analysis_source from =
            analysis_documents(company, returns ? std::vector<int>{5, 7} : std::vector<int>{1},
                               u"s.sum_arzesh <> 0 AND (s.batel = 0 OR s.batel IS NULL) AND s.final = 1"_s, f);
        const QString m = returns ? u"-"_s : QString();
        const QString invoice_columns =
            db::named(c,
                      u"s.{serial}, s.{factor}, s.{date}, s.{person}, s.{person_sale}, %1s.sum_arzesh AS "
                      u"sum_arzesh, %1s.sum_arzesh1 AS sum_arzesh1, %1s.sum_arzesh2 AS sum_arzesh2, %1s.sum_amount AS "
                      u"sum_amount, %1s.sum_amount_f AS sum_amount_f, %1(s.sum_takhfif + s.sum_takhfif_s) AS "
                      u"sum_takhfif, %2 AS person_name, %3 AS person_sale_name, %4 AS center_name, %5")
                .arg(m, p.name(u"f"_s), p.name(u"a"_s), p.text(u"cn"_s, u"center_name"_s),
                     p.identity(u"f"_s));
        (returns ? out.return_invoices : out.invoices) = invoices_with_lines(c, from, invoice_columns);
        // Per item: the amount net of the line discounts, the discounts together.
        const db::row_set items =
            items_summed(c, from,
                         {u"quantity"_s, u"amount"_s, u"sum_takhfif_row"_s, u"takhfif_s"_s, u"sum_arzesh_row"_s,
                          u"sum_arzesh_row1"_s, u"sum_arzesh_row2"_s});
        (returns ? out.return_items : out.items) =
            remade(items,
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
        const db::row_set buyers =
            persons_summed(c, from,
                           {u"sum_amount"_s, u"sum_amount_f"_s, u"sum_takhfif"_s, u"sum_takhfif_s"_s, u"sum_arzesh"_s,
                            u"sum_arzesh1"_s, u"sum_arzesh2"_s},
                           names, read_columns);
        (returns ? out.return_buyers : out.buyers) =
            remade(buyers,
                   {u"person"_s, u"sum_amount"_s, u"sum_amount_f"_s, u"sum_takhfif"_s, u"sum_arzesh"_s,
                    u"sum_arzesh1"_s, u"sum_arzesh2"_s, u"person_name"_s, u"ostan"_s, u"city"_s, u"address"_s,
                    u"economy"_s, u"shenaseh"_s},
                   [returns](const QVector<QVariant>& r) {
                       QVector<QVariant> row{r[0], view_sum(r[1], returns), view_sum(r[2], returns),
                                             view_sum(sum_of(r, {3, 4}), returns)};
                       for (const int k : {5, 6, 7}) row << view_sum(r[k], returns);
                       for (int k = 8; k < 14; ++k) row << r[k];
                       return row;
                   });
    }
    return out;
}


namespace {

// Stored codes, looked up by the text the library hands over without a copy.
struct code_hash {
    using is_transparent = void;
    size_t operator()(std::string_view t) const { return std::hash<std::string_view>()(t); }
};

// The company's items by their code, with their names.
QString items_lookup_sql() {
    return u"SELECT number, TRIM(COALESCE(name, '')) FROM stock_part WHERE company = ?"_s;
}

// The largest sum a part's whole numbers may reach: beyond it the sums are left to SQLite.
constexpr __int128 whole_sum_limit = __int128(1) << 53;

// A value SQLite's SUM adds as this whole number: one stored as a whole number, or a text of
// digits alone (with a minus sign at most). NULL adds nothing. Anything else (a real, a text with
// a point, blanks or letters) is false: SQLite sums those as reals.
bool whole_value(const db::streamed_row& r, int i, qint64& out, bool& null) {
    out = 0;
    null = r.is_null(i);
    if (null || r.whole_number(i, out)) return true;
    const std::string_view t = r.text(i);
    size_t k = !t.empty() && t[0] == '-' ? 1 : 0;
    if (t.size() == k || t.size() - k > 15) return false;
    qint64 v = 0;
    for (size_t j = k; j < t.size(); ++j) {
        if (t[j] < '0' || t[j] > '9') return false;
        v = v * 10 + (t[j] - '0');
    }
    out = k ? -v : v;
    return true;
}

// One code's sums of whole numbers in one part, its code as read and the greatest of its names.
struct whole_sums {
    QVariant code;
    std::vector<__int128> sums;
    std::string name;
};

// One part's sums per stored code of the figures, those without a code apart, and the greatest
// of the names when `named`: `columns` gives the code's column, the figures' and then the name's;
// `odd` when a figure is not a whole number. The codes are kept in shares by their hash, so that
// the parts' shares are added up at once.
constexpr size_t whole_shares = 8;
using whole_codes = std::unordered_map<std::string, whole_sums, code_hash, std::equal_to<>>;
struct whole_part {
    std::vector<int> columns;
    bool named = false;
    std::array<whole_codes, whole_shares> by_code;
    whole_sums no_code;
    bool any_no_code = false, odd = false;
    db::column_texts code_text;

    static whole_part of(std::vector<int> columns, bool named) {
        whole_part out;
        out.columns = std::move(columns);
        out.named = named;
        return out;
    }

    void add(const db::streamed_row& r) {
        if (odd) return;
        const size_t figures = columns.size() - (named ? 2 : 1);
        whole_sums* t = &no_code;
        if (r.is_null(columns[0])) {
            if (!any_no_code) no_code = {r.value(columns[0], code_text), std::vector<__int128>(figures), {}};
            any_no_code = true;
        } else {
            const std::string_view code = r.text(columns[0]);
            whole_codes& share = by_code[code_hash()(code) % whole_shares];
            auto found = share.find(code);
            if (found == share.end())
                found = share
                            .emplace(std::string(code),
                                     whole_sums{r.value(columns[0], code_text), std::vector<__int128>(figures), {}})
                            .first;
            t = &found->second;
        }
        for (size_t k = 0; k < figures; ++k) {
            qint64 v = 0;
            bool null = false;
            if (!whole_value(r, columns[k + 1], v, null)) {
                odd = true;
                return;
            }
            t->sums[k] += v;
        }
        if (named) t->name = std::max(t->name, std::string(r.text(columns[figures + 1])));
    }
};

// The parts' sums per code as `SELECT code, COALESCE(SUM(figure), 0)..., MAX(name) ... GROUP BY
// code ORDER BY code` gives them on SQLite for whole numbers: code order (as SQLite orders texts),
// those without a code first. With `items` the names are the items' of the code and a code's lines
// count once per item row of its code, as the join to the items counts them. nullopt when a part
// met a figure that is not a whole number or a sum reaches 2^53. Each share of the codes is added
// up (and the parts' copies let go) in a thread of its own.
std::optional<std::vector<QVector<QVariant>>> whole_rows(std::vector<whole_part>& parts, const line_lookup* items) {
    for (const whole_part& part : parts)
        if (part.odd) return std::nullopt;
    const auto merge = [](whole_sums& into, const whole_sums& t) {
        for (size_t j = 0; j < into.sums.size(); ++j) into.sums[j] += t.sums[j];
        into.name = std::max(into.name, t.name);
    };
    std::array<whole_codes, whole_shares> by_code;
    db::in_row_parts(qsizetype(whole_shares), 1, [&](qsizetype from, qsizetype to) {
        for (qsizetype share = from; share < to; ++share) {
            whole_codes& all = by_code[size_t(share)];
            all = std::move(parts[0].by_code[size_t(share)]);
            for (size_t k = 1; k < parts.size(); ++k) {
                whole_codes& mine = parts[k].by_code[size_t(share)];
                for (auto& [code, t] : mine) {
                    auto found = all.find(code);
                    if (found == all.end())
                        all.emplace(code, std::move(t));
                    else
                        merge(found->second, t);
                }
                whole_codes().swap(mine);
            }
        }
    });
    whole_sums no_code = parts[0].no_code;
    bool any_no_code = parts[0].any_no_code;
    for (size_t k = 1; k < parts.size(); ++k) {
        if (parts[k].any_no_code) {
            if (any_no_code)
                merge(no_code, parts[k].no_code);
            else
                no_code = parts[k].no_code;
            any_no_code = true;
        }
    }
    std::vector<QVector<QVariant>> rows;
    size_t count = 0;
    for (const whole_codes& share : by_code) count += share.size();
    rows.reserve(count + 1);
    bool too_large = false;
    const auto add = [&](const whole_sums& t, std::string_view code) {
        int times = 1;
        std::string name = t.name;
        if (items) {
            name.clear();
            const auto found = code.data() ? items->find(std::string(code)) : items->end();
            if (found != items->end()) {
                times = int(found->second.size());
                for (const std::vector<std::string>& item : found->second) name = std::max(name, item[0]);
            }
        }
        QVector<QVariant> row{t.code};
        for (const __int128 sum : t.sums) {
            const __int128 v = sum * times;
            if (v >= whole_sum_limit || -v >= whole_sum_limit) too_large = true;
            row.push_back(qlonglong(v));
        }
        row.push_back(utf8_text(name));
        rows.push_back(std::move(row));
    };
    if (any_no_code) add(no_code, std::string_view());
    std::vector<const whole_codes::value_type*> order;
    order.reserve(count);
    for (const whole_codes& share : by_code)
        for (const auto& code : share) order.push_back(&code);
    std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* code : order) add(code->second, code->first);
    db::in_row_parts(qsizetype(whole_shares), 1, [&](qsizetype from, qsizetype to) {
        for (qsizetype share = from; share < to; ++share) whole_codes().swap(by_code[size_t(share)]);
    });
    if (too_large) return std::nullopt;
    return rows;
}

// The names of a table read whole beside the slices (its code, then the name), as the joined
// statement names a row by its code: a code no row holds gets `missing`. `twice` when a code is
// held by two rows (the join would give its document twice).
struct names_beside {
    line_lookup rows;
    std::unordered_map<std::string, QString, code_hash, std::equal_to<>> names;
    bool twice = false;

    // Once the read has ended.
    void index() {
        names.reserve(rows.size());
        for (const auto& [code, found] : rows) {
            if (found.size() > 1) twice = true;
            names.emplace(code, utf8_text(found[0][0]));
        }
    }
    const QString& of(std::string_view code, const QString& missing) const {
        const auto found = names.find(code);
        return found == names.end() ? missing : found->second;
    }
};

// The purchase VAT analysis on SQLite with the year read in parts at once: the items' lines
// summed per stored code in parts of the invoices, noting the invoices that have lines (the
// company's items, persons and centres read whole beside them), then the invoices alone in
// parts, summed per seller and those with lines put in serial order here (those of one serial in
// the order of the parts and of their rows) and named from the persons and centres read. The
// grouped statements took SQLite a second and a quarter of one on one core; in the invoices'
// list, looking up each invoice's first line and its names took ten times as long as reading the
// invoices. The sums come back as SQLite's SUM gives them for whole numbers; a figure that is not
// a whole number, a sum beyond 2^53, a serial not stored as a whole number, a person or centre
// code held by two rows, or another client's commit between the two reads leaves the analysis to
// the statements (nullopt).
std::optional<vat_result> kharid_vat_in_parts(db::connection& c, int company, const where_clause& w) {
    const sql_parts p{c};
    auto version = [&] { return c.scalar(u"PRAGMA data_version"_s).toLongLong(); };
    const qint64 before = version();
    line_lookup items;
    names_beside persons, centres;
    std::vector<whole_part> item_parts(db::year_slices, whole_part::of({0, 1, 2, 3, 4, 5}, false));
    // The invoices that have lines, by their row numbers: a part's lines come invoice by invoice.
    std::vector<std::vector<qint64>> with_lines(db::year_slices);
    const auto persons_read = code_rows_read(c.sql(), company, u"file_person"_s, u"serial"_s, {p.name(u"t"_s)});
    const auto centres_read =
        code_rows_read(c.sql(), company, u"center"_s, u"center_code"_s, {p.text(u"t"_s, u"center_name"_s)});
    db::each_row_in_slices(
        c,
        u"SELECT sr.%1, sr.quantity, sr.amount, sr.sum_arzesh_row, sr.sum_arzesh_row1, sr.sum_arzesh_row2, s.rowid "
        "FROM %2 s NOT INDEXED"_s.arg(p.q(u"part"_s), p.q(u"sale_book"_s)) +
            p.lines_join() + u" WHERE "_s + w.sql,
        w.values, u"sale_book"_s, u"s.rowid"_s,
        [&](int part, const db::streamed_row& r) {
            item_parts[size_t(part)].add(r);
            qint64 rowid = 0;
            r.whole_number(6, rowid);
            std::vector<qint64>& mine = with_lines[size_t(part)];
            if (mine.empty() || mine.back() != rowid) mine.push_back(rowid);
        },
        db::year_slices,
        {{items_lookup_sql(), {company}, [&items](const db::streamed_row& r) { add_line_lookup_row(items, r); }},
         {persons_read.first, persons_read.second,
          [&persons](const db::streamed_row& r) { add_line_lookup_row(persons.rows, r); }},
         {centres_read.first, centres_read.second,
          [&centres](const db::streamed_row& r) { add_line_lookup_row(centres.rows, r); }}});
    persons.index();
    centres.index();
    if (persons.twice || centres.twice) return std::nullopt;
    std::optional<std::vector<QVector<QVariant>>> item_rows = whole_rows(item_parts, &items);
    if (!item_rows) return std::nullopt;
    db::in_row_parts(qsizetype(item_parts.size()), 1, [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) item_parts[size_t(k)] = whole_part();
    });
    // Which row numbers have lines, from the least to the greatest of them.
    qint64 least = 0, most = -1;
    for (const std::vector<qint64>& part : with_lines)
        for (const qint64 rowid : part) {
            least = most < least ? rowid : std::min(least, rowid);
            most = std::max(most, rowid);
        }
    std::vector<char> lined(most >= least ? size_t(most - least + 1) : 0, 0);
    for (const std::vector<qint64>& part : with_lines)
        for (const qint64 rowid : part) lined[size_t(rowid - least)] = 1;
    with_lines.clear();
    // The invoices alone, read once for the list (those with lines) and the sums per seller (all
    // of them); the names come in place of the centre's code and the two empty columns.
    constexpr int columns = 15;
    std::vector<whole_part> seller_parts(db::year_slices, whole_part::of({3, 8, 9, 5, 6, 7, 10}, false));
    std::vector<std::vector<std::pair<qint64, QVector<QVariant>>>> invoice_parts(db::year_slices);
    std::vector<char> whole(db::year_slices, 1);
    std::vector<std::vector<db::column_texts>> texts(db::year_slices, std::vector<db::column_texts>(columns));
    // Each part's own copies of the names met on most rows (the agents', the centres', that of a
    // code no row holds), so that the parts do not all count their uses on one shared counter.
    struct own_names {
        QString nobody = QString(u"  "_s.constData(), 2);
        std::unordered_map<std::string, QString, code_hash, std::equal_to<>> agents, centres;
    };
    std::vector<own_names> own(db::year_slices);
    const QString no_person = u"  "_s, no_centre = u""_s;
    db::each_row_in_slices(
        c,
        db::named(c,
                  u"SELECT s.{serial}, s.{factor}, s.{date}, s.{person}, s.{person_sale}, s.sum_arzesh, "
                  u"s.sum_arzesh1, s.sum_arzesh2, s.sum_amount, s.sum_amount_f, s.sum_sayer, s.{center}, NULL, NULL, "
                  u"s.{no_sanad}, s.rowid FROM {sale_book} s NOT INDEXED WHERE "_s) +
            w.sql,
        w.values, u"sale_book"_s, u"s.rowid"_s,
        [&](int part, const db::streamed_row& r) {
            seller_parts[size_t(part)].add(r);
            qint64 rowid = 0;
            r.whole_number(columns, rowid);
            if (rowid < least || rowid > most || !lined[size_t(rowid - least)]) return;
            QVector<QVariant> v(columns);
            for (int k = 0; k < 11; ++k) v[k] = r.value(k, texts[size_t(part)][size_t(k)]);
            v[14] = r.value(14, texts[size_t(part)][14]);
            own_names& mine = own[size_t(part)];
            const auto own_copy = [](const QString& t) { return QString(t.constData(), t.size()); };
            v[11] = r.is_null(3) ? mine.nobody : persons.of(r.text(3), mine.nobody);
            if (r.is_null(4)) {
                v[12] = mine.nobody;
            } else {
                auto at = mine.agents.find(r.text(4));
                if (at == mine.agents.end())
                    at = mine.agents.emplace(std::string(r.text(4)), own_copy(persons.of(r.text(4), no_person))).first;
                v[12] = at->second;
            }
            if (r.is_null(11)) {
                v[13] = no_centre;
            } else {
                auto at = mine.centres.find(r.text(11));
                if (at == mine.centres.end())
                    at = mine.centres.emplace(std::string(r.text(11)), own_copy(centres.of(r.text(11), no_centre)))
                             .first;
                v[13] = at->second;
            }
            qint64 serial = 0;
            if (!r.whole_number(0, serial)) whole[size_t(part)] = 0;
            invoice_parts[size_t(part)].push_back({serial, std::move(v)});
        },
        db::year_slices);
    for (const char ok : whole)
        if (!ok) return std::nullopt;
    if (version() != before) return std::nullopt;
    std::optional<std::vector<QVector<QVariant>>> seller_rows = whole_rows(seller_parts, nullptr);
    if (!seller_rows) return std::nullopt;
    db::in_row_parts(qsizetype(seller_parts.size()), 1, [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) seller_parts[size_t(k)] = whole_part();
    });
    // Each seller named as its invoices are.
    for (QVector<QVariant>& row : *seller_rows)
        row.back() = row[0].isNull() ? no_person : persons.of(row[0].toString().toStdString(), no_person);
    std::vector<std::pair<qint64, QVector<QVariant>>> all;
    size_t count = 0;
    for (const auto& part : invoice_parts) count += part.size();
    all.reserve(count);
    for (auto& part : invoice_parts) std::move(part.begin(), part.end(), std::back_inserter(all));
    invoice_parts.clear();
    const auto by_serial = [](const auto& x, const auto& y) { return x.first < y.first; };
    if (!std::is_sorted(all.begin(), all.end(), by_serial)) std::stable_sort(all.begin(), all.end(), by_serial);
    std::vector<QVector<QVariant>> invoice_rows;
    invoice_rows.reserve(all.size());
    for (auto& r : all) invoice_rows.push_back(std::move(r.second));
    vat_result out;
    out.invoices =
        db::row_set({u"serial"_s, u"factor"_s, u"date"_s, u"person"_s, u"person_sale"_s, u"sum_arzesh"_s,
                     u"sum_arzesh1"_s, u"sum_arzesh2"_s, u"sum_amount"_s, u"sum_amount_f"_s, u"sum_takhfif"_s,
                     u"person_name"_s, u"person_sale_name"_s, u"center_name"_s, u"no_sanad"_s},
                    std::move(invoice_rows));
    out.items = db::row_set(
        {u"part"_s, u"quantity"_s, u"amount"_s, u"sum_arzesh"_s, u"sum_arzesh1"_s, u"sum_arzesh2"_s, u"part_name"_s},
        std::move(*item_rows));
    out.buyers = db::row_set({u"person"_s, u"sum_amount"_s, u"sum_amount_f"_s, u"sum_arzesh"_s, u"sum_arzesh1"_s,
                              u"sum_arzesh2"_s, u"sum_takhfif"_s, u"person_name"_s},
                             std::move(*seller_rows));
    return out;
}

std::optional<vat_result> kharid_vat_in_ranges(db::connection& c, int company, const where_clause& w);

}  // namespace

vat_result run_kharid_vat(db::connection& c, int company, const frame_filters& f) {
    const sql_parts p{c};
    const where_clause w = analysis_where(
        c, company, f, u"s.no_sanad = 2 AND s.sum_arzesh <> 0 AND (s.batel = 0 OR s.batel IS NULL) AND s.final = 1"_s);
    // The invoices, the items and the sellers at once, each on a connection of its own (PostgreSQL;
    // SQLite reads them one after another): one after another they took the sum of their times.
    const QString invoice_columns =
        db::named(c,
                  u"SELECT s.{serial}, s.{factor}, s.{date}, s.{person}, s.{person_sale}, s.sum_arzesh, "
                  u"s.sum_arzesh1, s.sum_arzesh2, s.sum_amount, s.sum_amount_f, s.sum_sayer AS sum_takhfif, %1 AS "
                  u"person_name, %2 AS person_sale_name, %3 AS center_name, s.{no_sanad}")
            .arg(p.name(u"f"_s), p.name(u"a"_s), p.text(u"cn"_s, u"center_name"_s));
    const QString invoice_tables = u" FROM %1 s"_s.arg(p.q(u"sale_book"_s)) + p.person_join(u"f"_s, u"person"_s) +
                                   p.person_join(u"a"_s, u"person_sale"_s) +
                                   u" LEFT JOIN %1 cn ON cn.%2 = s.%2 AND cn.%3 = s.%4"_s.arg(
                                       p.q(u"center"_s), p.q(u"company"_s), p.q(u"center_code"_s), p.q(u"center"_s)) +
                                   u" WHERE "_s + w.sql;
    const QString invoices =
        invoice_columns + invoice_tables + u" AND "_s + p.has_lines() + u" ORDER BY s.%1"_s.arg(p.q(u"serial"_s));
    const QString items =
        u"SELECT sr.%1, COALESCE(SUM(sr.quantity), 0) AS quantity, COALESCE(SUM(sr.amount), 0) AS amount, "
        "COALESCE(SUM(sr.sum_arzesh_row), 0) AS sum_arzesh, COALESCE(SUM(sr.sum_arzesh_row1), 0) AS sum_arzesh1, "
        "COALESCE(SUM(sr.sum_arzesh_row2), 0) AS sum_arzesh2, MAX(%2) AS part_name FROM %3 s"_s.arg(
            p.q(u"part"_s), p.text(u"p"_s, u"name"_s), p.q(u"sale_book"_s)) +
        p.lines_join() + p.item_join() + u" WHERE "_s + w.sql + u" GROUP BY sr.%1 ORDER BY sr.%1"_s.arg(p.q(u"part"_s));
    const QString sellers =
        u"SELECT s.%1, COALESCE(SUM(s.sum_amount), 0) AS sum_amount, "
        "COALESCE(SUM(s.sum_amount_f), 0) AS sum_amount_f, COALESCE(SUM(s.sum_arzesh), 0) AS sum_arzesh, "
        "COALESCE(SUM(s.sum_arzesh1), 0) AS sum_arzesh1, COALESCE(SUM(s.sum_arzesh2), 0) AS sum_arzesh2, "
        "COALESCE(SUM(s.sum_sayer), 0) AS sum_takhfif, MAX(%2) AS person_name FROM %3 s"_s.arg(
            p.q(u"person"_s), p.name(u"f"_s), p.q(u"sale_book"_s)) +
        p.person_join(u"f"_s, u"person"_s) + u" WHERE "_s + w.sql +
        u" GROUP BY s.%1 ORDER BY s.%1"_s.arg(p.q(u"person"_s));
    if (c.kind() == db::backend::sqlite) {
        std::optional<vat_result> sliced = kharid_vat_in_parts(c, company, w);
        if (sliced) return std::move(*sliced);
    } else if (c.transaction_depth() == 0) {
        std::optional<vat_result> ranged = kharid_vat_in_ranges(c, company, w);
        if (ranged) return std::move(*ranged);
    }
    std::vector<db::row_set> read =
        db::query_beside(c, {{{invoices, w.values}}, {{items, w.values}}, {{sellers, w.values}}});
    vat_result out;
    out.invoices = std::move(read[0]);
    out.items = std::move(read[1]);
    out.buyers = std::move(read[2]);
    return out;
}

namespace {

// The first value of each row, by code, as text.
QHash<QString, QString> first_texts(const QHash<QString, QVector<QVariant>>& rows) {
    QHash<QString, QString> out;
    for (auto it = rows.begin(); it != rows.end(); ++it) out.insert(it.key(), it.value()[0].toString());
    return out;
}

// The first value of each row of `table` whose `key` holds one of `codes`, by code.
QHash<QString, QString> texts_by_code(db::connection& c, int company, const QString& table, const QString& key,
                                      const QString& expr, const QSet<QString>& codes) {
    return first_texts(rows_by_code(c, company, table, key, {expr}, codes));
}

// A line's figures summed, exactly, in millionths.
struct line_figures {
    __int128 quantity = 0, amount = 0, takhfif = 0, takhfif_s = 0;
    void add(const line_figures& t) {
        quantity += t.quantity;
        amount += t.amount;
        takhfif += t.takhfif;
        takhfif_s += t.takhfif_s;
    }
};

using figures_by_code = std::unordered_map<std::string, line_figures, code_hash, std::equal_to<>>;

// One part's sums of the lines per stored code, those without a code apart.
struct code_sums {
    figures_by_code by_code;
    line_figures no_code;
    bool any_no_code = false;
    // Adds the line of `r` whose code is column `at` and whose figures follow it, `times` times.
    void add(const db::streamed_row& r, int at, int times) {
        line_figures* t = &no_code;
        if (r.is_null(at)) {
            any_no_code = true;
        } else {
            const std::string_view code = r.text(at);
            auto found = by_code.find(code);
            if (found == by_code.end()) found = by_code.emplace(std::string(code), line_figures{}).first;
            t = &found->second;
        }
        __int128 v = 0;
        if (r.units(at + 1, v)) t->quantity += v * times;
        if (r.units(at + 2, v)) t->amount += v * times;
        if (r.units(at + 3, v)) t->takhfif += v * times;
        if (r.units(at + 4, v)) t->takhfif_s += v * times;
    }
};

// SQLite: the company's items, persons and centres, each read whole beside the first read of the
// invoices in parts (a year's invoices name most of them), once.
struct tables_beside {
    line_lookup items;
    QHash<QString, QString> persons, centres;
    bool read = false;

    // The reads, the first time they are asked for; none after.
    std::vector<db::read_beside_slices> reads(db::connection& c, int company, const QString& person_name,
                                              const QString& centre_name) {
        if (read) return {};
        read = true;
        auto names = [](QHash<QString, QString>& into, std::array<db::column_texts, 2>& texts) {
            return [&into, &texts](const db::streamed_row& r) {
                const QString code = r.value(0, texts[0]).toString();
                if (!into.contains(code)) into.insert(code, r.value(1, texts[1]).toString());
            };
        };
        const auto persons_read = code_rows_read(c.sql(), company, u"file_person"_s, u"serial"_s, {person_name});
        const auto centres_read = code_rows_read(c.sql(), company, u"center"_s, u"center_code"_s, {centre_name});
        return {{items_lookup_sql(), {company}, [this](const db::streamed_row& r) { add_line_lookup_row(items, r); }},
                {persons_read.first, persons_read.second, names(persons, person_texts)},
                {centres_read.first, centres_read.second, names(centres, centre_texts)}};
    }

private:
    std::array<db::column_texts, 2> person_texts, centre_texts;
};

// The per-item view from the parts' sums, as the grouped statement gives it: code order (as
// SQLite orders texts), a code's lines counted once per item row of its code, an unknown code
// named ''.
db::row_set items_of(std::vector<code_sums>& parts, const line_lookup& items) {
    figures_by_code by_code = std::move(parts[0].by_code);
    line_figures no_code = parts[0].no_code;
    bool any_no_code = parts[0].any_no_code;
    for (size_t k = 1; k < parts.size(); ++k) {
        for (const auto& [code, t] : parts[k].by_code) by_code[code].add(t);
        no_code.add(parts[k].no_code);
        any_no_code = any_no_code || parts[k].any_no_code;
    }
    std::vector<QVector<QVariant>> rows;
    rows.reserve(by_code.size() + 1);
    auto add = [&](const QVariant& code, const line_figures& t, const std::vector<std::vector<std::string>>* found) {
        const int times = found ? int(found->size()) : 1;
        std::string name;
        if (found)
            for (const std::vector<std::string>& item : *found) name = std::max(name, item[0]);
        rows.push_back({code, exact_units_text(t.quantity * times), exact_units_text(t.amount * times),
                        exact_units_text(t.takhfif * times), exact_units_text(t.takhfif_s * times), utf8_text(name)});
    };
    if (any_no_code) add(QVariant(), no_code, nullptr);
    std::vector<const figures_by_code::value_type*> order;
    order.reserve(by_code.size());
    for (const auto& code : by_code) order.push_back(&code);
    std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* code : order) {
        const auto found = items.find(code->first);
        add(utf8_text(code->first), code->second, found == items.end() ? nullptr : &found->second);
    }
    return db::row_set({u"part"_s, u"quantity"_s, u"amount"_s, u"takhfif"_s, u"takhfif_s"_s, u"part_name"_s},
                       std::move(rows));
}

// An invoice as the walks read it: its row of the per-invoice view and whether it has lines.
struct walked_header {
    qint64 rowid = 0, serial = 0;
    bool whole_serial = false;  // the serial stored as a whole number
    bool lines = false;
    QVector<QVariant> row;
};

// The invoices with lines into `invoices`, in serial order and those of one serial in the order
// of their rows (as the serial's index gives them), the others into `without_lines`.
void hand_out(std::vector<std::vector<walked_header>>& parts, std::vector<QVector<QVariant>>& invoices,
              std::vector<QVector<QVariant>>& without_lines) {
    std::vector<walked_header*> with;
    for (std::vector<walked_header>& part : parts)
        for (walked_header& h : part) {
            if (h.lines)
                with.push_back(&h);
            else
                without_lines.push_back(std::move(h.row));
        }
    // The parts cover consecutive ranges of rows: their invoices, one after another, are in the
    // order of their rows; a part's own may come in the order of an index.
    auto before = [](const walked_header* a, const walked_header* b) {
        return a->serial != b->serial ? a->serial < b->serial : a->rowid < b->rowid;
    };
    if (!std::is_sorted(with.begin(), with.end(), before)) std::sort(with.begin(), with.end(), before);
    invoices.reserve(with.size());
    for (walked_header* h : with) invoices.push_back(std::move(h->row));
}

// Takes the row of the invoice whose columns of the per-invoice view come first in `r`
// (`columns` of them) and its serial, stored in column 0.
walked_header header_of(const db::streamed_row& r, int columns, qint64 rowid, std::vector<db::column_texts>& texts) {
    if (texts.empty()) texts.resize(size_t(columns));
    walked_header h;
    h.rowid = rowid;
    __int128 v = 0;
    if (r.units(0, v)) h.serial = qint64(v / 1000000);
    qint64 whole = 0;
    h.whole_serial = r.whole_number(0, whole) || r.is_null(0);
    h.row.reserve(columns);
    for (int i = 0; i < columns; ++i) h.row.append(r.value(i, texts[size_t(i)]));
    return h;
}

// The discount analysis on SQLite for a large share of the book (a year of a one-year file), for
// sales invoices of the company (`w` holds s.company = `company` and s.no_sanad = 1): the
// invoices are read first, then every sales line of the company is stepped through in the order
// it is stored, each summed for the invoices of its serial (the same serial stored twice counts
// twice, as the join counts it), in parts at once. Looking up each line of half the book by its
// serial's index took longer than reading all of them. Answers nothing (and leaves the lists
// alone) when the invoices are a smaller share, when a serial is not stored as a whole number,
// or when another client committed between the two reads: the walk below then reads the
// invoices with their lines in one statement.
std::optional<db::row_set> discount_scan(db::connection& c, int company, const where_clause& w, const QString& columns,
                                         std::vector<QVector<QVariant>>& invoices,
                                         std::vector<QVector<QVariant>>& without_lines,
                                         const std::vector<db::read_beside_slices>& beside, const line_lookup& items) {
    const int header_columns = int(columns.count(u',')) + 1;
    auto version = [&] { return c.scalar(u"PRAGMA data_version"_s).toLongLong(); };
    const qint64 before = version();
    std::vector<std::vector<walked_header>> headers(db::year_slices);
    std::vector<std::vector<db::column_texts>> texts(db::year_slices);
    db::each_row_in_slices(
        c, u"SELECT "_s + columns + u", s.rowid FROM sale_book s WHERE "_s + w.sql, w.values, u"sale_book"_s,
        u"s.rowid"_s,
        [&](int part, const db::streamed_row& r) {
            qint64 rowid = 0;
            r.whole_number(header_columns, rowid);
            headers[size_t(part)].push_back(header_of(r, header_columns, rowid, texts[size_t(part)]));
        },
        db::year_slices, beside);
    size_t count = 0;
    bool any_serial = false;
    qint64 lo = 0, hi = 0;
    for (const std::vector<walked_header>& part : headers)
        for (const walked_header& h : part) {
            if (!h.whole_serial) return std::nullopt;
            ++count;
            if (h.row[0].isNull()) continue;
            lo = any_serial ? std::min(lo, h.serial) : h.serial;
            hi = any_serial ? std::max(hi, h.serial) : h.serial;
            any_serial = true;
        }
    const db::row_set book =
        c.query(u"SELECT (SELECT MIN(rowid) FROM sale_book), (SELECT MAX(rowid) FROM sale_book)"_s);
    const qint64 span = book.value_at(0, 1).toLongLong() - book.value_at(0, 0).toLongLong() + 1;
    if (!any_serial || qint64(count) * 3 < span) return std::nullopt;
    // Each serial's place, and how many invoices hold it. The serials of a year are mostly
    // consecutive numbers: then each has its slot in a table from the least of them.
    const bool dense = __int128(hi) - lo < __int128(count) * 8;
    std::vector<int> slot(dense ? size_t(hi - lo + 1) : 0, -1);
    std::unordered_map<qint64, int> by_serial;
    if (!dense) by_serial.reserve(count);
    auto place = [&](qint64 serial) {
        if (dense) return serial < lo || serial > hi ? -1 : slot[size_t(serial - lo)];
        const auto found = by_serial.find(serial);
        return found == by_serial.end() ? -1 : found->second;
    };
    std::vector<int> times;
    for (const std::vector<walked_header>& part : headers)
        for (const walked_header& h : part) {
            if (h.row[0].isNull()) continue;
            int& at = dense ? slot[size_t(h.serial - lo)] : by_serial.try_emplace(h.serial, -1).first->second;
            if (at < 0) {
                at = int(times.size());
                times.push_back(0);
            }
            ++times[size_t(at)];
        }
    std::vector<code_sums> sums(db::year_slices);
    std::vector<std::vector<char>> has_lines(db::year_slices);
    std::vector<char> odd(db::year_slices, 0);
    db::each_row_in_slices(
        c,
        u"SELECT sr.serial, sr.part, sr.quantity, sr.amount, sr.takhfif, sr.takhfif_s FROM sale_book_radif sr "
        "WHERE sr.company = ? AND sr.no_sanad = 1"_s,
        {company}, u"sale_book_radif"_s, u"sr.rowid"_s,
        [&](int part, const db::streamed_row& r) {
            qint64 serial = 0;
            if (!r.whole_number(0, serial)) {
                if (!r.is_null(0)) odd[size_t(part)] = 1;
                return;
            }
            const int at = place(serial);
            if (at < 0) return;
            std::vector<char>& mine = has_lines[size_t(part)];
            if (mine.empty()) mine.resize(times.size());
            mine[size_t(at)] = 1;
            sums[size_t(part)].add(r, 1, times[size_t(at)]);
        },
        db::year_slices);
    for (char o : odd)
        if (o) return std::nullopt;
    if (version() != before) return std::nullopt;
    for (std::vector<walked_header>& part : headers)
        for (walked_header& h : part) {
            if (h.row[0].isNull()) continue;
            const size_t at = size_t(place(h.serial));
            for (const std::vector<char>& mine : has_lines) h.lines = h.lines || (!mine.empty() && mine[at]);
        }
    hand_out(headers, invoices, without_lines);
    return items_of(sums, items);
}

// The discount analysis on SQLite, which groups only by sorting: the invoices are stepped
// through once with their lines (LEFT JOIN keeps SQLite's order: each invoice, then its lines), in
// parts at once. Each invoice's columns of the per-invoice view (`columns`) are taken once,
// into `invoices` when it has lines and into `without_lines` otherwise; its lines are summed per
// stored code and the items looked up once per code. The company's items, persons and centres
// are read into `tables` beside the first read.
db::row_set discount_walk(db::connection& c, int company, const where_clause& w, const QString& columns,
                          std::vector<QVector<QVariant>>& invoices, std::vector<QVector<QVariant>>& without_lines,
                          tables_beside& tables, const QString& person_name, const QString& centre_name) {
    if (std::optional<db::row_set> items =
            discount_scan(c, company, w, columns, invoices, without_lines,
                          tables.reads(c, company, person_name, centre_name), tables.items))
        return std::move(*items);
    const int header_columns = int(columns.count(u',')) + 1;
    std::vector<std::vector<walked_header>> headers(db::read_slices);
    std::vector<std::vector<db::column_texts>> texts(db::read_slices);
    std::vector<code_sums> sums(db::read_slices);
    db::each_row_in_slices(
        c,
        u"SELECT "_s + columns +
            u", s.rowid, sr.rowid, sr.part, sr.quantity, sr.amount, sr.takhfif, sr.takhfif_s FROM sale_book s LEFT "
            u"JOIN "
            "sale_book_radif sr ON sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company "
            "WHERE "_s +
            w.sql,
        w.values, u"sale_book"_s, u"s.rowid"_s,
        [&](int part, const db::streamed_row& r) {
            std::vector<walked_header>& mine = headers[size_t(part)];
            const int at = header_columns;
            qint64 rowid = 0;
            r.whole_number(at, rowid);
            if (mine.empty() || mine.back().rowid != rowid)
                mine.push_back(header_of(r, header_columns, rowid, texts[size_t(part)]));
            if (r.is_null(at + 1)) return;  // an invoice without lines
            mine.back().lines = true;
            sums[size_t(part)].add(r, at + 2, 1);
        },
        db::read_slices, tables.reads(c, company, person_name, centre_name));
    hand_out(headers, invoices, without_lines);
    return items_of(sums, tables.items);
}

// The items by their code without the blanks at its end: how many rows hold it and the greatest
// of their names.
struct named_item {
    int rows = 0;
    QString name;
};
QHash<QString, named_item> items_by_code(const db::row_set& items) {
    QHash<QString, named_item> by_code;
    for (int i = 0; i < items.record_count(); ++i) {
        const QVector<QVariant>& row = items.row_at(i);
        if (row[0].isNull()) continue;
        named_item& n = by_code[code_text(row[0])];
        const QString name = row[1].toString();
        const QByteArray bytes = name.toUtf8();
        if (n.rows == 0 || bytes > n.name.toUtf8()) n.name = name;
        ++n.rows;
    }
    return by_code;
}

// The per-item sums (part, quantity, amount, takhfif, takhfif_s, part_name) named from the
// items (number, name) as a join of the items to the sums would give them: a code's sums counted
// once per item row of its code and the greatest of their names, an unknown code named ''. The
// line's code is a fixed-width text, compared with the item's number without the blanks at its
// end, as the server compares them.
db::row_set named_items(db::row_set& sums, const QHash<QString, named_item>& by_code) {
    const QStringList columns = sums.columns();
    std::vector<QVector<QVariant>> rows = sums.take_rows();
    for (QVector<QVariant>& row : rows) {
        const named_item n = row[0].isNull() ? named_item{} : by_code.value(code_text(row[0]));
        row[5] = n.rows > 0 ? n.name : u""_s;
        if (n.rows < 2) continue;
        for (int j = 1; j <= 4; ++j) {
            core::exact_total t;
            for (int k = 0; k < n.rows; ++k) t.add(row[j]);
            row[j] = t.decimal_text();
        }
    }
    return db::row_set(columns, std::move(rows));
}

db::row_set named_items(db::row_set& sums, const db::row_set& items) {
    return named_items(sums, items_by_code(items));
}

// How the server gives a sum of a figure of one of these types: a whole number (the sum of a
// smallint or integer is a bigint) or a decimal, which the driver reads as a double (the sum of a
// bigint or of a decimal). None for a type whose sums are not added up exactly here: a real, a
// decimal of more places than exact_total keeps, or, where `decimals` is false, any decimal (the
// invoices' figures are summed from the values the driver gives, which for a decimal is a double).
enum class summed_as { whole, decimal };
std::optional<summed_as> sum_type(const QString& type, bool decimals) {
    if (type == u"smallint"_s || type == u"integer"_s) return summed_as::whole;
    if (type == u"bigint"_s) return summed_as::decimal;
    static const QRegularExpression decimal(u"^numeric\\([0-9]+,([0-9]+)\\)$"_s);
    const QRegularExpressionMatch m = decimal.match(type);
    if (decimals && m.hasMatch() && m.captured(1).toInt() <= core::exact_total::scale) return summed_as::decimal;
    return std::nullopt;
}

// An exact sum as the driver gives the server's sum of that type: a bigint as a whole number
// (unsigned when not negative), a decimal as the double nearest it. None beyond what either holds.
std::optional<QVariant> driver_sum(const core::exact_total& t, summed_as as) {
    if (t.overflowed()) return std::nullopt;
    const __int128 units = t.units();
    if (as == summed_as::decimal) {
        // The sum's millionths, when a double holds them exactly, divided by a million (both
        // exact, rounded once by the division), or else its text read: the double nearest it,
        // as the driver reads the server's text.
        constexpr __int128 exact_in_double = __int128(1) << 53;
        return QVariant(units <= exact_in_double && units >= -exact_in_double ? double(qint64(units)) / 1e6
                                                                              : t.decimal_text().toLatin1().toDouble());
    }
    const std::optional<core::money> whole = t.to_money();
    if (!whole || units % 1000000 != 0) return std::nullopt;
    const qint64 v = whole->rials();
    return v < 0 ? QVariant(qlonglong(v)) : QVariant(qulonglong(v));
}

// The type (as format_type() names it) and collation of every column of `tables` as the schema
// has them now, by "table.column" (PostgreSQL's catalogue, in one round trip).
QHash<QString, std::pair<QString, QString>> column_shapes(db::connection& c, const QStringList& tables) {
    QStringList marks;
    db::binds values;
    for (const QString& table : tables) {
        marks << u"to_regclass(?)"_s;
        values.push_back(table);
    }
    const db::row_set read = c.query(
        u"SELECT r.relname, a.attname, format_type(a.atttypid, a.atttypmod), COALESCE(l.collname, '') FROM "
        "pg_attribute a JOIN pg_class r ON r.oid = a.attrelid LEFT JOIN pg_collation l ON l.oid = a.attcollation "
        "WHERE a.attrelid IN (%1) AND a.attnum > 0 AND NOT a.attisdropped"_s.arg(marks.join(u", "_s)),
        values);
    QHash<QString, std::pair<QString, QString>> out;
    for (int i = 0; i < read.record_count(); ++i)
        out.insert(read.text_at(i, 0) + u'.' + read.text_at(i, 1),
                   {read.text_at(i, 2), read.text_at(i, 3)});
    return out;
}

// The purchase tax analysis on PostgreSQL outside a unit of work, in ranges of the invoices'
// serials at once, each range on a connection of its own that asks for no parallel workers: its
// invoices in serial order and its lines' sums per item code, with one row per serial that has
// lines in the same pass over the joined lines. Read as three statements at once, each on a few
// workers, they waited for the workers the others held, and each statement's last sums and its
// sort ran on one core. Beside the ranges the company's items, persons and centres are read whole:
// the invoices are named here as the joins name them (a code no row holds: a person by two
// blanks, the three empty parts of the name joined; a centre by ''), the items' sums counted once
// per item row of their code with the greatest of their names, as the join to the items counts
// them. The ranges' sums come as exact texts, the sellers' are summed from the invoices read, each
// added up in shares of the codes at once; the totals take the type and value the driver gives
// the statements' sums, in their order of the codes (their collation compares bytes), NULL last.
// None, when a code is not of the type or collation this reads as the server compares it, a
// figure is of a type whose sums are not kept exactly here, a sum goes beyond what is kept, or a
// person or centre code is held by two rows (the invoices' joins would list an invoice twice).
// The conditions of the `k`th range of `bounds` on the invoices (`s`) and on their lines (`sr`),
// each after the statement's own `values`. The first range has no lower bound, the last no upper
// one: every serial is in one.
struct serial_range {
    QString headers, lines;
    db::binds headers_values, lines_values;
};

serial_range serial_range_at(const std::vector<qint64>& bounds, size_t k, const db::binds& values) {
    serial_range r{QString(), QString(), values, values};
    if (k > 0) {
        r.headers += u" AND s.serial > ?"_s;
        r.lines += u" AND s.serial > ? AND sr.serial > ?"_s;
        r.headers_values.push_back(bounds[k]);
        r.lines_values.insert(r.lines_values.end(), {bounds[k], bounds[k]});
    }
    if (k + 2 < bounds.size()) {
        r.headers += u" AND s.serial <= ?"_s;
        r.lines += u" AND s.serial <= ? AND sr.serial <= ?"_s;
        r.headers_values.push_back(bounds[k + 1]);
        r.lines_values.insert(r.lines_values.end(), {bounds[k + 1], bounds[k + 1]});
    }
    return r;
}

std::optional<vat_result> kharid_vat_in_ranges(db::connection& c, int company, const where_clause& w) {
    constexpr int ranges = 12, shares = 8, line_figures = 5, seller_figures = 6;
    static const QStringList line_columns = {u"quantity"_s, u"amount"_s, u"sum_arzesh_row"_s, u"sum_arzesh_row1"_s,
                                             u"sum_arzesh_row2"_s};
    // The sellers' figures as the per-seller view lists them (sum_sayer as sum_takhfif), and where
    // the invoice rows hold them.
    static const QStringList seller_columns = {u"sum_amount"_s,  u"sum_amount_f"_s, u"sum_arzesh"_s,
                                               u"sum_arzesh1"_s, u"sum_arzesh2"_s,  u"sum_sayer"_s};
    constexpr int seller_at[seller_figures] = {8, 9, 5, 6, 7, 10};
    constexpr int person_at = 3, agent_at = 4, names_at = 11;

    const QHash<QString, std::pair<QString, QString>> shapes =
        column_shapes(c, {u"sale_book"_s, u"sale_book_radif"_s, u"file_person"_s, u"center"_s, u"stock_part"_s});
    auto type = [&](const char* column) { return shapes.value(QString::fromLatin1(column)).first; };
    auto bytes = [&](const char* column) {
        const QString collation = shapes.value(QString::fromLatin1(column)).second;
        return collation == u"C"_s || collation == u"POSIX"_s;
    };
    static const QRegularExpression fixed(u"^character\\([0-9]+\\)$"_s),
        varying(u"^character varying(\\([0-9]+\\))?$"_s);
    auto text = [&](const char* column) {
        const QString t = type(column);
        return bytes(column) && (t == u"text"_s || varying.match(t).hasMatch());
    };
    summed_as line_sums[line_figures], seller_sums[seller_figures];
    for (int k = 0; k < line_figures; ++k) {
        const std::optional<summed_as> as = sum_type(shapes.value(u"sale_book_radif."_s + line_columns[k]).first, true);
        if (!as) return std::nullopt;
        line_sums[k] = *as;
    }
    // A decimal figure of the invoices is read once more as its exact text, after the view's
    // columns (the driver reads the decimal as a double), and summed from that.
    int seller_text_at[seller_figures];
    QString seller_texts;
    int extra = 0;
    for (int k = 0; k < seller_figures; ++k) {
        const QString t = shapes.value(u"sale_book."_s + seller_columns[k]).first;
        std::optional<summed_as> as = sum_type(t, false);
        seller_text_at[k] = -1;
        if (!as && (as = sum_type(t, true))) {
            seller_text_at[k] = 15 + extra++;
            seller_texts += u", CAST(s.%1 AS text)"_s.arg(seller_columns[k]);
        }
        if (!as) return std::nullopt;
        seller_sums[k] = *as;
    }
    // The serials whole numbers; the joined codes compared by their bytes, the item's as a
    // fixed-width text (its blanks at the end do not count); the names compared by their bytes.
    if (!sum_type(type("sale_book.serial"), false) || !sum_type(type("sale_book_radif.serial"), false) ||
        !fixed.match(type("sale_book_radif.part")).hasMatch() || !bytes("sale_book_radif.part") ||
        !text("sale_book.person") || !text("sale_book.person_sale") || !text("sale_book.center") ||
        !text("file_person.serial") || !text("center.center_code") || !bytes("stock_part.name") ||
        !bytes("stock_part.number") ||
        !(fixed.match(type("stock_part.number")).hasMatch() || varying.match(type("stock_part.number")).hasMatch()) ||
        !bytes("file_person.family") || !bytes("file_person.name") || !bytes("file_person.laghab"))
        return std::nullopt;

    const sql_parts p{c};
    // The per-invoice view's columns, the centre's code and two empty ones where the names come.
    const QString headers_sql =
        db::named(c,
                  u"SELECT s.{serial}, s.{factor}, s.{date}, s.{person}, s.{person_sale}, s.sum_arzesh, "
                  u"s.sum_arzesh1, s.sum_arzesh2, s.sum_amount, s.sum_amount_f, s.sum_sayer, s.{center}, NULL, NULL, "
                  u"s.{no_sanad}%1 FROM {sale_book} s WHERE "_s)
            .arg(seller_texts) +
        w.sql;
    QStringList figures;
    for (const QString& column : line_columns)
        figures << u"CASE WHEN GROUPING(s.%2) = 0 THEN NULL ELSE CAST(COALESCE(SUM(sr.%1), 0) AS text) END"_s.arg(
            column, p.q(u"serial"_s));
    const QString sums_sql = u"SELECT sr.%1, %2, s.%3, GROUPING(s.%3) FROM %4 s"_s.arg(
                                 p.q(u"part"_s), figures.join(u", "_s), p.q(u"serial"_s), p.q(u"sale_book"_s)) +
                             p.lines_join() + u" WHERE "_s + w.sql;
    const std::pair<QString, db::binds> serial_workers{
        u"SELECT set_config('max_parallel_workers_per_gather', '0', true)"_s, {}};
    const auto& [span_sql, span_values] = serial_span(company, false);
    // The returns' serials start again at 1 each year: the first range holds them too, and is cut
    // in two halves.
    const std::vector<qint64> halves = serial_ranges(c.query(span_sql, span_values), 2 * ranges);
    std::vector<qint64> bounds{halves[0], halves[1]};
    for (size_t k = 2; k < halves.size(); k += 2) bounds.push_back(halves[k]);
    // Beside the ranges: the company's items, persons and centres, and the invoices without a
    // serial, which no range and no line joins (for the sellers).
    std::vector<db::reads> lists{
        {serial_workers,
         {items_lookup_sql(), {company}},
         code_rows_read(c.sql(), company, u"file_person"_s, u"serial"_s, {p.name(u"t"_s)}),
         code_rows_read(c.sql(), company, u"center"_s, u"center_code"_s, {p.text(u"t"_s, u"center_name"_s)}),
         {headers_sql + u" AND s.%1 IS NULL"_s.arg(p.q(u"serial"_s)), w.values}}};
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        serial_range r = serial_range_at(bounds, k, w.values);
        lists.push_back({serial_workers,
                         {headers_sql + r.headers + u" ORDER BY s.serial"_s, std::move(r.headers_values)},
                         {sums_sql + r.lines + u" GROUP BY GROUPING SETS ((sr.part), (s.serial))"_s,
                          std::move(r.lines_values)}});
    }

    // A range's sums of a code, by the code's bytes without the blanks it is padded with.
    struct item_part {
        std::string key;
        unsigned share = 0;
        QVariant code;
        core::exact_total figures[line_figures];
    };
    const auto share_of = [](std::string_view key) { return unsigned(std::hash<std::string_view>()(key) % shares); };
    std::vector<std::vector<item_part>> item_parts(lists.size());
    std::vector<std::vector<QVector<QVariant>>> with_lines(lists.size()), without_lines(lists.size());
    // Each invoice's share of the sellers' codes, in the order of the lists' invoices.
    std::vector<std::vector<unsigned char>> with_shares(lists.size()), without_shares(lists.size());
    const auto seller_share = [](const QVariant& person) {
        return person.isNull() ? static_cast<unsigned char>(0)
                               : static_cast<unsigned char>(qHash(person.toString()) % shares);
    };
    std::optional<QHash<QString, QString>> persons, centres;
    db::row_set items_read;
    std::atomic<bool> odd = false, names_read = false;
    std::vector<char> range_named(lists.size(), 0);
    // The invoices get their names in place of the centre's code and the two empty columns.
    const auto name = [&](std::vector<QVector<QVariant>>& rows) {
        const QString nobody = u"  "_s;
        for (QVector<QVariant>& row : rows) {
            const QVariant centre = row[names_at];
            for (const int at : {person_at, agent_at}) {
                const auto found = row[at].isNull() ? persons->cend() : persons->constFind(row[at].toString());
                row[names_at + (at == person_at ? 0 : 1)] = found == persons->cend() ? nobody : *found;
            }
            row[names_at + 2] = centre.isNull() ? u""_s : centres->value(centre.toString(), u""_s);
        }
    };
    db::query_beside(c, lists, [&](size_t list, std::vector<db::row_set>& rows) {
        if (list == 0) {
            items_read = std::move(rows[1]);
            std::optional<QHash<QString, QString>>* into[] = {&persons, &centres};
            for (int t = 0; t < 2; ++t) {
                QHash<QString, QString> names;
                const db::row_set& read = rows[size_t(2 + t)];
                names.reserve(read.record_count());
                for (int i = 0; i < read.record_count(); ++i) {
                    const QVector<QVariant>& row = read.row_at(i);
                    if (row[0].isNull()) continue;  // joins nothing
                    const QString code = row[0].toString();
                    if (names.contains(code))
                        odd = true;
                    else
                        names.insert(code, row[1].toString());
                }
                into[t]->emplace(std::move(names));
            }
            without_lines[0] = rows[4].take_rows();
            for (const QVector<QVariant>& row : without_lines[0])
                without_shares[0].push_back(seller_share(row[person_at]));
            names_read.store(true, std::memory_order_release);
            return;
        }
        std::unordered_set<qint64> serials;
        const db::row_set& sums = rows[2];
        std::vector<item_part>& mine = item_parts[list];
        for (int i = 0; i < sums.record_count(); ++i) {
            const QVector<QVariant>& row = sums.row_at(i);
            if (row[line_figures + 2].toInt() == 0) {
                serials.insert(row[line_figures + 1].toLongLong());
                continue;
            }
            item_part t;
            if (!row[0].isNull()) {
                t.key = row[0].toString().toStdString();
                t.key.erase(t.key.find_last_not_of(' ') + 1);
            }
            t.share = row[0].isNull() ? 0 : share_of(t.key);
            t.code = row[0];
            for (int k = 0; k < line_figures; ++k)
                if (!t.figures[k].add_text(db::value_text(row[k + 1]))) odd = true;
            mine.push_back(std::move(t));
        }
        rows[2] = db::row_set();
        for (QVector<QVariant>& row : rows[1].take_rows()) {
            const bool lines = !row[0].isNull() && serials.count(row[0].toLongLong()) > 0;
            (lines ? with_shares[list] : without_shares[list]).push_back(seller_share(row[person_at]));
            (lines ? with_lines[list] : without_lines[list]).push_back(std::move(row));
        }
        if (names_read.load(std::memory_order_acquire)) {
            name(with_lines[list]);
            range_named[list] = 1;
        }
    });
    if (odd) return std::nullopt;

    // The sums of each share of the codes at once: no two shares hold the same code.
    struct item_sums {
        const item_part* first = nullptr;
        core::exact_total figures[line_figures];
    };
    struct seller {
        QVariant person;
        __int128 figures[seller_figures] = {};  // in millionths
        QString name;
    };
    std::vector<std::vector<std::pair<std::string, const item_sums*>>> item_order(shares);
    std::vector<std::unordered_map<std::string_view, item_sums>> item_shares(shares);
    std::optional<item_sums> no_item;
    std::vector<QHash<QString, seller>> seller_shares(shares);
    std::optional<seller> no_seller;
    std::vector<char> share_odd(shares, 0);
    db::in_row_parts(shares + 1, 1, [&](qsizetype from, qsizetype to) {
        for (qsizetype part = from; part < to; ++part) {
            if (part == shares) {
                // The ranges' invoices not yet named, in order.
                for (size_t list = 1; list < lists.size(); ++list)
                    if (!range_named[list]) name(with_lines[list]);
                continue;
            }
            const unsigned share = unsigned(part);
            auto& items = item_shares[share];
            for (const std::vector<item_part>& range : item_parts)
                for (const item_part& t : range) {
                    if (t.share != share) continue;
                    item_sums* into = nullptr;
                    if (t.code.isNull()) {
                        if (share != 0) continue;
                        if (!no_item) no_item.emplace();
                        into = &*no_item;
                    } else {
                        into = &items[t.key];
                    }
                    if (!into->first) into->first = &t;
                    for (int k = 0; k < line_figures; ++k) into->figures[k] += t.figures[k];
                }
            QHash<QString, seller>& sellers = seller_shares[share];
            for (const auto& [lists_of, shares_of] :
                 {std::pair{&with_lines, &with_shares}, std::pair{&without_lines, &without_shares}})
                for (size_t list = 0; list < lists_of->size(); ++list)
                    for (size_t i = 0; i < (*lists_of)[list].size(); ++i) {
                        if ((*shares_of)[list][i] != share) continue;
                        const QVector<QVariant>& row = (*lists_of)[list][i];
                        const QVariant& person = row[person_at];
                        seller* t = nullptr;
                        if (person.isNull()) {
                            if (!no_seller) no_seller.emplace();
                            t = &*no_seller;
                        } else {
                            t = &sellers[person.toString()];
                        }
                        if (t->person.isNull() && t->name.isNull()) t->person = person;
                        for (int k = 0; k < seller_figures; ++k) {
                            if (seller_text_at[k] >= 0) {
                                core::exact_total exact;
                                const QVariant& v = row[seller_text_at[k]];
                                if (!v.isNull() && !exact.add_text(db::value_text(v))) share_odd[share] = 1;
                                t->figures[k] += exact.units();
                                continue;
                            }
                            const QVariant& v = row[seller_at[k]];
                            switch (v.typeId()) {
                                case QMetaType::LongLong:
                                case QMetaType::Int:
                                    t->figures[k] += __int128(v.toLongLong()) * 1000000;
                                    break;
                                case QMetaType::ULongLong:
                                    t->figures[k] += __int128(v.toULongLong()) * 1000000;
                                    break;
                                default:
                                    if (!v.isNull()) share_odd[share] = 1;
                            }
                        }
                        // The seller's name as the invoice's, named from the same code.
                        const auto found = persons->constFind(person.toString());
                        const QString n = person.isNull() || found == persons->cend() ? u"  "_s : *found;
                        if (t->name.isNull() || (n != t->name && n.toUtf8() > t->name.toUtf8())) t->name = n;
                    }
        }
    });
    for (const char o : share_odd)
        if (o) return std::nullopt;

    vat_result out;
    size_t count = 0;
    for (const std::vector<QVector<QVariant>>& some : with_lines) count += some.size();
    std::vector<QVector<QVariant>> invoices;
    invoices.reserve(count);
    for (std::vector<QVector<QVariant>>& some : with_lines)
        std::move(some.begin(), some.end(), std::back_inserter(invoices));
    if (extra > 0)  // the figures' texts let go
        db::in_row_parts(qsizetype(invoices.size()), db::rows_per_part(15), [&](qsizetype from, qsizetype to) {
            for (qsizetype k = from; k < to; ++k) invoices[size_t(k)].resize(15);
        });
    out.invoices =
        db::row_set({u"serial"_s, u"factor"_s, u"date"_s, u"person"_s, u"person_sale"_s, u"sum_arzesh"_s,
                     u"sum_arzesh1"_s, u"sum_arzesh2"_s, u"sum_amount"_s, u"sum_amount_f"_s, u"sum_takhfif"_s,
                     u"person_name"_s, u"person_sale_name"_s, u"center_name"_s, u"no_sanad"_s},
                    std::move(invoices));

    const QHash<QString, named_item> item_names = items_by_code(items_read);
    std::vector<std::pair<std::string_view, const item_sums*>> item_rows_order;
    for (const auto& items : item_shares)
        for (const auto& [key, t] : items) item_rows_order.emplace_back(key, &t);
    std::sort(item_rows_order.begin(), item_rows_order.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    if (no_item) item_rows_order.emplace_back(std::string_view(), &*no_item);
    std::vector<std::pair<std::string, const seller*>> seller_order;
    for (const QHash<QString, seller>& sellers : seller_shares)
        for (auto it = sellers.cbegin(); it != sellers.cend(); ++it)
            seller_order.emplace_back(it.key().toStdString(), &*it);
    std::sort(seller_order.begin(), seller_order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (no_seller) seller_order.emplace_back(std::string(), &*no_seller);
    // The items' and the sellers' rows in parts at once.
    std::vector<QVector<QVariant>> item_rows(item_rows_order.size()), seller_rows(seller_order.size());
    std::atomic<bool> beyond = false;
    db::in_row_parts(
        qsizetype(item_rows.size() + seller_rows.size()), db::rows_per_part(7), [&](qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i) {
                const size_t at = size_t(i);
                QVector<QVariant> row;
                row.reserve(8);
                if (at < item_rows.size()) {
                    const item_sums* t = item_rows_order[at].second;
                    const QVariant& code = t->first->code;
                    const named_item n = code.isNull() ? named_item{} : item_names.value(code_text(code));
                    row << code;
                    for (int k = 0; k < line_figures; ++k) {
                        core::exact_total times;
                        std::optional<QVariant> v;
                        if (!t->figures[k].overflowed() && times.add_units(t->figures[k].units() * std::max(n.rows, 1)))
                            v = driver_sum(times, line_sums[k]);
                        if (!v) beyond = true;
                        row << (v ? *v : QVariant());
                    }
                    row << (n.rows > 0 ? n.name : u""_s);
                    item_rows[at] = std::move(row);
                    continue;
                }
                const seller* t = seller_order[at - item_rows.size()].second;
                row << t->person;
                for (int k = 0; k < seller_figures; ++k) {
                    core::exact_total sum;
                    std::optional<QVariant> v;
                    if (sum.add_units(t->figures[k])) v = driver_sum(sum, seller_sums[k]);
                    if (!v) beyond = true;
                    row << (v ? *v : QVariant());
                }
                row << t->name;
                seller_rows[at - item_rows.size()] = std::move(row);
            }
        });
    if (beyond) return std::nullopt;
    out.items = db::row_set(
        {u"part"_s, u"quantity"_s, u"amount"_s, u"sum_arzesh"_s, u"sum_arzesh1"_s, u"sum_arzesh2"_s, u"part_name"_s},
        std::move(item_rows));
    out.buyers = db::row_set({u"person"_s, u"sum_amount"_s, u"sum_amount_f"_s, u"sum_arzesh"_s, u"sum_arzesh1"_s,
                              u"sum_arzesh2"_s, u"sum_takhfif"_s, u"person_name"_s},
                             std::move(seller_rows));
    return out;
}

// PostgreSQL, outside a unit of work: the per-invoice view's headers and the lines' sums per item
// code in ranges of the invoices' serials at once, each range on a connection of its own that
// asks for no parallel workers. Read as one statement each, the headers waited for the server's
// workers that the sums held, and every worker's sums per item went through one core at the end.
// A range's sums come as exact texts and are added up per code here while the other ranges are
// still read; the totals take the type and value the driver gives the one statement's sums, in
// its order of the codes (their collation compares bytes).
class discount_ranges {
public:
    static constexpr int parts = 12;
    static constexpr int figure_count = 4;

    // How the lines' code and figures come back, from their columns as the schema has them now.
    // None, when the code does not compare its bytes (another collation) or a figure is of a
    // type whose sums are read otherwise (a real, a decimal of more places).
    struct shape {
        bool padded = false;            // the code is of fixed width: its blanks at the end do not count
        bool whole[figure_count] = {};  // a figure's sum is a bigint (else a decimal, read as a double)
    };
    static std::optional<shape> shape_of(db::connection& c) {
        static const QStringList columns = {u"part"_s, u"quantity"_s, u"amount"_s, u"takhfif"_s, u"takhfif_s"_s};
        const QHash<QString, QString> types = column_types(c, u"sale_book_radif"_s, columns);
        const QString collation = column_collations(c, u"sale_book_radif"_s, {u"part"_s}).value(u"part"_s);
        if (collation != u"C"_s && collation != u"POSIX"_s) return std::nullopt;
        static const QRegularExpression fixed(u"^character\\([0-9]+\\)$"_s),
            varying(u"^character varying(\\([0-9]+\\))?$"_s), decimal(u"^numeric\\([0-9]+,([0-9]+)\\)$"_s);
        shape out;
        const QString code = types.value(u"part"_s);
        out.padded = fixed.match(code).hasMatch();
        if (!out.padded && !varying.match(code).hasMatch() && code != u"text"_s) return std::nullopt;
        for (int k = 0; k < figure_count; ++k) {
            const QString type = types.value(columns[k + 1]);
            if (type == u"smallint"_s || type == u"integer"_s) {
                out.whole[k] = true;
                continue;
            }
            if (type == u"bigint"_s) continue;
            const QRegularExpressionMatch m = decimal.match(type);
            if (!m.hasMatch() || m.captured(1).toInt() > core::exact_total::scale) return std::nullopt;
        }
        return out;
    }

    // The list `first`, then one list per range: the headers of its invoices (`headers_sql`)
    // and their lines' sums (`sums_sql`), both bound by the range on the invoices' and the
    // lines' serials after `values`. No list asks for parallel workers: the ranges keep the
    // server's cores busy.
    static std::vector<db::reads> lists(db::connection& c, int company, const QString& headers_sql,
                                        const QString& sums_sql, const QString& grouping, const db::binds& values,
                                        db::reads first) {
        const auto& [span_sql, span_values] = serial_span(company, true);
        const std::vector<qint64> bounds = serial_ranges(c.query(span_sql, span_values), parts);
        const std::pair<QString, db::binds> serial_workers{
            u"SELECT set_config('max_parallel_workers_per_gather', '0', true)"_s, {}};
        first.insert(first.begin(), serial_workers);
        std::vector<db::reads> out{std::move(first)};
        for (size_t k = 0; k + 1 < bounds.size(); ++k) {
            serial_range r = serial_range_at(bounds, k, values);
            db::reads list{serial_workers};
            list.push_back({headers_sql + r.headers, std::move(r.headers_values)});
            list.push_back({sums_sql + r.lines + grouping, std::move(r.lines_values)});
            out.push_back(std::move(list));
        }
        return out;
    }

    explicit discount_ranges(const shape& s) : shape_(s) {}

    // Adds up a range's sums (the code, then each figure's sum as text, a serial and whether the
    // row sums a code); the serials of the rows that do not are put in `serials`. Ranges may be
    // added at once.
    void add(const db::row_set& r, std::unordered_set<qint64>& serials) {
        std::unordered_map<std::string, item> mine;
        std::optional<item> mine_without_code;
        mine.reserve(size_t(r.record_count()));
        for (int i = 0; i < r.record_count(); ++i) {
            const QVector<QVariant>& row = r.row_at(i);
            if (row[figure_count + 2].toInt() == 0) {
                serials.insert(row[figure_count + 1].toLongLong());
                continue;
            }
            item* x = nullptr;
            if (row[0].isNull()) {
                if (!mine_without_code) mine_without_code.emplace();
                x = &*mine_without_code;
            } else {
                item& found = mine[key_of(row[0].toString())];
                if (found.code.isNull()) found.code = row[0];
                x = &found;
            }
            for (int k = 0; k < figure_count; ++k) x->figures[k].add_text(db::value_text(row[k + 1]));
        }
        const std::lock_guard<std::mutex> hold(adding_);
        if (mine_without_code) {
            if (!without_code_)
                without_code_.emplace(std::move(*mine_without_code));
            else
                *without_code_ += *mine_without_code;
        }
        if (items_.empty()) {
            items_ = std::move(mine);
            return;
        }
        for (auto& [code, x] : mine) {
            const auto [at, added] = items_.try_emplace(code, std::move(x));
            if (!added) at->second += x;
        }
    }

    // The items' rows (part, quantity, amount, takhfif, takhfif_s, part_name NULL) as the one
    // statement gives them, in the order of the codes' bytes and the lines without a code last.
    // None, when a total went beyond what is kept exactly or what a bigint holds.
    std::optional<db::row_set> rows() const {
        std::vector<std::pair<const std::string*, const item*>> order;
        order.reserve(items_.size());
        for (const auto& [code, x] : items_) order.emplace_back(&code, &x);
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
        if (without_code_) order.emplace_back(nullptr, &*without_code_);
        std::vector<QVector<QVariant>> out;
        out.reserve(order.size());
        for (const auto& [code, x] : order) {
            QVector<QVariant> row{x->code};
            for (int k = 0; k < figure_count; ++k) {
                const core::exact_total& t = x->figures[k];
                if (t.overflowed()) return std::nullopt;
                if (!shape_.whole[k]) {
                    // The double nearest the exact sum, as the driver reads a decimal: the sum's
                    // millionths, when a double holds them exactly, divided by a million (both
                    // exact, rounded once by the division), or else its text read.
                    constexpr __int128 exact_in_double = __int128(1) << 53;
                    const __int128 units = t.units();
                    row << QVariant(units <= exact_in_double && units >= -exact_in_double
                                        ? double(qint64(units)) / 1e6
                                        : t.decimal_text().toLatin1().toDouble());
                    continue;
                }
                const std::optional<core::money> whole = t.to_money();
                if (!whole) return std::nullopt;
                // A whole number as the driver gives a bigint: unsigned when not negative.
                const qint64 v = whole->rials();
                row << (v < 0 ? QVariant(qlonglong(v)) : QVariant(qulonglong(v)));
            }
            row << QVariant(QMetaType::fromType<QString>());
            out.push_back(std::move(row));
        }
        return db::row_set({u"part"_s, u"quantity"_s, u"amount"_s, u"takhfif"_s, u"takhfif_s"_s, u"part_name"_s},
                           std::move(out));
    }

private:
    struct item {
        QVariant code;
        core::exact_total figures[figure_count];
        item& operator+=(const item& o) {
            for (int k = 0; k < figure_count; ++k) figures[k] += o.figures[k];
            return *this;
        }
    };
    // The code's bytes, as its collation compares them: a fixed-width code without the blanks
    // it is padded with.
    std::string key_of(const QString& code) const {
        std::string t = code.toStdString();
        if (shape_.padded) t.erase(t.find_last_not_of(' ') + 1);
        return t;
    }

    shape shape_;
    std::mutex adding_;
    std::unordered_map<std::string, item> items_;
    std::optional<item> without_code_;
};

// A buyer's sums of the per-buyer view from invoice headers as read for the per-invoice view.
struct buyer_sums {
    QVariant person;
    core::exact_total amount, amount_f, takhfif, takhfif_s;
    void add(const QVector<QVariant>& row) {
        amount.add(row[9]);
        amount_f.add(row[7]);
        takhfif.add(row[5]);
        takhfif_s.add(row[6]);
    }
    buyer_sums& operator+=(const buyer_sums& o) {
        amount += o.amount;
        amount_f += o.amount_f;
        takhfif += o.takhfif;
        takhfif_s += o.takhfif_s;
        return *this;
    }
};

// A buyer code as text, without a copy when it is one.
const QString& buyer_code(const QVariant& v, QString& spare) {
    if (v.typeId() == QMetaType::QString) return *static_cast<const QString*>(v.constData());
    spare = v.toString();
    return spare;
}

// The per-buyer view of the buyers' sums (`no_code`: of the invoices without a buyer, if any), in
// the order of the buyer codes as SQLite orders texts (bytes), the buyer without a code first.
db::row_set buyer_rows(const std::vector<const buyer_sums*>& found, const buyer_sums* no_code) {
    std::vector<std::pair<std::string, const buyer_sums*>> order;
    order.reserve(found.size());
    for (const buyer_sums* t : found) order.emplace_back(t->person.toString().toStdString(), t);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QVector<QVariant>> out;
    out.reserve(order.size() + 1);
    auto add = [&](const buyer_sums& t) {
        out.push_back({t.person, t.amount.decimal_text(), t.amount_f.decimal_text(), t.takhfif.decimal_text(),
                       t.takhfif_s.decimal_text()});
    };
    if (no_code) add(*no_code);
    for (const auto& [code, t] : order) add(*t);
    return db::row_set({u"person"_s, u"sum_amount"_s, u"sum_amount_f"_s, u"sum_takhfif"_s, u"sum_takhfif_s"_s},
                       std::move(out));
}

// The buyers' sums of some of the invoices, by buyer code; those of several parts added up.
struct buyers_part {
    QHash<QString, buyer_sums> by_code;
    std::optional<buyer_sums> no_code;
    void add(const std::vector<QVector<QVariant>>& rows) {
        QString spare;
        for (const QVector<QVariant>& row : rows) {
            if (row[3].isNull()) {
                if (!no_code) no_code.emplace();
                no_code->add(row);
                continue;
            }
            auto at = by_code.find(buyer_code(row[3], spare));
            if (at == by_code.end()) {
                at = by_code.insert(buyer_code(row[3], spare), buyer_sums{});
                at->person = row[3];
            }
            at->add(row);
        }
    }
    void add(const buyers_part& o) {
        if (o.no_code) {
            if (!no_code) no_code.emplace();
            *no_code += *o.no_code;
        }
        for (auto it = o.by_code.cbegin(); it != o.by_code.cend(); ++it) {
            auto at = by_code.find(it.key());
            if (at == by_code.end())
                at = by_code.insert(it.key(), *it);
            else
                *at += *it;
        }
    }
    db::row_set rows() const {
        std::vector<const buyer_sums*> found;
        found.reserve(size_t(by_code.size()));
        for (const buyer_sums& t : by_code) found.push_back(&t);
        return buyer_rows(found, no_code ? &*no_code : nullptr);
    }
};

// The per-buyer view summed from invoice headers as read for the per-invoice view (every invoice
// of the views, with lines or without, in one of `lists`), in the order of the buyer codes as
// SQLite orders texts (bytes), the buyer without a code first.
db::row_set buyers_from_headers(std::initializer_list<const std::vector<QVector<QVariant>>*> lists) {
    std::vector<const QVector<QVariant>*> rows;
    for (const std::vector<QVector<QVariant>>* list : lists)
        for (const QVector<QVariant>& row : *list) rows.push_back(&row);
    // A year's invoices are summed on several cores, each taking the buyers of its own share of
    // the codes (by their hash, found in parts at once beforehand): no two cores sum the same
    // buyer, and nothing is merged afterwards (a year's invoices summed in parts by rows, each
    // part then merged into the whole, took longer than summing them on one core). The buyer
    // without a code is the first share's.
    constexpr int shares = 8;
    std::vector<unsigned char> share(rows.size());
    db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(2), [&](qsizetype from, qsizetype to) {
        QString spare;
        for (qsizetype i = from; i < to; ++i) {
            const QVariant& person = (*rows[size_t(i)])[3];
            share[size_t(i)] =
                person.isNull() ? 0 : static_cast<unsigned char>(qHash(buyer_code(person, spare)) % shares);
        }
    });
    std::vector<std::vector<buyer_sums>> found(shares);
    std::optional<buyer_sums> no_code;
    db::in_row_parts(shares, 1, [&](qsizetype from, qsizetype to) {
        QString spare;
        for (qsizetype k = from; k < to; ++k) {
            QHash<QString, int> index;
            std::vector<buyer_sums>& mine = found[size_t(k)];
            for (size_t i = 0; i < rows.size(); ++i) {
                if (share[i] != k) continue;
                const QVector<QVariant>& row = *rows[i];
                if (row[3].isNull()) {
                    if (!no_code) no_code.emplace();
                    no_code->add(row);
                    continue;
                }
                const QString& code = buyer_code(row[3], spare);
                auto at = index.constFind(code);
                if (at == index.cend()) {
                    at = index.insert(code, int(mine.size()));
                    mine.emplace_back();
                    mine.back().person = row[3];
                }
                mine[size_t(*at)].add(row);
            }
        }
    });
    std::vector<const buyer_sums*> all;
    for (const std::vector<buyer_sums>& mine : found)
        for (const buyer_sums& t : mine) all.push_back(&t);
    return buyer_rows(all, no_code ? &*no_code : nullptr);
}

// The invoices in serial order, as ORDER BY serial gives them (PostgreSQL: a missing serial
// last). The server is not asked for the order: its cores would each sort their share of the
// year's invoices and the leader merge them one row at a time, which took longer than the read.
std::vector<QVector<QVariant>> in_serial_order(std::vector<QVector<QVariant>> rows) {
    struct key {
        bool missing;
        qint64 serial;
        size_t at;
    };
    std::vector<key> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const QVariant& serial = rows[i][0];
        keys[i] = {serial.isNull(), serial.isNull() ? 0 : serial.toLongLong(), i};
    }
    auto before = [](const key& a, const key& b) { return a.missing != b.missing ? b.missing : a.serial < b.serial; };
    if (std::is_sorted(keys.begin(), keys.end(), before)) return rows;
    std::stable_sort(keys.begin(), keys.end(), before);
    std::vector<QVector<QVariant>> out;
    out.reserve(rows.size());
    for (const key& k : keys) out.push_back(std::move(rows[k.at]));
    return out;
}

// Gives `count` invoice rows of the per-invoice view their buyer's, agent's and centre's names in
// place of the centre's code and the sales amount (8 to 10): a code no row holds is named as the
// joined statement named it, a person by two blanks (the three empty parts of the name joined),
// a centre by ''. The texts met on most rows (the agents' and centres' names, the name of a code
// no row holds) are the call's own copies, so that calls at once for other rows do not all count
// their uses on one shared counter.
void name_invoices(QVector<QVariant>* rows, size_t count, const QHash<QString, QString>& person_names,
                   const QHash<QString, QString>& centre_names) {
    const QString nobody = u"  "_s;
    auto own = [](const QString& t) { return t.isNull() ? QString() : QString(t.constData(), t.size()); };
    QHash<QString, QString> agents_here, centres_here;
    auto buyer_of = [&](const QVariant& code) {
        if (code.isNull()) return nobody;
        const auto found = person_names.constFind(code.toString());
        return found == person_names.cend() ? nobody : *found;
    };
    for (size_t i = 0; i < count; ++i) {
        QVector<QVariant>& row = rows[i];
        QString centre;
        if (!row[8].isNull()) {
            const QString code = row[8].toString();
            auto at = centres_here.constFind(code);
            if (at == centres_here.cend()) at = centres_here.insert(code, own(centre_names.value(code)));
            centre = *at;
        }
        QString agent = nobody;
        if (!row[4].isNull()) {
            const QString code = row[4].toString();
            auto at = agents_here.constFind(code);
            if (at == agents_here.cend()) {
                const auto found = person_names.constFind(code);
                at = agents_here.insert(code, found == person_names.cend() ? nobody : own(*found));
            }
            agent = *at;
        }
        row[8] = buyer_of(row[3]);
        row[9] = agent;
        row[10] = centre;
    }
}

// PostgreSQL: the lines of the invoices `w` selects summed per item code, in the codes' order.
QString items_sql(db::connection& c, const where_clause& w) {
    const sql_parts p{c};
    return u"SELECT sr.%1, COALESCE(SUM(sr.quantity), 0) AS quantity, COALESCE(SUM(sr.amount), 0) AS amount, "
           "COALESCE(SUM(sr.takhfif), 0) AS takhfif, COALESCE(SUM(sr.takhfif_s), 0) AS takhfif_s, NULL AS part_name "
           "FROM %2 s"_s.arg(p.q(u"part"_s), p.q(u"sale_book"_s)) +
           p.lines_join() + u" WHERE "_s + w.sql + u" GROUP BY sr.%1 ORDER BY sr.%1"_s.arg(p.q(u"part"_s));
}

// The three views with the names of the buyers, agents and centres looked up once per code
// rather than joined to every invoice (a year's invoices carried a hundred thousand copies of a
// few thousand names), and the buyers summed from the invoices read for the per-invoice view. A
// code no row holds is named as the joined statement named it: a person by two blanks (the three
// empty parts of the name joined), a centre by ''.
// SQLite, which joins by a look-up per row and groups only by sorting: the lines are stepped
// through once, for the items and for which invoices have lines. PostgreSQL: the invoices, each
// telling whether it has lines, and the items' sums in ranges of the serials at once
// (discount_ranges); within a unit of work, or where the lines' columns are of other types, the
// invoices with lines, the count of all the invoices and the items' sums in one round trip, each
// on several cores, and only when the counts differ the invoices without lines, for the buyers.
discount_result discounts_named_once(db::connection& c, int company, const where_clause& w) {
    const sql_parts p{c};
    discount_result out;
    // The per-invoice view's columns, the centre's code where the names come (8 to 10) and the
    // invoice's sales amount for the buyers (9): the rows get their names in place.
    const QString header_columns =
        db::named(c,
                  u"s.{serial}, s.{factor}, s.{date}, s.{person}, s.{person_sale}, s.sum_takhfif, s.sum_takhfif_s, "
                  u"s.sum_amount_f, s.{center}, s.sum_amount, NULL"_s);
    const QString headers_sql =
        u"SELECT "_s + header_columns + u" FROM "_s + p.q(u"sale_book"_s) + u" s WHERE "_s + w.sql;
    std::vector<QVector<QVariant>> invoices;
    db::row_set buyers;
    QSet<QString> persons, centres;
    // The buyers summed from every invoice, with lines or without, and, unless their tables were
    // read whole, the codes to be named: the invoices' buyers are among the buyers summed from
    // them; their agents and centres are few codes, each met again and again.
    auto sum_and_gather = [&](const std::vector<QVector<QVariant>>& without_lines, bool gather = true) {
        buyers = buyers_from_headers({&invoices, &without_lines});
        if (!gather) return;
        for (int i = 0; i < buyers.record_count(); ++i)
            if (!buyers.row_at(i)[0].isNull()) persons.insert(buyers.row_at(i)[0].toString());
        // A year's invoices in parts at once, each part gathering its own codes.
        std::mutex gathered;
        db::in_row_parts(qsizetype(invoices.size()), db::rows_per_part(11), [&](qsizetype from, qsizetype to) {
            QSet<QString> agents_here, centres_here;
            for (qsizetype i = from; i < to; ++i) {
                const QVector<QVariant>& row = invoices[size_t(i)];
                if (!row[4].isNull()) agents_here.insert(row[4].toString());
                if (!row[8].isNull()) centres_here.insert(row[8].toString());
            }
            const std::lock_guard<std::mutex> hold(gathered);
            persons.unite(agents_here);
            centres.unite(centres_here);
        });
    };
    // The names of the company's persons and centres by code, when their tables were read whole
    // beside the other reads.
    std::optional<std::pair<QHash<QString, QString>, QHash<QString, QString>>> read_names;
    bool named = false;  // the invoices have their names
    if (c.kind() == db::backend::sqlite) {
        std::vector<QVector<QVariant>> without_lines;
        tables_beside tables;
        out.items = discount_walk(c, company, w, header_columns, invoices, without_lines, tables, p.name(u"t"_s),
                                  p.text(u"t"_s, u"center_name"_s));
        sum_and_gather(without_lines, false);
        read_names.emplace(std::move(tables.persons), std::move(tables.centres));
    } else {
        // The lines are summed per item code and each code is named here, from the company's
        // items read beside them, rather than joining the items to the sums and grouping again.
        const QString names_sql = u"SELECT %1, %2 FROM %3 t WHERE t.%4 = ?"_s.arg(
            p.q(u"number"_s), p.text(u"t"_s, u"name"_s), p.q(u"stock_part"_s), p.q(u"company"_s));
        const std::optional<discount_ranges::shape> shape =
            c.transaction_depth() == 0 ? discount_ranges::shape_of(c) : std::nullopt;
        if (shape) {
            // The lines' sums per item code and, in the same pass over the joined lines, one row
            // per serial that has lines (its sums left out), which tells the range's invoices
            // with lines from those without: a look-up of each invoice's first line cost as much
            // as the sums.
            QStringList figures;
            for (const char* figure : {"quantity", "amount", "takhfif", "takhfif_s"})
                figures << u"CASE WHEN GROUPING(s.%2) = 0 THEN NULL ELSE CAST(COALESCE(SUM(sr.%1), 0) AS text) END"_s
                               .arg(QString::fromLatin1(figure), p.q(u"serial"_s));
            const QString sums_sql = u"SELECT sr.%1, %2, s.%3, GROUPING(s.%3) FROM %4 s"_s.arg(
                                         p.q(u"part"_s), figures.join(u", "_s), p.q(u"serial"_s), p.q(u"sale_book"_s)) +
                                     p.lines_join() + u" WHERE "_s + w.sql;
            // Beside the ranges: the items, the persons and the centres of the company, each
            // table whole (a year's invoices name most of them), and the invoices without a
            // serial, which no line joins.
            const std::vector<db::reads> lists = discount_ranges::lists(
                c, company, headers_sql, sums_sql,
                u" GROUP BY GROUPING SETS ((sr.%1), (s.%2))"_s.arg(p.q(u"part"_s), p.q(u"serial"_s)), w.values,
                {{names_sql, {company}},
                 code_rows_read(c.sql(), company, u"file_person"_s, u"serial"_s, {p.name(u"t"_s)}),
                 code_rows_read(c.sql(), company, u"center"_s, u"center_code"_s, {p.text(u"t"_s, u"center_name"_s)}),
                 {headers_sql + u" AND s.serial IS NULL"_s, w.values}});
            discount_ranges sums(*shape);
            // Each range's invoices with lines, in the order of the ranges, and the buyers summed
            // from every invoice, added up as the ranges come. The tables read whole are looked
            // up by code while the ranges are still read: every code the views name is one of
            // the invoices' (a code read twice keeps its first row).
            std::vector<std::vector<QVector<QVariant>>> with_lines(lists.size());
            buyers_part all_buyers;
            std::mutex adding;
            QHash<QString, named_item> item_names;
            // Once the names are read, each range's invoices get theirs as soon as they are read.
            std::atomic<bool> names_read = false;
            std::vector<char> range_named(lists.size(), 0);
            db::query_beside(c, lists, [&](size_t list, std::vector<db::row_set>& rows) {
                buyers_part mine;
                if (list == 0) {
                    item_names = items_by_code(rows[1]);
                    read_names.emplace();
                    for (const auto& [table, names] :
                         {std::pair{&rows[2], &read_names->first}, std::pair{&rows[3], &read_names->second}})
                        for (int i = 0; i < table->record_count(); ++i) {
                            const QVector<QVariant>& row = table->row_at(i);
                            const QString code = row[0].toString();
                            if (!names->contains(code)) names->insert(code, row[1].toString());
                        }
                    mine.add(rows[4].take_rows());
                    names_read.store(true, std::memory_order_release);
                } else {
                    std::unordered_set<qint64> serials_with_lines;
                    sums.add(rows.back(), serials_with_lines);
                    rows.back() = db::row_set();
                    std::vector<QVector<QVariant>> headers = rows[rows.size() - 2].take_rows(), without;
                    for (QVector<QVariant>& row : headers) {
                        const bool lines = !row[0].isNull() && serials_with_lines.count(row[0].toLongLong()) > 0;
                        (lines ? with_lines[list] : without).push_back(std::move(row));
                    }
                    mine.add(with_lines[list]);
                    mine.add(without);
                    if (names_read.load(std::memory_order_acquire)) {
                        name_invoices(with_lines[list].data(), with_lines[list].size(), read_names->first,
                                      read_names->second);
                        range_named[list] = 1;
                    }
                }
                const std::lock_guard<std::mutex> hold(adding);
                all_buyers.add(mine);
            });
            // The invoices in order and the buyers' view beside the items' view.
            db::in_row_parts(2, 1, [&](qsizetype from, qsizetype to) {
                for (qsizetype part = from; part < to; ++part) {
                    if (part == 0) {
                        for (size_t list = 1; list < lists.size(); ++list)
                            if (!range_named[list])
                                name_invoices(with_lines[list].data(), with_lines[list].size(), read_names->first,
                                              read_names->second);
                        size_t count = 0;
                        for (const std::vector<QVector<QVariant>>& some : with_lines) count += some.size();
                        invoices.reserve(count);
                        for (std::vector<QVector<QVariant>>& some : with_lines)
                            std::move(some.begin(), some.end(), std::back_inserter(invoices));
                        invoices = in_serial_order(std::move(invoices));
                        named = true;
                        buyers = all_buyers.rows();
                    } else if (std::optional<db::row_set> summed = sums.rows()) {
                        out.items = named_items(*summed, item_names);
                    }
                }
            });
            if (out.items.columns().isEmpty()) {
                db::row_set summed = c.query(items_sql(c, w), w.values);
                out.items = named_items(summed, item_names);
            }
        } else {
            // A year's invoices and their lines, each step with memory enough to sort or hash them
            // without spilling to disk; the items' sums, the longest read, beside the others. The
            // invoices are ordered, and when every one has lines the buyers summed, while the
            // items' sums are still read.
            bool summed = false;
            std::vector<db::row_set> read =
                db::query_beside(c,
                                 {{{headers_sql + u" AND "_s + p.has_lines(), w.values},
                                   {u"SELECT COUNT(*) FROM sale_book s WHERE "_s + w.sql, w.values},
                                   {names_sql, {company}}},
                                  {{items_sql(c, w), w.values}}},
                                 [&](size_t list, std::vector<db::row_set>& rows) {
                                     if (list != 0) return;
                                     invoices = in_serial_order(rows[0].take_rows());
                                     if (rows[1].value_at(0, 0).toLongLong() != qint64(invoices.size())) return;
                                     sum_and_gather({});
                                     summed = true;
                                 });
            out.items = named_items(read[3], read[2]);
            if (!summed) sum_and_gather(c.query(headers_sql + u" AND NOT "_s + p.has_lines(), w.values).take_rows());
        }
    }
    const QHash<QString, QString> person_names =
        read_names ? std::move(read_names->first)
                   : texts_by_code(c, company, u"file_person"_s, u"serial"_s, p.name(u"t"_s), persons);
    const QHash<QString, QString> centre_names = read_names ? std::move(read_names->second)
                                                            : texts_by_code(c, company, u"center"_s, u"center_code"_s,
                                                                            p.text(u"t"_s, u"center_name"_s), centres);
    const QString no_person = u"  "_s;
    auto name_of = [&](const QVariant& code) {
        return code.isNull() ? no_person : person_names.value(code.toString(), no_person);
    };
    // The invoices get their names in parts at once: each part only reads the names and writes
    // its own rows.
    if (!named)
        db::in_row_parts(qsizetype(invoices.size()), db::rows_per_part(11), [&](qsizetype from, qsizetype to) {
            name_invoices(invoices.data() + from, size_t(to - from), person_names, centre_names);
        });
    out.invoices =
        db::row_set({u"serial"_s, u"factor"_s, u"date"_s, u"person"_s, u"person_sale"_s, u"sum_takhfif"_s,
                     u"sum_takhfif_s"_s, u"sum_amount_f"_s, u"person_name"_s, u"person_sale_name"_s, u"center_name"_s},
                    std::move(invoices));
    std::vector<QVector<QVariant>> buyer_rows = buyers.take_rows();
    for (QVector<QVariant>& row : buyer_rows) row << name_of(row[0]);
    out.buyers = db::row_set(
        {u"person"_s, u"sum_amount"_s, u"sum_amount_f"_s, u"sum_takhfif"_s, u"sum_takhfif_s"_s, u"person_name"_s},
        std::move(buyer_rows));
    return out;
}

}  // namespace

discount_result run_sale_discounts(db::connection& c, int company, const frame_filters& f) {
    const where_clause w =
        analysis_where(c, company, f, u"s.no_sanad = 1 AND (s.batel = 0 OR s.batel IS NULL) AND s.final = 1"_s);
    return discounts_named_once(c, company, w);
}

QString column_total(const db::row_set& rows, const QString& column) {
    core::exact_total t;
    const int k = rows.column_index(column);
    for (int i = 0; k >= 0 && i < rows.record_count(); ++i) t.add(rows.row_at(i)[k]);
    return t.decimal_text();
}

}  // namespace reports
