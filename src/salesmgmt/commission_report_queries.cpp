#include "salesmgmt/commission_report_queries.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <optional>

#include "library/jalali_calendar.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/parallel_read.h"
#include "platform/db/reads_beside.h"
#include "platform/db/row_parts.h"
#include "platform/db/sql_text.h"
#include "salesmgmt/commission_rules.h"

namespace salesmgmt {

namespace {

// The display name of the person whose code is in `code` (family, name and title).
QString person_name_sql(const QString& code, const QString& alias) {
    return QStringLiteral("(SELECT trim(coalesce(%2.family, '') || ' ' || coalesce(%2.name, '') || ' ' ||"
                          " coalesce(%2.laghab, '')) FROM file_person %2 WHERE %2.company = b.company AND"
                          " %2.serial = %1)")
        .arg(code, alias);
}

QString total_sql() {
    return QStringLiteral("(coalesce(b.porsant1, 0) + coalesce(b.porsant2, 0) + coalesce(b.porsant3, 0) +"
                          " coalesce(b.porsant4, 0))");
}

QString stock_name_sql() {
    return QStringLiteral("(SELECT s.name FROM stock_stock s WHERE s.company = b.company AND s.serial = b.stock)");
}

QString period_where(const db::dialect& d) {
    return QStringLiteral("b.company = ? AND b.no_sanad = 1 AND b.final = 1 AND b.%1 >= ? AND b.%1 <= ?")
        .arg(d.quote(QStringLiteral("date")));
}

// The most parts PostgreSQL reads a period of more than one month in, beside each other.
constexpr int period_parts = 4;

// A person's display name and letter, as the look-ups of the per-invoice list give them.
struct named_person {
    QVariant name, letter;
};

// The company's persons, each with its code, display name and letter.
QString persons_sql() {
    return QStringLiteral("SELECT f.serial, trim(coalesce(f.family, '') || ' ' || coalesce(f.name, '') || ' ' ||"
                          " coalesce(f.laghab, '')), f.char_name FROM file_person f WHERE f.company = ?");
}

// The company's persons among `codes` by code (all of them when the codes are many: reading
// the whole list costs less than looking up thousands of codes; `whole`, when the whole list was
// read already), each code with the first row read for it, as a look-up of the code by its index
// gives it.
QHash<QString, named_person> persons_named(db::connection& c, int company, const QSet<QString>& codes,
                                           std::optional<db::row_set> whole) {
    constexpr int batch = 200;
    const QString sql = persons_sql();
    QHash<QString, named_person> out;
    auto keep = [&](const db::row_set& read) {
        out.reserve(out.size() + read.record_count());
        for (int i = 0; i < read.record_count(); ++i) {
            const QVector<QVariant>& r = read.row_at(i);
            if (r[0].isNull()) continue;
            const QString code = r[0].toString();
            if (!out.contains(code)) out.insert(code, {r[1], r[2]});
        }
    };
    if (!whole && codes.size() > 5 * batch) whole = c.query(sql, {company});
    if (whole) {
        keep(*whole);
        return out;
    }
    const QStringList wanted(codes.begin(), codes.end());
    for (qsizetype from = 0; from < wanted.size(); from += batch) {
        const qsizetype n = std::min<qsizetype>(batch, wanted.size() - from);
        db::binds values{company};
        for (qsizetype k = 0; k < n; ++k) values.push_back(wanted[from + k]);
        keep(c.query(sql + QStringLiteral(" AND f.serial IN (%1)").arg(QStringList(n, QStringLiteral("?")).join(u", ")),
                     values));
    }
    return out;
}

// The period's final invoices that also meet `condition` (bound values none), in serial order:
// `serial`, `no_sanad`, `factor`, `date`, `porsant`, `sum_amount`, the `extra` columns, then
// `person_name`, `char_name` and `person_sale_name`.
db::row_set named_invoice_rows(db::connection& c, int company, const commission_period& p, const QString& condition,
                               const QStringList& extra) {
    const auto& d = c.sql();
    // The invoices are read alone, in the order of the date index, and their buyers and agents
    // named here from the persons read once: a year's invoices looked each person up three
    // times over, and the server sorted their rows by serial or read them all in serial order.
    QStringList columns{QStringLiteral("b.serial"),
                        QStringLiteral("b.no_sanad"),
                        QStringLiteral("b.factor"),
                        db::named(d, u"b.{date} AS date"),
                        total_sql() + QStringLiteral(" AS porsant"),
                        QStringLiteral("b.sum_amount")};
    columns << extra << QStringLiteral("b.person") << QStringLiteral("b.person_sale");
    QString sql =
        QStringLiteral("SELECT %1 FROM sale_book b WHERE %2").arg(columns.join(QStringLiteral(", ")), period_where(d));
    if (!condition.isEmpty()) sql += QStringLiteral(" AND ") + condition;
    const QString date_order = db::named(d, u" ORDER BY b.no_sanad, b.{date}");
    const db::binds values{company, p.from, p.to};
    std::vector<QVector<QVariant>> read;
    std::optional<db::row_set> whole;
    const QStringList bounds = month_starts_between(p.from, p.to, period_parts);
    if (bounds.isEmpty()) {
        read = c.query(sql + date_order, values, 1).take_rows();
    } else {
        // A long period's read is spent mostly making its rows (on the server, writing them out):
        // its months are read as a few consecutive parts, each on a connection (or read-only
        // handle) of its own and in one snapshot, the first with the company's persons (such a
        // period names most of them).
        const QString date = db::named(d, u"b.{date}");
        std::vector<db::reads> lists;
        for (qsizetype k = 0; k <= bounds.size(); ++k) {
            QString part = sql;
            db::binds part_values = values;
            if (k > 0) {
                part += QStringLiteral(" AND %1 >= ?").arg(date);
                part_values.push_back(bounds[k - 1]);
            }
            if (k < bounds.size()) {
                part += QStringLiteral(" AND %1 < ?").arg(date);
                part_values.push_back(bounds[k]);
            }
            lists.push_back({{part + date_order, std::move(part_values)}});
        }
        lists.front().push_back({persons_sql(), {company}});
        std::vector<db::row_set> got = db::query_beside(c, lists, 1);
        // The parts in their order: the first, then those after the persons.
        whole = std::move(got[1]);
        got.erase(got.begin() + 1);
        for (db::row_set& part : got) {
            std::vector<QVector<QVariant>> taken = part.take_rows();
            read.insert(read.end(), std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
        }
    }
    const int buyer = 6 + int(extra.size()), agent = buyer + 1;
    QSet<QString> codes;
    for (const QVector<QVariant>& r : read)
        for (const int k : {buyer, agent})
            if (!r[k].isNull()) codes.insert(r[k].toString());
    const QHash<QString, named_person> persons =
        codes.isEmpty() ? QHash<QString, named_person>() : persons_named(c, company, codes, std::move(whole));

    // In serial order as ORDER BY gives it, a missing serial where the back-end puts no value;
    // invoices of one serial in the order read.
    const bool missing_first = d.nulls_first();
    std::vector<std::pair<qint64, int>> order;
    order.reserve(read.size());
    for (size_t i = 0; i < read.size(); ++i) order.emplace_back(read[i][0].isNull() ? 0 : read[i][0].toLongLong(), int(i));
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        const bool a_missing = read[size_t(a.second)][0].isNull(), b_missing = read[size_t(b.second)][0].isNull();
        if (a_missing != b_missing) return missing_first ? a_missing : b_missing;
        return a.first < b.first;
    });
    std::vector<QVector<QVariant>> rows;
    rows.reserve(read.size());
    for (const auto& [serial, i] : order) rows.push_back(std::move(read[size_t(i)]));

