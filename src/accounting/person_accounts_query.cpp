#include "accounting/person_accounts_query.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/driver_values.h"
#include "platform/db/parted_read.h"
#include "platform/db/row_parts.h"
#include "platform/db/sql_text.h"
#include "reports/line_sums.h"
#include "reports/ras_factor_query.h"

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

struct money {
    qint64 res = 0, pay = 0;
};

QString key(const QString& a, const QString& b) { return a.trimmed() + u'\x1f' + b.trimmed(); }

// The trade documents' condition on the lines: a project, a contract.
QString line_filter(const person_account_options& o, db::binds& b, const QString& alias) {
    QString where;
    if (!o.project.trimmed().isEmpty()) {
        where += u" AND EXISTS (SELECT 1 FROM sale_book_radif r WHERE r.serial = %1.serial AND r.no_sanad = %1.no_sanad"
                 " AND r.company = %1.company AND r.projeh = ?)"_s.arg(alias);
        b.push_back(o.project.trimmed());
    }
    if (!o.contract.trimmed().isEmpty()) {
        where += u" AND EXISTS (SELECT 1 FROM sale_book_radif r WHERE r.serial = %1.serial AND r.no_sanad = %1.no_sanad"
                 " AND r.company = %1.company AND r.gharar = ?)"_s.arg(alias);
        b.push_back(o.contract.trimmed());
    }
    return where;
}

// The settlement links of one database of `year` (0 this year's, −1 an earlier year's), one row
// per link with its invoice number and link kind: what its receipts and payments dated up to the
// date carry, summed here by number and kind (a year's links name nearly as many numbers, and
// the database's grouping sorted them all by their trimmed number first). A link counts once,
// however many lines its treasury document has.
std::pair<QString, db::binds> link_sums_read(db::connection& c, int company, const person_account_options& o, int year) {
    const QString date = c.sql().quote(u"date"_s), fin = c.sql().quote(u"final"_s), yr = c.sql().quote(u"year"_s);
    const int with = o.with_sanad ? 1 : 0;
    return {u"WITH lines AS (SELECT n.serial, n.no_sanad, n.check_hasab, n.situation FROM nagad_sanad n WHERE n.company = ?"
            " AND (n.batel = 0 OR n.batel IS NULL) AND n.%2 = '1' AND n.%1 <= ?"
            " GROUP BY n.serial, n.no_sanad, n.check_hasab, n.situation)"
            " SELECT TRIM(l.zavlin) AS zavlin, l.no_kharid_zavlin,"
            " CASE WHEN t.no_sanad = 1 OR (t.no_sanad = 3 AND (t.situation = 3 OR (t.situation = 7 AND l.vagozar = 0)"
            " OR (? = 1 AND t.situation IN (1, 2)))) THEN l.amount ELSE 0 END AS res,"
            " CASE WHEN t.no_sanad = 2 OR (t.no_sanad = 4 AND (t.situation = 3"
            " OR (? = 1 AND (t.situation = 0 OR t.situation IS NULL))))"
            " OR (t.no_sanad = 3 AND t.situation = 7 AND l.vagozar = 1) THEN l.amount ELSE 0 END AS pay"
            " FROM nagad_sanad_factor l JOIN lines t ON t.serial = l.serial AND t.no_sanad = l.no_sanad"
            " AND t.check_hasab = l.number_check WHERE l.company = ? AND l.%3 = ?"_s.arg(date, fin, yr),
            {company, o.date, with, with, company, year}};
}

QHash<QString, money> link_sums(db::connection& c, int company, const person_account_options& o, int year) {
    const auto [sql, values] = link_sums_read(c, company, o, year);
    const db::row_set r = c.query(sql, values);
    QHash<QString, money> out;
    for (int i = 0; i < r.record_count(); ++i) {
        const QVector<QVariant>& row = r.row_at(i);
        money& m = out[key(row[0].toString(), row[1].toString())];
        m.res += row[2].toLongLong();
        m.pay += row[3].toLongLong();
    }
    return out;
}

