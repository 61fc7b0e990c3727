#include "reports/ras_factor_query.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "library/jalali_calendar.h"
#include "platform/core/exact_total.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/driver_values.h"
#include "platform/db/parted_read.h"
#include "platform/db/row_parts.h"
#include "reports/line_sums.h"
#include "reports/report_filter.h"
#include "platform/db/sql_text.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

__int128 units_of(const QVariant& v) {
    __int128 u = 0;
    core::detail::wide_from_db(v, core::exact_total::scale, core::rounding::half_even, u);
    return u;
}

QString units_text(__int128 u) { return core::detail::format_fixed(u, core::exact_total::scale, -1, false); }

// n / d rounded half to even to `places` decimals, as scale-6 units.
__int128 ratio_units(__int128 n, __int128 d, int places) {
    __int128 q = 0;
    __int128 scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    core::detail::divide_wide(n * scale, d, core::rounding::half_even, q);
    for (int i = places; i < core::exact_total::scale; ++i) q *= 10;
    return q;
}

bool empty_date(const QString& d) {
    const QString t = d.trimmed();
    return t.isEmpty() || t == u"/  /"_s;
}

QString person_name(const db::dialect& d, const QString& alias) {
    auto part = [&](const QString& n) { return u"TRIM(COALESCE(%1.%2, ''))"_s.arg(alias, d.quote(n)); };
    return u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(part(u"family"_s), part(u"name"_s), part(u"laghab"_s));
}

// A linked treasury line as the averaging reads it.
struct linked_line {
    int no_sanad = 0, situation = 0, vagozar = 0;
    quint32 settle_date = 0;  // its place among the lines' texts
    __int128 amount = 0;      // scale-6 units
};

// The links of `year` (0 this year's, -1 the next year's to this year's invoices), by the
// invoice key they name (the printed number or the purchase serial, trimmed), in no particular
// order: an invoice's links are only summed, exactly. (The marks are tested without COALESCE:
// PostgreSQL cannot estimate a COALESCE test, takes it to keep almost no link and then finds each
// link's document by a look-up of its own instead of joining the two lists by hashing.)
// The read, whose values are the company and the year.
QString linked_lines_sql(const db::connection& c, report_side side) {
    const QString key = side == report_side::sale ? u"k.zavlin"_s : u"k.kharid"_s;
    return u"SELECT TRIM(COALESCE(%1, '')) AS invoice, n.no_sanad AS no_sanad, COALESCE(n.situation, 0) AS situation, "
           "COALESCE(k.vagozar, 0) AS vagozar, k.amount AS amount, n.vosol_date AS vosol_date, n.resead_date AS "
           "resead_date FROM nagad_sanad_factor k JOIN nagad_sanad n ON n.company = k.company AND n.serial = k.serial "
           "AND n.no_sanad = k.no_sanad AND n.check_hasab = k.number_check WHERE k.company = ? AND k.%2 = ? AND "
           "(k.no_kharid_zavlin = 0 OR k.no_kharid_zavlin IS NULL) AND (n.batel = 0 OR n.batel IS NULL) AND "
           "n.final = '1'"_s.arg(key, c.sql().quote(u"year"_s));
}

