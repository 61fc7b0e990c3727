/*
 * Builds one SQL statement from two selections, runs it, and turns its rows into a list with
 * received and paid totals. The first selection takes ordinary settlements and the second takes
 * received cheques that were passed on. SQL decides which amount column a settlement starts in;
 * the loop afterwards moves returned cheques to the paid side and adjusts the state name. The
 * order of the bound values must follow the order of the markers in the SQL text.
 */
#include "sales/sale_invoice_treasury.h"

#include <QStringList>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

using namespace Qt::StringLiterals;

namespace sales {

// The state is the index into the table, so the order of the names matters: 6 gives the
// returned-cheque name, while -1 and 9 give an empty string. The list function compares against
// that name, so its spelling must stay the same in both places.
QString cheque_state_name(int situation) {
    static const QStringList names = {QString(),     u"چک نزد صندوق"_s, u"در جريان وصول"_s,
                                      u"وصول شده"_s, u"برگشتي"_s,       u"دايره حقوقي"_s,
                                      u"استرداد"_s,  u"واگذار شده"_s,   u"برگشتي واگذار شده"_s};
    return situation >= 0 && situation < names.size() ? names[situation] : QString();
}

invoice_treasury_list invoice_treasury_documents(db::connection& c, int company, const QString& factor,
                                                 treasury_link link) {
    invoice_treasury_list out;
    const QString number = factor.trimmed();
    if (number.isEmpty()) return out;
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    // COALESCE comes first because joining text with a null in SQL would make the whole name null.
    auto text = [&](const QString& alias, const char* n) { return u"TRIM(COALESCE(%1.%2, ''))"_s.arg(alias, q(n)); };
    // Every part keeps its place, an empty one too, so that two accounts never read alike.
    const QString bank_name =
        u"%1 || ',' || %2 || ',' || %3"_s.arg(text(u"b"_s, "bank"), text(u"b"_s, "shoab"), text(u"b"_s, "num_hasab"));
    // The subquery yields null when no person matches, hence the outer COALESCE. Its company
    // marker stands in the select list, ahead of the markers in the WHERE clause.
    const QString person_name = db::named(d,
                                          u"COALESCE((SELECT TRIM(%1 || ' ' || %2 || ' ' || %3) FROM {file_person} p "
                                          u"WHERE p.{company} = ? AND p.{serial} = s.{person}), '')")
                                    .arg(text(u"p"_s, "family"), text(u"p"_s, "name"), text(u"p"_s, "laghab"));
    // The two selections share their tables and conditions; they differ in the settlement's
    // `vagozar` and in which amount column the settled amount goes to.
    auto selection = [&](const QString& res, const QString& pay, const QString& extra) {
        // Settlement and document are matched on serial, kind and cheque number together, so equal
        // serials of different kinds do not mix.
        return db::named(
                   d,
                   u"SELECT %1 AS sum_res, %2 AS sum_pay, s.{situation} AS situation, %3 AS bank_name, %4 AS "
                   u"person_name, "
                   u"s.{date} AS doc_date, s.{no} AS doc_no, s.{serial} AS doc_serial, s.{no_sanad} AS doc_kind, ")
                   .arg(res, pay, bank_name, person_name) +
               u"COALESCE(s.%1, 0) AS doc_vosol, COALESCE(s.%2, 0) AS doc_money_pay "_s.arg(q("vosol"), q("money_pay")) +
               db::named(
                   d,
                   u"FROM {nagad_sanad} s JOIN {nagad_sanad_factor} f ON s.{serial} = f.{serial} AND s.{no_sanad} = "
                   u"f.{no_sanad} AND s.{check_hasab} = f.{number_check} JOIN {nagad_bank} b ON s.{bank} = b.{serial} "
                   u"WHERE s.{company} = ? ") +
               u"AND b.%1 = ? AND f.%1 = ? AND f.%2 = ? AND f.%3 = ? AND COALESCE(s.%4, 0) = 0 AND f.%5 = ? AND "_s.arg(
                   q("company"), q("no_kharid_zavlin"), q("year"), q("batel"), q(link.purchase ? "kharid" : "zavlin")) +
               extra;
    };
    const QString amount = u"f."_s + q("amount");
    // Kinds 1 and 3 fill the received column, 2 and 4 the paid one; the other column gets 0. A
    // settlement of 500 with kind 3 gives 500 and 0.
    const QString first = selection(u"CASE WHEN f.%1 IN (1, 3) THEN %2 ELSE 0 END"_s.arg(q("no_sanad"), amount),
                                    u"CASE WHEN f.%1 IN (2, 4) THEN %2 ELSE 0 END"_s.arg(q("no_sanad"), amount),
                                    u"f.%1 = 0"_s.arg(q("vagozar")));
    // Here the whole amount is paid, because the received cheque was handed on to settle this
    // document.
    const QString second = selection(
        u"0"_s, amount, u"s.%1 = 3 AND s.%2 = 7 AND f.%3 = 1"_s.arg(q("no_sanad"), q("situation"), q("vagozar")));
    // UNION ALL keeps identical rows; plain UNION would merge two equal settlements and lower the
    // totals.
    const QString sql = u"SELECT * FROM (%1 UNION ALL %2) x ORDER BY doc_date"_s.arg(first, second);
    db::binds binds;
    // Each selection has seven markers: company for the person, document, bank and settlement,
    // then the link mark, the year and the number. The list is bound twice, fourteen values in
    // all, so a marker added to a selection needs its value at the same position here.
    for (int i = 0; i < 2; ++i)
        for (const QVariant& v :
             {QVariant(company), QVariant(company), QVariant(company), QVariant(company),
              QVariant(link.no_kharid_zavlin), QVariant(link.year), QVariant(number)})
            binds.push_back(v);
    const db::row_set rows = c.query(sql, binds);
    for (int i = 0; i < rows.record_count(); ++i) {
        invoice_treasury_row r;
        auto v = [&](const char* n) { return rows.value_at(i, QString::fromLatin1(n)); };
        const qint64 res = v("sum_res").toLongLong(), pay = v("sum_pay").toLongLong();
        // The test below reads this name. The purchase wording replaces it after the amounts are
        // settled, so it cannot affect the totals.
        r.situation = cheque_state_name(v("situation").toInt());
        if (r.situation == u"استرداد"_s) {
            // A received cheque given back to its payer: its amount counts as paid.
            r.sum_pay = res;
            out.total_paid += res;
        } else {
            // For kinds 1 to 4 at most one of the two is nonzero, so adding both does not count an
            // amount twice.
            r.sum_pay = pay;
            r.sum_res = res;
            out.total_received += res;
            out.total_paid += pay;
        }
        // On the purchase side a cheque the document pays out and that is not collected yet says
        // so in its state; a received cheque passed on or given back keeps its state's name.
        if (link.purchase && v("doc_no").toString().trimmed() == u"چک"_s && v("doc_vosol").toLongLong() == 0 &&
            v("doc_money_pay").toLongLong() != 0)
            r.situation = u"وصول نشده"_s;
        r.bank = v("bank_name").toString();
        r.person = v("person_name").toString();
        r.date = v("doc_date").toString();
        r.no = v("doc_no").toString().trimmed();
        r.serial = v("doc_serial").toLongLong();
        r.no_sanad = v("doc_kind").toInt();
        out.rows.push_back(r);
    }
    return out;
}

}  // namespace sales
