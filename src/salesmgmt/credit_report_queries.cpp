/*
 * Turns sales and treasury records into row sets whose column names are what the callers read.
 * Some results come straight from one SQL statement; others are finished in C++, where sums are
 * merged per buyer, computed credits are laid out as rows or a status text is added. No state is
 * kept between calls, so the functions can be called in any order. The per-buyer functions take a
 * scope and a credit date, and the caller must pass the same pair to each for their figures to
 * agree.
 */
#include "salesmgmt/credit_report_queries.h"

#include <QHash>
#include <QStringList>

#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/reads_beside.h"

using namespace Qt::StringLiterals;

namespace salesmgmt {

namespace {

// A value that cannot be read as money counts as zero, so a missing ceiling or sum does not stop
// the arithmetic below.
core::money money_of(const QVariant& v) { return core::money::from_db(v).value_or(core::money()); }

}  // namespace

// Sums each buyer's final invoices dated from `from` to `to`, both days included, and takes off
// what was settled of them. The list starts from the invoices, so a buyer with none in the period
// has no row, whatever his ceiling.
db::row_set buyer_credit_rows(db::connection& c, int company, const QString& from, const QString& to) {
    const db::dialect& d = c.sql();
    // Not cancelled written out rather than as COALESCE(b.batel, 0) = 0: PostgreSQL cannot
    // estimate how many invoices an expression keeps, took the year's invoices for a few hundred
    // and sorted them to group them rather than hashing them.
    const QString invoices = u"b.company = ? AND b.no_sanad = 1 AND (b.batel = 0 OR b.batel IS NULL) AND b.final = 1"
                             u" AND b.%1 >= ? AND b.%1 <= ?"_s.arg(d.quote(u"date"_s));
    // The order follows the placeholders of `invoices`; a placeholder added there needs its value
    // here, and the settlement read below picks it up too.
    const db::binds period{company, from, to};
    // The invoices are summed per buyer before the persons are joined to them: joined first, a
    // year's invoices were grouped by every column of their buyer. Grouped again by those
    // columns, a buyer's sum counts once per person row of its code, as the join counted it.
    const QString buyers_sql =
        u"SELECT g.person, TRIM(COALESCE(f.family, '') || ' ' || COALESCE(f.name, '') || ' ' || COALESCE(f.laghab, ''))"
        u" AS person_name, f.no_person, f.char_name, f.atabar, SUM(g.invoiced) AS invoiced FROM (SELECT b.company,"
        u" b.person, SUM(b.sum_amount_f) AS invoiced FROM sale_book b WHERE %1 GROUP BY b.company, b.person%2) g"
        u" JOIN file_person f ON f.serial = g.person AND f.company = g.company"
        u" GROUP BY g.person, f.family, f.name, f.laghab, f.no_person, f.char_name, f.atabar ORDER BY g.person"_s.arg(
            invoices, d.planned_apart());
    // What cash receipts and cashed cheques settled of those invoices, per buyer.
    db::binds b{company};
    // The settlement read has a placeholder of its own, x.company, ahead of the invoice condition,
    // so the company is bound twice.
    b.insert(b.end(), period.begin(), period.end());
    // Only the invoice date is bounded: a receipt dated after `to` still lowers the debt of an
    // invoice within the period. A missing cheque number and an empty one are treated as equal, so
    // cash lines find their receipt.
    const QString settled_sql =
        u"SELECT b.person, SUM(x.amount) AS amount FROM nagad_sanad_factor x"
        u" JOIN nagad_sanad n ON n.serial = x.serial AND n.no_sanad = x.no_sanad AND n.company = x.company"
        u" AND COALESCE(n.check_hasab, '') = COALESCE(x.number_check, '')"
        u" JOIN sale_book b ON b.factor = x.zavlin AND b.company = x.company"
        u" WHERE x.company = ? AND x.year = 0 AND x.no_kharid_zavlin = 0 AND COALESCE(n.batel, 0) = 0"
        u" AND (n.no_sanad = 1 OR (n.no_sanad = 3 AND n.situation = 3)) AND %1 GROUP BY b.person"_s.arg(invoices);
    // Each read takes some tenths of a second on PostgreSQL: the two run beside each other, in
    // one snapshot.
    std::vector<db::row_set> read = db::query_beside(c, db::reads{{buyers_sql, period}}, db::reads{{settled_sql, b}});
    const db::row_set buyers = std::move(read[0]);
    const db::row_set settled = std::move(read[1]);
    // Keyed by the trimmed code; the loop over the buyers trims as well, so padding in either
    // result cannot break the match.
    QHash<QString, core::money> paid;
    for (int i = 0; i < settled.record_count(); ++i)
        paid.insert(settled.value_at(i, u"person"_s).toString().trimmed(), money_of(settled.value_at(i, u"amount"_s)));

    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(buyers.record_count()));
    for (int i = 0; i < buyers.record_count(); ++i) {
        const QString person = buyers.value_at(i, u"person"_s).toString().trimmed();
        const core::money atabar = money_of(buyers.value_at(i, u"atabar"_s));
        // A buyer with no settlement gets a default amount from the hash, so his whole invoiced
        // sum is debt. With a ceiling of 1000, 700 invoiced and 300 settled, the debt is 400 and
        // the row shows 600 left.
        const core::money debt = money_of(buyers.value_at(i, u"invoiced"_s)) - paid.value(person);
        rows.push_back({(atabar - debt).to_db(), debt.to_db(), atabar.to_db(), buyers.value_at(i, u"person_name"_s),
                        person, buyers.value_at(i, u"no_person"_s), buyers.value_at(i, u"char_name"_s)});
    }
    // The names are matched to the values by position, so this list and the push_back above must
    // change together.
    return db::row_set({u"mandeh"_s, u"credit"_s, u"atabar"_s, u"person_name"_s, u"person"_s, u"no_person"_s,
                        u"char_name"_s},
                       std::move(rows));
}

