#pragma once

#include <QString>
#include <map>
#include <utility>
#include <vector>

#include "library/refusal.h"
#include "platform/core/money.h"
#include "sales/sale_invoice_record.h"
#include "sales/sale_settings.h"

namespace db {
class connection;
}

// The checks before an invoice is saved: the header's compulsory fields and marks, then every
// line (repeated items, quantities, compulsory project, centre, contract and characteristics,
// currency, the item, its lot and contract, and the stock the line would take). The first
// failed check refuses the save with its message; nothing is written.
namespace sales {

// A refused save. `line` is the index in the invoice's lines of the offending line, -1 when the
// refusal is about the header.
class sale_check_refusal : public refusal {
public:
    sale_check_refusal(QString message, QString focus, int line = -1)
        : refusal(std::move(message), std::move(focus)), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// What the checks need besides the invoice and the settings.
struct check_context {
    bool new_invoice = true;       // the new-invoice mode; false while a stored invoice is edited
    QString marketer_restriction;  // the sales agent the user's invoices are confined to, '' none
    core::money sum_final;         // the payable total the screen shows
    // What invoices written before this one in the same run (a batch of conversions) take of
    // each item, by item code and warehouse code (the warehouse '' for a company-wide check):
    // the stock this invoice may take is what is left of it.
    std::map<std::pair<QString, QString>, core::quantity> taken;
};

// What the checks leave for the writer.
struct check_outcome {
    QString loaded_final;           // edit mode: the stored invoice's final flag ("0" when none)
    std::vector<QString> khadamat;  // per line with an item, in order: "1" service, "0" goods
};

// Runs every check on the invoice and throws sale_check_refusal at the first that fails. In the
// new-invoice mode the lines' `amtiyaz` take the items' points. Database errors throw db_error.
// The stock check alone (the item-stock step of the line checks, by the settings
// `control_inventory` and `control_no_inventory`), for the roads that write an invoice without
// the screen's checks: every line with an item, in order. Throws sale_check_refusal with the
// line's message; a line whose item does not exist is passed over.
void check_invoice_stock(db::connection& c, int company, const sale_invoice& invoice, const sale_setup& setup,
                         const check_context& context);

// Adds what the invoice's lines take to `context.taken`, under the keys check_invoice_stock
// reads with these settings.
void add_taken_stock(const sale_invoice& invoice, const sale_setup& setup, check_context& context);

check_outcome chk_sanad(db::connection& c, int company, sale_invoice& invoice, const sale_settings& settings,
                        const check_context& context);

}  // namespace sales
