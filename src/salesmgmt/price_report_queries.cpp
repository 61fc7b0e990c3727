#include "salesmgmt/price_report_queries.h"

#include <QStringList>
#include <optional>

#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/parallel_read.h"

using namespace Qt::StringLiterals;

namespace salesmgmt {

namespace {

int kind_of(report_twin t) { return t == report_twin::sale ? 1 : 2; }

}  // namespace

namespace {

// The conditions of the item filters on the items of alias `p` (the item's own company bound
// first), appended to `where` with their values in `b`.
void add_item_filters(QStringList& where, db::binds& b, int company, const price_list_filters& f, const QString& p) {
    const bool sale = f.twin == report_twin::sale;
    // The sales list compares the trimmed class and group, the purchase list the text as typed.
    if (!f.tabag.trimmed().isEmpty()) {
        where << p + u"tabag = ?"_s;
        b.push_back(sale ? f.tabag.trimmed() : f.tabag);
    }
    if (!f.group.trimmed().isEmpty()) {
        where << p + u"band = ?"_s;
        b.push_back(sale ? f.group.trimmed() : f.group);
    }
    const QString pattern = f.pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) {
        where << p + u"number LIKE ?"_s;
        b.push_back(pattern);
    }
    if (!f.mix.trimmed().isEmpty()) {
        where << p + u"number IN (SELECT m.part FROM stock_part_mix m WHERE m.serial = ? AND m.company = ?)"_s;
        b.push_back(f.mix.trimmed().toLongLong());
        b.push_back(company);
    }
}

}  // namespace

db::row_set price_list_rows(db::connection& c, int company, const price_list_filters& f) {
    const bool sale = f.twin == report_twin::sale;
    QStringList where{u"active = 1"_s, sale ? u"active_sale = 1"_s : u"active_kharid = 1"_s, u"company = ?"_s,
                      u"COALESCE(price, 0) + COALESCE(last_kharid, 0) + COALESCE(last_sale, 0) + "
                      u"COALESCE(max_kharid, 0) + COALESCE(max_sale, 0) <> 0"_s};
    db::binds b{company};
    add_item_filters(where, b, company, f, QString());
    return c.query(u"SELECT number, name, price, last_kharid, last_sale, max_kharid, max_sale FROM stock_part WHERE "_s +
                       where.join(u" AND "_s) + u" ORDER BY number"_s,
                   b);
}

db::row_set fee_control_rows(db::connection& c, int company, const price_list_filters& f) {
    const db::dialect& d = c.sql();
    // The month of a line: the month and day of its invoice's date against the month's days
    // (31 in the first six months, 30 in the others, so that a leap Esfand's 30th counts).
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << u"COALESCE(AVG(CASE WHEN SUBSTR(s.%1, 6, 5) >= '%2/01' AND SUBSTR(s.%1, 6, 5) <= '%2/%3' THEN"
                  u" r.fee END), 0) AS month%4"_s.arg(d.quote(u"date"_s))
                      .arg(m, 2, 10, QLatin1Char('0'))
                      .arg(m <= 6 ? 31 : 30)
                      .arg(m);
    QStringList zeros;
    for (int m = 1; m <= 12; ++m) zeros << u"0 AS month%1"_s.arg(m);
    // The company's yearly target of an item (of alias `t`): no centre, agent, manager, month or
    // quarter.
    const auto yearly_of = [](const QString& t) {
        return u"%1.no_sanad = 3 AND %1.company = ? AND %1.center = '' AND %1.person = '' AND"
               u" %1.collection = '' AND %1.month = '' AND %1.fasl = ''"_s.arg(t);
    };
    const QString yearly = yearly_of(u"t"_s);
    // On PostgreSQL the cancelled flag is tested as two comparisons: the planner cannot guess
    // COALESCE's share of the invoices, took them for a few hundred and looked up each one's lines
    // by its serial. SQLite reads the lines by the invoices either way, and COALESCE costs it less.
    const QString sold = u"s.no_sanad = 1 AND s.final = 1 AND %1 AND s.company = ?"_s.arg(
        c.kind() == db::backend::postgres ? u"(s.batel = 0 OR s.batel IS NULL)"_s : u"COALESCE(s.batel, 0) = 0"_s);
    // The sold items are read only when the company has a yearly target at all: SQLite, which
    // knows no figures of an empty table, would otherwise step through every line of the year
    // before it looked for their targets. The test refers to no line, so it runs once, first.
    QStringList first{u"EXISTS (SELECT 1 FROM bojeh_stock y WHERE "_s + yearly_of(u"y"_s) + u")"_s, yearly, sold};
    db::binds b{company, company, company};
    add_item_filters(first, b, company, f, u"p."_s);
    QStringList second{yearly, u"NOT EXISTS (SELECT 1 FROM sale_book_radif r JOIN sale_book s ON s.serial = r.serial"
                               u" AND s.no_sanad = r.no_sanad AND s.company = r.company WHERE r.part = t.part AND "_s +
                                   sold + u")"_s};
    b.push_back(company);
    b.push_back(company);
    add_item_filters(second, b, company, f, u"p."_s);
    // A year's lines, on several cores on PostgreSQL.
    std::optional<db::parallel_read> cores;
    if (c.kind() == db::backend::postgres) cores.emplace(c, db::year_workers, u"sale_book_radif"_s);
    return c.query(
        u"SELECT * FROM (SELECT %1, r.part, p.name, t.fee FROM sale_book_radif r"
        u" JOIN sale_book s ON s.serial = r.serial AND s.no_sanad = r.no_sanad AND s.company = r.company"
        u" JOIN stock_part p ON p.number = r.part AND p.company = s.company"
        u" JOIN bojeh_stock t ON t.part = r.part WHERE %2 GROUP BY r.part, p.name, t.fee"
        u" UNION SELECT %3, t.part, p.name, t.fee FROM bojeh_stock t JOIN stock_part p ON p.number = t.part AND"
        u" p.company = t.company WHERE %4) u ORDER BY part"_s.arg(months.join(u", "_s), first.join(u" AND "_s),
                                                              zeros.join(u", "_s), second.join(u" AND "_s)),
        b);
}

