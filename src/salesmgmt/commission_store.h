#pragma once

// The commission run over the company's final sales invoices: it reads the rules of both methods
// and the band tables, computes each agent slot's commission (commission_rules.h) and writes it
// into `porsant1` ... `porsant4` of `sale_book`, in one transaction with its activity row.

#include <QString>
#include <functional>

#include "salesmgmt/commission_rules.h"

namespace db {
class connection;
}

namespace salesmgmt {

struct activity_user;

// What the run screen shows when it opens: the highest number and the latest date among the
// final sales invoices ("0" and the empty date without any), and the latest date of a final
// invoice that already carries a commission (the empty date without any).
struct commission_run_defaults {
    QString last_factor = QStringLiteral("0");
    QString last_date;
    QString from_date;
};
commission_run_defaults read_commission_run_defaults(db::connection& c, int company);

// The company's rules that are not cancelled, with their item lines, and its band tables.
commission_rules load_commission_rules(db::connection& c, int company);

struct commission_run_request {
    QString date_from, date_to;
    commission_method method = commission_method::first;
    bool only_uncomputed = false;  // only invoices whose four commissions are all 0
};

// Runs over the final sales invoices of the period in serial order; `progress` (when set) is told
// the invoices done and their count after each batch. Returns the number of invoices read.
// Everything, the activity row included, is written in one transaction: on a failure nothing is
// changed and the database error is thrown.
qint64 run_commission(db::connection& c, int company, const commission_run_request& r, const activity_user& u,
                      const std::function<void(qint64 done, qint64 total)>& progress = {});

}  // namespace salesmgmt
