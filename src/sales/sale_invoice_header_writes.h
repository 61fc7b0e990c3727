#pragma once

// Writes to a stored invoice's header row that go outside the full save: a control mark, the
// taxpayer-system fields alone, and the links of a final invoice. Each runs in its own transaction and first checks, under the
// numbering lock, that the invoice the screen loaded is still the one stored under its serial
// (another user's delete renumbers the later invoices); when it is not, the write is refused with
// the store's "deleted by other users" text and nothing is written.

#include <QString>

#include "documents/document_identity.h"
#include "library/rights_guard.h"

namespace db {
class connection;
}
namespace documents {
struct document_kind;
}

namespace sales {

struct sale_invoice_context;

enum class control_mark { red, green };

// The right that sets a control mark in a book: MENU_<book>_CONTROL_RED or _GREEN, the book taken
// from the kind's update right (MENU_SALE_UPDATEABLE: the sales book).
QString control_mark_right(const documents::document_kind& kind, control_mark mark);

// Sets `control_red` or `control_green` of the loaded invoice to `on`; refused without the
// mark's right.
void write_control_mark(db::connection& c, int company, const rights_guard& rights,
                        const documents::document_identity& loaded, control_mark mark, bool on);
// The same for a trade document of another kind kept in `sale_book` (the purchase invoice).
void write_control_mark(db::connection& c, int company, const rights_guard& rights, const documents::document_kind& kind,
                        const documents::document_identity& loaded, control_mark mark, bool on);

// The taxpayer-system fields of an invoice as its panel shows them.
struct taxpayer_fields {
    QString tasviyeh, inp, inty, taxid, shoab, tax_gharar, ins;
    QString pish_par;  // as shown, digit grouping included
};

// The branch as stored: blanks removed, padded with zeros to four characters.
QString stored_branch(const QString& typed);

// Saves the taxpayer fields alone into the loaded invoice (final ones too), with one audit row
// that names each field changed with its old and new value. Refusals: the user lacks
// MENU_SALE_UPDATEABLE, a serial of 0 (focus `mtaxid`), a tax number that another invoice holds,
// checked when the number is not empty and differs from `loaded_taxid` (focus `mtaxid`), an
// unreadable cash amount (focus `MPISH_PAR`).
void save_taxpayer_fields(const sale_invoice_context& ctx, const documents::document_identity& loaded,
                          const QString& loaded_taxid, const taxpayer_fields& f);

// The voucher (`voucher`) or stock slip link of a final invoice, typed by a user who may change
// links (MENU_SALE_ARTABAT_UPDATEABLE): the number must name a stored voucher (its follow-up
// number) or issue slip of the company, 0 unlinks; an invoice that is not final is left alone
// (its save writes its links). One audit row names the old and the new number.
void write_invoice_link(const sale_invoice_context& ctx, const documents::document_identity& loaded, bool voucher,
                        qint64 value);

}  // namespace sales
