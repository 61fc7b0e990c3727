#include "accounting/receivables_query.h"

#include <QHash>
#include <QSet>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "platform/db/connection.h"
#include "platform/core/exact_total.h"
#include "platform/db/reads_beside.h"

namespace accounting {

namespace {

QString n(const char* s) { return QString::fromLatin1(s); }

// The kinds of a treasury document's lines, per document and cheque: receipts (cash, cashed
// received cheques, and received cheques in states 1 and 2 when the bound flag is 1), payments
// (cash, cashed issued cheques, and issued cheques in state 0 when the flag is 1) and endorsed
// received cheques, which count as received or paid by their settlement link.
const char* line_kinds =
    "MAX(CASE WHEN n.no_sanad = 1 OR (n.no_sanad = 3 AND n.situation = 3) "
    "OR (? = 1 AND n.no_sanad = 3 AND n.situation IN (1, 2)) THEN 1 ELSE 0 END) AS r, "
    "MAX(CASE WHEN n.no_sanad = 2 OR (n.no_sanad = 4 AND n.situation = 3) "
    "OR (? = 1 AND n.no_sanad = 4 AND n.situation = 0) THEN 1 ELSE 0 END) AS p, "
    "MAX(CASE WHEN n.no_sanad = 3 AND n.situation = 7 THEN 1 ELSE 0 END) AS e";

}  // namespace

namespace {

// A whole number as the PostgreSQL driver gives a bigint column: unsigned when not negative.
QVariant as_bigint(const core::exact_total& t) {
    const std::optional<core::money> whole = t.to_money(core::rounding::half_away);
    if (!whole) throw std::overflow_error("debtors_list: a sum beyond a bigint");
    const qint64 v = whole->rials();
    return v < 0 ? QVariant(qlonglong(v)) : QVariant(qulonglong(v));
}

}  // namespace

db::row_set debtors_list(db::connection& c, int company, const debtors_filter& f) {
    const QString date = c.sql().quote(n("date"));
    const QString fin = c.sql().quote(n("final"));
    const QString year = c.sql().quote(n("year"));
    const bool postgres = c.kind() == db::backend::postgres;
    // Each buyer's open invoices and their additions, and his returns.
    const QString opened_and_returned =
        QStringLiteral(
            " opened AS ("
            " SELECT person, SUM(sum_amount_f) AS amount,"
            " SUM(COALESCE(car, 0) + COALESCE(bimeh, 0) + COALESCE(maliat, 0) + COALESCE(pish, 0) + COALESCE(menus, 0)) AS menus"
            " FROM sale_book WHERE company = ? AND no_sanad = 1 AND (money_ok = 0 OR money_ok IS NULL) AND (batel = 0 OR batel IS NULL)"
            " AND %2 = 1 AND %1 <= ? GROUP BY person),"
            " returned AS (SELECT person, SUM(sum_amount_f) AS amount FROM sale_book WHERE company = ? AND no_sanad = 7"
            " AND %2 = 1 AND (batel = 0 OR batel IS NULL) AND %1 <= ? GROUP BY person)")
            .arg(date, fin);
    // A settlement link counts once when a final, not cancelled line of its treasury document
    // (the cheque's own line for a cheque) of the kind is dated up to the date, however many such
    // lines the document has.
    const QString links =
        QStringLiteral(
            " lines AS (SELECT n.serial, n.no_sanad, n.check_hasab, %4 FROM nagad_sanad n"
            " WHERE n.company = ? AND (n.batel = 0 OR n.batel IS NULL) AND n.%3 = '1' AND n.%1 <= ?"
            " GROUP BY n.serial, n.no_sanad, n.check_hasab),"
            " links AS (SELECT l.zavlin, l.no_kharid_zavlin,"
            " CASE WHEN t.r = 1 OR (t.e = 1 AND l.vagozar = 0) THEN l.amount ELSE 0 END AS res,"
            " CASE WHEN t.p = 1 OR (t.e = 1 AND l.vagozar = 1) THEN l.amount ELSE 0 END AS pay"
            " FROM nagad_sanad_factor l JOIN lines t ON t.serial = l.serial AND t.no_sanad = l.no_sanad"
            " AND t.check_hasab = l.number_check WHERE l.company = ? AND l.%2 = 0)")
            .arg(date, year, fin, QString::fromLatin1(line_kinds));
    const QString persons = QStringLiteral(
        " fp.family || ' ' || fp.name || ' ' || fp.laghab AS person_name, fp.serial AS person, fp.no_person,"
        " fp.char_name, CAST(o.amount AS bigint) AS sum_amount_f, CAST(o.menus AS bigint) AS sum_menus,"
        " CAST(ABS(COALESCE(r.amount, 0)) AS bigint) AS sum_return");
    const QString persons_joined = QStringLiteral(
        " FROM opened o JOIN file_person fp ON fp.serial = o.person AND fp.company = ?"
        " LEFT JOIN returned r ON r.person = o.person");
    const QString persons_order = QStringLiteral(" ORDER BY fp.family, fp.name, fp.laghab, fp.serial");
    const int with = f.with_sanad ? 1 : 0;
    const db::binds opened_values{company, f.date, company, f.date};
    const db::binds link_values{with, with, company, f.date, company};
    if (!postgres) {
        // The unsettled invoices and returns that links name (not the whole year's): a link counts
        // once per buyer of an unsettled invoice (or return) of its number, however many such
        // documents he has. Only the numbers that some link of the kind carries are looked up
        // (through the invoice number index), instead of walking every invoice in buyer order. The
        // invoices are reached from the links through that index, never by a join of two derived
        // lists: SQLite may then take one list for a few rows and scan it once per link (45 s at
        // 30,000 links).
        const QString settled = QStringLiteral(
            " ret AS (SELECT DISTINCT person, factor FROM sale_book WHERE company = ? AND no_sanad = 7"
            " AND (money_ok = 0 OR money_ok IS NULL) AND (batel = 0 OR batel IS NULL) AND %1 <= ?"
            " AND factor IN (SELECT zavlin FROM nagad_sanad_factor WHERE company = ? AND %2 = 0 AND no_kharid_zavlin = -1)),"
            " settled AS (SELECT i.person, k.res, k.pay FROM links k JOIN sale_book i ON i.factor = k.zavlin"
            " WHERE k.no_kharid_zavlin = 0 AND i.company = ? AND i.no_sanad = 1"
            " AND (i.money_ok = 0 OR i.money_ok IS NULL) AND (i.batel = 0 OR i.batel IS NULL) AND i.%1 <= ?"
            " AND NOT EXISTS (SELECT 1 FROM sale_book e WHERE e.factor = i.factor AND e.person = i.person"
            " AND e.serial < i.serial AND e.company = ? AND e.no_sanad = 1 AND (e.money_ok = 0 OR e.money_ok IS NULL)"
            " AND (e.batel = 0 OR e.batel IS NULL) AND e.%1 <= ?)"
            " UNION ALL SELECT r.person, k.res, k.pay FROM links k JOIN ret r ON r.factor = k.zavlin"
            " WHERE k.no_kharid_zavlin = -1),").arg(date, year);
        db::binds values = opened_values;
        values.insert(values.end(), link_values.begin(), link_values.end());
        // the returns named, the invoices named, the persons
        values.insert(values.end(), {company, f.date, company, company, f.date, company, f.date, company});
        return c.query(
            QStringLiteral("WITH%1,%2,%3"
                           " per_person AS (SELECT person, SUM(res) AS res, SUM(pay) AS pay FROM settled GROUP BY person)"
                           " SELECT CAST(o.amount - COALESCE(p.res, 0) + COALESCE(p.pay, 0) - ABS(COALESCE(r.amount, 0))"
                           " - o.menus AS bigint) AS sum_mandeh,%4,"
                           " CAST(COALESCE(p.res, 0) AS bigint) AS sum_res, CAST(COALESCE(p.pay, 0) AS bigint) AS sum_pay"
                           "%5 LEFT JOIN per_person p ON p.person = o.person%6")
                .arg(opened_and_returned, links, settled, persons, persons_joined, persons_order),
            values);
    }
    // PostgreSQL: three reads at once, each on a connection of its own: the buyers with their
    // invoices and returns summed (the year's invoices on several cores), the links with what
    // each receives and pays, and each buyer and number of the unsettled invoices and returns
    // that links name. Read in one statement, the server worked them out one after another.
    // A link counts once for each buyer of an invoice (a link of kind 0) or return (kind -1) of
    // its number, matched here as the server compares the two texts; each buyer's balance is
    // then what his invoices and returns leave, less what links received, plus what they paid.
    std::vector<db::row_set> read = db::query_beside(
        c,
        {{{QStringLiteral("WITH%1 SELECT CAST(o.amount - ABS(COALESCE(r.amount, 0)) - o.menus AS text),%2,"
                          " CAST(o.person AS text)%3%4")
               .arg(opened_and_returned, persons, persons_joined, persons_order),
           [&] {
               db::binds v = opened_values;
               v.push_back(company);
               return v;
           }()}},
         {{QStringLiteral("WITH%1 SELECT CAST(k.zavlin AS text), k.no_kharid_zavlin, CAST(k.res AS text),"
                          " CAST(k.pay AS text) FROM links k WHERE k.no_kharid_zavlin IN (0, -1)")
               .arg(links),
           link_values}},
         {{QStringLiteral("SELECT DISTINCT CAST(person AS text), CAST(factor AS text), CAST(no_sanad AS integer)"
                          " FROM sale_book WHERE company = ? AND no_sanad IN (1, 7)"
                          " AND (money_ok = 0 OR money_ok IS NULL) AND (batel = 0 OR batel IS NULL) AND %1 <= ?"
                          " AND factor IN (SELECT zavlin FROM nagad_sanad_factor WHERE company = ? AND %2 = 0"
                          " AND no_kharid_zavlin IN (0, -1))")
               .arg(date, year),
           {company, f.date, company}}}});
    const db::row_set& buyers = read[0];
    const db::row_set& linked = read[1];
    const db::row_set& named = read[2];
    // The buyers of each number and kind of document.
    QHash<QString, QStringList> buyers_of;
    auto key = [](const QString& number, int kind) { return number + QChar(u'\0') + QString::number(kind); };
    for (int i = 0; i < named.record_count(); ++i) {
        const QVector<QVariant>& row = named.row_at(i);
        if (row[0].isNull() || row[1].isNull()) continue;
        buyers_of[key(row[1].toString(), row[2].toInt())] << row[0].toString();
    }
    struct settled {
        core::exact_total res, pay;
    };
    QHash<QString, settled> per_person;
    for (int i = 0; i < linked.record_count(); ++i) {
        const QVector<QVariant>& row = linked.row_at(i);
        if (row[0].isNull()) continue;
        const auto found = buyers_of.constFind(key(row[0].toString(), row[1].toInt() == 0 ? 1 : 7));
        if (found == buyers_of.cend()) continue;
        for (const QString& person : *found) {
            settled& s = per_person[person];
            s.res.add(row[2]);
            s.pay.add(row[3]);
        }
    }
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(buyers.record_count()));
    for (int i = 0; i < buyers.record_count(); ++i) {
        const QVector<QVariant>& b = buyers.row_at(i);
        const settled s = per_person.value(b[8].toString());
        QVector<QVariant> row;
        row.reserve(10);
        if (b[0].isNull()) {
            row << QVariant(QMetaType::fromType<qlonglong>());
        } else {
            core::exact_total balance;
            balance.add(b[0]);
            balance.add_units(s.pay.units() - s.res.units());
            row << as_bigint(balance);
        }
        for (int k = 1; k <= 7; ++k) row << b[k];
        row << as_bigint(s.res) << as_bigint(s.pay);
        rows.push_back(std::move(row));
    }
    return db::row_set({n("sum_mandeh"), n("person_name"), n("person"), n("no_person"), n("char_name"),
                        n("sum_amount_f"), n("sum_menus"), n("sum_return"), n("sum_res"), n("sum_pay")},
                       std::move(rows));
}