// Both link kinds of one invoice number.
money any_kind(const QHash<QString, money>& links, const QString& factor) {
    money m;
    for (const QString& kind : {u"0"_s, u"-1"_s}) {
        const money k = links.value(key(factor, kind));
        m.res += k.res;
        m.pay += k.pay;
    }
    return m;
}

// The final, not cancelled returns of `kind` up to the date, summed by buyer and number.
// Without `dated`, whatever their date.
std::pair<QString, db::binds> returns_read(db::connection& c, int company, const person_account_options& o, int kind,
                                           bool dated) {
    db::binds b{company, kind};
    if (dated) b.push_back(o.date);
    return {u"SELECT person, TRIM(factor) AS factor, SUM(sum_amount_f) AS amount FROM sale_book WHERE company = ?"
            " AND no_sanad = ? AND %2 = 1 AND (batel = 0 OR batel IS NULL)%1 GROUP BY person, TRIM(factor)"_s.arg(
                dated ? u" AND %1 <= ?"_s.arg(c.sql().quote(u"date"_s)) : QString(), c.sql().quote(u"final"_s)),
            b};
}

QHash<QString, qint64> returns_by_number(db::connection& c, int company, const person_account_options& o, int kind,
                                         bool dated = true) {
    const auto [sql, values] = returns_read(c, company, o, kind, dated);
    const db::row_set r = c.query(sql, values);
    QHash<QString, qint64> out;
    for (int i = 0; i < r.record_count(); ++i) {
        const QVector<QVariant>& row = r.row_at(i);
        out[key(row[0].toString(), row[1].toString())] += row[2].toLongLong();
    }
    return out;
}

// The unsettled documents of `kind` up to the date (final or not) that have lines, narrowed by
// the project and contract: their numbers by buyer.
// Without `with_lines`, whether they have lines or not.
QHash<QString, QSet<QString>> open_numbers(db::connection& c, int company, const person_account_options& o, int kind,
                                           bool with_lines = true) {
    db::binds b{company, kind, o.date};
    const QString lines = line_filter(o, b, u"s"_s);
    const db::row_set r = c.query(
        u"SELECT DISTINCT s.person, TRIM(s.factor) AS factor FROM sale_book s WHERE s.company = ? AND s.no_sanad = ?"
        " AND (s.money_ok = 0 OR s.money_ok IS NULL) AND (s.batel = 0 OR s.batel IS NULL) AND s.%1 <= ?%3%2"_s.arg(
            c.sql().quote(u"date"_s), lines,
            with_lines ? u" AND EXISTS (SELECT 1 FROM sale_book_radif x WHERE x.serial = s.serial"
                         " AND x.no_sanad = s.no_sanad AND x.company = s.company)"_s
                       : QString()),
        b);
    QHash<QString, QSet<QString>> out;
    for (int i = 0; i < r.record_count(); ++i)
        out[r.value_at(i, u"person"_s).toString().trimmed()].insert(r.value_at(i, u"factor"_s).toString().trimmed());
    return out;
}

// The unsettled final sales invoices up to the date with their buyer, by buyer's name then serial;
// one buyer only when `person` is given.
db::row_set open_invoices(db::connection& c, int company, const person_account_options& o, const QString& person) {
    const QString date = c.sql().quote(u"date"_s);
    db::binds b{company, company, o.date};
    QString where;
    if (!person.isNull()) {
        where = u" AND s.person = ?"_s;
        b.push_back(person.trimmed());
    }
    where += line_filter(o, b, u"s"_s);
    return c.query(
        u"SELECT s.serial, s.factor, s.%1, s.money_ok, s.date_pool, CAST(s.sum_amount_f AS bigint) AS sum_amount_f,"
        " CAST(COALESCE(s.car, 0) + COALESCE(s.bimeh, 0) + COALESCE(s.maliat, 0) + COALESCE(s.pish, 0)"
        " + COALESCE(s.menus, 0) AS bigint) AS menus,"
        " f.family || ' ' || f.name || ' ' || f.laghab AS person_name, f.serial AS person, f.no_person, f.char_name"
        " FROM sale_book s JOIN file_person f ON f.serial = s.person AND f.company = ?"
        " WHERE s.company = ? AND s.no_sanad = 1 AND (s.money_ok = 0 OR s.money_ok IS NULL)"
        " AND (s.batel = 0 OR s.batel IS NULL) AND s.%2 = 1 AND s.%1 <= ?%3"
        " ORDER BY f.family, f.name, f.laghab, f.serial, s.serial"_s.arg(date, c.sql().quote(u"final"_s), where),
        b);
}