    // A code no person holds is named NULL, as the look-up of a missing row gives it.
    const QVariant none(QMetaType::fromType<QString>());
    const named_person nobody{none, none};
    auto find = [&](const QVariant& code) -> const named_person& {
        if (code.isNull()) return nobody;
        const auto at = persons.constFind(code.toString());
        return at == persons.cend() ? nobody : *at;
    };
    db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(9), [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            QVector<QVariant>& r = rows[size_t(i)];
            const named_person& b = find(r[buyer]);
            const QVariant agent_name = find(r[agent]).name;
            r[buyer] = b.name;
            r[agent] = b.letter;
            r.append(agent_name);
        }
    });
    QStringList names{QStringLiteral("serial"), QStringLiteral("no_sanad"), QStringLiteral("factor"),
                      QStringLiteral("date"),   QStringLiteral("porsant"),  QStringLiteral("sum_amount")};
    // An extra column is named as the back-end names it.
    for (const QString& column : extra) names << d.unquoted_name(column.section(u' ', -1).section(u'.', -1));
    names << QStringLiteral("person_name") << QStringLiteral("char_name") << QStringLiteral("person_sale_name");
    return db::row_set(names, std::move(rows));
}

}  // namespace

db::row_set porsant_factor_rows(db::connection& c, int company, const commission_period& p) {
    return named_invoice_rows(c, company, p, p.without ? QString() : total_sql() + QStringLiteral(" <> 0"), {});
}