// The texts that many rows of a read share (dates, codes), each made once; a row names a text by
// its place here, 0 standing for NULL (an empty text).
class shared_texts {
public:
    shared_texts() { texts_.emplace_back(); }
    quint32 add(std::string_view utf8) {
        const auto found = places_.find(utf8);
        if (found != places_.end()) return found->second;
        const quint32 at = quint32(texts_.size());
        texts_.push_back(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
        places_.emplace(std::string(utf8), at);
        return at;
    }
    const QString& at(quint32 i) const { return texts_[i]; }
    size_t size() const { return texts_.size(); }
    std::vector<QString> take() { return std::move(texts_); }

private:
    struct hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<QString> texts_;
    std::unordered_map<std::string, quint32, hash, std::equal_to<>> places_;
};

// An invoice key that is a plain number (digits, no leading zero): that number. Such keys are
// kept and compared as numbers, every other by its text.
std::optional<qint64> plain_number(std::string_view t) {
    if (t.empty() || t.size() > 18 || (t.size() > 1 && t[0] == '0')) return std::nullopt;
    qint64 v = 0;
    for (const char ch : t) {
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + (ch - '0');
    }
    return v;
}

// The counted links of a read of linked_lines_sql, by the invoice key each names.
class invoice_links {
public:
    // A row of the read (its columns in the read's order); a line not counted is passed over.
    void add(const db::read_row& r) {
        std::string held, held_key;
        linked_line l;
        l.no_sanad = int(r.whole(1));
        l.situation = int(r.whole(2));
        l.vagozar = int(r.whole(3));
        if (!ras_kind(l.no_sanad, l.situation, l.vagozar)) return;
        l.amount = r.units(4);
        l.settle_date = dates_.add(r.utf8(l.no_sanad <= 2 ? 5 : 6, held));
        const std::string_view key = r.utf8(0, held_key);
        if (const auto number = plain_number(key))
            numbered_.emplace_back(*number, l);
        else
            named_[QString::fromUtf8(key.data(), qsizetype(key.size()))].push_back(l);
    }
    void read(db::connection& on, int company, report_side side, int year) {
        db::each_read_row(on, linked_lines_sql(on, side), {company, year}, 7, [&](const db::read_row& r) { add(r); });
        done();
    }
    // Once every row is added.
    void done() {
        std::sort(numbered_.begin(), numbered_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // `each(line)` for every line naming the invoice of key `number` (a plain number, else -1)
    // or, when it is none, `text`.
    template <class Each>
    void each(qint64 number, const QString& text, Each each) const {
        if (number >= 0) {
            auto at = std::lower_bound(numbered_.begin(), numbered_.end(), number,
                                       [](const auto& a, qint64 n) { return a.first < n; });
            for (; at != numbered_.end() && at->first == number; ++at) each(at->second);
            return;
        }
        const auto found = named_.constFind(text);
        if (found != named_.cend())
            for (const linked_line& l : *found) each(l);
    }
    const QString& date(const linked_line& l) const { return dates_.at(l.settle_date); }

private:
    shared_texts dates_;
    std::vector<std::pair<qint64, linked_line>> numbered_;
    QHash<QString, std::vector<linked_line>> named_;
};

}  // namespace

namespace {

std::optional<qint64> day_number(const QString& d) {
    bool y_ok = false, m_ok = false, d_ok = false;
    const int y = d.left(4).toInt(&y_ok), m = d.mid(5, 2).toInt(&m_ok), n = d.mid(8, 2).toInt(&d_ok);
    if (!y_ok || !m_ok || !d_ok || y <= 0 || m < 1 || m > 12 || n < 1 || n > 31) return std::nullopt;
    return jalali_day_number(y, m, n);
}

// Calendar days from one date to another; nullopt when either is not a date.
std::optional<qint64> between(const QString& from, const QString& to) {
    const auto a = day_number(from), b = day_number(to);
    if (!a || !b) return std::nullopt;
    return *b - *a;
}

QString year_day(const QString& date, const char* month_day) { return date.left(4) + QLatin1String(month_day); }

}  // namespace

int ras_days(const QString& invoice_date, const QString& settle_date) {
    const QString i = invoice_date.trimmed(), t = settle_date.trimmed();
    if (!between(i, t)) return 0;
    const int y1 = i.left(4).toInt(), y2 = t.left(4).toInt();
    if (y1 == y2) return int(*between(i, t));
    // Across a year end every year ends on the 29th of its last month and counts 365 days.
    if (i < t)
        return int(between(i, year_day(i, "/12/29")).value_or(0) + between(year_day(t, "/01/01"), t).value_or(0) +
                   365 * qint64(y2 - y1 - 1));
    return -int(between(year_day(i, "/01/01"), i).value_or(0) + between(t, year_day(t, "/12/29")).value_or(0) +
                365 * qint64(y1 - y2 - 1));
}

int ras_next_year_days(int fiscal_year, const QString& invoice_date, const QString& settle_date) {
    const QString i = invoice_date.trimmed(), t = settle_date.trimmed();
    if (!between(i, t)) return 0;
    const QString year = QString::number(fiscal_year), next = QString::number(fiscal_year + 1);
    return int(between(i, year + u"/12/29"_s).value_or(0) + between(next + u"/01/01"_s, t).value_or(0) - 1);
}

int ras_line_days(report_side side, int next_year_of, const QString& invoice_date, const QString& settle_date) {
    if (next_year_of > 0) return ras_next_year_days(next_year_of, invoice_date, settle_date);
    return ras_days(invoice_date, settle_date) - (side == report_side::sale ? 0 : 1);
}

std::optional<ras_line_kind> ras_kind(int no_sanad, int situation, int vagozar, bool next_year_details) {
    switch (no_sanad) {
    case 1: return ras_line_kind{true, true, true};
    case 2: return ras_line_kind{false, false, false};
    case 3:
        if (situation == 1 || situation == 2) return ras_line_kind{true, false, true};
        if (situation == 3) return ras_line_kind{true, true, true};
        if (situation == 7) return vagozar == 1 ? ras_line_kind{false, true, false} : ras_line_kind{true, true, true};
        if (next_year_details && situation == 6) return ras_line_kind{false, true, false};
        if (next_year_details && situation == 8 && vagozar == 1) return ras_line_kind{true, false, true};
        return std::nullopt;
    case 4:
        if (situation == 0 || situation == 3) return ras_line_kind{false, false, false};
        return std::nullopt;
    default: return std::nullopt;
    }
}

QString situation_name(int situation) {
    static const QStringList names = {u""_s,        u"چک نزد صندوق"_s, u"در جريان وصول"_s,
                                      u"وصول شده"_s, u"برگشتي"_s,       u"دايره حقوقي"_s,
                                      u"استرداد"_s,  u"واگذار شده"_s,   u"برگشتي واگذار شده"_s};
    return situation >= 0 && situation < names.size() ? names[situation] : QString();
}

namespace {

// A sales invoice's agreed days (from its date to its agreed payment date, 0 without one) and,
// against its average `ras`, the difference and the ratio, in scale-6 units.
struct agreed_ratio {
    qint64 days = 0;
    __int128 diff_day = 0, zarib = 0;
};
agreed_ratio agreed_days(__int128 ras, const QString& invoice_date, const QString& date_pool) {
    agreed_ratio out;
    if (empty_date(date_pool)) return out;
    out.days = ras_days(invoice_date, date_pool);
    const __int128 one = 1000000;
    out.diff_day = ratio_units(ras - out.days * one, one, 0);
    out.zarib = out.days == 0 ? 0 : ratio_units(ras, out.days * one, 0);
    return out;
}

// One invoice of run_ras_factor as it is held while the listing lives: its texts shared with the
// other invoices (by their places in the list's texts), its printed number as a number when it
// is a plain one, and its figures once worked out. A year's invoices were held as rows of
// values (about a kilobyte each) before.
struct invoice_row {
    qint64 serial = 0;
    qint64 factor_number = -1;  // the printed number when it is a plain number
    QString factor;             // else its text
    quint32 invoice_date = 0, buyer = 0, agent = 0, person = 0, date_pool = 0;
    __int128 total = 0, menus = 0;
    __int128 ras = 0;  // scale-6 units, two places kept