// The numbers of the unsettled invoices and returns by buyer (trimmed), read in parts at once:
// each part is filled by one thread only, and a number found in several parts counts once.
class numbers_by_buyer {
public:
    explicit numbers_by_buyer(size_t parts) : parts_(parts) {}

    void add(size_t part, const QString& person, const QString& number, qint64 kind) {
        parts_[part][kind == 7 ? 1 : 0].push_back({person.trimmed(), number.trimmed()});
    }
    // How many groups each_named hands its numbers out in.
    static constexpr int groups = 8;
    // Each buyer's invoice numbers (kind 1) and return numbers (7), each once, handed to
    // `visit(group, person, kind, number)`, and only those `named(kind, person, number)` accepts:
    // the numbers that a link or a return names, a few of the year's. The parts are sifted at once
    // and their numbers freed as they go; a year's numbers, kept per buyer in sets and looked up
    // again part by part for each buyer, took longer to gather and to free than to read. The
    // numbers are shared out in `groups` groups by their buyer and number, each group told apart
    // and visited on a thread of its own (calls for different groups run at once; a buyer and
    // number is always of one group).
    template <class Named, class Visit>
    void each_named(const Named& named, Visit&& visit) {
        using kept_number = std::pair<const std::pair<QString, QString>*, size_t>;  // and its hash
        // Per part and kind, the numbers kept of each group.
        std::vector<std::array<std::vector<kept_number>, groups>> kept(parts_.size() * 2);
        db::in_row_parts(qsizetype(kept.size()), 1, [&](qsizetype from, qsizetype to) {
            for (qsizetype k = from; k < to; ++k) {
                const int kind = k % 2 == 0 ? 1 : 7;
                for (const auto& pair : parts_[size_t(k / 2)][size_t(k % 2)])
                    if (named(kind, pair.first, pair.second)) {
                        const size_t h = qHash(std::pair<QStringView, QStringView>(pair.first, pair.second));
                        kept[size_t(k)][h % groups].push_back({&pair, h});
                    }
            }
        });
        db::in_row_parts(groups, 1, [&](qsizetype from, qsizetype to) {
            for (qsizetype g = from; g < to; ++g) {
                // The numbers of the group seen of each kind, as views of the parts' own texts.
                std::array<QSet<std::pair<QStringView, QStringView>>, 2> seen;
                for (size_t k = 0; k < kept.size(); ++k) {
                    const int kind = k % 2 == 0 ? 1 : 7;
                    QSet<std::pair<QStringView, QStringView>>& of_kind = seen[k % 2];
                    for (const kept_number& n : kept[k][size_t(g)]) {
                        const std::pair<QStringView, QStringView> both(n.first->first, n.first->second);
                        const qsizetype before = of_kind.size();
                        of_kind.insert(both);
                        if (of_kind.size() != before) visit(int(g), n.first->first, kind, n.first->second);
                    }
                }
            }
        });
        db::in_row_parts(qsizetype(parts_.size()), 1, [&](qsizetype from, qsizetype to) {
            for (qsizetype k = from; k < to; ++k) parts_[size_t(k)] = {};
        });
    }

private:
    // Per part: the invoices' and the returns' (buyer, number).
    std::vector<std::array<std::vector<std::pair<QString, QString>>, 2>> parts_;
};

// What the persons' accounts read of this year's database.
struct account_reads {
    // A buyer of unsettled final invoices up to the date (narrowed by the project and contract),
    // with their amounts and additions summed.
    struct buyer {
        QVariant name, person, no_person, char_name;
        qint64 amount = 0, menus = 0;
    };
    std::vector<buyer> buyers;  // by family, name, title and code
    // The unsettled invoices and returns up to the date, final or not, that have lines (narrowed
    // by the project and contract).
    numbers_by_buyer numbers;
    QHash<QString, qint64> returns;  // the final returns up to the date, by key(buyer, number)
    // This year's settlement links by number (trimmed): of invoices (link kind 0) and of returns
    // (kind -1).
    QHash<QString, money> invoice_links, return_links;

