/*
 * Works out how much of their credit customers have used, from ceilings in file_person, documents
 * in sale_book and settlements in nagad_sanad_factor joined to nagad_sanad. buyer_credits reads
 * all its buyers with three queries and matches the results in memory, agent_customer_credits runs
 * one statement per customer of an agent, and buyer_credit_links lists the settlement rows of one
 * kind. Statements are put together from text fragments whose {name} marks are replaced last by
 * quoted(). Binds go by position, so each bind list must follow the order of the question marks in
 * the finished text.
 */
#include "library/credit_queries.h"

#include <QHash>
#include <QStringList>

#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace {

// A stored amount or sum as whole rials (0 when the column holds no number).
core::money amount_of(const QVariant& v) {
    return core::money::from_db(v).value_or(core::money());
}

// While found is false the other fields hold only their defaults and say nothing about the person.
struct ceiling {
    bool found = false;
    core::money atabar;
    qint64 atabar2 = 0;
    QString atabar_date;
};

// The query itself drops a ceiling that is NULL or 0, so found means that the person exists in the
// company and has a ceiling other than 0.
ceiling read_ceiling(db::connection& c, int company, const QString& person) {
    const auto& d = c.sql();
    db::row_set r = c.query(db::named(d,
                                      u"SELECT {atabar}, {atabar2}, {atabar_date} FROM {file_person} WHERE {company} = "
                                      u"? AND {serial} = ? AND coalesce({atabar}, 0) <> 0"),
                            {company, person});
    ceiling out;
    if (r.empty()) return out;
    r.move_first();
    out.found = true;
    out.atabar = amount_of(r.value(QStringLiteral("atabar")));
    out.atabar2 = r.integer(QStringLiteral("atabar2"));
    out.atabar_date = r.text(QStringLiteral("atabar_date"));
    return out;
}

// Replaces {name} by the quoted identifier, so that the statements below stay readable.
QString quoted(const db::dialect& d, QString sql) {
    // Only the names in this list are replaced. A mark that is missing here stays in the SQL with
    // its braces, so a new {name} in a statement needs an entry. Columns written without braces,
    // such as p.atabar, are left alone.
    static const QStringList names = {"sale_book",
                                      "nagad_sanad",
                                      "nagad_sanad_factor",
                                      "company",
                                      "no_sanad",
                                      "factor",
                                      "date",
                                      "tayid",
                                      "person",
                                      "person_sale",
                                      "person_atabar",
                                      "person_sale_atabar",
                                      "sum_amount_f",
                                      "by_pass",
                                      "by_pass_amount_f",
                                      "batel",
                                      "money_ok",
                                      "serial",
                                      "situation",
                                      "check_hasab",
                                      "number_check",
                                      "amount",
                                      "zavlin",
                                      "year",
                                      "no_kharid_zavlin",
                                      "vagozar"};
    // The braces are part of the searched text, so replacing {person} does not touch
    // {person_sale}.
    for (const QString& n : names) sql.replace(QLatin1Char('{') + n + QLatin1Char('}'), d.quote(n));
    return sql;
}

// The treasury line (n) a settlement row (x) belongs to: the line of the row's document that holds
// the row's cheque; when no line of the document holds it, the document's first line not
// cancelled (by cheque number; a cash document has one line). Each settlement row is so taken
// once, and a payment whose row names no cheque of its line still counts.
const QString line_of_link = QStringLiteral(
    "n.{serial} = x.{serial} AND n.{no_sanad} = x.{no_sanad} AND n.{company} = x.{company} AND"
    " coalesce(n.{check_hasab}, '') = CASE WHEN EXISTS (SELECT 1 FROM {nagad_sanad} m WHERE m.{serial} = x.{serial}"
    " AND m.{no_sanad} = x.{no_sanad} AND m.{company} = x.{company} AND coalesce(m.{check_hasab}, '') ="
    " coalesce(x.{number_check}, '')) THEN coalesce(x.{number_check}, '') ELSE (SELECT min(coalesce(m.{check_hasab},"
    " '')) FROM {nagad_sanad} m WHERE m.{serial} = x.{serial} AND m.{no_sanad} = x.{no_sanad} AND m.{company} ="
    " x.{company} AND coalesce(m.{batel}, 0) = 0) END");

// Receipts count only on the line of the cheque the settlement row names.
const QString same_cheque = QStringLiteral("coalesce(n.{check_hasab}, '') = coalesce(x.{number_check}, '')");

