#pragma once

// Writes to a stored sales return outside its full save: a control mark, and its scanned picture
// (`pictures` kind 41). Each runs in one transaction that first checks, under the numbering lock,
// that the return the screen loaded is still the one stored under its serial (another user's
// delete renumbers the later returns); when it is not, the write is refused and nothing is written.

#include <QByteArray>
#include <optional>

#include "documents/document_identity.h"
#include "library/rights_guard.h"
#include "sales/sale_invoice_header_writes.h"

namespace db {
class connection;
}

namespace sales {

// The return's code in the `pictures` table.
inline constexpr int sale_return_picture_kind = 41;

// Sets `control_red` or `control_green` of the loaded return to `on`; refused without the
// sales book's right of the mark.
void write_return_control_mark(db::connection& c, int company, const rights_guard& rights,
                               const documents::document_identity& loaded, control_mark mark, bool on);

// Replaces the loaded return's picture (an empty `image` removes it); refused on a final return
// and without MENU_SALE_UPDATEABLE.
void save_return_picture(db::connection& c, int company, const rights_guard& rights,
                         const documents::document_identity& loaded, const QByteArray& image);
// Removes the loaded return's picture; refused likewise.
void delete_return_picture(db::connection& c, int company, const rights_guard& rights,
                           const documents::document_identity& loaded);

std::optional<QByteArray> return_picture(db::connection& c, int company, qint64 serial);

// The header write-backs of the return review: the voucher and receipt numbers of a final
// return, and the marks `pos` and `nasab`. Each runs in one transaction on the return loaded.
// The numbers need MENU_SALE_ARTABAT_UPDATEABLE and are written as typed (0 clears the link);
// the marks need MENU_SALE_UPDATEABLE.
// Refused with nothing written.
void write_return_links(db::connection& c, int company, const rights_guard& rights,
                        const documents::document_identity& loaded, qint64 hasab, qint64 sanad_stock);
void write_return_pos_nasab(db::connection& c, int company, const rights_guard& rights,
                            const documents::document_identity& loaded, bool pos, bool nasab);

// Whether the return's linked document exists: the voucher of tracking number `number`
// (`hasab_sanad.paygir`) or the warehouse receipt of serial `number` (`stock_book`, kind 1).
bool return_linked_document_exists(db::connection& c, int company, bool voucher, qint64 number);

}  // namespace sales
