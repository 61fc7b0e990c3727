#pragma once

// The sales invoice store: loading an invoice with everything the screen shows, the save command
// (numbering, the checks against other invoices, the writing of the rows, the automatic voucher
// and stock slip, the action-log and audit rows, all in one transaction) and the delete with
// renumbering. All SQL of the invoice's own tables is here; every value is bound.
//
// How the screen uses it:
//
//   sales::sale_invoice_store store(sales::sale_invoice_context::from(current_session()));
//   auto loaded = store.load(serial);             // nullopt: nothing to show (empty the screen)
//   ...
//   sales::save_request r{invoice, new_invoice_mode, loaded_identity, loaded_factor, loaded_taxid};
//   auto out = store.save(r, [this](const QString& q) { return active_prompts().yes_no(this, q); });
//   for (const QString& n : out.notices) active_prompts().message(this, n);
//   if (out.refused) { show out.refused->message(), focus out.refused->focus(); return; }
//   load(out.serial) and show " ذخيره شد ".
//
// Questions are asked through the `ask` callback with no transaction open; refusals come back in
// the outcome with nothing written. A failed statement throws db::db_error after the transaction
// rolled back (nothing of the save or delete remains): the screen hands it to the standard error
// handler.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "documents/document_identity.h"
#include "documents/document_kind.h"
#include "library/refusal.h"
#include "library/rights_guard.h"
#include "sales/sale_invoice_record.h"
#include "sales/sale_settings.h"

struct session_state;

namespace db {
class connection;
}

namespace documents {
class voucher_writer;
class stock_slip_writer;
}  // namespace documents

namespace sales {

// The sales invoice as a document kind: its tables, numbering key, rights, audit table, action-log
// code and every table that carries an invoice serial (what a delete renumbers).
const documents::document_kind& sale_invoice_document_kind();

// What the store needs of the running session.
struct sale_invoice_context {
    db::connection* conn = nullptr;
    int company = 0;
    int user_serial = 0;
    QString user_name;
    // The user holds MENU_SALE_ADAM_UPDATEABLE: documents linked to other documents may not be
    // changed or deleted.
    bool no_linked_changes = false;
    // The user's rights, checked by the writes that need one (a context left unfilled holds none).
    rights_guard rights;
    // The writers handed in by the program; without them no voucher or slip is written.
    documents::voucher_writer* vouchers = nullptr;
    documents::stock_slip_writer* slips = nullptr;

    // The session's connection, company, user and rights, and the writers the program installed
    // (documents/document_writers.h).
    static sale_invoice_context from(const session_state& s);
};

// One referral of the invoice in the office automation (the grid `SSDBGrid_auto`).
struct invoice_referral {
    QString faras, date, arja, pasokh, return_date, sound;
    bool ok = false;      // answered and approved
    bool not_ok = false;  // answered and refused
};

// One row of the invoice's action log (the grid `history`).
struct invoice_history_row {
    QString carbar, amal, zaman;
};

// An invoice as the screen shows it, with the identity it was loaded under.
struct loaded_invoice {
    sale_invoice invoice;
    documents::document_identity identity;
    std::vector<invoice_referral> referrals;
    std::vector<invoice_history_row> history;
};

// What the save command gets from the screen.
struct save_request {
    sale_invoice invoice;                 // header, lines (grid order, blank rows dropped), serials, additions
    bool new_invoice = true;              // the new-invoice mode
    documents::document_identity loaded;  // the identity of the stored invoice being edited
    QString loaded_factor, loaded_taxid;  // its number and tax number as loaded
    // The checks before saving (the rules' chk_sanad, which also fills the lines' points), run
    // where the save command runs them: after the refusals of changes to linked invoices, before
    // numbering. Throws `refusal`. Empty when the screen ran them before calling save.
    std::function<void(sale_invoice&)> checks;
    // False for an invoice that must be stored not final whatever `auto_final` says (an invoice
    // issued from a pro-forma): then no voucher and no slip are written with it either.
    bool may_store_final = true;
    // Runs inside the saving transaction after the invoice's rows were written, with the stored
    // invoice's serial (a caller's own rows that must stand or fall with the invoice). Throws
    // to roll the whole save back.
    std::function<void(db::connection&, qint64 serial)> within;
    // An invoice issued from another document: the rows it stores as that document gives them,
    // from the rows the invoice's own rules wrote. Its action-log row then says "انتقال", and the
    // issuer writes its audit row (in `within`).
    std::function<sale_invoice(const sale_invoice& written)> issued_rows;
};

struct save_outcome {
    qint64 serial = 0;                      // the stored serial; 0 when nothing was stored
    QString factor;                         // the stored printed number
    documents::document_identity identity;  // of the stored invoice, to keep for the next write
    qint64 hasab = 0;                       // tracking number of the voucher written with it (0 none)
    qint64 sanad_stock = 0;                 // serial of the stock slip written with it (0 none)
    bool stored_final = false;
    // Notices that do not stop the save, in the order they arose (show them before the refusal
    // or the saved message).
    QStringList notices;
    std::optional<refusal> refused;  // the refusal that stopped the save: nothing was written

