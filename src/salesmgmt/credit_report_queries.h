#pragma once

#include <QString>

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

}  // namespace salesmgmt
