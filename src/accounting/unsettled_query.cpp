#include "accounting/unsettled_query.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/core/money.h"
#include "platform/db/driver_values.h"
#include "platform/db/parted_read.h"
#include "platform/db/row_parts.h"
#include "platform/db/sql_text.h"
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

// The list's invoices with what the list shows of them and the printed number as stored (for the
// links and returns that name it): invoice_columns columns, ending with its WHERE conditions.
constexpr int invoice_columns = 11;
QString invoices_sql(const db::dialect& d, const invoice_where& w) {
    return u"SELECT s.serial, s.factor, s.%1, s.person, s.person_sale,"
           " COALESCE(s.money_ok, 0), COALESCE(s.date_pool, ''), TRIM(COALESCE(s.center, '')),"
           " TRIM(COALESCE(s.stock, '')), CAST(s.sum_amount_f AS bigint),"
           " CAST(COALESCE(s.car, 0) + COALESCE(s.bimeh, 0) + COALESCE(s.maliat, 0) + COALESCE(s.pish, 0)"
           " + COALESCE(s.menus, 0) AS bigint) FROM sale_book s"
           " WHERE %2"_s.arg(d.quote(u"date"_s), w.sql);
}

// What the year's links (year 0) of the company received and paid of each number they name (as
// stored), whatever their kind, as settled_ctes counts them, of the treasury documents of one
// half: those of an even serial, or (`odd`) the others. The company's treasury lines are grouped
// once per document and cheque and joined to the links by hashing: looked up link by link through
// the serial index, they took most of the read. Binds: with, with, company, date, company.
QString settled_per_number_sql(const db::dialect& d, bool odd) {
    auto half = [odd](const QString& alias) { return u" AND %1.serial % 2 %2 0"_s.arg(alias, odd ? u"<>"_s : u"="_s); };
    return u"WITH lines AS (SELECT n.serial, n.no_sanad, n.check_hasab, %1 FROM nagad_sanad n"
           " WHERE n.company = ? AND (n.batel = 0 OR n.batel IS NULL) AND n.%2 = '1' AND n.%3 <= ?%5"
           " GROUP BY n.serial, n.no_sanad, n.check_hasab)"
           " SELECT k.zavlin,"
           " CAST(SUM(CASE WHEN t.r = 1 OR (t.e = 1 AND k.vagozar = 0) THEN k.amount ELSE 0 END) AS bigint),"
           " CAST(SUM(CASE WHEN t.p = 1 OR (t.e = 1 AND k.vagozar = 1) THEN k.amount ELSE 0 END) AS bigint)"
           " FROM nagad_sanad_factor k JOIN lines t ON t.serial = k.serial AND t.no_sanad = k.no_sanad"
           " AND t.check_hasab = k.number_check WHERE k.company = ? AND k.%4 = 0%6 GROUP BY k.zavlin"_s.arg(
               line_kinds, d.quote(u"final"_s), d.quote(u"date"_s), d.quote(u"year"_s), half(u"n"_s), half(u"k"_s));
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
// rows of a code, as a join meets them), what the links received and paid of each number (in
// the two halves of the treasury documents they were read in), and what was returned of each
// number and buyer. The keys are the texts as stored, matched as the database compares them; none
// is NULL.
struct invoice_lookups {
    QHash<QString, std::vector<person_shown>> persons;
    std::array<QHash<QString, received_paid>, 2> settled;
    QHash<std::pair<QString, QString>, qint64> returned;

    received_paid settled_of(const QString& number) const {
        received_paid sums;
        for (const QHash<QString, received_paid>& half : settled) {
            const auto it = half.constFind(number);
            if (it == half.cend()) continue;
            sums.res += it->res;
            sums.pay += it->pay;
        }
        return sums;
    }

    // One row of each read, `v(i)` its values as connection::query reads them.
    template <class Value>
    void add_person(const Value& v) {
        const QVariant code = v(0);
        if (code.isNull()) return;
        persons[code.toString()].push_back({v(1).toString().trimmed(), v(4).toString(), v(2).toInt(), v(3).toString()});
    }
    template <class Value>
    void add_returned(const Value& v) {
        const QVariant number = v(0), person = v(1);
        if (!number.isNull() && !person.isNull())
            returned.insert({number.toString(), person.toString()}, v(2).toLongLong());
    }
};

// The text as SQL's TRIM gives it: without the blanks at either end (other white space kept).
QString blanks_trimmed(const QString& t) {
    qsizetype from = 0, to = t.size();
    while (from < to && t[from] == u' ') ++from;
    while (to > from && t[to - 1] == u' ') --to;
    if (from == 0 && to == t.size()) return t.isNull() ? u""_s : t;
    return t.mid(from, to - from);
}

// The same, as a view of the text.
QStringView trimmed_view(const QString& t) {
    QStringView v(t);
    while (!v.isEmpty() && v.front() == u' ') v = v.sliced(1);
    while (!v.isEmpty() && v.back() == u' ') v.chop(1);
    return v;
}

// One invoice of the list as its read gives it: its figures, its printed number as stored, and
// its texts as numbers of the listing's texts (of a part's own while the read goes on).
struct listed_invoice {
    qint64 serial = 0, amount = 0, menus = 0;
    QString number;
    bool no_number = false;
    int money_ok = 0, year = 0;
    int date = 0, date_pool = 0, center = 0, stock = 0;
    int buyer = -1, agent = -1;  // the codes as stored (-1: none)
};

// One row of the list: an invoice (the `at`th of the listing's `block`th part) with one of its
// buyer's person rows and one of its agent's (-1: none), and its returns, receipts and payments,
// the following years' included.
struct listed_row {
    int block = 0, at = 0, buyer = 0, agent = -1;
    qint64 returned = 0, res = 0, pay = 0;
};

// The texts of one part of a read, numbered in the order met (each made into a text once). A
// column's text is most often the one of the row before (a date, a warehouse), looked up first.
struct part_texts {
    QHash<QByteArray, int> numbers;
    std::vector<QString> texts;
    std::array<std::pair<std::string, int>, 16> last{};

    int number(int column, std::string_view utf8) {
        std::pair<std::string, int>& l = last[size_t(column)];
        if (l.second > 0 && l.first == utf8) return l.second - 1;
        const auto it = numbers.constFind(QByteArray::fromRawData(utf8.data(), qsizetype(utf8.size())));
        int n = 0;
        if (it != numbers.cend()) {
            n = *it;
        } else {
            n = int(texts.size());
            texts.push_back(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
            numbers.insert(QByteArray(utf8.data(), qsizetype(utf8.size())), n);
        }
        l = {std::string(utf8), n + 1};
        return n;
    }
};

// An invoice from a row of invoices_sql, through `v`: null(i), text(i) (UTF-8) and whole(i).
template <class Values>
listed_invoice invoice_of(const Values& v, part_texts& t) {
    listed_invoice inv;
    inv.serial = v.whole(0);
    inv.no_number = v.null(1);
    if (!inv.no_number) {
        const std::string_view n = v.text(1);
        inv.number = QString::fromUtf8(n.data(), qsizetype(n.size()));
    }
    inv.date = t.number(2, v.null(2) ? std::string_view() : v.text(2));
    if (!v.null(3)) inv.buyer = t.number(3, v.text(3));
    if (!v.null(4)) inv.agent = t.number(4, v.text(4));
    inv.money_ok = int(v.whole(5));
    inv.date_pool = t.number(6, v.text(6));
    inv.center = t.number(7, v.text(7));
    inv.stock = t.number(8, v.text(8));
    inv.amount = v.whole(9);
    inv.menus = v.whole(10);
    return inv;
}

// The values of a row of a read, a text valid until the next is taken.
struct row_values {
    const db::read_row& r;
    mutable std::string held;
    bool null(int i) const { return r.null(i); }
    std::string_view text(int i) const { return r.utf8(i, held); }
    qint64 whole(int i) const { return r.whole(i); }
};

// Where the ranges of dates after the first begin that the year's invoices are read in: the
// months of the closing date's year up to that date. Any dates fall in one range or another,
// ordered as the database orders them; the ranges only share out the work.
QStringList month_starts(const QString& date) {
    const QString d = date.trimmed();
    QStringList starts;
    if (d.size() < 7 || d[4] != u'/') return starts;
    for (int month = 2; month <= 12; ++month) {
        const QString start = d.left(4) + u"/%1"_s.arg(month, 2, 10, QChar(u'0'));
        if (start <= d) starts << start;
    }
    return starts;
}

}  // namespace

// The list's rows and what they are made from: the texts of its invoices once each, the persons
// it names, its invoices and its rows in order.
struct invoice_listing::state {
    std::vector<QString> texts;
    QHash<QString, int> numbers;
    std::vector<person_shown> persons;
    // The invoices in the parts they were read in (each part kept as it was read, never copied).
    std::vector<std::vector<listed_invoice>> blocks;
    std::vector<listed_row> rows;

    const listed_invoice& invoice(const listed_row& r) const { return blocks[size_t(r.block)][size_t(r.at)]; }

    int text(const QString& t) {
        const auto it = numbers.constFind(t);
        if (it != numbers.cend()) return *it;
        const int n = int(texts.size());
        texts.push_back(t);
        numbers.insert(t, n);
        return n;
    }
    int person(person_shown p) {
        persons.push_back(std::move(p));
        return int(persons.size()) - 1;
    }
    QVector<QVariant> row(const listed_row& r) const {
        const listed_invoice& inv = invoice(r);
        const person_shown& buyer = persons[size_t(r.buyer)];
        const qint64 mandeh = inv.amount - r.res + r.pay - inv.menus - r.returned;
        return {inv.serial,
                blanks_trimmed(inv.number),
                texts[size_t(inv.date)].trimmed(),
                buyer.name,
                r.agent < 0 ? u""_s : persons[size_t(r.agent)].name,
                buyer.code,
                buyer.no_person,
                inv.money_ok,
                texts[size_t(inv.date_pool)].trimmed(),
                buyer.char_name,
                texts[size_t(inv.center)],
                texts[size_t(inv.stock)],
                inv.amount,
                inv.menus,
                r.returned,
                r.res,
                r.pay,
                mandeh,
                inv.year};
    }
};

namespace {

using listing_state = invoice_listing::state;

// One buyer's invoices: a single statement that reads only the links and returns of his numbers,
// through their indexes.
void buyer_balances(db::connection& c, int company, const unsettled_filter& f, const later_sums& later, int fiscal_year,
                    listing_state& s) {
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
    std::vector<listed_invoice>& invoices = s.blocks.emplace_back();
    const int block = int(s.blocks.size()) - 1;
    for (int i = 0; i < base.record_count(); ++i) {
        auto v = [&](int column) { return base.value_at(i, column); };
        listed_invoice inv;
        inv.serial = v(0).toLongLong();
        inv.number = v(1).toString();
        inv.date = s.text(v(2).toString());
        inv.money_ok = v(7).toInt();
        inv.date_pool = s.text(v(8).toString());
        inv.center = s.text(v(10).toString());
        inv.stock = s.text(v(11).toString());
        inv.amount = v(12).toLongLong();
        inv.menus = v(13).toLongLong();
        inv.year = fiscal_year;
        const person_shown buyer{v(3).toString().trimmed(), v(5).toString(), v(6).toInt(), v(9).toString()};
        const received_paid lk = later.links.value(inv.number);
        listed_row r;
        r.block = block;
        r.at = int(invoices.size());
        r.returned = v(14).toLongLong() + later.returned.value(inv.number + u'\t' + buyer.code);
        r.res = v(15).toLongLong() + lk.res;
        r.pay = v(16).toLongLong() + lk.pay;
        r.buyer = s.person(buyer);
        r.agent = s.person({v(4).toString().trimmed(), {}, 0, {}});
        invoices.push_back(std::move(inv));
        s.rows.push_back(r);
    }
}

// Every buyer's invoices: the invoices, the links' sums per number, the returns and the persons
// read at once and matched here. In one statement the server looked up the returns and the
// links' documents number by number and sorted the joined rows, names and all, on disk; SQLite
// ran it all on one core. The invoices are taken into the listing as their rows come, never held
// as values of a read.
void all_balances(db::connection& c, int company, const unsettled_filter& f, const later_sums& later, int fiscal_year,
                  listing_state& s) {
    const db::dialect& d = c.sql();
    const invoice_where w = invoices_where(d, company, f);
    const int with = f.with_sanad ? 1 : 0;
    invoice_lookups k;
    // The invoices in ranges of their dates, the months of the closing date's year, each range
    // ordered by the database and the ranges following one another in the list's order: the
    // order's texts are compared by the database alone, as its single statement compares them.
    // A reader for each quarter, its months one after another: the server's answer of a
    // quarter's invoices at once held a quarter of the year's texts.
    const QString date = u"s.%1"_s.arg(d.quote(u"date"_s));
    db::ordered_read invoices;
    invoices.sql = invoices_sql(d, w);
    invoices.values = w.values;
    invoices.columns = invoice_columns;
    invoices.key = date;
    invoices.order = u"%1, s.factor, s.serial"_s.arg(date);
    for (const QString& start : month_starts(f.date)) invoices.bounds.push_back(start);
    invoices.readers = 4;
    const auto readers = static_cast<size_t>(db::ordered_readers(invoices));
    std::vector<std::vector<listed_invoice>> parts(readers);
    std::vector<part_texts> texts(readers);
    // Beside them the links' sums in two halves of the treasury documents (the server summed a
    // year's links on one core); the returns; the persons.
    std::array<std::vector<db::column_texts>, 2> lookup_texts{std::vector<db::column_texts>(3),
                                                              std::vector<db::column_texts>(5)};
    auto values_of = [](const db::read_row& r, std::vector<db::column_texts>& texts) {
        return [&r, &texts](int i) { return r.value(i, texts[size_t(i)]); };
    };
    std::vector<db::read_beside_parts> beside;
    for (const bool odd : {false, true})
        beside.push_back({settled_per_number_sql(d, odd), {with, with, company, f.date, company}, 3,
                          [&own = k.settled[odd ? 1 : 0]](const db::read_row& r) {
                              if (r.null(0)) return;
                              std::string held;
                              const std::string_view n = r.utf8(0, held);
                              own.insert(QString::fromUtf8(n.data(), qsizetype(n.size())), {r.whole(1), r.whole(2)});
                          }});
    beside.push_back({returned_sql(d), {company, f.date}, 3,
                      [&](const db::read_row& r) { k.add_returned(values_of(r, lookup_texts[0])); }});
    beside.push_back({persons_sql(d), {company}, 5,
                      [&](const db::read_row& r) { k.add_person(values_of(r, lookup_texts[1])); }});
    db::each_row_in_order(
        c, invoices,
        [&](int reader, const db::read_row& r) {
            parts[size_t(reader)].push_back(invoice_of(row_values{r, {}}, texts[size_t(reader)]));
        },
        beside);
    // The parts' texts numbered as the listing's.
    for (size_t p = 0; p < parts.size(); ++p) {
        std::vector<int> to(texts[p].texts.size());
        for (size_t i = 0; i < to.size(); ++i) to[i] = s.text(texts[p].texts[i]);
        texts[p] = part_texts();
        for (listed_invoice& inv : parts[p]) {
            for (int* n : {&inv.date, &inv.date_pool, &inv.center, &inv.stock}) *n = to[size_t(*n)];
            for (int* n : {&inv.buyer, &inv.agent})
                if (*n >= 0) *n = to[size_t(*n)];
        }
    }
    // The invoices in the list's order, as (part, position) of each.
    std::vector<std::pair<int, int>> order;
    for (size_t p = 0; p < parts.size(); ++p)
        for (size_t i = 0; i < parts[p].size(); ++i) order.push_back({int(p), int(i)});
    // Each invoice once for each of its buyer's person rows and, of those, once for each of its
    // agent's (once with no name when it has none), as the joins gave them. An invoice whose
    // buyer no person row holds is left out. The persons of every code first, then the rows in
    // parts at once.
    std::vector<std::pair<int, int>> persons_of(s.texts.size(), {0, 0});  // first and count, by code
    for (size_t code = 0; code < s.texts.size(); ++code) {
        const auto it = k.persons.constFind(s.texts[code]);
        if (it == k.persons.cend()) continue;
        persons_of[code] = {int(s.persons.size()), int(it->size())};
        s.persons.insert(s.persons.end(), it->begin(), it->end());
    }
    auto persons = [&](int code) { return code < 0 ? std::pair<int, int>{0, 0} : persons_of[size_t(code)]; };
    const int first_block = int(s.blocks.size());
    const qsizetype count = qsizetype(order.size());
    const qsizetype per_part = db::rows_per_part(balance_columns.size());
    // Where each invoice's rows begin.
    std::vector<qsizetype> first(size_t(count) + 1, 0);
    db::in_row_parts(count, per_part, [&](qsizetype from, qsizetype to) {
        for (qsizetype o = from; o < to; ++o) {
            const listed_invoice& inv = parts[size_t(order[size_t(o)].first)][size_t(order[size_t(o)].second)];
            first[size_t(o) + 1] = qsizetype(persons(inv.buyer).second) * std::max(persons(inv.agent).second, 1);
        }
    });
    first[0] = qsizetype(s.rows.size());
    for (size_t o = 0; o < size_t(count); ++o) first[o + 1] += first[o];
    s.rows.resize(size_t(first.back()));
    db::in_row_parts(count, per_part, [&](qsizetype from, qsizetype to) {
        for (qsizetype o = from; o < to; ++o) {
            const auto [part, at] = order[size_t(o)];
            listed_invoice& inv = parts[size_t(part)][size_t(at)];
            inv.year = fiscal_year;
            const auto [buyer, buyers] = persons(inv.buyer);
            if (buyers == 0) continue;
            const auto [agent, agents] = persons(inv.agent);
            received_paid settled;
            qint64 returned = 0;
            if (!inv.no_number) {
                settled = k.settled_of(inv.number);
                if (!k.returned.isEmpty()) returned = k.returned.value({inv.number, s.texts[size_t(inv.buyer)]});
            }
            const QString factor = blanks_trimmed(inv.number);
            const received_paid lk = later.links.isEmpty() ? received_paid{} : later.links.value(factor);
            listed_row r;
            r.block = first_block + part;
            r.at = at;
            r.res = settled.res + lk.res;
            r.pay = settled.pay + lk.pay;
            size_t next = size_t(first[size_t(o)]);
            for (int b = buyer; b < buyer + buyers; ++b) {
                r.buyer = b;
                r.returned = returned;
                if (!later.returned.isEmpty())
                    r.returned += later.returned.value(factor + u'\t' + s.persons[size_t(b)].code);
                if (agents == 0) {
                    r.agent = -1;
                    s.rows[next++] = r;
                    continue;
                }
                for (int a = agent; a < agent + agents; ++a) {
                    r.agent = a;
                    s.rows[next++] = r;
                }
            }
        }
    });
    for (std::vector<listed_invoice>& part : parts) s.blocks.push_back(std::move(part));
}

// One year's list into `s`.
void year_balances(db::connection& c, int company, const unsettled_filter& f, int fiscal_year,
                   const std::vector<db::connection*>& later, listing_state& s) {
    const later_sums following = later_years(company, f, later);
    if (f.person.trimmed().isEmpty())
        all_balances(c, company, f, following, fiscal_year, s);
    else
        buyer_balances(c, company, f, following, fiscal_year, s);
}

// a + '\t' + b < c + '\t' + d, as texts compare, without making them.
bool joined_before(QStringView a, QStringView b, QStringView c, QStringView d) {
    if (a == c) return b < d;
    const qsizetype n = a.size() + 1 + b.size(), m = c.size() + 1 + d.size();
    auto at = [](QStringView x, QStringView y, qsizetype i) -> char16_t {
        return i < x.size() ? x[i].unicode() : i == x.size() ? u'\t' : y[i - x.size() - 1].unicode();
    };
    for (qsizetype i = 0; i < std::min(n, m); ++i) {
        const char16_t p = at(a, b, i), q = at(c, d, i);
        if (p != q) return p < q;
    }
    return n < m;
}

}  // namespace

int invoice_listing::size() const { return state_ ? int(state_->rows.size()) : 0; }

std::vector<int> invoice_listing::kept(settled_view v, const QString& letter) const {
    std::vector<int> out;
    if (!state_) return out;
    const state& s = *state_;
    const QString l = letter.trimmed();
    const bool any_letter = l.isEmpty() || l == u"همه"_s;
    for (size_t i = 0; i < s.rows.size(); ++i) {
        const listed_row& r = s.rows[i];
        const listed_invoice& inv = s.invoice(r);
        if (!view_accepts(v, inv.amount - r.res + r.pay - inv.menus - r.returned, inv.money_ok)) continue;
        if (!any_letter && !initial_accepts(l, s.persons[size_t(r.buyer)].char_name)) continue;
        out.push_back(int(i));
    }
    return out;
}

invoice_totals invoice_listing::totals(const std::vector<int>& at) const {
    invoice_totals t;
    if (!state_) return t;
    for (const int i : at) {
        const listed_row& r = state_->rows[size_t(i)];
        const listed_invoice& inv = state_->invoice(r);
        t.amount += inv.amount;
        t.menus += inv.menus;
        t.returned += r.returned;
        t.res += r.res;
        t.pay += r.pay;
    }
    return t;
}

db::row_set invoice_listing::rows(const std::vector<int>& at, int from, int count) const {
    from = std::clamp(from, 0, int(at.size()));
    const int to = count < 0 ? int(at.size()) : std::min(int(at.size()), from + count);
    std::vector<QVector<QVariant>> rows(size_t(std::max(to - from, 0)));
    if (state_)
        db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(balance_columns.size()), [&](qsizetype a, qsizetype b) {
            for (qsizetype i = a; i < b; ++i) rows[size_t(i)] = state_->row(state_->rows[size_t(at[size_t(from + i)])]);
        });
    return db::row_set(balance_columns, std::move(rows));
}

