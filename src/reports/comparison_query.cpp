#include "reports/comparison_query.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/exact_total.h"
#include "platform/db/reads_beside.h"
#include "platform/db/row_parts.h"
#include "platform/db/sliced_read.h"
#include "platform/db/streamed_row.h"
#include "reports/book_input.h"
#include "reports/line_sums.h"
#include "reports/query/grouped_read.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString stored_names[12] = {u"فروردين"_s, u"ارديبهشت"_s, u"خرداد"_s, u"تير"_s,     u"مرداد"_s, u"شهريور"_s,
                                  u"مهر"_s,     u"آّبان"_s,     u"آذر"_s,   u"دي"_s,      u"بهمن"_s,  u"اسفند"_s};

// The side's counted documents of the year (its invoices and, with `with_returns`, this year's
// returns): final, not cancelled; with `lines` their lines. The cancellation mark without
// COALESCE, which PostgreSQL cannot estimate (see the turnover).
query::grouped_read counted_documents(int company, report_side side, bool with_returns, bool lines) {
    const bool sale = side == report_side::sale;
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.kinds = {sale ? 1 : 2};
    if (with_returns) r.from.kinds.push_back(sale ? 7 : 8);
    if (lines) r.from.lines = u"sale_book_radif"_s;
    r.from.fixed = {{u"s.final = 1 AND (s.batel = 0 OR s.batel IS NULL)"_s, {}}};
    return r;
}

// The month of the dates of `alias` as a key: the two characters after the year (SUBSTR(date, 6, 2)).
query::key month_of_dates(const db::dialect& d, const QString& alias) {
    return {alias, u"date"_s, u"SUBSTR(%1.%2, 6, 2)"_s.arg(alias, d.quote(u"date"_s))};
}

// PostgreSQL: the ranges of the documents' serials a year's lines are read in per item, centre or
// buyer, each on a connection of its own (as many as the turnover by item reads at once). Each range
// reads its share of the lines by their serials and groups it on one core; read in two halves,
// each half's grouping of a quarter of a million lines on one core set the time.
constexpr int month_parts = 12;

// The month slot of a date's month digits (SUBSTR(date, 6, 2)) as QString::toInt reads them:
// 1 to 12, or 0 for anything else (no month, a blank, a month past 12).
int month_slot(std::string_view month) {
    int m = 0;
    if (month.size() == 2 && month[0] >= '0' && month[0] <= '9' && month[1] >= '0' && month[1] <= '9')
        m = (month[0] - '0') * 10 + (month[1] - '0');
    else
        m = utf8_text(month).toInt();
    return m >= 1 && m <= 12 ? m : 0;
}

// The summed lines of one key as read: its code, the name it shows (of the last of its rows),
// how many rows of the items, centres or buyers it joins (each of its lines counts once per
// row), and its figures per month slot ([0]: lines of no month, which count in the year only).
struct month_sums {
    QString code, name;
    qsizetype rows = 1;
    __int128 quantity[13] = {}, amount[13] = {};
};