db::row_set porsant_return_rows(db::connection& c, int company, const commission_period& p) {
    // Read and named as the invoices of the per-invoice list are.
    db::row_set rows = named_invoice_rows(c, company, p, QStringLiteral("coalesce(b.by_pass_amount, 0) <> 0"),
                                          {QStringLiteral("b.by_pass_amount"), QStringLiteral("0 AS by_Pass_porsant")});
    // The commission taken back: the returned share of the invoice's commission.
    for (rows.move_first(); !rows.eof(); rows.move_next()) {
        qint64 amount = 0, returned = 0;
        core::detail::fixed_from_db(rows.value(QStringLiteral("sum_amount")), 2, core::rounding::half_even, amount);
        core::detail::fixed_from_db(rows.value(QStringLiteral("by_pass_amount")), 2, core::rounding::half_even,
                                    returned);
        const qint64 porsant = rows.integer(QStringLiteral("porsant"));
        rows.set_value(QStringLiteral("by_Pass_porsant"),
                       amount == 0 ? qint64(0) : round_half_even(__int128(returned) * porsant, __int128(amount)));
    }
    rows.move_first();
    return rows;
}

db::row_set porsant_centers(db::connection& c, int company, const commission_period& p) {
    const auto& d = c.sql();
    return c.query(QStringLiteral("SELECT DISTINCT t.center_code, t.center_name FROM center t JOIN sale_book b ON"
                                  " b.center = t.center_code AND b.company = t.company WHERE %1 AND"
                                  " coalesce(b.batel, 0) = 0 AND b.center <> '' AND b.center <> '0' AND EXISTS"
                                  " (SELECT 1 FROM sale_book_radif r WHERE r.company = b.company AND r.no_sanad ="
                                  " b.no_sanad AND r.serial = b.serial) ORDER BY t.center_code")
                       .arg(period_where(d)),
                   {company, p.from, p.to});
}

db::row_set porsant_center_rows(db::connection& c, int company, const commission_period& p, const QString& center) {
    const auto& d = c.sql();
    QString sql = db::named(d,
                            u"SELECT b.serial, b.no_sanad, b.factor, b.{date} AS date, %1 AS porsant, b.sum_amount,"
                            u" %2 AS person_name, %3 AS stock_name FROM sale_book b WHERE %4 AND b.center = ?")
                      .arg(total_sql(), person_name_sql(QStringLiteral("b.person"), QStringLiteral("p1")),
                           stock_name_sql(), period_where(d));
    if (!p.without) sql += QStringLiteral(" AND ") + total_sql() + QStringLiteral(" <> 0");
    return c.query(sql + QStringLiteral(" ORDER BY b.serial"), {company, p.from, p.to, center});
}