db::row_set invoice_listing::rows() const {
    std::vector<int> every(static_cast<size_t>(size()));
    for (size_t i = 0; i < every.size(); ++i) every[i] = int(i);
    return rows(every, 0, -1);
}

db::row_set invoice_balances(db::connection& c, int company, const unsettled_filter& f, int fiscal_year,
                             const std::vector<db::connection*>& later) {
    auto s = std::make_shared<listing_state>();
    year_balances(c, company, f, fiscal_year, later, *s);
    invoice_listing l;
    l.state_ = std::move(s);
    return l.rows();
}

invoice_listing invoice_listing_years(db::connection& own, int own_year, const db::connection_params& server,
                                      const QStringList& years, int company, const unsettled_filter& f) {
    invoice_listing out;
    auto s = std::make_shared<listing_state>();
    for (const QString& text : reports::distinct_years(years)) {
        const int year = text.toInt();
        const size_t blocks = s->blocks.size(), rows = s->rows.size(), persons = s->persons.size();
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
            year_balances(*base, company, f, year, later, *s);
        } catch (const db::db_error&) {
            s->blocks.resize(blocks);
            s->rows.resize(rows);
            s->persons.resize(persons);
            out.failed << text;
        }
    }
    // The rows of all years by date and printed number, those of one date and number in the order
    // of their years and reads.
    std::vector<QString> shown(s->texts.size());
    for (size_t i = 0; i < shown.size(); ++i) shown[i] = s->texts[i].trimmed();
    auto before = [&](const listed_row& x, const listed_row& y) {
        const listed_invoice &a = s->invoice(x), &b = s->invoice(y);
        return joined_before(shown[size_t(a.date)], trimmed_view(a.number), shown[size_t(b.date)], trimmed_view(b.number));
    };
    if (!std::is_sorted(s->rows.begin(), s->rows.end(), before)) std::stable_sort(s->rows.begin(), s->rows.end(), before);
    out.state_ = std::move(s);
    return out;
}

