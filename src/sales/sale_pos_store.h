#pragma once

// The cash desk's store. A cash-desk sale is an ordinary sales invoice (`sale_book` kind 1 and
// its lines) in the invoices' own numbering: one line of quantity 1 per scanned barcode, at the
// item's base price, with no tax, additions, unit serials, voucher or stock slip. The save
// numbers a new sale under the invoices' numbering lock and writes its header, lines and audit
// row in one transaction (a stored sale's header in place); rewriting a stored sale first checks that the invoice the screen loaded
// is still the one stored under its serial. The delete is the invoice store's, with its refusals
// and the renumbering of every later invoice.
//
//   sales::sale_pos_store store(sales::sale_invoice_context::from(session));
//   auto shown = store.load(serial);                  // nullopt: nothing to show
//   sales::pos_sale s = ...;                          // the screen's header and rows
//   sales::check_pos_sale(s, loaded_final);           // throws refusal (message, focus)
//   auto out = store.save({s, new_sale, identity}, ask);

#include <QString>
#include <optional>
#include <vector>

#include "documents/document_identity.h"
#include "library/refusal.h"
#include "sales/sale_invoice_store.h"

namespace sales {

// One row of the cash desk's grid.
struct pos_row {
    QString barcode;
    QString part, part_name;
    QString fee;               // as the cell shows it ('' when the look-up found no item)
    QString quantity, amount;  // of a loaded line; '' on a scanned row
};

// A sale as the cash desk shows it. Codes of the parties are "0" when none is chosen.
struct pos_sale {
    qint64 serial = 0;
    QString factor, date, attach;
    QString person = QStringLiteral("0"), person_sale = QStringLiteral("0");
    QString stock = QStringLiteral("0"), center = QStringLiteral("0");
    QString person_name, person_sale_name, stock_name, center_name;  // as shown beside the codes
    QString no_person, no_person_sale;
    QString person_save, person_ok;
    bool batel = false, by_pass = false;
    bool final = false;
    std::vector<pos_row> rows;  // grid order, rows without a barcode included
};

// The total of the rows' prices, added exactly and rounded once to whole rials (an empty or
// unreadable price counts 0).
qint64 pos_total(const std::vector<pos_row>& rows);

// The refusal of a sale whose rows were all read and none carries a barcode.
struct pos_no_row_refusal : refusal {
    using refusal::refusal;
};

// The checks before saving, in order; the first that fails throws its refusal. `stock_text`,
// `person_text` and `center_text` are the texts of the three lists.
void check_pos_sale(const pos_sale& s, const QString& stock_text, const QString& person_text,
                    const QString& center_text);

struct pos_loaded {
    pos_sale sale;     // lines of every quantity, by `radif`, with the items' barcodes
    qint64 total = 0;  // the exact sum of the stored amounts, rounded once to whole rials
    documents::document_identity identity;
};

struct pos_save_request {
    pos_sale sale;
    bool new_sale = true;
    documents::document_identity loaded;  // the invoice shown (browse mode)
};

struct pos_save_outcome {
    qint64 serial = 0;
    QString factor;
    documents::document_identity identity;
    bool became_new = false;  // the invoice shown was gone and the sale was stored as new
    bool saved() const { return serial != 0; }
};

class sale_pos_store {
public:
    explicit sale_pos_store(sale_invoice_context ctx);

    std::optional<pos_loaded> load(qint64 serial);
    std::optional<qint64> first_serial();
    std::optional<qint64> last_serial();
    // The proposed date of a new sale: that of the company's latest sales invoice ('' none).
    QString latest_date();
    // The item of a barcode (the first the query returns); nullopt when no item carries it.
    std::optional<pos_row> item_by_barcode(const QString& barcode);
    // The serial of an invoice with that printed number; nullopt when none.
    std::optional<qint64> find_factor(const QString& factor);

    // Saves the sale (the checks must have passed). A stored invoice's header is rewritten in
    // place, keeping the columns the cash desk does not show; its lines are written anew.
    // Refusals: an invoice whose lines or amounts carry what the cash desk does not write (a
    // voucher, stock slip, discounts, tax, additions, unit serials, a line other than one unit at
    // its price, a line column it leaves empty) is not rewritten. A save over an invoice that another user deleted or renumbered
    // asks the "deleted by other users" question; yes stores the sale as a new one.
    pos_save_outcome save(const pos_save_request& request, const ask_user& ask);
    // The invoice store's delete (refusals, question, renumbering).
    delete_outcome remove(const delete_request& request, const ask_user& ask);

private:
    sale_invoice_context ctx_;
};

}  // namespace sales
