#include "accounting/unsettled_query.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "platform/core/money.h"
#include "platform/db/driver_values.h"
#include "platform/db/reads_beside.h"
#include "platform/db/row_parts.h"
#include "platform/db/sliced_read.h"
#include "platform/db/sql_text.h"
#include "platform/db/streamed_row.h"
#include "platform/db/transaction.h"
#include "reports/comparison_query.h"

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

// The kinds of a treasury document's lines, per document and cheque: receipts (cash, cashed
// received cheques, and received cheques in states 1 and 2 when the bound flag is 1), payments
// (cash, cashed issued cheques, and issued cheques in state 0 when the flag is 1) and endorsed
// received cheques, which count as received or paid by their settlement link's `vagozar`.
const QString line_kinds =
    u"MAX(CASE WHEN n.no_sanad = 1 OR (n.no_sanad = 3 AND n.situation = 3) "
    "OR (? = 1 AND n.no_sanad = 3 AND n.situation IN (1, 2)) THEN 1 ELSE 0 END) AS r, "
    "MAX(CASE WHEN n.no_sanad = 2 OR (n.no_sanad = 4 AND n.situation = 3) "
    "OR (? = 1 AND n.no_sanad = 4 AND (n.situation = 0 OR n.situation IS NULL)) THEN 1 ELSE 0 END) AS p, "
    "MAX(CASE WHEN n.no_sanad = 3 AND n.situation = 7 THEN 1 ELSE 0 END) AS e"_s;

// The settlement sums of the links gathered in the CTE `links` (serial, no_sanad, number_check,
// zavlin, vagozar, amount and the extra key columns `keys`): the CTEs `lines` and `settled`
// (keys, res, pay). Each link counts once when a final, not cancelled line of its document (the
// cheque's own line for a cheque) of a counting kind is dated up to the date, however many such
// lines the document has. Only the linked documents' lines are read, through the serial index
// (the unary plus keeps SQLite off the company index, which would read every line).
// Binds: with, with, company, date.
QString settled_ctes(const db::dialect& d, const QString& keys) {
    return u" lines AS (SELECT n.serial, n.no_sanad, n.check_hasab, %1 FROM nagad_sanad n"
           " WHERE n.serial IN (SELECT serial FROM links)"
           " AND +n.company = ? AND (n.batel = 0 OR n.batel IS NULL) AND n.%2 = '1' AND n.%3 <= ?"
           " GROUP BY n.serial, n.no_sanad, n.check_hasab),"
           " settled AS (SELECT %4,"
           " SUM(CASE WHEN t.r = 1 OR (t.e = 1 AND k.vagozar = 0) THEN k.amount ELSE 0 END) AS res,"
           " SUM(CASE WHEN t.p = 1 OR (t.e = 1 AND k.vagozar = 1) THEN k.amount ELSE 0 END) AS pay"
           " FROM links k JOIN lines t ON t.serial = k.serial AND t.no_sanad = k.no_sanad"
           " AND t.check_hasab = k.number_check GROUP BY %4)"_s.arg(line_kinds, d.quote(u"final"_s), d.quote(u"date"_s),
                                                                    keys);
}

QString person_name(const db::dialect& d, const QString& alias) {
    auto part = [&](const QString& n) { return u"TRIM(COALESCE(%1.%2, ''))"_s.arg(alias, d.quote(n)); };
    return u"%1 || ' ' || %2 || ' ' || %3"_s.arg(part(u"family"_s), part(u"name"_s), part(u"laghab"_s));
}

struct received_paid {
    qint64 res = 0, pay = 0;
};

// A following year's links of year −1 by number, and its returns of earlier years' sales (kind
// 5) by number and buyer.
void add_later_year(db::connection& c, int company, const unsettled_filter& f, QHash<QString, received_paid>& links,
                    QHash<QString, qint64>& returned) {
    const db::dialect& d = c.sql();
    const int with = f.with_sanad ? 1 : 0;
    const db::row_set s = c.query(
        u"WITH links AS (SELECT l.serial, l.no_sanad, l.number_check, l.zavlin, l.vagozar, l.amount"
        " FROM nagad_sanad_factor l WHERE l.company = ? AND l.%1 = -1),"_s.arg(d.quote(u"year"_s)) +
            settled_ctes(d, u"k.zavlin"_s) + u" SELECT TRIM(zavlin) AS zavlin, CAST(res AS bigint) AS res,"
                                            " CAST(pay AS bigint) AS pay FROM settled"_s,
        {company, with, with, company, f.date});
    for (int i = 0; i < s.record_count(); ++i) {
        received_paid& r = links[s.value_at(i, 0).toString()];
        r.res += s.value_at(i, 1).toLongLong();
        r.pay += s.value_at(i, 2).toLongLong();
    }
    QString where = u"company = ? AND no_sanad = 5 AND %1 = 1 AND (batel = 0 OR batel IS NULL) AND %2 <= ?"_s.arg(
        d.quote(u"final"_s), d.quote(u"date"_s));
    db::binds b{company, f.date};
    if (!f.person.isEmpty()) {
        where += u" AND person = ?"_s;
        b.push_back(f.person);
    }
    const db::row_set r = c.query(u"SELECT TRIM(factor) AS factor, TRIM(person) AS person,"
                                  " CAST(SUM(sum_amount_f) AS bigint) AS amount FROM sale_book WHERE %1"
                                  " GROUP BY TRIM(factor), TRIM(person)"_s.arg(where),
                                  b);
    for (int i = 0; i < r.record_count(); ++i)
        returned[r.value_at(i, 0).toString() + u'\t' + r.value_at(i, 1).toString()] +=
            std::llabs(r.value_at(i, 2).toLongLong());
}

const QStringList balance_columns = {u"serial"_s,       u"factor"_s,     u"date"_s,       u"person_name"_s,
                                     u"person_sale_name"_s, u"person"_s, u"no_person"_s,  u"money_ok"_s,
                                     u"date_pool"_s,    u"char_name"_s,  u"center"_s,     u"stock"_s,
                                     u"sum_amount_f"_s, u"sum_menus"_s,  u"sum_return"_s, u"sum_res"_s,
                                     u"sum_pay"_s,      u"sum_mandeh"_s, u"year"_s};