// Sum of the links of treasury lines to the invoices of `invoice_set`, for the lines that
// `line_kind` admits. Binds: the invoice set's values, then company.
QString link_sum(const QString& invoice_set, const QString& extra, const QString& line_kind) {
    // The question mark of x.company stands before those of the invoice set, so the company is
    // bound first and the set's values follow. line_kind is put in parentheses because a caller
    // may pass a bare OR, which would otherwise escape the other conditions. The coalesce gives 0
    // when no settlement row matches.
    return QStringLiteral(
               "(SELECT coalesce(sum(x.{amount}), 0) FROM {nagad_sanad_factor} x JOIN {nagad_sanad} n ON %4"
               " WHERE x.{company} = ? AND coalesce(n.{batel}, 0) = 0 %1 AND x.{zavlin} IN (%2) AND (%3))")
        .arg(extra, invoice_set, line_kind, line_of_link);
}

// True for a factor that is NULL, empty or only blanks. The sum of the agent's documents asks this
// of no_sanad 3 only.
const QString empty_factor = QStringLiteral("trim(coalesce({factor}, '')) = ''");

// A mark of the sales-book row `alias` (or of the one row read, with no alias) that is 0 or
// empty, written out rather than as coalesce(x, 0) = 0, which PostgreSQL cannot estimate. The
// marks' names need no quoting on either back-end.
QString unmarked(const QString& alias, const char* mark) {
    // With alias b and mark batel this gives (b.batel = 0 OR b.batel IS NULL). The parentheses
    // hold the OR together when callers add further tests with AND.
    const QString column = (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + QLatin1String(mark);
    return QStringLiteral("(%1 = 0 OR %1 IS NULL)").arg(column);
}

// Which treasury lines (n) and settlement rows (x) make each of the three sums.
QString link_condition(credit_link which) {
    // The three conditions do not overlap. A line with no_sanad 3 goes by its situation: 3 is
    // received, 1 and 2 are in hand, and 7 is received when vagozar is 0 but paid when it is 1.
    // Each text comes with its own outer parentheses, so it can follow an AND or stand in a CASE.
    switch (which) {
    case credit_link::received:
        return QStringLiteral(
                   "(%1 AND (n.{no_sanad} = 1 OR (n.{no_sanad} = 3 AND n.{situation} = 3) OR (n.{no_sanad} = 3 AND"
                   " n.{situation} = 7 AND x.{vagozar} = 0)))")
            .arg(same_cheque);
    case credit_link::in_hand:
        return QStringLiteral("(%1 AND n.{no_sanad} = 3 AND n.{situation} IN (1, 2))").arg(same_cheque);
    // Paid leaves the switch for the return below. Unlike the other two it has no cheque test, so
    // it also counts a row whose line was chosen by the fallback in line_of_link.
    case credit_link::paid:
        break;
    }
    return QStringLiteral(
        "(n.{no_sanad} = 2 OR (n.{no_sanad} = 4 AND n.{situation} IN (0, 3)) OR (n.{no_sanad} = 3 AND"
        " n.{situation} = 7 AND x.{vagozar} = 1))");
}

}  // namespace

