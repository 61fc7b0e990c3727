#pragma once

#include <QString>
#include <vector>

#include "library/credit_queries.h"

#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace salesmgmt {

// The buyers' credit over the final, uncancelled sales invoices dated from `from` to `to`: one
// row per buyer with such an invoice, ordered by person code, with the columns `mandeh` (the
// credit left: the ceiling less the debt), `credit` (the debt: the invoices' final totals less
// what cash receipts and cashed cheques settled of them), `atabar` (the buyer's ceiling),
// `person_name`, `person`, `no_person` and `char_name`.
db::row_set buyer_credit_rows(db::connection& c, int company, const QString& from, const QString& to);

// The credit analysis list of buyers (or of an agent's buyers): `sum_mandeh` (the credit left),
// `sum_pay`, `sum_res_check`, `sum_res`, `sum_factor`, `atabar2`, `atabar`, `person_name`,
// `person`, `no_person`, `char_name`, `atabar_date`, in the order of `credits`.
db::row_set credit_analysis_rows(const std::vector<agent_customer_credit>& credits);

// The documents behind a buyer's used credit: approved, open sales invoices (`kind` 1) or the
// pro-formas not yet invoiced (`kind` 3) charged to `person`, dated from `credit_date` up to
// `scope.date_to`, final ones only under `scope.final_only`; ordered by date and serial:
// `serial`, `no_sanad`, `factor`, `date`, `sum_amount`, `sum_amount_f`, `center_name`,
// `person_sale_name`, `person_name`, `stock_name`.
db::row_set credit_documents(db::connection& c, int company, const buyer_credit_scope& scope,
                             const QString& credit_date, int kind);

// The settlement rows behind one of the buyer's treasury sums, with `situation_name`: "وصول شده",
// "واگذار شده", "نزد صندوق" or "در جريان وصول".
db::row_set credit_treasury_rows(db::connection& c, int company, const buyer_credit_scope& scope,
                                 const QString& credit_date, credit_link which);

// The sales agents with a ceiling of their own (`sale_visitor` rows of sales), ordered by code:
// `sum_mandeh` and `sum_factor` (empty until the agent is analysed), `atabar`, `person_name`,
// `person`, `no_person`.
db::row_set credit_agents(db::connection& c, int company);

// The latest date of the company's sales invoices and pro-formas; empty without any.
QString latest_sales_date(db::connection& c, int company);

}  // namespace salesmgmt
