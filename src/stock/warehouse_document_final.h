#pragma once

#include <QString>

#include "documents/stock_slip_writer.h"

struct session_state;

namespace db {
class connection;
}

namespace stock {

// What finalising a warehouse document needs of the session.
struct warehouse_final_context {
    db::connection* conn = nullptr;
    int company = 0;
    qint64 user_serial = 0;
    QString user_name;
    // The user holds MENU_STOCK_UPDATEABLE (may change warehouse documents).
    bool may_change = false;

    static warehouse_final_context from(const session_state& s);
};

// Marks a receipt or an issue final, in one transaction: the header's `final` and `person_ok`,
// the items' running quantities moved from the non-final balance (`quantity`) to the final one
// (`f_quantity`), the action-log row "قطعي", the usage row of the stock side and the stamp of the
// item list. Throws `refusal` (nothing written) without the right, for a document that does not
// exist, is cancelled or is already final; db::db_error on a failed statement (rolled back).
void finalise_warehouse_document(const warehouse_final_context& ctx, documents::slip_kind kind, qint64 serial);

}  // namespace stock
