#pragma once

#include <QString>
#include <optional>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

// The receivables computations: what buyers owe from the sales and treasury documents, and from
// the general ledger. Each is one set-based statement whose values are all bound; none writes a
// table.

namespace accounting {

struct debtors_filter {
    QString date;             // the closing date: documents dated up to it count
    bool with_sanad = false;  // also cheques not yet cashed: received in states 1 and 2, issued in state 0
};

// `sale_hasab_debit`, sales tab: one row per buyer with a final, not cancelled, unsettled sales
// invoice up to the date, by family name, name and title, with the columns `sum_mandeh`,
// `person_name`, `person`, `no_person`, `char_name`, `sum_amount_f` (those invoices), `sum_menus`
// (their legal deductions), `sum_return` (final returns of current-year invoices), `sum_res` and
// `sum_pay` (treasury settlements linked to the buyer's unsettled invoices and returns), and
// `sum_mandeh` = invoices − receipts + payments − returns − deductions. A settlement link counts
// once, however many lines its treasury document has.
db::row_set debtors_list(db::connection& c, int company, const debtors_filter& f);

// `sale_hasab_debit_dollar`: one row per buyer and currency of the currency lines of final, not
// cancelled, unsettled sales invoices dated in the period (only `currency` when it is not blank),
// by buyer code: `sum_mandeh` (invoiced − received + paid), `sum_res`, `sum_pay`, `sum_amount_f`
// (the lines' `dollar`), `no_dollar`, `person_name`, `person`, `no_person`, `char_name`. Received
// is the currency received on the buyer's final, not cancelled treasury lines of that currency
// that settle sales invoices (kinds 1, 3 and 7), paid the currency paid on collected ones (kinds 2
// and 4), whatever their date.
// With `purchase` the same list for the suppliers: purchase invoices (kind 2), the balance is
// invoiced + received − paid, and the treasury lines count whatever their cancellation mark.
struct currency_debtors_filter {
    QString date1, date2;
    QString currency;
    bool purchase = false;
};
db::row_set currency_debtors(db::connection& c, int company, const currency_debtors_filter& f);

// `sale_hasab_debit`, accounting tab: one row per buyer with a detail account and a final
// unsettled invoice up to the date whose detail account has a balance in the final vouchers up to
// the date, by buyer: `sum_mandeh`, `sum_credit`, `sum_debit`, the last such invoice's
// `sum_amount_f`, `date`, `factor` and `serial`, `person_name`, `person`, `hasab`, `no_person` and
// `char_name`. When the company names receivable accounts (`hasab_finding` kind 101), only the
// lines on those accounts count.
db::row_set ledger_debtors(db::connection& c, int company, const QString& date);

// `sale_hasab_debit`, ledger tab: the lines of the detail account up to the date in the final
// vouchers (the receivable accounts only, as above), by date, voucher and line, with the running
// balance `mandeh` (without sign), its side `status` ("بد", "بس" or empty) and the position `radif1`.
db::row_set detail_ledger(db::connection& c, int company, const QString& detail, const QString& date);

// The running balance of ledger rows in the order given (the grid's order after a sort or a
// filter): each row's `mandeh`, `status` and `radif1` recomputed.
db::row_set rebalance_ledger(const db::row_set& rows);

// The letter filter of the debtors tabs: "همه" keeps the rows whose balance is not 0, "ك" the rows
// filed under either form of kaf, any other letter the rows of that letter whose balance is not 0.
bool letter_accepts(const QString& letter, const QString& char_name, bool zero_balance);

// `sale_sanad_hasab`: the final, not cancelled sales invoices dated in the range with their
// voucher's tracking number `hasab` and issue slip `sanad_stock`, buyer and warehouse. With
// `repeated`, only the invoices whose printed number occurs more than once in the range, by
// number; otherwise by serial, restricted by the voucher and slip choices (unset: no condition).
// `purchase`: the same list over the final purchase invoices (kind 2), their total `sum_amount`
// (the sales list shows `sum_amount_f`) and their warehouse receipt.
struct posting_control_filter {
    bool purchase = false;
    QString date1, date2;
    bool repeated = false;
    std::optional<bool> posted;  // true: `hasab` <> 0, false: `hasab` = 0
    std::optional<bool> issued;  // true: `sanad_stock` <> 0, false: `sanad_stock` = 0
};
db::row_set posting_control_list(db::connection& c, int company, const posting_control_filter& f);
// The list as its screen reads it: the first `rows` rows with the count of every row, and then
// `count` rows (count < 0: every one left) after the `read` rows read before, of which `last` is
// the last page (its last row marks the place), in the list's order.
inline constexpr int posting_control_page_rows = 500;
struct posting_control_page {
    db::row_set rows;
    qint64 count = 0;
};
posting_control_page posting_control_first_page(db::connection& c, int company, const posting_control_filter& f,
                                                int rows = posting_control_page_rows);
db::row_set posting_control_after(db::connection& c, int company, const posting_control_filter& f,
                                  const db::row_set& last, int read, int count);

}  // namespace accounting