    QString factor_text() const { return factor_number >= 0 ? QString::number(factor_number) : factor; }
};

// The read of the period's invoices, in no order (it is made below). The final mark and the date
// are out of the planner's reach by an index (unindexed), so that SQLite reads each slice of the
// invoices by its row numbers (by an index of the dates every slice stepped through the whole year).
QString invoices_sql(const db::dialect& d, const report_filter& where, const QString& date) {
    return u"SELECT s.serial AS serial, TRIM(COALESCE(s.factor, '')) AS factor, %1 AS invoice_date, s.person AS buyer, "
           "s.person_sale AS agent, TRIM(COALESCE(s.person, '')) AS person, TRIM(COALESCE(s.date_pool, '')) AS "
           "date_pool, s.sum_amount_f AS sum_amount_f, COALESCE(s.car, 0) + COALESCE(s.bimeh, 0) + COALESCE(s.maliat, "
           "0) + COALESCE(s.pish, 0) + COALESCE(s.menus, 0) AS sum_menus FROM sale_book s WHERE %2"_s.arg(
               date, where.where(d));
}

// The parts in which the invoices are read at once.
constexpr int invoice_parts = 4;

// The invoices of one part of that read, with texts of their own.
// The invoices are kept in runs of a fixed length, each of its own allocation: a vector grown
// by doubling to a year's invoices held up to twice their room, and the memory it let go stayed
// with the thread that read them.
struct invoice_part {
    static constexpr size_t run_rows = 4096;
    shared_texts texts;
    std::vector<std::vector<invoice_row>> runs;

