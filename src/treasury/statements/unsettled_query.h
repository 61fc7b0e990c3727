#pragma once

// The two unsettled lists of the treasury up to a date: the final contractors' statements with what
// the treasury received and paid against each and what remains (remainder = proposed amount −
// legal deductions + received − paid), and the final petty-cash documents with what was received
// from and paid to the holder (remainder = petty cash + received − paid). Treasury lines count
// through their settlement rows (statement serial in `zavlin`, petty-cash serial in `kharid`):
// final, uncancelled lines up to the date, cash always, cheques when collected, a received cheque
// passed on as received (or as paid when the row is the endorsee's), and with the notes option
// cheques not yet collected or cleared. With the next year's database, its settlement rows of year
// −1 count too.

#include <QString>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace treasury {

struct unsettled_options {
    QString date_to;
    bool with_notes = false;  // "با اسناد دريافتني و پرداختني"
    QString person;           // the contractor or holder; empty: all
    QString gharar;           // statements: the contract number; empty: all
    QString no_tankhah;       // petty cash: the kind's text; empty: all
};

struct unsettled_totals {
    qint64 money = 0, credit = 0, res = 0, pay = 0, mandeh = 0;
};

struct unsettled_list {
    db::row_set rows;
    unsettled_totals totals;
    // Every document worked out, settled or not, in the order of `rows`: the initial-letter list
    // filters these, so that "همه" shows the whole calculation.
    db::row_set every_row;
};

// Statements: serial, date, number, center, projeh, gharar, person_name, person, no_person,
// char_name, money, credit, sum_res, sum_pay, sum_mandeh, by serial. `settled` false keeps the
// rows whose remainder is not 0, true those whose remainder is 0.
unsettled_list run_unsettled_statements(db::connection& c, int company, const unsettled_options& o, bool settled,
                                        db::connection* next = nullptr);

// The treasury lines settled against one statement, by date: year_sanad, sum_res, sum_pay, babat,
// situation_name, bank_name, resead_date, date, no, serial, year, no_sanad, no_kharid_zavlin,
// person_name.
db::row_set run_statement_treasury(db::connection& c, int company, qint64 serial, const unsettled_options& o,
                                   int fiscal_year, db::connection* next = nullptr);

// The statement's lines, by radif: attach, mandeh, credit, debit, name.
db::row_set run_statement_lines(db::connection& c, int company, qint64 serial);

// Petty cash: serial, date, barg, person_name, person, no_person, char_name, sum_money, sum_res,
// sum_pay, sum_mandeh, by serial. `settled`: -1 every row, 1 the rows whose remainder is 0, 0 the
// others.
unsettled_list run_unsettled_petty_cash(db::connection& c, int company, const unsettled_options& o, int settled,
                                        db::connection* next = nullptr);

// Every settlement row of kinds 5 to 8 pointing at petty-cash document `serial` (and at no
// statement): serial, no_sanad, kharid, zavlin, number_check, amount, year, no_kharid_zavlin,
// vagozar, babat, money_res (kinds 6 and 8), money_pay (kinds 5 and 7).
db::row_set run_petty_cash_settlements(db::connection& c, int company, qint64 serial);

}  // namespace treasury
