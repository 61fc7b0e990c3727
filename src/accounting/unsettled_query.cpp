#include "accounting/unsettled_query.h"

#include <QHash>
#include <algorithm>
#include <memory>

#include "platform/core/money.h"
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
    "OR (? = 1 AND n.no_sanad = 4 AND n.situation = 0) THEN 1 ELSE 0 END) AS p, "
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

}  // namespace

db::row_set invoice_balances(db::connection& c, int company, const unsettled_filter& f, int fiscal_year,
                             const std::vector<db::connection*>& later) {
    const db::dialect& d = c.sql();
    const QString date = d.quote(u"date"_s), fin = d.quote(u"final"_s);
    // The unary plus on the final mark keeps SQLite off its index (nearly every invoice is final),
    // so that a buyer's or an agent's invoices are found through their own index.
    QString where = u"s.company = ? AND s.no_sanad = 1 AND (s.batel = 0 OR s.batel IS NULL) AND +s.%1 = 1"
                    " AND s.%2 <= ?"_s.arg(fin, date);
    db::binds b{company, f.date};
    auto text_filter = [&](const QString& column, const QString& value) {
        if (value.trimmed().isEmpty()) return;
        where += u" AND s.%1 = ?"_s.arg(column);
        b.push_back(value.trimmed());
    };
    text_filter(u"person"_s, f.person);
    text_filter(u"person_sale"_s, f.agent);
    text_filter(u"center"_s, f.center);
    if (f.money_ok == 1) where += u" AND s.money_ok = 1"_s;
    if (f.money_ok == 0) where += u" AND (s.money_ok = 0 OR s.money_ok IS NULL)"_s;
    if (f.serial_from != 0) {
        where += u" AND s.serial >= ?"_s;
        b.push_back(f.serial_from);
    }
    if (f.serial_to != 0) {
        where += u" AND s.serial <= ?"_s;
        b.push_back(f.serial_to);
    }
    const int with = f.with_sanad ? 1 : 0;
    const QString sql =
        u"WITH inv AS (SELECT s.serial, s.factor, s.%1 AS doc_date, s.person, s.person_sale, s.money_ok, s.date_pool,"
        " s.center, s.stock, s.sum_amount_f,"
        " COALESCE(s.car, 0) + COALESCE(s.bimeh, 0) + COALESCE(s.maliat, 0) + COALESCE(s.pish, 0) + COALESCE(s.menus, 0)"
        " AS menus FROM sale_book s WHERE %2),"
        " nums AS (SELECT DISTINCT factor FROM inv),"
        " links AS (SELECT l.serial, l.no_sanad, l.number_check, l.zavlin, l.vagozar, l.amount FROM nagad_sanad_factor l"
        " JOIN nums ON nums.factor = l.zavlin WHERE l.company = ? AND l.%3 = 0),"_s.arg(date, where, d.quote(u"year"_s)) +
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

    QHash<QString, received_paid> later_links;
    QHash<QString, qint64> later_returns;
    for (db::connection* l : later)
        if (l) add_later_year(*l, company, f, later_links, later_returns);

    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(base.record_count()));
    for (int i = 0; i < base.record_count(); ++i) {
        auto v = [&](int column) { return base.value_at(i, column); };
        const QString factor = v(1).toString(), person = v(5).toString();
        const qint64 amount = v(12).toLongLong(), menus = v(13).toLongLong();
        const received_paid lk = later_links.value(factor);
        const qint64 returned = v(14).toLongLong() + later_returns.value(factor + u'\t' + person);
        const qint64 res = v(15).toLongLong() + lk.res, pay = v(16).toLongLong() + lk.pay;
        rows.push_back({v(0).toLongLong(), factor, v(2).toString().trimmed(), v(3).toString().trimmed(),
                        v(4).toString().trimmed(), person, v(6).toInt(), v(7).toInt(), v(8).toString().trimmed(),
                        v(9).toString(), v(10).toString(), v(11).toString(), amount, menus, returned, res, pay,
                        amount - res + pay - menus - returned, fiscal_year});
    }
    return db::row_set(balance_columns, std::move(rows));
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
    return db::row_set(rows.columns(), std::move(kept));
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
    const db::row_set rows = invoice_balances(c, company, f, 0, {next});
    std::vector<QVector<QVariant>> sorted;
    sorted.reserve(size_t(rows.record_count()));
    for (int i = 0; i < rows.record_count(); ++i) sorted.push_back(rows.row_at(i));
    const int serial = rows.column_index(u"serial"_s);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const auto& a, const auto& b) { return a[serial].toLongLong() < b[serial].toLongLong(); });
    static const QStringList texts = {u"factor"_s, u"date"_s, u"stock"_s, u"center"_s, u"person"_s};
    static const QStringList numbers = {u"sum_mandeh"_s, u"sum_amount_f"_s};
    const int column = rows.column_index(sort);
    if (texts.contains(sort))
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const auto& a, const auto& b) { return a[column].toString() < b[column].toString(); });
    else if (numbers.contains(sort))
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const auto& a, const auto& b) { return a[column].toLongLong() < b[column].toLongLong(); });
    return db::row_set(rows.columns(), std::move(sorted));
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
    const db::dialect& d = c.sql();
    const QString date = d.quote(u"date"_s);
    QString where = u"s.company = ? AND s.no_sanad = 1 AND (s.batel = 0 OR s.batel IS NULL) AND s.%1 = 1"
                    " AND s.%2 >= ? AND s.%2 <= ? AND TRIM(r.no_dollar) <> ''"_s.arg(d.quote(u"final"_s), date);
    // The person join's company comes before the conditions.
    db::binds b{company, company, f.date1, f.date2};
    if (f.only_ok) where += u" AND s.money_ok = 1"_s;
    if (!f.person.trimmed().isEmpty()) {
        where += u" AND s.person = ?"_s;
        b.push_back(f.person.trimmed());
    }
    const db::row_set lines = c.query(
        db::named(
            d,
            u"SELECT s.serial, TRIM(COALESCE(s.factor, '')) AS factor, s.%1 AS doc_date, %2 AS person_name,"
            u" TRIM(f.serial) AS person, f.no_person, TRIM(COALESCE(f.char_name, '')) AS char_name,"
            u" TRIM(r.no_dollar) AS no_dollar, COALESCE(s.money_ok, 0) AS money_ok, SUM(r.dollar) AS amount"
            u" FROM sale_book s JOIN sale_book_radif r ON r.serial = s.serial AND r.no_sanad = s.no_sanad"
            u" AND r.company = s.company JOIN file_person f ON f.serial = s.person AND f.company = ? WHERE %3"
            u" GROUP BY s.serial, s.factor, s.%1, f.{family}, f.{name}, f.laghab, f.serial, f.no_person, f.char_name,"
            u" TRIM(r.no_dollar), s.money_ok ORDER BY TRIM(f.serial), s.serial, TRIM(r.no_dollar)")
            .arg(date, person_name(d, u"f"_s), where),
        b);
    // The collected currency lines of the documents linked to each invoice serial, each line once.
    const db::row_set paid = c.query(
        u"SELECT k.zavlin, TRIM(n.no_dollar) AS no_dollar,"
        " SUM(CASE WHEN n.no_sanad IN (1, 3) THEN n.dollar_res ELSE 0 END) AS res,"
        " SUM(CASE WHEN n.no_sanad IN (2, 4) THEN n.dollar_pay ELSE 0 END) AS pay FROM nagad_sanad n"
        " JOIN (SELECT DISTINCT serial, no_sanad, TRIM(zavlin) AS zavlin FROM nagad_sanad_factor WHERE company = ?) k"
        " ON k.serial = n.serial AND k.no_sanad = n.no_sanad"
        " WHERE n.company = ? AND n.vosol = 1 AND n.no_sanad IN (1, 2, 3, 4) GROUP BY k.zavlin, TRIM(n.no_dollar)"_s,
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
    return db::row_set({u"serial"_s, u"factor"_s, u"date"_s, u"person_name"_s, u"person"_s, u"no_person"_s,
                        u"char_name"_s, u"no_dollar"_s, u"money_ok"_s, u"sum_amount_f"_s, u"sum_res"_s, u"sum_pay"_s,
                        u"sum_mandeh"_s},
                       std::move(rows));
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
    return c.query(sql, b);
}

}  // namespace accounting
