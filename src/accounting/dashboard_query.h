#pragma once

// The figures of the finance dashboard for one company up to a date: the products with
// production runs, the balances of the persons' detail accounts in the final vouchers, the cheques
// receivable and payable, the payroll totals and their months, the last twenty sales and purchase
// invoices, the year's sales, purchases and their returns with and without value added, the
// balance of every cash box and bank account, the debtors and the creditors. Each figure is read
// by bound statements; nothing is written.

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "platform/core/money.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace accounting {

struct dashboard_amount {
    core::money amount;
    QString text;
};

// The seven payroll sums, in the order the month grid shows them.
struct payroll_sums {
    core::money sum_adding, sum_add_work, bimeh23, bimeh30, maliat, khales;
    qint64 count_person = 0;
};

struct dashboard_figures {
    db::row_set products;           // `name`, `number`, `unit`
    db::row_set person_balances;    // `mandeh_credit`, `mandeh_debit`, `credit`, `debit`, `name`, `number`
    db::row_set cheques_receivable; // `money_res`, `resead_date`, `person_name`, newest first
    db::row_set cheques_payable;    // `money_pay`, `resead_date`, `person_name`, newest first
    std::vector<dashboard_amount> payroll;   // the seven totals with their texts
    std::array<payroll_sums, 12> payroll_months;
    db::row_set last_sales, last_purchases;  // `sum_amount_f`, `mtax`, `factor`
    // The year's totals with value added (`_final`) and without.
    core::money sale_final, sale, sale_return_final, sale_return, kharid_final, kharid, kharid_return_final,
        kharid_return;
    // One row per cash box and bank account (the balance and its account text), then, when there
    // is any, a blank row and the total "جمع کل".
    std::vector<dashboard_amount> cash;
    db::row_set debtors;    // `sum_mandeh`, `sum_amount_f`, `person_name`, ...
    db::row_set creditors;  // the same columns for the suppliers
};

// The balance of one cash box or bank account up to a date, as the treasury reckons it: the
// program installs treasury's reader at start (treasury::account_balance). Without one the
// dashboard lists no account balances.
using account_balance_reader =
    std::function<core::money(db::connection& c, int company, qint64 account, const QString& date)>;
void set_account_balance_reader(account_balance_reader reader);

// `calc_dashbord`: the figures of company `company` up to `date`; `next` is the next fiscal year's
// database (nullptr when there is none), whose returns and settlements the debtors and the
// creditors take.
dashboard_figures calc_dashbord(db::connection& c, int company, const QString& date, db::connection* next = nullptr);

// The texts of the payroll totals, in their order.
const std::array<QString, 7>& payroll_texts();

}  // namespace accounting