db::row_set add_menu_totals(db::connection& c, int company, const add_menu_period& p) {
    const db::dialect& d = c.sql();
    const int kind = kind_of(p.twin);
    // Returned invoices count neither in the totals nor in the invoice list, so that a total is
    // always the sum of the invoices listed under it.
    return c.query(u"SELECT SUM(s.amount) AS amount, a.name, a.serial FROM sale_sanad_add_menus s"
                   u" JOIN sale_add_menus a ON a.serial = s.serial AND a.company = s.company"
                   u" JOIN sale_book sb ON sb.serial = s.factor AND sb.company = s.company AND sb.no_sanad = s.no_sanad"
                   u" WHERE s.company = ? AND s.no_sanad = ? AND COALESCE(sb.by_pass, 0) = 0 AND sb.final = 1"
                   u" AND COALESCE(sb.batel, 0) = 0 AND sb.%1 >= ? AND sb.%1 <= ?"
                   u" GROUP BY a.name, a.serial ORDER BY a.serial"_s.arg(d.quote(u"date"_s)),
                   {company, kind, p.from, p.to});
}

db::row_set add_menu_invoices(db::connection& c, int company, const add_menu_period& p, const QString& item) {
    const db::dialect& d = c.sql();
    db::binds b{company, kind_of(p.twin), item.trimmed(), p.from, p.to};
    QString stock;
    if (p.twin == report_twin::sale && !p.stock.trimmed().isEmpty()) {
        stock = u" AND s.stock = ?"_s;
        b.push_back(p.stock.trimmed());
    }
    return c.query(
        u"SELECT sa.amount, s.factor, s.%1 AS date, s.serial,"
        u" TRIM(COALESCE(f.family, '') || ' ' || COALESCE(f.name, '') || ' ' || COALESCE(f.laghab, '')) AS person_name,"
        u" k.name AS stock_name FROM sale_sanad_add_menus sa"
        u" JOIN sale_book s ON s.serial = sa.factor AND s.company = sa.company AND s.no_sanad = sa.no_sanad"
        u" JOIN file_person f ON f.serial = s.person AND f.company = s.company"
        u" JOIN stock_stock k ON k.serial = s.stock AND k.company = s.company"
        u" WHERE sa.company = ? AND sa.no_sanad = ? AND TRIM(sa.serial) = ? AND s.final = 1"
        u" AND COALESCE(s.batel, 0) = 0 AND COALESCE(s.by_pass, 0) = 0 AND s.%1 >= ? AND s.%1 <= ?%2"
        u" ORDER BY s.%1, s.serial"_s.arg(d.quote(u"date"_s), stock),
        b);
}

qint64 amount_sum(const db::row_set& rows, const QString& column) {
    qint64 total = 0;
    for (int i = 0; i < rows.record_count(); ++i) {
        qint64 v = 0;
        core::detail::fixed_from_db(rows.value_at(i, column), 0, core::rounding::half_even, v);
        total += v;
    }
    return total;
}

}  // namespace salesmgmt
