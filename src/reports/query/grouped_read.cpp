#include "reports/query/grouped_read.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <bit>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/driver_values.h"
#include "platform/db/long_read.h"
#include "platform/db/parallel_read.h"
#include "platform/db/pg_rows.h"
#include "platform/db/reads_beside.h"
#include "platform/db/row_parts.h"
#include "platform/db/sliced_read.h"
#include "platform/db/streamed_row.h"
#include "reports/line_sums.h"

using namespace Qt::StringLiterals;

namespace reports::query {

namespace {

// The ranges of serials a read in ranges is cut into (PostgreSQL): each on a connection of its
// own that asks for no parallel workers. As one statement a year's lines waited for the server's
// parallel workers, which other sessions may hold, and every worker's sums per code went through
// one core at the end.
constexpr int serial_parts = 12;

using text = std::optional<std::string>;

// A figure of one group as it is added up: a sum or greatest value in millionths (`any`: a value
// was met), a count.
struct tally {
    __int128 units = 0;
    bool any = false;
    qint64 count = 0;
    std::string greatest;  // a greatest text
};

void add_to(tally& t, const tally& o, figure_kind kind) {
    switch (kind) {
        case figure_kind::sum:
            t.units += o.units;
            t.any = t.any || o.any;
            break;
        case figure_kind::count:
            t.count += o.count;
            break;
        case figure_kind::max:
            if (o.any && (!t.any || o.units > t.units)) t.units = o.units;
            t.any = t.any || o.any;
            break;
        case figure_kind::greatest_text:
            if (o.any && (!t.any || o.greatest > t.greatest)) t.greatest = o.greatest;
            t.any = t.any || o.any;
            break;
    }
}

// One group of the first grouping (per key): the keys as read, the keys as the back-end compares
// them, and the figures.
struct first_group {
    std::vector<text> keys, compared;  // compared: none where it is the keys
    std::vector<tally> figures;
    std::optional<qint64> counted_document;  // in slices: the row of the latest document counted
};

// One row of the result, as it is grouped and ordered.
struct result_group {
    std::vector<text> shown, compared;
    std::vector<tally> figures;
};

// How the back-end compares the values of a column: as stored, or without the blanks at its end
// (PostgreSQL's fixed-width texts).
text compared_as(const text& v, bool blank_padded) {
    if (!v || !blank_padded) return v;
    std::string_view t(*v);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return std::string(t);
}

// A text appended to a hash key, NULL apart from every text.
void pack_into(std::string& out, std::optional<std::string_view> v) {
    if (!v) {
        out.push_back('\0');
        return;
    }
    out.push_back('\1');
    const quint32 n = quint32(v->size());
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
    out.append(*v);
}

QString column_of(const db::dialect& d, const key& k) {
    return k.expression.isEmpty() ? k.alias + u'.' + d.quote(k.column) : u"(%1)"_s.arg(k.expression);
}

// The figure's value with what is taken off it.
QString net_value(const figure& f) {
    QString v = u"(%1)"_s.arg(f.sql);
    if (f.less.isEmpty()) return v;
    for (const QString& l : f.less) v += u" - COALESCE((%1), 0)"_s.arg(l);
    return u"(%1)"_s.arg(v);
}

bool bucketed(const figure& f) { return !f.buckets.empty() && f.lookup < 0; }

// The figure's value over the rows it counts (of its buckets only where `with_bucket`), its
// values appended to `values` in the order of their marks.
QString value_of(const grouped_read& r, const figure& f, bool with_bucket, db::binds& values) {
    QStringList when;
    if (!f.when.sql.isEmpty()) {
        when << u"(%1)"_s.arg(f.when.sql);
        values.insert(values.end(), f.when.values.begin(), f.when.values.end());
    }
    if (with_bucket && bucketed(f)) {
        QStringList in;
        for (const int b : f.buckets) in << QString::number(b);
        when << u"(%1) IN (%2)"_s.arg(r.bucket.sql, in.join(u", "_s));
        values.insert(values.end(), r.bucket.values.begin(), r.bucket.values.end());
    }
    const QString v = net_value(f);
    return when.isEmpty() ? v : u"CASE WHEN %1 THEN %2 END"_s.arg(when.join(u" AND "_s), v);
}

bool any_bucketed(const grouped_read& r) { return std::any_of(r.figures.begin(), r.figures.end(), bucketed); }

// Whether the read groups its rows per document first (a figure of the documents themselves, over
// their lines).
bool per_document(const grouped_read& r) {
    return !r.from.lines.isEmpty() &&
           std::any_of(r.figures.begin(), r.figures.end(), [](const figure& f) { return f.per_document; });
}

// The inner grouping of a read per document (see per_document()): the keys (k0..), each figure of
// a document's rows (f0..; a document's own figure once) grouped by the keys and the document's
// row, then per key. `keys_sql`, `figures_sql`: each key and figure of that inner read (the
// figures named `names`); `where` the source's FROM and WHERE. The result's columns: the keys
// (k0..), then each figure as `outer` (the aggregate per key, such as SUM(%1)) over it.
QString per_document_read(const db::dialect& d, const QStringList& keys_sql, const QStringList& figures_sql,
                          const QStringList& names, const QString& where, const QStringList& outer) {
    QStringList inner, group, select, regroup;
    for (qsizetype k = 0; k < keys_sql.size(); ++k) {
        inner << u"%1 AS k%2"_s.arg(keys_sql[k]).arg(k);
        group << keys_sql[k];
        select << u"y.k%1 AS k%1"_s.arg(k);
        regroup << u"y.k%1"_s.arg(k);
    }
    for (qsizetype f = 0; f < figures_sql.size(); ++f) {
        inner << u"%1 AS %2"_s.arg(figures_sql[f], names[f]);
        select << outer[f].arg(u"y."_s + names[f]) + u" AS "_s + names[f];
    }
    group << d.row_locator(u"s"_s);
    return u"SELECT %1 FROM (SELECT %2 %3 GROUP BY %4) y GROUP BY %5"_s.arg(
        select.join(u", "_s), inner.join(u", "_s), where, group.join(u", "_s), regroup.join(u", "_s));
}

// A column of the documents or their lines written as alias.column, quoted.
std::pair<QString, QString> alias_and_column(const QString& value) {
    const qsizetype dot = value.indexOf(u'.');
    return {value.left(dot), value.mid(dot + 1)};
}

QString source_column(const db::dialect& d, const QString& value) {
    const auto [alias, column] = alias_and_column(value);
    return alias + u'.' + d.quote(column);
}

bool in_buckets(const figure& f, qint64 bucket) {
    return std::find(f.buckets.begin(), f.buckets.end(), int(bucket)) != f.buckets.end();
}

// The FROM and WHERE of the source: the documents, their lines and the joined tables, and the
// conditions, their values appended to `values` in the order of their marks. `sliced`: the lines
// crossed with the documents (SQLite then steps through the documents first, as their slices
// need), else joined.
// The least and the greatest value of `value` (a column of `s`, alias.column) among the
// documents of the source's company and kinds whose serials lie in `range`, as a table of one
// row (least_value, greatest_value) to be joined as `alias`; its values appended to `values`.
QString documents_bound(const db::dialect& d, const source& s, const QString& value,
                        const std::pair<qint64, qint64>& range, const QString& alias, db::binds& values) {
    QStringList kinds;
    values.push_back(s.company);
    for (const int k : s.kinds) {
        kinds << u"?"_s;
        values.push_back(k);
    }
    values.push_back(range.first);
    values.push_back(range.second);
    const QString column = source_column(d, value);
    return u"(SELECT MIN(%1) AS least_value, MAX(%1) AS greatest_value FROM %2 s WHERE s.company = ?%3 AND "
           "s.serial > ? AND s.serial <= ?) %4"_s.arg(
               column, d.quote(s.documents),
               kinds.isEmpty() ? QString() : u" AND s.no_sanad IN (%1)"_s.arg(kinds.join(u", "_s)), alias);
}

// The join of the paired lines' documents (paired_lines::documents) by `company` and `number`,
// with `bound` at its {range}.
QString paired_documents(const paired_lines& pl, const QString& company, const QString& number, const QString& bound) {
    return QString(pl.documents.sql)
        .replace(u"{company}"_s, company)
        .replace(u"{number}"_s, number)
        .replace(u"{range}"_s, bound);
}

// `range`, where given: the serials a read in ranges reads (above the first, up to the second),
// which bound the joins that ask for it (bound_filter::range_column, range_of).
// `paired`: the paired lines joined (the ranges read them apart).
QString from_where(const db::dialect& d, const source& s, bool sliced, db::binds& values,
                   const std::pair<qint64, qint64>* range = nullptr, bool paired = true) {
    QString out = u"FROM %1 s"_s.arg(d.quote(s.documents));
    // The bounds of the joins by a column of the documents, each read once as a table of one row
    // crossed with the documents (a read in ranges).
    const bool bounded_by_documents = range != nullptr;
    for (size_t n = 0; bounded_by_documents && n < s.joins.size(); ++n)
        if (!s.joins[n].range_of.isEmpty())
            out += u" CROSS JOIN "_s + documents_bound(d, s, s.joins[n].range_of, *range, u"jb%1"_s.arg(n), values);
    if (!s.lines.isEmpty())
        out += u" %1 %2 sr ON sr.company = s.company AND sr.serial = s.serial AND sr.no_sanad = s.no_sanad"_s.arg(
            sliced ? u"CROSS JOIN"_s : u"JOIN"_s, d.quote(s.lines));
    for (size_t n = 0; n < s.joins.size(); ++n) {
        const bound_filter& j = s.joins[n];
        values.insert(values.end(), j.values.begin(), j.values.end());
        if (!j.range_of.isEmpty()) {
            const QString bound = u"jb%1"_s.arg(n);
            out += u' ' + QString(j.sql).replace(u"{range}"_s,
                                                 bounded_by_documents
                                                     ? u" AND %1 >= %2.least_value AND %1 <= %2.greatest_value"_s.arg(
                                                           j.range_column, bound)
                                                     : QString());
            continue;
        }
        if (j.range_column.isEmpty()) {
            out += u' ' + j.sql;
            continue;
        }
        QString bounded = j.sql;
        bounded.replace(u"{range}"_s, range ? u" AND %1 > ? AND %1 <= ?"_s.arg(j.range_column) : QString());
        out += u' ' + bounded;
        if (range) values.insert(values.end(), {range->first, range->second});
    }
    if (paired && !s.paired.table.isEmpty()) {
        if (!s.paired.documents.sql.isEmpty()) {
            out += u' ' + paired_documents(s.paired, u"s.company"_s, source_column(d, s.paired.on.front().first), {});
            values.insert(values.end(), s.paired.documents.values.begin(), s.paired.documents.values.end());
        }
        QStringList on{u"p.company = s.company"_s};
        for (const auto& [value, column] : s.paired.on)
            on << u"p.%1 = %2"_s.arg(d.quote(column), source_column(d, value));
        if (!s.paired.filter.sql.isEmpty()) {
            on << u"(%1)"_s.arg(s.paired.filter.sql);
            values.insert(values.end(), s.paired.filter.values.begin(), s.paired.filter.values.end());
        }
        out += u" JOIN %1 p ON %2"_s.arg(d.quote(s.paired.table), on.join(u" AND "_s));
    }
    QStringList parts;
    parts << u"s.company = ?"_s;
    values.push_back(s.company);
    if (!s.kinds.empty()) {
        QStringList marks;
        for (const int k : s.kinds) {
            marks << u"?"_s;
            values.push_back(k);
        }
        parts << u"s.no_sanad IN (%1)"_s.arg(marks.join(u", "_s));
    }
    const QString date = s.date_alias + u'.' + d.quote(s.date_column);
    if (!s.from.isEmpty()) {
        parts << date + u" >= ?"_s;
        values.push_back(s.from);
    }
    if (!s.to.isEmpty()) {
        parts << date + u" <= ?"_s;
        values.push_back(s.to);
    }
    for (const bound_filter& f : s.fixed) {
        if (f.sql.isEmpty()) continue;
        parts << u"(%1)"_s.arg(f.sql);
        values.insert(values.end(), f.values.begin(), f.values.end());
    }
    return out + u" WHERE "_s + parts.join(u" AND "_s);
}

bool has_lookup(const grouped_read& r) { return !r.lookup.table.isEmpty(); }

// Whether a group's figures of its documents count once in each result row however many of its
// look-up rows the row shows alike (they are one set of documents): a read per document with a
// look-up, not spread.
bool documents_once_per_row(const grouped_read& r) { return per_document(r) && has_lookup(r) && r.across.key < 0; }

// The back-end's NULL: SQLite orders it below every value, PostgreSQL above.
int null_order(bool a_null, bool b_null, bool null_above) {
    if (a_null == b_null) return 0;
    return (a_null == null_above) ? 1 : -1;
}

int compare_texts(const text& a, const text& b, bool null_above) {
    if (!a || !b) return null_order(!a, !b, null_above);
    const int c = a->compare(*b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int compare_figures(const tally& a, const tally& b, figure_kind kind, bool null_above) {
    if (kind == figure_kind::count) return a.count < b.count ? -1 : a.count > b.count ? 1 : 0;
    if (!a.any || !b.any) return null_order(!a.any, !b.any, null_above);
    if (kind == figure_kind::greatest_text) return a.greatest < b.greatest ? -1 : a.greatest > b.greatest ? 1 : 0;
    return a.units < b.units ? -1 : a.units > b.units ? 1 : 0;
}

QVariant figure_value(const tally& t, figure_kind kind) {
    if (kind == figure_kind::count) return QVariant(qlonglong(t.count));
    if (!t.any) return QVariant();
    if (kind == figure_kind::greatest_text) return utf8_text(t.greatest);
    core::exact_total e;
    e.add_units(t.units);
    return e.decimal_text();
}

// The figures the ways other than the statement add up themselves: a greatest text only of the
// look-up's columns (a line's own text may be stored as a number).
bool figures_fit(const grouped_read& r) {
    return std::none_of(r.figures.begin(), r.figures.end(), [](const figure& f) {
        return f.kind == figure_kind::greatest_text && f.lookup < 0;
    });
}

// How many columns each figure has: one, or one per value of the spread and one for the others.
size_t slots_of(const grouped_read& r) { return r.across.key < 0 ? 1 : size_t(r.across.values.size()) + 1; }

// The slot of a group among the spread's values (`values`, as bytes; the last slot: any other
// value, NULL among them).
size_t slot_of(const grouped_read& r, const std::vector<std::string>& values, const std::vector<text>& compared) {
    if (r.across.key < 0) return 0;
    const text& v = compared[size_t(r.across.key)];
    if (v)
        for (size_t i = 0; i < values.size(); ++i)
            if (*v == values[i]) return i;
    return values.size();
}

QStringList result_columns(const grouped_read& r) {
    QStringList out;
    for (const shown& s : r.columns) out << s.name;
    for (const figure& f : r.figures) {
        if (r.across.key < 0) {
            out << f.name;
            continue;
        }
        for (qsizetype i = 1; i <= r.across.values.size(); ++i) out << f.name + u'_' + QString::number(i);
        out << f.name + u"_0"_s;
    }
    return out;
}

void step_rows(const grouped_read& r, std::vector<QVector<QVariant>>& rows) {
    if (!r.step) return;
    db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(qsizetype(r.columns.size() + r.figures.size() * slots_of(r))),
                     [&](qsizetype from, qsizetype to) {
                         for (qsizetype i = from; i < to; ++i) r.step(rows[size_t(i)]);
                     });
}

// A sum, or greatest value, the server wrote as text, in millionths: false where it is not a
// plain decimal of at most six places (which would not add up exactly here).
bool exact_units(const QString& t, __int128& out) {
    const qsizetype point = t.indexOf(u'.');
    if (point >= 0) {
        qsizetype end = t.size();
        while (end > point + 1 && t[end - 1] == u'0') --end;
        if (end - point - 1 > core::exact_total::scale) return false;
    }
    for (const QChar ch : t)
        if (!(ch.isDigit() || ch == u'.' || ch == u'-')) return false;
    core::exact_total e;
    if (!e.add_text(t) || e.overflowed()) return false;
    out = e.units();
    return true;
}

// A shown number as its exact decimal text, whatever scale it was stored or sent with (a factor
// of two places reads 12.00 on one way, 12 on another); a value that is not a plain decimal as it
// reads.
QString number_text(const QString& t) {
    __int128 u = 0;
    if (!exact_units(t, u)) return t;
    core::exact_total e;
    e.add_units(u);
    return e.decimal_text();
}

// The look-up's rows by their code as the back-end compares it: each row's columns.
using lookup_rows = std::unordered_map<std::string, std::vector<std::vector<text>>>;

// The second grouping, the order and the limit, made of the first grouping's groups: what the
// statement does after its inner read, as the back-end orders (`null_above`) and compares.
// `none`: an outer look-up's row of none.
using first_groups = std::unordered_map<std::string, first_group>;

// The groups of the first grouping, in parts of their own (no group in two).
using group_parts = std::vector<first_groups>;

// Runs `work` on each of `count` parts at once.
void each_part_at_once(size_t count, const std::function<void(size_t)>& work) {
    db::in_row_parts(qsizetype(count), 1, [&](qsizetype from, qsizetype to) {
        for (qsizetype p = from; p < to; ++p) work(size_t(p));
    });
}

// Sorts `items` by `less`: in parts at once, then merged, for a large result.
template <typename T, typename Less>
void sort_at_once(std::vector<T>& items, Less less) {
    constexpr size_t alone = 20000;  // fewer are sorted on the caller's thread
    if (items.size() < alone) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<qsizetype> ends;
    std::mutex noting;
    db::in_row_parts(qsizetype(items.size()), qsizetype(alone / 2), [&](qsizetype from, qsizetype to) {
        std::sort(items.begin() + from, items.begin() + to, less);
        const std::lock_guard<std::mutex> hold(noting);
        ends.push_back(to);
    });
    std::sort(ends.begin(), ends.end());
    // Each sorted run merged with the ones before it.
    for (size_t k = 1; k < ends.size(); ++k)
        std::inplace_merge(items.begin(), items.begin() + ends[k - 1], items.begin() + ends[k], less);
}

std::optional<db::row_set> finish(const grouped_read& r, group_parts& groups, const lookup_rows* lookup,
                                  const std::vector<text>& none, bool null_above, const std::vector<bool>& key_padded) {
    const size_t nf = r.figures.size(), per_figure = slots_of(r), width = nf * per_figure;
    const bool once_per_row = documents_once_per_row(r);
    std::vector<std::string> spread_values;
    for (const QString& v : r.across.values) spread_values.push_back(v.toStdString());
    size_t count = 0;
    for (const first_groups& part : groups) count += part.size();
    std::unordered_map<std::string, size_t> at;
    at.reserve(count);
    std::string packed_key;
    std::vector<result_group> out;
    out.reserve(count);
    static const std::vector<std::vector<text>> no_lookup{{}};
    const std::vector<std::vector<text>> no_row{none};
    static const text empty = std::string();
    // A key as shown: its NULL as the empty text where it is shown so.
    auto key_of = [&](const first_group& g, const shown& s) -> const text& {
        const text& k = g.keys[size_t(s.key)];
        return !k && s.empty_null ? empty : k;
    };
    // Whether every key is shown once as it is grouped: the rows of two groups then differ, and
    // only the look-up rows of one group may make the same row. `padded`: a row's columns are
    // compared otherwise than shown (a key of fixed width).
    std::vector<int> shown_times(r.keys.size(), 0);
    bool plain = true, padded = false;
    for (const shown& s : r.columns) {
        if (s.lookup >= 0) continue;
        ++shown_times[size_t(s.key)];
        plain = plain && !s.trimmed && !s.empty_null;
        padded = padded || key_padded[size_t(s.key)];
    }
    plain = plain && std::all_of(shown_times.begin(), shown_times.end(), [](int n) { return n == 1; });
    for (first_groups& part : groups)
    for (auto& [group_key, g] : part) {
        const std::vector<text>& g_compared = g.compared.empty() ? g.keys : g.compared;
        const std::vector<std::vector<text>>* rows = &no_lookup;
        if (lookup) {
            // A NULL code joins no row.
            const auto found = g_compared[0] ? lookup->find(*g_compared[0]) : lookup->end();
            if (found != lookup->end())
                rows = &found->second;
            else if (r.lookup.outer)
                rows = &no_row;
            else
                continue;
        }
        const size_t slot = slot_of(r, spread_values, g_compared);
        const size_t first_of_group = out.size();
        // The rows this group's figures of its documents went to: once to each, however many of
        // its look-up rows a row shows alike.
        std::vector<size_t> given;
        // A group of one row gives its keys away.
        const bool alone = plain && rows->size() == 1;
        for (const std::vector<text>& row : *rows) {
            // The row's shown values (and as compared, where they differ).
            auto made_row = [&] {
                result_group made;
                made.shown.reserve(r.columns.size());
                for (const shown& s : r.columns) {
                    if (s.lookup >= 0) {
                        made.shown.push_back(row[size_t(s.lookup)]);
                        if (padded) made.compared.push_back(row[size_t(s.lookup)]);
                        continue;
                    }
                    if (alone) {
                        text& k = g.keys[size_t(s.key)];
                        if (padded) made.compared.push_back(compared_as(k, key_padded[size_t(s.key)]));
                        made.shown.push_back(std::move(k));
                        continue;
                    }
                    const text& k = key_of(g, s);
                    if (s.trimmed && k) {
                        made.shown.push_back(std::string(trim_blanks(*k)));
                        if (padded) made.compared.push_back(made.shown.back());
                    } else {
                        made.shown.push_back(k);
                        if (padded) made.compared.push_back(compared_as(k, key_padded[size_t(s.key)]));
                    }
                }
                made.figures.resize(width);
                return made;
            };
            size_t place = out.size();
            if (plain) {
                result_group made = made_row();
                const std::vector<text>& as_compared = padded ? made.compared : made.shown;
                for (size_t o = first_of_group; o < out.size(); ++o)
                    if ((padded ? out[o].compared : out[o].shown) == as_compared) place = o;
                if (place == out.size()) out.push_back(std::move(made));
            } else {
                // The shown values as compared, packed as pack_into() packs them: a group met
                // before is found without copying them.
                packed_key.clear();
                for (const shown& s : r.columns) {
                    const text& v = s.lookup >= 0 ? row[size_t(s.lookup)] : key_of(g, s);
                    if (!v) {
                        pack_into(packed_key, std::nullopt);
                        continue;
                    }
                    std::string_view t(*v);
                    if (s.lookup < 0 && s.trimmed) {
                        t = trim_blanks(t);
                    } else if (s.lookup < 0 && key_padded[size_t(s.key)]) {
                        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
                    }
                    pack_into(packed_key, t);
                }
                const auto [it, made] = at.try_emplace(packed_key, out.size());
                if (made) out.push_back(made_row());
                place = it->second;
            }
            result_group& into = out[place];
            const bool documents_given = std::find(given.begin(), given.end(), place) != given.end();
            if (!documents_given) given.push_back(place);
            for (size_t f = 0; f < nf; ++f) {
                const figure& fig = r.figures[f];
                if (fig.lookup < 0) {
                    if (!(fig.per_document && documents_given && once_per_row))
                        add_to(into.figures[f * per_figure + slot], g.figures[f], fig.kind);
                    continue;
                }
                const text& v = row[size_t(fig.lookup)];
                if (!v) continue;
                tally t;
                t.count = 1;
                if (fig.kind == figure_kind::greatest_text)
                    t.greatest = *v;
                else if (fig.kind != figure_kind::count && !exact_units(QString::fromStdString(*v), t.units))
                    return std::nullopt;
                t.any = true;
                add_to(into.figures[f * per_figure + slot], t, fig.kind);
            }
        }
    }
    // The first groups freed beside the order's and the rows' making.
    const std::jthread freeing([spent = std::move(groups)]() mutable { spent.clear(); });
    std::vector<const result_group*> order;
    order.reserve(out.size());
    for (const result_group& g : out) order.push_back(&g);
    // A row's columns as the back-end compares them.
    auto cmp = [padded](const result_group& g, size_t s) -> const text& { return padded ? g.compared[s] : g.shown[s]; };
    // A shown column as the back-end orders it: a number by its value, a text by its bytes.
    auto compare_shown = [&](const result_group& a, const result_group& b, size_t s) {
        const text &x = cmp(a, s), &y = cmp(b, s);
        if (!r.columns[s].number || !x || !y) return compare_texts(x, y, null_above);
        __int128 u = 0, v = 0;
        exact_units(utf8_text(*x), u);
        exact_units(utf8_text(*y), v);
        return u < v ? -1 : u > v ? 1 : 0;
    };
    auto compare = [&](const result_group& a, const result_group& b) {
        for (const order_term& t : r.order) {
            if (t.shown < 0 && per_figure > 1) continue;  // a spread read orders by shown columns only
            int c = t.shown >= 0 ? compare_shown(a, b, size_t(t.shown))
                                 : compare_figures(a.figures[size_t(t.figure)], b.figures[size_t(t.figure)],
                                                   r.figures[size_t(t.figure)].kind, null_above);
            if (t.descending) c = -c;
            if (c != 0) return c < 0;
        }
        for (size_t s = 0; s < r.columns.size(); ++s)
            if (const int c = compare_shown(a, b, s); c != 0) return c < 0;
        return false;
    };
    const size_t kept = r.limit < 0 ? order.size() : std::min(order.size(), size_t(r.limit));
    if (kept < order.size()) {
        std::partial_sort(order.begin(), order.begin() + qsizetype(kept), order.end(),
                          [&](const result_group* a, const result_group* b) { return compare(*a, *b); });
        order.resize(kept);
    } else {
        sort_at_once(order, [&](const result_group* a, const result_group* b) { return compare(*a, *b); });
    }
    std::vector<QVector<QVariant>> rows(order.size());
    db::in_row_parts(qsizetype(order.size()), db::rows_per_part(qsizetype(r.columns.size() + width)),
                     [&](qsizetype from, qsizetype to) {
                         for (qsizetype i = from; i < to; ++i) {
                             const result_group& g = *order[size_t(i)];
                             QVector<QVariant>& row = rows[size_t(i)];
                             row.reserve(qsizetype(r.columns.size() + width));
                             for (size_t s = 0; s < g.shown.size(); ++s) {
                                 const text& v = g.shown[s];
                                 if (!v) row.push_back(QVariant());
                                 else if (r.columns[s].number) row.push_back(number_text(utf8_text(*v)));
                                 else row.push_back(utf8_text(*v));
                             }
                             for (size_t f = 0; f < width; ++f)
                                 row.push_back(figure_value(g.figures[f], r.figures[f / per_figure].kind));
                         }
                     });
    step_rows(r, rows);
    return db::row_set(result_columns(r), std::move(rows));
}

// The look-up's read: its code and columns, each followed by its storage class on SQLite.
std::pair<QString, db::binds> lookup_read(const db::dialect& d, const grouped_read& r, bool with_types) {
    QStringList columns{u"t."_s + d.quote(r.lookup.code)};
    columns << r.lookup.columns;
    QStringList select;
    for (const QString& c : columns) {
        select << c;
        if (with_types) select << u"typeof(%1)"_s.arg(c);
    }
    db::binds values{r.from.company};
    const bound_filter& f = r.lookup.filter;
    values.insert(values.end(), f.values.begin(), f.values.end());
    return {u"SELECT %1 FROM %2 t WHERE t.company = ?%3"_s.arg(select.join(u", "_s), d.quote(r.lookup.table),
                                                              f.sql.isEmpty() ? QString() : u" AND (%1)"_s.arg(f.sql)),
            values};
}

// The look-up's columns over no row (an outer look-up's row for a code of none), each followed by
// its storage class on SQLite.
std::pair<QString, db::binds> none_read(const db::dialect& d, const grouped_read& r, bool with_types) {
    QStringList select;
    for (const QString& c : r.lookup.columns) {
        select << c;
        if (with_types) select << u"typeof(%1)"_s.arg(c);
    }
    return {u"SELECT %1 FROM (SELECT 1 AS one) o LEFT JOIN %2 t ON 1 = 0"_s.arg(select.join(u", "_s),
                                                                             d.quote(r.lookup.table)),
            {}};
}

// ---- SQLite: in slices ----

// A grouped read's work in slices: its columns among those of a read stepped through in slices
// (from the `base`-th on), each row's keys and figures added up per slice, and once every slice
// was read the slices' groups added up and finished. A grouped read of its own runs one; a list
// of the same documents feeds one from its own slices (run_together), each row read once for
// both. `note_documents`: the rows of `s` that gave a row are noted (documents()), by their row
// number, for a list of the documents that have lines.
class slice_grouping {
public:
    slice_grouping(db::connection& c, const grouped_read& r, int slices, QStringList& select, db::binds& values,
                   bool note_documents = false)
        : r_(r), nk_(r.keys.size()), nf_(r.figures.size()), base_(int(select.size())),
          note_documents_(note_documents) {
        const db::dialect& d = c.sql();
        // The columns: each key, the row's bucket, each value (and each value taken off one) once,
        // and for a figure of some rows, whether the row is one of them.
        QStringList mine;
        for (const key& k : r.keys) mine << column_of(d, k);
        int at = base_ + int(nk_);
        if (any_bucketed(r)) {
            bucket_at_ = at++;
            mine << u"(%1)"_s.arg(r.bucket.sql);
            values.insert(values.end(), r.bucket.values.begin(), r.bucket.values.end());
        }
        auto column = [&](const QString& sql) {
            const qsizetype found = mine.indexOf(u"(%1)"_s.arg(sql), qsizetype(nk_));
            if (found >= 0) return base_ + int(found);
            mine << u"(%1)"_s.arg(sql);
            return at++;
        };
        // The document's row, for the figures counted once per document of a group: the rows of a
        // document come one after another, so a group notes the latest document it counted.
        by_document_ = per_document(r);
        if (by_document_ || note_documents_) document_at_ = column(d.row_locator(u"s"_s));
        value_at_.assign(nf_, -1);
        in_at_.assign(nf_, -1);
        less_at_.resize(nf_);
        for (size_t f = 0; f < nf_; ++f) {
            const figure& fig = r.figures[f];
            if (fig.lookup >= 0) continue;  // summed over the look-up's rows
            value_at_[f] = column(fig.sql);
            for (const QString& l : fig.less) less_at_[f].push_back(column(l));
        }
        for (size_t f = 0; f < nf_; ++f) {
            const figure& fig = r.figures[f];
            if (fig.lookup >= 0 || fig.when.sql.isEmpty()) continue;
            mine << u"CASE WHEN (%1) THEN 1 ELSE 0 END"_s.arg(fig.when.sql);
            values.insert(values.end(), fig.when.values.begin(), fig.when.values.end());
            in_at_[f] = at++;
        }
        select << mine;
        parts_.assign(size_t(slices), group_parts(merge_parts));
        unfit_.assign(size_t(slices), 0);
        buffers_.resize(size_t(slices));
        read_values_.assign(size_t(slices), std::vector<read_value>(size_t(at - base_), read_value{}));
        if (note_documents_) {
            documents_.resize(size_t(slices));
            last_document_.assign(size_t(slices), std::nullopt);
        }
        if (has_lookup(r) && r.lookup.outer) {
            // One row, read here rather than on a handle of its own.
            const auto [none_sql, none_values] = none_read(d, r, false);
            const db::row_set of_none = c.query(none_sql, none_values);
            for (int k = 0; of_none.record_count() > 0 && k < int(of_none.columns().size()); ++k) {
                const QVariant& v = of_none.value_at(0, k);
                none_.push_back(v.isNull() ? text() : text(v.toString().toStdString()));
            }
        }
    }
    slice_grouping(const slice_grouping&) = delete;
    slice_grouping& operator=(const slice_grouping&) = delete;

    // The look-up's rows, read beside the slices.
    void read_beside(const db::dialect& d, std::vector<db::read_beside_slices>& beside) {
        if (!has_lookup(r_)) return;
        auto [lookup_sql, lookup_values] = lookup_read(d, r_, true);
        const int nl = int(r_.lookup.columns.size());
        beside.push_back({lookup_sql, lookup_values, [this, nl](const db::streamed_row& row) {
                              if (lookup_unfit_ || row.text(1) == "null") return;
                              if (row.text(1) != "text") {
                                  lookup_unfit_ = true;
                                  return;
                              }
                              std::vector<text> columns;
                              for (int k = 0; k < nl; ++k) {
                                  const std::string_view type = row.text(2 * k + 3);
                                  if (type == "null") {
                                      columns.emplace_back();
                                  } else if (type == "text" || type == "integer" || type == "real") {
                                      columns.emplace_back(std::string(row.text(2 * k + 2)));
                                  } else {
                                      lookup_unfit_ = true;
                                      return;
                                  }
                              }
                              lookup_[std::string(row.text(0))].push_back(std::move(columns));
                          }});
    }

    void take(int slice, const db::streamed_row& row) {
        const size_t sl = size_t(slice);
        if (unfit_[sl]) return;
        // The keys packed as pack_into() packs them, in the slice's own buffer: a group met
        // before is found without making anything.
        std::string& packed_keys = buffers_[sl];
        packed_keys.clear();
        for (size_t k = 0; k < nk_; ++k) {
            const int at = base_ + int(k);
            const db::streamed_row::stored_as type = row.stored(at);
            if (type == db::streamed_row::stored_as::text) {
                const std::string_view t = row.text(at);
                const quint32 n = quint32(t.size());
                packed_keys.push_back('\1');
                packed_keys.append(reinterpret_cast<const char*>(&n), sizeof n);
                packed_keys.append(t);
            } else if (type == db::streamed_row::stored_as::null) {
                packed_keys.push_back('\0');
            } else {
                unfit_[sl] = 1;  // a number or a blob compares otherwise
                return;
            }
        }
        qint64 document = 0;
        if (document_at_ >= 0 && !row.whole_number(document_at_, document)) {
            unfit_[sl] = 1;
            return;
        }
        if (note_documents_ && last_document_[sl] != document) {
            documents_[sl].push_back(document);
            last_document_[sl] = document;
        }
        const size_t hash = std::hash<std::string>{}(packed_keys);
        first_groups& mine = parts_[sl][hash % merge_parts];
        auto it = mine.find(packed_keys);
        if (it == mine.end()) {
            first_group fresh;
            for (size_t k = 0; k < nk_; ++k) {
                const int at = base_ + int(k);
                fresh.keys.push_back(row.is_null(at) ? text() : text(std::string(row.text(at))));
            }
            fresh.figures.resize(nf_);
            it = mine.emplace(packed_keys, std::move(fresh)).first;
        }
        first_group& g = it->second;
        std::vector<read_value>& read = read_values_[sl];
        for (read_value& v : read) v.state = 0;
        // The value of a column: false where it is not a number (SQLite sums such a text as
        // 0, a sum of its own).
        auto units_of = [&](int v) -> const read_value& {
            read_value& got = read[size_t(v - base_)];
            if (got.state == 0) got.state = row.is_null(v) ? 1 : row.units(v, got.units) ? 2 : 3;
            return got;
        };
        qint64 bucket = 0;
        const bool has_bucket = bucket_at_ >= 0 && row.whole_number(bucket_at_, bucket);
        bool new_document = false;
        if (by_document_) {
            new_document = !g.counted_document || *g.counted_document != document;
            g.counted_document = document;
        }
        for (size_t f = 0; f < nf_; ++f) {
            if (value_at_[f] < 0) continue;
            const figure& fig = r_.figures[f];
            if (fig.per_document && !new_document) continue;
            if (in_at_[f] >= 0) {
                qint64 in = 0;
                if (!row.whole_number(in_at_[f], in) || in == 0) continue;
            }
            if (bucketed(fig) && (!has_bucket || !in_buckets(fig, bucket))) continue;
            const int v = value_at_[f];
            if (row.is_null(v)) continue;
            tally& t = g.figures[f];
            if (fig.kind == figure_kind::count && fig.less.isEmpty()) {
                ++t.count;
                continue;
            }
            if (fig.kind == figure_kind::max && row.stored(v) != db::streamed_row::stored_as::integer &&
                row.stored(v) != db::streamed_row::stored_as::real) {
                unfit_[sl] = 1;  // a text's greatest value is not the greatest number
                return;
            }
            const read_value& value = units_of(v);
            if (value.state != 2) {
                unfit_[sl] = 1;
                return;
            }
            __int128 u = value.units;
            for (const int l : less_at_[f]) {
                const read_value& off = units_of(l);
                if (off.state == 3) {
                    unfit_[sl] = 1;
                    return;
                }
                if (off.state == 2) u -= off.units;
            }
            if (fig.kind == figure_kind::count)
                ++t.count;
            else if (fig.kind == figure_kind::sum)
                t.units += fig.negated ? -u : u;
            else if (!t.any || u > t.units)
                t.units = u;
            t.any = true;
        }
    }

    // Whether every row read could be added up as the statement adds it.
    bool fit() const {
        return !lookup_unfit_ && std::none_of(unfit_.begin(), unfit_.end(), [](char u) { return u != 0; });
    }

    // The rows of `s` that gave a row, per slice (noted where asked).
    std::vector<std::vector<qint64>>& documents() { return documents_; }

    // The result, once every slice was read; none where a row could not be added up here.
    std::optional<db::row_set> finish_read() {
        if (!fit()) return std::nullopt;
        // Each part of the slices' groups added up into the slice's largest, at once: each group of
        // the others moves in whole (its key is not copied) or adds to the one there.
        group_parts groups(merge_parts);
        each_part_at_once(merge_parts, [&](size_t p) {
            std::vector<first_groups*> of;
            for (group_parts& slice : parts_) of.push_back(&slice[p]);
            std::sort(of.begin(), of.end(),
                      [](const first_groups* a, const first_groups* b) { return a->size() > b->size(); });
            first_groups& into = groups[p];
            into = std::move(*of[0]);
            for (size_t k = 1; k < of.size(); ++k) {
                while (!of[k]->empty()) {
                    auto node = of[k]->extract(of[k]->begin());
                    const auto found = into.find(node.key());
                    if (found == into.end()) {
                        into.insert(std::move(node));
                        continue;
                    }
                    for (size_t f = 0; f < nf_; ++f)
                        add_to(found->second.figures[f], node.mapped().figures[f], r_.figures[f].kind);
                }
            }
        });
        return finish(r_, groups, has_lookup(r_) ? &lookup_ : nullptr, none_, false, std::vector<bool>(nk_, false));
    }

private:
    // Each slice's groups in parts by their keys' hash, each part then added up on its own.
    static constexpr size_t merge_parts = 16;
    // A row's values in millionths as they are read (each column once): 0 not read yet, 1 NULL,
    // 2 a number, 3 not a number.
    struct read_value {
        signed char state = 0;
        __int128 units = 0;
    };
    const grouped_read& r_;
    size_t nk_, nf_;
    int base_;
    bool note_documents_, by_document_ = false;
    int bucket_at_ = -1, document_at_ = -1;
    std::vector<int> value_at_, in_at_;
    std::vector<std::vector<int>> less_at_;
    std::vector<group_parts> parts_;
    std::vector<char> unfit_;
    std::vector<std::string> buffers_;
    std::vector<std::vector<read_value>> read_values_;
    std::vector<std::vector<qint64>> documents_;
    std::vector<std::optional<qint64>> last_document_;
    lookup_rows lookup_;
    std::vector<text> none_;
    bool lookup_unfit_ = false;
};

// The slices' count of a grouped read: a year's lines take a part some three tenths of a second
// in four.
int slices_of(const grouped_read& r) { return r.from.lines.isEmpty() ? db::read_slices : db::year_slices; }

// The row numbers of documents, each asked for at once: a bit per row number over their span, or
// where they lie too far apart for one, a set.
class document_rows {
public:
    explicit document_rows(const std::vector<std::vector<qint64>>& parts) {
        size_t count = 0;
        qint64 low = 0, high = -1;
        for (const auto& part : parts)
            for (const qint64 row : part) {
                if (count++ == 0 || row < low) low = row;
                if (count == 1 || row > high) high = row;
            }
        if (count > 0 && quint64(high - low) < quint64(16 * count + 4096)) {
            first_ = low;
            held_.assign(size_t(high - low) + 1, false);
            for (const auto& part : parts)
                for (const qint64 row : part) held_[size_t(row - low)] = true;
            return;
        }
        for (const auto& part : parts) sparse_.insert(part.begin(), part.end());
    }
    bool holds(qint64 row) const {
        if (held_.empty()) return sparse_.count(row) > 0;
        return row >= first_ && quint64(row - first_) < quint64(held_.size()) && held_[size_t(row - first_)];
    }

private:
    qint64 first_ = 0;
    std::vector<bool> held_;
    std::unordered_set<qint64> sparse_;
};

// A grouped read in slices, each row's SQL over its source; `noted`, where given, told the rows
// of `s` that gave a row.
std::optional<db::row_set> in_slices(db::connection& c, const grouped_read& r,
                                     std::optional<document_rows>* noted = nullptr) {
    const db::dialect& d = c.sql();
    QStringList select;
    db::binds values;
    const int slices = slices_of(r);
    slice_grouping grouping(c, r, slices, select, values, noted != nullptr);
    const QString sql = u"SELECT %1 %2"_s.arg(select.join(u", "_s), from_where(d, r.from, true, values));
    std::vector<db::read_beside_slices> beside;
    grouping.read_beside(d, beside);
    db::each_row_in_slices(
        c, sql, values, r.from.documents, u"s.rowid"_s,
        [&](int slice, const db::streamed_row& row) { grouping.take(slice, row); }, slices, beside);
    if (noted && grouping.fit()) noted->emplace(grouping.documents());
    return grouping.finish_read();
}

// ---- PostgreSQL (and, one range after another, SQLite): in ranges of serials ----

// The types and collations of the columns the ranges' keys are compared by: whether each is a
// text the ranges compare as the server does (bytes, and without the blanks at the end of a
// fixed-width one). False when one is not.
struct column_rule {
    bool text = false, bytes = false, padded = false, whole = false;
};

column_rule rule_of(const QString& type, const QString& collation) {
    column_rule r;
    r.padded = type.startsWith(u"character("_s) || type == u"character"_s || type == u"bpchar"_s;
    r.text = r.padded || type == u"text"_s || type.startsWith(u"character varying"_s);
    r.bytes = collation == u"C"_s || collation == u"POSIX"_s;
    r.whole = type == u"bigint"_s || type == u"integer"_s || type == u"smallint"_s;
    return r;
}

// A figure's value of one row, as a read of rows that are not grouped gives it (a count: 1 for a
// value, 0 for none).
QString row_figure(figure_kind kind, const QString& v) {
    return kind == figure_kind::count ? u"CASE WHEN %1 IS NULL THEN 0 ELSE 1 END"_s.arg(v) : u"CAST(%1 AS text)"_s.arg(v);
}

// A count as the back-end wrote it.
qint64 whole_of(std::string_view t) {
    qint64 v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

// A range's paired lines (source::paired) per the columns they pair by, packed as compared: how
// many, and the sums of their figures (of those `paired` marks, at most `most_figures`; the others
// take no room), in one flat table found by open addressing, so that a year's lines make no value
// of their own. A key takes at most `longest_key` bytes.
class paired_table {
public:
    static constexpr size_t most_figures = 16, longest_key = 0xFFFF;
    struct sums {
        __int128 units = 0;
        qint64 count = 0;
        bool any = false;
    };
    explicit paired_table(const std::vector<bool>& paired) {
        for (const bool p : paired) slot_.push_back(p ? int(width_++) : -1);
    }
    // The entry of `key`, made where `add`; -1 where there is none.
    //
    // Lines that come in the order of their first column (a whole number: the server reads a
    // range's documents and each one's lines by their indexes) are kept in that order, the lines
    // of one number together, and found again near the last one found: the rows of a range come
    // nearly in that order too, so each is found among entries the processor still holds, without
    // a table of places (which cost every line a reach into memory when added and each row one
    // more when found). Lines out of that order, many lines of one number, a first column of no
    // number, or a row far from the last found, take the table of places, made then.
    qint64 find(std::string_view key, bool add) {
        if (!add && entries_.empty()) return -1;
        if (in_order_) {
            const std::optional<qint64> n = first_number(key);
            if (n && add && cells_.empty()) {
                if (entries_.empty() || *n > last_number_) {
                    if (entries_.empty()) first_number_ = *n;
                    last_number_ = *n;
                    group_ = entries_.size();
                    return append(key);
                }
                if (*n == last_number_ && entries_.size() - group_ <= most_of_a_number) {
                    for (size_t e = group_; e < entries_.size(); ++e)
                        if (key_of(entries_[e]) == key) return qint64(e);
                    return append(key);
                }
            } else if (n) {
                const std::optional<qint64> near = find_near(*n, key);
                if (near) return *near;
            }
            if (add || !n) {
                // Out of order, or of no number: every line by the table of places from now on.
                in_order_ = false;
                grow();
            }
        }
        if (add && entries_.size() * 2 >= cells_.size()) grow();
        if (cells_.empty()) grow();
        const size_t mask = cells_.size() - 1;
        for (size_t at = std::hash<std::string_view>{}(key) & mask;; at = (at + 1) & mask) {
            const quint32 cell = cells_[at];
            if (cell == 0) {
                if (!add) return -1;
                const qint64 e = append(key);
                cells_[at] = quint32(e + 1);
                return e;
            }
            if (key_of(entries_[cell - 1]) == key) return cell - 1;
        }
    }
    qint64& lines(qint64 e) { return entries_[size_t(e)].lines; }
    // The sums of a figure of the paired lines (of its kind).
    sums figure(qint64 e, size_t f, figure_kind kind) const {
        const __int128 v = figures_[size_t(e) * width_ + size_t(slot_[f])];
        sums out;
        if (kind == figure_kind::count)
            out.count = qint64(v);
        else
            out.units = v;
        out.any = (entries_[size_t(e)].any >> slot_[f]) & 1;
        return out;
    }
    // Adds a line's value (its count, for a count) to the figure.
    void add(qint64 e, size_t f, figure_kind kind, __int128 v) {
        __int128& into = figures_[size_t(e) * width_ + size_t(slot_[f])];
        quint16& any = entries_[size_t(e)].any;
        const quint16 bit = quint16(1u << slot_[f]);
        if (kind == figure_kind::max) {
            if (!(any & bit) || v > into) into = v;
        } else {
            into += v;
        }
        if (kind != figure_kind::count) any |= bit;
    }
    // Frees the lines once they are spent.
    void clear() {
        std::string().swap(keys_);
        std::vector<entry>().swap(entries_);
        std::vector<__int128>().swap(figures_);
        std::vector<quint32>().swap(cells_);
    }

private:
    // The lines of one number kept together at most, and how far from the last found a row is
    // looked for among them.
    static constexpr size_t most_of_a_number = 64, nearby = 32;
    struct entry {
        quint32 from;
        quint16 size;
        quint16 any = 0;  // one bit per figure: any value added
        qint64 lines = 0;
    };
    std::string_view key_of(const entry& e) const { return std::string_view(keys_).substr(e.from, e.size); }
    qint64 append(std::string_view key) {
        entries_.push_back({quint32(keys_.size()), quint16(key.size())});
        keys_.append(key);
        figures_.resize(figures_.size() + width_);
        return qint64(entries_.size()) - 1;
    }
    // The whole number a packed key's first column holds (its mark, its length in one byte, or a
    // mark and four, then its text).
    static std::optional<qint64> first_number(std::string_view key) {
        if (key.size() < 2) return std::nullopt;
        size_t at = 2, size = quint8(key[1]);
        if (size == 0xFF) {
            if (key.size() < 6) return std::nullopt;
            quint32 n = 0;
            std::memcpy(&n, key.data() + 2, sizeof n);
            size = n;
            at = 6;
        }
        if (size == 0 || at + size > key.size()) return std::nullopt;
        qint64 v = 0;
        const char* begin = key.data() + at;
        const auto [end, error] = std::from_chars(begin, begin + size, v);
        if (error != std::errc() || end != begin + size) return std::nullopt;
        return v;
    }
    qint64 number_at(size_t e) const { return *first_number(key_of(entries_[e])); }
    // The first column of a packed key as packed (its mark, length and text).
    static std::string_view first_column(std::string_view key) {
        const size_t head = quint8(key[1]) == 0xFF ? 6 : 2;
        quint32 size = quint8(key[1]);
        if (head == 6) std::memcpy(&size, key.data() + 2, sizeof size);
        return key.substr(0, head + size);
    }
    // Whether entry `e`'s first column holds `n`, the number of the packed `first`.
    bool of_number(size_t e, std::string_view first, qint64 n) const {
        const std::string_view k = key_of(entries_[e]);
        return k.substr(0, first.size()) == first || number_at(e) == n;
    }
    // The entry of `key` (of number `n`) found by stepping from the last found over at most
    // `nearby` entries: the entry, -1 where no line has the key (the lines of `n` are all
    // together, or there are none), nothing where the number lies farther.
    std::optional<qint64> find_near(qint64 n, std::string_view key) {
        if (n < first_number_ || n > last_number_) return -1;
        size_t e = std::min(near_, entries_.size() - 1);
        qint64 m = number_at(e);
        for (size_t step = 0;; ++step) {
            if (step > nearby) return std::nullopt;
            if (m < n) {
                if (e + 1 == entries_.size()) {
                    near_ = e;
                    return -1;
                }
                m = number_at(++e);
                if (m > n) {
                    near_ = e;
                    return -1;
                }
                continue;
            }
            if (m > n) {
                if (e == 0) {
                    near_ = e;
                    return -1;
                }
                m = number_at(--e);
                if (m < n) {
                    near_ = e + 1;
                    return -1;
                }
                continue;
            }
            // The first line of `n`, then its lines.
            const std::string_view first = first_column(key);
            while (e > 0 && of_number(e - 1, first, n)) {
                if (++step > nearby + most_of_a_number) return std::nullopt;
                --e;
            }
            near_ = e;
            for (; e < entries_.size() && of_number(e, first, n); ++e)
                if (key_of(entries_[e]) == key) return qint64(e);
            return -1;
        }
    }
    void grow() {
        std::vector<quint32> cells(std::max<size_t>(64, std::bit_ceil(entries_.size() * 2 + 1)), 0);
        if (cells.size() < cells_.size() * 2) cells.resize(cells_.size() * 2);
        const size_t mask = cells.size() - 1;
        for (size_t e = 0; e < entries_.size(); ++e) {
            size_t at = std::hash<std::string_view>{}(key_of(entries_[e])) & mask;
            while (cells[at] != 0) at = (at + 1) & mask;
            cells[at] = quint32(e + 1);
        }
        cells_.swap(cells);
    }
    std::vector<int> slot_;
    size_t width_ = 0;
    std::string keys_;
    std::vector<entry> entries_;
    std::vector<__int128> figures_;
    std::vector<quint32> cells_;  // the table of places, once the lines take it
    bool in_order_ = true;        // the lines kept in the order of their first numbers
    qint64 first_number_ = 0;     // the least first number added
    qint64 last_number_ = 0;      // the greatest, whose lines begin at group_
    size_t group_ = 0;
    size_t near_ = 0;  // the entry last found
};

std::optional<db::row_set> in_ranges(db::connection& c, const grouped_read& r) {
    const db::dialect& d = c.sql();
    const bool postgres = d.reads_on_server();
    const size_t nk = r.keys.size(), nf = r.figures.size();
    // Paired lines: read apart, summed per the columns they pair by, and paired here.
    const paired_lines& pl = r.from.paired;
    const bool pairs = !pl.table.isEmpty();
    const size_t nm = pairs ? pl.on.size() : 0;
    if (pairs && (per_document(r) || nm == 0 ||
                  std::any_of(r.figures.begin(), r.figures.end(),
                              [](const figure& f) { return f.paired && (bucketed(f) || f.lookup >= 0); }) ||
                  size_t(std::count_if(r.figures.begin(), r.figures.end(), [](const figure& f) { return f.paired; })) >
                      paired_table::most_figures))
        return std::nullopt;
    QStringList kinds;
    db::binds span_values{r.from.company};
    for (const int k : r.from.kinds) {
        kinds << u"?"_s;
        span_values.push_back(k);
    }
    const QString span_sql = u"SELECT MIN(s.serial), MAX(s.serial) FROM %1 s WHERE s.company = ?%2"_s.arg(
        d.quote(r.from.documents), kinds.isEmpty() ? QString() : u" AND s.no_sanad IN (%1)"_s.arg(kinds.join(u", "_s)));
    std::vector<db::reads> first{{{span_sql, span_values}}};
    // The key and look-up columns as the server stores them.
    auto table_of = [&](const QString& alias) { return alias == u"sr"_s ? r.from.lines : r.from.documents; };
    if (postgres) {
        QStringList tables{r.from.documents};
        if (!r.from.lines.isEmpty()) tables << r.from.lines;
        if (has_lookup(r)) tables << r.lookup.table;
        if (pairs) tables << pl.table;
        QStringList marks;
        db::binds names;
        for (const QString& t : tables) {
            marks << u"to_regclass(?)"_s;
            names.push_back(t);
        }
        first[0].push_back({u"SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), "
                            "COALESCE(l.collname, '') FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                            "LEFT JOIN pg_collation l ON l.oid = a.attcollation WHERE a.attrelid IN (%1) AND "
                            "a.attnum > 0 AND NOT a.attisdropped"_s.arg(marks.join(u", "_s)),
                            names});
    }
    const std::vector<db::row_set> head = c.query_all(first[0]);
    std::vector<bool> key_padded(nk, false);
    bool code_padded = false;
    // Each column pairs as the server compares it: whole numbers, or texts (a fixed-width one on
    // either side without the blanks at its end). A range reads the paired lines whose first
    // column lies between the least and the greatest value of the range's documents, where both
    // hold whole numbers of the documents (PostgreSQL; SQLite reads one range after another, each
    // pairing with every paired line).
    std::vector<bool> match_padded(nm, false);
    bool paired_bound = false;
    if (postgres) {
        QHash<QString, column_rule> rules;
        const db::row_set& columns = head[1];
        for (int i = 0; i < columns.record_count(); ++i)
            rules.insert(columns.text_at(i, 0) + u'.' + columns.text_at(i, 1),
                         rule_of(columns.text_at(i, 2), columns.text_at(i, 3)));
        auto fits = [&](const QString& table, const QString& column, bool* padded) {
            const auto it = rules.constFind(table + u'.' + column);
            if (it == rules.cend() || !it->text || !it->bytes) return false;
            if (padded) *padded = it->padded;
            return true;
        };
        for (size_t k = 0; k < nk; ++k) {
            bool padded = false;
            if (!fits(table_of(r.keys[k].alias), r.keys[k].column, &padded)) return std::nullopt;
            key_padded[k] = padded && r.keys[k].expression.isEmpty();
        }
        if (has_lookup(r)) {
            if (!fits(r.lookup.table, r.lookup.code, &code_padded)) return std::nullopt;
            for (const QString& column : r.lookup.read_columns)
                if (!fits(r.lookup.table, column, nullptr)) return std::nullopt;
        }
        for (size_t m = 0; m < nm; ++m) {
            const auto [alias, column] = alias_and_column(pl.on[m].first);
            const auto a = rules.constFind(table_of(alias) + u'.' + column);
            const auto b = rules.constFind(pl.table + u'.' + pl.on[m].second);
            if (a == rules.cend() || b == rules.cend() || a->whole != b->whole) return std::nullopt;
            if (!a->whole && !(a->text && a->bytes && b->text && b->bytes)) return std::nullopt;
            match_padded[m] = a->padded || b->padded;
            if (m == 0) paired_bound = a->whole && alias == u"s"_s;
        }
    }
    const std::vector<qint64> bounds =
        db::serial_bounds(head[0].value_at(0, 0).toLongLong(), head[0].value_at(0, 1).toLongLong(), serial_parts);
    // Each range's groups: its keys and each figure as the server sums it, exactly (as text).
    QStringList select, group;
    db::binds figure_values;
    for (const key& k : r.keys) {
        select << column_of(d, k);
        group << column_of(d, k);
    }
    if (pairs)
        for (const auto& [value, column] : pl.on) select << source_column(d, value);
    const int nkm = int(nk + nm);  // the keys, then the columns the paired lines pair by
    std::vector<int> range_at(nf, -1);
    int at = nkm;
    // A read of buckets groups each range's rows by their bucket too: each figure of some
    // buckets then adds up the sums of its buckets. A read per document first (per_document())
    // sums each figure over its buckets there instead, a document's own figure taken once.
    const bool by_document = per_document(r);
    QStringList document_keys, document_figures, document_names, per_key;
    for (const key& k : r.keys) document_keys << column_of(d, k);
    const int bucket_at = any_bucketed(r) && !by_document ? at++ : -1;
    if (bucket_at >= 0) {
        select << u"(%1)"_s.arg(r.bucket.sql);
        figure_values.insert(figure_values.end(), r.bucket.values.begin(), r.bucket.values.end());
    }
    // Figures of the same value over the same rows are read once.
    std::vector<std::pair<QString, db::binds>> read_as;
    for (size_t n = 0; n < nf; ++n) {
        const figure& f = r.figures[n];
        if (f.lookup >= 0 || f.paired) continue;  // summed over the look-up's rows, or paired lines
        db::binds v_values;
        const QString v = value_of(r, f, by_document, v_values);
        QString sql;
        if (by_document) {
            // Of each document's rows (its own figure once), then per key as the range is read.
            static const char* const aggregate[] = {"SUM", "COUNT", "MAX", "MAX"};
            const QString of = f.per_document ? u"MAX"_s : QString::fromLatin1(aggregate[int(f.kind)]);
            sql = u"%1(%2)"_s.arg(of, v);
        } else if (pairs) {
            sql = row_figure(f.kind, v);
        } else {
            switch (f.kind) {
                case figure_kind::sum:
                    sql = u"CAST(SUM(%1) AS text)"_s.arg(v);
                    break;
                case figure_kind::count:
                    sql = u"COUNT(%1)"_s.arg(v);
                    break;
                case figure_kind::max:
                case figure_kind::greatest_text:  // of the look-up only (figures_fit)
                    sql = u"CAST(MAX(%1) AS text)"_s.arg(v);
                    break;
            }
        }
        const auto same = std::find(read_as.begin(), read_as.end(), std::pair{sql, v_values});
        if (same != read_as.end()) {
            range_at[n] = nkm + (bucket_at >= 0 ? 1 : 0) + int(same - read_as.begin());
            continue;
        }
        range_at[n] = at++;
        read_as.emplace_back(sql, v_values);
        select << sql;
        if (by_document) {
            document_figures << sql;
            document_names << u"f%1"_s.arg(n);
            per_key << (f.kind == figure_kind::max ? u"CAST(MAX(%1) AS text)"_s : u"CAST(SUM(%1) AS text)"_s);
        }
        figure_values.insert(figure_values.end(), v_values.begin(), v_values.end());
    }
    // A read with paired lines reads each row of the range as it is (no grouping on the server:
    // nearly every row pairs by columns of its own), one row each.
    const int count_at = pairs ? at++ : -1;
    if (pairs) select << u"1"_s;
    // The paired lines, per the columns they pair by: how many, and each of their figures, of the
    // range's documents (`{bound}`).
    QString paired_sql;
    db::binds paired_values;
    size_t paired_figure_values = 0;  // the values of the figures, before those of the condition
    std::vector<int> paired_at(nf, -1);
    if (pairs) {
        QStringList columns;
        for (size_t m = 0; m < nm; ++m) columns << u"p."_s + d.quote(pl.on[m].second);
        columns << u"1"_s;
        for (size_t n = 0; n < nf; ++n) {
            const figure& f = r.figures[n];
            if (!f.paired) continue;
            const QString v = value_of(r, f, false, paired_values);
            paired_at[n] = int(columns.size());
            columns << row_figure(f.kind, v);
        }
        paired_figure_values = paired_values.size();
        paired_values.push_back(r.from.company);
        paired_values.insert(paired_values.end(), pl.filter.values.begin(), pl.filter.values.end());
        paired_sql = u"SELECT %1 FROM %2 p{documents} WHERE p.company = ?%3{bound}"_s.arg(
            columns.join(u", "_s), d.quote(pl.table), pl.filter.sql.isEmpty() ? QString() : u" AND (%1)"_s.arg(pl.filter.sql));
    }
    // Grouped by the place of each key (and the bucket) among the columns: an expression with
    // marks of its own is not written twice.
    group.clear();
    for (int k = 0; k < nkm + (bucket_at >= 0 ? 1 : 0); ++k) group << QString::number(k + 1);
    const std::pair<QString, db::binds> serial_workers{d.one_process_reads(), {}};
    std::vector<db::reads> lists;
    const bool with_lookup = has_lookup(r);
    if (with_lookup) {
        // The row of none first: the list's last read holds the look-up's rows.
        lists.push_back({lookup_read(d, r, false)});
        if (r.lookup.outer) lists.back().insert(lists.back().begin(), none_read(d, r, false));
        if (!serial_workers.first.isEmpty()) lists.back().insert(lists.back().begin(), serial_workers);
    }
    // A read with paired lines reads each range's paired lines on a connection of their own,
    // those of every range before the ranges themselves (so that `c`, reading a refused
    // connection's lists in their order, never reads a range before its lines).
    const size_t ranges = bounds.size() - 1, first_lines = lists.size();
    // The documents no range holds are read as one more list (SQLite, and documents alone), whose
    // paired lines are read whole.
    const bool unranged = !postgres || r.from.lines.isEmpty();
    const size_t meeting_count = ranges + (unranged ? 1 : 0);
    if (pairs)
        for (size_t n = 0; n < meeting_count; ++n) {
            db::reads list;
            if (!serial_workers.first.isEmpty()) list.push_back(serial_workers);
            db::binds bound_values(paired_values.begin(), paired_values.begin() + qsizetype(paired_figure_values));
            QString documents, bound;
            const bool bounded = paired_bound && n < ranges;
            if (bounded) {
                // The lines whose first column lies between the least and the greatest value of
                // the range's documents.
                documents = u" CROSS JOIN "_s + documents_bound(d, r.from, pl.on[0].first, {bounds[n], bounds[n + 1]},
                                                                 u"pb"_s, bound_values);
                bound = u" AND p.%1 >= pb.least_value AND p.%1 <= pb.greatest_value"_s.arg(d.quote(pl.on[0].second));
            }
            if (!pl.documents.sql.isEmpty()) {
                // The lines of the documents that count, found through those documents: bounded
                // there, the lines need no bound of their own (the server then reads the range's
                // documents by their index and each one's lines by theirs).
                const bool documents_bounded = bounded && !pl.documents.range_column.isEmpty();
                documents += u' ' + paired_documents(pl, u"p.company"_s, u"p."_s + d.quote(pl.on[0].second),
                                                     documents_bounded
                                                         ? u" AND %1 >= pb.least_value AND %1 <= pb.greatest_value"_s.arg(
                                                               pl.documents.range_column)
                                                         : QString());
                bound_values.insert(bound_values.end(), pl.documents.values.begin(), pl.documents.values.end());
                if (documents_bounded) bound.clear();
            }
            bound_values.insert(bound_values.end(), paired_values.begin() + qsizetype(paired_figure_values),
                                paired_values.end());
            list.push_back(
                {QString(paired_sql).replace(u"{documents}"_s, documents).replace(u"{bound}"_s, bound), bound_values});
            lists.push_back(std::move(list));
        }
    // One connection's list: the serial workers' read where there is one, then the grouped read
    // of the documents `where` holds.
    const auto add_list = [&](const QString& where, db::binds values) {
        db::reads list;
        if (!serial_workers.first.isEmpty()) list.push_back(serial_workers);
        list.push_back({by_document
                            ? per_document_read(d, document_keys, document_figures, document_names, where, per_key)
                        : pairs ? u"SELECT %1 %2"_s.arg(select.join(u", "_s), where)
                                : u"SELECT %1 %2 GROUP BY %3"_s.arg(select.join(u", "_s), where, group.join(u", "_s)),
                        std::move(values)});
        lists.push_back(std::move(list));
    };
    for (size_t n = 0; n < ranges; ++n) {
        db::binds values = figure_values;
        const std::pair<qint64, qint64> range{bounds[n], bounds[n + 1]};
        QString where = from_where(d, r.from, false, values, &range, false) + u" AND s.serial > ? AND s.serial <= ?"_s;
        values.push_back(bounds[n]);
        values.push_back(bounds[n + 1]);
        if (!r.from.lines.isEmpty()) {
            where += u" AND sr.serial > ? AND sr.serial <= ?"_s;
            values.push_back(bounds[n]);
            values.push_back(bounds[n + 1]);
        }
        add_list(where, std::move(values));
    }
    // The documents no range holds: those of no serial (which join no line), and on SQLite those
    // whose serial is stored as a text or a blob (which compares above every number).
    if (unranged) {
        db::binds values = figure_values;
        const QString where =
            from_where(d, r.from, false, values, nullptr, false) +
            (postgres ? u" AND s.serial IS NULL"_s : u" AND (s.serial IS NULL OR typeof(s.serial) IN ('text', 'blob'))"_s);
        add_list(where, std::move(values));
    }
    const size_t first_range = pairs ? first_lines + meeting_count : first_lines;
    const bool any_padded = std::find(key_padded.begin(), key_padded.end(), true) != key_padded.end();
    // Each list's last read holds its rows (a setting's read before it).
    std::vector<std::unordered_map<std::string, first_group>> made(lists.size());
    // The ranges' groups added up as each range is read, while the others are still read: the
    // last range read then adds only its own. A range's groups move into the sum whole (their
    // keys are not copied), and those of a code already there are freed on the range's thread.
    std::unordered_map<std::string, first_group> all;
    std::mutex adding;
    // A group's figures added to another's.
    auto add_figures = [&](first_group& into, const first_group& from) {
        for (size_t f = 0; f < nf; ++f) add_to(into.figures[f], from.figures[f], r.figures[f].kind);
    };
    auto merge = [&](std::unordered_map<std::string, first_group>& mine) {
        std::vector<std::unordered_map<std::string, first_group>::node_type> spent;
        {
            const std::lock_guard<std::mutex> hold(adding);
            if (all.empty()) {
                all.swap(mine);
                return;
            }
            spent.reserve(mine.size());
            while (!mine.empty()) {
                auto node = mine.extract(mine.begin());
                const auto found = all.find(node.key());
                if (found == all.end()) {
                    all.insert(std::move(node));
                    continue;
                }
                add_figures(found->second, node.mapped());
                spent.push_back(std::move(node));
            }
        }
    };
    std::vector<char> unfit(lists.size(), 0);
    lookup_rows lookup;
    std::vector<text> none;
    // The columns row `i` pairs by, from column `from` on, packed as compared (each value a text
    // or a whole number, tagged apart): false where one is NULL (it pairs with nothing), or of
    // another kind (`unfit`).
    auto pack_paired = [&](std::string& out, int i, int from, bool& unfit_here, auto&& is_null, auto&& is_text,
                           auto&& is_whole, auto&& text_of) {
        for (size_t m = 0; m < nm; ++m) {
            const int col = from + int(m);
            if (is_null(i, col)) return false;
            const bool as_text = is_text(i, col);
            if (!as_text && !is_whole(i, col)) {
                unfit_here = true;
                return false;
            }
            std::string_view t = text_of(i, col);
            if (match_padded[m])
                while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
            // Its length in one byte, or a mark and four.
            out.push_back(as_text ? '\1' : '\2');
            if (t.size() < 0xFF) {
                out.push_back(char(quint8(t.size())));
            } else {
                const quint32 n = quint32(t.size());
                out.push_back(char(0xFF));
                out.append(reinterpret_cast<const char*>(&n), sizeof n);
            }
            out.append(t);
        }
        if (out.size() > paired_table::longest_key) {
            unfit_here = true;
            return false;
        }
        return true;
    };
    using paired_map = paired_table;
    // Each range's paired lines, summed as they arrive; the range's rows wait for them (they are
    // read on connections of their own, all before the ranges: `c`, reading a refused connection's
    // lists in their order, never waits for lines it has still to read).
    struct range_meeting {
        explicit range_meeting(const std::vector<bool>& paired) : lines(paired) {}
        std::mutex m;
        std::condition_variable read;
        bool lines_read = false;
        bool given_up = false;  // a list failed: the lines may never come
        paired_table lines;
    };
    std::vector<std::unique_ptr<range_meeting>> meetings;
    std::vector<bool> paired_figures;
    for (const figure& f : r.figures) paired_figures.push_back(f.paired);
    for (size_t n = 0; pairs && n < meeting_count; ++n) meetings.push_back(std::make_unique<range_meeting>(paired_figures));
    auto take_paired = [&](size_t list, paired_map& into, int count, auto&& is_null, auto&& is_text, auto&& is_whole,
                           auto&& text_of) {
        thread_local std::string packed;
        for (int i = 0; i < count; ++i) {
            packed.clear();
            bool unfit_here = false;
            if (!pack_paired(packed, i, 0, unfit_here, is_null, is_text, is_whole, text_of)) {
                if (unfit_here) {
                    unfit[list] = 1;
                    return;
                }
                continue;
            }
            const qint64 e = into.find(packed, true);
            into.lines(e) += whole_of(text_of(i, int(nm)));
            for (size_t f = 0; f < nf; ++f) {
                if (paired_at[f] < 0 || is_null(i, paired_at[f])) continue;
                const figure& fig = r.figures[f];
                const std::string_view got = text_of(i, paired_at[f]);
                if (fig.kind == figure_kind::count) {
                    into.add(e, f, fig.kind, utf8_text(got).toLongLong());
                    continue;
                }
                __int128 u = 0;
                if (!db::plain_decimal_units(got, u) && !exact_units(utf8_text(got), u)) {
                    unfit[list] = 1;
                    return;
                }
                if (fig.negated) u = -u;
                into.add(e, f, fig.kind, u);
            }
        }
    };
    // One list's rows, however they were read: `count` rows, each value NULL or not, a text (the
    // server's, or false where SQLite stored another kind), a whole number, and its text; a
    // range's rows of a read with paired lines pair with the range's `met` as they are read: a
    // figure of the source counts its group's sum once per paired line, a figure of the paired
    // lines their sum once per row of the group.
    auto take = [&](size_t list, int count, auto&& is_null, auto&& is_text, auto&& is_whole, auto&& text_of,
                    const paired_map* met = nullptr) {
        if (list < first_lines) {
            for (int i = 0; i < count; ++i) {
                if (is_null(i, 0)) continue;
                if (!is_text(i, 0)) {
                    unfit[list] = 1;
                    return;
                }
                std::vector<text> columns;
                for (int k = 1; k <= int(r.lookup.columns.size()); ++k)
                    columns.push_back(is_null(i, k) ? text() : text(std::string(text_of(i, k))));
                lookup[*compared_as(std::string(text_of(i, 0)), code_padded)].push_back(std::move(columns));
            }
            return;
        }
        std::unordered_map<std::string, first_group>& mine = made[list];
        thread_local std::string packed_keys;  // the keys as compared, as pack_into() packs them
        thread_local std::string paired_on;    // the columns the paired lines pair by, as compared
        for (int i = 0; i < count; ++i) {
            packed_keys.clear();
            for (size_t k = 0; k < nk; ++k) {
                if (is_null(i, int(k))) {
                    packed_keys.push_back('\0');
                    continue;
                }
                if (!is_text(i, int(k))) {
                    unfit[list] = 1;
                    return;
                }
                std::string_view t = text_of(i, int(k));
                if (key_padded[k])
                    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
                const quint32 n = quint32(t.size());
                packed_keys.push_back('\1');
                packed_keys.append(reinterpret_cast<const char*>(&n), sizeof n);
                packed_keys.append(t);
            }
            // The paired lines of the row's columns (none: the row counts nowhere).
            qint64 paired = -1;
            if (pairs) {
                bool unfit_here = false;
                paired_on.clear();
                if (!pack_paired(paired_on, i, int(nk), unfit_here, is_null, is_text, is_whole, text_of)) {
                    if (unfit_here) {
                        unfit[list] = 1;
                        return;
                    }
                    continue;
                }
                paired = const_cast<paired_map*>(met)->find(paired_on, false);
                if (paired < 0) continue;
            }
            auto it = mine.find(packed_keys);
            if (it == mine.end()) {
                first_group fresh;
                fresh.keys.resize(nk);
                for (size_t k = 0; k < nk; ++k)
                    if (!is_null(i, int(k))) fresh.keys[k] = std::string(text_of(i, int(k)));
                if (any_padded)
                    for (size_t k = 0; k < nk; ++k) fresh.compared.push_back(compared_as(fresh.keys[k], key_padded[k]));
                fresh.figures.resize(nf);
                it = mine.emplace(packed_keys, std::move(fresh)).first;
            }
            first_group& g = it->second;
            const qint64 rows = pairs ? whole_of(text_of(i, count_at)) : 1;
            paired_map* lines_met = const_cast<paired_map*>(met);
            if (paired >= 0)
                for (size_t f = 0; f < nf; ++f) {
                    const figure& fig = r.figures[f];
                    if (!fig.paired) continue;
                    const paired_table::sums of_lines = lines_met->figure(paired, f, fig.kind);
                    tally t;
                    t.units = fig.kind == figure_kind::sum ? of_lines.units * rows : of_lines.units;  // a greatest value stays
                    t.count = of_lines.count * rows;
                    t.any = of_lines.any;
                    add_to(g.figures[f], t, fig.kind);
                }
            qint64 bucket = 0;
            bool has_bucket = false;
            if (bucket_at >= 0 && !is_null(i, bucket_at)) {
                bool whole = false;
                bucket = utf8_text(text_of(i, bucket_at)).toLongLong(&whole);
                has_bucket = whole;
            }
            for (size_t f = 0; f < nf; ++f) {
                if (range_at[f] < 0 || is_null(i, range_at[f])) continue;
                const figure& fig = r.figures[f];
                if (bucket_at >= 0 && bucketed(fig) && (!has_bucket || !in_buckets(fig, bucket))) continue;
                tally t;
                const std::string_view got = text_of(i, range_at[f]);
                if (fig.kind == figure_kind::count) {
                    t.count = utf8_text(got).toLongLong();
                } else {
                    if (!db::plain_decimal_units(got, t.units) && !exact_units(utf8_text(got), t.units)) {
                        unfit[list] = 1;
                        return;
                    }
                    if (fig.negated) t.units = -t.units;
                    t.any = true;
                }
                if (paired >= 0) {
                    const qint64 lines = lines_met->lines(paired);
                    if (fig.kind == figure_kind::sum) t.units *= lines;
                    t.count *= lines;
                }
                add_to(g.figures[f], t, fig.kind);
            }
        }
    };
    auto take_none = [&](int count, auto&& is_null, auto&& text_of) {
        for (int k = 0; count > 0 && k < int(r.lookup.columns.size()); ++k)
            none.push_back(is_null(0, k) ? text() : text(std::string(text_of(0, k))));
    };
    if (postgres) {
        // The rows as the server wrote them: no value is made of the year's groups.
        // A failing list lets every range that waits for its lines stop waiting: lines that `c`
        // was still to read after it never come.
        auto give_up = [&] {
            for (const auto& m : meetings) {
                {
                    const std::lock_guard<std::mutex> hold(m->m);
                    m->given_up = true;
                }
                m->read.notify_all();
            }
        };
        auto read_list = [&](db::connection& on, size_t list) {
            const db::reads& reads = lists[list];
            const bool lines_list = pairs && list >= first_lines && list < first_range;
            // The settings of a range's own connection end with its transaction; `c` keeps its own.
            for (size_t k = 0; k + 1 < reads.size(); ++k) {
                const bool setting = reads[k].first == serial_workers.first;
                if (setting && &on == &c) continue;
                db::read_pg_rows(on, reads[k].first, reads[k].second, [&](const db::pg_rows& got) {
                    if (!setting)
                        take_none(
                            got.count(), [&](int i, int col) { return got.is_null(i, col); },
                            [&](int i, int col) { return got.text(i, col); });
                });
            }
            if (lines_list) {
                // A range's paired lines, summed as they arrive.
                range_meeting& m = *meetings[list - first_lines];
                db::read_pg_rows_as_they_come(on, reads.back().first, reads.back().second, [&](const db::pg_rows& got) {
                    take_paired(
                        list, m.lines, got.count(), [&](int i, int col) { return got.is_null(i, col); },
                        [](int, int) { return true; }, [](int, int) { return false; },
                        [&](int i, int col) { return got.text(i, col); });
                });
                {
                    const std::lock_guard<std::mutex> hold(m.m);
                    m.lines_read = true;
                }
                m.read.notify_all();
                return;
            }
            auto take_got = [&](const db::pg_rows& got, const paired_map* met) {
                take(
                    list, got.count(), [&](int i, int col) { return got.is_null(i, col); },
                    [](int, int) { return true; }, [](int, int) { return false; },
                    [&](int i, int col) { return got.text(i, col); }, met);
            };
            range_meeting* m = pairs && list >= first_range ? meetings[list - first_range].get() : nullptr;
            if (m) {
                // A range's rows pair with its lines as they arrive, once the lines are in: the
                // server goes on with the rows while they are read, and waits once it has sent
                // what the connection holds.
                bool met = false;
                db::read_pg_rows_as_they_come(on, reads.back().first, reads.back().second, [&](const db::pg_rows& got) {
                    if (!met) {
                        std::unique_lock<std::mutex> hold(m->m);
                        m->read.wait(hold, [&] { return m->lines_read || m->given_up; });
                        // Another list's failure is the read's.
                        if (!m->lines_read) throw std::runtime_error("the range's lines were not read");
                        met = true;
                    }
                    take_got(got, &m->lines);
                });
                // The lines are spent once their range's rows are paired.
                m->lines.clear();
            } else {
                db::read_pg_rows(on, reads.back().first, reads.back().second,
                                 [&](const db::pg_rows& got) { take_got(got, nullptr); });
            }
            if (list >= first_lines) merge(made[list]);
        };
        db::read_beside(c, lists.size(), [&](db::connection& on, size_t list) {
            try {
                read_list(on, list);
            } catch (...) {
                give_up();
                throw;
            }
        });
    } else {
        db::query_beside(c, lists, [&](size_t list, std::vector<db::row_set>& got) {
            // The values of a row set: NULL, a text, a whole number, and each as its text.
            auto is_text = [](const db::row_set& rows) {
                return [&rows](int i, int col) { return rows.value_at(i, col).typeId() == QMetaType::QString; };
            };
            auto is_whole = [](const db::row_set& rows) {
                return [&rows](int i, int col) {
                    const int type = rows.value_at(i, col).typeId();
                    return type == QMetaType::LongLong || type == QMetaType::Int;
                };
            };
            auto text_of = [](const db::row_set& rows) {
                return [&rows, held = std::string()](int i, int col) mutable -> std::string_view {
                    held = rows.text_at(i, col).toStdString();
                    return held;
                };
            };
            if (pairs && list >= first_lines && list < first_range) {
                // A range's paired lines, read before every range (in the order of the lists).
                range_meeting& m = *meetings[list - first_lines];
                const db::row_set& lines = got.back();
                take_paired(
                    list, m.lines, lines.record_count(), [&](int i, int col) { return lines.value_at(i, col).isNull(); },
                    is_text(lines), is_whole(lines), text_of(lines));
                m.lines_read = true;
                got.back() = db::row_set();
                return;
            }
            range_meeting* m = pairs && list >= first_range ? meetings[list - first_range].get() : nullptr;
            if (m && !m->lines_read) {
                unfit[list] = 1;
                return;
            }
            if (got.size() > 1) {
                const db::row_set& of_none = got[got.size() - 2];
                take_none(
                    of_none.record_count(), [&](int i, int col) { return of_none.value_at(i, col).isNull(); },
                    [&, held = std::string()](int i, int col) mutable -> std::string_view {
                        held = of_none.text_at(i, col).toStdString();
                        return held;
                    });
            }
            const db::row_set& rows = got.back();
            take(
                list, rows.record_count(), [&](int i, int col) { return rows.value_at(i, col).isNull(); },
                is_text(rows), is_whole(rows), text_of(rows), m ? &m->lines : nullptr);
            if (list >= first_lines) merge(made[list]);
            if (m) m->lines.clear();
            got.back() = db::row_set();
        });
    }
    if (std::any_of(unfit.begin(), unfit.end(), [](char u) { return u != 0; })) return std::nullopt;
    group_parts groups(1);
    groups[0] = std::move(all);
    return finish(r, groups, with_lookup ? &lookup : nullptr, none, !d.nulls_first(), key_padded);
}

// ---- the statement ----

}  // namespace

db::row_set statement_rows(const grouped_read& r, const db::row_set& read) {
    const size_t ns = r.columns.size(), per_figure = slots_of(r), nf = r.figures.size() * per_figure;
    std::vector<QVector<QVariant>> rows(size_t(read.record_count()));
    for (int i = 0; i < read.record_count(); ++i) {
        const QVector<QVariant>& got = read.row_at(i);
        QVector<QVariant>& row = rows[size_t(i)];
        row.reserve(qsizetype(ns + nf));
        for (size_t s = 0; s < ns; ++s) {
            const QVariant& v = got[qsizetype(s)];
            if (v.isNull()) row.push_back(QVariant());
            else if (r.columns[s].number) row.push_back(number_text(v.toString()));
            else row.push_back(v.toString());
        }
        for (size_t f = 0; f < nf; ++f) {
            const QVariant& v = got[qsizetype(ns + f)];
            const figure_kind kind = r.figures[f / per_figure].kind;
            if (kind == figure_kind::count) {
                row.push_back(QVariant(v.isNull() ? qlonglong(0) : v.toLongLong()));
            } else if (v.isNull() || kind == figure_kind::greatest_text) {
                row.push_back(v.isNull() ? QVariant() : QVariant(v.toString()));
            } else if (v.isNull()) {
                row.push_back(QVariant());
            } else {
                core::exact_total e;
                e.add(v);
                row.push_back(e.decimal_text());
            }
        }
    }
    step_rows(r, rows);
    return db::row_set(result_columns(r), std::move(rows));
}

namespace {

db::row_set by_statement(db::connection& c, const grouped_read& r) {
    const auto [sql, values] = statement(c.sql(), r);
    db::row_set read;
    {
        // A year's documents or lines grouped on every worker allowed (the order leaves no ties):
        // the documents' rows are wide, and four workers spent most of the read scanning them.
        // SQLite sorts the groups on as many threads.
        const db::parallel_read cores(c, db::year_workers, r.from.lines.isEmpty() ? r.from.documents : r.from.lines);
        read = c.query(sql, values);
    }
    return statement_rows(r, read);
}

}  // namespace

std::pair<QString, db::binds> statement(const db::dialect& d, const grouped_read& r) {
    db::binds values, spread_values;
    QStringList inner, group, outer_figures;
    // Per document first: the keys and figures of the inner read, then grouped per key.
    const bool by_document = per_document(r);
    QStringList document_keys, document_figures, document_names, per_key;
    for (size_t k = 0; k < r.keys.size(); ++k) {
        inner << u"%1 AS k%2"_s.arg(column_of(d, r.keys[k])).arg(k);
        group << column_of(d, r.keys[k]);
        document_keys << column_of(d, r.keys[k]);
    }
    for (size_t f = 0; f < r.figures.size(); ++f) {
        const figure& fig = r.figures[f];
        static const char* const aggregate[] = {"SUM", "COUNT", "MAX", "MAX"};
        const QString of = QString::fromLatin1(aggregate[int(fig.kind)]);
        if (fig.lookup >= 0) {  // over the joined look-up rows
            outer_figures << u"%1(%2)"_s.arg(of, r.lookup.columns[fig.lookup]);
            continue;
        }
        const QString value = value_of(r, fig, true, values);
        // A count of each group is added up, as a sum is.
        const QString outer = fig.kind == figure_kind::sum || fig.kind == figure_kind::count ? u"SUM"_s : u"MAX"_s;
        if (by_document) {
            // A document's own figure is the same on each of its rows: taken once per document.
            document_figures << u"%1%2(%3)"_s.arg(fig.negated ? u"-"_s : QString(),
                                                  fig.per_document && fig.kind == figure_kind::sum ? u"MAX"_s : of,
                                                  value);
            per_key << outer + u"(%1)"_s;
            document_names << u"f%1"_s.arg(f);
        } else {
            inner << u"%1%2(%3) AS f%4"_s.arg(fig.negated ? u"-"_s : QString(), of, value).arg(f);
        }
        if (r.across.key < 0) {
            outer_figures << u"%1(x.f%2)"_s.arg(outer).arg(f);
            continue;
        }
        // Spread: each value's groups, then those of every other value (the values bound before
        // the inner read's, as their marks come first).
        const QString spread_key = u"x.k%1"_s.arg(r.across.key);
        QStringList marks;
        for (const QString& v : r.across.values) {
            outer_figures << u"%1(CASE WHEN %2 = ? THEN x.f%3 END)"_s.arg(outer, spread_key).arg(f);
            spread_values.push_back(v);
            marks << u"?"_s;
        }
        outer_figures << u"%1(CASE WHEN %2 IS NULL OR %2 NOT IN (%3) THEN x.f%4 END)"_s.arg(outer, spread_key,
                                                                                            marks.join(u", "_s))
                             .arg(f);
        spread_values.insert(spread_values.end(), r.across.values.begin(), r.across.values.end());
    }
    values.insert(values.begin(), spread_values.begin(), spread_values.end());
    const QString source_sql = from_where(d, r.from, false, values);
    const QString grouped_sql =
        by_document
            ? per_document_read(d, document_keys, document_figures, document_names, source_sql, per_key) + u") x"_s
            : u"SELECT %1 %2 GROUP BY %3) x"_s.arg(inner.join(u", "_s), source_sql, group.join(u", "_s));
    QStringList shown_sql;
    for (const shown& s : r.columns)
    {
        const QString k = s.empty_null ? u"COALESCE(x.k%1, '')"_s.arg(s.key) : u"x.k%1"_s.arg(s.key);
        shown_sql << (s.lookup >= 0 ? r.lookup.columns[s.lookup] : s.trimmed ? u"TRIM(%1)"_s.arg(k) : k);
    }
    QString from_x = u" FROM ("_s + grouped_sql;
    if (has_lookup(r)) {
        const bound_filter& f = r.lookup.filter;
        from_x += u" %1 %2 t ON t.company = ? AND t.%3 = x.k0%4"_s.arg(r.lookup.outer ? u"LEFT JOIN"_s : u"JOIN"_s,
                                                                      d.quote(r.lookup.table), d.quote(r.lookup.code),
                                                                      f.sql.isEmpty() ? QString() : u" AND (%1)"_s.arg(f.sql));
        values.push_back(r.from.company);
        values.insert(values.end(), f.values.begin(), f.values.end());
    }
    QString sql;
    if (documents_once_per_row(r)) {
        // A group's documents are one set however many look-up rows of its code the result shows
        // alike: each shown row and group first (the group's own figures of its documents once,
        // the others over its look-up rows), then each shown row.
        QStringList middle, regroup, shown_z;
        for (qsizetype i = 0; i < shown_sql.size(); ++i) {
            middle << shown_sql[i] + u" AS c"_s + QString::number(i);
            regroup << shown_sql[i];
            shown_z << u"z.c"_s + QString::number(i);
        }
        for (size_t k = 0; k < r.keys.size(); ++k) regroup << u"x.k"_s + QString::number(k);
        for (size_t f = 0; f < r.figures.size(); ++f) {
            const figure& fig = r.figures[f];
            const QString name = u"f"_s + QString::number(f);
            middle << (fig.per_document && fig.lookup < 0 ? u"MAX(x."_s + name + u')' : outer_figures[f]) + u" AS "_s +
                          name;
            const bool greatest = fig.kind == figure_kind::max || fig.kind == figure_kind::greatest_text;
            outer_figures[f] = (greatest ? u"MAX(z."_s : u"SUM(z."_s) + name + u')';
        }
        shown_sql = shown_z;
        sql = u"SELECT "_s + QStringList(shown_sql + outer_figures).join(u", "_s) + u" FROM (SELECT "_s +
              middle.join(u", "_s) + from_x + u" GROUP BY "_s + regroup.join(u", "_s) + u") z"_s;
    } else {
        sql = u"SELECT "_s + QStringList(shown_sql + outer_figures).join(u", "_s) + from_x;
    }
    QStringList order;
    for (const order_term& t : r.order) {
        if (t.shown < 0 && r.across.key >= 0) continue;  // a spread read orders by shown columns only
        order << (t.shown >= 0 ? shown_sql[t.shown] : outer_figures[t.figure]) + (t.descending ? u" DESC"_s : QString());
    }
    order << shown_sql;
    sql += u" GROUP BY %1 ORDER BY %2"_s.arg(shown_sql.join(u", "_s), order.join(u", "_s));
    if (r.limit >= 0) {
        sql += u" LIMIT ?"_s;
        values.push_back(r.limit);
    }
    return {sql, values};
}

namespace {

// The way a read takes: `automatic` is the statement inside a transaction, else the way the
// back-end reads a long read in parts (db::long_read_way_of), where a grouped read of documents
// alone (`on_workers`) takes the statement on every worker allowed instead of ranges. Slices are
// read only where the back-end steps through a file's rows itself.
way way_of(const db::connection& c, way how, bool on_workers) {
    const bool sliced = db::long_read_way_of(c) == db::long_read_way::slices;
    if (how == way::automatic)
        how = c.transaction_depth() > 0 ? way::statement
              : sliced                  ? way::slices
              : on_workers              ? way::statement
                                        : way::ranges;
    return how == way::slices && !sliced ? way::statement : how;
}

}  // namespace

db::row_set run(db::connection& c, const grouped_read& r, way how, way* used) {
    how = way_of(c, how, r.from.lines.isEmpty());
    std::optional<db::row_set> rows;
    if (how == way::slices && figures_fit(r)) rows = in_slices(c, r);
    if (how == way::ranges && figures_fit(r)) rows = in_ranges(c, r);
    if (!rows) how = way::statement;
    if (used) *used = how;
    return rows ? std::move(*rows) : by_statement(c, r);
}

// ---- a list of documents ----

namespace {

// Where a document is stored, the order of the documents of one serial.
QString row_place(const db::dialect& d) { return d.row_locator(u"s"_s); }

// The documents' source without their lines: a list reads its documents alone.
source documents_of(const document_list& l) {
    source out = l.from;
    out.lines.clear();
    out.joins.clear();
    out.paired = {};
    return out;
}

QString has_lines(const db::dialect& d, const document_list& l) {
    if (l.from.lines.isEmpty()) return {};
    return u" AND EXISTS (SELECT 1 FROM %1 sr WHERE sr.company = s.company AND sr.serial = s.serial AND "
           "sr.no_sanad = s.no_sanad)"_s.arg(d.quote(l.from.lines));
}

// The list's columns, then each name's code, over `s` alone.
QStringList columns_and_codes(const db::dialect& d, const document_list& l) {
    QStringList out;
    for (const listed& c : l.columns) out << u"(%1)"_s.arg(c.sql);
    for (const code_name& n : l.names) out << u"s."_s + d.quote(n.of);
    return out;
}

QString texts_of(const code_name& n) {
    QStringList out;
    for (const listed& t : n.texts) out << t.sql;
    return out.join(u", "_s);
}

// The rows of a name's table: its code (with its storage class on SQLite) and the texts, of the
// company.
std::pair<QString, db::binds> names_read(const db::dialect& d, const code_name& n, int company, bool with_type) {
    const QString code = n.alias + u'.' + d.quote(n.code);
    return {u"SELECT %1, %2, %3 FROM %4 %5 WHERE %5.company = ?"_s.arg(
                code, with_type ? u"typeof(%1)"_s.arg(code) : u"NULL"_s, texts_of(n), d.quote(n.table), n.alias),
            {company}};
}

// The texts over no row.
std::pair<QString, db::binds> no_name_read(const db::dialect& d, const code_name& n) {
    return {u"SELECT %1 FROM (SELECT 1 AS one) o LEFT JOIN %2 %3 ON 1 = 0"_s.arg(texts_of(n), d.quote(n.table), n.alias),
            {}};
}

// A name's table read whole: its texts by code, and the codes two rows hold.
struct names_by_code {
    QHash<QString, QVector<QVariant>> names;
    QSet<QString> twice;
    QVector<QVariant> none;
    bool unfit = false;
};

// The listed rows named: each holds the columns, then each name's code, which gives way to its
// texts; a document whose code an inner name's table does not hold is left out. The rows are
// named in parts at once. None when a code two rows hold was met (the statement lists that
// document once per row).
std::optional<std::vector<QVector<QVariant>>> name_rows(std::vector<QVector<QVariant>>& rows, size_t columns,
                                                        const document_list& l,
                                                        const std::vector<names_by_code>& names) {
    std::atomic<bool> twice = false;
    std::vector<char> kept(rows.size(), 1);
    qsizetype width = qsizetype(columns);
    for (const code_name& n : l.names) width += qsizetype(n.texts.size());
    db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(width), [&](qsizetype from, qsizetype to) {
        QString spare;
        for (qsizetype i = from; i < to && !twice; ++i) {
            QVector<QVariant>& row = rows[size_t(i)];
            QVector<QVariant> codes = row.mid(qsizetype(columns));
            row.resize(qsizetype(columns));
            row.reserve(width);
            for (size_t k = 0; k < names.size(); ++k) {
                const QVariant& v = codes[qsizetype(k)];
                const QVector<QVariant>* texts = &names[k].none;
                if (!v.isNull()) {
                    if (v.typeId() != QMetaType::QString) spare = v.toString();
                    const QString& code =
                        v.typeId() == QMetaType::QString ? *static_cast<const QString*>(v.constData()) : spare;
                    if (names[k].twice.contains(code)) twice = true;
                    const auto found = names[k].names.constFind(code);
                    if (found != names[k].names.cend()) texts = &*found;
                }
                if (texts == &names[k].none && l.names[k].inner) kept[size_t(i)] = 0;
                row += *texts;
            }
        }
    });
    if (twice) return std::nullopt;
    std::vector<QVector<QVariant>> out;
    out.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        if (kept[i]) out.push_back(std::move(rows[i]));
    return out;
}

QStringList list_columns(const document_list& l) {
    QStringList out;
    for (const listed& c : l.columns) out << c.name;
    for (const code_name& n : l.names)
        for (const listed& t : n.texts) out << t.name;
    return out;
}

// SQLite: the documents stepped through in slices, the names' tables read whole beside them.
// `of_documents`: grouped reads of the list's documents alone (its source without the lines), each
// fed from the same slices, their rows given to `grouped`. `lined`: the row numbers of the
// documents that have lines, where a read of the lines already learnt them (a slice's own each).
std::optional<db::row_set> list_in_slices(db::connection& c, const document_list& l,
                                          const std::vector<const grouped_read*>& of_documents = {},
                                          std::vector<db::row_set>* grouped = nullptr,
                                          const document_rows* lined_rows = nullptr) {
    const db::dialect& d = c.sql();
    const size_t nc = l.columns.size(), nn = l.names.size();
    const int serial_at = int(nc + nn), rowid_at = serial_at + 1, kind_at = serial_at + 2;
    db::binds values;
    const int slices = db::year_slices;
    // Which documents have lines is read beside the slices, from every line of the company and
    // kinds: a look-up of each document's first line by its serial took longer than the list.
    QStringList select = columns_and_codes(d, l);
    select << u"s.serial"_s << u"s.rowid"_s << u"s.no_sanad"_s;
    std::vector<std::unique_ptr<slice_grouping>> groupings;
    for (const grouped_read* r : of_documents)
        groupings.push_back(std::make_unique<slice_grouping>(c, *r, slices, select, values));
    const QString sql =
        u"SELECT %1 "_s.arg(select.join(u", "_s)) + from_where(d, documents_of(l), false, values);
    struct listed_row {
        bool no_serial = false;
        qint64 serial = 0, rowid = 0, kind = 0;
        QVector<QVariant> row;
    };
    struct document_key_hash {
        size_t operator()(const std::pair<qint64, qint64>& k) const {
            return std::hash<qint64>()(k.first * 31 + k.second);
        }
    };
    bool lines_unfit = false;
    std::vector<std::vector<listed_row>> parts(static_cast<size_t>(slices));
    std::vector<std::vector<db::column_texts>> texts(size_t(slices), std::vector<db::column_texts>(nc + nn));
    std::vector<char> unfit(size_t(slices), 0);
    std::vector<names_by_code> names(nn);
    std::vector<std::vector<db::column_texts>> name_texts(nn);
    for (size_t k = 0; k < nn; ++k) name_texts[k].resize(l.names[k].texts.size());
    std::vector<db::read_beside_slices> beside;
    for (size_t k = 0; k < nn; ++k) {
        auto [names_sql, names_values] = names_read(d, l.names[k], l.from.company, false);
        beside.push_back({names_sql, names_values, [&, k](const db::streamed_row& r) {
                              names_by_code& into = names[k];
                              if (r.is_null(0)) return;  // joins nothing
                              if (r.stored(0) != db::streamed_row::stored_as::text) {
                                  into.unfit = true;
                                  return;
                              }
                              const QString code = r.qstring(0);
                              if (into.names.contains(code)) {
                                  into.twice.insert(code);
                                  return;
                              }
                              QVector<QVariant> texts;
                              for (size_t j = 0; j < name_texts[k].size(); ++j)
                                  texts.push_back(r.value(int(j) + 2, name_texts[k][j]));
                              into.names.insert(code, std::move(texts));
                          }});
        const auto [none_sql, none_values] = no_name_read(d, l.names[k]);
        names[k].none = c.query(none_sql, none_values).row_at(0);
    }
    for (const auto& g : groupings) g->read_beside(d, beside);
    // The documents' keys of the lines, in slices of their own before the documents: the two
    // reads must see one state of the file (PRAGMA data_version moves with another's commit).
    auto version = [&] { return c.scalar(u"PRAGMA data_version"_s).toLongLong(); };
    const qint64 state = version();
    std::vector<std::unordered_set<std::pair<qint64, qint64>, document_key_hash>> lined(static_cast<size_t>(slices));
    if (!l.from.lines.isEmpty() && !lined_rows) {
        QStringList marks;
        db::binds line_values{l.from.company};
        for (const int k : l.from.kinds) {
            marks << u"?"_s;
            line_values.push_back(k);
        }
        std::vector<char> odd(size_t(slices), 0);
        db::each_row_in_slices(
            c,
            u"SELECT sr.serial, sr.no_sanad FROM %1 sr WHERE sr.company = ?%2"_s.arg(
                d.quote(l.from.lines), marks.isEmpty() ? QString() : u" AND sr.no_sanad IN (%1)"_s.arg(marks.join(u", "_s))),
            line_values, l.from.lines, u"sr.rowid"_s,
            [&](int slice, const db::streamed_row& r) {
                if (r.is_null(0) || r.is_null(1)) return;  // joins no document
                qint64 serial = 0, kind = 0;
                if (!r.whole_number(0, serial) || !r.whole_number(1, kind)) {
                    odd[size_t(slice)] = 1;  // compares with the documents' otherwise
                    return;
                }
                lined[size_t(slice)].emplace(serial, kind);
            },
            slices);
        lines_unfit = std::any_of(odd.begin(), odd.end(), [](char o) { return o != 0; });
        if (lines_unfit) return std::nullopt;
    }
    db::each_row_in_slices(
        c, sql, values, l.from.documents, u"s.rowid"_s,
        [&](int slice, const db::streamed_row& r) {
            for (const auto& g : groupings) g->take(slice, r);
            if (unfit[size_t(slice)]) return;
            listed_row out;
            out.no_serial = r.is_null(serial_at);
            if (!out.no_serial && !r.whole_number(serial_at, out.serial)) {
                unfit[size_t(slice)] = 1;  // SQLite orders a text or a real otherwise
                return;
            }
            r.whole_number(rowid_at, out.rowid);
            if (!l.from.lines.isEmpty() && !out.no_serial && !r.whole_number(kind_at, out.kind)) {
                unfit[size_t(slice)] = 1;
                return;
            }
            out.row.reserve(qsizetype(nc + nn));
            for (size_t k = 0; k < nc + nn; ++k) {
                if (k >= nc && !r.is_null(int(k)) && r.stored(int(k)) != db::streamed_row::stored_as::text) {
                    unfit[size_t(slice)] = 1;  // a number compares with the codes otherwise
                    return;
                }
                out.row.push_back(r.value(int(k), texts[size_t(slice)][k]));
            }
            parts[size_t(slice)].push_back(std::move(out));
        },
        slices, beside);
    if (std::any_of(unfit.begin(), unfit.end(), [](char u) { return u != 0; })) return std::nullopt;
    for (const names_by_code& n : names)
        if (n.unfit) return std::nullopt;
    if (!l.from.lines.isEmpty() && !lined_rows && version() != state) return std::nullopt;
    for (const auto& g : groupings)
        if (!g->fit()) return std::nullopt;
    const bool only_lined = !l.from.lines.isEmpty();
    auto has_lines_of = [&](const listed_row& r) {
        if (lined_rows) return lined_rows->holds(r.rowid);
        if (r.no_serial) return false;
        for (const auto& part : lined)
            if (part.count({r.serial, r.kind}) > 0) return true;
        return false;
    };
    std::vector<listed_row*> order;
    for (std::vector<listed_row>& part : parts)
        for (listed_row& r : part)
            if (!only_lined || has_lines_of(r)) order.push_back(&r);
    // The slices cover consecutive ranges of rows; a slice's own may come in the order of an index.
    auto before = [](const listed_row* a, const listed_row* b) {
        if (a->no_serial != b->no_serial) return a->no_serial;
        if (a->serial != b->serial) return a->serial < b->serial;
        return a->rowid < b->rowid;
    };
    if (!std::is_sorted(order.begin(), order.end(), before)) std::sort(order.begin(), order.end(), before);
    std::vector<QVector<QVariant>> rows;
    rows.reserve(order.size());
    for (listed_row* r : order) rows.push_back(std::move(r->row));
    std::optional<std::vector<QVector<QVariant>>> named = name_rows(rows, nc, l, names);
    if (!named) return std::nullopt;
    if (grouped) {
        grouped->clear();
        for (const auto& g : groupings) {
            std::optional<db::row_set> read = g->finish_read();
            if (!read) return std::nullopt;
            grouped->push_back(std::move(*read));
        }
    }
    return db::row_set(list_columns(l), std::move(*named));
}

// PostgreSQL (and, one range after another, SQLite): the documents in ranges of their serials,
// each range in order on a connection of its own, the names' tables read whole beside them.
// `of_documents`: grouped reads of the list's documents alone, each read as its statement on a
// connection beside the ranges (on every worker allowed) in the same snapshot, their rows given
// to `grouped`.
std::optional<db::row_set> list_in_ranges(db::connection& c, const document_list& l,
                                          const std::vector<const grouped_read*>& of_documents = {},
                                          std::vector<db::row_set>* grouped = nullptr) {
    const db::dialect& d = c.sql();
    const bool postgres = d.reads_on_server();
    const size_t nc = l.columns.size(), nn = l.names.size();
    QStringList kinds;
    db::binds span_values{l.from.company};
    for (const int k : l.from.kinds) {
        kinds << u"?"_s;
        span_values.push_back(k);
    }
    db::reads head{{u"SELECT MIN(s.serial), MAX(s.serial) FROM %1 s WHERE s.company = ?%2"_s.arg(
                        d.quote(l.from.documents),
                        kinds.isEmpty() ? QString() : u" AND s.no_sanad IN (%1)"_s.arg(kinds.join(u", "_s))),
                    span_values}};
    if (postgres) {
        // Each code is compared as the server compares it: texts of varying width, by their bytes.
        QStringList marks;
        db::binds tables{l.from.documents};
        marks << u"to_regclass(?)"_s;
        for (const code_name& n : l.names) {
            marks << u"to_regclass(?)"_s;
            tables.push_back(n.table);
        }
        head.push_back({u"SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), "
                        "COALESCE(l.collname, '') FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                        "LEFT JOIN pg_collation l ON l.oid = a.attcollation WHERE a.attrelid IN (%1) AND "
                        "a.attnum > 0 AND NOT a.attisdropped"_s.arg(marks.join(u", "_s)),
                        tables});
    }
    const std::vector<db::row_set> got = c.query_all(head);
    if (postgres) {
        QHash<QString, column_rule> rules;
        for (int i = 0; i < got[1].record_count(); ++i)
            rules.insert(got[1].text_at(i, 0) + u'.' + got[1].text_at(i, 1),
                         rule_of(got[1].text_at(i, 2), got[1].text_at(i, 3)));
        auto fits = [&](const QString& table, const QString& column) {
            const auto it = rules.constFind(table + u'.' + column);
            return it != rules.cend() && it->text && it->bytes && !it->padded;
        };
        for (const code_name& n : l.names)
            if (!fits(l.from.documents, n.of) || !fits(n.table, n.code)) return std::nullopt;
    }
    const std::vector<qint64> bounds =
        db::serial_bounds(got[0].value_at(0, 0).toLongLong(), got[0].value_at(0, 1).toLongLong(), serial_parts);
    const std::pair<QString, db::binds> serial_workers{d.one_process_reads(), {}};
    db::binds values;
    const QString conditions = from_where(d, documents_of(l), false, values) + has_lines(d, l);
    const QString codes = columns_and_codes(d, l).join(u", "_s);
    const QString select = u"SELECT "_s + codes + u' ' + conditions;
    const QString place = row_place(d);
    // The first list: the names' tables, each name over no row, and the documents of no serial
    // (SQLite: or of one not stored as a whole number, which no range holds).
    db::reads first;
    if (!serial_workers.first.isEmpty()) first.push_back(serial_workers);
    for (const code_name& n : l.names) {
        first.push_back(names_read(d, n, l.from.company, !postgres));
        first.push_back(no_name_read(d, n));
    }
    if (postgres)
        first.push_back({select + u" AND s.serial IS NULL ORDER BY "_s + place, values});
    else
        first.push_back({u"SELECT "_s + codes + u", s.serial "_s + conditions + u" AND (s.serial IS NULL OR typeof(s.serial) <> 'integer') ORDER BY s.serial IS NOT "
                             "NULL, "_s + place,
                         values});
    std::vector<db::reads> lists{std::move(first)};
    for (size_t n = 0; n + 1 < bounds.size(); ++n) {
        db::binds range = values;
        range.push_back(bounds[n]);
        range.push_back(bounds[n + 1]);
        db::reads list;
        if (!serial_workers.first.isEmpty()) list.push_back(serial_workers);
        list.push_back({select + u" AND s.serial > ? AND s.serial <= ? ORDER BY s.serial, "_s + place, range});
        lists.push_back(std::move(list));
    }
    const size_t first_grouped = lists.size();
    for (const grouped_read* r : of_documents) {
        db::reads list;
        if (postgres) list.push_back(db::parallel_read_in_transaction(db::year_workers));
        list.push_back(statement(d, *r));
        lists.push_back(std::move(list));
    }
    std::vector<db::row_set> grouped_reads(of_documents.size());
    std::vector<names_by_code> names(nn);
    std::vector<std::vector<QVector<QVariant>>> ranges(first_grouped);
    std::atomic<bool> unfit = false;
    db::query_beside(c, lists, [&](size_t list, std::vector<db::row_set>& rows) {
        if (list >= first_grouped) {
            grouped_reads[list - first_grouped] = statement_rows(*of_documents[list - first_grouped], rows.back());
            rows.back() = db::row_set();
            return;
        }
        if (list == 0) {
            const size_t at = serial_workers.first.isEmpty() ? 0 : 1;  // after the setting
            for (size_t k = 0; k < nn; ++k) {
                const db::row_set& read = rows[at + 2 * k];
                names_by_code& into = names[k];
                for (int i = 0; i < read.record_count(); ++i) {
                    const QVector<QVariant>& row = read.row_at(i);
                    if (row[0].isNull()) continue;
                    if (row[0].typeId() != QMetaType::QString ||
                        (!postgres && row[1].toString() != u"text"_s)) {
                        unfit = true;
                        return;
                    }
                    const QString code = row[0].toString();
                    if (into.names.contains(code))
                        into.twice.insert(code);
                    else
                        into.names.insert(code, row.mid(2));
                }
                into.none = rows[at + 2 * k + 1].row_at(0);
            }
        }
        std::vector<QVector<QVariant>> mine = rows.back().take_rows();
        // SQLite orders a serial stored as a text or a real otherwise than the ranges read it.
        if (list == 0 && !postgres && !mine.empty() && !mine.back()[qsizetype(nc + nn)].isNull()) unfit = true;
        for (QVector<QVariant>& row : mine) {
            if (list == 0 && !postgres) row.resize(qsizetype(nc + nn));
            for (size_t k = nc; k < nc + nn; ++k)
                if (!row[qsizetype(k)].isNull() && row[qsizetype(k)].typeId() != QMetaType::QString) unfit = true;
        }
        ranges[list] = std::move(mine);
    });
    if (unfit) return std::nullopt;
    std::vector<QVector<QVariant>> rows;
    size_t count = 0;
    for (const auto& r : ranges) count += r.size();
    rows.reserve(count);
    // The documents of no serial first on SQLite, last on PostgreSQL.
    if (d.nulls_first()) std::move(ranges[0].begin(), ranges[0].end(), std::back_inserter(rows));
    for (size_t n = 1; n < ranges.size(); ++n) std::move(ranges[n].begin(), ranges[n].end(), std::back_inserter(rows));
    if (!d.nulls_first()) std::move(ranges[0].begin(), ranges[0].end(), std::back_inserter(rows));
    std::optional<std::vector<QVector<QVariant>>> named = name_rows(rows, nc, l, names);
    if (!named) return std::nullopt;
    if (grouped) *grouped = std::move(grouped_reads);
    return db::row_set(list_columns(l), std::move(*named));
}

}  // namespace

std::pair<QString, db::binds> statement(const db::dialect& d, const document_list& l) {
    QStringList select;
    for (const listed& c : l.columns) select << u"(%1) AS %2"_s.arg(c.sql, d.quote(c.name));
    QString joins;
    for (const code_name& n : l.names) {
        for (const listed& t : n.texts) select << u"%1 AS %2"_s.arg(t.sql, d.quote(t.name));
        joins += u" %1 %2 %3 ON %3.company = s.company AND %3.%4 = s.%5"_s.arg(
            n.inner ? u"JOIN"_s : u"LEFT JOIN"_s, d.quote(n.table), n.alias, d.quote(n.code), d.quote(n.of));
    }
    db::binds values;
    QString where = from_where(d, documents_of(l), false, values);
    // The names' tables join between the documents and their conditions.
    const QString documents = u"FROM %1 s"_s.arg(d.quote(l.from.documents));
    where.insert(documents.size(), joins);
    const QString place = row_place(d);
    return {u"SELECT %1 %2%3 ORDER BY s.serial, %4"_s.arg(select.join(u", "_s), where, has_lines(d, l), place), values};
}

db::row_set run(db::connection& c, const document_list& l, way how, way* used) {
    how = way_of(c, how, false);
    std::optional<db::row_set> rows;
    if (how == way::slices) rows = list_in_slices(c, l);
    if (how == way::ranges) rows = list_in_ranges(c, l);
    if (!rows) how = way::statement;
    if (used) *used = how;
    if (rows) return std::move(*rows);
    const auto [sql, values] = statement(c.sql(), l);
    return c.query(sql, values);
}

namespace {

bool same_filter(const bound_filter& a, const bound_filter& b) {
    return a.sql == b.sql && a.values == b.values && a.range_column == b.range_column && a.range_of == b.range_of;
}

// Whether two sources are the same documents: of one company, table, kinds, period and conditions,
// with no table joined (their lines apart).
bool same_documents(const source& a, const source& b) {
    return a.company == b.company && a.documents == b.documents && a.kinds == b.kinds && a.joins.empty() &&
           b.joins.empty() && a.date_alias == u"s"_s && b.date_alias == u"s"_s && a.date_column == b.date_column &&
           a.from == b.from && a.to == b.to && a.fixed.size() == b.fixed.size() &&
           std::equal(a.fixed.begin(), a.fixed.end(), b.fixed.begin(), same_filter);
}

}  // namespace

read_together run(db::connection& c, const document_list& l, const std::vector<grouped_read>& reads, way how,
                  way* used) {
    const way list_way = way_of(c, how, false);
    // The ranges carry the groupings of the documents beside them where they are read beside one
    // another; read one after another, each grouping is read on its own.
    const bool beside = db::long_read_way_of(c) == db::long_read_way::ranges;
    read_together out;
    out.reads.resize(reads.size());
    std::vector<char> done(reads.size(), 0);
    // The reads of the list's documents alone, and the first of the list's documents with their lines.
    std::vector<size_t> of_documents;
    std::optional<size_t> of_lines;
    for (size_t i = 0; i < reads.size(); ++i) {
        const grouped_read& r = reads[i];
        if (!figures_fit(r) || !same_documents(r.from, l.from)) continue;
        if (r.from.lines.isEmpty())
            of_documents.push_back(i);
        else if (!of_lines && r.from.lines == l.from.lines)
            of_lines = i;
    }
    std::vector<const grouped_read*> documents_reads;
    for (const size_t i : of_documents) documents_reads.push_back(&reads[i]);
    std::optional<db::row_set> list;
    std::vector<db::row_set> grouped;
    if (list_way == way::slices) {
        // The lines' read first, noting which documents gave a row: the list then lists those
        // alone, in one state of the file with them (PRAGMA data_version moves with another's
        // commit).
        auto version = [&] { return c.scalar(u"PRAGMA data_version"_s).toLongLong(); };
        const qint64 state = version();
        std::optional<document_rows> lined;
        bool lines_read = false;
        if (of_lines && !l.from.lines.isEmpty()) {
            std::optional<db::row_set> rows = in_slices(c, reads[*of_lines], &lined);
            if (rows) {
                out.reads[*of_lines] = std::move(*rows);
                lines_read = true;
            }
        }
        list = list_in_slices(c, l, documents_reads, &grouped, lines_read ? &*lined : nullptr);
        if (list && lines_read && version() != state) list.reset();
        // The lines' read stands on its own, whether or not the list could use it.
        if (lines_read) done[*of_lines] = 1;
        if (list && lines_read) ++out.with_list;
    } else if (list_way == way::ranges && beside) {
        list = list_in_ranges(c, l, documents_reads, &grouped);
    }
    if (list) {
        out.list = std::move(*list);
        if (used) *used = list_way;
        for (size_t k = 0; k < of_documents.size(); ++k) {
            out.reads[of_documents[k]] = std::move(grouped[k]);
            done[of_documents[k]] = 1;
        }
        out.with_list += of_documents.size();
    } else {
        // Each read on its own (the lines' read kept where it was read).
        out.list = run(c, l, how, used);
    }
    for (size_t i = 0; i < reads.size(); ++i)
        if (!done[i]) out.reads[i] = run(c, reads[i], how);
    return out;
}

}  // namespace reports::query
