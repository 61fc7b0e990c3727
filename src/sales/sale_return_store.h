#pragma once

// The sales return store: a return is a trade document of kinds 5 and 7 in the shared `sale_book`
// tables, read by the invoice's load and held in the invoice's record (sale_return_record.h).
// What is its own is here: its checks before saving, its save (numbered in one sequence over both
// kinds, under the numbering lock, in one transaction with its action-log and audit rows), its
// delete with renumbering of every row that points at a return, and the lines of a sales invoice
// copied into a return. The save writes no warehouse receipt, voucher or treasury link. All SQL
// of the return's own rows is here; every value is bound.
//
// How the screen uses it:
//
//   sales::sale_return_store store(sales::sale_invoice_context::from(current_session()));
//   auto loaded = store.load(serial);   // nullopt: nothing to show
//   auto out = store.save({ret, new_mode, loaded->identity, loaded->ret.document.factor, checks}, ask);
//   if (out.refused) show out.refused->message(); else load(out.serial) and show " ذخيره شد ".
//
// Questions are asked through `ask` with no transaction open; refusals come back in the outcome
// with nothing written; a failed statement throws db::db_error after everything rolled back.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "documents/document_identity.h"
#include "documents/document_kind.h"
#include "library/refusal.h"
#include "sales/sale_invoice_store.h"
#include "sales/sale_return_record.h"
#include "sales/sale_return_rules.h"

namespace sales {

// The return as a document kind: both kinds in one numbering sequence, and every table that
// carries a return's serial.
const documents::document_kind& sale_return_document_kind();

struct loaded_return {
    sale_return ret;  // with the screen's signs
    documents::document_identity identity;
    std::vector<invoice_referral> referrals;
    std::vector<invoice_history_row> history;
};

struct return_save_request {
    sale_return ret;  // lines in grid order with their positions (blank rows may stay)
    bool new_return = true;
    documents::document_identity loaded;  // the stored return being edited
    QString loaded_factor;                // its invoice number as loaded
    // The screen's checks (chk_sanad, sale_return_store::check); throw `refusal`. Run after the
    // refusals of linked returns, before numbering.
    std::function<void(sale_return&)> checks;
};

struct return_save_outcome {
    qint64 serial = 0;
    documents::document_identity identity;
    std::optional<refusal> refused;
    bool saved() const { return serial != 0 && !refused; }
};

struct return_delete_request {
    documents::document_identity loaded;              // the return on the screen
    QString loaded_factor;                            // its invoice number as loaded
    QString factor;                                   // the invoice number now in the box
    bool old_year = false;                            // kind 5 on the screen
    bool control_red = false, control_green = false;  // approval marks on the screen
    bool new_return = false;                          // the new-return mode
    qint64 hasab = 0, sanad_stock = 0;                // voucher and receipt boxes on the screen
};

class sale_return_store {
public:
    explicit sale_return_store(sale_invoice_context ctx);

    // The return with this serial (its lines of negative quantity, shown positive); nullopt when
    // there is none.
    std::optional<loaded_return> load(qint64 serial);

    // The checks before saving, in their order; throws sale_check_refusal (a line refusal names
    // the line's index in `r.document.lines`). `sum_final` is the final sum the screen shows.
    void check(sale_return& r, bool new_return, core::money sum_final);

    // Refusals of changes to linked returns, the screen's checks, numbering (with the question
    // about a return deleted by another user), the writing, action log and audit: one transaction.
    return_save_outcome save(const return_save_request& request, const ask_user& ask);

    // The delete with renumbering after its guards and the confirmation asked through `ask`.
    delete_outcome remove(const return_delete_request& request, const ask_user& ask);

    // The lines of sales invoice `serial` of this fiscal year (quantity above 0, in line order),
    // as a return copies them; empty when there is no such invoice.
    std::vector<sale_invoice_line> invoice_lines(qint64 serial);

    // The sales setting `dabir` (0: the letter-register columns of the lines are hidden), which
    // the company's sales settings (sale_settings.h) do not carry.
    bool letter_columns_shown();

    // The item master's `arzesh` of an item, for calc_return_totals.
    item_arzesh_lookup item_tax();

    documents::document_identity identity(qint64 serial);
    qint64 last_serial();

private:
    sale_invoice_context ctx_;
};

}  // namespace sales