// Runs one query for the buyers, one for their documents and one for their settlements, then joins
// the three by buyer code. The result has one row per buyer in the order of the serial, also for a
// buyer without documents, whose sums keep their defaults.
std::vector<agent_customer_credit> buyer_credits(db::connection& c, int company, const buyer_credit_scope& scope) {
    const auto& d = c.sql();
    // The buyers.
    QString who = QStringLiteral("p.{company} = ? AND coalesce(p.atabar, 0) <> 0");
    // These values belong to the text of who and are used again wherever that text is. A question
    // mark added to who needs its value pushed here, in the same order.
    db::binds who_binds{company};
    // A blank person sets no limit, so every buyer of the company with a ceiling other than 0 is
    // read.
    if (!scope.person.trimmed().isEmpty()) {
        who += QStringLiteral(" AND p.{serial} = ?");
        who_binds.push_back(scope.person.trimmed());
    }
    // Leaves out persons who are also listed in sale_visitor for the same company. The test has no
    // bind of its own.
    if (scope.skip_agents)
        who += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM sale_visitor v WHERE v.{company} = p.{company} AND"
                              " v.{person} = p.{serial})");
    db::row_set buyers = c.query(
        quoted(d, QStringLiteral("SELECT p.{serial}, p.family, p.name, p.laghab, p.no_person, p.char_name, p.atabar,"
                                 " p.atabar2, p.atabar_date FROM file_person p WHERE %1 ORDER BY p.{serial}")
                      .arg(who)),
        who_binds);
    std::vector<agent_customer_credit> out;
    // Without buyers the two sums below would have nothing to add to, so they are not run.
    if (buyers.empty()) return out;

    // The buyer's documents: approved, open, dated from the buyer's credit date (an empty date
    // counts from the beginning) up to the scope's date.
    QString documents = QStringLiteral("b.{company} = ? AND b.{tayid} = 1 AND %1 AND b.{date} >= coalesce(p.atabar_date, '')")
                            .arg(credit_open_invoice(QStringLiteral("b")));
    db::binds document_binds{company};
    if (!scope.date_to.isEmpty()) {
        documents += QStringLiteral(" AND b.{date} <= ?");
        document_binds.push_back(scope.date_to);
    }
    // The join repeats the whole buyer test, so both sums cover the same buyers as the list above,
    // and p.atabar_date is at hand for the date test in documents.
    const QString buyer_join =
        QStringLiteral("JOIN file_person p ON p.{company} = b.{company} AND p.{serial} = b.{person_atabar} AND %1")
            .arg(who);
    // The join comes before the WHERE in the text, so the buyer's values go first. With a person
    // and an end date the list is company, person, company, end date.
    db::binds factor_binds = who_binds;
    factor_binds.insert(factor_binds.end(), document_binds.begin(), document_binds.end());
    // This narrows the document sum only. The settlement query tests the final mark of the
    // treasury line instead.
    const QString final_test = scope.final_only ? QStringLiteral(" AND b.final = 1") : QString();
    // Documents with no_sanad 1 always count here, those with no_sanad 3 only when they name no
    // factor. Buyers without a matching document get no row at all.
    const db::row_set factors = c.query(
        quoted(d, QStringLiteral("SELECT b.{person_atabar} AS who, sum(b.{sum_amount_f}) AS amount FROM {sale_book} b"
                                 " %1 WHERE %2 AND (b.{no_sanad} = 1 OR (b.{no_sanad} = 3 AND"
                                 " trim(coalesce(b.{factor}, '')) = ''))%3 GROUP BY b.{person_atabar}")
                      .arg(buyer_join, documents, final_test)),
        factor_binds);

    // What the treasury settled of the buyer's invoices (of any finality), by the kind and state
    // of the settling line; each settlement row is taken once, with its own line.
    const QString received = link_condition(credit_link::received);
    const QString in_hand = link_condition(credit_link::in_hand);
    const QString paid = link_condition(credit_link::paid);
    // The invoice subselect with its join stands before the outer WHERE, so its values come first
    // and the company of the settlement rows is added last.
    db::binds link_binds = factor_binds;
    link_binds.push_back(company);
    // One pass fills all three sums, each CASE adding 0 for rows of another kind. The DISTINCT
    // keeps a settlement row from being counted again when several sale_book rows share a factor
    // and a buyer. %7 stands ahead of %6 in the text, but neither brings a question mark, so the
    // order of the binds is not touched.
    const db::row_set links = c.query(
        quoted(d, QStringLiteral(
                      "SELECT i.who, sum(CASE WHEN %1 THEN x.{amount} ELSE 0 END) AS sum_res,"
                      " sum(CASE WHEN %2 THEN x.{amount} ELSE 0 END) AS sum_res_check,"
                      " sum(CASE WHEN %3 THEN x.{amount} ELSE 0 END) AS sum_pay FROM {nagad_sanad_factor} x"
                      " JOIN (SELECT DISTINCT b.{factor} AS factor, b.{person_atabar} AS who FROM {sale_book} b %4"
                      " WHERE %5 AND b.{no_sanad} = 1) i ON i.factor = x.{zavlin}"
                      " JOIN {nagad_sanad} n ON %7"
                      " WHERE x.{company} = ? AND x.{year} = 0 AND x.{no_kharid_zavlin} = 0 AND"
                      " coalesce(n.{batel}, 0) = 0%6 GROUP BY i.who")
                      .arg(received, in_hand, paid, buyer_join, documents,
                           scope.final_only ? QStringLiteral(" AND n.final = '1'") : QString(), line_of_link)),
        link_binds);

    // Both maps lead from a buyer code to a row number. The code is trimmed here and again at the
    // lookup, so blanks around it cannot part a buyer from the sums.
    QHash<QString, int> factor_row, link_row;
    for (int i = 0; i < factors.record_count(); ++i)
        factor_row.insert(factors.text_at(i, QStringLiteral("who")).trimmed(), i);
    for (int i = 0; i < links.record_count(); ++i)
        link_row.insert(links.text_at(i, QStringLiteral("who")).trimmed(), i);
    for (buyers.move_first(); !buyers.eof(); buyers.move_next()) {
        agent_customer_credit row;
        row.person = buyers.text(QStringLiteral("serial"));
        // Blank parts are skipped before joining, so a person with only a family name and a laghab
        // gets one blank between them, not two.
        QStringList parts;
        for (const char* n : {"family", "name", "laghab"}) {
            const QString p = buyers.text(QLatin1String(n)).trimmed();
            if (!p.isEmpty()) parts << p;
        }
        row.person_name = parts.join(QLatin1Char(' '));
        row.no_person = buyers.integer(QStringLiteral("no_person"));
        row.char_name = buyers.text(QStringLiteral("char_name"));
        row.atabar = amount_of(buyers.value(QStringLiteral("atabar")));
        row.atabar2 = buyers.integer(QStringLiteral("atabar2"));
        row.atabar_date = buyers.text(QStringLiteral("atabar_date"));
        const QString key = row.person.trimmed();
        // -1 stands for no row, since 0 is a valid row number. The sum then keeps the default it
        // was made with.
        if (const int f = factor_row.value(key, -1); f >= 0)
            row.sum_factor = amount_of(factors.value_at(f, QStringLiteral("amount")));
        if (const int l = link_row.value(key, -1); l >= 0) {
            row.sum_res = amount_of(links.value_at(l, QStringLiteral("sum_res")));
            row.sum_res_check = amount_of(links.value_at(l, QStringLiteral("sum_res_check")));
            row.sum_pay = amount_of(links.value_at(l, QStringLiteral("sum_pay")));
        }
        out.push_back(row);
    }
    return out;
}

