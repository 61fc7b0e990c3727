#pragma once

#include <QString>

#include "documents/voucher_writer.h"

namespace accounting {

// The level parts of a ledger code as a voucher line stores them, for a company whose code
// parts are `width` characters wide (`col_width` of `hasab_setup`).
struct account_code_parts {
    QString number1;  // the first character
    QString number2;  // the first two characters
    QString number3;  // the first `width` characters
    QString number4;  // what follows the first part and the one separator after it
    QString number;   // the code, with "/" and the detail code when there is one
};
account_code_parts split_account_code(const QString& moein, const QString& taf, int width);

// Writes and removes accounting vouchers inside the caller's transaction.
class voucher_store : public documents::voucher_writer {
public:
    documents::voucher_number write(db::connection& c, const documents::voucher_request& request) override;
    bool remove(db::connection& c, int company, qint64 serial) override;
};

// The width of the first part of the company's ledger codes: `col_width` of its `hasab_setup`
// row, 3 when there is none.
int account_code_width(db::connection& c, int company);

}  // namespace accounting
