#pragma once

// The purchase return store: a return is a trade document of kinds 6 and 8 in the shared
// `sale_book` tables, read by the purchase invoice's loader and held in its record with the
// screen's signs (kharid_return_record.h). What is its own is here: its checks before saving, its
// save (numbered in one run over both kinds under the numbering lock, in one transaction with
// its action-log and audit rows; no stock issue, no voucher, never final), its delete with
// renumbering of every row that points at a return, and the lines of a purchase invoice copied
// into a return. Every value is bound.
//
//   purchase::kharid_return_store store(purchase::kharid_invoice_context::from(current_session()));
//   auto loaded = store.load(serial);   // nullopt: nothing to show
//   auto out = store.save({ret, new_mode, loaded->doc.identity, sum_final}, ask);
//
// Questions go through `ask` with no transaction open; refusals come back in the outcome with
// nothing written; a failed statement throws db::db_error after everything rolled back.

#include <optional>
#include <vector>

#include "purchase/kharid_invoice_store.h"
#include "purchase/kharid_return_record.h"

namespace purchase {

// The return's codes in the office automation, the action log and the pictures.
inline constexpr int kharid_return_automation_kind = 22;
inline constexpr int kharid_return_action_log_code = 16;
inline constexpr int kharid_return_picture_kind = 54;

// Both kinds in one numbering run, and every table that carries a return's serial.
const documents::document_kind& kharid_return_document_kind();

struct loaded_kharid_return {
    loaded_kharid doc;  // with the screen's signs
    bool old_year = false;
};

struct kharid_return_save_request {
    kharid_return ret;  // lines in grid order with their positions (blank rows may stay)
    bool new_return = true;
    documents::document_identity loaded;  // the stored return being edited
    core::money sum_final;                // the final total shown
};

class kharid_return_store {
public:
    explicit kharid_return_store(kharid_invoice_context ctx);

    std::optional<loaded_kharid_return> load(qint64 serial);

    // The checks before saving, in their order; throws `refusal` at the first that fails.
    void check(const kharid_return& r, bool new_return, core::money sum_final);

    kharid_save_outcome save(const kharid_return_save_request& request, const ask_user& ask);
    kharid_delete_outcome remove(const kharid_delete_request& request, bool old_year, const ask_user& ask);

    // The lines of purchase invoice `serial` (quantity above 0, in line order) as a return copies
    // them; empty when there is no such invoice.
    std::vector<kharid_line> invoice_lines(qint64 serial);

    // Writes an approval mark (`control_red` or `control_green`) of the stored return at once,
    // after checking inside the transaction that it is still the return loaded; answers its new
    // identity.
    documents::document_identity write_mark(const documents::document_identity& loaded, bool red, bool on);

    // The date the new-return button proposes: the latest return's date (the empty date when
    // there is none), or today's when the settings ask for it (`add_new_date` 2).
    QString new_return_date(const QString& today);

    // The serial of the company's first return (either kind) with this printed invoice number.
    std::optional<qint64> serial_of_factor(const QString& factor);

    documents::document_identity identity(qint64 serial);
    qint64 last_serial();
    const masterdata::base_data::kharid_settings& settings();
    // Uses these settings instead of reading them (a screen keeps those it read first).
    void keep_settings(const masterdata::base_data::kharid_settings& s) { settings_ = s; }

private:
    kharid_invoice_context ctx_;
    std::optional<masterdata::base_data::kharid_settings> settings_;
    qint64 refused_line_ = 0;  // the line the checks last refused
    bool lines_passed_ = false;  // the checks last went over every line without refusing one
};

}  // namespace purchase