// What the following years' databases add to the invoices: their links by number, their returns
// by number and buyer (each joined by a tab).
struct later_sums {
    QHash<QString, received_paid> links;
    QHash<QString, qint64> returned;
};

later_sums later_years(int company, const unsettled_filter& f, const std::vector<db::connection*>& later) {
    later_sums s;
    for (db::connection* l : later)
        if (l) add_later_year(*l, company, f, s.links, s.returned);
    return s;
}

// One row of the list as its reads give it, before the following years are added.
struct balance_values {
    qint64 serial = 0;
    QString factor, date, person_name, agent_name, person;
    int no_person = 0, money_ok = 0;
    QString date_pool, char_name, center, stock;
    qint64 amount = 0, menus = 0, returned = 0, res = 0, pay = 0;
};

QVector<QVariant> balance_row(const balance_values& v, const later_sums& later, int fiscal_year) {
    const received_paid lk = later.links.value(v.factor);
    const qint64 returned = v.returned + later.returned.value(v.factor + u'\t' + v.person);
    const qint64 res = v.res + lk.res, pay = v.pay + lk.pay;
    const qint64 mandeh = v.amount - res + pay - v.menus - returned;
    return {v.serial,    v.factor,   v.date,      v.person_name, v.agent_name, v.person, v.no_person,
            v.money_ok,  v.date_pool, v.char_name, v.center,     v.stock,      v.amount, v.menus,
            returned,    res,        pay,         mandeh,        fiscal_year};
}

// The invoices of the filter, on `sale_book s`, and the values they bind.
struct invoice_where {
    QString sql;
    db::binds values;
};

invoice_where invoices_where(const db::dialect& d, int company, const unsettled_filter& f) {
    // The unary plus on the final mark keeps SQLite off its index (nearly every invoice is final),
    // so that a buyer's or an agent's invoices are found through their own index.
    invoice_where w{u"s.company = ? AND s.no_sanad = 1 AND (s.batel = 0 OR s.batel IS NULL) AND +s.%1 = 1"
                    " AND s.%2 <= ?"_s.arg(d.quote(u"final"_s), d.quote(u"date"_s)),
                    {company, f.date}};
    auto text_filter = [&](const QString& column, const QString& value) {
        if (value.trimmed().isEmpty()) return;
        w.sql += u" AND s.%1 = ?"_s.arg(column);
        w.values.push_back(value.trimmed());
    };
    text_filter(u"person"_s, f.person);
    text_filter(u"person_sale"_s, f.agent);
    text_filter(u"center"_s, f.center);
    if (f.money_ok == 1) w.sql += u" AND s.money_ok = 1"_s;
    if (f.money_ok == 0) w.sql += u" AND (s.money_ok = 0 OR s.money_ok IS NULL)"_s;
    if (f.serial_from != 0) {
        w.sql += u" AND s.serial >= ?"_s;
        w.values.push_back(f.serial_from);
    }
    if (f.serial_to != 0) {
        w.sql += u" AND s.serial <= ?"_s;
        w.values.push_back(f.serial_to);
    }
    return w;
}

// One buyer's invoices: a single statement that reads only the links and returns of his numbers,
// through their indexes.
std::vector<QVector<QVariant>> buyer_balances(db::connection& c, int company, const unsettled_filter& f,
                                              const later_sums& later, int fiscal_year) {
    const db::dialect& d = c.sql();
    const QString date = d.quote(u"date"_s), fin = d.quote(u"final"_s);
    const invoice_where w = invoices_where(d, company, f);
    db::binds b = w.values;
    const int with = f.with_sanad ? 1 : 0;
    const QString sql =
        u"WITH inv AS (SELECT s.serial, s.factor, s.%1 AS doc_date, s.person, s.person_sale, s.money_ok, s.date_pool,"
        " s.center, s.stock, s.sum_amount_f,"
        " COALESCE(s.car, 0) + COALESCE(s.bimeh, 0) + COALESCE(s.maliat, 0) + COALESCE(s.pish, 0) + COALESCE(s.menus, 0)"
        " AS menus FROM sale_book s WHERE %2),"
        " nums AS (SELECT DISTINCT factor FROM inv),"
        " links AS (SELECT l.serial, l.no_sanad, l.number_check, l.zavlin, l.vagozar, l.amount FROM nagad_sanad_factor l"
        " JOIN nums ON nums.factor = l.zavlin WHERE l.company = ? AND l.%3 = 0),"_s.arg(date, w.sql, d.quote(u"year"_s)) +
        settled_ctes(d, u"k.zavlin"_s) +
        u", ret AS (SELECT r.factor, r.person, SUM(r.sum_amount_f) AS amount FROM sale_book r"
        " WHERE r.factor IN (SELECT factor FROM nums) AND r.company = ? AND r.no_sanad = 7 AND +r.%1 = 1"
        " AND (r.batel = 0 OR r.batel IS NULL) AND r.%2 <= ? GROUP BY r.factor, r.person)"
        " SELECT i.serial, TRIM(COALESCE(i.factor, '')) AS factor, i.doc_date, %3 AS person_name,"
        " COALESCE(%4, '') AS person_sale_name, TRIM(f.serial) AS person, f.no_person, COALESCE(i.money_ok, 0) AS money_ok,"
        " COALESCE(i.date_pool, '') AS date_pool, TRIM(COALESCE(f.char_name, '')) AS char_name,"
        " TRIM(COALESCE(i.center, '')) AS center, TRIM(COALESCE(i.stock, '')) AS stock,"
        " CAST(i.sum_amount_f AS bigint) AS sum_amount_f, CAST(i.menus AS bigint) AS sum_menus,"
        " CAST(ABS(COALESCE(r.amount, 0)) AS bigint) AS sum_return, CAST(COALESCE(k.res, 0) AS bigint) AS sum_res,"
        " CAST(COALESCE(k.pay, 0) AS bigint) AS sum_pay"
        " FROM inv i JOIN file_person f ON f.serial = i.person AND f.company = ?"
        " LEFT JOIN file_person a ON a.serial = i.person_sale AND a.company = ?"
        " LEFT JOIN settled k ON k.zavlin = i.factor LEFT JOIN ret r ON r.factor = i.factor AND r.person = i.person"
        " ORDER BY i.doc_date, i.factor, i.serial"_s.arg(fin, date, person_name(d, u"f"_s), person_name(d, u"a"_s));
    b.insert(b.end(), {company, with, with, company, f.date, company, f.date, company, company});
    const db::row_set base = c.query(sql, b);
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(base.record_count()));
    for (int i = 0; i < base.record_count(); ++i) {
        auto v = [&](int column) { return base.value_at(i, column); };
        rows.push_back(balance_row({v(0).toLongLong(), v(1).toString(), v(2).toString().trimmed(),
                                    v(3).toString().trimmed(), v(4).toString().trimmed(), v(5).toString(), v(6).toInt(),
                                    v(7).toInt(), v(8).toString().trimmed(), v(9).toString(), v(10).toString(),
                                    v(11).toString(), v(12).toLongLong(), v(13).toLongLong(), v(14).toLongLong(),
                                    v(15).toLongLong(), v(16).toLongLong()},
                                   later, fiscal_year));
    }
    return rows;
}

