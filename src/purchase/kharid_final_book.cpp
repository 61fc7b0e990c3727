/*
 * Describes the purchase documents to the shared sales batch runs: one record of table names,
 * document kinds, log codes, rights and messages that those runs take as a parameter. The record
 * is built once and handed out by reference. The screen choice below passes it to a
 * `sale_final_batch` and turns the answer into a dialog name.
 */
#include "purchase/kharid_final_book.h"

#include "purchase/kharid_invoice_store.h"
#include "purchase/kharid_return_store.h"

namespace purchase {

// The lambda runs on the first call only; later calls get the same const object, so its address
// may be kept, as `kharid_final_screens` does.
const sales::final_book& kharid_final_book() {
    static const sales::final_book b = [] {
        sales::final_book x;
        x.sales = false;
        x.setup_table = QStringLiteral("kharid_setup");
        x.invoice_kind = 2;
        x.return_kinds = QStringLiteral("6, 8");
        x.invoice_log = 15;
        x.return_log = 16;
        x.invoice_document = kharid_invoice_document_kind;
        x.return_document = kharid_return_document_kind;
        x.last_price = QStringLiteral("last_kharid");
        x.max_price = QStringLiteral("max_kharid");
        x.invoices_from_date = QStringLiteral(" فاكتورهاي خريد از تاريخ ");
        x.invoices_from_serial = QStringLiteral(" فاكتورهاي خريد از سريال ");
        // These two texts spell the word for invoices with the Persian kaf, the two above with the
        // Arabic one, so they are not equal when compared.
        x.renumber_from_date = QStringLiteral(" فاکتورهاي خريد از تاريخ ");
        x.renumber_from_serial = QStringLiteral(" فاکتورهاي خريد از سريال ");
        x.returns_from_date = QStringLiteral(" فاكتورهاي برگشتي خريد از تاريخ ");
        x.serials_reversed = QStringLiteral(" خطا : شماره سريال ابتدا از شماره سريال انتها بزرگتر است ");
        x.audit_serials_as_numbers = true;
        x.unfinal_invoices_date = QStringLiteral("فاكتورهاي خريد");
        x.unfinal_invoices_serial = QStringLiteral(" اسناد خريد ");
        x.unfinal_returns = QStringLiteral("فاكتورهاي مرجوعي خريد");
        x.move_entry = QStringLiteral(" سند خريد");
        x.move_not_found_head = QStringLiteral(" شماره سريال فاكتور ");
        x.move_source_final_head = x.move_target_final_head = QStringLiteral(" سريال فاكتور");
        // Stored as a function for the move to call; nothing is deleted while the book is built.
        x.move_leftovers = delete_parked_kharid_rows;
        x.empty_serial_bound = QStringLiteral("");
        x.update_right = QStringLiteral("MENU_KHARID_UPDATEABLE");
        x.unfinal_right = QStringLiteral("MENU_KHARID_UNFINAL");
        x.move_right = QStringLiteral("MENU_KHARID_SANAD_MOVE");
        return x;
    }();
    return b;
}

std::optional<QString> kharid_final_screen(const sales::sale_invoice_context& ctx) {
    const std::optional<bool> by_serials = sales::sale_final_batch(ctx, kharid_final_book()).works_by_serials();
    // The answer has three states, so the empty one must be handled before the value is read.
    if (!by_serials) return std::nullopt;
    return *by_serials ? QStringLiteral("kharid_final_number") : QStringLiteral("kharid_final");
}

}  // namespace purchase
