#pragma once

#include <QString>
#include <vector>

#include "platform/core/money.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

// What is left of a customer's, or a sales agent's, credit ceiling, in whole rials.

// One customer of an agent with the sums of the agent computation (the columns of the agent's
// credit list, in order of the person code).
struct agent_customer_credit {
    QString person;
    QString person_name;  // family, name and title joined by single blanks
    qint64 no_person = 0;
    QString char_name;
    core::money atabar;
    qint64 atabar2 = 0;
    QString atabar_date;
    core::money sum_factor, sum_res, sum_res_check, sum_pay;
    core::money remaining() const {
        return atabar - sum_factor + sum_res - sum_pay + (atabar2 == -1 ? sum_res_check : core::money());
    }
};

// Which buyers and documents a computation of buyers' credit takes.
struct buyer_credit_scope {
    QString date_to;           // documents dated up to this date (inclusive); empty: no upper bound
    bool final_only = false;   // only final sales documents and final treasury lines
    QString person;            // one buyer; empty: every buyer with a ceiling
    bool skip_agents = true;   // leave out the persons registered as sales agents (`sale_visitor`)
};

// Every buyer of the scope whose ceiling is not 0, with the sums of its credit, ordered by person
// code: the open approved invoices and pro-formas dated from the buyer's credit date on, and what
// receipts and payments of the treasury settled of those invoices. Computed set-based and kept in
// memory for the caller alone.
std::vector<agent_customer_credit> buyer_credits(db::connection& c, int company, const buyer_credit_scope& scope);

// The three sums of what the treasury settled of a buyer's invoices.
enum class credit_link {
    received,  // cash receipts, cashed cheques, and passed-on cheques counted as received
    in_hand,   // received cheques at the cash desk or in collection
    paid       // cash and cheque payments, and passed-on cheques counted as paid
};

// The settlement rows behind one of the sums of buyer `scope.person` (whose credit counts from
// `credit_date`), one row per settlement row, ordered by date and serial: `serial`, `no_sanad`,
// `no`, `date`, `resead_date`, `vosol_date`, `babat`, `situation`, `money_res`, `money_pay` (one
// of them the settled amount, the other 0), `person`.
db::row_set buyer_credit_links(db::connection& c, int company, const buyer_credit_scope& scope,
                               const QString& credit_date, credit_link which);

// The marks that keep a sales document (`alias` the sales-book row, empty for the one table read)
// charged to credit: not passed back and not cancelled; an invoice besides not settled. An empty
// mark is no mark. Every list and sum of used credit takes its documents by these conditions.
QString credit_live_document(const QString& alias);
QString credit_open_invoice(const QString& alias);
// The customer's remaining credit in rials; 0 when the customer has no ceiling.
core::money customer_credit_remaining(db::connection& c, int company, const QString& customer);

// The customers charged to an agent with their sums, ordered by person code. Kept in memory for
// the caller alone, so that two users computing at once never disturb each other.
// With `date_to`, only the documents dated up to that date count.
std::vector<agent_customer_credit> agent_customer_credits(db::connection& c, int company, const QString& agent,
                                                        const QString& date_to = QString());

// The agent's ceiling minus the credit used by all the agent's customers; 0 when the agent, as a
// person, has no ceiling.
core::money customer_credit_remaining_by_seller(db::connection& c, int company, const QString& agent);

// The same for the session's connection and active company (0 without a connection).
core::money customer_credit_remaining(const QString& customer);
core::money customer_credit_remaining_by_seller(const QString& agent);