    explicit account_reads(size_t parts) : numbers(parts) {}
    void add_link(const QVariant& number, const QVariant& kind, const QVariant& res, const QVariant& pay) {
        const QString k = kind.toString().trimmed();
        if (k != u"0"_s && k != u"-1"_s) return;
        money& m = (k == u"0"_s ? invoice_links : return_links)[number.toString().trimmed()];
        m.res += res.toLongLong();
        m.pay += pay.toLongLong();
    }
};

// The buyers of account_reads, each with his invoices summed: each invoice's amount and
// additions as whole numbers.
std::pair<QString, db::binds> buyers_read(db::connection& c, int company, const person_account_options& o) {
    db::binds b{company, o.date};
    const QString lines = line_filter(o, b, u"s"_s);
    b.push_back(company);
    return {u"SELECT f.family || ' ' || f.name || ' ' || f.laghab AS person_name, f.serial AS person, f.no_person,"
            " f.char_name, CAST(o.amount AS bigint) AS amount, CAST(o.menus AS bigint) AS menus"
            " FROM (SELECT s.person, SUM(CAST(s.sum_amount_f AS bigint)) AS amount,"
            " SUM(CAST(COALESCE(s.car, 0) + COALESCE(s.bimeh, 0) + COALESCE(s.maliat, 0) + COALESCE(s.pish, 0)"
            " + COALESCE(s.menus, 0) AS bigint)) AS menus FROM sale_book s WHERE s.company = ? AND s.no_sanad = 1"
            " AND (s.money_ok = 0 OR s.money_ok IS NULL) AND (s.batel = 0 OR s.batel IS NULL) AND s.%2 = 1"
            " AND s.%1 <= ?%3 GROUP BY s.person) o JOIN file_person f ON f.serial = o.person AND f.company = ?"
            " ORDER BY f.family, f.name, f.laghab, f.serial"_s.arg(c.sql().quote(u"date"_s), c.sql().quote(u"final"_s),
                                                                    lines),
            b};
}

// The numbers of account_reads: buyer, number (trimmed by SQL) and kind of each unsettled
// invoice and return, one row per document.
std::pair<QString, db::binds> numbers_read(db::connection& c, int company, const person_account_options& o) {
    db::binds b{company, o.date};
    const QString lines = line_filter(o, b, u"s"_s);
    return {u"SELECT s.person, TRIM(s.factor), CAST(s.no_sanad AS integer) FROM sale_book s WHERE s.company = ?"
            " AND s.no_sanad IN (1, 7) AND (s.money_ok = 0 OR s.money_ok IS NULL) AND (s.batel = 0 OR s.batel IS NULL)"
            " AND s.%1 <= ? AND EXISTS (SELECT 1 FROM sale_book_radif x WHERE x.serial = s.serial"
            " AND x.no_sanad = s.no_sanad AND x.company = s.company{part})%2"_s.arg(c.sql().quote(u"date"_s), lines),
            b};
}

