/*
 * Works out what is still open on statements and petty-cash documents by setting each document's
 * own amounts against the treasury lines settled to it. Both list functions take the same path:
 * they read the documents, collect settlement sums per serial from this year's database and, when
 * given, the next year's, join the two in memory by serial text, and then sort rows into the shown
 * set and the complete set. The detail functions read the lines behind one chosen document.
 * Nothing is kept between calls, and the caller owns both connections.
 */
#include "treasury/statements/unsettled_query.h"

#include <QHash>
#include <algorithm>

#include "platform/db/connection.h"
#include "reports/ras_factor_query.h"
#include "reports/supplier_account_query.h"
#include "platform/db/sql_text.h"

namespace treasury {

namespace {

// Decodes the literal as UTF-8, which the Persian labels bound further down need in order to
// arrive intact; plain SQL fragments go through it as well.
QString n(const char* s) {
    return QString::fromUtf8(s);
}

// Builds an SQL expression, not a name: `%1` occurs three times and one `arg` call fills them all
// with the table alias. COALESCE is needed because joining a NULL part with `||` would make the
// whole name NULL, as with a LEFT JOIN that finds no person; such a row gives an empty text
// instead.
QString person_name(const QString& alias) {
    return n("TRIM(TRIM(COALESCE(%1.family, '')) || ' ' || TRIM(COALESCE(%1.name, '')) || ' ' || "
             "TRIM(COALESCE(%1.laghab, '')))")
        .arg(alias);
}

// Both amounts start at 0, so a serial with no settlement rows can be looked up and added like any
// other.
struct received_paid {
    qint64 res = 0, pay = 0;
};

// Received and paid per settled serial (`key` is `zavlin` for statements, `kharid` for petty cash),
// over the settlement rows of `year` whose treasury line is final, not cancelled and dated up to
// the date. The database sums the amounts per document, kind, state and endorsement; each such
// sum then counts as received, paid or neither.
QHash<QString, received_paid> link_sums(db::connection& c, int company, const QString& key, int year,
                                        const unsettled_options& o) {
    // A settlement row carries its treasury line's kind plus 4, so a line of kind 3 joins rows of
    // kind 7 with the same serial and check number. Situation and `vagozar` are in the grouping
    // because `supplier_side` needs them to choose the side; without them, amounts that belong on
    // different sides would be added together first. `key` is put into the text as a column name
    // and so must come from code, while the values are bound.
    const db::row_set rows = c.query(
        db::named(
            c,
            u"SELECT TRIM(COALESCE(f.%1, '')) AS k, n.no_sanad AS no_sanad, COALESCE(n.situation, 0) AS situation, "
            "COALESCE(f.vagozar, 0) AS vagozar, SUM(COALESCE(f.amount, 0)) AS amount FROM nagad_sanad_factor f JOIN "
            "nagad_sanad n ON n.company = f.company AND n.serial = f.serial AND n.no_sanad + 4 = f.no_sanad AND "
            "n.check_hasab = f.number_check WHERE f.company = ? AND f.{year} = ? AND f.no_sanad IN (5, 6, 7, 8) AND "
            "COALESCE(n.batel, 0) = 0 AND n.{final} = '1' AND n.{date} <= ? GROUP BY TRIM(COALESCE(f.%1, '')), "
            "n.no_sanad, COALESCE(n.situation, 0), COALESCE(f.vagozar, 0)")
            .arg(key),
        {company, year, o.date_to});
    // One serial can come back in several groups. If serial 12 has groups of 500 and 200 received
    // and one of 300 paid, its entry ends as res 700 and pay 300.
    QHash<QString, received_paid> out;
    for (int i = 0; i < rows.record_count(); ++i) {
        const reports::supplier_line_side side =
            reports::supplier_side(rows.value_at(i, 1).toInt(), rows.value_at(i, 2).toInt(),
                                   rows.value_at(i, 3).toInt(), o.with_notes);
        // A group that counts on neither side must be left out before `out[...]`, which would
        // otherwise create an entry for it.
        if (!side.received && !side.paid) continue;
        received_paid& r = out[rows.value_at(i, 0).toString()];
        (side.received ? r.res : r.pay) += rows.value_at(i, 4).toLongLong();
    }
    return out;
}

// `value` returns a zero pair for a serial the hash does not hold, so a document settled in one
// year, or in none, needs no special case. With 400 paid now and 100 paid in the next year's
// database the result is pay 500.
received_paid sums_of(const QString& serial, const QHash<QString, received_paid>& now,
                      const QHash<QString, received_paid>& later) {
    const received_paid a = now.value(serial), b = later.value(serial);
    return {a.res + b.res, a.pay + b.pay};
}

}  // namespace

// Reads the statements and both settlement maps first and then makes one pass over the statements,
// so the number of queries does not grow with the length of the list. A null `next` means that
// this year's settlements count alone.
unsettled_list run_unsettled_statements(db::connection& c, int company, const unsettled_options& o, bool settled,
                                        db::connection* next) {
    // The conditions hold one `?` per entry of `values`, in the same order. A new condition must
    // add its text and its value together, or the later values shift to the wrong column.
    QString where = db::named(c, u"s.company = ? AND COALESCE(s.batel, 0) = 0 AND s.{final} = 1 AND s.{date} <= ?");
    db::binds values{company, o.date_to};
    // A filter of blanks counts as no filter; otherwise the trimmed text must equal the stored
    // code.
    if (!o.person.trimmed().isEmpty()) {
        where += n(" AND s.person = ?");
        values.push_back(o.person.trimmed());
    }
    if (!o.gharar.trimmed().isEmpty()) {
        where += n(" AND s.gharar = ?");
        values.push_back(o.gharar.trimmed());
    }
    // The deductions are summed in a subquery, so a statement with several lines still gives one
    // row and its `money` is counted once. EXISTS leaves out statements without lines. The LEFT
    // JOIN keeps a statement whose person is not on file, with an empty name and `no_person` 0.
    const db::row_set statements = c.query(
        db::named(
            c,
            u"SELECT s.serial, s.{date}, TRIM(COALESCE(s.{number}, '')), TRIM(COALESCE(s.center, '')), "
            "TRIM(COALESCE(s.projeh, '')), TRIM(COALESCE(s.gharar, '')), %1, TRIM(COALESCE(s.person, '')), "
            "COALESCE(p.no_person, 0), TRIM(COALESCE(p.char_name, '')), COALESCE(s.money, 0), (SELECT "
            "COALESCE(SUM(r.credit), 0) FROM nagad_sorat_radif r WHERE r.company = s.company AND r.serial = s.serial) "
            "FROM nagad_sorat s LEFT JOIN file_person p "
            "ON p.company = s.company AND p.serial = s.person WHERE %2 AND EXISTS (SELECT 1 FROM nagad_sorat_radif r "
            "WHERE r.company = s.company AND r.serial = s.serial) ORDER BY s.serial")
            .arg(person_name(n("p")), where),
        values);
    // Year 0 selects the settlement rows marked as belonging to the database's own year, and -1
    // those in the next year's database that settle documents of this one. Swapping the two would
    // mix in settlements of other years' documents that have the same serial.
    const QHash<QString, received_paid> now = link_sums(c, company, n("zavlin"), 0, o);
    const QHash<QString, received_paid> later =
        next ? link_sums(*next, company, n("zavlin"), -1, o) : QHash<QString, received_paid>();
    unsettled_list out;
    std::vector<QVector<QVariant>> rows, every;
    for (int i = 0; i < statements.record_count(); ++i) {
        const qint64 serial = statements.value_at(i, 0).toLongLong();
        const qint64 money = statements.value_at(i, 10).toLongLong(), credit = statements.value_at(i, 11).toLongLong();
        // The hash keys are trimmed text from the settlement rows, so the serial must be turned
        // into plain decimal digits to match them.
        const received_paid rp = sums_of(QString::number(serial), now, later);
        // With money 1000, credit 100, received 50 and paid 950 the remainder is 1000 - 100 + 50 -
        // 950 = 0, and the statement counts as settled. With 1000 paid it is -50, an overpayment,
        // which counts as not settled.
        const qint64 mandeh = money - credit + rp.res - rp.pay;
        QVector<QVariant> row{serial, statements.value_at(i, 1).toString().trimmed(), statements.value_at(i, 2),
                              statements.value_at(i, 3), statements.value_at(i, 4), statements.value_at(i, 5),
                              statements.value_at(i, 6), statements.value_at(i, 7), statements.value_at(i, 8).toInt(),
                              statements.value_at(i, 9), money, credit, rp.res, rp.pay, mandeh};
        // The copy goes into `every` before the settled test, and before `row` is moved into
        // `rows` below.
        every.push_back(row);
        if ((mandeh == 0) != settled) continue;
        // The totals cover the rows kept for `rows`, not those that are in `every` alone.
        out.totals.money += money;
        out.totals.credit += credit;
        out.totals.res += rp.res;
        out.totals.pay += rp.pay;
        rows.push_back(std::move(row));
    }
    // The formula for one row also holds for the sums, so this equals the sum of the kept rows'
    // remainders.
    out.totals.mandeh = out.totals.money - out.totals.credit + out.totals.res - out.totals.pay;
    // The names match the values of `row` by position. A column added or moved here needs the same
    // change there, and both row sets share this list.
    const QStringList columns = {n("serial"),    n("date"),    n("number"),    n("center"),  n("projeh"),
                                 n("gharar"),    n("person_name"), n("person"), n("no_person"), n("char_name"),
                                 n("money"),     n("credit"),  n("sum_res"),   n("sum_pay"), n("sum_mandeh")};
    out.rows = db::row_set(columns, std::move(rows));
    out.every_row = db::row_set(columns, std::move(every));
    return out;
}

// Gathers the lines of both databases as pairs of date and finished row, sorts them by date and
// then drops the key. `fiscal_year` does not filter anything: it labels the lines, so with 1402
// this year's lines show 1402 and the next database's show 1403.
db::row_set run_statement_treasury(db::connection& c, int company, qint64 serial, const unsettled_options& o,
                                   int fiscal_year, db::connection* next) {
    std::vector<std::pair<QString, QVector<QVariant>>> rows;
    // Names of the lines' persons come from the session's database in both years.
    auto name_of = [&](const QString& code) -> QString {
        // A line without a person code needs no query. A code not on file gives an empty name, and
        // the line is still listed.
        if (code.isEmpty()) return {};
        const db::row_set r = c.query(n("SELECT %1 FROM file_person p WHERE p.company = ? AND p.serial = ?")
                                          .arg(person_name(n("p"))),
                                      {company, code});
        return r.empty() ? QString() : r.value_at(0, 0).toString();
    };
    // Appends one database's lines to `rows`. `year` is the mark on the settlement row and
    // `year_sanad` the label to show. The extra condition on `no_kharid_zavlin` applies to this
    // year's rows alone, and the join to `nagad_bank` means that a line is listed when its bank
    // account is found.
    auto read = [&](db::connection& conn, int year, int year_sanad) {
        const bool later = year == -1;
        const db::row_set r = conn.query(
            db::named(
                c,
                u"SELECT n.serial, n.no_sanad, COALESCE(n.situation, 0), COALESCE(f.vagozar, 0), f.amount, "
                "TRIM(COALESCE(n.babat, '')), TRIM(COALESCE(n.{no}, '')), n.{date}, n.resead_date, f.no_kharid_zavlin, "
                "f.{year}, %2, TRIM(COALESCE(n.person, '')) FROM nagad_sanad n JOIN nagad_bank b ON "
                "b.company = n.company AND b.serial = n.bank JOIN nagad_sanad_factor f ON f.company = n.company AND "
                "f.serial = n.serial AND f.no_sanad = n.no_sanad + 4 AND f.number_check = n.check_hasab WHERE "
                "n.company "
                "= ? AND COALESCE(n.batel, 0) = 0 AND n.{final} = '1' AND n.{date} <= ? AND f.{year} = ? AND "
                "TRIM(f.zavlin) = ?%1")
                .arg(later ? QString() : n(" AND f.no_kharid_zavlin IN (0, -1)"),
                     n("TRIM(COALESCE(b.bank, '')) || ',' || TRIM(COALESCE(b.shoab, '')) || ',' || "
                       "TRIM(COALESCE(b.num_hasab, ''))")),
            {company, o.date_to, year, QString::number(serial)});
        for (int i = 0; i < r.record_count(); ++i) {
            const int kind = r.value_at(i, 1).toInt(), situation = r.value_at(i, 2).toInt(),
                      vagozar = r.value_at(i, 3).toInt();
            // Here the side is chosen per line and not per summed group, since each line is shown
            // with its own situation and dates.
            reports::supplier_line_side side = reports::supplier_side(kind, situation, vagozar, o.with_notes);
            // The next year's lines also show a restored cheque as paid and a passed-on cheque that
            // bounced back to the endorsee as received.
            if (later && kind == 3 && situation == 6) side = {false, true};
            if (later && kind == 3 && situation == 8 && vagozar == 1) side = {true, false};
            // This test must follow the two replacements above, because they can give a side to a
            // line that `supplier_side` left with none, whatever the notes option says.
            if (!side.received && !side.paid) continue;
            const qint64 amount = r.value_at(i, 4).toLongLong();
            const QString date = r.value_at(i, 7).toString().trimmed();
            // The amount goes into the column of its side and the other column gets 0. The order
            // of the values must match the column names at the end of the function.
            rows.push_back({date,
                            {year_sanad, side.received ? amount : 0, side.paid ? amount : 0, r.value_at(i, 5),
                             reports::situation_name(situation), r.value_at(i, 11), r.value_at(i, 8).toString().trimmed(),
                             date, r.value_at(i, 6), r.value_at(i, 0).toLongLong(), r.value_at(i, 10).toInt(), kind,
                             r.value_at(i, 9).toInt(), name_of(r.value_at(i, 12).toString())}});
        }
    };
    read(c, 0, fiscal_year);
    if (next) read(*next, -1, fiscal_year + 1);
    // The dates are compared as text, which gives calendar order when they are written year first
    // with padded months and days. The stable sort keeps lines of one date in the order read, this
    // year's before the next year's.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QVector<QVariant>> out;
    for (auto& r : rows) out.push_back(std::move(r.second));
    return db::row_set({n("year_sanad"), n("sum_res"), n("sum_pay"), n("babat"), n("situation_name"), n("bank_name"),
                        n("resead_date"), n("date"), n("no"), n("serial"), n("year"), n("no_sanad"),
                        n("no_kharid_zavlin"), n("person_name")},
                       std::move(out));
}

db::row_set run_statement_lines(db::connection& c, int company, qint64 serial) {
    return c.query(n("SELECT TRIM(COALESCE(attach, '')) AS attach, mandeh, credit, debit, name FROM nagad_sorat_radif "
                     "WHERE company = ? AND serial = ? ORDER BY radif"),
                   {company, serial});
}

// Follows the same steps as the statements, with settlements found through `kharid` and no
// deductions. `settled` has three states here, so it is a number and not a bool.
unsettled_list run_unsettled_petty_cash(db::connection& c, int company, const unsettled_options& o, int settled,
                                        db::connection* next) {
    QString where = db::named(c, u"t.company = ? AND COALESCE(t.batel, 0) = 0 AND t.{final} = 1 AND t.{date} <= ?");
    db::binds values{company, o.date_to};
    if (!o.person.trimmed().isEmpty()) {
        where += n(" AND t.person = ?");
        values.push_back(o.person.trimmed());
    }
    if (!o.no_tankhah.trimmed().isEmpty()) {
        where += n(" AND t.no_tankhah = ?");
        values.push_back(o.no_tankhah.trimmed());
    }
    // The table may hold several rows for one document: two rows of 300 and 200 with the same
    // serial, date, `barg` and person come back as one row of 500. A person column added to the
    // SELECT must also go into GROUP BY.
    const db::row_set docs = c.query(
        db::named(
            c,
            u"SELECT t.serial, t.{date}, t.barg, %1, TRIM(COALESCE(t.person, '')), COALESCE(p.no_person, 0), "
            "TRIM(COALESCE(p.char_name, '')), SUM(COALESCE(t.money, 0)) FROM nagad_tankhah t LEFT JOIN file_person p "
            "ON p.company = t.company AND p.serial = t.person WHERE %2 GROUP BY t.serial, t.{date}, t.barg, t.person, "
            "p.family, p.name, p.laghab, p.no_person, p.char_name ORDER BY t.serial")
            .arg(person_name(n("p")), where),
        values);
    const QHash<QString, received_paid> now = link_sums(c, company, n("kharid"), 0, o);
    const QHash<QString, received_paid> later =
        next ? link_sums(*next, company, n("kharid"), -1, o) : QHash<QString, received_paid>();
    unsettled_list out;
    std::vector<QVector<QVariant>> rows, every;
    for (int i = 0; i < docs.record_count(); ++i) {
        const qint64 serial = docs.value_at(i, 0).toLongLong(), money = docs.value_at(i, 7).toLongLong();
        const received_paid rp = sums_of(QString::number(serial), now, later);
        // With petty cash 500, received 100 and paid 600 the remainder is 500 + 100 - 600 = 0. A
        // document with no settlement rows keeps its full 500.
        const qint64 mandeh = money + rp.res - rp.pay;
        QVector<QVariant> row{serial, docs.value_at(i, 1).toString().trimmed(), docs.value_at(i, 2).toLongLong(),
                              docs.value_at(i, 3), docs.value_at(i, 4), docs.value_at(i, 5).toInt(), docs.value_at(i, 6),
                              money, rp.res, rp.pay, mandeh};
        every.push_back(row);
        // With -1 neither test applies and every document is kept. A negative remainder is not 0,
        // so it stays when 0 is asked for and drops out when 1 is.
        if (settled == 1 && mandeh != 0) continue;
        if (settled == 0 && mandeh == 0) continue;
        out.totals.money += money;
        out.totals.res += rp.res;
        out.totals.pay += rp.pay;
        rows.push_back(std::move(row));
    }
    out.totals.mandeh = out.totals.money + out.totals.res - out.totals.pay;
    const QStringList columns = {n("serial"),    n("date"),      n("barg"),    n("person_name"),
                                 n("person"),    n("no_person"), n("char_name"), n("sum_money"),
                                 n("sum_res"),   n("sum_pay"),   n("sum_mandeh")};
    out.rows = db::row_set(columns, std::move(rows));
    out.every_row = db::row_set(columns, std::move(every));
    return out;
}

// Takes no date or options and does not look at the treasury line itself, so its amounts need not
// add up to the document's received and paid sums in the main list. The four labels are bound
// first because their `?` marks stand in the SELECT list, before those of the WHERE clause.
db::row_set run_petty_cash_settlements(db::connection& c, int company, qint64 serial) {
    return c.query(
        db::named(
            c,
            u"SELECT serial, no_sanad, kharid, zavlin, number_check, amount, {year}, no_kharid_zavlin, vagozar, CASE "
            "no_sanad WHEN 5 THEN ? WHEN 6 THEN ? WHEN 7 THEN ? WHEN 8 THEN ? ELSE '' END AS babat, CASE WHEN no_sanad "
            "IN (6, 8) THEN amount ELSE 0 END AS money_res, CASE WHEN no_sanad IN (5, 7) THEN amount ELSE 0 END AS "
            "money_pay FROM nagad_sanad_factor WHERE company = ? AND no_sanad IN (5, 6, 7, 8) AND TRIM(zavlin) = '' "
            "AND "
            "TRIM(kharid) = ? ORDER BY no_sanad, serial"),
        {n("دريافت نقدي"), n("پرداخت نقدي"), n("دريافت چک"), n("پرداخت چک"), company, QString::number(serial)});
}

}  // namespace treasury