db::row_set currency_debtors(db::connection& c, int company, const currency_debtors_filter& f) {
    const QString date = c.sql().quote(n("date")), fin = c.sql().quote(n("final"));
    const QString currency = f.currency.trimmed();
    db::binds b{company, f.date1, f.date2};
    QString only;
    if (!currency.isEmpty()) {
        only = QStringLiteral(" AND TRIM(sr.no_dollar) = ?");
        b.push_back(currency);
    }
    b.insert(b.end(), {company, company, company});
    // The sales side leaves out cancelled treasury lines; the purchase side counts them.
    const QString live = f.purchase ? QString() : n(" AND (n.batel = 0 OR n.batel IS NULL)");
    // The treasury lines of the person and currency that settle invoices, whatever their date.
    const QString treasury = QStringLiteral(
        "SELECT n.person, TRIM(n.no_dollar) AS no_dollar, SUM(%1) AS amount FROM nagad_sanad n WHERE n.company = ?"
        " AND n.%2 = '1'%4 AND TRIM(COALESCE(n.zavlin, '')) <> '' AND %3"
        " GROUP BY n.person, TRIM(n.no_dollar)");
    return c.query(
        QStringLiteral(
            "WITH inv AS (SELECT s.person, TRIM(sr.no_dollar) AS no_dollar, SUM(sr.dollar) AS amount FROM sale_book s"
            " JOIN sale_book_radif sr ON sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company"
            " WHERE s.company = ? AND s.no_sanad = %6 AND (s.money_ok = 0 OR s.money_ok IS NULL)"
            " AND (s.batel = 0 OR s.batel IS NULL) AND s.%2 = 1 AND s.%1 >= ? AND s.%1 <= ?"
            " AND TRIM(COALESCE(sr.no_dollar, '')) <> ''%3 GROUP BY s.person, TRIM(sr.no_dollar)),"
            " res AS (%4), pay AS (%5)"
            " SELECT i.amount %7 COALESCE(r.amount, 0) %8 COALESCE(p.amount, 0) AS sum_mandeh,"
            " COALESCE(r.amount, 0) AS sum_res, COALESCE(p.amount, 0) AS sum_pay, i.amount AS sum_amount_f,"
            " i.no_dollar, fp.family || ' ' || fp.name || ' ' || fp.laghab AS person_name, fp.serial AS person,"
            " fp.no_person, fp.char_name"
            " FROM inv i JOIN file_person fp ON fp.serial = i.person AND fp.company = ?"
            " LEFT JOIN res r ON r.person = i.person AND r.no_dollar = i.no_dollar"
            " LEFT JOIN pay p ON p.person = i.person AND p.no_dollar = i.no_dollar"
            " ORDER BY fp.serial, i.no_dollar")
            .arg(date, fin, only, treasury.arg(n("n.dollar_res"), fin, n("n.no_sanad IN (1, 3, 7)"), live),
                 treasury.arg(n("n.dollar_pay"), fin, n("n.no_sanad IN (2, 4) AND n.vosol = 1"), live),
                 f.purchase ? n("2") : n("1"), f.purchase ? n("+") : n("-"), f.purchase ? n("-") : n("+")),
        b);
}