// The year's invoices and returns read in parts at once for their numbers (each document looked
// up in the lines), with the buyers, the returns and the links read beside them. Read one after
// another, the look-up of each document's lines and the sums of the buyers' invoices took most of
// the time; the numbers, most of the rows, are taken in as they come.
account_reads read_accounts(db::connection& c, int company, const person_account_options& o) {
    constexpr int number_parts = 4;
    const auto [buyers_sql, buyers_values] = buyers_read(c, company, o);
    const auto [returns_sql, returns_values] = returns_read(c, company, o, 7, true);
    const auto [links_sql, links_values] = link_sums_read(c, company, o, 0);
    account_reads out(number_parts);
    std::array<db::column_texts, 6> buyer_texts;
    std::array<db::column_texts, 3> return_texts;
    std::array<db::column_texts, 4> link_texts;
    const std::vector<db::read_beside_parts> beside{
        {buyers_sql, buyers_values, 6,
         [&](const db::read_row& r) {
             auto v = [&](int i) { return r.value(i, buyer_texts[size_t(i)]); };
             out.buyers.push_back({v(0), v(1), v(2), v(3), v(4).toLongLong(), v(5).toLongLong()});
         }},
        {returns_sql, returns_values, 3,
         [&](const db::read_row& r) {
             auto v = [&](int i) { return r.value(i, return_texts[size_t(i)]); };
             out.returns[key(v(0).toString(), v(1).toString())] += v(2).toLongLong();
         }},
        {links_sql, links_values, 4, [&](const db::read_row& r) {
             auto v = [&](int i) { return r.value(i, link_texts[size_t(i)]); };
             out.add_link(v(0), v(1), v(2), v(3));
         }}};
    db::parted_read numbers;
    std::tie(numbers.sql, numbers.values) = numbers_read(c, company, o);
    numbers.columns = 3;
    numbers.table = u"sale_book"_s;
    numbers.alias = u"s"_s;
    numbers.key = u"serial"_s;
    numbers.key_span = reports::serial_span(company, true);
    numbers.key_within = u"x.serial"_s;
    numbers.parts = number_parts;
    db::each_row_in_parts(
        c, numbers,
        [&](int part, const db::read_row& r) {
            std::string held;
            auto text = [&](int i) {
                const std::string_view t = r.utf8(i, held);
                return QString::fromUtf8(t.data(), qsizetype(t.size()));
            };
            out.numbers.add(size_t(part), text(0), text(1), r.whole(2));
        },
        beside);
    return out;
}

}  // namespace

db::row_set person_accounts(db::connection& c, int company, const person_account_options& o, db::connection* next) {
    account_reads r = read_accounts(c, company, o);
    QHash<QString, qint64> next_returns;
    QHash<QString, money> next_links;
    if (next) {
        next_returns = returns_by_number(*next, company, o, 5);
        next_links = link_sums(*next, company, o, -1);
    }
    const bool returned_any = !r.returns.isEmpty() || !next_returns.isEmpty();
    // What each buyer's numbers bring: the returns of his invoices (this year's and the next's,
    // each made absolute once summed) and what the links of his invoices and returns received and
    // paid.
    struct named_sums {
        qint64 returned = 0, returned_next = 0, res = 0, pay = 0;
    };
    std::array<QHash<QString, named_sums>, numbers_by_buyer::groups> of_group;
    auto has_link = [&](const QString& f) {
        return r.invoice_links.contains(f) || next_links.contains(key(f, u"0"_s)) || next_links.contains(key(f, u"-1"_s));
    };
    // The numbers any return names, to look a buyer's return up only for them; a key of a
    // return whose parts cannot be told apart looks every number up.
    QSet<QString> returned_numbers;
    bool every_number = false;
    for (const QHash<QString, qint64>* returns : {&r.returns, &next_returns})
        for (auto it = returns->cbegin(); it != returns->cend(); ++it) {
            const qsizetype at = it.key().indexOf(u'\x1f');
            if (at < 0 || it.key().indexOf(u'\x1f', at + 1) >= 0) every_number = true;
            returned_numbers.insert(it.key().mid(at + 1));
        }
    auto may_be_returned = [&](const QString& f) { return every_number || returned_numbers.contains(f); };
    r.numbers.each_named(
        [&](int kind, const QString& person, const QString& f) {
            if (kind == 7) return r.return_links.contains(f);
            if (has_link(f)) return true;
            if (!returned_any || !may_be_returned(f)) return false;
            const QString k = key(person, f);
            return r.returns.contains(k) || next_returns.contains(k);
        },
        [&](int group, const QString& person, int kind, const QString& f) {
            named_sums& n = of_group[size_t(group)][person];
            if (kind == 7) {
                const money m = r.return_links.value(f);
                n.res += m.res;
                n.pay += m.pay;
                return;
            }
            if (returned_any && may_be_returned(f)) {
                const QString k = key(person, f);
                n.returned += r.returns.value(k);
                n.returned_next += next_returns.value(k);
            }
            const money m = r.invoice_links.value(f);
            n.res += m.res;
            n.pay += m.pay;
            if (next_links.isEmpty()) return;
            const money x = any_kind(next_links, f);
            n.res += x.res;
            n.pay += x.pay;
        });
    // What each buyer's numbers brought, over the groups.
    QHash<QString, named_sums> of_buyer = std::move(of_group[0]);
    for (size_t g = 1; g < of_group.size(); ++g)
        for (auto it = of_group[g].cbegin(); it != of_group[g].cend(); ++it) {
            named_sums& n = of_buyer[it.key()];
            n.returned += it->returned;
            n.returned_next += it->returned_next;
            n.res += it->res;
            n.pay += it->pay;
        }
    // The buyers in order, one row for each run of them with the same code (trimmed).
    std::vector<QVector<QVariant>> rows;
    for (size_t i = 0; i < r.buyers.size();) {
        const QString person = r.buyers[i].person.toString().trimmed();
        qint64 amount = 0, menus = 0;
        const size_t first = i;
        for (; i < r.buyers.size() && r.buyers[i].person.toString().trimmed() == person; ++i) {
            amount += r.buyers[i].amount;
            menus += r.buyers[i].menus;
        }
        const named_sums n = of_buyer.value(person);
        const qint64 ret = std::llabs(n.returned) + std::llabs(n.returned_next);
        const account_reads::buyer& b = r.buyers[first];
        rows.push_back({amount - n.res + n.pay - ret - menus, b.name, b.person, b.no_person, b.char_name, amount, menus,
                        ret, n.res, n.pay});
    }
    return db::row_set({u"sum_mandeh"_s, u"person_name"_s, u"person"_s, u"no_person"_s, u"char_name"_s, u"sum_amount_f"_s,
                        u"sum_menus"_s, u"sum_return"_s, u"sum_res"_s, u"sum_pay"_s},
                       std::move(rows));
}

