#pragma once

// The scanned pictures of a stored purchase invoice in the shared `pictures` table (`sanad` the
// invoice's serial): the invoice's own picture (kind 14, one picture numbered 1) and any number
// of pictures of its requests (kind 25) and pro-formas (kind 26), numbered 1, 2, 3 … without
// gaps. Every change is one transaction that first checks that the invoice the screen loaded is
// still the one stored under its serial, then refuses a final invoice and, when the purchase
// settings lock marked invoices (`control_green` 1), one that carries an approval mark; a delete
// and the renumbering that closes its gap are one change, so a failure leaves neither a gap nor
// a half-stored picture. Every change needs the document kind's right to change it (`rights`).

#include <QByteArray>
#include <optional>

#include "documents/document_identity.h"
#include "documents/document_kind.h"
#include "library/rights_guard.h"

namespace db {
class connection;
}

namespace purchase {

inline constexpr int invoice_picture_kind = 14;
inline constexpr int request_picture_kind = 25;
inline constexpr int proforma_picture_kind = 26;

// One stored picture row: its number and its bytes (empty when the row holds none).
struct stored_picture {
    int radif = 0;
    QByteArray bytes;
};

class kharid_picture_store {
public:
    kharid_picture_store(db::connection& c, int company, rights_guard rights);
    // The pictures of another purchase-side document kind (the returns'), checked against it.
    kharid_picture_store(db::connection& c, int company, rights_guard rights, const documents::document_kind& kind)
        : c_(c), company_(company), rights_(std::move(rights)), kind_(&kind) {}

    // The picture numbered `radif` of the kind (`radif` 0: the first row of the kind, whatever its
    // number); nullopt when there is no such row or its picture is empty.
    std::optional<QByteArray> picture(int kind, qint64 serial, int radif);
    // The row numbered `radif`, or the first row of the kind in number order; nullopt when none.
    std::optional<stored_picture> row(int kind, qint64 serial, int radif);
    std::optional<stored_picture> first_row(int kind, qint64 serial);
    int last_radif(int kind, qint64 serial);
    int count(int kind, qint64 serial);

    // The invoice's own picture: every row of the kind goes, `image` (when not empty) is stored as
    // number 1.
    void save_only(int kind, const documents::document_identity& loaded, const QByteArray& image);
    // Stores a new picture after the last one of the kind; returns its number.
    int add(int kind, const documents::document_identity& loaded, const QByteArray& image);
    // Stores `image` in place of picture `radif`.
    void replace(int kind, const documents::document_identity& loaded, int radif, const QByteArray& image);
    // Deletes picture `radif` and moves every later picture of the kind down by one.
    void remove(int kind, const documents::document_identity& loaded, int radif);
    // Deletes every picture of the kind.
    void remove_all(int kind, const documents::document_identity& loaded);

    // The check every change makes first: the right, the document still the one loaded, not
    // final and (where marks lock) not marked.
    void check_invoice(const documents::document_identity& loaded);
    // Approval marks lock no picture of this document (the return's).
    void ignore_marks() { marks_lock_ = false; }

private:
    void insert(int kind, qint64 serial, int radif, const QByteArray& image);
    void delete_rows(int kind, qint64 serial, std::optional<int> radif);

    db::connection& c_;
    int company_;
    rights_guard rights_;
    const documents::document_kind* kind_;
    bool marks_lock_ = true;
};

}  // namespace purchase