    void add(const db::read_row& r) {
        std::string held;
        invoice_row v;
        v.serial = r.whole(0);
        const std::string_view factor = r.utf8(1, held);
        if (const auto number = plain_number(factor))
            v.factor_number = *number;
        else
            v.factor = QString::fromUtf8(factor.data(), qsizetype(factor.size()));
        v.invoice_date = texts.add(r.utf8(2, held));
        v.buyer = r.null(3) ? 0 : texts.add(r.utf8(3, held));
        v.agent = r.null(4) ? 0 : texts.add(r.utf8(4, held));
        v.person = texts.add(r.utf8(5, held));
        v.date_pool = texts.add(r.utf8(6, held));
        v.total = r.units(7);
        v.menus = r.units(8);
        if (runs.empty() || runs.back().size() == run_rows) {
            runs.emplace_back();
            runs.back().reserve(run_rows);
        }
        runs.back().push_back(std::move(v));
    }
};

// What the report shows of a buyer or an agent: the name, the number and the name on the cheques.
QStringList person_columns(const db::dialect& d) {
    return {person_name(d, u"t"_s), u"t.no_person"_s, u"TRIM(COALESCE(t.char_name, ''))"_s};
}

// The buyers and agents read whole beside the invoices, by their codes (the first row of a code
// kept), as rows_by_code answers them: a year's invoices name thousands of them, for which
// rows_by_code reads the whole table anyway.
class persons_beside {
public:
    void add(QString code, QVector<QVariant> row) {
        if (!rows_.contains(code)) rows_.insert(std::move(code), std::move(row));
    }
    QHash<QString, QVector<QVariant>> take() { return std::move(rows_); }

private:
    QHash<QString, QVector<QVariant>> rows_;
};

// The invoices of a calculation: their texts, each invoice by the places of its texts, and the
// buyers and agents they name. The invoices stay in the parts they were read in (`parts`; put
// together, a year's invoices were held twice for a moment); an invoice is named by its part and
// its place there (`at`). Only those with a buyer are listed (`order`, by serial): an invoice
// whose buyer no person row holds is left out; an agent no row holds is named ''.
struct invoice_list {
    std::vector<QString> texts;
    std::vector<std::vector<invoice_row>> parts;
    QHash<QString, QVector<QVariant>> persons;
    std::vector<const QVector<QVariant>*> person_of;  // by the place of a code: its row, or none
    std::vector<quint64> order;

