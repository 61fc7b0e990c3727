#pragma once

// Work on many sales documents at once: finalising invoices and returns by a range of dates or
// serials, renumbering the non-final invoices in date order, the final-final lock of invoices,
// taking final documents of five kinds back to non-final, and moving one invoice or pro-forma to
// the serial of another. Each run is one transaction under the kind's numbering lock, with its
// action-log and audit rows, set-based over every row that carries the serials (the document
// kinds' declared references); all values are bound.
//
// The dialogs call a run with the texts of their boxes and a `confirm` callback that asks the
// dialog's question (no transaction is open while it is asked). A run answers false when the
// user said no, true when it was done; a check that fails throws `refusal` with nothing written;
// a failed statement throws db::db_error after the transaction rolled back.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "library/refusal.h"
#include "sales/sale_invoice_store.h"

namespace db {
class connection;
}
namespace documents {
struct document_kind;
}

namespace sales {

// The book a run works on: the sales documents, or the purchase documents whose batch runs follow
// the same rules over their own kinds, settings, action-log codes, item prices and words.
struct final_book {
    bool sales = true;  // sales only: warehouse and centre checks, net prices, returns' item upkeep
    QString setup_table = QStringLiteral("sale_setup");
    int invoice_kind = 1;
    QString return_kinds = QStringLiteral("5, 7");
    int invoice_log = 20, return_log = 21;
    const documents::document_kind& (*invoice_document)() = nullptr;
    const documents::document_kind& (*return_document)() = nullptr;
    QString last_price = QStringLiteral("last_sale"), max_price = QStringLiteral("max_sale");
    // Audit texts: finalising and locking, renumbering, returns; the reversed-serials message.
    QString invoices_from_date, invoices_from_serial, renumber_from_date, renumber_from_serial, returns_from_date;
    QString serials_reversed;
    // The audit rows of the serial dialogs write the bounds as the numbers they read ("1,200" as
    // 1200, an empty one as 0), not as typed.
    bool audit_serials_as_numbers = false;
    // Taking back: the words before the range of the invoices (date, serial dialog) and returns.
    QString unfinal_invoices_date, unfinal_invoices_serial, unfinal_returns;
    QString move_entry;  // the kind's words in the moving audit row, before " از شماره سريال "
    // The moving dialog's words before the serial: a document not found, the source and the
    // target final.
    QString move_not_found_head, move_source_final_head, move_target_final_head;
    // Rows an interrupted move of an earlier version left at a parking value, deleted by every
    // move (none when null).
    void (*move_leftovers)(db::connection& c, int company) = nullptr;
    QString empty_serial_bound;  // a serial bound with no document behind it
    // The rights the runs need: changing the book's documents (finalising, renumbering, the lock,
    // moving), taking final documents back, and moving (its menu item's right, beside the first).
    QString update_right = QStringLiteral("MENU_SALE_UPDATEABLE");
    QString unfinal_right = QStringLiteral("MENU_SALE_UNFINAL");
    QString move_right = QStringLiteral("MENU_SALE_SANAD_MOVE");
};
const final_book& sales_final_book();

// Whether a dialog works on dates (masked date boxes) or on serials (plain text boxes).
enum class final_range { by_date, by_serial };

// The kinds the taking-back dialogs offer, in the order of their lists.
enum class unfinal_kind { invoices, proformas, service_sheets, returns, requests };

// What a batch dialog opens with: the last document of its panel (serial 0 and the empty date
// while there is none) and the texts of the two range boxes.
struct final_panel {
    qint64 last_serial = 0;
    QString last_date = QStringLiteral("    /  /  ");
    QString from, to;
};

using confirm_fn = std::function<bool(const QString& question)>;
using progress_fn = std::function<void(qint64 done, qint64 total)>;

class sale_final_batch {
public:
    // Every run that writes checks the book's right in the context's rights first and refuses
    // without it (nothing written, nothing asked).
    explicit sale_final_batch(sale_invoice_context ctx, const final_book& book = sales_final_book());

