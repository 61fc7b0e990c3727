#pragma once

// The plain record of a cash document of the treasury: a cash receipt (kind 1) or a cash payment
// (kind 2), one `nagad_sanad` row, in rials and optionally in a foreign currency, with its
// settlement rows against sales and purchase invoices, statements and petty-cash advances
// (`nagad_sanad_factor`).

#include <QString>
#include <QtGlobal>
#include <vector>

#include "platform/core/money.h"
#include "treasury/cheque_record.h"

namespace treasury {

inline constexpr int cash_receipt_kind = 1;
inline constexpr int cash_payment_kind = 2;

// One settlement row of a cash document, as its grid holds it.
struct cash_settlement {
    enum class against {
        sale,       // a sales invoice or return (`zavlin`), kind K
        purchase,   // a purchase invoice (`kharid`), kind K
        statement,  // a statement (`zavlin`), kind K + 4
        petty_cash  // a petty-cash advance (`kharid`), kind K + 4
    };
    against what = against::sale;
    QString number;  // invoice number, purchase serial, statement or petty-cash serial
    core::money amount;
    int year = 0;              // 0 this fiscal year; otherwise an earlier one
    int no_kharid_zavlin = 0;  // invoices: 0 an invoice, otherwise a return
    // The number on the other side of the same stored row: a row may name both a sales invoice
    // (or statement) and a purchase invoice (or petty-cash advance); it then shows in both lists,
    // each line naming the other, and is stored again as one row while the two lines agree.
    QString partner;

    friend bool operator==(const cash_settlement&, const cash_settlement&) = default;
};

struct cash_document {
    int kind = cash_receipt_kind;
    qint64 serial = 0;
    QString date = empty_date;
    QString vosol_date = empty_date;  // collection date; the empty date stores the document date
    QString person;                   // person code
    qint64 bank = 0;                  // cash box or bank account (`nagad_bank` serial)
    core::money amount;               // whole rials: `money_res` (receipt) or `money_pay` (payment)
    core::quantity dollar;            // foreign-currency amount, kept with two decimals
    QString no_dollar;                // currency kind
    core::quantity dollar_change;     // conversion rate to rials, kept as a whole number
    QString babat, attach;
    QString center, projeh, gharar;
    QString hasab_finding;  // counter account of the posting (a ledger account code)
    QString sorat;          // cash-flow category
    QString fish;           // deposit-slip number
    qint64 barg = 0;        // leaf number; 0 asks the save for the next one of the cash box
    qint64 daftar = 0;
    qint64 dabir = 0;
    QString no_dabir;  // "وارده", "صادره" or "داخلي"
    qint64 hasab = 0;  // tracking number of the linked voucher; 0 none
    bool batel = false;
    int final = 0;
    int control_red = 0, control_green = 0;
    std::vector<cash_settlement> settlements;
};

// The kind codes of a cash document in the tables that refer to it.
struct cash_kind_codes {
    int kind;        // `nagad_sanad`, `nagad_sanad_radif`, `hasab_sanad_radif` (`no_nagad`)
    int link_other;  // `nagad_sanad_factor` rows of statements and petty cash
    int action_log;  // `nagad_sanad_save`, `pictures`
    int referral;    // `dabir_auto_arja`, `dabir_inbox`
};
inline cash_kind_codes cash_codes(int kind) {
    return kind == cash_receipt_kind ? cash_kind_codes{1, 5, 2, 14} : cash_kind_codes{2, 6, 3, 15};
}

}  // namespace treasury
