#pragma once

// The customer request store: a request is one `sale_request` row and its `sale_request_radif`
// lines. Here are its load, its checks before saving, its save (numbered from the company's first
// request number, under the numbering lock, in one transaction with its action-log and audit
// rows), its delete with renumbering of every row that points at a request, the control marks and
// the picture written at once, the batch finalisation of a date range, and the issue of unfinished
// sales pro-formas from final requests (all of a run in one transaction). All SQL of the request's
// rows is here and in sale_request_queries.h; every value is bound.
//
//   sales::sale_request_store store(sales::sale_invoice_context::from(session), restrictions);
//   auto loaded = store.load(serial);
//   auto out = store.save({request, new_mode, loaded->identity, totals.sum_final}, ask);
//
// Questions are asked through `ask` with no transaction open; refusals come back in the outcome
// (or are thrown as `refusal` by the single writes) with nothing written; a failed statement
// throws db::db_error after everything rolled back.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "documents/document_identity.h"
#include "documents/document_kind.h"
#include "documents/document_restrictions.h"
#include "library/refusal.h"
#include "sales/sale_invoice_header_writes.h"
#include "sales/sale_invoice_store.h"
#include "sales/sale_request_record.h"

namespace sales {

// The request's codes in the pictures, the office automation and the action log.
inline constexpr int request_picture_kind = 75;
inline constexpr int request_automation_kind = 26;
inline constexpr int request_action_log_kind = 22;

const documents::document_kind& sale_request_document_kind();

struct loaded_request {
    sale_request request;
    documents::document_identity identity;
    std::vector<invoice_referral> referrals;
    std::vector<invoice_history_row> history;
};

struct request_save_request {
    sale_request request;  // lines in grid order (rows without an item may stay)
    bool new_request = true;
    documents::document_identity loaded;  // the stored request being edited
    core::money sum_final;                // the grand total the screen shows
};

struct request_save_outcome {
    qint64 serial = 0;
    documents::document_identity identity;
    std::optional<refusal> refused;
    bool saved() const { return serial != 0 && !refused; }
};

struct request_delete_request {
    documents::document_identity loaded;
    qint64 factor = 0;  // the pro-forma number on the screen
    bool tayid = false, control_red = false, control_green = false;
};

// The dates the finalisation screen proposes: the newest final request's date (`Text2`, also the
// start `Text3`) and the newest not-final request's date (the end `text4`).
struct request_final_range {
    QString last_final, from, to;
};

class sale_request_store {
public:
    explicit sale_request_store(sale_invoice_context ctx, documents::document_restrictions scope = {});

    // The request with this serial within the user's scope; nullopt when there is none.
    std::optional<loaded_request> load(qint64 serial);

    // The checks before saving, in their order; throws sale_check_refusal (a line refusal names
    // the line's index in `r.lines`).
    void check(const sale_request& r, bool new_request, core::money sum_final);

    // The guard of a request linked to a pro-forma, the checks, numbering (with the question about
    // a request deleted by another user), the writing, action log and audit: one transaction.
    request_save_outcome save(const request_save_request& request, const ask_user& ask);

    // The delete with renumbering after its guards and the confirmation asked through `ask`.
    delete_outcome remove(const request_delete_request& request, const ask_user& ask);

    // A control mark of the loaded request, written at once.
    void write_mark(const documents::document_identity& loaded, control_mark mark, bool on);

    // The request's picture: replaced (an empty image removes it) or removed, refused on an
    // approved, final or (under the setting) control-marked request.
    void save_picture(const documents::document_identity& loaded, const QByteArray& image);
    void delete_picture(const documents::document_identity& loaded);
    std::optional<QByteArray> picture(qint64 serial);
    // The refusals of those writes, without writing: the right, a request changed by another
    // user, approved, final or (under the setting) control-marked.
    void check_picture_writable(const documents::document_identity& loaded);

    // Turns the listed requests (in this order) into unfinished pro-formas numbered after the
    // company's last pro-forma, each linked both ways to its request. Every request is checked
    // first (cancelled, not final); then `confirm` is asked. The whole run is one transaction.
    // Refused without `MENU_SALE_UPDATEABLE`, as is `finalise`.
    // Returns the pro-forma serials in the order of the requests (empty after a "no").
    std::vector<qint64> issue_proformas(const std::vector<qint64>& serials, const ask_user& confirm);

    request_final_range final_range();
    // Makes every request dated `from` to `to` final, with an action-log row for each that was not
    // final and one audit row; one transaction. Refuses a reversed range.
    void finalise(const QString& from, const QString& to);

    // The date a new request proposes: the newest request's date, or today with `add_new_date` 2.
    QString new_request_date(const QString& today);

    documents::document_identity identity(qint64 serial);
    qint64 last_serial();

private:
    void check_writable(const documents::document_identity& loaded);
    sale_invoice_context ctx_;
    documents::document_restrictions scope_;
};

}  // namespace sales
