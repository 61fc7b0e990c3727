#include "reports/ras_factor_query.h"

#include <QHash>
#include <QSet>
#include <array>
#include <algorithm>
#include <mutex>
#include <optional>
#include <tuple>

#include "library/jalali_calendar.h"
#include "platform/core/exact_total.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/driver_values.h"
#include "platform/db/reads_beside.h"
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
    __int128 amount = 0;  // scale-6 units
    QString settle_date;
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

// One row of that read (its values in the order of its columns) as the averaging counts it;
// nothing for a line it does not count.
std::optional<linked_line> linked_of(const QVector<QVariant>& row) {
    enum { invoice, no_sanad, situation, vagozar, amount, vosol, resead };
    linked_line l;
    l.no_sanad = row[no_sanad].toInt();
    l.situation = row[situation].toInt();
    l.vagozar = row[vagozar].toInt();
    if (!ras_kind(l.no_sanad, l.situation, l.vagozar)) return std::nullopt;
    l.amount = units_of(row[amount]);
    l.settle_date = row[l.no_sanad <= 2 ? vosol : resead].toString().trimmed();
    return l;
}

// The counted links of that read, by the invoice key of each (its first column): the rows are
// converted in parts at once, then put into the table in their order.
QHash<QString, std::vector<linked_line>> linked_lines(const db::row_set& rows) {
    QHash<QString, std::vector<linked_line>> out;
    std::vector<std::optional<linked_line>> made(size_t(rows.record_count()));
    db::in_row_parts(rows.record_count(), db::rows_per_part(7), [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) made[size_t(i)] = linked_of(rows.row_at(int(i)));
    });
    for (int i = 0; i < rows.record_count(); ++i)
        if (made[size_t(i)]) out[rows.row_at(i)[0].toString()].push_back(std::move(*made[size_t(i)]));
    return out;
}

QHash<QString, std::vector<linked_line>> linked_lines(db::connection& c, int company, report_side side, int year) {
    return linked_lines(c.query(linked_lines_sql(c, side), {company, year}));
}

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

// The invoices of run_ras_factor, in serial order, with their buyers and agents looked up once
// per code rather than joined once per invoice (SQLite joins by a look-up per row, which took half
// the report's time; PostgreSQL sorted the joined rows, names and all, on disk). An invoice whose
// buyer no person row holds is left out; an agent no row holds is named ''.
struct invoice_row {
    qint64 serial = 0;
    QString factor, invoice_date, person, date_pool;
    __int128 total = 0, menus = 0;
    const QVector<QVariant>* buyer = nullptr;  // name, no_person, char_name
    QString agent_name;
};

struct invoice_list {
    std::vector<invoice_row> rows;
    QHash<QString, QVector<QVariant>> persons;  // what the rows' buyer pointers point into
};

// The rows with a buyer in serial order (those of one serial as they came), sorted here: the
// database sorted every invoice's values to give them so. Their keys are sorted and each row moved
// once.
std::vector<invoice_row> named_in_serial_order(std::vector<invoice_row>& rows) {
    std::vector<std::pair<qint64, size_t>> keys;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].buyer) keys.emplace_back(rows[i].serial, i);
    if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
    std::vector<invoice_row> out;
    out.reserve(keys.size());
    for (const auto& [serial, at] : keys) out.push_back(std::move(rows[at]));
    return out;
}

// The read of the period's invoices, in no order (it is made below), for invoices_named_once.
QString invoices_sql(const db::dialect& d, const report_filter& where, const QString& date) {
    return u"SELECT s.serial AS serial, TRIM(COALESCE(s.factor, '')) AS factor, %1 AS invoice_date, s.person AS buyer, "
           "s.person_sale AS agent, TRIM(COALESCE(s.person, '')) AS person, TRIM(COALESCE(s.date_pool, '')) AS "
           "date_pool, s.sum_amount_f AS sum_amount_f, COALESCE(s.car, 0) + COALESCE(s.bimeh, 0) + COALESCE(s.maliat, "
           "0) + COALESCE(s.pish, 0) + COALESCE(s.menus, 0) AS sum_menus FROM sale_book s WHERE %2"_s.arg(
               date, where.where(d));
}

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

// The buyers and agents of `count` invoices by their codes: `add(i, codes)` puts invoice i's
// codes in `codes`; the invoices are gathered in parts at once and each person is read once. When
// the persons were `read` whole already, those.
template <class Add>
QHash<QString, QVector<QVariant>> persons_named(db::connection& c, int company, qsizetype count, qsizetype per_part,
                                                Add add, std::optional<QHash<QString, QVector<QVariant>>> read) {
    if (read) return std::move(*read);
    QSet<QString> codes;
    std::mutex gathered;
    db::in_row_parts(count, per_part, [&](qsizetype from, qsizetype to) {
        QSet<QString> here;
        for (qsizetype i = from; i < to; ++i) add(i, here);
        const std::lock_guard<std::mutex> hold(gathered);
        codes.unite(here);
    });
    return rows_by_code(c, company, u"file_person"_s, u"serial"_s, person_columns(c.sql()), codes);
}