db::row_set person_invoices(db::connection& c, int company, const QString& person, const person_account_options& o,
                            db::connection* next) {
    const db::row_set inv = open_invoices(c, company, o, person.trimmed());
    const QHash<QString, qint64> returns = returns_by_number(c, company, o, 7);
    const QHash<QString, money> links = link_sums(c, company, o, 0);
    QHash<QString, qint64> next_returns;
    QHash<QString, money> next_links;
    if (next) {
        next_returns = returns_by_number(*next, company, o, 5);
        next_links = link_sums(*next, company, o, -1);
    }
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < inv.record_count(); ++i) {
        auto v = [&](const char* column) { return inv.value_at(i, QString::fromLatin1(column)); };
        const QString factor = v("factor").toString().trimmed(), who = v("person").toString().trimmed();
        const qint64 ret = std::llabs(returns.value(key(who, factor))) + std::llabs(next_returns.value(key(who, factor)));
        const money m = any_kind(links, factor), n = any_kind(next_links, factor);
        const qint64 res = m.res + n.res, pay = m.pay + n.pay;
        const qint64 amount = v("sum_amount_f").toLongLong(), menus = v("menus").toLongLong();
        rows.push_back({amount - res + pay - menus - ret, res, pay, menus, ret, amount, v("person_name"), v("date"),
                        v("factor"), v("money_ok"), v("serial"), v("date_pool"), v("person"), v("no_person"),
                        v("char_name")});
    }
    return db::row_set({u"sum_mandeh"_s, u"sum_res"_s, u"sum_pay"_s, u"sum_menus"_s, u"sum_return"_s, u"sum_amount_f"_s,
                        u"person_name"_s, u"date"_s, u"factor"_s, u"money_ok"_s, u"serial"_s, u"date_pool"_s,
                        u"person"_s, u"no_person"_s, u"char_name"_s},
                       std::move(rows));
}