// Lists the single settlement rows of one kind for one buyer, using the same line choice and the
// same conditions as the sums in buyer_credits. The credit date is given by the caller and not
// read from file_person. scope.person must name a buyer, because a blank one is compared as it is
// and does not mean all buyers here.
db::row_set buyer_credit_links(db::connection& c, int company, const buyer_credit_scope& scope,
                               const QString& credit_date, credit_link which) {
    const auto& d = c.sql();
    QString invoices = QStringLiteral(
                           "b.{company} = ? AND b.{no_sanad} = 1 AND b.{tayid} = 1 AND %1 AND b.{person_atabar} = ? AND"
                           " b.{date} >= ?")
                           .arg(credit_open_invoice(QStringLiteral("b")));
    // An empty credit date, or none, counts from the beginning.
    db::binds b{company, scope.person.trimmed(), credit_date.isNull() ? QStringLiteral("") : credit_date};
    if (!scope.date_to.isEmpty()) {
        invoices += QStringLiteral(" AND b.{date} <= ?");
        b.push_back(scope.date_to);
    }
    // The invoice subselect comes before the outer company test, so the finished list is company,
    // person, credit date, the end date if there is one, and company again.
    b.push_back(company);
    const QString amount = QStringLiteral("x.{amount}");
    // Each row carries its amount in one of two columns and a literal 0 in the other: paid rows
    // fill money_pay, received and in-hand rows fill money_res. The columns are therefore the same
    // for all three kinds.
    const bool pay = which == credit_link::paid;
    // The column no is quoted by hand through %1 because quoted() does not list it. The final test
    // follows the line n, as in the settlement sums of buyer_credits.
    return c.query(
        quoted(d, QStringLiteral("SELECT n.{serial}, n.{no_sanad}, n.%1 AS no, n.{date}, n.resead_date, n.vosol_date,"
                                 " n.babat, n.{situation}, %2 AS money_res, %3 AS money_pay, n.{person} FROM"
                                 " {nagad_sanad_factor} x JOIN {nagad_sanad} n ON %7"
                                 " WHERE x.{zavlin} IN (SELECT b.{factor} FROM {sale_book} b WHERE %4) AND"
                                 " x.{company} = ? AND x.{year} = 0 AND x.{no_kharid_zavlin} = 0 AND"
                                 " coalesce(n.{batel}, 0) = 0 AND %5%6 ORDER BY n.{date}, n.{serial}")
                      .arg(d.quote(QStringLiteral("no")), pay ? QStringLiteral("0") : amount,
                           pay ? amount : QStringLiteral("0"), invoices, link_condition(which),
                           scope.final_only ? QStringLiteral(" AND n.final = '1'") : QString(), line_of_link)),
        b);
}