// The values of the read of the list's invoices (invoices_sql), in its order.
enum invoice_value {
    inv_serial, inv_factor, inv_number, inv_date, inv_buyer, inv_agent, inv_money_ok, inv_date_pool, inv_center,
    inv_stock, inv_amount, inv_menus, inv_row, inv_values
};

// The list's invoices with what the list shows of them, the printed number as stored (for the
// links and returns that name it) and trimmed; with `with_row` (SQLite) the header's row number
// last, otherwise in the list's order.
QString invoices_sql(const db::dialect& d, const invoice_where& w, bool with_row) {
    const QString date = d.quote(u"date"_s);
    return u"SELECT s.serial, s.factor, TRIM(COALESCE(s.factor, '')), s.%1, s.person, s.person_sale,"
           " COALESCE(s.money_ok, 0), COALESCE(s.date_pool, ''), TRIM(COALESCE(s.center, '')),"
           " TRIM(COALESCE(s.stock, '')), CAST(s.sum_amount_f AS bigint),"
           " CAST(COALESCE(s.car, 0) + COALESCE(s.bimeh, 0) + COALESCE(s.maliat, 0) + COALESCE(s.pish, 0)"
           " + COALESCE(s.menus, 0) AS bigint)%2 FROM sale_book s"
           " WHERE %3%4"_s.arg(date, with_row ? u", s.rowid"_s : QString(), w.sql,
                               with_row ? QString() : u" ORDER BY s.%1, s.factor, s.serial"_s.arg(date));
}

// What the year's links (year 0) of the company received and paid of each number they name (as
// stored), whatever their kind, as settled_ctes counts them. The company's treasury lines are
// grouped once per document and cheque and joined to the links by hashing: looked up link by link
// through the serial index, they took most of the read. Binds: with, with, company, date, company.
QString settled_per_number_sql(const db::dialect& d) {
    return u"WITH lines AS (SELECT n.serial, n.no_sanad, n.check_hasab, %1 FROM nagad_sanad n"
           " WHERE n.company = ? AND (n.batel = 0 OR n.batel IS NULL) AND n.%2 = '1' AND n.%3 <= ?"
           " GROUP BY n.serial, n.no_sanad, n.check_hasab)"
           " SELECT k.zavlin,"
           " CAST(SUM(CASE WHEN t.r = 1 OR (t.e = 1 AND k.vagozar = 0) THEN k.amount ELSE 0 END) AS bigint),"
           " CAST(SUM(CASE WHEN t.p = 1 OR (t.e = 1 AND k.vagozar = 1) THEN k.amount ELSE 0 END) AS bigint)"
           " FROM nagad_sanad_factor k JOIN lines t ON t.serial = k.serial AND t.no_sanad = k.no_sanad"
           " AND t.check_hasab = k.number_check WHERE k.company = ? AND k.%4 = 0 GROUP BY k.zavlin"_s.arg(
               line_kinds, d.quote(u"final"_s), d.quote(u"date"_s), d.quote(u"year"_s));
}

// The final returns of the invoices (kind 7) up to the date, per number and buyer as stored: what
// they returned, as a positive whole number. Binds: company, date.
QString returned_sql(const db::dialect& d) {
    return u"SELECT r.factor, r.person, CAST(ABS(SUM(r.sum_amount_f)) AS bigint) FROM sale_book r"
           " WHERE r.company = ? AND r.no_sanad = 7 AND r.%1 = 1 AND (r.batel = 0 OR r.batel IS NULL) AND r.%2 <= ?"
           " GROUP BY r.factor, r.person"_s.arg(d.quote(u"final"_s), d.quote(u"date"_s));
}

// The company's persons by their codes as stored: what the list shows of each (name, number,
// initial, trimmed code). Binds: company.
QString persons_sql(const db::dialect& d) {
    return u"SELECT f.serial, %1, f.no_person, TRIM(COALESCE(f.char_name, '')), TRIM(f.serial) FROM file_person f"
           " WHERE f.company = ? AND f.serial IS NOT NULL"_s.arg(person_name(d, u"f"_s));
}

// A buyer or an agent as the list shows him.
struct person_shown {
    QString name, code;
    int no_person = 0;
    QString char_name;
};

// What the list looks up for its invoices, read beside them: the persons of each code (all the
// rows of a code, as a join meets them), what the links received and paid of each number, and
// what was returned of each number and buyer. The keys are the texts as stored, matched as the
// database compares them; none is NULL.
struct invoice_lookups {
    QHash<QString, std::vector<person_shown>> persons;
    QHash<QString, received_paid> settled;
    QHash<std::pair<QString, QString>, qint64> returned;

