#pragma once

// Warehouse documents for many purchase documents at once: a receipt for every final purchase
// invoice the purchase book lists (`kharid_sodor_resead`) and an issue for every purchase return
// the return list shows (`kharid_sodor_haval`). The documents are written through the stock slip
// writer the program installed; all of them, the trade documents' links and the run's two audit
// rows go in one transaction, so a run that fails or is stopped from its progress leaves nothing.
// When a document cannot be written, the run is rolled back and the refusal names the purchase
// document that failed.
//
//   purchase::kharid_posting_batch batch(ctx);
//   auto out = batch.receive({book->lines, u"خريد"_s, kharid_dating::document, {}}, ask);

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "library/refusal.h"
#include "library/rights_guard.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}
namespace documents {
class stock_slip_writer;
}

namespace purchase {

// How the documents are dated: the typed date, each its own trade document's date, or the date
// of the company's last warehouse document of the kind.
enum class kharid_dating { typed, document, last_slip };

struct kharid_batch_context {
    db::connection* conn = nullptr;
    int company = 0;
    int user_serial = 0;
    QString user_name;
    documents::stock_slip_writer* slips = nullptr;
    // The user's rights: the receipts are issued only with `MENU_KHARID_SODOR_SANAD`.
    rights_guard rights;
};

struct kharid_batch_request {
    // The listed lines in the order shown: rows with the document's `serial` and the line's
    // `radif` (and `no_sanad` for returns). What the warehouse documents hold is read from the
    // stored purchase documents.
    db::row_set lines;
    QString nature;  // `in_out` of the warehouse documents
    kharid_dating dating = kharid_dating::document;
    QString typed_date;
    // `product` of the purchase settings as read when the screen opened (keeps_items_whole);
    // read at the run when not given.
    std::optional<bool> keep_whole;
};

// Told the warehouse documents written of those to write, in blocks and last after the audit
// rows; whatever it throws stops the run and rolls it back whole.
using kharid_batch_progress = std::function<void(qint64 done, qint64 total)>;

struct kharid_batch_outcome {
    int documents = 0;  // warehouse documents written
    bool confirmed = true;
};

// For a run over the lines the purchase book listed, inside the run's own transaction: takes the
// lock that every edit and delete of a stored purchase invoice takes (so none changes until the
// run ends), then refuses with the book's changed-since text when an invoice among `listed`
// changed since it was listed.
void refuse_kharid_changed_since_listed(db::connection& c, int company, const db::row_set& listed);

class kharid_posting_batch {
public:
    explicit kharid_posting_batch(kharid_batch_context ctx);

    // Receipts for the goods lines of the listed purchase invoices (services, cancelled and
    // returned invoices passed over). Refusals (no nature, nothing listed) throw `refusal`.
    kharid_batch_outcome receive(const kharid_batch_request& r, const std::function<bool(const QString&)>& confirm,
                                 const kharid_batch_progress& progress = {});
    // Issues for the returned goods of the listed purchase returns, after the company's stock
    // check (refused with nothing written when an item would go below zero).
    kharid_batch_outcome issue(const kharid_batch_request& r, const std::function<bool(const QString&)>& confirm,
                               const kharid_batch_progress& progress = {});

    // Whether items are received and issued whole (`product` = 1 of the purchase settings) rather
    // than as their materials; creates the company's purchase settings row when missing.
    bool keeps_items_whole();
    // The natures of receipts whose name begins with "خريد", for the receipt dialog's list.
    QStringList purchase_natures();

private:
    kharid_batch_outcome run(bool receipts, const kharid_batch_request& r,
                             const std::function<bool(const QString&)>& confirm, const kharid_batch_progress& progress);
    kharid_batch_context ctx_;
};

}  // namespace purchase