    bool saved() const { return serial != 0 && !refused; }
};

struct delete_request {
    documents::document_identity loaded;               // the invoice on the screen
    QString loaded_factor;                             // its number as loaded
    bool new_invoice = false;                          // the new-invoice mode
    QString centre_restriction, marketer_restriction;  // the user's restrictions ('' none)
    // The question asked before deleting and the audit row's text; '' gives the invoice
    // screen's (the cash desk asks and names itself otherwise).
    QString question, audit_text;
};

struct delete_outcome {
    bool deleted = false;
    qint64 show_serial = 0;  // the invoice to show afterwards (0: empty the screen)
    std::optional<refusal> refused;
};

// The codes a trade document of the shared `sale_book` tables is filed under: its kind, its kind in
// the office automation (`dabir_auto_arja`.`no`) and in the action log (`zavlin_sanad_save`).
struct trade_document_codes {
    int no_sanad = 0;
    int automation = 0;
    int action_log = 0;
    // The lines the load keeps: quantity above 0 (1), or below 0 for a return, whose lines are
    // stored negative (-1); 0 keeps every line, whatever its quantity.
    int line_sign = 1;
};

// The load shared by the trade documents of `sale_book` (invoices, pro-formas): the document of
// kind `codes.no_sanad` with this serial, as sale_invoice_store::load describes it.
std::optional<loaded_invoice> load_trade_document(db::connection& c, int company, const documents::document_kind& kind,
                                                  const trade_document_codes& codes, qint64 serial);

// The referrals of a document in the office automation (`dabir_auto_arja` of kind `automation`)
// and its action-log rows (`zavlin_sanad_save` of kind `action_log`), in time order.
std::vector<invoice_referral> read_document_referrals(db::connection& c, int company, int automation, qint64 serial);
std::vector<invoice_history_row> read_document_history(db::connection& c, int company, int action_log, qint64 serial);

// Asks the user a yes/no question (no transaction is open while it runs).
using ask_user = std::function<bool(const QString& question)>;

class sale_invoice_store {
public:
    explicit sale_invoice_store(sale_invoice_context ctx);

    // The invoice with this serial as the standard load request finds it (its lines with a
    // quantity above zero, in `radif` order, with their unit serials; its additions; names of
    // parties, warehouse, centre and items; referrals and history). nullopt when no line of it
    // has a quantity above zero, or it does not exist.
    std::optional<loaded_invoice> load(qint64 serial);

    // The save command: refusals of changes to linked invoices, numbering (with the question
    // about an invoice deleted by another user), order of dates and numbers, duplicate number and
    // tax number, automatic finalising, then the writing, the voucher and the slip, all in one
    // transaction.
    save_outcome save(const save_request& request, const ask_user& ask);

    // The delete with renumbering, after its refusals and the confirmation asked through `ask`.
    delete_outcome remove(const delete_request& request, const ask_user& ask);

    // The identity of the invoice stored under `serial` now (an empty stamp when there is none).
    documents::document_identity identity(qint64 serial);
    // The highest serial of the company's invoices (0 when none).
    qint64 last_serial();

private:
    // The company's settings, read on first use by this store (the save reads `auto_final` again
    // at every save).
    const sale_settings& settings();

    sale_invoice_context ctx_;
    std::optional<sale_settings> settings_;
};

}  // namespace sales
