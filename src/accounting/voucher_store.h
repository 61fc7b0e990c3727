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
    db::locks_and_reads numbering_ahead(const db::connection& c, const documents::voucher_request& request) const override;
    bool remove(db::connection& c, int company, qint64 serial) override;
};

// The width of the first part of the company's ledger codes: `col_width` of its `hasab_setup`
// row, 3 when there is none.
int account_code_width(db::connection& c, int company);

}  // namespace accounting

#include <functional>
#include <vector>

#include "accounting/draft_voucher.h"
#include "accounting/draft_voucher_checks.h"
#include "library/rights_guard.h"

namespace accounting {

// A draft voucher to post, with what the post writes around it.
struct draft_post {
    int company = 0;
    QString layout;  // the layout box's text: a blank one is refused
    QString date;    // the voucher date as typed
    QString station;
    QString attach;
    int copy = 0;
    int dabir = 0;               // written on every line
    bool source_in_kharid = false;  // the source serial goes to the line's `kharid` (purchases), not `sale`
    bool slash_always = false;   // "/" after the account code also without a detail code
    bool check_number_from_date = false;  // lines carry their invoice's settlement date in `check_number`
    // Treasury vouchers: lines carry their cheque or slip number in `check_number`, or, with
    // `check_number_treasury_date`, the date of a line that came from a treasury document.
    bool check_number_from_check = false;
    bool check_number_treasury_date = false;
    bool log_action = true;
    std::optional<qint64> first_serial;  // `first_sanad`: the serial of the year's first voucher
    int col_width = 3;
    draft_wording wording = draft_wording::sales;  // the words of the checks' refusals
    QString user_name;
    qint64 user_serial = 0;
    // The right to issue the voucher, asked of `rights` before anything is written; none asked
    // when empty.
    QString post_right;
    rights_guard rights;
    std::vector<draft_row> rows;
    std::vector<qint64> taken;
    // The opener's check, first inside the transaction, that the documents the draft was built
    // from are still as it listed them; it throws to refuse, and nothing is written. None when unset.
    std::function<void(db::connection&)> verify;
    // Stamps the taken documents with the voucher's tracking number, inside the transaction,
    // each only while it is still unposted; false when any of them was not (another user posted
    // it meanwhile, or it is gone), and the post is then refused and rolled back whole.
    std::function<bool(db::connection&, const std::vector<qint64>& taken, qint64 paygir)> stamp;
    // The row of the area's usage log (`sale_carbar_control`, `nagad_carbar_control` for treasury
    // vouchers, `kharid_carbar_control` for purchase vouchers): its action and text; none when the
    // action is empty.
    QString audit_table = QStringLiteral("sale_carbar_control");
    QString sale_audit_action;
    std::function<QString(const documents::voucher_number&)> sale_audit_text;
    // The text of the accounting usage-log row (action "دريافت"); none when unset.
    std::function<QString(const documents::voucher_number&)> usage_text;
};

// The refusal of a post whose documents were posted meanwhile (by another user) or are gone.
QString already_posted_message();

// Posts a draft as one voucher in one transaction: checks every row against the chart and the
// balance again inside it (a draft that fails is refused with its message and nothing is
// written), numbers the voucher under the numbering lock, writes header, lines, the log rows and
// the stamps, and commits. Any failure rolls everything back and is thrown.
documents::voucher_number post_draft(db::connection& c, const draft_post& p);

// The voucher line of a draft row as the writer takes it.
documents::voucher_line_request line_of(const draft_row& r, const draft_post& p);

}  // namespace accounting
