#pragma once

#include <QString>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

// The persons' accounts of the sales side (`sale_hasab_person`): up to a date, every buyer with
// unsettled final sales invoices and what he owes on them; his invoices one by one; the returns
// and the treasury documents of one invoice. Each list is computed in memory from a few bound
// statements (no work table); with the next fiscal year's database, its returns (kind 5) and its
// settlement links of year −1 to this year's invoices are added.

namespace accounting {

struct person_account_options {
    QString date;              // documents dated up to it
    bool with_sanad = false;   // also cheques not yet cashed
    QString project;           // a project code: only invoices with a line of that project
    QString contract;          // a contract number: only invoices with a line of that contract
};

// One row per buyer by family, name and title: sum_mandeh (sum_amount_f − sum_res + sum_pay −
// sum_return − sum_menus), person_name, person, no_person, char_name, sum_amount_f, sum_menus,
// sum_return, sum_res, sum_pay.
db::row_set person_accounts(db::connection& c, int company, const person_account_options& o,
                            db::connection* next = nullptr);

// The buyer's unsettled final invoices by serial, with the same amounts per invoice: sum_mandeh,
// sum_res, sum_pay, sum_menus, sum_return, sum_amount_f, person_name, date, factor, money_ok,
// serial, date_pool, person, no_person, char_name.
db::row_set person_invoices(db::connection& c, int company, const QString& person, const person_account_options& o,
                            db::connection* next = nullptr);

// The returns naming one invoice, one row per return document: year_sanad, sum_amount_f
// (absolute), person_name, old_year (0 this year, −1 from the next year's database), factor,
// money_ok, serial, person.
db::row_set invoice_returns(db::connection& c, int company, const QString& person, const QString& factor,
                            const person_account_options& o, int fiscal_year, db::connection* next = nullptr);

// The treasury documents linked to one invoice number (compared as numbers), by date, one row per
// settlement link: year_sanad, sum_res, sum_pay, babat, situation_name, bank_name, resead_date,
// date, no, serial, no_kharid_zavlin, year, zavlin_sanad, no_sanad, person_name.
db::row_set invoice_treasury(db::connection& c, int company, const QString& factor, const person_account_options& o,
                             int fiscal_year, db::connection* next = nullptr);

// The debtors list (`debtors_list`) with the next fiscal year's documents added for each buyer:
// the absolute value of next year's final kind-5 returns naming one of his unsettled invoices
// (whatever their date) joins `sum_return`, next year's settlement links of year −1 to those
// invoices dated up to the date join `sum_res` and `sum_pay`, and `sum_mandeh` follows.
db::row_set debtors_with_next_year(const db::row_set& debtors, db::connection& c, db::connection& next, int company,
                                   const QString& date, bool with_sanad);

}  // namespace accounting
