#pragma once

// The sales pro-forma store: a pro-forma is a trade document of kind 3 in the same `sale_book`
// tables as the sales invoice, so it is held in the invoice's record and read by the invoice's
// load; what is its own is here: its terms (`sale_pish_add`), its links to the invoice and goods
// request issued from it, its save (numbered from the company's first pro-forma number, never
// posted), its delete with renumbering, and its conversion into sales invoices through the
// invoice store's own save. All SQL of the pro-forma's own rows is here; every value is bound.
//
// How the screen uses it:
//
//   sales::sale_proforma_store store(sales::sale_invoice_context::from(current_session()));
//   auto loaded = store.load(serial);   // nullopt: nothing to show
//   auto out = store.save({proforma, new_mode, loaded->identity, checks}, ask);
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
#include "sales/sale_invoice_record.h"
#include "sales/sale_invoice_store.h"

namespace sales {

// The document kind of a pro-forma in the trade-document tables (`no_sanad`).
inline constexpr int sale_proforma_kind = 3;
// The office-automation kind of a pro-forma referral (`dabir_auto_arja.no`).
inline constexpr int proforma_automation_kind = 27;

// The pro-forma as a document kind: tables, numbering key, rights, audit table, action-log code and
// every table that carries a pro-forma serial.
const documents::document_kind& sale_proforma_document_kind();

// The terms of a pro-forma (`sale_pish_add`, one row).
struct sale_proforma_terms {
    QString no_pish, date_pish, place_pish, atabar_pish;
    qint64 money_pish = 0;
    QString haml_pish = empty_date();  // shipping date

    friend bool operator==(const sale_proforma_terms&, const sale_proforma_terms&) = default;
};

// One pro-forma: the trade document (its `factor` holds the serial of the invoice issued from it,
// as text, empty when none), the goods-request and customer-request links, and its terms.
struct sale_proforma {
    sale_invoice document;
    qint64 request = 0;        // customer request it came from
    qint64 request_stock = 0;  // goods request issued from it
    sale_proforma_terms terms;
};

struct loaded_proforma {
    sale_proforma proforma;
    documents::document_identity identity;
    std::vector<invoice_referral> referrals;
    std::vector<invoice_history_row> history;
    bool terms_stored = false;  // the pro-forma has a row of terms (`sale_pish_add`)
};

// What a save fills in for the screen before it writes: the approval and the credit holders of the
// credit check, the serial a new pro-forma takes and its default fourth agent. Kept when the save
// ends without writing after them (a No to saving anew, a failure while writing).
struct proforma_filled {
    bool credit_checked = false;
    qint64 tayid = 0;
    QString person_atabar, person_sale_atabar;  // codes ('' none)
    qint64 serial = 0;                          // 0: none taken
    QString person_sale4;                       // '' : none filled in
};

struct proforma_save_request {
    sale_proforma proforma;
    bool new_proforma = true;
    documents::document_identity loaded;  // the stored pro-forma being edited
    // The screen's checks (chk_sanad); throw `refusal`. Run after the refusals of linked and final
    // pro-formas, before numbering.
    std::function<void(sale_proforma&)> checks;
    proforma_filled* filled = nullptr;  // receives what the save fills in, also when it fails
};

struct proforma_save_outcome {
    qint64 serial = 0;
    documents::document_identity identity;
    std::optional<refusal> refused;
    bool saved() const { return serial != 0 && !refused; }
};

struct proforma_delete_request {
    documents::document_identity loaded;
    bool control_red = false, control_green = false;  // approval marks on the screen
    QString factor;                                   // invoice link on the screen
    qint64 request = 0, request_stock = 0;            // request links on the screen
    QString centre_restriction, marketer_restriction;  // the user's restrictions ('' none)
};

// What a conversion into invoices did: the invoices written, in the order of the pro-formas, and
// the refusal that stopped it (the pro-formas before it stay converted, each in its own
// transaction; the one refused left nothing).
struct proforma_conversion_outcome {
    std::vector<qint64> invoices;
    std::optional<refusal> refused;
};

// Writes a new unfinished pro-forma (not final, no printed number, totals 0, no additions) under
// `serial` inside the caller's transaction: its header with the customer-request link, its terms
// and its lines. No numbering, audit or action log of its own: the caller does those.
void insert_issued_proforma(db::connection& c, int company, qint64 serial, const sale_proforma& p);

class sale_proforma_store {
public:
    explicit sale_proforma_store(sale_invoice_context ctx);

    // The pro-forma with this serial (its lines with a quantity above 0, or with `every_line`
    // its lines of any quantity); nullopt when none.
    enum class lines { with_quantity, every_line };
    std::optional<loaded_proforma> load(qint64 serial, lines which = lines::with_quantity);

    // Refusals of linked and final pro-formas, the screen's checks, numbering (with the question
    // about a pro-forma deleted by another user), the writing, action log and audit: one
    // transaction. A pro-forma's header row is updated in place, so the columns other screens set
    // (final, approval by referral, conversion links) keep their values.
    proforma_save_outcome save(const proforma_save_request& request, const ask_user& ask);

    // The delete with renumbering after its refusals and the confirmation asked through `ask`.
    delete_outcome remove(const proforma_delete_request& request, const ask_user& ask);

    // Turns the listed pro-formas (in this order) into non-final sales invoices dated `date`
    // (the pro-forma's own date when empty) through the invoice store's save; each invoice and the
    // pro-forma's link to it are written in one transaction. Every pro-forma is checked before
    // anything is written (cancelled, not final, no warehouse, no centre); then `confirm`, when
    // given, is asked (a "no" writes nothing).
    proforma_conversion_outcome convert_to_invoices(const std::vector<qint64>& serials, const QString& date = {},
                                                    const std::function<bool(const QString&)>& confirm = {});

    documents::document_identity identity(qint64 serial);
    qint64 last_serial();

private:
    sale_invoice_context ctx_;
};

}  // namespace sales