unsettled_years invoice_balances_years(db::connection& own, int own_year, const db::connection_params& server,
                                       const QStringList& years, int company, const unsettled_filter& f) {
    const invoice_listing l = invoice_listing_years(own, own_year, server, years, company, f);
    return {l.rows(), l.failed};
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

bool initial_accepts(const QString& letter, const QString& char_name) {
    const QString l = letter.trimmed();
    if (l.isEmpty() || l == u"همه"_s) return true;
    const QString c = char_name.trimmed();
    return c == l || (l == u"ك"_s && c == u"ک"_s);
}

db::row_set shown_invoices(const db::row_set& rows, settled_view v, const QString& letter) {
    const int mandeh = rows.column_index(u"sum_mandeh"_s), ok = rows.column_index(u"money_ok"_s),
              initial = rows.column_index(u"char_name"_s);
    std::vector<QVector<QVariant>> kept;
    for (int i = 0; i < rows.record_count(); ++i) {
        if (ok >= 0 && !view_accepts(v, rows.value_at(i, mandeh).toLongLong(), rows.value_at(i, ok).toInt())) continue;
        if (!initial_accepts(letter, initial >= 0 ? rows.value_at(i, initial).toString() : QString())) continue;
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

settlement_listing settlement_list_pages(db::connection& c, int company, const unsettled_filter& f, const QString& sort,
                                         db::connection* next) {
    auto s = std::make_shared<invoice_listing::state>();
    year_balances(c, company, f, 0, {next}, *s);
    const invoice_listing::state& l = *s;
    // The rows' positions by serial, then by the key, each key worked out of the listing once.
    std::vector<int> order(l.rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    auto by = [&](const auto& keys) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    };
    auto keys_of = [&](auto&& key) {
        std::vector<std::decay_t<decltype(key(l.rows[0]))>> keys;
        keys.reserve(l.rows.size());
        for (const listed_row& r : l.rows) keys.push_back(key(r));
        return keys;
    };
    settlement_listing out;
    if (l.rows.empty()) return out;
    by(keys_of([&](const listed_row& r) { return l.invoice(r).serial; }));
    if (sort == u"factor"_s)
        by(keys_of([&](const listed_row& r) { return blanks_trimmed(l.invoice(r).number); }));
    else if (sort == u"date"_s)
        by(keys_of([&](const listed_row& r) { return l.texts[size_t(l.invoice(r).date)].trimmed(); }));
    else if (sort == u"stock"_s)
        by(keys_of([&](const listed_row& r) { return l.texts[size_t(l.invoice(r).stock)]; }));
    else if (sort == u"center"_s)
        by(keys_of([&](const listed_row& r) { return l.texts[size_t(l.invoice(r).center)]; }));
    else if (sort == u"person"_s)
        by(keys_of([&](const listed_row& r) { return l.persons[size_t(r.buyer)].code; }));
    else if (sort == u"sum_mandeh"_s)
        by(keys_of([&](const listed_row& r) {
            const listed_invoice& inv = l.invoice(r);
            return inv.amount - r.res + r.pay - inv.menus - r.returned;
        }));
    else if (sort == u"sum_amount_f"_s)
        by(keys_of([&](const listed_row& r) { return l.invoice(r).amount; }));
    out.order = std::move(order);
    out.listing.state_ = std::move(s);
    return out;
}

db::row_set settlement_list(db::connection& c, int company, const unsettled_filter& f, const QString& sort,
                            db::connection* next) {
    const settlement_listing l = settlement_list_pages(c, company, f, sort, next);
    return l.listing.rows(l.order, 0, -1);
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
    // The invoices are looked up for each invoice and currency of the lines, as a step of its own.
    const QString invoices =
        d.looked_up_join(u"sale_book"_s, u"s"_s, u"s.serial, s.factor, s.%1, s.person, s.money_ok"_s.arg(date),
                         u"s.serial = r.serial AND s.no_sanad = r.no_sanad AND s.company = r.company AND "_s + where) +
        u" JOIN file_person f ON f.serial = s.person AND f.company = ?"_s;
    // The lines' company, then the invoices' conditions, then the person join's company.
    db::binds b{company};
    b.insert(b.end(), conditions.begin(), conditions.end());
    b.push_back(company);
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