// SQLite: the lines summed here per key and month while they are stepped through, the items,
// centres and buyers looked up once per key (see the turnover), each key's months side by side.
// The documents a month total counts (`header_where`, over the documents `s`) are read apart
// from their lines' own conditions (`line_where`, over the lines `sr`).
std::vector<month_sums> summed_month_lines(db::connection& c, int company, month_key key, bool sale, bool net,
                                           const QString& header_where, const db::binds& header_values,
                                           const QString& line_where, const db::binds& line_values,
                                           const QString& item_where, const db::binds& item_values) {
    const db::dialect& d = c.sql();
    const QString name = d.quote(u"name"_s);
    auto text = [](const QString& e) { return u"TRIM(COALESCE(%1, ''))"_s.arg(e); };
    const bool item_level = key == month_key::part;
    db::binds iv{company};
    iv.insert(iv.end(), item_values.begin(), item_values.end());
    const line_lookup items = read_line_lookup(
        c, u"SELECT p.number, p.%1 FROM stock_part p WHERE p.company = ? AND %2"_s.arg(name, item_where), iv);
    line_lookup named;
    QString header;
    if (key == month_key::center) {
        header = u"s.center"_s;
        named = read_line_lookup(
            c, u"SELECT cn.center_code, %1 FROM center cn WHERE cn.company = ?"_s.arg(text(u"cn.center_name"_s)),
            {company});
    }
    if (key == month_key::person) {
        header = u"s.person"_s;
        named = read_line_lookup(c,
                                 u"SELECT f.serial, TRIM(%1 || ' ' || %2 || ' ' || %3) FROM file_person f WHERE "
                                 "f.company = ?"_s.arg(text(u"f.family"_s), text(u"f."_s + name), text(u"f.laghab"_s)),
                                 {company});
    }
    struct sums {
        __int128 quantity[13] = {}, amount[13] = {};
    };
    // The year's invoices in parts at once (as many as the turnover reads them in), each part
    // summed on its own and the parts added:
    // per item, by the item's place (one probe of a flat table per line); per centre or buyer,
    // by the document's code.
    std::vector<std::unordered_map<std::string, sums>> parts(db::year_slices);
    const code_places item_places(items);
    sums_by_place<sums> dense(item_level ? db::year_slices : 0, item_places.size());
    // A line's figures added to its part's sums, `documents` times (the documents it joins): its
    // columns from `at` on are the item, the date, the quantity, the amount, the discount and the
    // document's code.
    auto add_line = [&](int part_of, const db::streamed_row& r, int at, qint64 documents) {
        if (r.is_null(at)) return;
        const int place = item_places.find(r.text(at));
        if (place < 0) return;
        // SUBSTR(date, 6, 2): the month of a date written as digits.
        const std::string_view date = r.is_null(at + 1) ? std::string_view() : r.text(at + 1);
        const int m = r.is_null(at + 1) ? 0 : month_slot(date.substr(std::min<size_t>(5, date.size()), 2));
        sums* to = nullptr;
        if (item_level) {
            to = &dense.at(part_of, place);
        } else {
            auto& mine = parts[size_t(part_of)];
            const std::string_view code = r.text(at + 5);
            auto found = mine.find(std::string(code));
            if (found == mine.end()) found = mine.try_emplace(std::string(code)).first;
            to = &found->second;
        }
        const __int128 times = __int128(item_level ? 1 : qsizetype(item_places.entry(place).second.size())) * documents;
        __int128 v = 0;
        if (r.units(at + 2, v)) to->quantity[m] += v * times;
        if (r.units(at + 3, v)) {
            __int128 cut = 0;
            if (net && r.units(at + 4, cut)) v -= cut;
            to->amount[m] += v * times;
        }
    };
    const QString columns = u"sr.part, sr.%1, sr.quantity, sr.amount, sr.sum_takhfif_row%2"_s.arg(
        d.quote(u"date"_s), header.isEmpty() ? QString() : u", "_s + header);
    const bool scanned = item_level && lines_as_stored(c, company, sale, header_where, header_values,
                                                       u"SELECT sr.serial, sr.no_sanad, "_s + columns +
                                                           u" FROM sale_book_radif sr WHERE sr.company = ? AND "
                                                           "sr.no_sanad IN (?, ?) AND "_s + line_where,
                                                       line_values, [&](int part_of, const db::streamed_row& r, qint64 documents) {
                                                           add_line(part_of, r, 2, documents);
                                                       });
    if (!scanned) {
        // What a read of the lines as they are stored summed is let go.
        dense = sums_by_place<sums>(item_level ? db::year_slices : 0, item_places.size());
        db::binds values = header_values;
        values.insert(values.end(), line_values.begin(), line_values.end());
        db::each_row_in_slices(
            c,
            u"SELECT %1 FROM sale_book s CROSS JOIN sale_book_radif sr WHERE sr.serial = s.serial AND "
            "sr.no_sanad = s.no_sanad AND sr.company = s.company AND %2 AND %3"_s.arg(columns, header_where, line_where),
            values, u"sale_book"_s, u"s.rowid"_s,
            [&](int part_of, const db::streamed_row& r) { add_line(part_of, r, 0, 1); }, db::year_slices);
    }
    for (int place = 0; item_level && place < item_places.size(); ++place) {
        sums total;
        const bool seen = dense.add_parts(place, [&total](const sums& p) {
            for (int m = 0; m < 13; ++m) {
                total.quantity[m] += p.quantity[m];
                total.amount[m] += p.amount[m];
            }
        });
        if (seen) parts[0].emplace(item_places.entry(place).first, total);
    }
    dense.clear();
    std::unordered_map<std::string, sums> by_code = std::move(parts[0]);
    for (size_t n = 1; n < parts.size(); ++n)
        for (auto& [code, t] : parts[n]) {
            auto [it, fresh] = by_code.try_emplace(code, t);
            if (fresh) continue;
            for (int m = 0; m < 13; ++m) {
                it->second.quantity[m] += t.quantity[m];
                it->second.amount[m] += t.amount[m];
            }
        }
    parts.clear();
    // In the codes' order, so that of codes that trim alike the name shown is always the same.
    std::vector<const std::pair<const std::string, sums>*> ordered;
    ordered.reserve(by_code.size());
    for (const auto& entry : by_code) ordered.push_back(&entry);
    std::sort(ordered.begin(), ordered.end(), [](const auto* x, const auto* y) { return x->first < y->first; });
    std::vector<month_sums> out;
    out.reserve(ordered.size());
    for (const auto* entry : ordered) {
        const std::string& code = entry->first;
        const std::vector<std::vector<std::string>>* rows = nullptr;
        if (item_level) {
            rows = &items.at(code);
        } else {
            // A document whose centre or buyer has no row is not counted.
            const auto found = named.find(code);
            if (found == named.end()) continue;
            rows = &found->second;
        }
        month_sums m;
        m.code = utf8_text(item_level ? std::string_view(code) : trim_blanks(code));
        m.name = utf8_text(rows->back()[0]);
        m.rows = qsizetype(rows->size());
        std::copy(std::begin(entry->second.quantity), std::end(entry->second.quantity), m.quantity);
        std::copy(std::begin(entry->second.amount), std::end(entry->second.amount), m.amount);
        out.push_back(std::move(m));
    }
    return out;
}

// The sums of a month read: the line quantity, the amount and, net of the line discount, the
// discount of each line that has an amount (a line of no amount adds no discount either, as the
// difference of the two would not). The parts of each, in that order, are the columns f0, f1, ...
struct month_figures_sql {
    std::vector<line_figure> figures;
    QString inner;  // the sums over the lines `sr`, named f0, f1, ...
};

// `parts`: the figures summed in parts where their type allows it (buyers); otherwise each as a
// decimal (items, centres), whose lines are cheaper summed whole: the server adds a year's
// quantities and amounts per item and month faster as one decimal and one wide whole number each
// than as five whole-number parts, each quantity part multiplied and cast on every line.
month_figures_sql month_line_sums(db::connection& c, bool net, bool parts) {
    // The columns' types as the schema has them now (the amount was widened to whole rials).
    QHash<QString, QString> types;
    if (parts) types = column_types(c, u"sale_book_radif"_s, {u"quantity"_s, u"amount"_s, u"sum_takhfif_row"_s});
    month_figures_sql out;
    out.figures.push_back(summed_figure(u"sr.quantity"_s, types.value(u"quantity"_s)));
    out.figures.push_back(summed_figure(u"sr.amount"_s, types.value(u"amount"_s)));
    if (net) {
        out.figures.push_back(
            summed_figure(u"(CASE WHEN sr.amount IS NULL THEN 0 ELSE COALESCE(sr.sum_takhfif_row, 0) END)"_s,
                          types.value(u"sum_takhfif_row"_s)));
    }
    // A decimal sum is read as its text: the driver hands a decimal over as a binary number,
    // which holds no more than 53 bits of its digits.
    QStringList inner;
    for (const line_figure& f : out.figures)
        for (qsizetype i = 0; i < f.sums.size(); ++i) {
            const QString name = u"f%1"_s.arg(inner.size());
            inner << (f.units[size_t(i)] == 0 ? u"CAST(%1 AS text)"_s.arg(f.sums[i]) : f.sums[i]) + u" AS "_s + name;
        }
    out.inner = inner.join(u", "_s);
    return out;
}