    // The company's sales setting `final_by_date`: true when the dialogs work on serials,
    // nullopt when the company has no settings row (of its book).
    std::optional<bool> works_by_serials();

    // ---- Finalising ----
    // The range starts at the last final document (the first one while none is final) and
    // ends at the last one.
    final_panel invoice_final_panel(final_range range);
    final_panel return_final_panel();
    // Finalises the invoices (returns) of the range: refuses a non-final document left before
    // the range, a reversed range, a document of the range without a warehouse or sales centre.
    // Records the items' sale prices, the finalising user, tidies the lines' empty dates.
    // `progress` (when set) is told the steps done of the run's steps; whatever it throws (the
    // person stopping the run) undoes the whole run, which is one transaction.
    bool finalise_invoices(final_range range, const QString& from, const QString& to, const confirm_fn& confirm,
                           const progress_fn& progress = {});
    bool finalise_returns(const QString& from, const QString& to, const confirm_fn& confirm,
                          const progress_fn& progress = {});

    // ---- Renumbering by date ----
    // Every non-final invoice takes a serial among those they hold now, in date order (serial
    // order within one date), with every row that carries its serial. `reference` is the serial
    // below which no non-final invoice may lie (the last final one); `from`/`to` are the
    // dialog's boxes, for the audit row only. False when nothing was done (answered no, or no
    // non-final invoice). `progress` as for finalising.
    bool renumber_by_date(final_range dialog, qint64 reference, const QString& from, const QString& to,
                          const confirm_fn& confirm, const progress_fn& progress = {});

    // ---- The final-final lock ----
    final_panel lock_panel();
    bool lock(const QString& from, const QString& to, const confirm_fn& confirm);

    // ---- Taking back ----
    final_panel unfinal_panel(unfinal_kind kind, final_range range);
    bool unfinalise(unfinal_kind kind, final_range range, const QString& from, const QString& to,
                    const confirm_fn& confirm);

    // ---- Moving ----
    // Moves the non-final invoice (or pro-forma) with the serial typed as `source` to the serial
    // typed as `target`; the documents between shift by one towards the source's old place.
    // `entry` is the kind's text in the dialog's list (for the audit row).
    bool move(bool proforma, const QString& entry, const QString& source, const QString& target,
              const confirm_fn& confirm);

private:
    sale_invoice_context ctx_;
    const final_book& book_;
};

// The number at the start of a typed text, '.' as the decimal point, 0 when there is none
// ("12,5" reads 12).
double typed_number(const QString& text);

// One entry of the taking-back dialog's kind list.
struct unfinal_entry {
    unfinal_kind kind;
    QString date_text, serial_text;  // the list texts; serial_text empty: not offered
    QString heading, date_label, serial_label;
};

// The names and words of one book's batch dialogs (sale_final_dialogs.h), which the sales side
// shows over its own book and over the purchase book.
struct final_screens {
    const final_book* book = nullptr;
    QString update_right;  // the right to change the book's documents (moving needs it)
    // Finalising.
    QString final_name, final_number_name, final_return_name;
    QString final_title, final_return_title;
    QString from_date_label, from_serial_label, return_from_date_label;
    QString sort_text;
    QString final_help_caption, final_help_name, return_help_caption, return_help_name;
    // The final-final lock.
    QString lock_name, lock_title, lock_from_label, lock_to_label, lock_note1, lock_note2, lock_help_caption,
        lock_help_name;
    // Taking back.
    QString unfinal_name, unfinal_number_name, unfinal_title, unfinal_heading;
    std::vector<unfinal_entry> unfinal_entries;
    // Moving: `move_kinds` offers invoices and pro-formas in a list.
    QString move_name, move_title, move_source_label, move_target_label, move_help_caption, move_help_name;
    bool move_kinds = true;
};
}  // namespace sales