// Reads nothing from the database: each credit becomes one row, in the order given, and the
// remaining credit is asked of the record as the row is built. An empty vector gives the columns
// without rows.
db::row_set credit_analysis_rows(const std::vector<agent_customer_credit>& credits) {
    std::vector<QVector<QVariant>> rows;
    rows.reserve(credits.size());
    for (const agent_customer_credit& r : credits)
        rows.push_back({r.remaining().to_db(), r.sum_pay.to_db(), r.sum_res_check.to_db(), r.sum_res.to_db(),
                        r.sum_factor.to_db(), r.atabar2, r.atabar.to_db(), r.person_name, r.person, r.no_person,
                        r.char_name, r.atabar_date});
    return db::row_set({u"sum_mandeh"_s, u"sum_pay"_s, u"sum_res_check"_s, u"sum_res"_s, u"sum_factor"_s, u"atabar2"_s,
                        u"atabar"_s, u"person_name"_s, u"person"_s, u"no_person"_s, u"char_name"_s, u"atabar_date"_s},
                       std::move(rows));
}

// Kind 1 lists approved invoices and any other value lists pro-formas not yet tied to an invoice
// number. Documents are chosen by person_atabar, the person whose credit they use, while the
// person_name column shows the document's own person, who may differ.
db::row_set credit_documents(db::connection& c, int company, const buyer_credit_scope& scope,
                             const QString& credit_date, int kind) {
    const db::dialect& d = c.sql();
    const QString date = d.quote(u"date"_s);
    // The invoices and pro-formas behind the buyer's used credit, as the credit sums take them.
    QString where = kind == 1 ? u"s.tayid = 1 AND s.no_sanad = 1 AND %1"_s.arg(credit_open_invoice(u"s"_s))
                              : u"TRIM(COALESCE(s.factor, '')) = '' AND s.no_sanad = 3 AND %1"_s.arg(credit_live_document(u"s"_s));
    where += u" AND s.company = ? AND s.person_atabar = ? AND s.%1 >= ?"_s.arg(date);
    // A null credit date is bound as an empty string, since a comparison with an SQL NULL is never
    // true and would leave the list empty.
    db::binds b{company, scope.person.trimmed(), credit_date.isNull() ? u""_s : credit_date};
    // Without an end date the list is open upwards. The value goes last because its placeholder is
    // the last in the condition.
    if (!scope.date_to.isEmpty()) {
        where += u" AND s.%1 <= ?"_s.arg(date);
        b.push_back(scope.date_to);
    }
    if (scope.final_only) where += u" AND s.final = 1"_s;
    // Takes the name of a sale_book column, not a person's code. MAX keeps the subquery to one
    // value when several person rows share a code, where a join would repeat the document; an
    // unknown code gives an empty name.
    auto name_of = [](const QString& code) {
        return u"COALESCE((SELECT MAX(TRIM(TRIM(COALESCE(f.family, '')) || ' ' || TRIM(COALESCE(f.name, '')) || ' ' ||"
               u" TRIM(COALESCE(f.laghab, '')))) FROM file_person f WHERE f.company = s.company AND f.serial = s.%1), '')"_s
            .arg(code);
    };
    return c.query(u"SELECT s.serial, s.no_sanad, s.factor, s.%1 AS date, s.sum_amount, s.sum_amount_f,"
                   u" COALESCE((SELECT MAX(k.center_name) FROM center k WHERE k.company = s.company AND"
                   u" k.center_code = s.center), '') AS center_name, %2 AS person_sale_name, %3 AS person_name,"
                   u" COALESCE((SELECT MAX(w.name) FROM stock_stock w WHERE w.company = s.company AND"
                   u" w.serial = s.stock), '') AS stock_name FROM sale_book s WHERE %4 ORDER BY s.%1, s.serial"_s
                       .arg(date, name_of(u"person_sale"_s), name_of(u"person"_s), where),
                   b);
}