// The figure of the parts of `f` read from `row` from column `at` on, moving `at` past them
// (NULL, for no line, counts as 0).
core::exact_total read_figure(const line_figure& f, const QVector<QVariant>& row, int& at) {
    core::exact_total t;
    __int128 units = 0;
    for (const __int128 u : f.units) {
        const QVariant& v = row[at++];
        if (u == 0)
            t.add(v);
        else
            units += __int128(v.toLongLong()) * u;
    }
    t.add_units(units);
    return t;
}

// A code as PostgreSQL compares a char column with another text: without its blanks at the end.
QString without_trailing_blanks(const QString& code) {
    qsizetype n = code.size();
    while (n > 0 && code[n - 1] == u' ') --n;
    return n == code.size() ? code : code.left(n);
}

// The UTF-16 units of a text, as a view.
std::u16string_view units_of(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())};
}

// The text of a value read as text, without copying it (another value is converted into `spare`).
const QString& text_of(const QVariant& v, QString& spare) {
    if (v.typeId() == QMetaType::QString) return *static_cast<const QString*>(v.constData());
    spare = v.toString();
    return spare;
}

// The sums of one read per key and month (k, m, f0, f1, ...), in the order read, each with its
// code: the number of its rows' code when they were read before it (`numbered`), otherwise its
// code among the read's own codes, each hashed once per sum on the thread that read them, and
// those few thousand codes looked up among the rows' codes afterwards, once each.
struct read_sum {
    int code = -1;  // -1: none (a line of no code joins no row, nor does a code of no row)
    int month = 0;
    core::exact_total quantity, amount;
};
struct code_sums {
    bool numbered = false;
    std::vector<QString> codes;              // each code as read, in the order first read
    std::vector<std::u16string_view> units;  // its characters, those the join compares
    // The place of each code's first sum among the rows read (of each code of the rows when
    // `numbered`; -1: none read).
    std::vector<qsizetype> first;
    std::vector<read_sum> sums;
};

// The rows of the items (centres, buyers) by their code as the join compares it, each code
// numbered once all are read and found by its characters: a code read is looked up as a view of
// its text, not copied. A code of two rows counts each of its sums once per row, as the join did.
struct code_rows {
    QHash<QString, QStringList> names;  // the names of each code's rows, in the order read
    std::vector<const QString*> code;   // each code by its number
    std::vector<const QStringList*> rows;
    std::unordered_map<std::u16string_view, int> by_units;
    // With `ranked`, each code's place in the order the items' rows go: by the name of its last
    // row, then by the code, both trimmed, joined by a NUL, which no two items share, as no two
    // share a code (codes that trim alike are one item, named by one of them).
    std::vector<int> rank;

    // Numbers the codes of `names`, which is not changed afterwards.
    void number(bool ranked) {
        code.reserve(size_t(names.size()));
        rows.reserve(size_t(names.size()));
        by_units.reserve(size_t(names.size()));
        for (auto e = names.cbegin(); e != names.cend(); ++e) {
            by_units.emplace(units_of(e.key()), int(code.size()));
            code.push_back(&e.key());
            rows.push_back(&e.value());
        }
        if (!ranked) return;
        std::vector<QString> order(code.size());
        std::vector<int> by_order(code.size());
        for (size_t e = 0; e < code.size(); ++e) {
            order[e] = rows[e]->constLast().trimmed() + QChar(0) + code[e]->trimmed();
            by_order[e] = int(e);
        }
        std::sort(by_order.begin(), by_order.end(), [&](int x, int y) { return order[size_t(x)] < order[size_t(y)]; });
        rank.resize(code.size());
        for (size_t k = 0; k < by_order.size(); ++k) rank[size_t(by_order[k])] = int(k);
    }
    // The number of each code of `read` (read before the rows were numbered); -1: no row has it.
    std::vector<int> numbers_of(const code_sums& read) const {
        std::vector<int> out(read.units.size(), -1);
        for (size_t k = 0; k < read.units.size(); ++k) {
            const auto found = by_units.find(read.units[k]);
            if (found != by_units.end()) out[k] = found->second;
        }
        return out;
    }
};

// The sums of `raw`, with the numbers of `rows`' codes when they are given (numbered already).
// `trim_end`: a code compares without its blanks at the end (a char column).
code_sums sums_by_code(const db::row_set& raw, const month_figures_sql& figures, bool net, bool trim_end,
                       const code_rows* rows) {
    code_sums out;
    out.numbered = rows != nullptr;
    const qsizetype count = raw.record_count();
    out.sums.resize(size_t(count));
    auto code_units = [trim_end](const QString& code) {
        std::u16string_view units = units_of(code);
        if (trim_end)
            while (!units.empty() && units.back() == u' ') units.remove_suffix(1);
        return units;
    };
    // The figures (and the rows' numbers) on a few cores at once, which only read the rows.
    db::in_row_parts(count, db::rows_per_part(raw.columns().size()), [&](qsizetype from, qsizetype to) {
        QString spare_code, spare_month;
        for (qsizetype i = from; i < to; ++i) {
            const QVector<QVariant>& r = raw.row_at(int(i));
            if (r[0].isNull()) continue;
            read_sum& sum = out.sums[size_t(i)];
            if (rows) {
                const auto found = rows->by_units.find(code_units(text_of(r[0], spare_code)));
                if (found == rows->by_units.end()) continue;
                sum.code = found->second;
            }
            int at = 2;
            sum.quantity = read_figure(figures.figures[0], r, at);
            sum.amount = read_figure(figures.figures[1], r, at);
            if (net) sum.amount.add_units(-read_figure(figures.figures[2], r, at).units());
            sum.month = text_of(r[1], spare_month).toInt();
        }
    });
    if (rows) {
        out.first.assign(rows->code.size(), -1);
        for (qsizetype i = count - 1; i >= 0; --i)
            if (const int e = out.sums[size_t(i)].code; e >= 0) out.first[size_t(e)] = i;
        return out;
    }
    // The codes one after another: each kept once, shared with the rows (not copied), so that
    // its characters outlive them.
    std::unordered_map<std::u16string_view, int> seen;
    QString spare_code;
    for (qsizetype i = 0; i < count; ++i) {
        const QVector<QVariant>& r = raw.row_at(int(i));
        if (r[0].isNull()) continue;
        const QString& code = text_of(r[0], spare_code);
        const std::u16string_view units = code_units(code);
        const auto [found, fresh] = seen.try_emplace(units, int(out.codes.size()));
        if (fresh) {
            out.codes.push_back(code);
            out.units.push_back(units);
            out.first.push_back(i);
        }
        out.sums[size_t(i)].code = found->second;
    }
    return out;
}

}  // namespace

