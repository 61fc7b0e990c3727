#include "library/credit_queries.h"

#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace {

// A stored amount or sum as whole rials (0 when the column holds no number).
core::money amount_of(const QVariant& v) {
    return core::money::from_db(v).value_or(core::money());
}

struct ceiling {
    bool found = false;
    core::money atabar;
    qint64 atabar2 = 0;
    QString atabar_date;
};

ceiling read_ceiling(db::connection& c, int company, const QString& person) {
    const auto& d = c.sql();
    db::row_set r = c.query(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ? AND coalesce(%1, 0) <> 0")
                                .arg(d.quote(QStringLiteral("atabar")), d.quote(QStringLiteral("atabar2")),
                                     d.quote(QStringLiteral("atabar_date")), d.quote(QStringLiteral("file_person")),
                                     d.quote(QStringLiteral("company")), d.quote(QStringLiteral("serial"))),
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
    for (const QString& n : names) sql.replace(QLatin1Char('{') + n + QLatin1Char('}'), d.quote(n));
    return sql;
}

// Sum of the links of treasury lines to the invoices of `invoice_set`, for the lines that
// `line_kind` admits. Binds: the invoice set's values, then company twice.
QString link_sum(const QString& invoice_set, const QString& extra, const QString& line_kind) {
    return QStringLiteral(
               "(SELECT coalesce(sum(f.{amount}), 0) FROM {nagad_sanad_factor} f JOIN {nagad_sanad} n"
               " ON n.{serial} = f.{serial} AND n.{no_sanad} = f.{no_sanad} AND coalesce(n.{check_hasab}, '') = "
               "coalesce(f.{number_check}, '')"
               " WHERE f.{company} = ? AND n.{company} = ? AND coalesce(n.{batel}, 0) = 0 %1 AND f.{zavlin} IN (%2) "
               "AND (%3))")
        .arg(extra, invoice_set, line_kind);
}

const QString empty_factor = QStringLiteral("trim(coalesce({factor}, '')) = ''");

}  // namespace

core::money customer_credit_remaining(db::connection& c, int company, const QString& customer) {
    const ceiling ceil = read_ceiling(c, company, customer);
    if (!ceil.found) return {};

    const QString invoices = QStringLiteral(
        "SELECT DISTINCT {factor} FROM {sale_book} WHERE {company} = ? AND {no_sanad} = 1 AND {tayid} = 1 AND "
        "{money_ok} = 0"
        " AND {by_pass} = 0 AND {batel} = 0 AND {person_atabar} = ? AND {date} >= ?");
    const QString current_year = QStringLiteral("AND f.{year} = 0 AND f.{no_kharid_zavlin} = 0");
    const QString sql =
        QStringLiteral(
            "SELECT (SELECT coalesce(sum({sum_amount_f}), 0) FROM {sale_book} WHERE {company} = ? AND {by_pass} = 0"
            " AND {batel} = 0 AND {tayid} = 1 AND {money_ok} = 0 AND {date} >= ? AND {person_atabar} = ?"
            " AND ({no_sanad} = 1 OR ({no_sanad} = 3 AND %1))) AS sum_factor, %2 AS sum_res, %3 AS sum_res_check,"
            " %4 AS sum_pay")
            .arg(empty_factor,
                 link_sum(invoices, current_year,
                          QStringLiteral("n.{no_sanad} = 1 OR (n.{no_sanad} = 3 AND n.{situation} = 3)"
                                         " OR (n.{no_sanad} = 3 AND n.{situation} = 7 AND f.{vagozar} = 0)")),
                 link_sum(invoices, current_year, QStringLiteral("n.{no_sanad} = 3 AND n.{situation} IN (1, 2)")),
                 link_sum(invoices, current_year,
                          QStringLiteral("n.{no_sanad} = 2 OR (n.{no_sanad} = 4 AND n.{situation} IN (0, 3))"
                                         " OR (n.{no_sanad} = 3 AND n.{situation} = 7 AND f.{vagozar} = 1)")));
    const db::binds links{company, company, company, customer, ceil.atabar_date};
    db::binds b{company, ceil.atabar_date, customer};
    for (int i = 0; i < 3; ++i) b.insert(b.end(), links.begin(), links.end());
    db::row_set r = c.query(quoted(c.sql(), sql), b);
    r.move_first();
    agent_customer_credit row;
    row.atabar = ceil.atabar;
    row.atabar2 = ceil.atabar2;
    row.sum_factor = amount_of(r.value(QStringLiteral("sum_factor")));
    row.sum_res = amount_of(r.value(QStringLiteral("sum_res")));
    row.sum_res_check = amount_of(r.value(QStringLiteral("sum_res_check")));
    row.sum_pay = amount_of(r.value(QStringLiteral("sum_pay")));
    return row.remaining();
}

