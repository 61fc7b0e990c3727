/*
 * Builds each of the three service document descriptions on first use and then hands out a
 * reference to the same object. A shared helper fills the fields that the kinds have in common,
 * and each function adds what is its own, above all the list of tables and columns that carry the
 * document's number. Tables that hold rows of several kinds are listed with a code as an extra
 * condition, so that an entry touches one kind only.
 */
#include "sales/services/service_kinds.h"

namespace services {

namespace {

QString n(const char* name) {
    return QString::fromLatin1(name);
}

using documents::serial_reference;
using on_delete = serial_reference::on_delete;

// A null `lines` means a kind without a lines table. `lines_table` and `line_order_column` are
// then both empty, so the two are always filled or left out together. The references and the print
// plan stay unset for the caller to add.
documents::document_kind base(const char* name, const char* header, const char* lines, int log_code) {
    documents::document_kind d;
    d.name = n(name);
    d.header_table = n(header);
    d.lines_table = lines ? n(lines) : QString();
    d.line_order_column = lines ? n("radif") : QString();
    d.update_right = n("MENU_SALE_UPDATEABLE");
    d.delete_right = n("MENU_SALE_DELETEABLE");
    d.audit_table = n("sale_carbar_control");
    d.action_log_code = log_code;
    return d;
}

// The automation referrals and inbox rows of a document, and its action-log rows.
std::vector<serial_reference> filed(int automation, int log_code) {
    // The same automation code is given as a number for `dabir_auto_arja` but as text for
    // `dabir_inbox`: a request passes 28 to the first and "28" to the second. The log rows are
    // matched on the other code, 24 for a request.
    return {
        {n("dabir_auto_arja"), n("daftar_num"), {{n("no"), automation}}, on_delete::remove},
        {n("dabir_inbox"), n("sanad"), {{n("no"), QString::number(automation)}}, on_delete::remove},
        {n("pas_sanad_save"), n("sanad"), {{n("no_sanad"), log_code}}, on_delete::remove},
    };
}

}  // namespace

const documents::document_kind& service_request_kind() {
    static const documents::document_kind k = [] {
        documents::document_kind d =
            base("service_request", "sale_pas_request", "sale_pas_request_radif", request_log_code);
        d.print_plan = n("sale_pas_request");
        d.references = filed(request_automation_code, request_log_code);
        d.references.push_back({n("sale_pas_request"), n("serial"), {}, on_delete::remove});
        d.references.push_back({n("sale_pas_request_radif"), n("serial"), {}, on_delete::remove});
        d.references.push_back(
            {n("pictures"), n("sanad"), {{n("no_sanad"), request_picture_code}}, on_delete::remove});
        return d;
    }();
    return k;
}

const documents::document_kind& service_sheet_kind() {
    static const documents::document_kind k = [] {
        // Only the first lines table is named here; `sale_pas_barg_radif2` is reached through its
        // entry in the references.
        documents::document_kind d = base("service_sheet", "sale_pas_barg", "sale_pas_barg_radif1", sheet_log_code);
        d.print_plan = n("sale_pas_barg");
        // The action-log rows that move are the sheet's own (kind 26) only, never those of the
        // requests and plans kept in the same table.
        d.references = filed(sheet_automation_code, sheet_log_code);
        d.references.push_back({n("sale_pas_barg"), n("serial"), {}, on_delete::remove});
        d.references.push_back({n("sale_pas_barg_radif1"), n("serial"), {}, on_delete::remove});
        d.references.push_back({n("sale_pas_barg_radif2"), n("serial"), {}, on_delete::remove});
        // One sheet number stands in `pictures` under two codes, 79 and 80, so the table is listed
        // twice, once for each.
        d.references.push_back({n("pictures"), n("sanad"), {{n("no_sanad"), sheet_picture_code}}, on_delete::remove});
        d.references.push_back(
            {n("pictures"), n("sanad"), {{n("no_sanad"), sheet_request_picture_code}}, on_delete::remove});
        return d;
    }();
    return k;
}

const documents::document_kind& periodic_service_kind() {
    static const documents::document_kind k = [] {
        // A plan has no lines table, hence the null. Its list is written out whole instead of
        // starting from `filed`, so it has no automation or inbox entries.
        documents::document_kind d = base("periodic_service", "sale_pas_doreh", nullptr, plan_log_code);
        d.references = {
            {n("pas_sanad_save"), n("sanad"), {{n("no_sanad"), plan_log_code}}, on_delete::remove},
            {n("sale_pas_doreh"), n("serial"), {}, on_delete::remove},
        };
        return d;
    }();
    return k;
}

}  // namespace services