QString stored_month_name(int month) { return month >= 1 && month <= 12 ? stored_names[month - 1] : QString(); }

QString grid_month_name(int month) {
    if (month == 8) return u"آبان"_s;
    if (month == 1) return u"فروردين "_s;
    return stored_month_name(month);
}

month_totals scale_month_final(db::connection& c, int company, report_side side, bool with_returns) {
    // The month of a date's text ("1403/05/01"), blanks around it ignored: 1 to 12, else 0.
    auto month_of = [](QStringView m) {
        while (!m.isEmpty() && m.front() == u' ') m = m.sliced(1);
        while (!m.isEmpty() && m.back() == u' ') m.chop(1);
        int n = 0;
        for (const QChar ch : m) {
            if (ch < u'0' || ch > u'9') return 0;
            n = n * 10 + (ch.unicode() - u'0');
        }
        return m.isEmpty() || n > 12 ? 0 : n;
    };
    // Header totals and line totals in two grouped reads, so that no header total is counted
    // once per line (a document's lines count once per document they join).
    core::exact_total f[12], a[12];
    for (const bool lines : {false, true}) {
        query::grouped_read r = counted_documents(company, side, with_returns, lines);
        r.keys = {month_of_dates(c.sql(), u"s"_s)};
        r.columns = {{u"m"_s, 0, -1, false}};
        r.figures = {{u"total"_s, query::figure_kind::sum, lines ? u"sr.amount"_s : u"s.sum_amount_f"_s, {}}};
        const db::row_set read = query::run(c, r);
        for (int i = 0; i < read.record_count(); ++i) {
            const int m = month_of(read.value_at(i, 0).toString());
            if (m != 0) (lines ? a : f)[m - 1].add(read.value_at(i, 1));
        }
    }
    month_totals out;
    for (int m = 0; m < 12; ++m) {
        out.f_amount[size_t(m)] = f[m].decimal_text();
        out.amount[size_t(m)] = a[m].decimal_text();
    }
    return out;
}

db::row_set scale_month_by_item(db::connection& c, int company, const month_filters& f) {
    return scale_month_rows(c, company, f, month_key::part);
}