db::row_set ledger_debtors(db::connection& c, int company, const QString& date) {
    const QString d = c.sql().quote(n("date"));
    const QString fin = c.sql().quote(n("final"));
    const bool restricted = c.scalar(c.sql().limit(
                                         n("SELECT 1 FROM hasab_finding WHERE no_sanad = 101 AND company = ?"), 1),
                                     {company})
                                .isValid();
    const QString accounts = restricted ? QStringLiteral(" AND sr.number3 || '/' || sr.number4 IN (SELECT moein FROM "
                                                         "hasab_finding WHERE no_sanad = 101 AND company = ?)")
                                        : QString();
    const QString sql =
        QStringLiteral(
            "WITH open_inv AS (SELECT serial, person, factor, %1, sum_amount_f FROM sale_book WHERE company = ?"
            " AND no_sanad = 1 AND (money_ok = 0 OR money_ok IS NULL) AND (batel = 0 OR batel IS NULL) AND %2 = 1 AND %1 <= ?),"
            " last_inv AS (SELECT o.* FROM open_inv o WHERE o.serial = (SELECT MAX(x.serial) FROM open_inv x"
            " WHERE x.person = o.person)),"
            " lines AS (SELECT sr.number5, SUM(sr.debit) AS debit, SUM(sr.credit) AS credit FROM hasab_sanad_radif sr"
            " JOIN hasab_sanad s ON s.serial = sr.serial AND s.company = sr.company"
            " WHERE sr.company = ? AND s.%3 = '1' AND s.%1 <= ?%4 GROUP BY sr.number5)"
            " SELECT CAST(g.debit - g.credit AS bigint) AS sum_mandeh, CAST(g.credit AS bigint) AS sum_credit,"
            " CAST(g.debit AS bigint) AS sum_debit, CAST(i.sum_amount_f AS bigint) AS sum_amount_f, i.%1, i.factor,"
            " TRIM(fp.family) || ' ' || TRIM(fp.name) || ' ' || TRIM(fp.laghab) AS person_name, i.person, fp.hasab,"
            " i.serial, fp.no_person, fp.char_name"
            " FROM last_inv i JOIN file_person fp ON fp.serial = i.person AND fp.company = ?"
            " JOIN lines g ON g.number5 = fp.hasab"
            " WHERE COALESCE(fp.hasab, '') <> '' AND g.debit - g.credit <> 0 ORDER BY i.person")
            .arg(d, c.sql().quote(n("final")), fin, accounts);
    db::binds b{company, date, company, date};
    if (restricted) b.push_back(company);
    b.push_back(company);
    return c.query(sql, b);
}