    static quint64 at(size_t part, size_t row) { return quint64(part) << 32 | quint64(row); }
    invoice_row& row(quint64 at) { return parts[size_t(at >> 32)][size_t(at & 0xffffffffu)]; }
    const invoice_row& row(quint64 at) const { return parts[size_t(at >> 32)][size_t(at & 0xffffffffu)]; }
};

// The parts' invoices given one set of texts, named and ordered. `read_persons`: the persons read
// whole already, else those the invoices name are read by their codes.
invoice_list invoices_named_once(db::connection& c, int company, std::vector<invoice_part> parts,
                                 std::optional<QHash<QString, QVector<QVariant>>> read_persons) {
    invoice_list out;
    QHash<QString, quint32> places;
    out.texts.emplace_back();
    for (invoice_part& p : parts) {
        std::vector<quint32> place(p.texts.size(), 0);
        for (quint32 i = 1; i < p.texts.size(); ++i) {
            const QString& t = p.texts.at(i);
            auto found = places.constFind(t);
            if (found == places.cend()) {
                found = places.insert(t, quint32(out.texts.size()));
                out.texts.push_back(t);
            }
            place[i] = *found;
        }
        for (std::vector<invoice_row>& run : p.runs) {
            for (invoice_row& r : run)
                for (quint32* at : {&r.invoice_date, &r.buyer, &r.agent, &r.person, &r.date_pool}) *at = place[*at];
            out.parts.push_back(std::move(run));
        }
        p = invoice_part();
    }
    if (read_persons) {
        out.persons = std::move(*read_persons);
    } else {
        std::vector<char> named(out.texts.size(), 0);
        for (const auto& part : out.parts)
            for (const invoice_row& r : part) named[r.buyer] = named[r.agent] = 1;
        QSet<QString> codes;
        for (size_t i = 1; i < named.size(); ++i)
            if (named[i]) codes.insert(out.texts[i]);
        out.persons = rows_by_code(c, company, u"file_person"_s, u"serial"_s, person_columns(c.sql()), codes);
    }
    out.person_of.assign(out.texts.size(), nullptr);
    for (size_t i = 1; i < out.texts.size(); ++i) {
        const auto found = out.persons.constFind(out.texts[i]);
        if (found != out.persons.cend()) out.person_of[i] = &*found;
    }
    // In serial order (those of one serial as they came): the database sorted every invoice's
    // values to give them so.
    std::vector<std::pair<qint64, quint64>> keys;
    for (size_t k = 0; k < out.parts.size(); ++k)
        for (size_t i = 0; i < out.parts[k].size(); ++i)
            if (out.person_of[out.parts[k][i].buyer]) keys.emplace_back(out.parts[k][i].serial, invoice_list::at(k, i));
    if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
    out.order.reserve(keys.size());
    for (const auto& key : keys) out.order.push_back(key.second);
    return out;
}

}  // namespace

struct ras_listing::held {
    bool sale = true;
    invoice_list invoices;
    std::vector<quint64> listed;  // the invoices listed, by serial