db::row_set scale_month_rows(db::connection& c, int company, const month_filters& f, month_key key) {
    using op = report_filter::op;
    const db::dialect& d = c.sql();
    const bool sale = f.side == report_side::sale;
    auto text = [](const QString& e) { return u"TRIM(COALESCE(%1, ''))"_s.arg(e); };
    const QString month = u"SUBSTR(sr.%1, 6, 2)"_s.arg(d.quote(u"date"_s));
    report_filter where({u"p.tabag"_s, u"p.band"_s, u"sr.part"_s, u"sr.center"_s, u"sr.projeh"_s});
    // The cancellation mark without COALESCE, which PostgreSQL cannot estimate (see the turnover).
    const QString documents =
        u"s.company = ? AND s.no_sanad IN (?, ?) AND s.final = 1 AND (s.batel = 0 OR s.batel IS NULL)"_s;
    const db::binds document_values{company, sale ? 1 : 2, sale ? 7 : 8};
    // Per item, the lines are summed per item and month first and each item is looked up once,
    // with the item's own filters; per centre or buyer each line's item is looked up.
    const bool item_level = key == month_key::part;
    // SQLite: the lines are summed here (see summed_month_lines), the items filtered on their own
    // and the documents apart from the lines' own conditions.
    const bool summed_here = c.kind() == db::backend::sqlite;
    if (!summed_here) where.add_fixed(documents, document_values);
    report_filter item_filter({u"p.tabag"_s, u"p.band"_s});
    report_filter& on_item = item_level || summed_here ? item_filter : where;
    if (!f.tabag.trimmed().isEmpty()) on_item.add(u"p.tabag"_s, op::eq, sale ? f.tabag.trimmed() : f.tabag);
    if (!f.group.trimmed().isEmpty()) on_item.add(u"p.band"_s, op::eq, sale ? f.group.trimmed() : f.group);
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) where.add(u"sr.part"_s, op::like, pattern);
    if (!f.mix.trimmed().isEmpty())
        where.add_fixed(u"sr.part IN (SELECT m.part FROM stock_part_mix m WHERE m.serial = ? AND m.company = ?)"_s,
                        {f.mix.trimmed().toLongLong(), company});
    // SQLite keeps the widened line quantity (and money) as decimal text; it is compared as a number.
    if (f.only_returns)
        where.add_fixed(u"CAST(sr.quantity AS NUMERIC) < 0"_s);
    else if (!f.with_returns)
        where.add_fixed(u"CAST(sr.quantity AS NUMERIC) > 0"_s);
    if (!f.center.trimmed().isEmpty()) where.add(u"sr.center"_s, op::eq, f.center.trimmed());
    if (!f.projeh.trimmed().isEmpty()) where.add(u"sr.projeh"_s, op::eq, f.projeh.trimmed());
    if (!f.center_group.trimmed().isEmpty())
        where.add_fixed(u"sr.center IN (SELECT g.center FROM center_collection g WHERE g.serial = ? AND g.company = ?)"_s,
                        {f.center_group.trimmed().toLongLong(), company});
    if (!f.projeh_group.trimmed().isEmpty())
        where.add_fixed(u"sr.projeh IN (SELECT g.projeh FROM projeh_collection g WHERE g.serial = ? AND g.company = ?)"_s,
                        {f.projeh_group.trimmed().toLongLong(), company});
    // One sum per key and month; the twelve months are laid side by side here.
    const QString name = d.quote(u"name"_s);
    // Per centre or buyer: the invoice's code, and the rows of the centres or buyers with the
    // names they show.
    QString code, rows_sql;
    switch (key) {
    case month_key::part:
        break;
    case month_key::center:
        code = u"s.center"_s;
        rows_sql =
            u"SELECT cn.center_code, %1 FROM center cn WHERE cn.company = ?"_s.arg(text(u"cn.center_name"_s));
        break;
    case month_key::person:
        code = u"s.person"_s;
        rows_sql = u"SELECT f.serial, TRIM(%1 || ' ' || %2 || ' ' || %3) FROM file_person f WHERE f.company = ?"_s.arg(
            text(u"f.family"_s), text(u"f."_s + name), text(u"f.laghab"_s));
        break;
    }
    // A month's two figures side by side, so that a sum added to them touches one cache line.
    struct alignas(64) month_figures {
        core::exact_total quantity, amount;
    };
    struct item {
        QString code, name;
        month_figures month[13];  // [0]: lines of no month, which count in the year only
        QString read_name;  // the name as read last, trimmed once all are read
    };
    // A year of ten thousand items gives a hundred thousand item and month sums: each is found
    // by hashing its code as read (the code is trimmed once per code, not once per sum), and
    // each figure is read once.
    std::vector<item> items;
    QHash<QString, int> by_code, by_read_code;
    // The place of a trimmed code, made when it is new.
    auto place_of_code = [&](const QString& code) {
        auto found = by_code.constFind(code);
        if (found == by_code.cend()) {
            found = by_code.insert(code, int(items.size()));
            items.emplace_back().code = code;
        }
        return *found;
    };
    auto place_of = [&](const QString& read_code) {
        auto place = by_read_code.constFind(read_code);
        if (place == by_read_code.cend()) place = by_read_code.insert(read_code, place_of_code(read_code.trimmed()));
        return *place;
    };
    auto add_at = [&](int place, int m, const core::exact_total& quantity, const core::exact_total& amount) {
        month_figures& to = items[size_t(place)].month[m >= 1 && m <= 12 ? m : 0];
        to.quantity += quantity;
        to.amount += amount;
    };
    std::vector<month_sums> sums;
    // PostgreSQL: the rows of the items, centres or buyers by code, the sums read (of each range
    // of the year's serials) and, for a range read before the rows were numbered, the number of
    // each of its codes.
    code_rows item_rows;
    std::vector<code_sums> read_ranges;
    std::vector<std::vector<int>> numbers_read;
    // Each code of the rows is placed as soon as they are read: its item (centre, buyer) made,
    // shown only when any of its codes' sums is read, and named by the rows of one of them.
    std::vector<int> entry_place;
    std::vector<int> named_entry;  // the code whose rows name each item; -1: none read
    auto place_codes = [&] {
        items.reserve(item_rows.code.size());
        by_code.reserve(qsizetype(item_rows.code.size()));
        entry_place.resize(item_rows.code.size());
        for (size_t e = 0; e < item_rows.code.size(); ++e) entry_place[e] = place_of_code(item_rows.code[e]->trimmed());
        named_entry.assign(items.size(), -1);
    };
    const month_figures_sql figures = summed_here ? month_figures_sql{} : month_line_sums(c, f.with_takhfif, key == month_key::person);
    if (summed_here) {
        sums = summed_month_lines(c, company, key, sale, f.with_takhfif, documents, document_values, where.where(d),
                                 where.values(), item_filter.where(d),
                                 item_filter.values());
    } else {
        // A year's lines summed per item code (centre, buyer code) as stored and month, and the
        // items (centres, buyers) apart: each one's name is found here once per code, not joined
        // to each of its sums. With a filter on the items only the sums of items that pass it are
        // read; per centre or buyer each line's item is joined for the items' filters.
        // The year is read in ranges of the documents' serials at once, each on a connection of
        // its own (query_beside), each range bounding the lines' serials as well as the
        // documents', so that it reads its own lines by their serial: read whole, the server
        // grouped every line of a half of the year on one core at the end of the statement (the
        // workers handed their lines on ungrouped), and each half scanned all of the year's
        // lines. A code's sums of a month in several ranges add up below as those of codes that
        // trim alike do. The first and last ranges are bound by serials beyond any stored, so
        // that every document falls in one.
        const QString ranges = u" AND s.serial > ? AND s.serial <= ? AND sr.serial > ? AND sr.serial <= ?"_s;
        QString sums_sql;
        db::binds item_values{company};
        if (item_level) {
            sums_sql = u"SELECT sr.part AS k, %1 AS m, %2 FROM sale_book s CROSS JOIN sale_book_radif sr WHERE "
                       "sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company AND %3%4 "
                       "GROUP BY sr.part, %1"_s.arg(month, figures.inner, where.where(d), ranges);
            item_values.insert(item_values.end(), item_filter.values().begin(), item_filter.values().end());
            if (!item_filter.empty()) {
                sums_sql = u"SELECT x.* FROM (%1) x WHERE EXISTS (SELECT 1 FROM stock_part p WHERE p.company = ? AND "
                           "p.number = x.k AND %2)"_s.arg(sums_sql, item_filter.where(d));
            }
            rows_sql =
                u"SELECT p.number, p.%1 FROM stock_part p WHERE p.company = ? AND %2"_s.arg(name, item_filter.where(d));
        } else {
            sums_sql = u"SELECT %1 AS k, %2 AS m, %3 FROM sale_book s CROSS JOIN sale_book_radif sr JOIN stock_part p "
                       "ON p.company = sr.company AND p.number = sr.part WHERE sr.serial = s.serial AND sr.no_sanad = "
                       "s.no_sanad AND sr.company = s.company AND %4%5 GROUP BY %1, %2"_s.arg(
                           code, month, figures.inner, where.where(d), ranges);
        }
        const auto& [span_sql, span_values] = serial_span(company, sale);
        const std::vector<qint64> bounds = serial_ranges(c.query(span_sql, span_values), month_parts);
        std::vector<db::reads> lists;
        for (size_t k = 0; k + 1 < bounds.size(); ++k) {
            db::binds v = where.values();
            v.insert(v.end(), {bounds[k], bounds[k + 1], bounds[k], bounds[k + 1]});
            if (item_level && !item_filter.empty()) v.insert(v.end(), item_values.begin(), item_values.end());
            lists.push_back({{sums_sql, std::move(v)}});
        }
        lists.front().emplace_back(rows_sql, item_values);
        // Each range's sums are turned into figures on the thread that read them, while the other
        // ranges may still be read. The first range's list reads the items (centres, buyers) too,
        // which are numbered, ordered and placed there first; a range read after that finds its
        // codes' numbers at once.
        read_ranges.resize(lists.size());
        numbers_read.resize(lists.size());
        std::atomic<bool> numbered{false};
        db::query_beside(c, lists, [&](size_t list, std::vector<db::row_set>& rows) {
            if (list == 0) {
                // The item rows by their code as the join compares it, blanks at the end dropped;
                // the centres' and buyers' codes are varying texts, compared as they are.
                for (int i = 0; i < rows[1].record_count(); ++i) {
                    const QVector<QVariant>& r = rows[1].row_at(i);
                    if (r[0].isNull()) continue;
                    const QString code = r[0].toString();
                    item_rows.names[item_level ? without_trailing_blanks(code) : code].append(r[1].toString());
                }
                rows[1] = db::row_set();
                item_rows.number(item_level);
                place_codes();
                numbered.store(true, std::memory_order_release);
            }
            const bool known = numbered.load(std::memory_order_acquire);
            read_ranges[list] =
                sums_by_code(rows[0], figures, f.with_takhfif, item_level, known ? &item_rows : nullptr);
            rows[0] = db::row_set();
        });
    }
    if (summed_here) {
        items.reserve(sums.size());
        by_code.reserve(qsizetype(sums.size()));
        by_read_code.reserve(qsizetype(sums.size()));
        for (const month_sums& r : sums) {
            const int place = place_of(r.code);
            item& to = items[size_t(place)];
            to.read_name = r.name;
            for (int m = 0; m < 13; ++m)
                for (qsizetype n = 0; n < r.rows; ++n) {
                    to.month[m].quantity.add_units(r.quantity[m]);
                    to.month[m].amount.add_units(r.amount[m]);
                }
        }
        sums = {};
    } else {
        // The sums were turned into figures as they were read, each with the number of its rows'
        // code, or with its code among those of its range (sums_by_code), which is looked up
        // among the rows' codes here (none: no row has the code, and its sums are left out),
        // once per code read, not once per sum; the sums are added to their places on a few
        // threads. (One after another, the year's hundred thousand sums were looked up and added
        // on one core.)
        for (size_t h = 0; h < read_ranges.size(); ++h)
            if (!read_ranges[h].numbered) numbers_read[h] = item_rows.numbers_of(read_ranges[h]);
        const std::vector<const QString*>& entry_code = item_rows.code;
        const std::vector<const QStringList*>& entry_names = item_rows.rows;
        // The number of the rows' code of a sum of range `h`; -1: none.
        auto number_of = [&](size_t h, const read_sum& sum) {
            if (sum.code < 0 || read_ranges[h].numbered) return sum.code;
            return numbers_read[h][size_t(sum.code)];
        };
        // Each code's rows name their item with the last of their names; of an item's codes
        // that trim alike, the one whose first sum is read last names it (the ranges read one
        // after the other, in the order of their serials). Only the items of codes read are
        // shown.
        std::vector<qsizetype> first_read(entry_code.size(), -1);
        qsizetype before = 0;
        for (size_t h = 0; h < read_ranges.size(); ++h) {
            const code_sums& range = read_ranges[h];
            for (size_t k = 0; k < range.first.size(); ++k) {
                const int e = range.numbered ? int(k) : numbers_read[h][k];
                if (e < 0 || range.first[k] < 0) continue;
                const qsizetype at = before + range.first[k];
                if (first_read[size_t(e)] < 0 || at < first_read[size_t(e)]) first_read[size_t(e)] = at;
            }
            before += qsizetype(range.sums.size());
        }
        std::vector<qsizetype> named_by(items.size(), -1);
        for (size_t e = 0; e < entry_code.size(); ++e) {
            if (first_read[e] < 0) continue;
            const int place = entry_place[e];
            if (first_read[e] > named_by[size_t(place)]) {
                named_by[size_t(place)] = first_read[e];
                named_entry[size_t(place)] = int(e);
                items[size_t(place)].read_name = entry_names[e]->constLast();
            }
        }
        // A code of two rows counts each of its sums once per row, as the join did. The sums
        // are added on a few threads, each adding those of places of its own.
        constexpr int shares = 8;
        db::in_row_parts(shares, 1, [&](qsizetype from, qsizetype to) {
            for (size_t h = 0; h < read_ranges.size(); ++h)
                for (const read_sum& sum : read_ranges[h].sums) {
                    const int e = number_of(h, sum);
                    if (e < 0) continue;
                    const int place = entry_place[size_t(e)];
                    if (place % shares < from || place % shares >= to) continue;
                    for (qsizetype n = 0; n < entry_names[size_t(e)]->size(); ++n)
                        add_at(place, sum.month, sum.quantity, sum.amount);
                }
        });
        read_ranges = {};
    }
    // Centres and buyers by code; items by name, then code: by the name and the code joined by a
    // NUL, which no two items share, as no two share a code. (The items are large: their places
    // are sorted, not the items.) On PostgreSQL the item rows were ranked so as they were read:
    // each item goes by the rank of the code that names it, whose name and trimmed code are the
    // item's.
    const bool by_name = key == month_key::part;
    const bool by_rank = by_name && !summed_here;
    std::vector<int> by_place;
    by_place.reserve(items.size());
    std::vector<QString> order(by_name && !by_rank ? items.size() : 0);
    for (size_t k = 0; k < items.size(); ++k) {
        if (!named_entry.empty() && named_entry[k] < 0) continue;  // no sum of its codes read
        by_place.push_back(int(k));
        items[k].name = items[k].read_name.trimmed();
        if (by_name && !by_rank) order[k] = items[k].name + QChar(0) + items[k].code;
    }
    if (by_rank)
        std::sort(by_place.begin(), by_place.end(), [&](int x, int y) {
            return item_rows.rank[size_t(named_entry[size_t(x)])] < item_rows.rank[size_t(named_entry[size_t(y)])];
        });
    else if (by_name)
        std::sort(by_place.begin(), by_place.end(), [&](int x, int y) { return order[size_t(x)] < order[size_t(y)]; });
    else
        std::sort(by_place.begin(), by_place.end(),
                  [&](int x, int y) { return items[size_t(x)].code < items[size_t(y)].code; });
    QStringList columns;
    if (key == month_key::person) {
        // The buyers' amounts alone.
        for (int m = 1; m <= 12; ++m) columns << u"month%1"_s.arg(m);
        columns << u"sum_end"_s << u"person"_s << u"person_name"_s;
    } else {
        for (int m = 1; m <= 12; ++m) columns << u"month%1"_s.arg(m);
        columns << u"sum_end"_s;
        for (int m = 1; m <= 12; ++m) columns << u"month%1_1"_s.arg(m);
        columns << u"sum_end_1"_s;
        columns << (key == month_key::part ? QStringList{u"part"_s, u"name"_s} : QStringList{u"center"_s, u"center_name"_s});
    }
    const QString zero = u"0"_s;
    auto shown = [&](const core::exact_total& t) { return t.is_zero() ? zero : absolute_text(t.decimal_text()); };
    // Ten thousand items of twenty-six figures: their rows are written on a few cores at once.
    std::vector<QVector<QVariant>> rows(by_place.size());
    db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(columns.size()), [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            const item& it = items[size_t(by_place[size_t(k)])];
            month_figures year = it.month[0];
            for (int m = 1; m <= 12; ++m) {
                year.quantity += it.month[m].quantity;
                year.amount += it.month[m].amount;
            }
            QVector<QVariant> row;
            row.reserve(columns.size());
            if (key != month_key::person) {
                for (int m = 1; m <= 12; ++m) row << shown(it.month[m].quantity);
                row << shown(year.quantity);
            }
            for (int m = 1; m <= 12; ++m) row << shown(it.month[m].amount);
            row << shown(year.amount) << it.code << it.name;
            rows[size_t(k)] = std::move(row);
        }
    });
    return db::row_set(columns, std::move(rows));
}

