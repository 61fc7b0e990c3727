#include "reports/analysis_query.h"

#include <QHash>
#include <QSet>
#include <algorithm>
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
#include "platform/db/row_parts.h"
#include "platform/db/reads_beside.h"
#include "platform/db/sliced_read.h"
#include "platform/db/sql_text.h"
#include "platform/db/streamed_row.h"
#include "reports/book_input.h"
#include "reports/line_sums.h"

using namespace Qt::StringLiterals;

namespace reports {

report_filter frame_condition(const frame_filters& f) {
    report_filter r({u"s.date"_s, u"s.serial"_s, u"s.factor"_s, u"s.person"_s, u"s.person_sale"_s, u"s.center"_s,
                     u"s.in_out"_s});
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
    QString name(const QString& alias, bool trim_whole = true) const {
        const QString joined = u"%1 || ' ' || %2 || ' ' || %3"_s.arg(text(alias, u"family"_s), text(alias, u"name"_s),
                                                                     text(alias, u"laghab"_s));
        return trim_whole ? u"TRIM("_s + joined + u')' : joined;
    }
    // A person row of the company by its code.
    QString person_join(const QString& alias, const QString& code) const {
        return u" LEFT JOIN %1 %2 ON %2.%3 = s.%3 AND %2.%4 = s.%5"_s.arg(q(u"file_person"_s), alias, q(u"company"_s),
                                                                       q(u"serial"_s), q(code));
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
    QString identity(const QString& alias) const {
        QStringList out;
        for (const char* col : {"ostan", "city", "address", "economy", "shenaseh"})
            out << text(alias, QString::fromLatin1(col)) + u" AS "_s + QString::fromLatin1(col);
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

}  // namespace

vat_result run_sale_vat(db::connection& c, int company, const frame_filters& f) {
    const sql_parts p{c};
    vat_result out;
    for (const bool returns : {false, true}) {
        const QString kinds = returns ? u"s.no_sanad IN (5, 7)"_s : u"s.no_sanad = 1"_s;
        const where_clause w = analysis_where(c, company, f, kinds + u" AND s.sum_arzesh <> 0 AND s.batel = 0 AND s.final = 1"_s);
        const QString m = returns ? u"-"_s : QString();
        const QString invoices =
            db::named(c,
                      u"SELECT s.{serial}, s.{factor}, s.{date}, s.{person}, s.{person_sale}, %1s.sum_arzesh AS "
                      u"sum_arzesh, %1s.sum_arzesh1 AS sum_arzesh1, %1s.sum_arzesh2 AS sum_arzesh2, %1s.sum_amount AS "
                      u"sum_amount, %1s.sum_amount_f AS sum_amount_f, %1(s.sum_takhfif + s.sum_takhfif_s) AS "
                      u"sum_takhfif, %2 AS person_name, %3 AS person_sale_name, %4 AS center_name, %5 FROM "
                      u"{sale_book} s")
                .arg(m, p.name(u"f"_s), p.name(u"a"_s), p.text(u"cn"_s, u"center_name"_s), p.identity(u"f"_s)) +
            p.person_join(u"f"_s, u"person"_s) + p.person_join(u"a"_s, u"person_sale"_s) +
            u" LEFT JOIN %1 cn ON cn.%2 = s.%2 AND cn.%3 = s.%4"_s.arg(p.q(u"center"_s), p.q(u"company"_s),
                                                                       p.q(u"center_code"_s), p.q(u"center"_s)) +
            u" WHERE "_s + w.sql + u" AND "_s + p.has_lines() + u" ORDER BY s.%1"_s.arg(p.q(u"serial"_s));
        const QString items =
            u"SELECT sr.%1, COALESCE(SUM(%2sr.quantity), 0) AS quantity, "
            "COALESCE(SUM(%2sr.amount), 0) - COALESCE(SUM(%2sr.sum_takhfif_row), 0) - COALESCE(SUM(%2sr.takhfif_s), 0) AS amount, "
            "COALESCE(SUM(%2sr.sum_takhfif_row), 0) + COALESCE(SUM(%2sr.takhfif_s), 0) AS sum_takhfif, "
            "COALESCE(SUM(%2sr.sum_arzesh_row), 0) AS sum_arzesh, COALESCE(SUM(%2sr.sum_arzesh_row1), 0) AS sum_arzesh1, "
            "COALESCE(SUM(%2sr.sum_arzesh_row2), 0) AS sum_arzesh2, MAX(%3) AS part_name FROM %4 s"_s
                .arg(p.q(u"part"_s), m, p.text(u"p"_s, u"name"_s), p.q(u"sale_book"_s)) +
            p.lines_join() + p.item_join() + u" WHERE "_s + w.sql + u" GROUP BY sr.%1 ORDER BY sr.%1"_s.arg(p.q(u"part"_s));
        const QString buyers =
            db::named(c,
                      u"SELECT s.{person}, COALESCE(SUM(%1s.sum_amount), 0) AS sum_amount, "
                      u"COALESCE(SUM(%1s.sum_amount_f), 0) AS sum_amount_f, COALESCE(SUM(%1s.sum_takhfif), 0) + "
                      u"COALESCE(SUM(%1s.sum_takhfif_s), 0) AS sum_takhfif, COALESCE(SUM(%1s.sum_arzesh), 0) AS "
                      u"sum_arzesh, COALESCE(SUM(%1s.sum_arzesh1), 0) AS sum_arzesh1, COALESCE(SUM(%1s.sum_arzesh2), "
                      u"0) AS sum_arzesh2, MAX(%2) AS person_name, MAX(TRIM(COALESCE(f.{ostan}, ''))) AS ostan, "
                      u"MAX(TRIM(COALESCE(f.{city}, ''))) AS city, MAX(TRIM(COALESCE(f.{address}, ''))) AS address, "
                      u"MAX(TRIM(COALESCE(f.{economy}, ''))) AS economy, MAX(TRIM(COALESCE(f.{shenaseh}, ''))) AS "
                      u"shenaseh FROM {sale_book} s")
                .arg(m, p.name(u"f"_s)) +
            p.person_join(u"f"_s, u"person"_s) + u" WHERE "_s + w.sql +
            u" GROUP BY s.%1 ORDER BY s.%1"_s.arg(p.q(u"person"_s));
        (returns ? out.return_invoices : out.invoices) = c.query(invoices, w.values);
        (returns ? out.return_items : out.items) = c.query(items, w.values);
        (returns ? out.return_buyers : out.buyers) = c.query(buyers, w.values);
    }
    return out;
}

vat_result run_kharid_vat(db::connection& c, int company, const frame_filters& f) {
    const sql_parts p{c};
    const where_clause w =
        analysis_where(c, company, f, u"s.no_sanad = 2 AND s.sum_arzesh <> 0 AND s.batel = 0 AND s.final = 1"_s);
    vat_result out;
    out.invoices = c.query(
        db::named(c,
                  u"SELECT s.{serial}, s.{factor}, s.{date}, s.{person}, s.{person_sale}, s.sum_arzesh, "
                  u"s.sum_arzesh1, s.sum_arzesh2, s.sum_amount, s.sum_amount_f, s.sum_sayer AS sum_takhfif, %1 AS "
                  u"person_name, %2 AS person_sale_name, %3 AS center_name, s.{no_sanad} FROM {sale_book} s")
                .arg(p.name(u"f"_s, false), p.name(u"a"_s, false), p.text(u"cn"_s, u"center_name"_s)) +
            p.person_join(u"f"_s, u"person"_s) + p.person_join(u"a"_s, u"person_sale"_s) +
            u" LEFT JOIN %1 cn ON cn.%2 = s.%2 AND cn.%3 = s.%4"_s.arg(p.q(u"center"_s), p.q(u"company"_s),
                                                                       p.q(u"center_code"_s), p.q(u"center"_s)) +
            u" WHERE "_s + w.sql + u" AND "_s + p.has_lines() + u" ORDER BY s.%1"_s.arg(p.q(u"serial"_s)),
        w.values);
    out.items = c.query(u"SELECT sr.%1, COALESCE(SUM(sr.quantity), 0) AS quantity, COALESCE(SUM(sr.amount), 0) AS amount, "
                        "COALESCE(SUM(sr.sum_arzesh_row), 0) AS sum_arzesh, COALESCE(SUM(sr.sum_arzesh_row1), 0) AS sum_arzesh1, "
                        "COALESCE(SUM(sr.sum_arzesh_row2), 0) AS sum_arzesh2, MAX(%2) AS part_name FROM %3 s"_s.arg(
                            p.q(u"part"_s), p.text(u"p"_s, u"name"_s), p.q(u"sale_book"_s)) +
                            p.lines_join() + p.item_join() + u" WHERE "_s + w.sql +
                            u" GROUP BY sr.%1 ORDER BY sr.%1"_s.arg(p.q(u"part"_s)),
                        w.values);
    out.buyers = c.query(u"SELECT s.%1, COALESCE(SUM(s.sum_amount), 0) AS sum_amount, "
                         "COALESCE(SUM(s.sum_amount_f), 0) AS sum_amount_f, COALESCE(SUM(s.sum_arzesh), 0) AS sum_arzesh, "
                         "COALESCE(SUM(s.sum_arzesh1), 0) AS sum_arzesh1, COALESCE(SUM(s.sum_arzesh2), 0) AS sum_arzesh2, "
                         "COALESCE(SUM(s.sum_sayer), 0) AS sum_takhfif, MAX(%2) AS person_name FROM %3 s"_s.arg(
                             p.q(u"person"_s), p.name(u"f"_s, false), p.q(u"sale_book"_s)) +
                             p.person_join(u"f"_s, u"person"_s) + u" WHERE "_s + w.sql +
                             u" GROUP BY s.%1 ORDER BY s.%1"_s.arg(p.q(u"person"_s)),
                         w.values);
    return out;
}

namespace {

// The first value of each row of `table` whose `key` holds one of `codes`, by code.
QHash<QString, QString> texts_by_code(db::connection& c, int company, const QString& table, const QString& key,
                                      const QString& expr, const QSet<QString>& codes) {
    QHash<QString, QString> out;
    const QHash<QString, QVector<QVariant>> rows = rows_by_code(c, company, table, key, {expr}, codes);
    for (auto it = rows.begin(); it != rows.end(); ++it) out.insert(it.key(), it.value()[0].toString());
    return out;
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

// Stored codes, looked up by the text the library hands over without a copy.
struct code_hash {
    using is_transparent = void;
    size_t operator()(std::string_view t) const { return std::hash<std::string_view>()(t); }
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

// The per-item view from the parts' sums, as the grouped statement gives it: code order (as
// SQLite orders texts), a code's lines counted once per item row of its code, an unknown code
// named ''.
db::row_set items_of(db::connection& c, int company, std::vector<code_sums>& parts) {
    figures_by_code by_code = std::move(parts[0].by_code);
    line_figures no_code = parts[0].no_code;
    bool any_no_code = parts[0].any_no_code;
    for (size_t k = 1; k < parts.size(); ++k) {
        for (const auto& [code, t] : parts[k].by_code) by_code[code].add(t);
        no_code.add(parts[k].no_code);
        any_no_code = any_no_code || parts[k].any_no_code;
    }
    const line_lookup items =
        read_line_lookup(c, u"SELECT number, TRIM(COALESCE(name, '')) FROM stock_part WHERE company = ?"_s, {company});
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
                                         std::vector<QVector<QVariant>>& without_lines) {
    const int header_columns = int(columns.count(u',')) + 1;
    auto version = [&] { return c.scalar(u"PRAGMA data_version"_s).toLongLong(); };
    const qint64 before = version();
    std::vector<std::vector<walked_header>> headers(db::read_slices);
    std::vector<std::vector<db::column_texts>> texts(db::read_slices);
    db::each_row_in_slices(c, u"SELECT "_s + columns + u", s.rowid FROM sale_book s WHERE "_s + w.sql, w.values,
                           u"sale_book"_s, u"s.rowid"_s, [&](int part, const db::streamed_row& r) {
                               qint64 rowid = 0;
                               r.whole_number(header_columns, rowid);
                               headers[size_t(part)].push_back(
                                   header_of(r, header_columns, rowid, texts[size_t(part)]));
                           });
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
        {company}, u"sale_book_radif"_s, u"sr.rowid"_s, [&](int part, const db::streamed_row& r) {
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
    return items_of(c, company, sums);
}

// The discount analysis on SQLite, which groups only by sorting: the invoices are stepped
// through once with their lines (LEFT JOIN keeps SQLite's order: each invoice, then its lines), in
// parts at once. Each invoice's columns of the per-invoice view (`columns`) are taken once,
// into `invoices` when it has lines and into `without_lines` otherwise; its lines are summed per
// stored code and the items looked up once per code.
db::row_set discount_walk(db::connection& c, int company, const where_clause& w, const QString& columns,
                          std::vector<QVector<QVariant>>& invoices, std::vector<QVector<QVariant>>& without_lines) {
    if (std::optional<db::row_set> items = discount_scan(c, company, w, columns, invoices, without_lines))
        return std::move(*items);
    const int header_columns = int(columns.count(u',')) + 1;
    std::vector<std::vector<walked_header>> headers(db::read_slices);
    std::vector<std::vector<db::column_texts>> texts(db::read_slices);
    std::vector<code_sums> sums(db::read_slices);
    db::each_row_in_slices(
        c,
        u"SELECT "_s + columns +
            u", s.rowid, sr.rowid, sr.part, sr.quantity, sr.amount, sr.takhfif, sr.takhfif_s FROM sale_book s LEFT JOIN "
            "sale_book_radif sr ON sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company "
            "WHERE "_s +
            w.sql,
        w.values, u"sale_book"_s, u"s.rowid"_s, [&](int part, const db::streamed_row& r) {
            std::vector<walked_header>& mine = headers[size_t(part)];
            const int at = header_columns;
            qint64 rowid = 0;
            r.whole_number(at, rowid);
            if (mine.empty() || mine.back().rowid != rowid)
                mine.push_back(header_of(r, header_columns, rowid, texts[size_t(part)]));
            if (r.is_null(at + 1)) return;  // an invoice without lines
            mine.back().lines = true;
            sums[size_t(part)].add(r, at + 2, 1);
        });
    hand_out(headers, invoices, without_lines);
    return items_of(c, company, sums);
}

// The per-item sums (part, quantity, amount, takhfif, takhfif_s, part_name) named from the
// items (number, name) as a join of the items to the sums would give them: a code's sums counted
// once per item row of its code and the greatest of their names, an unknown code named ''. The
// line's code is a fixed-width text, compared with the item's number without the blanks at its
// end, as the server compares them.
db::row_set named_items(db::row_set& sums, const db::row_set& items) {
    struct named {
        int rows = 0;
        QString name;
    };
    QHash<QString, named> by_code;
    for (int i = 0; i < items.record_count(); ++i) {
        const QVector<QVariant>& row = items.row_at(i);
        if (row[0].isNull()) continue;
        named& n = by_code[code_text(row[0])];
        const QString name = row[1].toString();
        const QByteArray bytes = name.toUtf8();
        if (n.rows == 0 || bytes > n.name.toUtf8()) n.name = name;
        ++n.rows;
    }
    const QStringList columns = sums.columns();
    std::vector<QVector<QVariant>> rows = sums.take_rows();
    for (QVector<QVariant>& row : rows) {
        const named n = row[0].isNull() ? named{} : by_code.value(code_text(row[0]));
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

// The per-buyer view summed from invoice headers as read for the per-invoice view (every invoice
// of the views, with lines or without, in one of `lists`), in the order of the buyer codes as
// SQLite orders texts (bytes), the buyer without a code first.
db::row_set buyers_from_headers(std::initializer_list<const std::vector<QVector<QVariant>>*> lists) {
    struct sums {
        QVariant person;
        core::exact_total amount, amount_f, takhfif, takhfif_s;
        void add(const QVector<QVariant>& row) {
            amount.add(row[9]);
            amount_f.add(row[7]);
            takhfif.add(row[5]);
            takhfif_s.add(row[6]);
        }
    };
    std::vector<const QVector<QVariant>*> rows;
    for (const std::vector<QVector<QVariant>>* list : lists)
        for (const QVector<QVariant>& row : *list) rows.push_back(&row);
    const auto code_of = [](const QVariant& v, QString& spare) -> const QString& {
        if (v.typeId() == QMetaType::QString) return *static_cast<const QString*>(v.constData());
        spare = v.toString();
        return spare;
    };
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
            share[size_t(i)] = person.isNull() ? 0 : static_cast<unsigned char>(qHash(code_of(person, spare)) % shares);
        }
    });
    std::vector<std::vector<sums>> found(shares);
    std::optional<sums> no_code;
    db::in_row_parts(shares, 1, [&](qsizetype from, qsizetype to) {
        QString spare;
        for (qsizetype k = from; k < to; ++k) {
            QHash<QString, int> index;
            std::vector<sums>& mine = found[size_t(k)];
            for (size_t i = 0; i < rows.size(); ++i) {
                if (share[i] != k) continue;
                const QVector<QVariant>& row = *rows[i];
                if (row[3].isNull()) {
                    if (!no_code) no_code.emplace();
                    no_code->add(row);
                    continue;
                }
                const QString& code = code_of(row[3], spare);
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
    std::vector<std::pair<std::string, const sums*>> order;
    for (const std::vector<sums>& mine : found)
        for (const sums& t : mine) order.emplace_back(t.person.toString().toStdString(), &t);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QVector<QVariant>> out;
    out.reserve(order.size() + 1);
    auto add = [&](const sums& t) {
        out.push_back({t.person, t.amount.decimal_text(), t.amount_f.decimal_text(), t.takhfif.decimal_text(),
                       t.takhfif_s.decimal_text()});
    };
    if (no_code) add(*no_code);
    for (const auto& [code, t] : order) add(*t);
    return db::row_set({u"person"_s, u"sum_amount"_s, u"sum_amount_f"_s, u"sum_takhfif"_s, u"sum_takhfif_s"_s},
                       std::move(out));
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
    auto before = [](const key& a, const key& b) {
        return a.missing != b.missing ? b.missing : a.serial < b.serial;
    };
    if (std::is_sorted(keys.begin(), keys.end(), before)) return rows;
    std::stable_sort(keys.begin(), keys.end(), before);
    std::vector<QVector<QVariant>> out;
    out.reserve(rows.size());
    for (const key& k : keys) out.push_back(std::move(rows[k.at]));
    return out;
}

// The three views with the names of the buyers, agents and centres looked up once per code
// rather than joined to every invoice (a year's invoices carried a hundred thousand copies of a
// few thousand names), and the buyers summed from the invoices read for the per-invoice view. A
// code no row holds is named as the joined statement named it: a person by two blanks (the three
// empty parts of the name joined), a centre by ''.
// SQLite, which joins by a look-up per row and groups only by sorting: the lines are stepped
// through once, for the items and for which invoices have lines. PostgreSQL: the invoices with
// lines, the count of all the invoices and the items' sums in one round trip, each on several
// cores; only when the counts differ are the invoices without lines read, for the buyers.
discount_result discounts_named_once(db::connection& c, int company, const where_clause& w) {
    const sql_parts p{c};
    discount_result out;
    // The per-invoice view's columns, the centre's code where the names come (8 to 10) and the
    // invoice's sales amount for the buyers (9): the rows get their names in place.
    const QString header_columns =
        db::named(c, u"s.{serial}, s.{factor}, s.{date}, s.{person}, s.{person_sale}, s.sum_takhfif, s.sum_takhfif_s, "
                     u"s.sum_amount_f, s.{center}, s.sum_amount, NULL"_s);
    const QString headers_sql = u"SELECT "_s + header_columns + u" FROM "_s + p.q(u"sale_book"_s) + u" s WHERE "_s + w.sql;
    std::vector<QVector<QVariant>> invoices;
    db::row_set buyers;
    QSet<QString> persons, centres;
    // The buyers summed from every invoice, with lines or without, and the codes to be named: the
    // invoices' buyers are among the buyers summed from them; their agents and centres are few
    // codes, each met again and again.
    auto sum_and_gather = [&](const std::vector<QVector<QVariant>>& without_lines) {
        buyers = buyers_from_headers({&invoices, &without_lines});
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
    if (c.kind() == db::backend::sqlite) {
        std::vector<QVector<QVariant>> without_lines;
        out.items = discount_walk(c, company, w, header_columns, invoices, without_lines);
        sum_and_gather(without_lines);
    } else {
        // The lines are summed per item code and each code is named here, from the company's
        // items read beside them, rather than joining the items to the sums and grouping again.
        const QString items_sql =
            u"SELECT sr.%1, COALESCE(SUM(sr.quantity), 0) AS quantity, COALESCE(SUM(sr.amount), 0) AS amount, "
            "COALESCE(SUM(sr.takhfif), 0) AS takhfif, COALESCE(SUM(sr.takhfif_s), 0) AS takhfif_s, NULL AS part_name "
            "FROM %2 s"_s.arg(p.q(u"part"_s), p.q(u"sale_book"_s)) +
            p.lines_join() + u" WHERE "_s + w.sql + u" GROUP BY sr.%1 ORDER BY sr.%1"_s.arg(p.q(u"part"_s));
        const QString names_sql = u"SELECT %1, %2 FROM %3 t WHERE t.%4 = ?"_s.arg(
            p.q(u"number"_s), p.text(u"t"_s, u"name"_s), p.q(u"stock_part"_s), p.q(u"company"_s));
        // A year's invoices and their lines, each step with memory enough to sort or hash them
        // without spilling to disk; the items' sums, the longest read, beside the others. The
        // invoices are ordered, and when every one has lines the buyers summed, while the items'
        // sums are still read.
        bool summed = false;
        std::vector<db::row_set> read = db::query_beside(
            c,
            {{{headers_sql + u" AND "_s + p.has_lines(), w.values},
              {u"SELECT COUNT(*) FROM sale_book s WHERE "_s + w.sql, w.values},
              {names_sql, {company}}},
             {{items_sql, w.values}}},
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
    const QHash<QString, QString> person_names =
        texts_by_code(c, company, u"file_person"_s, u"serial"_s, p.name(u"t"_s, false), persons);
    const QHash<QString, QString> centre_names =
        texts_by_code(c, company, u"center"_s, u"center_code"_s, p.text(u"t"_s, u"center_name"_s), centres);
    const QString no_person = u"  "_s;
    auto name_of = [&](const QVariant& code) {
        return code.isNull() ? no_person : person_names.value(code.toString(), no_person);
    };
    // The invoices get their names in parts at once: each part only reads the names and writes
    // its own rows. The texts met on most rows (the agents' and centres' names, the name of a
    // code no row holds) are each part's own copies, so that the parts do not all count their
    // uses on one shared counter.
    db::in_row_parts(qsizetype(invoices.size()), db::rows_per_part(11), [&](qsizetype from, qsizetype to) {
        const QString nobody(no_person.constData(), no_person.size());
        auto own = [](const QString& t) { return t.isNull() ? QString() : QString(t.constData(), t.size()); };
        QHash<QString, QString> agents_here, centres_here;
        auto buyer_of = [&](const QVariant& code) {
            if (code.isNull()) return nobody;
            const auto found = person_names.constFind(code.toString());
            return found == person_names.cend() ? nobody : *found;
        };
        for (qsizetype i = from; i < to; ++i) {
            QVector<QVariant>& row = invoices[size_t(i)];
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
    });
    out.invoices = db::row_set({u"serial"_s, u"factor"_s, u"date"_s, u"person"_s, u"person_sale"_s, u"sum_takhfif"_s,
                                u"sum_takhfif_s"_s, u"sum_amount_f"_s, u"person_name"_s, u"person_sale_name"_s,
                                u"center_name"_s},
                               std::move(invoices));
    std::vector<QVector<QVariant>> buyer_rows = buyers.take_rows();
    for (QVector<QVariant>& row : buyer_rows) row << name_of(row[0]);
    out.buyers = db::row_set({u"person"_s, u"sum_amount"_s, u"sum_amount_f"_s, u"sum_takhfif"_s, u"sum_takhfif_s"_s,
                              u"person_name"_s},
                             std::move(buyer_rows));
    return out;
}

}  // namespace

discount_result run_sale_discounts(db::connection& c, int company, const frame_filters& f) {
    const where_clause w = analysis_where(c, company, f, u"s.no_sanad = 1 AND s.batel = 0 AND s.final = 1"_s);
    return discounts_named_once(c, company, w);
}

QString column_total(const db::row_set& rows, const QString& column) {
    core::exact_total t;
    const int k = rows.column_index(column);
    for (int i = 0; k >= 0 && i < rows.record_count(); ++i) t.add(rows.row_at(i)[k]);
    return t.decimal_text();
}

}  // namespace reports