// The invoices of a read of invoices_sql with their buyers and agents, gathered, converted and
// named in parts at once.
invoice_list invoices_named_once(db::connection& c, int company, std::vector<QVector<QVariant>> headers,
                                 std::optional<QHash<QString, QVector<QVariant>>> read_persons) {
    const qsizetype count = qsizetype(headers.size());
    const qsizetype per_part = db::rows_per_part(9);
    invoice_list out;
    out.persons = persons_named(
        c, company, count, per_part,
        [&](qsizetype i, QSet<QString>& here) {
            for (const int k : {3, 4})
                if (!headers[size_t(i)][k].isNull()) here.insert(headers[size_t(i)][k].toString());
        },
        std::move(read_persons));
    const auto& persons = out.persons;
    std::vector<invoice_row> made(static_cast<size_t>(count));
    db::in_row_parts(count, per_part, [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            // Each header goes as its invoice is made: a year's headers and invoices were held
            // whole at once.
            const QVector<QVariant> h = std::move(headers[size_t(i)]);
            const auto buyer = h[3].isNull() ? persons.cend() : persons.constFind(h[3].toString());
            if (buyer == persons.cend()) continue;
            const auto agent = h[4].isNull() ? persons.cend() : persons.constFind(h[4].toString());
            invoice_row& r = made[size_t(i)];
            r.serial = h[0].toLongLong();
            r.factor = h[1].toString();
            r.invoice_date = h[2].toString().trimmed();
            r.person = h[5].toString();
            r.date_pool = h[6].toString();
            r.total = units_of(h[7]);
            r.menus = units_of(h[8]);
            r.buyer = &*buyer;
            if (agent != persons.cend()) r.agent_name = (*agent)[0].toString().trimmed();
        }
    });
    out.rows = named_in_serial_order(made);
    return out;
}


// One invoice of the listing as worked out: its place among the invoices read, and its figures.
struct worked_invoice {
    size_t at = 0;
    __int128 ras = 0, diff_day = 0, zarib = 0;
};

}  // namespace

struct ras_listing::held {
    bool sale = true;
    invoice_list invoices;
    std::vector<worked_invoice> worked;

    QVector<QVariant> row(const worked_invoice& w) const {
        const invoice_row& inv = invoices.rows[w.at];
        const QVector<QVariant>& buyer = *inv.buyer;
        QVector<QVariant> row;
        row.reserve(sale ? 15 : 13);
        row << inv.serial << inv.factor << inv.invoice_date << buyer[0].toString().trimmed() << inv.date_pool.trimmed()
            << inv.person;
        if (sale) row << units_text(w.diff_day) << units_text(w.zarib);
        row << buyer[1].toInt() << buyer[2].toString() << inv.agent_name << units_text(inv.total) << units_text(w.ras)
            << units_text(inv.menus) << (sale ? 1 : 2);
        return row;
    }
};

ras_listing::ras_listing() : d(std::make_unique<held>()) {}
ras_listing::~ras_listing() = default;

int ras_listing::count() const { return int(d->worked.size()); }

