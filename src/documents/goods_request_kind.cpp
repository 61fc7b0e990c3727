#include "documents/goods_request_kind.h"

namespace documents {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// The codes a goods request is filed under: the action log (9), the pictures (10 the request's,
// 11 the approval's), and the pro-formas' kind in `sale_book` (3).
constexpr int action_log_request = 9;
constexpr int picture_request = 10;
constexpr int picture_approval = 11;
constexpr int proforma_kind = 3;

}  // namespace

document_kind goods_request_document_kind(int company) {
    using on_delete = serial_reference::on_delete;
    document_kind d;
    d.name = n("goods_request");
    d.header_table = n("stock_request");
    d.lines_table = n("stock_request_radif");
    // Goods requests have no kind column: the company column stands in for it, so that the
    // numbering and identity statements, which always name a kind, select the company's requests.
    d.kind_column = n("company");
    d.kind_value = company;
    d.line_order_column = n("radif");
    d.update_right = n("MENU_STOCK_UPDATEABLE");
    d.delete_right = n("MENU_STOCK_DELETEABLE");
    d.audit_table = n("stock_carbar_control");
    d.action_log_code = action_log_request;
    auto ref = [](const char* table, const char* column, int kind, bool unlink = false) {
        serial_reference r;
        r.table = n(table);
        r.column = n(column);
        if (kind != 0) r.where = {{n("no_sanad"), kind}};
        r.action = unlink ? on_delete::unlink : on_delete::remove;
        return r;
    };
    d.references = {
        ref("stock_request", "serial", 0),
        ref("stock_request_radif", "serial", 0),
        ref("stock_sanad_save", "sanad", action_log_request),
        ref("pictures", "sanad", picture_request),
        ref("pictures", "sanad", picture_approval),
        ref("sale_book", "request_stock", proforma_kind, true),
    };
    return d;
}

}  // namespace documents
