#pragma once

// The rows of the commission reports over final sales invoices: per invoice, the commission taken
// back by returns, per sales centre and per sales agent. Every value is bound.

#include <QString>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace salesmgmt {

struct commission_period {
    QString from, to;
    bool without = false;  // also invoices (or slots) whose commission is 0
};

// Per invoice: `serial`, `no_sanad`, `factor`, `date`, `porsant` (the four slots' total),
// `sum_amount`, `person_name`, `char_name`, `person_sale_name` (slot 1), in serial order.
db::row_set porsant_factor_rows(db::connection& c, int company, const commission_period& p);

// Invoices with a returned amount: as above plus `by_pass_amount` and `by_Pass_porsant`, the
// commission the return takes back (rounded half to even; 0 on an invoice amount of 0).
db::row_set porsant_return_rows(db::connection& c, int company, const commission_period& p);

// The centres with a final, not cancelled invoice that has lines in the period: `center_code`,
// `center_name`, by code.
db::row_set porsant_centers(db::connection& c, int company, const commission_period& p);
// The final invoices of one centre: `serial`, `no_sanad`, `factor`, `date`, `porsant`,
// `sum_amount`, `person_name`, `stock_name`.
db::row_set porsant_center_rows(db::connection& c, int company, const commission_period& p, const QString& center);

// The company's sales agents on file: `person`, `person_sale_name`, `no_person`.
db::row_set porsant_agents(db::connection& c, int company);
// One row per invoice and slot the agent holds (an invoice where the agent holds two slots is
// listed twice, each row with its slot's commission): `serial`, `no_sanad`, `factor`, `date`,
// `porsant`, `sum_amount`, `person_name`, `stock_name`, by serial.
db::row_set porsant_agent_rows(db::connection& c, int company, const commission_period& p, const QString& agent);

// The totals under a report grid: every row's commission, and each invoice's amount once, also
// when the invoice is listed for two of an agent's slots.
// The comparisons of one period, one row per compared group with its commission (`porsant`, the
// four slots added together) and its sales (`amount`), over final sales invoices:
// per centre code (`center`, `porsant`, `amount`, `center_name`; centres whose commission adds up
// to 0 are left out), ordered by code;
db::row_set porsant_scale_centers(db::connection& c, int company, const commission_period& p);
// per agent's display name (`person_name`, `porsant`, `amount`), one share per invoice slot with a
// commission, so that an agent on two slots of an invoice counts its amount twice; ordered by
// name;
db::row_set porsant_scale_agents(db::connection& c, int company, const commission_period& p);
// per sales manager (`person_name` = the name of a person group of `file_collection`, `porsant`,
// `amount`): the totals of the group's members among the sales agents whose commission is not 0;
// an agent in two groups counts in both. Ordered by name.
db::row_set porsant_scale_managers(db::connection& c, int company, const commission_period& p);

struct commission_totals {
    qint64 porsant = 0;
    qint64 amount = 0;
};
commission_totals commission_report_totals(const db::row_set& rows);

}  // namespace salesmgmt