db::row_set porsant_agents(db::connection& c, int company) {
    return c.query(QStringLiteral("SELECT v.person, trim(coalesce(f.family, '') || ' ' || coalesce(f.name, '') || ' '"
                                  " || coalesce(f.laghab, '')) AS person_sale_name, f.no_person FROM sale_visitor v"
                                  " JOIN file_person f ON f.company = v.company AND f.serial = v.person WHERE"
                                  " v.company = ? AND v.no_sanad = 1 ORDER BY v.person"),
                   {company});
}

db::row_set porsant_agent_rows(db::connection& c, int company, const commission_period& p, const QString& agent) {
    const auto& d = c.sql();
    QStringList parts;
    db::binds b;
    static const char* const agents[] = {"person_sale", "person_sale2", "person_sale3", "person_sale4"};
    for (int slot = 1; slot <= 4; ++slot) {
        const QString porsant = QStringLiteral("coalesce(b.porsant%1, 0)").arg(slot);
        QString part = QStringLiteral("SELECT b.serial, b.no_sanad, b.factor, b.%1 AS date, %2 AS porsant,"
                                      " b.sum_amount, 0 AS sum_amount_once, %3 AS person_name, %4 AS stock_name, %5 AS slot FROM"
                                      " sale_book b WHERE %6 AND b.%7 = ?")
                           .arg(d.quote(QStringLiteral("date")), porsant,
                                person_name_sql(QStringLiteral("b.person"), QStringLiteral("p1")), stock_name_sql())
                           .arg(slot)
                           .arg(period_where(d), QLatin1String(agents[slot - 1]));
        if (!p.without) part += QStringLiteral(" AND ") + porsant + QStringLiteral(" <> 0");
        parts << part;
        b.insert(b.end(), {company, p.from, p.to, agent.trimmed()});
    }
    db::row_set rows = c.query(QStringLiteral("SELECT * FROM (") + parts.join(QStringLiteral(" UNION ALL ")) +
                                   QStringLiteral(") u ORDER BY serial, slot"),
                               b);
    // An invoice whose agent holds two of its slots lists once per slot; its amount is summed
    // (printouts total `sum_amount_once`) on its first row only.
    QSet<qint64> counted;
    for (rows.move_first(); !rows.eof(); rows.move_next()) {
        const qint64 serial = rows.integer(QStringLiteral("serial"));
        if (counted.contains(serial)) continue;
        counted.insert(serial);
        rows.set_value(QStringLiteral("sum_amount_once"), rows.value(QStringLiteral("sum_amount")));
    }
    rows.move_first();
    return rows;
}

namespace {

// One row per invoice slot with a commission in the period: `agent`, `porsant`, `amount`. Binds
// four times the company and the two dates.
QString slot_rows(const db::dialect& d, db::binds& b, int company, const commission_period& p) {
    static const char* const agents[] = {"person_sale", "person_sale2", "person_sale3", "person_sale4"};
    QStringList parts;
    for (int slot = 1; slot <= 4; ++slot) {
        const QString porsant = QStringLiteral("coalesce(b.porsant%1, 0)").arg(slot);
        parts << QStringLiteral("SELECT b.%1 AS agent, %2 AS porsant, coalesce(b.sum_amount, 0) AS amount FROM"
                                " sale_book b WHERE %3 AND %2 <> 0")
                     .arg(QLatin1String(agents[slot - 1]), porsant, period_where(d));
        b.insert(b.end(), {company, p.from, p.to});
    }
    return parts.join(QStringLiteral(" UNION ALL "));
}

}  // namespace

