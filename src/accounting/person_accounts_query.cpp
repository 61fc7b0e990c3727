#include "accounting/person_accounts_query.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstdlib>

#include "platform/db/connection.h"
#include "reports/ras_factor_query.h"
#include "platform/db/sql_text.h"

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

// The settlement links of one database of `year` (0 this year's, −1 an earlier year's), by
// invoice number and link kind: what the receipts and the payments dated up to the date carry.
// A link counts once, however many lines its treasury document has.
QHash<QString, money> link_sums(db::connection& c, int company, const person_account_options& o, int year) {
    const QString date = c.sql().quote(u"date"_s), fin = c.sql().quote(u"final"_s), yr = c.sql().quote(u"year"_s);
    const int with = o.with_sanad ? 1 : 0;
    const db::row_set r = c.query(
        u"WITH lines AS (SELECT n.serial, n.no_sanad, n.check_hasab, n.situation FROM nagad_sanad n WHERE n.company = ?"
        " AND (n.batel = 0 OR n.batel IS NULL) AND n.%2 = '1' AND n.%1 <= ?"
        " GROUP BY n.serial, n.no_sanad, n.check_hasab, n.situation)"
        " SELECT TRIM(l.zavlin) AS zavlin, l.no_kharid_zavlin,"
        " SUM(CASE WHEN t.no_sanad = 1 OR (t.no_sanad = 3 AND (t.situation = 3 OR (t.situation = 7 AND l.vagozar = 0)"
        " OR (? = 1 AND t.situation IN (1, 2)))) THEN l.amount ELSE 0 END) AS res,"
        " SUM(CASE WHEN t.no_sanad = 2 OR (t.no_sanad = 4 AND (t.situation = 3 OR (? = 1 AND t.situation = 0)))"
        " OR (t.no_sanad = 3 AND t.situation = 7 AND l.vagozar = 1) THEN l.amount ELSE 0 END) AS pay"
        " FROM nagad_sanad_factor l JOIN lines t ON t.serial = l.serial AND t.no_sanad = l.no_sanad"
        " AND t.check_hasab = l.number_check WHERE l.company = ? AND l.%3 = ?"
        " GROUP BY TRIM(l.zavlin), l.no_kharid_zavlin"_s.arg(date, fin, yr),
        {company, o.date, with, with, company, year});
    QHash<QString, money> out;
    for (int i = 0; i < r.record_count(); ++i) {
        money& m = out[key(r.value_at(i, u"zavlin"_s).toString(), r.value_at(i, u"no_kharid_zavlin"_s).toString())];
        m.res += r.value_at(i, u"res"_s).toLongLong();
        m.pay += r.value_at(i, u"pay"_s).toLongLong();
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
QHash<QString, qint64> returns_by_number(db::connection& c, int company, const person_account_options& o, int kind,
                                         bool dated = true) {
    db::binds b{company, kind};
    if (dated) b.push_back(o.date);
    const db::row_set r = c.query(
        u"SELECT person, TRIM(factor) AS factor, SUM(sum_amount_f) AS amount FROM sale_book WHERE company = ?"
        " AND no_sanad = ? AND %2 = 1 AND (batel = 0 OR batel IS NULL)%1 GROUP BY person, TRIM(factor)"_s.arg(
            dated ? u" AND %1 <= ?"_s.arg(c.sql().quote(u"date"_s)) : QString(), c.sql().quote(u"final"_s)),
        b);
    QHash<QString, qint64> out;
    for (int i = 0; i < r.record_count(); ++i)
        out[key(r.value_at(i, u"person"_s).toString(), r.value_at(i, u"factor"_s).toString())] +=
            r.value_at(i, u"amount"_s).toLongLong();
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

}  // namespace

db::row_set person_accounts(db::connection& c, int company, const person_account_options& o, db::connection* next) {
    const db::row_set inv = open_invoices(c, company, o, QString());
    const QHash<QString, QSet<QString>> inv_numbers = open_numbers(c, company, o, 1), ret_numbers = open_numbers(c, company, o, 7);
    const QHash<QString, qint64> returns = returns_by_number(c, company, o, 7);
    const QHash<QString, money> links = link_sums(c, company, o, 0);
    QHash<QString, qint64> next_returns;
    QHash<QString, money> next_links;
    if (next) {
        next_returns = returns_by_number(*next, company, o, 5);
        next_links = link_sums(*next, company, o, -1);
    }
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < inv.record_count();) {
        const QString person = inv.value_at(i, u"person"_s).toString().trimmed();
        qint64 amount = 0, menus = 0;
        const int first = i;
        for (; i < inv.record_count() && inv.value_at(i, u"person"_s).toString().trimmed() == person; ++i) {
            amount += inv.value_at(i, u"sum_amount_f"_s).toLongLong();
            menus += inv.value_at(i, u"menus"_s).toLongLong();
        }
        qint64 returned = 0, returned_next = 0, res = 0, pay = 0;
        for (const QString& f : inv_numbers.value(person)) {
            returned += returns.value(key(person, f));
            returned_next += next_returns.value(key(person, f));
            const money m = links.value(key(f, u"0"_s));
            res += m.res;
            pay += m.pay;
            const money n = any_kind(next_links, f);
            res += n.res;
            pay += n.pay;
        }
        for (const QString& f : ret_numbers.value(person)) {
            const money m = links.value(key(f, u"-1"_s));
            res += m.res;
            pay += m.pay;
        }
        const qint64 ret = std::llabs(returned) + std::llabs(returned_next);
        rows.push_back({amount - res + pay - ret - menus, inv.value_at(first, u"person_name"_s),
                        inv.value_at(first, u"person"_s), inv.value_at(first, u"no_person"_s),
                        inv.value_at(first, u"char_name"_s), amount, menus, ret, res, pay});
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
    return db::row_set(debtors.columns(), std::move(rows));
}

}  // namespace accounting
