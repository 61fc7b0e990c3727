#pragma once

#include <optional>

// Warehouse documents for many sales documents at once: an issue slip for each invoice the sales
// invoice book lists (`sale_sodor_haval`) and a receipt for each return the returns screen lists
// (`sale_sodor_resead`). The documents are written through the stock slip writer the program
// installed, all of them, the invoices' links and the two audit rows in one transaction: a run
// that fails leaves nothing.

#include <QString>
#include <functional>
#include <vector>

#include "library/refusal.h"
#include "platform/core/money.h"
#include "platform/db/row_set.h"
#include "sales/sale_invoice_store.h"

namespace sales {

// How the documents are dated: the typed date, each one its own document's date, or the date of
// the company's last document of the kind.
enum class slip_dating { typed, document, last_slip };

struct slip_batch_request {
    // The listed lines, in the order shown: rows with the document's `serial` and the line's
    // `radif` (and `no_sanad` for returns), as the book or the returns search gives them. What
    // the documents hold is read from the stored documents themselves.
    db::row_set lines;
    QString nature;  // `in_out` of the documents
    slip_dating dating = slip_dating::document;
    QString typed_date;
    // Items never broken into their bills of materials (`product` of the sales settings) as the
    // dialog kept it at its load; unset, the setting is read at the run.
    std::optional<bool> keep_whole;
};

struct slip_batch_outcome {
    int documents = 0;  // warehouse documents written
    bool confirmed = true;
};

// One listed line's wish to issue `quantity` of item `part` from warehouse `stock` (`name` for the
// message); a line of a return may hold a negative quantity.
struct issue_want {
    QString part, stock, name;
    core::quantity quantity;
};

// The stock check of a batch of issue slips, made in memory before anything is written: with the
// warehouse settings' stock control on (`control_inventory` 1) the wanted quantities, summed per
// item and warehouse (`control_no_inventory` 1) or per item (2) and taken whole, must not exceed
// the stock of the company's uncancelled warehouse documents; the first item that would go below
// zero is refused with its message. `unset_checks`: a company without warehouse settings is
// checked per warehouse (the purchase side), else not at all (the sales side).
void check_issue_stock(db::connection& c, int company, const std::vector<issue_want>& wanted, bool unset_checks);

class sale_slip_batch {
public:
    explicit sale_slip_batch(sale_invoice_context ctx);

    // Issue slips for the listed invoices. Refuses without a nature, without listed lines, or
    // when the company's stock check finds an item that would go below zero (nothing written).
    // `progress` (when given) is told the documents written of those to write, in steps; whatever
    // it throws (a stop) undoes the whole run, as every failure does.
    slip_batch_outcome issue(const slip_batch_request& r, const std::function<bool(const QString&)>& confirm,
                             const std::function<void(qint64 done, qint64 total)>& progress = {});
    // Receipts for the returned goods of the listed returns.
    slip_batch_outcome receive(const slip_batch_request& r, const std::function<bool(const QString&)>& confirm,
                               const std::function<void(qint64 done, qint64 total)>& progress = {});

    // The natures of issues whose name begins with "فروش", for the dialog's list.
    QStringList sale_natures();
    // Whether the sales settings keep items whole (`product` = 1).
    bool keeps_items_whole();

private:
    slip_batch_outcome run(bool issues, const slip_batch_request& r, const std::function<bool(const QString&)>& confirm,
                           const std::function<void(qint64, qint64)>& progress);
    sale_invoice_context ctx_;
};

}  // namespace sales