db::row_set invoice_returns(db::connection& c, int company, const QString& person, const QString& factor,
                            const person_account_options& o, int fiscal_year, db::connection* next) {
    std::vector<QVector<QVariant>> rows;
    auto read = [&](db::connection& d, int kind, int year, int old_year) {
        const db::row_set r = d.query(
            u"SELECT s.serial, s.factor, s.money_ok, s.sum_amount_f, f.family || ' ' || f.name || ' ' || f.laghab AS person_name"
            " FROM sale_book s JOIN file_person f ON f.serial = s.person AND f.company = ?"
            " WHERE s.company = ? AND s.no_sanad = ? AND (s.batel = 0 OR s.batel IS NULL) AND s.%2 = 1 AND s.%1 <= ?"
            " AND s.person = ? AND TRIM(s.factor) = ? ORDER BY s.serial"_s.arg(d.sql().quote(u"date"_s),
                                                                          d.sql().quote(u"final"_s)),
            {company, company, kind, o.date, person.trimmed(), factor.trimmed()});
        for (int i = 0; i < r.record_count(); ++i)
            rows.push_back({year, std::llabs(r.value_at(i, u"sum_amount_f"_s).toLongLong()), r.value_at(i, u"person_name"_s),
                            old_year, r.value_at(i, u"factor"_s), r.value_at(i, u"money_ok"_s), r.value_at(i, u"serial"_s),
                            person.trimmed()});
    };
    read(c, 7, fiscal_year, 0);
    if (next) read(*next, 5, fiscal_year + 1, -1);
    return db::row_set({u"year_sanad"_s, u"sum_amount_f"_s, u"person_name"_s, u"old_year"_s, u"factor"_s, u"money_ok"_s,
                        u"serial"_s, u"person"_s},
                       std::move(rows));
}