// True when neither by_pass nor batel is set. The result is a plain chain of ANDs without outer
// parentheses, so a caller that combines it with OR or NOT has to add them.
QString credit_live_document(const QString& alias) {
    return unmarked(alias, "by_pass") + QStringLiteral(" AND ") + unmarked(alias, "batel");
}

// Adds the money_ok mark to the live test. The buyer queries use this stricter form, while the
// agent queries use credit_live_document and so also count invoices with money_ok set.
QString credit_open_invoice(const QString& alias) {
    return unmarked(alias, "money_ok") + QStringLiteral(" AND ") + credit_live_document(alias);
}

core::money customer_credit_remaining(db::connection& c, int company, const QString& customer) {
    // No code names no buyer; an empty scope would list them all.
    if (customer.trimmed().isEmpty()) return {};
    // Agents are not skipped, so a customer who is also listed in sale_visitor still gets an
    // answer.
    buyer_credit_scope scope;
    scope.person = customer;
    scope.skip_agents = false;
    const std::vector<agent_customer_credit> rows = buyer_credits(c, company, scope);
    // No row means that the customer is unknown or has no ceiling; both give zero.
    return rows.empty() ? core::money() : rows.front().remaining();
}

// Finds the customers with at least one live document of no_sanad 1 or 3 under this agent, then
// runs the same statement for each of them. Unlike buyer_credits it does not ask for a ceiling, so
// customers whose atabar is 0 or NULL are listed too.
std::vector<agent_customer_credit> agent_customer_credits(db::connection& c, int company, const QString& agent,
                                                        const QString& date_to) {
    // Documents dated up to `date_to`, when one is given.
    const QString upto = date_to.isEmpty() ? QString() : QStringLiteral(" AND {date} <= ?");
    const auto& d = c.sql();
    const db::quoter q(d);
    // The outer company test stands before the subselect, so the company is bound twice, followed
    // by the agent and then the end date when upto is not empty.
    db::row_set customers = c.query(
        quoted(d, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 IN (SELECT DISTINCT {person} FROM {sale_book}"
                                 " WHERE {company} = ? AND {no_sanad} IN (1, 3) AND %6"
                                 " AND {person_sale_atabar} = ?%5) ORDER BY %4")
                      .arg(d.quote_list({QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("name"),
                                         QStringLiteral("laghab"), QStringLiteral("no_person"),
                                         QStringLiteral("char_name"), QStringLiteral("atabar"),
                                         QStringLiteral("atabar2"), QStringLiteral("atabar_date")}),
                           q("file_person"), q("company"), q("serial"), upto, credit_live_document(QString()))),
        date_to.isEmpty() ? db::binds{company, company, agent} : db::binds{company, company, agent, date_to});

    // Invoices charged to customer and agent: the charged pair of an approved document, else its own.
    const QString invoices =
        QStringLiteral("SELECT DISTINCT {factor} FROM {sale_book} WHERE {company} = ? AND {no_sanad} = 1 AND %1"
                       " AND {date} >= ? AND (CASE WHEN {tayid} = 1 THEN {person_atabar} ELSE {person} END) = ?"
                       " AND (CASE WHEN {tayid} = 1 THEN {person_sale_atabar} ELSE {person_sale} END) = ?")
            .arg(credit_live_document(QString())) +
        upto;
    // The text is built once and only the binds change from customer to customer. The two sums
    // inside sum_factor are coalesced one by one, so a NULL total of by_pass_amount_f does not
    // wipe out the other. The kinds of lines are written out here and not taken from
    // link_condition: no_sanad 3 with situation 7 counts as received whatever vagozar holds. A
    // change to the rules there does not reach this statement.
    const QString sql = quoted(
        d, QStringLiteral(
               "SELECT (SELECT coalesce(sum({sum_amount_f}), 0) - coalesce(sum({by_pass_amount_f}), 0) FROM {sale_book}"
               " WHERE {company} = ? AND {tayid} = 1 AND %6"
               " AND ({no_sanad} = 1 OR ({no_sanad} = 3 AND %1)) AND {date} >= ? AND {person_atabar} = ?"
               " AND {person_sale_atabar} = ?%5) AS sum_factor, %2 AS sum_res, %3 AS sum_res_check, %4 AS sum_pay")
               .arg(empty_factor,
                    link_sum(invoices, QString(),
                             QStringLiteral("%1 AND (n.{no_sanad} = 1 OR (n.{no_sanad} = 3 AND n.{situation} IN (3, 7)))")
                                 .arg(same_cheque)),
                    link_sum(invoices, QString(),
                             QStringLiteral("%1 AND n.{no_sanad} = 3 AND n.{situation} IN (1, 2)").arg(same_cheque)),
                    link_sum(invoices, QString(),
                             QStringLiteral("n.{no_sanad} = 2 OR (n.{no_sanad} = 4 AND n.{situation} IN (0, 3))")),
                    upto, credit_live_document(QString())));

    std::vector<agent_customer_credit> out;
    for (customers.move_first(); !customers.eof(); customers.move_next()) {
        agent_customer_credit row;
        row.person = customers.text(QStringLiteral("serial"));
        QStringList parts;
        for (const char* n : {"family", "name", "laghab"}) {
            const QString p = customers.text(QLatin1String(n)).trimmed();
            if (!p.isEmpty()) parts << p;
        }
        row.person_name = parts.join(QLatin1Char(' '));
        row.no_person = customers.integer(QStringLiteral("no_person"));
        row.char_name = customers.text(QStringLiteral("char_name"));
        row.atabar = amount_of(customers.value(QStringLiteral("atabar")));
        row.atabar2 = customers.integer(QStringLiteral("atabar2"));
        row.atabar_date = customers.text(QStringLiteral("atabar_date"));

        // links serves one settlement sum: the company of the settlement row, then the company,
        // credit date, customer and agent of the invoice set. b starts with the values of
        // sum_factor, which has a single company test.
        db::binds links{company, company, row.atabar_date, row.person, agent};
        db::binds b{company, row.atabar_date, row.person, agent};
        // upto is the last condition in the invoice set and in sum_factor, so the end date goes to
        // the end of both lists. This must happen before links is copied below.
        if (!date_to.isEmpty()) {
            links.push_back(date_to);
            b.push_back(date_to);
        }
        // One copy each for sum_res, sum_res_check and sum_pay, after the values of sum_factor.
        // That makes 4 + 3 * 5 = 19 values without an end date and 5 + 3 * 6 = 23 with one.
        for (int i = 0; i < 3; ++i) b.insert(b.end(), links.begin(), links.end());
        db::row_set r = c.query(sql, b);
        // The outer SELECT has no FROM, so it gives one row even when nothing matches, and no test
        // for an empty set is needed.
        r.move_first();
        row.sum_factor = amount_of(r.value(QStringLiteral("sum_factor")));
        row.sum_res = amount_of(r.value(QStringLiteral("sum_res")));
        row.sum_res_check = amount_of(r.value(QStringLiteral("sum_res_check")));
        row.sum_pay = amount_of(r.value(QStringLiteral("sum_pay")));
        out.push_back(row);
    }
    return out;
}