db::row_set detail_ledger(db::connection& c, int company, const QString& detail, const QString& date) {
    const QString d = c.sql().quote(n("date"));
    const QString number = c.sql().quote(n("number"));
    db::row_set lines = c.query(
        QStringLiteral("SELECT sr.credit, sr.debit, sr.%3, sr.check_number, COALESCE(p.projeh_name, '') AS projeh_name,"
                       " sr.projeh, COALESCE(ce.center_name, '') AS center_name, sr.center, sr.number5, sr.%2,"
                       " sr.number3, sr.number4, s.%1, sr.serial, sr.radif"
                       " FROM hasab_sanad_radif sr JOIN hasab_sanad s ON s.serial = sr.serial AND s.company = sr.company"
                       " LEFT JOIN projeh p ON p.projeh_code = sr.projeh AND p.company = sr.company"
                       " LEFT JOIN center ce ON ce.center_code = sr.center AND ce.company = sr.company"
                       " WHERE sr.company = ? AND sr.number5 = ? AND s.%1 <= ? ORDER BY s.%1, sr.serial, sr.radif")
            .arg(d, number, c.sql().quote(n("explain"))),
        {company, detail.trimmed(), date});
    // The account names, and the receivable accounts when the company names them.
    QHash<QString, QString> names;
    db::row_set a = c.query(
        QStringLiteral("SELECT level_hasab, %1, name FROM hasab_hasab WHERE company = ? AND level_hasab IN (4, 5)").arg(number),
        {company});
    for (a.move_first(); !a.eof(); a.move_next())
        names.insert(a.text(n("level_hasab")).trimmed() + u':' + a.text(n("number")).trimmed(), a.text(n("name")).trimmed());
    QSet<QString> receivable;
    db::row_set h = c.query(n("SELECT moein FROM hasab_finding WHERE no_sanad = 101 AND company = ?"), {company});
    for (h.move_first(); !h.eof(); h.move_next()) receivable.insert(h.text(n("moein")).trimmed());

    const QStringList columns = {n("radif"),       n("radif1"),  n("credit"),      n("debit"),    n("mandeh"),
                                 n("status"),      n("explain"), n("check_number"), n("projeh_name"), n("projeh"),
                                 n("center_name"), n("center"),  n("taf_name"),    n("number5"),  n("hasab_name"),
                                 n("hasab"),       n("date"),    n("serial")};
    std::vector<QVector<QVariant>> rows;
    for (lines.move_first(); !lines.eof(); lines.move_next()) {
        auto t = [&](const char* col) { return lines.text(n(col)).trimmed(); };
        if (!receivable.isEmpty() && !receivable.contains(t("number3") + u'/' + t("number4"))) continue;
        const QString account = t("number").section(u'/', 0, 0);
        rows.push_back({lines.value(n("radif")), 0, lines.value(n("credit")).toLongLong(),
                        lines.value(n("debit")).toLongLong(), 0, QString(), t("explain"), t("check_number"),
                        t("projeh_name"), t("projeh"), t("center_name"), t("center"),
                        names.value(QStringLiteral("5:") + t("number5")), t("number5"),
                        names.value(QStringLiteral("4:") + account), account, lines.text(n("date")),
                        lines.value(n("serial")).toLongLong()});
    }
    return rebalance_ledger(db::row_set(columns, std::move(rows)));
}