db::row_set ras_listing::rows(int from, int count) const {
    const qsizetype all = qsizetype(d->worked.size());
    const qsizetype first = std::clamp<qsizetype>(from, 0, all);
    const qsizetype n = count < 0 ? all - first : std::min<qsizetype>(count, all - first);
    std::vector<QVector<QVariant>> made(static_cast<size_t>(n));
    // Each row depends on its invoice alone: a long run of them is made in parts at once.
    db::in_row_parts(n, db::rows_per_part(15), [&](qsizetype a, qsizetype b) {
        for (qsizetype i = a; i < b; ++i) made[size_t(i)] = d->row(d->worked[size_t(first + i)]);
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
    where.add_fixed(u"s.company = ? AND s.no_sanad = ? AND (s.batel = 0 OR s.batel IS NULL) AND s.final = 1 AND "
                    "%1 >= ? AND %1 <= ?"_s.arg(date),
                    {company, sale ? 1 : 2, f.date_from, f.date_to});
    if (!f.person.trimmed().isEmpty()) where.add(u"s.person"_s, report_filter::op::eq, f.person.trimmed());
    if (!f.agent.trimmed().isEmpty()) where.add(u"s.person_sale"_s, report_filter::op::eq, f.agent.trimmed());
    // The invoices, this year's links and, for every buyer's invoices, the persons, at once on
    // PostgreSQL, each on a connection of its own (SQLite reads them one after another): the links
    // and persons are put in their tables as they are read, while the invoices may still be read.
    // A buyer's or an agent's invoices name few persons, which are read by their codes after.
    invoice_list invoices;
    QHash<QString, std::vector<linked_line>> lines;
    const bool all_persons = f.person.trimmed().isEmpty() && f.agent.trimmed().isEmpty();
    const std::pair<QString, db::binds> persons_read =
        code_rows_read(d, company, u"file_person"_s, u"serial"_s, person_columns(d));
    std::optional<QHash<QString, QVector<QVariant>>> persons;
    std::vector<db::reads> lists{{{invoices_sql(d, where, date), where.values()}},
                                 {{linked_lines_sql(c, f.side), {company, 0}}}};
    if (all_persons) lists.push_back({persons_read});
    std::vector<db::row_set> read = db::query_beside(c, lists, [&](size_t list, std::vector<db::row_set>& rows) {
        if (list == 1) {
            lines = linked_lines(rows[0]);
        } else if (list == 2) {
            persons_beside people;
            for (int i = 0; i < rows[0].record_count(); ++i) {
                const QVector<QVariant>& row = rows[0].row_at(i);
                people.add(row[0].toString(), QVector<QVariant>(row.begin() + 1, row.end()));
            }
            persons = people.take();
        } else {
            return;
        }
        rows[0] = db::row_set();
    });
    std::vector<QVector<QVariant>> headers = read[0].take_rows();
    read.clear();
    invoices = invoices_named_once(c, company, std::move(headers), std::move(persons));
    QHash<QString, std::vector<linked_line>> later;
    if (next) later = linked_lines(*next, company, f.side, -1);

    ras_result out;
    // Each invoice's figures depend on nothing but its own links: they are worked out in parts at
    // once, each part adding up its own totals (exact, so the order of adding changes nothing).
    const std::vector<invoice_row>& all = invoices.rows;
    std::vector<worked_invoice> worked(all.size());
    std::vector<char> kept(all.size(), 0);
    __int128 sum_ras = 0, sum_menus = 0, sum_factor = 0;
    qint64 sum_agreed = 0;
    std::mutex sums_lock;
    db::in_row_parts(qsizetype(all.size()), db::rows_per_part(15), [&](qsizetype from, qsizetype to) {
        __int128 part_ras = 0, part_menus = 0, part_factor = 0;
        qint64 part_agreed = 0;
        for (qsizetype i = from; i < to; ++i) {
            const invoice_row& inv = all[size_t(i)];
            const QString& invoice_date = inv.invoice_date;
            const QString key = sale ? inv.factor : QString::number(inv.serial);
            const __int128 total = inv.total;
            const __int128 menus = inv.menus;
            const __int128 net = total - menus;
            static const std::vector<linked_line> none;
            const auto found = lines.constFind(key);
            const std::vector<linked_line>& own = found == lines.cend() ? none : *found;
            if (sale && f.only_ok) {
                __int128 settled = 0;
                for (const linked_line& l : own)
                    settled += ras_kind(l.no_sanad, l.situation, l.vagozar)->paid ? l.amount : -l.amount;
                if (settled == 0 || settled != net) continue;
            }
            // The weighted days, in amount units × days.
            __int128 weight = 0;
            for (const linked_line& l : own) {
                const ras_line_kind k = *ras_kind(l.no_sanad, l.situation, l.vagozar);
                if (sale) {
                    const __int128 amount = l.amount < 0 ? -l.amount : l.amount;
                    weight += (k.receipt ? 1 : -1) * amount * ras_line_days(f.side, 0, invoice_date, l.settle_date);
                } else {
                    weight += (k.receipt ? -1 : 1) * l.amount * ras_line_days(f.side, 0, invoice_date, l.settle_date);
                }
            }
            const auto next_found = later.constFind(key);
            if (next_found != later.cend())
                for (const linked_line& l : *next_found) {
                    const bool receipt = ras_kind(l.no_sanad, l.situation, l.vagozar)->receipt;
                    const int sign = sale ? (receipt ? 1 : -1) : (receipt ? -1 : 1);
                    weight += sign * l.amount * ras_line_days(f.side, fiscal_year, invoice_date, l.settle_date);
                }
            // ras in scale-6 units, two places kept.
            worked_invoice& w = worked[size_t(i)];
            w.at = size_t(i);
            w.ras = net > 0 ? ratio_units(weight, net, 2) : 0;
            const QString& date_pool = inv.date_pool;
            qint64 agreed = 0;
            if (sale && !empty_date(date_pool)) {
                agreed = ras_days(invoice_date, date_pool);
                const __int128 one = 1000000;
                w.diff_day = ratio_units(w.ras - agreed * one, one, 0);
                w.zarib = agreed == 0 ? 0 : ratio_units(w.ras, agreed * one, 0);
            }
            part_agreed += agreed;
            part_ras += w.ras;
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
    listing->d->worked.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i)
        if (kept[i]) listing->d->worked.push_back(worked[i]);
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