const std::vector<buyer_attribute>& buyer_attributes() {
    static const std::vector<buyer_attribute> list = {
        {u"استان"_s, u"ostan"_s},    {u"شهر"_s, u"city"_s},       {u"ناحيه"_s, u"nahiyeh"_s},
        {u"منطقه"_s, u"mantageh"_s}, {u"طبقه بندي"_s, u"tabag"_s}, {u"نوع فعاليت"_s, u"faliat"_s},
        {u"بخش"_s, u"bakhsh"_s},     {u"ارتباط"_s, u"artabat"_s}, {u"شغل"_s, u"shoghol"_s}};
    return list;
}

namespace {

// The buyer column of an attribute entry; a text outside the list is refused.
QString attribute_column(const QString& caption) {
    for (const buyer_attribute& a : buyer_attributes())
        if (a.caption == caption.trimmed()) return a.column;
    throw std::invalid_argument("unknown buyer attribute");
}

// The counted documents of a period.
const QString period_documents =
    u"s.company = ? AND s.no_sanad IN (1, 7) AND s.final = 1 AND (s.batel = 0 OR s.batel IS NULL) AND s.%1 >= ? AND "
    "s.%1 <= ?"_s;

db::row_set exact_columns(const db::row_set& raw, const QStringList& figures) {
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(raw.record_count()));
    for (int i = 0; i < raw.record_count(); ++i) {
        QVector<QVariant> row = raw.row_at(i);
        for (int j = 0; j < row.size(); ++j) {
            if (figures.contains(raw.columns()[j])) {
                core::exact_total t;
                t.add(row[j]);
                row[j] = t.decimal_text();
            } else {
                row[j] = row[j].toString().trimmed();
            }
        }
        rows.push_back(std::move(row));
    }
    return db::row_set(raw.columns(), std::move(rows));
}

}  // namespace