db::row_set invoice_treasury(db::connection& c, int company, const QString& factor, const person_account_options& o,
                             int fiscal_year, db::connection* next) {
    // The number as a number: leading zeros do not count.
    QString number = factor.trimmed();
    while (number.startsWith(u'0')) number.remove(0, 1);
    const bool with = o.with_sanad;
    std::vector<std::pair<QString, QVector<QVariant>>> rows;  // by date
    QHash<QString, QString> names;
    auto read = [&](db::connection& d, bool next_year) {
        const QString date = d.sql().quote(u"date"_s), yr = d.sql().quote(u"year"_s);
        const QString bank_name = db::join_present({u"b.bank"_s, u"b.shoab"_s, u"b.num_hasab"_s}, u","_s);
        const db::row_set r = d.query(
            (u"SELECT s.serial, s.no_sanad, s.situation, s.babat, s.%2 AS doc_no, s.%1 AS doc_date, s.resead_date, s.person,"
            " s.check_hasab, l.amount, l.vagozar, l.no_kharid_zavlin, l.%3 AS link_year, l.zavlin, l.kharid, "_s +
            bank_name + u" AS bank_name"
            " FROM nagad_sanad s JOIN nagad_sanad_factor l ON l.serial = s.serial AND l.no_sanad = s.no_sanad"
            " AND l.number_check = s.check_hasab AND l.company = ?"
            " JOIN nagad_bank b ON b.serial = s.bank AND b.company = ?"
            " WHERE s.company = ? AND (s.batel = 0 OR s.batel IS NULL) AND s.%4 = '1' AND s.%1 <= ?"
            " AND LTRIM(TRIM(l.zavlin), '0') = ? AND %5"
            " ORDER BY s.%1, s.serial, s.radif"_s).arg(date, d.sql().quote(u"no"_s), yr, d.sql().quote(u"final"_s),
                                                       next_year ? u"l.%1 = -1"_s.arg(yr)
                                                                 : u"l.%1 = 0 AND l.no_kharid_zavlin IN (0, -1)"_s.arg(yr)),
            {company, company, company, o.date, number});
        QSet<QString> seen;
        for (int i = 0; i < r.record_count(); ++i) {
            auto v = [&](const char* column) { return r.value_at(i, QString::fromLatin1(column)); };
            const int kind = v("no_sanad").toInt(), st = v("situation").toInt(), vag = v("vagozar").toInt();
            const bool res = kind == 1 || (kind == 3 && (st == 3 || (st == 7 && vag == 0) || (with && (st == 1 || st == 2)))) ||
                             (next_year && kind == 3 && st == 8 && vag == 1);
            const bool pay = kind == 2 || (kind == 4 && (st == 3 || (with && st == 0))) || (kind == 3 && st == 7 && vag == 1) ||
                             (next_year && kind == 3 && st == 6);
            if (!res && !pay) continue;
            // A settlement link is listed once, however many lines its treasury document has.
            QStringList k;
            for (const char* col : {"serial", "no_sanad", "check_hasab", "zavlin", "kharid", "amount", "vagozar",
                                    "no_kharid_zavlin", "link_year"})
                k << v(col).toString().trimmed();
            if (seen.contains(k.join(u'\x1f'))) continue;
            seen.insert(k.join(u'\x1f'));
            const qint64 amount = v("amount").toLongLong();
            const QString person = v("person").toString().trimmed();
            names.insert(person, QString());
            rows.push_back({v("doc_date").toString(),
                            {next_year ? fiscal_year + 1 : fiscal_year, res ? amount : 0, pay ? amount : 0,
                             v("babat").toString(), reports::situation_name(st), v("bank_name"), v("resead_date"),
                             v("doc_date"), v("doc_no").toString().trimmed(), v("serial"), v("no_kharid_zavlin"),
                             v("link_year"), v("zavlin").toString().trimmed(), kind, person}});
        }
    };
    read(c, false);
    if (next) read(*next, true);
    // The names of the documents' persons, from this year's persons.
    if (!names.isEmpty()) {
        const db::row_set p = c.query(
            u"SELECT serial, TRIM(COALESCE(family, '')) || ' ' || TRIM(COALESCE(name, '')) || ' ' ||"
            " TRIM(COALESCE(laghab, '')) AS person_name FROM file_person WHERE company = ?"_s,
            {company});
        for (int i = 0; i < p.record_count(); ++i) {
            const QString code = p.value_at(i, u"serial"_s).toString().trimmed();
            if (names.contains(code)) names[code] = p.value_at(i, u"person_name"_s).toString();
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QVector<QVariant>> out;
    for (auto& [date, row] : rows) {
        row.last() = names.value(row.last().toString());
        out.push_back(std::move(row));
    }
    return db::row_set({u"year_sanad"_s, u"sum_res"_s, u"sum_pay"_s, u"babat"_s, u"situation_name"_s, u"bank_name"_s,
                        u"resead_date"_s, u"date"_s, u"no"_s, u"serial"_s, u"no_kharid_zavlin"_s, u"year"_s,
                        u"zavlin_sanad"_s, u"no_sanad"_s, u"person_name"_s},
                       std::move(out));
}

db::row_set debtors_with_next_year(const db::row_set& debtors, db::connection& c, db::connection& next, int company,
                                   const QString& date, bool with_sanad) {
    person_account_options o;
    o.date = date;
    o.with_sanad = with_sanad;
    const QHash<QString, QSet<QString>> inv_numbers = open_numbers(c, company, o, 1, false);
    const QHash<QString, qint64> returns = returns_by_number(next, company, o, 5, false);
    const QHash<QString, money> links = link_sums(next, company, o, -1);
    std::vector<QVector<QVariant>> rows;
    const int mandeh = debtors.column_index(u"sum_mandeh"_s), ret = debtors.column_index(u"sum_return"_s),
              res = debtors.column_index(u"sum_res"_s), pay = debtors.column_index(u"sum_pay"_s);
    for (int i = 0; i < debtors.record_count(); ++i) {
        QVector<QVariant> r = debtors.row_at(i);
        const QString person = debtors.value_at(i, u"person"_s).toString().trimmed();
        qint64 returned = 0;
        money m;
        for (const QString& f : inv_numbers.value(person)) {
            returned += returns.value(key(person, f));
            const money k = any_kind(links, f);
            m.res += k.res;
            m.pay += k.pay;
        }
        const qint64 extra_return = std::llabs(returned);
        r[ret] = r[ret].toLongLong() + extra_return;
        r[res] = r[res].toLongLong() + m.res;
        r[pay] = r[pay].toLongLong() + m.pay;
        r[mandeh] = r[mandeh].toLongLong() - extra_return - m.res + m.pay;
        rows.push_back(std::move(r));
    }
    return debtors.with_rows(std::move(rows));
}

}  // namespace accounting
