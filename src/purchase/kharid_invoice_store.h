#pragma once

// The purchase invoice store: loading an invoice with everything the screen shows, the save
// (refusals of changes to linked invoices, the checks, the vendor's invoice number, the voucher
// and receipt preparations, numbering under the kind's lock with the question for an invoice
// deleted by another user, the order of dates, automatic finalising, then the invoice's rows,
// voucher, receipt and audit rows in one transaction) and the delete with renumbering. All SQL of
// the invoice's own rows is here; every value is bound.
//
//   purchase::kharid_invoice_store store(purchase::kharid_invoice_context::from(current_session()));
//   auto loaded = store.load(serial);          // nullopt: nothing to show
//   purchase::kharid_save_request r{invoice, new_mode, loaded->identity, loaded->invoice, sum_final};
//   auto out = store.save(r, ask);             // notices, a refusal (nothing written) or the serial
//
// Questions go through `ask` with no transaction open. A failed statement throws db::db_error
// after the transaction rolled back: the screen hands it to the standard error handler.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "documents/document_identity.h"
#include "documents/document_kind.h"
#include "library/refusal.h"
#include "library/rights_guard.h"
#include "library/table_map.h"
#include "masterdata/base_data/kharid_settings.h"
#include "purchase/kharid_invoice_record.h"
#include "purchase/kharid_invoice_rules.h"
#include "sales/sale_invoice_store.h"
#include "sales/sale_settings.h"

struct session_state;

namespace db {
class connection;
}

namespace documents {
class voucher_writer;
class stock_slip_writer;
}  // namespace documents

namespace purchase {

// Codes a purchase invoice is filed under besides its kind.
inline constexpr int kharid_automation_kind = 21;            // referrals (`dabir_auto_arja`.`no`, `dabir_inbox`.`no`)
inline constexpr int kharid_action_log_code = 15;            // `kharid_sanad_save`.`no_sanad`
inline constexpr int kharid_picture_kinds[] = {14, 25, 26};  // the invoice's, its requests', its pro-formas'

// The purchase invoice as a document kind: tables, numbering key, rights, audit table, action-log
// code and every table that carries an invoice serial (what a delete renumbers).
const documents::document_kind& kharid_invoice_document_kind();

// Deletes the rows that an interrupted move of an earlier version left at its parking values
// (0 for the invoice's own rows and pictures, -9999 for its receipts, -12345 for voucher lines,
// automation rows and this fiscal year's treasury links), inside the caller's transaction.
void delete_parked_kharid_rows(db::connection& c, int company);

struct kharid_invoice_context {
    db::connection* conn = nullptr;
    int company = 0;
    int user_serial = 0;
    QString user_name;
    // The user holds MENU_KHARID_ADAM_UPDATEABLE: invoices linked to other documents may not be
    // changed or deleted.
    bool no_linked_changes = false;
    // The user's rights, checked by the writes that need one (the control marks).
    rights_guard rights;
    documents::voucher_writer* vouchers = nullptr;
    documents::stock_slip_writer* slips = nullptr;