db::row_set scale_by_attribute(db::connection& c, int company, const QString& from, const QString& to,
                               const QString& caption, bool with_returns) {
    const db::dialect& d = c.sql();
    const QString column = u"TRIM(COALESCE(f.%1, ''))"_s.arg(d.quote(attribute_column(caption)));
    const QString where = period_documents.arg(d.quote(u"date"_s)) + (with_returns ? QString() : u" AND s.sum_amount > 0"_s);
    const db::row_set raw = c.query(
        u"SELECT SUM(s.sum_amount) AS sum_amount, SUM(s.sum_amount_f) AS sum_amount_f, %1 AS city "
        "FROM sale_book s JOIN file_person f ON f.company = s.company AND f.serial = s.person "
        "WHERE %2 AND %1 <> '' GROUP BY %1 ORDER BY %1"_s.arg(column, where),
        {company, from, to});
    return exact_columns(raw, {u"sum_amount"_s, u"sum_amount_f"_s});
}

db::row_set scale_attribute_items(db::connection& c, int company, const QString& from, const QString& to,
                                  const QString& caption, const QString& value, bool with_returns) {
    const db::dialect& d = c.sql();
    const QString column = u"TRIM(COALESCE(f.%1, ''))"_s.arg(d.quote(attribute_column(caption)));
    const QString where = period_documents.arg(d.quote(u"date"_s)) + u" AND %1 = ?"_s.arg(column) +
                          (with_returns ? QString() : u" AND CAST(sr.quantity AS NUMERIC) > 0"_s);
    const QString name = d.quote(u"name"_s);
    const db::row_set raw = c.query(
        u"SELECT SUM(sr.quantity) AS quantity, SUM(sr.amount) AS amount, SUM(COALESCE(sr.sum_takhfif_row, 0)) AS "
        "takhfif, sr.part AS part, p.%1 AS part_name, p.unit AS unit "
        "FROM sale_book s CROSS JOIN sale_book_radif sr JOIN stock_part p ON p.company = sr.company AND "
        "p.number = sr.part JOIN file_person f ON f.company = s.company AND f.serial = s.person "
        "WHERE sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company AND %2 "
        "GROUP BY sr.part, p.%1, p.unit ORDER BY sr.part"_s.arg(name, where),
        {company, from, to, value.trimmed()});
    const db::row_set exact = exact_columns(raw, {u"quantity"_s, u"amount"_s, u"takhfif"_s});
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < exact.record_count(); ++i) {
        const QString quantity = exact.value_at(i, u"quantity"_s).toString();
        if (quantity == u"0"_s) continue;
        const QString amount = exact.value_at(i, u"amount"_s).toString();
        const QString fee = decimal_ratio(amount, quantity, 2);
        rows.push_back({quantity, amount, fee.isEmpty() ? u"0"_s : fee,
                        absolute_text(exact.value_at(i, u"takhfif"_s).toString()), exact.value_at(i, u"part"_s),
                        exact.value_at(i, u"part_name"_s), exact.value_at(i, u"unit"_s)});
    }
    return db::row_set({u"quantity"_s, u"amount"_s, u"fee"_s, u"takhfif"_s, u"part"_s, u"part_name"_s, u"unit"_s},
                       std::move(rows));
}

