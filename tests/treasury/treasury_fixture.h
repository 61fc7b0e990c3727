#pragma once

// A company ready for cheque documents, for the treasury tests and the document contract: the
// treasury tables and those of the vouchers, a cash box (1), two bank accounts (2, receipts start
// their leaf numbers at 1; 3, payments start theirs at 500) and the treasury settings row.

#include <QSet>
#include <QString>

#include "accounting/voucher_store.h"
#include "library/session_state.h"
#include "treasury/cash/cash_store.h"
#include "treasury/cheque_store.h"

namespace db {
class connection;
}

namespace treasury_test {

inline constexpr qint64 cash_box = 1, bank_account = 2, paying_account = 3;

void prepare_company(db::connection& c, int company = 1);

// The clerk the treasury screen tests sign in as: company 1, user 1 "كاربر", on 1403/05/20,
// with `rights`.
void sign_in(session_state& s, db::connection& c, QSet<QString> rights = {});

treasury::treasury_context context(db::connection& c, documents::voucher_writer* vouchers = nullptr, int company = 1);

// A cheque receipt made from `seed`: two cheques (one in the cash box, one sent for collection at
// the bank), an invoice link, a statement link and a link that is not stored (amount 0).
treasury::cheque_document sample_receipt(int seed);
// A cheque payment made from `seed`: one cheque on the paying account, with an invoice link.
treasury::cheque_document sample_payment(int seed);

// The tables a cash document reads besides those of prepare_company, and what its checks and its
// voucher look up: person 1001 (detail account 0101) with sales invoice F1 and purchase serial 5,
// ledger account 104001, contract Q1, statement 3, petty-cash advance 4, and the ledger account
// 101 of the cash box and 102 of the bank account.
void prepare_cash(db::connection& c, int company = 1);

// A cash receipt of 1,000,000 rials from person 1001 into the cash box, with an invoice settlement.
treasury::cash_document sample_cash(int kind, int seed = 1);

// Replaces the treasury usage log with one that refuses every row, the last statement of a save.
void refuse_usage_log(db::connection& c);

}  // namespace treasury_test
