#pragma once

#include <QString>

#include "platform/core/exact_total.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

// The buyers' receipts and payments statement (`sale_hasab_sorat`): everything that concerns one
// person up to a date, as rows with a debit, a credit and a running balance. The rows are built
// in memory from a few bound statements (no work table), in the columns of the statement:
// serial, radif, date, date1, mandeh, fee, quantity, takhfif, debit, credit, vahead, attach,
// sanad, resead_date, sum_res, sum_pay, bank_name, situation_name, babat, no, no_sanad, zavlin,
// kharid.

namespace accounting {

// The rows of block k (0 sales invoices, 1 sales returns, 2 purchase invoices, 3 purchase returns,
// 4 cash receipts, 5 cash payments, 6 cheque receipts, 7 cheque payments) are numbered upward
// from (k + 1) × statement_block_width, so that a block of any size keeps its place; the trade
// rows are those below treasury_serial_base.
constexpr qint64 statement_block_width = 1000000;
constexpr qint64 treasury_serial_base = 5 * statement_block_width;

struct statement_options {
    QString person;           // the person's code
    QString date;             // the statement date: documents dated up to it
    bool by_person = false;   // `martabat`: every treasury document of the person, linked or not
    bool with_sanad = false;  // also cheques not yet collected (received 1, 2) or cashed (issued 0)
};

// The persons with a final, not cancelled trade or treasury document of the company, by name:
// person, person_name, no_person, char_name.
db::row_set statement_persons(db::connection& c, int company);

// The whole statement in its order (date1, then serial), its document rows numbered 1, 2, … and
// the running balance on the rows that carry a debit or a credit. With the next fiscal year's
// database (`next`), each treasury block also takes in that year's treasury rows linked back
// (link `year` -1) to the person's open documents of this year, dated up to the statement date.
db::row_set buyer_statement(db::connection& c, int company, const statement_options& o, db::connection* next = nullptr);

// The treasury rows of a statement, in its order, as numbered in it.
db::row_set statement_treasury(const db::row_set& statement);
// The trade rows of a statement, numbered and balanced again over those rows alone.
db::row_set statement_trade(const db::row_set& statement);
// Numbers the document rows (radif not 0) 1, 2, … and writes the running balance (debits minus
// credits) on every row with a debit or a credit, in the order given.
db::row_set number_and_balance(const db::row_set& rows);

// The debits and credits of a statement's rows, added exactly.
struct statement_totals {
    core::exact_total debit, credit;
};
statement_totals statement_sums(const db::row_set& rows);

}  // namespace accounting