    static kharid_invoice_context from(const session_state& s);
};

struct loaded_kharid {
    kharid_invoice invoice;
    documents::document_identity identity;
    std::vector<sales::invoice_referral> referrals;
    std::vector<sales::invoice_history_row> history;
};

struct kharid_save_request {
    kharid_invoice invoice;                // as the screen holds it: lines in grid order, blank rows included
    bool new_invoice = true;               // the new-invoice mode
    documents::document_identity loaded;   // the identity of the stored invoice being edited
    QString loaded_factor, loaded_person;  // its vendor's invoice number and vendor as loaded
    core::money sum_final;                 // the final total shown
};

struct kharid_save_outcome {
    qint64 serial = 0;
    documents::document_identity identity;
    qint64 hasab = 0;        // tracking number of the voucher written with it
    qint64 sanad_stock = 0;  // serial of the receipt written with it
    bool stored_final = false;
    bool stored_as_new = false;  // logged as a new invoice
    QStringList notices;         // shown before the outcome, in order
    std::optional<refusal> refused;
    qint64 refused_line = 0;  // the line (its number) a refusal of one line names; 0 for none
    bool lines_passed = false;  // the checks went over every line without refusing one
    bool saved() const { return serial != 0 && !refused; }
};

struct kharid_delete_request {
    documents::document_identity loaded;
    QString loaded_factor;
    bool new_invoice = false;
    bool control_red = false, control_green = false;
    qint64 hasab = 0, sanad_stock = 0;  // the voucher and receipt boxes on the screen
};

struct kharid_delete_outcome {
    bool deleted = false;
    qint64 show_serial = 0;  // the invoice to show afterwards (0: empty the screen)
    std::optional<refusal> refused;
};

using ask_user = std::function<bool(const QString& question)>;

// The codes a purchase-side trade document is read under: its kind in the trade tables, its kind
// in the office automation's referrals and its code in the action log; `line_sign` picks the
// lines it keeps (1 quantities above 0, as invoices store them; -1 below 0, as returns do; 0
// every line, a quantity of 0 included, as received pro-formas keep them).
struct kharid_document_codes {
    int no_sanad = 0;
    int automation = 0;
    int action_log = 0;
    int line_sign = 1;
};

// One purchase-side document with everything its screen shows (lines in `radif` order with their
// unit serials, additions with their kinds' columns, the names of vendor, agent and warehouse,
// referrals, action log, identity under `kind`), its stored signs unchanged. nullopt when it has
// no line of that sign (no line at all for 0) or does not exist.
std::optional<loaded_kharid> load_kharid_document(db::connection& c, int company, const documents::document_kind& kind,
                                                  const kharid_document_codes& codes, qint64 serial);

// The lines of `sale_book_radif` as purchase documents write them; scope: company, no_sanad,
// serial, date.
const table_map<kharid_line>& kharid_line_map();
// The same lines as a return writes them: without the lines' own tax and discount sums.
const table_map<kharid_line>& kharid_return_line_map();

// What the rules read for an invoice: its items and the company's list of additions.
kharid_facts read_kharid_facts(db::connection& c, int company, const kharid_invoice& inv);

class kharid_invoice_store {
public:
    explicit kharid_invoice_store(kharid_invoice_context ctx);

    // The invoice with this serial: its lines with a quantity above zero in `radif` order with
    // their unit serials, its additions, the names of vendor, agent and warehouse, referrals and
    // history. nullopt when it has no such line or does not exist.
    std::optional<loaded_kharid> load(qint64 serial);

    kharid_save_outcome save(const kharid_save_request& request, const ask_user& ask);
    kharid_delete_outcome remove(const kharid_delete_request& request, const ask_user& ask);

    documents::document_identity identity(qint64 serial);
    qint64 last_serial();
    const masterdata::base_data::kharid_settings& settings();
    // Uses these settings instead of reading them (a screen keeps those it read first).
    void keep_settings(const masterdata::base_data::kharid_settings& s) {
        settings_ = s;
        settings_kept_ = true;
    }
    // Uses these warehouse settings for the receipt of a save instead of the stored row (a screen
    // keeps those it read when it opened).
    void keep_stock_settings(const sales::stock_setup& s) { stock_kept_ = s; }
    // The serial of the company's first purchase invoice with this supplier's number.
    std::optional<qint64> serial_of_factor(const QString& factor);
    // The serial of the company's first purchase invoice with this taxpayer-system number.
    std::optional<qint64> serial_of_taxid(const QString& taxid);
    // Stores the taxpayer-system number (`taxid`, trimmed) of the stored invoice alone, after
    // checking inside the transaction that it is still the invoice loaded; answers its identity.
    documents::document_identity save_taxid(const documents::document_identity& loaded, const QString& taxid);

private:
    kharid_invoice_context ctx_;
    std::optional<masterdata::base_data::kharid_settings> settings_;
    bool settings_kept_ = false;  // a screen's settings, not read again by a save
    std::optional<sales::stock_setup> stock_kept_;  // a screen's warehouse settings
};

}  // namespace purchase