// Passes on the buyer's credit links with their columns unchanged and adds a status text as the
// last one.
db::row_set credit_treasury_rows(db::connection& c, int company, const buyer_credit_scope& scope,
                                 const QString& credit_date, credit_link which) {
    const db::row_set links = buyer_credit_links(c, company, scope, credit_date, which);
    QStringList columns = links.columns();
    columns << u"situation_name"_s;
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(links.record_count()));
    for (int i = 0; i < links.record_count(); ++i) {
        QVector<QVariant> r;
        // Copied by position, so a column added to the links query appears here without a change.
        for (int k = 0; k < links.columns().size(); ++k) r.push_back(links.value_at(i, k));
        const int kind = links.value_at(i, u"no_sanad"_s).toInt();
        const int situation = links.value_at(i, u"situation"_s).toInt();
        QString name;
        // The same numbers read differently per list: kind 3 with situation 3 is "وصول شده" among
        // the received but "در جريان وصول" among the paid, where situation 3 counts as collected
        // only for kind 4.
        switch (which) {
        case credit_link::received:
            name = kind == 1 || situation == 3 ? u"وصول شده"_s : u"واگذار شده"_s;
            break;
        case credit_link::in_hand:
            name = situation == 1 ? u"نزد صندوق"_s : u"در جريان وصول"_s;
            break;
        case credit_link::paid:
            if (kind == 2 || (kind == 4 && situation == 3))
                name = u"وصول شده"_s;
            else if (kind == 3 && situation == 7)
                name = u"واگذار شده"_s;
            else
                name = u"در جريان وصول"_s;
            break;
        }
        r.push_back(name);
        rows.push_back(r);
    }
    return db::row_set(columns, std::move(rows));
}

// Lists persons with a non-zero ceiling who occur in sale_visitor. The IN test keeps an agent with
// several such rows from being listed more than once. Both sums are NULL here, cast so that the
// columns still have a type.
db::row_set credit_agents(db::connection& c, int company) {
    return c.query(
        u"SELECT CAST(NULL AS BIGINT) AS sum_mandeh, CAST(NULL AS BIGINT) AS sum_factor, p.atabar,"
        u" TRIM(TRIM(COALESCE(p.family, '')) || ' ' || TRIM(COALESCE(p.name, '')) || ' ' || TRIM(COALESCE(p.laghab, '')))"
        u" AS person_name, p.serial AS person, p.no_person FROM file_person p WHERE p.company = ? AND"
        u" COALESCE(p.atabar, 0) <> 0 AND p.serial IN (SELECT v.person FROM sale_visitor v WHERE v.company = ? AND"
        u" v.no_sanad = 1) ORDER BY p.serial"_s,
        {company, company});
}

// Looks at invoices and pro-formas alike, cancelled and non-final ones included. With no such
// document MAX yields NULL, which comes back as an empty string.
QString latest_sales_date(db::connection& c, int company) {
    return c.scalar(u"SELECT MAX(%1) FROM sale_book WHERE company = ? AND no_sanad IN (1, 3)"_s.arg(c.sql().quote(u"date"_s)),
                    {company})
        .toString();
}

}  // namespace salesmgmt