db::row_set scale_by_center(db::connection& c, int company, const QString& from, const QString& to,
                            bool with_returns) {
    const db::dialect& d = c.sql();
    const QString where = period_documents.arg(d.quote(u"date"_s)) + (with_returns ? QString() : u" AND s.sum_amount > 0"_s);
    const db::row_set raw = c.query(
        u"SELECT SUM(s.sum_amount) AS sum_amount, SUM(s.sum_amount_f) AS sum_amount_f, TRIM(s.center) AS center, "
        "TRIM(COALESCE(cn.center_name, '')) AS center_name FROM sale_book s JOIN center cn ON cn.company = s.company "
        "AND cn.center_code = s.center WHERE %1 GROUP BY TRIM(s.center), TRIM(COALESCE(cn.center_name, '')) "
        "ORDER BY TRIM(s.center)"_s.arg(where),
        {company, from, to});
    return exact_columns(raw, {u"sum_amount"_s, u"sum_amount_f"_s});
}

QStringList distinct_years(const QStringList& years) {
    std::set<int> seen;
    for (const QString& y : years) {
        const QString t = y.trimmed();
        bool ok = false;
        const int v = t.toInt(&ok);
        if (ok && v > 0 && v < 10000) seen.insert(v);
    }
    QStringList out;
    for (int y : seen) out << QString::number(y).rightJustified(4, u'0');
    return out;
}

QString years_not_read_text(const QStringList& failed) {
    return u"اطلاعات سال مالي %1 خوانده نشد؛ گزارش بدون آن تهيه شد"_s.arg(failed.join(u"، "_s));
}

std::unique_ptr<db::connection> open_year_read_only(const db::connection_params& server, int year) {
    db::connection_params p = server.for_year(year);
    p.create_if_missing = false;
    std::unique_ptr<db::connection> c = db::connection::open(p);
    // Nothing of a run writes, and nothing may: the other year stays as its users left it.
    if (p.kind == db::backend::sqlite)
        c->exec(u"PRAGMA query_only = ON"_s);
    else
        c->exec(u"SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"_s);
    return c;
}

year_comparison compare_years(db::connection& own, int own_year, const db::connection_params& server,
                              const QStringList& years, int company, report_side side, bool with_returns) {
    year_comparison out;
    // Rows keyed by month, then year.
    std::map<std::pair<int, int>, QVector<QVariant>> rows;
    for (const QString& text : distinct_years(years)) {
        const int year = text.toInt();
        month_totals t;
        try {
            if (year == own_year) {
                t = scale_month_final(own, company, side, with_returns);
            } else {
                std::unique_ptr<db::connection> other = open_year_read_only(server, year);
                t = scale_month_final(*other, company, side, with_returns);
            }
        } catch (const db::db_error&) {
            out.failed << text;
            continue;
        }
        for (int m = 1; m <= 12; ++m)
            rows[{m, year}] = {t.f_amount[size_t(m - 1)], t.amount[size_t(m - 1)], m, stored_month_name(m), text};
    }
    std::vector<QVector<QVariant>> ordered;
    for (auto& [key, row] : rows) ordered.push_back(std::move(row));
    out.rows = db::row_set({u"f_amount"_s, u"amount"_s, u"month"_s, u"month_name"_s, u"year"_s}, std::move(ordered));
    if (!out.failed.isEmpty())
        out.message = years_not_read_text(out.failed);
    return out;
}

}  // namespace reports