    // One row of each read, `v(i)` its values as connection::query reads them.
    template <class Value>
    void add_person(const Value& v) {
        const QVariant code = v(0);
        if (code.isNull()) return;
        persons[code.toString()].push_back({v(1).toString().trimmed(), v(4).toString(), v(2).toInt(), v(3).toString()});
    }
    template <class Value>
    void add_settled(const Value& v) {
        const QVariant number = v(0);
        if (!number.isNull()) settled.insert(number.toString(), {v(1).toLongLong(), v(2).toLongLong()});
    }
    template <class Value>
    void add_returned(const Value& v) {
        const QVariant number = v(0), person = v(1);
        if (!number.isNull() && !person.isNull())
            returned.insert({number.toString(), person.toString()}, v(2).toLongLong());
    }
};

// The rows of the list: each invoice (in the order given) once for each of its buyer's person
// rows and, of those, once for each of its agent's (once with no name when it has none), as the
// joins gave them. An invoice whose buyer no person row holds is left out. The rows are made in
// parts at once, each part freeing its invoices' values as it goes (one by one, a year's
// invoices took as long to free as their rows to make).
std::vector<QVector<QVariant>> balances_of(std::vector<QVector<QVariant>> invoices, const invoice_lookups& k,
                                           const later_sums& later, int fiscal_year) {
    const qsizetype count = qsizetype(invoices.size());
    struct found {
        const std::vector<person_shown>* buyers = nullptr;
        const std::vector<person_shown>* agents = nullptr;
    };
    std::vector<found> of(invoices.size());
    std::vector<qsizetype> first(invoices.size() + 1, 0);  // each invoice's first row
    auto persons_of = [&](const QVariant& code) -> const std::vector<person_shown>* {
        if (code.isNull()) return nullptr;
        const auto it = k.persons.constFind(code.toString());
        return it == k.persons.cend() ? nullptr : &*it;
    };
    db::in_row_parts(count, db::rows_per_part(2), [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const QVector<QVariant>& inv = invoices[size_t(i)];
            found& f = of[size_t(i)];
            f.buyers = persons_of(inv[inv_buyer]);
            f.agents = persons_of(inv[inv_agent]);
            first[size_t(i) + 1] =
                f.buyers ? qsizetype(f.buyers->size()) * qsizetype(f.agents ? f.agents->size() : 1) : 0;
        }
    });
    for (size_t i = 0; i < invoices.size(); ++i) first[i + 1] += first[i];
    std::vector<QVector<QVariant>> rows(size_t(first.back()));
    db::in_row_parts(count, db::rows_per_part(balance_columns.size()), [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const found& f = of[size_t(i)];
            QVector<QVariant> inv = std::move(invoices[size_t(i)]);
            if (!f.buyers) continue;
            balance_values v;
            v.serial = inv[inv_serial].toLongLong();
            v.factor = inv[inv_number].toString();
            v.date = inv[inv_date].toString().trimmed();
            v.money_ok = inv[inv_money_ok].toInt();
            v.date_pool = inv[inv_date_pool].toString().trimmed();
            v.center = inv[inv_center].toString();
            v.stock = inv[inv_stock].toString();
            v.amount = inv[inv_amount].toLongLong();
            v.menus = inv[inv_menus].toLongLong();
            const QVariant& number = inv[inv_factor];
            if (!number.isNull()) {
                const received_paid s = k.settled.value(number.toString());
                v.res = s.res;
                v.pay = s.pay;
                v.returned = k.returned.value({number.toString(), inv[inv_buyer].toString()});
            }
            v.agent_name = u""_s;
            qsizetype at = first[size_t(i)];
            for (const person_shown& buyer : *f.buyers) {
                v.person_name = buyer.name;
                v.person = buyer.code;
                v.no_person = buyer.no_person;
                v.char_name = buyer.char_name;
                if (!f.agents) {
                    rows[size_t(at++)] = balance_row(v, later, fiscal_year);
                    continue;
                }
                for (const person_shown& agent : *f.agents) {
                    v.agent_name = agent.name;
                    rows[size_t(at++)] = balance_row(v, later, fiscal_year);
                }
            }
        }
    });
    return rows;
}

// a < b (negative), a = b (0) or a > b (positive) as SQLite's BINARY collation orders texts, by
// their UTF-8 bytes: UTF-16 puts the characters beyond U+FFFF (its surrogates) before U+E000 to
// U+FFFF, UTF-8 after them.
int binary_order(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y) continue;
        if (x >= 0xD800 && y >= 0xD800) {
            x = char16_t(x >= 0xE000 ? x - 0x800 : x + 0x2000);
            y = char16_t(y >= 0xE000 ? y - 0x800 : y + 0x2000);
        }
        return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// SQLite: the invoices of the parts (each in the order of its rows) in the list's order, by date,
