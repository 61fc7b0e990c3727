#include "sales/sale_invoice_store.h"

#include "library/session_state.h"
#include "documents/document_numbering.h"
#include "documents/document_writers.h"
#include "platform/db/connection.h"

namespace sales {

namespace {
QString n(const char* name) { return QString::fromLatin1(name); }
}  // namespace

const documents::document_kind& sale_invoice_document_kind() {
    using documents::serial_reference;
    using on_delete = serial_reference::on_delete;
    static const documents::document_kind k = [] {
        documents::document_kind d;
        d.name = n("sale_invoice");
        d.header_table = n("sale_book");
        d.lines_table = n("sale_book_radif");
        d.kind_column = n("no_sanad");
        d.kind_value = sale_invoice_kind;
        d.line_order_column = n("radif");
        d.update_right = n("MENU_SALE_UPDATEABLE");
        d.delete_right = n("MENU_SALE_DELETEABLE");
        d.audit_table = n("sale_carbar_control");
        d.action_log_code = 20;
        d.print_plan = n("sale_sanad");
        // Every row that carries an invoice serial, in the order a delete treats them.
        d.references = {
            {n("dabir_auto_arja"), n("daftar_num"), {{n("no"), 24}}, on_delete::remove},
            {n("dabir_inbox"), n("sanad"), {{n("no"), n("24")}}, on_delete::remove},
            {n("zavlin_sanad_save"), n("sanad"), {{n("no_sanad"), 20}}, on_delete::remove},
            {n("sale_book"), n("serial"), {{n("no_sanad"), sale_invoice_kind}}, on_delete::remove},
            {n("sale_book_radif"), n("serial"), {{n("no_sanad"), sale_invoice_kind}}, on_delete::remove},
            {n("sale_book_serial"), n("serial"), {{n("no_sanad"), sale_invoice_kind}}, on_delete::remove},
            {n("sale_sanad_add_menus"), n("factor"), {{n("no_sanad"), sale_invoice_kind}}, on_delete::remove},
            {n("pictures"), n("sanad"), {{n("no_sanad"), 17}}, on_delete::remove},
            {n("hasab_sanad_radif"), n("sale"), {{n("dabir"), 0}}, on_delete::unlink},
            {n("stock_book"), n("kharid_zavlin"), {{n("no_sanad"), 2}, {n("no_kharid_zavlin"), 0}}, on_delete::unlink},
            // Pro-formas converted into the invoice keep its serial as text in `factor`.
            {n("sale_book"), n("factor"), {{n("no_sanad"), 3}}, on_delete::unlink, true},
        };
        return d;
    }();
    return k;
}

sale_invoice_context sale_invoice_context::from(const session_state& s) {
    sale_invoice_context c;
    c.conn = s.conn;
    c.company = s.company;
    c.user_serial = s.user_serial;
    c.user_name = s.user_name;
    c.no_linked_changes = s.has_right(n("MENU_SALE_ADAM_UPDATEABLE"));
    c.vouchers = documents::installed_document_writers().voucher;
    c.slips = documents::installed_document_writers().slip;
    return c;
}

sale_invoice_store::sale_invoice_store(sale_invoice_context ctx) : ctx_(std::move(ctx)) {}

std::optional<loaded_invoice> sale_invoice_store::load(qint64) { return std::nullopt; }

save_outcome sale_invoice_store::save(const save_request&, const ask_user&) { return {}; }

delete_outcome sale_invoice_store::remove(const delete_request&, const ask_user&) { return {}; }

documents::document_identity sale_invoice_store::identity(qint64 serial) {
    return documents::read_document_identity(*ctx_.conn, sale_invoice_document_kind(), ctx_.company, serial);
}

qint64 sale_invoice_store::last_serial() {
    return documents::last_document_serial(*ctx_.conn, sale_invoice_document_kind(), ctx_.company);
}

}  // namespace sales
