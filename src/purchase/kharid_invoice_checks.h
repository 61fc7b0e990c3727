#pragma once

// The checks before a purchase invoice is saved (`chk_sanad`): the stored invoice's final flag,
// the approval marks, the vendor's ledger account, the final total, the header's compulsory
// fields, then every line (quantity, compulsory attribute, currency, the item, its contract and
// letter). The first check that fails refuses the save with its message; nothing is written.

#include <QString>
#include <vector>

#include "library/refusal.h"
#include "masterdata/base_data/kharid_settings.h"
#include "platform/core/money.h"
#include "purchase/kharid_invoice_record.h"
#include "purchase/kharid_invoice_rules.h"

namespace db {
class connection;
}

namespace purchase {

struct kharid_check_context {
    bool new_invoice = true;  // false while a stored invoice is edited
    core::money sum_final;    // the final total the screen shows
};

// Runs the checks on the invoice as the screen holds it (blank grid rows included, each line
// numbered by its grid position) and throws `refusal` at the first that fails; the lines' items
// are looked up in `facts` (read_kharid_facts of the same invoice). Answers, for each line with
// an item in order, the item's service flag ("1" a service, "0" goods).
std::vector<QString> chk_kharid_sanad(db::connection& c, int company, const kharid_invoice& inv,
                                      const masterdata::base_data::kharid_settings& settings,
                                      const kharid_facts& facts, const kharid_check_context& context);

// Refuses a vendor's ledger account (`moein_list`) that is no level-4 account of the chart or one
// without detail accounts; an empty account passes.
void check_vendor_account(db::connection& c, int company, const QString& moein);

// The letter kind of a line's `no_dabir` ("وارده" 1, "صادره" 2, "داخلي" 3; 0 for any other text,
// which no register row carries).
int letter_kind(const QString& no_dabir);

}  // namespace purchase