// printed number (a missing one first) and serial as SQLite's ORDER BY compares them, those of
// one key in the order of their rows. Each part is sorted on its own, the parts at once, and the
// sorted parts merged.
std::vector<QVector<QVariant>> in_list_order(std::vector<std::vector<QVector<QVariant>>>& parts) {
    struct key {
        QString date, factor;
        bool no_factor = false, no_serial = false;
        qint64 serial = 0, row = 0;
        size_t part = 0, at = 0;
    };
    auto before = [](const key& a, const key& b) {
        if (const int c = binary_order(a.date, b.date)) return c < 0;
        if (a.no_factor != b.no_factor) return a.no_factor;
        if (const int c = binary_order(a.factor, b.factor)) return c < 0;
        if (a.no_serial != b.no_serial) return a.no_serial;
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.row < b.row;
    };
    std::vector<std::vector<key>> keys(parts.size());
    db::in_row_parts(qsizetype(parts.size()), 1, [&](qsizetype from, qsizetype to) {
        for (qsizetype p = from; p < to; ++p) {
            const std::vector<QVector<QVariant>>& own = parts[size_t(p)];
            std::vector<key>& k = keys[size_t(p)];
            k.reserve(own.size());
            for (size_t i = 0; i < own.size(); ++i) {
                const QVector<QVariant>& inv = own[i];
                k.push_back({inv[inv_date].toString(), inv[inv_factor].toString(), inv[inv_factor].isNull(),
                             inv[inv_serial].isNull(), inv[inv_serial].toLongLong(), inv[inv_row].toLongLong(),
                             size_t(p), i});
            }
            if (!std::is_sorted(k.begin(), k.end(), before)) std::sort(k.begin(), k.end(), before);
        }
    });
    std::vector<key> all = std::move(keys[0]);
    for (size_t p = 1; p < keys.size(); ++p) {
        const auto middle = qsizetype(all.size());
        all.insert(all.end(), std::make_move_iterator(keys[p].begin()), std::make_move_iterator(keys[p].end()));
        std::inplace_merge(all.begin(), all.begin() + middle, all.end(), before);
    }
    std::vector<QVector<QVariant>> sorted;
    sorted.reserve(all.size());
    for (const key& k : all) sorted.push_back(std::move(parts[k.part][k.at]));
    return sorted;
}

// PostgreSQL: where the ranges of dates after the first begin that the year's invoices are read
// in: the quarters of the closing date's year up to that date. Any dates fall in one range or
// another, ordered as the server orders them; the ranges only share out the work.
QStringList quarter_starts(const QString& date) {
    const QString d = date.trimmed();
    QStringList starts;
    if (d.size() < 7 || d[4] != u'/') return starts;
    for (const char* month : {"/04", "/07", "/10"}) {
        const QString start = d.left(4) + QLatin1StringView(month);
        if (start <= d) starts << start;
    }
    return starts;
}

// Every buyer's invoices: the invoices, the links' sums per number, the returns and the persons
// read at once and matched here. In one statement the server looked up the returns and the
// links' documents number by number and sorted the joined rows, names and all, on disk; SQLite
// ran it all on one core.
std::vector<QVector<QVariant>> all_balances(db::connection& c, int company, const unsettled_filter& f,
                                            const later_sums& later, int fiscal_year) {
    const db::dialect& d = c.sql();
    const invoice_where w = invoices_where(d, company, f);
    const int with = f.with_sanad ? 1 : 0;
    const db::binds settled_values{with, with, company, f.date, company}, returned_values{company, f.date},
        persons_values{company};
    invoice_lookups k;
    std::vector<QVector<QVariant>> invoices;
    if (c.kind() == db::backend::sqlite) {
        // The year's invoices stepped through in parts at once, the other reads beside them.
        std::vector<std::vector<QVector<QVariant>>> parts(db::read_slices);
        std::vector<std::array<db::column_texts, inv_values>> texts(db::read_slices);
        std::array<db::column_texts, 5> person_texts;
        std::array<db::column_texts, 3> settled_texts, returned_texts;
        auto values_of = [](const db::streamed_row& r, auto& texts) {
            return [&r, &texts](int i) { return r.value(i, texts[size_t(i)]); };
        };
        const std::vector<db::read_beside_slices> beside{
            {settled_per_number_sql(d), settled_values,
             [&](const db::streamed_row& r) { k.add_settled(values_of(r, settled_texts)); }},
            {returned_sql(d), returned_values,
             [&](const db::streamed_row& r) { k.add_returned(values_of(r, returned_texts)); }},
            {persons_sql(d), persons_values,
             [&](const db::streamed_row& r) { k.add_person(values_of(r, person_texts)); }}};
        db::each_row_in_slices(
            c, invoices_sql(d, w, true), w.values, u"sale_book"_s, u"s.rowid"_s,
            [&](int slice, const db::streamed_row& r) {
                auto& own = texts[size_t(slice)];
                QVector<QVariant> row(inv_values);
                for (int i = 0; i < inv_values; ++i) row[i] = r.value(i, own[size_t(i)]);
                parts[size_t(slice)].push_back(std::move(row));
            },
            db::read_slices, beside);
        invoices = in_list_order(parts);
    } else {
        // Each list on a connection of its own: the invoices in ranges of their dates (each range
        // sorted by the server and its rows made on its own thread, the ranges then following one
        // another in the list's order), the links' sums, the returns and the persons, the lookups
        // filled as their rows come.
        const QStringList starts = quarter_starts(f.date);
        const QString date = d.quote(u"date"_s);
        std::vector<db::reads> lists;
        for (qsizetype r = 0; r <= starts.size(); ++r) {
            invoice_where range = w;
            if (r > 0) {
                range.sql += u" AND s.%1 >= ?"_s.arg(date);
                range.values.push_back(starts[r - 1]);
            }
            if (r < starts.size()) {
                range.sql += u" AND s.%1 < ?"_s.arg(date);
                range.values.push_back(starts[r]);
            }
            lists.push_back({{invoices_sql(d, range, false), range.values}});
        }
        const size_t ranges = lists.size();
        lists.push_back({{settled_per_number_sql(d), settled_values}});
        lists.push_back({{returned_sql(d), returned_values}, {persons_sql(d), persons_values}});
        std::vector<db::row_set> read =
            db::query_beside(c, lists, [&](size_t list, std::vector<db::row_set>& rows) {
                auto each = [&rows](size_t at, auto&& add) {
                    for (int i = 0; i < rows[at].record_count(); ++i) {
                        const QVector<QVariant>& row = rows[at].row_at(i);
                        add([&row](int column) { return row[column]; });
                    }
                    rows[at] = db::row_set();
                };
                if (list == ranges) each(0, [&](const auto& v) { k.add_settled(v); });
                if (list == ranges + 1) {
                    each(0, [&](const auto& v) { k.add_returned(v); });
                    each(1, [&](const auto& v) { k.add_person(v); });
                }
            });
        for (size_t r = 0; r < ranges; ++r) {
            std::vector<QVector<QVariant>> part = read[r].take_rows();
            if (invoices.empty())
                invoices = std::move(part);
            else
                invoices.insert(invoices.end(), std::make_move_iterator(part.begin()),
                                std::make_move_iterator(part.end()));
        }
    }
    return balances_of(std::move(invoices), k, later, fiscal_year);
}

}  // namespace

