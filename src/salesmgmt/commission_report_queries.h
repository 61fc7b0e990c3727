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
struct commission_totals {
    qint64 porsant = 0;
    qint64 amount = 0;
};
commission_totals commission_report_totals(const db::row_set& rows);

}  // namespace salesmgmt
