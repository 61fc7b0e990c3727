#pragma once

#include <QString>
#include <vector>

#include "platform/core/money.h"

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

// The customer's remaining credit in rials; 0 when the customer has no ceiling.
core::money customer_credit_remaining(db::connection& c, int company, const QString& customer);

// The customers charged to an agent with their sums, ordered by person code. Kept in memory for
// the caller alone, so that two users computing at once never disturb each other.
std::vector<agent_customer_credit> agent_customer_credits(db::connection& c, int company, const QString& agent);

// The agent's ceiling minus the credit used by all the agent's customers; 0 when the agent, as a
// person, has no ceiling.
core::money customer_credit_remaining_by_seller(db::connection& c, int company, const QString& agent);

// The same for the session's connection and active company (0 without a connection).
core::money customer_credit_remaining(const QString& customer);
core::money customer_credit_remaining_by_seller(const QString& agent);