db::row_set invoice_balances(db::connection& c, int company, const unsettled_filter& f, int fiscal_year,
                             const std::vector<db::connection*>& later) {
    const later_sums following = later_years(company, f, later);
    return db::row_set(balance_columns, f.person.trimmed().isEmpty()
                                            ? all_balances(c, company, f, following, fiscal_year)
                                            : buyer_balances(c, company, f, following, fiscal_year));
}

unsettled_years invoice_balances_years(db::connection& own, int own_year, const db::connection_params& server,
                                       const QStringList& years, int company, const unsettled_filter& f) {
    unsettled_years out;
    std::vector<std::pair<QString, QVector<QVariant>>> rows;  // date \t factor, row
    for (const QString& text : reports::distinct_years(years)) {
        const int year = text.toInt();
        try {
            std::unique_ptr<db::connection> opened;
            db::connection* base = &own;
            if (year != own_year) {
                opened = reports::open_year_read_only(server, year);
                base = opened.get();
            }
            // The two following years, when the server has them.
            std::vector<std::unique_ptr<db::connection>> following;
            std::vector<db::connection*> later;
            for (int k = 1; k <= 2; ++k) {
                if (year + k == own_year) {
                    later.push_back(&own);
                    continue;
                }
                try {
                    following.push_back(reports::open_year_read_only(server, year + k));
                    later.push_back(following.back().get());
                } catch (const db::db_error&) {
                    // No such database: its terms count as 0.
                }
            }
            const db::row_set one = invoice_balances(*base, company, f, year, later);
            for (int i = 0; i < one.record_count(); ++i)
                rows.push_back({one.value_at(i, u"date"_s).toString() + u'\t' + one.value_at(i, u"factor"_s).toString(),
                                one.row_at(i)});
        } catch (const db::db_error&) {
            out.failed << text;
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<QVector<QVariant>> ordered;
    ordered.reserve(rows.size());
    for (auto& r : rows) ordered.push_back(std::move(r.second));
    out.rows = db::row_set(balance_columns, std::move(ordered));
    return out;
}

bool view_accepts(settled_view v, qint64 mandeh, int money_ok) {
    const bool settled = mandeh == 0 || money_ok == 1;
    switch (v) {
        case settled_view::open: return !settled;
        case settled_view::settled: return settled;
        case settled_view::all: return true;
    }
    return true;
}

db::row_set shown_invoices(const db::row_set& rows, settled_view v, const QString& letter) {
    const QString l = letter.trimmed();
    const bool any_letter = l.isEmpty() || l == u"همه"_s;
    const int mandeh = rows.column_index(u"sum_mandeh"_s), ok = rows.column_index(u"money_ok"_s),
              initial = rows.column_index(u"char_name"_s);
    std::vector<QVector<QVariant>> kept;
    for (int i = 0; i < rows.record_count(); ++i) {
        if (ok >= 0 && !view_accepts(v, rows.value_at(i, mandeh).toLongLong(), rows.value_at(i, ok).toInt())) continue;
        if (!any_letter) {
            const QString c = rows.value_at(i, initial).toString().trimmed();
            const bool match = c == l || (l == u"ك"_s && c == u"ک"_s);
            if (!match) continue;
        }
        kept.push_back(rows.row_at(i));
    }
    return rows.with_rows(std::move(kept));
}

invoice_totals totals_of(const db::row_set& rows) {
    invoice_totals t;
    auto sum = [&](const QString& column) {
        const int at = rows.column_index(column);
        qint64 s = 0;
        if (at < 0) return s;
        for (int i = 0; i < rows.record_count(); ++i) s += rows.value_at(i, at).toLongLong();
        return s;
    };
    t.amount = sum(u"sum_amount_f"_s);
    t.menus = sum(u"sum_menus"_s);
    t.returned = sum(u"sum_return"_s);
    t.res = sum(u"sum_res"_s);
    t.pay = sum(u"sum_pay"_s);
    return t;
}

db::row_set settlement_list(db::connection& c, int company, const unsettled_filter& f, const QString& sort,
                            db::connection* next) {
    db::row_set read = invoice_balances(c, company, f, 0, {next});
    const int column = read.column_index(sort);
    std::vector<QVector<QVariant>> rows = read.take_rows();
    // The rows' positions sorted by each key taken out of the rows once, rather than out of two
    // values at every comparison.
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto by = [&](const auto& keys) {
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    };
    auto numbers_of = [&](int column) {
        std::vector<qint64> keys(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) keys[i] = rows[i][column].toLongLong();
        return keys;
    };
    by(numbers_of(balance_columns.indexOf(u"serial"_s)));
    static const QStringList texts = {u"factor"_s, u"date"_s, u"stock"_s, u"center"_s, u"person"_s};
    static const QStringList numbers = {u"sum_mandeh"_s, u"sum_amount_f"_s};
    if (texts.contains(sort)) {
        std::vector<QString> keys(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) keys[i] = rows[i][column].toString();
        by(keys);
    } else if (numbers.contains(sort)) {
        by(numbers_of(column));
    }
    std::vector<QVector<QVariant>> sorted;
    sorted.reserve(rows.size());
    for (const size_t i : order) sorted.push_back(std::move(rows[i]));
    return db::row_set(balance_columns, std::move(sorted));
}

std::vector<qint64> save_settlement_marks(db::connection& c, int company, const rights_guard& rights,
                                          const unsettled_filter& f, const std::vector<settlement_mark>& marks,
                                          db::connection* next) {
    rights.require(u"MENU_SALE_UPDATEABLE"_s);
    db::transaction tr(c);
    // What the list holds now, read inside the transaction.
    const db::row_set now = invoice_balances(c, company, f, 0, {next});
    QHash<qint64, std::pair<int, qint64>> current;
    for (int i = 0; i < now.record_count(); ++i)
        current.insert(now.value_at(i, u"serial"_s).toLongLong(),
                       {now.value_at(i, u"money_ok"_s).toInt(), now.value_at(i, u"sum_mandeh"_s).toLongLong()});
    std::vector<qint64> changed;
    for (const settlement_mark& m : marks) {
        const auto it = current.constFind(m.serial);
        if (it == current.cend() || it->first != m.money_ok_read || it->second != m.mandeh_read)
            changed.push_back(m.serial);
    }
    if (!changed.empty()) return changed;  // the transaction rolls back unused
    for (const settlement_mark& m : marks)
        c.exec(u"UPDATE sale_book SET money_ok = ?, money_check = ? WHERE company = ? AND no_sanad = 1 AND serial = ?"_s,
               {m.settled ? 1 : 0, m.settled ? QString::number(m.mandeh_read) : u""_s, company, m.serial});
    tr.commit();
    return {};
}

namespace {

__int128 units_of(const QVariant& v) {
    __int128 u = 0;
    core::detail::wide_from_db(v, 6, core::rounding::half_even, u);
    return u;
}

QString text_of(__int128 u) { return core::detail::format_fixed(u, 6, -1, false); }

}  // namespace

db::row_set currency_balances(db::connection& c, int company, const currency_filter& f) {
    static const QStringList columns{u"serial"_s,    u"factor"_s,      u"date"_s,    u"person_name"_s, u"person"_s,
                                     u"no_person"_s, u"char_name"_s,   u"no_dollar"_s, u"money_ok"_s,
                                     u"sum_amount_f"_s, u"sum_res"_s,  u"sum_pay"_s, u"sum_mandeh"_s};
    const db::dialect& d = c.sql();
    const QString date = d.quote(u"date"_s);
    QString where = u"s.company = ? AND s.no_sanad = 1 AND (s.batel = 0 OR s.batel IS NULL) AND s.%1 = 1"
                    " AND s.%2 >= ? AND s.%2 <= ?"_s.arg(d.quote(u"final"_s), date);
    db::binds conditions{company, f.date1, f.date2};
    if (f.only_ok) where += u" AND s.money_ok = 1"_s;
    if (!f.person.trimmed().isEmpty()) {
        where += u" AND s.person = ?"_s;
        conditions.push_back(f.person.trimmed());
    }
    // The lines with a currency are summed per invoice and currency first, found through the
    // index of those lines alone (see the login step's currency index), and only their invoices
    // are read: from the invoices, every line of the year was looked up, to find none or few with
    // a currency. Each invoice's sum is added once for each joined row, as a sum of its lines was.
    // PostgreSQL cannot tell how few invoices those lines belong to (it takes each line for an
    // invoice of its own) and read every invoice of the year to hash them: there each invoice is
    // looked up by its serial, a step of its own that the planner keeps apart (OFFSET 0).
    const bool by_serial = c.kind() == db::backend::postgres;
    const QString invoices =
        by_serial ? u" CROSS JOIN LATERAL (SELECT s.serial, s.factor, s.%1, s.person, s.money_ok FROM sale_book s"
                    " WHERE s.serial = r.serial AND s.no_sanad = r.no_sanad AND s.company = r.company AND %2 OFFSET 0) s"
                    " JOIN file_person f ON f.serial = s.person AND f.company = ?"_s.arg(date, where)
                  : u" JOIN sale_book s ON s.serial = r.serial AND s.no_sanad = r.no_sanad AND s.company = r.company"
                    " JOIN file_person f ON f.serial = s.person AND f.company = ? WHERE %1"_s.arg(where);
    // The lines' company, then the invoices' conditions and the person join's company in the
    // order the text takes them.
    db::binds b{company};
    if (!by_serial) b.push_back(company);
    b.insert(b.end(), conditions.begin(), conditions.end());
    if (by_serial) b.push_back(company);
    // Whether the company has a line with a currency at all, first (through the same index):
    // PostgreSQL took most of a millisecond to plan the statement below, several times what it
    // then took to find no such line.
    if (!c.scalar(u"SELECT 1 FROM sale_book_radif WHERE TRIM(no_dollar) <> '' AND company = ? AND no_sanad = 1 LIMIT 1"_s,
                  {company})
             .isValid())
        return db::row_set(columns, {});
    const db::row_set lines = c.query(
        db::named(
            d,
            u"SELECT s.serial, TRIM(COALESCE(s.factor, '')) AS factor, s.%1 AS doc_date, %2 AS person_name,"
            u" TRIM(f.serial) AS person, f.no_person, TRIM(COALESCE(f.char_name, '')) AS char_name,"
            u" r.no_dollar, COALESCE(s.money_ok, 0) AS money_ok, SUM(r.amount) AS amount"
            u" FROM (SELECT serial, no_sanad, company, TRIM(no_dollar) AS no_dollar, SUM(dollar) AS amount"
            u" FROM sale_book_radif WHERE TRIM(no_dollar) <> '' AND company = ? AND no_sanad = 1"
            u" GROUP BY serial, no_sanad, company, TRIM(no_dollar)) r%3"
            u" GROUP BY s.serial, s.factor, s.%1, f.{family}, f.{name}, f.laghab, f.serial, f.no_person, f.char_name,"
            u" r.no_dollar, s.money_ok ORDER BY TRIM(f.serial), s.serial, r.no_dollar")
            .arg(date, person_name(d, u"f"_s), invoices),
        b);
    if (lines.record_count() == 0) return db::row_set(columns, {});
    // The collected currency lines of the documents linked to each invoice serial, each line once
    // for each invoice serial its document is linked to. Only a line with a currency can match an
    // invoice's currency: those lines are summed per document first, and only their documents'
    // links are read (through the links' serial index), rather than every link of the company
    // each looked up among the documents.
    const db::row_set paid = c.query(
        u"WITH docs AS (SELECT n.serial, n.no_sanad, TRIM(n.no_dollar) AS no_dollar,"
        " SUM(CASE WHEN n.no_sanad IN (1, 3) THEN n.dollar_res ELSE 0 END) AS res,"
        " SUM(CASE WHEN n.no_sanad IN (2, 4) THEN n.dollar_pay ELSE 0 END) AS pay FROM nagad_sanad n"
        " WHERE n.company = ? AND n.vosol = 1 AND n.no_sanad IN (1, 2, 3, 4) AND TRIM(n.no_dollar) <> ''"
        " GROUP BY n.serial, n.no_sanad, TRIM(n.no_dollar))"
        " SELECT k.zavlin, d.no_dollar, SUM(d.res) AS res, SUM(d.pay) AS pay FROM docs d"
        " JOIN (SELECT DISTINCT l.serial, l.no_sanad, TRIM(l.zavlin) AS zavlin FROM nagad_sanad_factor l"
        " WHERE l.company = ? AND l.serial IN (SELECT serial FROM docs)) k"
        " ON k.serial = d.serial AND k.no_sanad = d.no_sanad GROUP BY k.zavlin, d.no_dollar"_s,
        {company, company});
    QHash<QString, std::pair<__int128, __int128>> sums;
    for (int i = 0; i < paid.record_count(); ++i) {
        auto& s = sums[paid.value_at(i, 0).toString() + u'\t' + paid.value_at(i, 1).toString()];
        s.first += units_of(paid.value_at(i, 2));
        s.second += units_of(paid.value_at(i, 3));
    }
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < lines.record_count(); ++i) {
        auto v = [&](const char* column) { return lines.value_at(i, QString::fromLatin1(column)); };
        const qint64 serial = v("serial").toLongLong();
        const QString kind = v("no_dollar").toString();
        const auto s = sums.value(QString::number(serial) + u'\t' + kind);
        const __int128 amount = units_of(v("amount"));
        rows.push_back({serial, v("factor"), v("doc_date").toString().trimmed(), v("person_name").toString().trimmed(),
                        v("person"), v("no_person").toInt(), v("char_name"), kind, v("money_ok").toInt(),
                        text_of(amount), text_of(s.first), text_of(s.second), text_of(amount - s.first + s.second)});
    }
    return db::row_set(columns, std::move(rows));
}

db::row_set return_balances(db::connection& c, int company, const returns_filter& f) {
    const db::dialect& d = c.sql();
    const QString date = d.quote(u"date"_s), year = d.quote(u"year"_s);
    QString where = u"s.company = ? AND s.no_sanad IN (5, 7) AND (s.batel = 0 OR s.batel IS NULL) AND s.%1 = 1"
                    " AND s.%2 <= ?"_s.arg(d.quote(u"final"_s), date);
    db::binds b{company, f.date};
    if (!f.person.trimmed().isEmpty()) {
        where += u" AND s.person = ?"_s;
        b.push_back(f.person.trimmed());
    }
    if (!f.agent.trimmed().isEmpty()) {
        where += u" AND s.person_sale = ?"_s;
        b.push_back(f.agent.trimmed());
    }
    if (f.only_old_year) where += u" AND s.no_sanad = 5"_s;
    // Whether any return is listed at all, first: PostgreSQL took most of a millisecond to plan
    // the statement below, several times what it then took to find no return.
    const bool any = c.scalar(u"SELECT 1 FROM sale_book s WHERE %1 LIMIT 1"_s.arg(where), b).isValid();
    const int with = f.with_sanad ? 1 : 0;
    const QString sql =
        u"WITH ret AS (SELECT s.factor, s.person, s.no_sanad, SUM(ABS(s.sum_amount_f)) AS amount FROM sale_book s"
        " WHERE %1 GROUP BY s.factor, s.person, s.no_sanad),"
        " nums AS (SELECT DISTINCT factor FROM ret),"
        " links AS (SELECT l.serial, l.no_sanad, l.number_check, l.zavlin, l.vagozar, l.amount, l.%2 AS link_year"
        " FROM nagad_sanad_factor l JOIN nums ON nums.factor = l.zavlin WHERE l.company = ?"
        " AND l.no_kharid_zavlin = -1 AND l.%2 IN (0, -1)),"_s.arg(where, year) +
        settled_ctes(d, u"k.zavlin, k.link_year"_s) +
        u" SELECT CAST(r.amount + COALESCE(k.res, 0) - COALESCE(k.pay, 0) AS bigint) AS sum_mandeh,"
        " CAST(COALESCE(k.res, 0) AS bigint) AS sum_res, CAST(COALESCE(k.pay, 0) AS bigint) AS sum_pay,"
        " CAST(r.amount AS bigint) AS sum_amount_f, %1 AS person_name,"
        " CASE WHEN r.no_sanad = 7 THEN 0 ELSE -1 END AS old_year, TRIM(COALESCE(r.factor, '')) AS factor,"
        " TRIM(f.serial) AS person, f.no_person, TRIM(COALESCE(f.char_name, '')) AS char_name"
        " FROM ret r JOIN file_person f ON f.serial = r.person AND f.company = ?"
        " LEFT JOIN settled k ON k.zavlin = r.factor AND k.link_year = CASE WHEN r.no_sanad = 7 THEN 0 ELSE -1 END"
        " ORDER BY r.factor, f.%2, f.%3, f.laghab, f.serial, r.no_sanad DESC"_s.arg(
            person_name(d, u"f"_s), d.quote(u"family"_s), d.quote(u"name"_s));
    b.insert(b.end(), {company, with, with, company, f.date, company});
    if (!any) {
        // The statement's columns, and the statement to read again.
        db::row_set none({u"sum_mandeh"_s, u"sum_res"_s, u"sum_pay"_s, u"sum_amount_f"_s, u"person_name"_s,
                          u"old_year"_s, u"factor"_s, u"person"_s, u"no_person"_s, u"char_name"_s},
                         {});
        none.remember_source(&c, sql, b);
        return none;
    }
    return c.query(sql, b);
}

}  // namespace accounting