std::vector<agent_customer_credit> agent_customer_credits(db::connection& c, int company, const QString& agent) {
    const auto& d = c.sql();
    auto q = [&d](const char* n) { return d.quote(QLatin1String(n)); };
    db::row_set customers = c.query(
        quoted(d, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 IN (SELECT DISTINCT {person} FROM {sale_book}"
                                 " WHERE {company} = ? AND {no_sanad} IN (1, 3) AND {by_pass} = 0 AND {batel} = 0"
                                 " AND {person_sale_atabar} = ?) ORDER BY %4")
                      .arg(d.quote_list({QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("name"),
                                         QStringLiteral("laghab"), QStringLiteral("no_person"),
                                         QStringLiteral("char_name"), QStringLiteral("atabar"),
                                         QStringLiteral("atabar2"), QStringLiteral("atabar_date")}),
                           q("file_person"), q("company"), q("serial"))),
        {company, company, agent});

    // Invoices charged to customer and agent: the charged pair of an approved document, else its own.
    const QString invoices = QStringLiteral(
        "SELECT DISTINCT {factor} FROM {sale_book} WHERE {company} = ? AND {no_sanad} = 1 AND {by_pass} = 0 AND "
        "{batel} = 0"
        " AND {date} >= ? AND (CASE WHEN {tayid} = 1 THEN {person_atabar} ELSE {person} END) = ?"
        " AND (CASE WHEN {tayid} = 1 THEN {person_sale_atabar} ELSE {person_sale} END) = ?");
    const QString sql = quoted(
        d, QStringLiteral(
               "SELECT (SELECT coalesce(sum({sum_amount_f}), 0) - coalesce(sum({by_pass_amount_f}), 0) FROM {sale_book}"
               " WHERE {company} = ? AND {tayid} = 1 AND {by_pass} = 0 AND {batel} = 0"
               " AND ({no_sanad} = 1 OR ({no_sanad} = 3 AND %1)) AND {date} >= ? AND {person_atabar} = ?"
               " AND {person_sale_atabar} = ?) AS sum_factor, %2 AS sum_res, %3 AS sum_res_check, %4 AS sum_pay")
               .arg(empty_factor,
                    link_sum(invoices, QString(),
                             QStringLiteral("n.{no_sanad} = 1 OR (n.{no_sanad} = 3 AND n.{situation} IN (3, 7))")),
                    link_sum(invoices, QString(), QStringLiteral("n.{no_sanad} = 3 AND n.{situation} IN (1, 2)")),
                    link_sum(invoices, QString(),
                             QStringLiteral("n.{no_sanad} = 2 OR (n.{no_sanad} = 4 AND n.{situation} IN (0, 3))"))));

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

        const db::binds links{company, company, company, row.atabar_date, row.person, agent};
        db::binds b{company, row.atabar_date, row.person, agent};
        for (int i = 0; i < 3; ++i) b.insert(b.end(), links.begin(), links.end());
        db::row_set r = c.query(sql, b);
        r.move_first();
        row.sum_factor = amount_of(r.value(QStringLiteral("sum_factor")));
        row.sum_res = amount_of(r.value(QStringLiteral("sum_res")));
        row.sum_res_check = amount_of(r.value(QStringLiteral("sum_res_check")));
        row.sum_pay = amount_of(r.value(QStringLiteral("sum_pay")));
        out.push_back(row);
    }
    return out;
}

core::money customer_credit_remaining_by_seller(db::connection& c, int company, const QString& agent) {
    const ceiling ceil = read_ceiling(c, company, agent);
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
    return s.conn ? customer_credit_remaining(*s.conn, s.company, customer) : core::money();
}

core::money customer_credit_remaining_by_seller(const QString& agent) {
    session_state& s = current_session();
    return s.conn ? customer_credit_remaining_by_seller(*s.conn, s.company, agent) : core::money();
}