db::row_set porsant_scale_centers(db::connection& c, int company, const commission_period& p) {
    const auto& d = c.sql();
    return c.query(QStringLiteral("SELECT b.center, sum(%1) AS porsant, coalesce(sum(b.sum_amount), 0) AS amount,"
                                  " (SELECT max(t.center_name) FROM center t WHERE t.company = b.company AND"
                                  " t.center_code = b.center) AS center_name FROM sale_book b WHERE %2"
                                  " GROUP BY b.company, b.center HAVING sum(%1) <> 0 ORDER BY b.center")
                       .arg(total_sql(), period_where(d)),
                   {company, p.from, p.to});
}

db::row_set porsant_scale_agents(db::connection& c, int company, const commission_period& p) {
    const auto& d = c.sql();
    db::binds b;
    const QString slot_sql = slot_rows(d, b, company, p);
    b.push_back(company);
    // An agent code without a person row shows as its code. The four scans of a year's invoices on
    // every core allowed (the order leaves no ties: it is the grouping's one key).
    const db::parallel_read cores(c, db::year_workers, QStringLiteral("sale_book"));
    return c.query(QStringLiteral("SELECT n.person_name, sum(n.porsant) AS porsant, sum(n.amount) AS amount FROM"
                                  " (SELECT coalesce(nullif(trim(coalesce(f.family, '') || ' ' || coalesce(f.name, '')"
                                  " || ' ' || coalesce(f.laghab, '')), ''), trim(u.agent)) AS person_name, u.porsant,"
                                  " u.amount FROM (%1) u LEFT JOIN file_person f ON f.company = ? AND f.serial ="
                                  " u.agent) n GROUP BY n.person_name ORDER BY n.person_name")
                       .arg(slot_sql),
                   b);
}

db::row_set porsant_scale_managers(db::connection& c, int company, const commission_period& p) {
    const auto& d = c.sql();
    db::binds b;
    const QString slot_sql = slot_rows(d, b, company, p);
    b.insert(b.end(), {company, company});
    return c.query(QStringLiteral("SELECT g.name AS person_name, sum(a.porsant) AS porsant, sum(a.amount) AS amount FROM"
                                  " (SELECT trim(u.agent) AS agent, sum(u.porsant) AS porsant, sum(u.amount) AS amount"
                                  " FROM (%1) u GROUP BY trim(u.agent) HAVING sum(u.porsant) <> 0) a"
                                  " JOIN file_collection g ON g.company = ? AND trim(g.person) = a.agent"
                                  " WHERE a.agent IN (SELECT trim(v.person) FROM sale_visitor v JOIN file_person f ON"
                                  " f.company = v.company AND f.serial = v.person WHERE v.company = ? AND"
                                  " v.no_sanad = 1) GROUP BY g.name ORDER BY g.name")
                       .arg(slot_sql),
                   b);
}

commission_totals commission_report_totals(const db::row_set& rows) {
    // The amounts are added as stored (cents included) and only the sums are rounded to whole
    // rials for display, so fractions of many rows are not lost one by one.
    __int128 porsant = 0;
    __int128 amount = 0;
    QSet<qint64> counted;
    for (int i = 0; i < rows.record_count(); ++i) {
        qint64 v = 0;
        if (core::detail::fixed_from_db(rows.value_at(i, QStringLiteral("porsant")), 2, core::rounding::half_even, v))
            porsant += v;
        const qint64 serial = rows.value_at(i, QStringLiteral("serial")).toLongLong();
        if (counted.contains(serial)) continue;
        counted.insert(serial);
        v = 0;
        if (core::detail::fixed_from_db(rows.value_at(i, QStringLiteral("sum_amount")), 2, core::rounding::half_even, v))
            amount += v;
    }
    commission_totals t;
    core::detail::divide_rounded(porsant, 100, core::rounding::half_away, t.porsant);
    core::detail::divide_rounded(amount, 100, core::rounding::half_away, t.amount);
    return t;
}

}  // namespace salesmgmt
