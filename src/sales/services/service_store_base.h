#pragma once

// What the stores of the service documents share: navigation by number, the latest date, the
// action-log history, and the save and delete cycles of a numbered document.
//
// A save is one transaction: under the kind's numbering lock a new document takes the company's
// highest number + 1, and a stored one is written only while it still holds the identity it was
// loaded with (another user's delete renumbers the documents after it). When it no longer does,
// the transaction is rolled back and `ask` offers to save the screen's content as a new document;
// questions are never asked with a transaction open. The rows, the action-log row and the audit
// row are written together or not at all. A delete checks the same identity, removes the
// document with every row that carries its number and moves every later number down by one.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "documents/document_audit.h"
#include "documents/document_identity.h"
#include "documents/document_kind.h"
#include "library/rights_guard.h"
#include "sales/services/service_records.h"

namespace db {
class connection;
}

namespace services {

using ask_user = std::function<bool(const QString& question)>;

struct save_outcome {
    qint64 serial = 0;  // 0: nothing saved (a question answered No)
    documents::document_identity identity;
    bool saved() const { return serial != 0; }
};

class service_store_base {
public:
    // `rights`: the user's rights; a save needs the kind's update right and a delete its delete
    // right, checked here whatever the screen's buttons allowed.
    service_store_base(db::connection& c, documents::document_actor who, rights_guard rights,
                       const documents::document_kind& kind);
    virtual ~service_store_base() = default;

    std::optional<qint64> first_serial();
    std::optional<qint64> last_serial();
    std::optional<qint64> serial_after(qint64 serial);
    std::optional<qint64> serial_before(qint64 serial);
    // The latest date among the company's documents (the empty date when none): a new document
    // starts at the last date used.
    QString latest_date();
    // The document's action-log rows, in time order.
    std::vector<history_row> history(qint64 serial);
    documents::document_identity identity(qint64 serial);

    // Deletes the loaded document with renumbering (refusals first; a document changed or
    // renumbered by another user since it was loaded is refused). Returns the number to show
    // afterwards: the document that now carries the deleted number, else the last, else 0.
    qint64 remove(const documents::document_identity& loaded);

    // Refusals of a delete (a final or approved document): asked by the screen before its
    // question, and again inside the delete's transaction.
    virtual void refuse_delete(qint64 serial) { Q_UNUSED(serial); }

    db::connection& connection() { return c_; }
    int company() const { return who_.company; }

protected:
    // The save cycle. `refuse_stored` runs, for an update, inside the transaction before the
    // identity check (a final or approved document); `write` writes the rows of `serial`.
    save_outcome save_document(bool is_new, const documents::document_identity& loaded, const ask_user& ask,
                               const std::function<void(qint64 serial)>& refuse_stored,
                               const std::function<void(qint64 serial, bool is_new)>& write);
    virtual QString audit_head() const = 0;

    // "table.column = ?" helpers for the subclasses.
    QString q(const char* name) const;
    QString q(const QString& name) const;

    db::connection& c_;
    documents::document_actor who_;
    rights_guard rights_;
    const documents::document_kind& kind_;
};

// Text for a column that takes no NULL: trimmed, '' for an empty box.
QVariant stored_text(const QString& s);

}  // namespace services