// Takes what the agent's customers have used of their own ceilings off the agent's ceiling. With a
// ceiling of 1000 and two customers whose ceilings are 300 and 500 and who have 100 and 450 left,
// the used part is 800 - 550 = 250 and the answer is 750.
core::money customer_credit_remaining_by_seller(db::connection& c, int company, const QString& agent) {
    const ceiling ceil = read_ceiling(c, company, agent);
    // An agent without a ceiling gets zero at once, and the customers are not read.
    if (!ceil.found) return {};
    core::money remaining, ceilings;
    for (const agent_customer_credit& row : agent_customer_credits(c, company, agent)) {
        remaining += row.remaining();
        ceilings += row.atabar;
    }
    return ceil.atabar - (ceilings - remaining);
}

core::money customer_credit_remaining(const QString& customer) {
    session_state& s = current_session();
    // Without a session connection the answer is zero and nothing is thrown, so a caller cannot
    // tell this case from a customer with no credit left.
    return s.conn ? customer_credit_remaining(*s.conn, s.company, customer) : core::money();
}

core::money customer_credit_remaining_by_seller(const QString& agent) {
    session_state& s = current_session();
    // The same holds for an agent: no connection gives zero, as does an agent without a ceiling.
    return s.conn ? customer_credit_remaining_by_seller(*s.conn, s.company, agent) : core::money();
}
