#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "accounting/draft_voucher.h"
#include "library/rights_guard.h"
#include "platform/core/money.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

// The register of the legal deductions that buyers withhold from final sales invoices (five
// amounts kept on the invoice's `sale_book` row), and the voucher built from it.

namespace accounting {

// The five deductions of an invoice, in the register's column order.
struct deductions {
    core::money menus, pish, maliat, bimeh, car;
    core::money sum() const { return menus + pish + maliat + bimeh + car; }
    bool operator==(const deductions&) const = default;
};

// One listed invoice.
struct deduction_row {
    qint64 serial = 0;
    QString factor, date, person_name, moein, taf;
    core::money amount;      // `sum_amount_f`
    qint64 hasab_menus = 0;  // tracking number of the deductions voucher; 0 none
    deductions read;         // as listed
    deductions typed;        // as the user typed them (starts as read)
    core::money sum_menus;   // the total when listed
};

// The filters of the register (empty values and unticked boxes add no condition).
struct deduction_filter {
    QString date1, date2;
    std::optional<qint64> serial1, serial2;
    QString factor1, factor2;
    QString person, person_sale, gharar;
    bool pos = false, nasab = false;
    bool hasab = false, un_hasab = false;
    bool with_kosor = false, without_kosor = false;
    // The receipt record: the rows carry the receipt values (`car_sign` ... `menus_sign`) in place
    // of the deductions, and each ticked kind lists only invoices whose deduction was received.
    bool receipts = false;
    bool car_sign = false, bimeh_sign = false, maliat_sign = false, pish_sign = false, menus_sign = false;
    int kind = 1;  // the invoices: 1 sales, 2 purchase (the suppliers' register)
};

// The final invoices of the filter's kind of the company that match, by serial.
std::vector<deduction_row> list_deductions(db::connection& c, int company, const deduction_filter& f);

// Writes the typed deductions of every row back in one transaction with its usage-log row.
// Before writing, each invoice's stored deductions are compared with those listed: when another
// user changed (or removed) one since, nothing is written and the refusal names the invoices.
// `receipts`: the rows carry receipt values, written into `car_sign` ... `menus_sign`.
// `kind`: 1 sales invoices, 2 purchase invoices (its own usage-log text). The writer must hold
// the right to change that kind's data (`MENU_SALE_UPDATEABLE`, `MENU_KHARID_UPDATEABLE`).
void write_back_deductions(db::connection& c, int company, const QString& user_name, qint64 user_serial,
                           const rights_guard& rights, const std::vector<deduction_row>& rows,
                           bool receipts = false, int kind = 1);

// The settings the deductions voucher takes: account and detail per kind (1 good performance,
// 2 insurance, 3 withholding tax, 4 advance, 5 penalties) and whether the buyer's detail
// replaces a kind's detail.
struct deduction_settings {
    QString moein_kosor[5], taf_kosor[5];
    int taf_person3 = 0;
};
deduction_settings read_deduction_settings(db::connection& c, int company);

// The draft of the legal-deductions voucher from the register's rows as typed.
draft_voucher build_deduction_draft(const std::vector<deduction_row>& rows, const deduction_settings& s, int col_width);

// Stamps the taken `sale_book` documents of the listed kinds (each once, inside the posting
// transaction): every named column takes the tracking number, the last one being the document's
// link to its voucher. False when a document carries a voucher already; a link to a voucher that
// no longer exists (deleted in the accounting program) is overwritten, so that the document can be
// posted again.
bool stamp_documents(db::connection& c, int company, const QString& kinds, const QStringList& columns,
                     std::vector<qint64> taken, qint64 paygir);
// Stamps `hasab_menus` of the taken invoices.
bool stamp_deduction_invoices(db::connection& c, int company, const std::vector<qint64>& taken, qint64 paygir);
// Stamps `hasab` of the taken sales invoices.
bool stamp_sale_invoices(db::connection& c, int company, const std::vector<qint64>& taken, qint64 paygir);
// Stamps `hasab_return` and `hasab` of the taken returns.
bool stamp_returns(db::connection& c, int company, const std::vector<qint64>& taken, qint64 paygir);

}  // namespace accounting

namespace accounting {

// The register's default period: from the first (or, unless `date_report` of the sales settings
// is 1, the last) to the last date of the company's invoices of the kind (1 sales, 2 purchase);
// empty dates without any.
std::pair<QString, QString> deduction_default_period(db::connection& c, int company, int kind = 1);

// The sales agents (`sale_visitor`), or with kind 2 the purchase agents (`sale_agent` kind 2):
// `serial`, `no_person`, `name` (family, name and title each trimmed, joined by single blanks; the
// whole trimmed again when `trim_whole`), ordered by family, name and title.
db::row_set deduction_agents(db::connection& c, int company, int kind = 1, bool trim_whole = false);
// The company's final contracts for the register's contract list, by number: `mozoh`,
// `person_name` (the party's family, name and title each trimmed, joined by single blanks),
// `date`, `number`.
db::row_set deduction_contracts(db::connection& c, int company);

}  // namespace accounting