db::row_set rebalance_ledger(const db::row_set& rows) {
    std::vector<QVector<QVariant>> out;
    out.reserve(size_t(rows.record_count()));
    const int radif1 = rows.column_index(n("radif1")), mandeh = rows.column_index(n("mandeh")),
              status = rows.column_index(n("status"));
    qint64 balance = 0;
    for (int i = 0; i < rows.record_count(); ++i) {
        QVector<QVariant> r = rows.row_at(i);
        balance += rows.value_at(i, n("debit")).toLongLong() - rows.value_at(i, n("credit")).toLongLong();
        r[mandeh] = std::llabs(balance);
        r[status] = balance > 0 ? QStringLiteral("بد") : balance < 0 ? QStringLiteral("بس") : QString();
        r[radif1] = i + 1;
        out.push_back(std::move(r));
    }
    return db::row_set(rows.columns(), std::move(out));
}

bool letter_accepts(const QString& letter, const QString& char_name, bool zero_balance) {
    const QString l = letter.trimmed();
    if (l == QStringLiteral("همه")) return !zero_balance;
    if (l == QStringLiteral("ك")) return char_name == QStringLiteral("ك") || char_name == QStringLiteral("ک");
    return char_name == l && !zero_balance;
}

db::row_set posting_control_list(db::connection& c, int company, const posting_control_filter& f) {
    const QString date = c.sql().quote(n("date"));
    const QString base = QStringLiteral("s.company = ? AND (s.batel = 0 OR s.batel IS NULL) AND s.%2 = 1 AND s.no_sanad = %3"
                                        " AND s.%1 >= ? AND s.%1 <= ?")
                             .arg(date, c.sql().quote(n("final")), f.purchase ? n("2") : n("1"));
    QString where = base;
    db::binds b{company, company, company, f.date1, f.date2};
    QString order = QStringLiteral("s.serial");
    if (f.repeated) {
        // The printed numbers that more than one invoice of the range carries.
        where += QStringLiteral(" AND s.factor IN (SELECT s.factor FROM sale_book s WHERE %1 GROUP BY s.factor"
                                " HAVING COUNT(*) > 1)")
                     .arg(base);
        b.insert(b.end(), {company, f.date1, f.date2});
        order = QStringLiteral("s.factor, s.serial");
    } else {
        if (f.posted) where += *f.posted ? QStringLiteral(" AND s.hasab <> 0") : QStringLiteral(" AND s.hasab = 0");
        if (f.issued)
            where += *f.issued ? QStringLiteral(" AND s.sanad_stock <> 0") : QStringLiteral(" AND s.sanad_stock = 0");
    }
    const QString total = f.purchase ? n("sum_amount") : n("sum_amount_f");
    return c.query(QStringLiteral("SELECT CAST(s.%4 AS bigint) AS %4, s.serial, s.%1, s.factor, s.hasab,"
                                  " s.sanad_stock, COALESCE(fp.family || ' ' || fp.name || ' ' || fp.laghab, '') AS person_name,"
                                  " fp.no_person, COALESCE(st.name, '') AS stock_name, s.no_sanad FROM sale_book s"
                                  " JOIN file_person fp ON fp.serial = s.person AND fp.company = ?"
                                  " JOIN stock_stock st ON st.serial = s.stock AND st.company = ?"
                                  " WHERE %2 ORDER BY %3")
                       .arg(date, where, order, total),
                   b);
}

}  // namespace accounting