    QVector<QVariant> row(quint64 at) const {
        const invoice_row& inv = invoices.row(at);
        const QVector<QVariant>& buyer = *invoices.person_of[inv.buyer];
        const QVector<QVariant>* agent = inv.agent ? invoices.person_of[inv.agent] : nullptr;
        QVector<QVariant> row;
        row.reserve(sale ? 15 : 13);
        row << inv.serial << inv.factor_text() << invoices.texts[inv.invoice_date].trimmed()
            << buyer[0].toString().trimmed() << invoices.texts[inv.date_pool].trimmed() << invoices.texts[inv.person];
        if (sale) {
            const agreed_ratio r = agreed_days(inv.ras, invoices.texts[inv.invoice_date], invoices.texts[inv.date_pool]);
            row << units_text(r.diff_day) << units_text(r.zarib);
        }
        row << buyer[1].toInt() << buyer[2].toString() << (agent ? (*agent)[0].toString().trimmed() : QString())
            << units_text(inv.total) << units_text(inv.ras) << units_text(inv.menus) << (sale ? 1 : 2);
        return row;
    }
};

ras_listing::ras_listing() : d(std::make_unique<held>()) {}
ras_listing::~ras_listing() = default;

int ras_listing::count() const { return int(d->listed.size()); }

db::row_set ras_listing::rows(int from, int count) const {
    const qsizetype all = qsizetype(d->listed.size());
    const qsizetype first = std::clamp<qsizetype>(from, 0, all);
    const qsizetype n = count < 0 ? all - first : std::min<qsizetype>(count, all - first);
    std::vector<QVector<QVariant>> made(static_cast<size_t>(n));
    // Each row depends on its invoice alone: a long run of them is made in parts at once.
    db::in_row_parts(n, db::rows_per_part(15), [&](qsizetype a, qsizetype b) {
        for (qsizetype i = a; i < b; ++i) made[size_t(i)] = d->row(d->listed[size_t(first + i)]);
    });
    QStringList columns = {u"serial"_s, u"factor"_s, u"date"_s, u"person_name"_s, u"date_pool"_s, u"person"_s};
    if (d->sale) columns << u"diff_day"_s << u"zarib"_s;
    columns << u"no_person"_s << u"char_name"_s << u"person_sale_name"_s << u"sum_amount_f"_s << u"ras"_s
            << u"sum_menus"_s << u"no_sanad"_s;
    return db::row_set(columns, std::move(made));
}

ras_result run_ras_factor(db::connection& c, int company, const ras_filters& f, int fiscal_year,
                          db::connection* next, int page_rows) {
    const db::dialect& d = c.sql();
    const bool sale = f.side == report_side::sale;
    const QString date = u"s."_s + d.quote(u"date"_s);
    report_filter where({u"s.person"_s, u"s.person_sale"_s});
    where.add_fixed(u"s.company = ? AND s.no_sanad = ? AND (s.batel = 0 OR s.batel IS NULL) AND %2 = 1 AND "
                    "%1 >= ? AND %1 <= ?"_s.arg(d.unindexed(date), d.unindexed(u"s.final"_s)),
                    {company, sale ? 1 : 2, f.date_from, f.date_to});
    if (!f.person.trimmed().isEmpty()) where.add(u"s.person"_s, report_filter::op::eq, f.person.trimmed());
    if (!f.agent.trimmed().isEmpty()) where.add(u"s.person_sale"_s, report_filter::op::eq, f.agent.trimmed());
    // The invoices in parts at once, with this year's links and, for every buyer's invoices, the
    // persons read beside them, each stepped through as it is read into the compact invoices and
    // links (the year's rows are never held as values; one connection receiving a year's invoices
    // took most of the report's time). A buyer's or an agent's invoices name few persons, which
    // are read by their codes after.
    const bool all_persons = f.person.trimmed().isEmpty() && f.agent.trimmed().isEmpty();
    const std::pair<QString, db::binds> persons_read =
        code_rows_read(d, company, u"file_person"_s, u"serial"_s, person_columns(d));
    std::vector<invoice_part> parts(static_cast<size_t>(invoice_parts));
    invoice_links lines;
    persons_beside people;
    db::parted_read invoices_read;
    invoices_read.sql = invoices_sql(d, where, date);
    invoices_read.values = where.values();
    invoices_read.columns = 9;
    invoices_read.table = u"sale_book"_s;
    invoices_read.alias = u"s"_s;
    invoices_read.key = u"serial"_s;
    invoices_read.key_span = serial_span(company, sale);
    invoices_read.parts = invoice_parts;
    std::vector<db::read_beside_parts> beside{
        {linked_lines_sql(c, f.side), {company, 0}, 7, [&](const db::read_row& r) { lines.add(r); }}};
    if (all_persons)
        beside.push_back({persons_read.first, persons_read.second, 4, [&](const db::read_row& r) {
                              std::string held;
                              auto text = [&](int i) {
                                  const std::string_view t = r.utf8(i, held);
                                  return QString::fromUtf8(t.data(), qsizetype(t.size()));
                              };
                              QVector<QVariant> row;
                              row.reserve(3);
                              row << text(1);
                              row << (r.null(2) ? QVariant() : QVariant(r.whole(2)));
                              row << text(3);
                              people.add(text(0), std::move(row));
                          }});
    // Each part made into invoices in its own thread, with texts of its own.
    db::each_row_in_parts(
        c, invoices_read, [&](int part, const db::read_row& r) { parts[size_t(part)].add(r); }, beside);
    lines.done();
    std::optional<QHash<QString, QVector<QVariant>>> persons;
    if (all_persons) persons = people.take();
    invoice_list invoices = invoices_named_once(c, company, std::move(parts), std::move(persons));
    invoice_links later;
    if (next) later.read(*next, company, f.side, -1);

    ras_result out;
    // Each invoice's figures depend on nothing but its own links: they are worked out in parts at
    // once, each part adding up its own totals (exact, so the order of adding changes nothing).
    const std::vector<quint64>& order = invoices.order;
    std::vector<char> kept(order.size(), 0);
    __int128 sum_ras = 0, sum_menus = 0, sum_factor = 0;
    qint64 sum_agreed = 0;
    std::mutex sums_lock;
    db::in_row_parts(qsizetype(order.size()), db::rows_per_part(15), [&](qsizetype from, qsizetype to) {
        __int128 part_ras = 0, part_menus = 0, part_factor = 0;
        qint64 part_agreed = 0;
        for (qsizetype i = from; i < to; ++i) {
            invoice_row& inv = invoices.row(order[size_t(i)]);
            const QString& invoice_date = invoices.texts[inv.invoice_date];
            // The key the links name the invoice by: the printed number on the sales side, the
            // serial on the purchase side.
            const qint64 number = sale ? inv.factor_number : inv.serial;
            const QString text = sale ? inv.factor : (inv.serial >= 0 ? QString() : QString::number(inv.serial));
            const __int128 total = inv.total;
            const __int128 menus = inv.menus;
            const __int128 net = total - menus;
            if (sale && f.only_ok) {
                __int128 settled = 0;
                lines.each(number, text, [&](const linked_line& l) {
                    settled += ras_kind(l.no_sanad, l.situation, l.vagozar)->paid ? l.amount : -l.amount;
                });
                if (settled == 0 || settled != net) continue;
            }
            // The weighted days, in amount units × days.
            __int128 weight = 0;
            lines.each(number, text, [&](const linked_line& l) {
                const ras_line_kind k = *ras_kind(l.no_sanad, l.situation, l.vagozar);
                const int days = ras_line_days(f.side, 0, invoice_date, lines.date(l));
                if (sale) {
                    const __int128 amount = l.amount < 0 ? -l.amount : l.amount;
                    weight += (k.receipt ? 1 : -1) * amount * days;
                } else {
                    weight += (k.receipt ? -1 : 1) * l.amount * days;
                }
            });
            later.each(number, text, [&](const linked_line& l) {
                const bool receipt = ras_kind(l.no_sanad, l.situation, l.vagozar)->receipt;
                const int sign = sale ? (receipt ? 1 : -1) : (receipt ? -1 : 1);
                weight += sign * l.amount * ras_line_days(f.side, fiscal_year, invoice_date, later.date(l));
            });
            // ras in scale-6 units, two places kept.
            inv.ras = net > 0 ? ratio_units(weight, net, 2) : 0;
            const qint64 agreed = sale ? agreed_days(inv.ras, invoice_date, invoices.texts[inv.date_pool]).days : 0;
            part_agreed += agreed;
            part_ras += inv.ras;
            part_menus += menus;
            part_factor += total;
            kept[size_t(i)] = 1;
        }
        const std::lock_guard lock(sums_lock);
        sum_agreed += part_agreed;
        sum_ras += part_ras;
        sum_menus += part_menus;
        sum_factor += part_factor;
    });
    auto listing = std::make_shared<ras_listing>();
    listing->d->sale = sale;
    listing->d->listed.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        if (kept[i]) listing->d->listed.push_back(order[i]);
    invoices.order = {};
    listing->d->invoices = std::move(invoices);
    out.rows = listing->rows(0, page_rows);
    out.listing = std::move(listing);
    out.sum_ras = units_text(sum_ras);
    out.sum_menus = units_text(sum_menus);
    out.sum_factor = units_text(sum_factor);
    if (sale && sum_agreed != 0) out.sum_zarib = units_text(ratio_units(sum_ras, __int128(sum_agreed) * 1000000, 2));
    return out;
}

db::row_set run_ras_details(db::connection& c, int company, report_side side, const QString& invoice,
                            int fiscal_year, db::connection* next) {
    std::vector<std::pair<QString, QVector<QVariant>>> rows;  // by the line's date
    auto read = [&](db::connection& conn, int year, int year_sanad) {
        const db::dialect& d = conn.sql();
        const QString key = side == report_side::sale ? u"k.zavlin"_s : u"k.kharid"_s;
        const db::row_set r = conn.query(
            db::named(
                d,
                u"SELECT n.serial AS serial, n.no_sanad AS no_sanad, COALESCE(n.situation, 0) AS situation, "
                u"COALESCE(k.vagozar, 0) AS vagozar, k.amount AS amount, n.vosol_date AS vosol_date, n.resead_date AS "
                u"resead_date, TRIM(COALESCE(n.babat, '')) AS babat, TRIM(COALESCE(n.{no}, '')) AS no_text, n.{date} "
                u"AS "
                u"line_date, %3 AS bank_name, COALESCE(%1, '') AS person_name FROM nagad_sanad_factor k "
                u"JOIN nagad_sanad n ON n.company = k.company AND n.serial = k.serial AND n.no_sanad = k.no_sanad AND "
                u"n.check_hasab = k.number_check LEFT JOIN nagad_bank b ON b.company = n.company AND b.serial = n.bank "
                u"LEFT JOIN file_person f ON f.company = n.company AND f.serial = n.person WHERE k.company = ? AND "
                u"k.{year} = ? "
                u"AND COALESCE(k.no_kharid_zavlin, 0) = 0 AND (n.batel = 0 OR n.batel IS NULL) AND n.final = '1' AND "
                u"TRIM(COALESCE(%2, '')) = ?")
                .arg(person_name(d, u"f"_s), key,
                     db::join_present({u"b.bank"_s, u"b.shoab"_s, u"b.num_hasab"_s}, u","_s)),
            {company, year, invoice.trimmed()});
        for (int i = 0; i < r.record_count(); ++i) {
            const int situation = r.value_at(i, u"situation"_s).toInt();
            const auto k = ras_kind(r.value_at(i, u"no_sanad"_s).toInt(), situation, r.value_at(i, u"vagozar"_s).toInt(),
                                    year == -1);
            if (!k) continue;
            const QString amount = units_text(units_of(r.value_at(i, u"amount"_s)));
            const QString line_date = r.text_at(i, u"line_date"_s).trimmed();
            rows.push_back({line_date,
                            {year_sanad, k->received ? u"0"_s : amount, k->received ? amount : u"0"_s,
                             r.text_at(i, u"babat"_s), situation_name(situation),
                             r.text_at(i, u"bank_name"_s), r.text_at(i, u"resead_date"_s).trimmed(),
                             r.text_at(i, u"vosol_date"_s).trimmed(), line_date,
                             r.text_at(i, u"no_text"_s), r.value_at(i, u"serial"_s).toLongLong(),
                             r.value_at(i, u"no_sanad"_s).toInt(), r.text_at(i, u"person_name"_s).trimmed()}});
        }
    };
    read(c, 0, fiscal_year);
    if (next) read(*next, -1, fiscal_year + 1);
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QVector<QVariant>> out;
    for (auto& r : rows) out.push_back(std::move(r.second));
    return db::row_set({u"year_sanad"_s, u"sum_pay"_s, u"sum_res"_s, u"babat"_s, u"situation_name"_s, u"bank_name"_s,
                        u"resead_date"_s, u"vosol_date"_s, u"date"_s, u"no"_s, u"serial"_s, u"no_sanad"_s,
                        u"person_name"_s},
                       std::move(out));
}

}  // namespace reports
