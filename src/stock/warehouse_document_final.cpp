/*
 * Turns an open receipt or issue into a final one within a single transaction. A context taken
 * from the session carries the connection, the company, the user and the one right needed. The
 * function checks that right and the header, claims the document by updating its flag, and only
 * then moves the item quantities and writes the log rows. Each refusal is thrown before the
 * commit.
 */
#include "stock/warehouse_document_final.h"

#include "library/action_log_store.h"
#include "library/lookup_stamp_queries.h"
#include "library/refusal.h"
#include "library/session_state.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/db/write_group.h"

namespace stock {

namespace {

const QString cr2 = QStringLiteral("\r\r");
const QString no_right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
const QString cannot = QStringLiteral(" قطعي نمودن امكان پذير نيست ");

}  // namespace

// Copies the values as they are at the call, so a right granted later needs a new context. The
// connection is borrowed from the session.
warehouse_final_context warehouse_final_context::from(const session_state& s) {
    warehouse_final_context c;
    c.conn = s.conn;
    c.company = s.company;
    c.user_serial = s.user_serial;
    c.user_name = s.user_name;
    c.may_change = s.has_right(QStringLiteral("MENU_STOCK_UPDATEABLE"));
    return c;
}

void finalise_warehouse_document(const warehouse_final_context& ctx, documents::slip_kind kind, qint64 serial) {
    // Tested before the connection is touched: a context left at its defaults has no right and a
    // null connection, and stops here.
    if (!ctx.may_change) throw refusal(cannot + cr2 + no_right);
    db::connection& c = *ctx.conn;
    const int k = static_cast<int>(kind);
    const bool receipt = kind == documents::slip_kind::receipt;
    db::transaction t(c);
    const db::row_set h = c.query(QStringLiteral("SELECT COALESCE(final, 0), COALESCE(batel, 0) FROM stock_book "
                                                 "WHERE company = ? AND no_sanad = ? AND serial = ?"),
                                  {ctx.company, k, serial});
    if (h.empty())
        throw refusal(QStringLiteral(" شماره سند ") + QString::number(serial) + QStringLiteral(" وجود ندارد "));
    if (h.value_at(0, 1).toLongLong() == 1)
        throw refusal(QStringLiteral(" سند باطل شده ميباشد ") + cr2 + cannot);
    // Only the writer that turns the flag from 0 to 1 moves the quantities: a second user pressing
    // the button at the same time finds nothing left to finalise.
    if (h.value_at(0, 0).toLongLong() == 1 ||
        c.exec_count(QStringLiteral("UPDATE stock_book SET final = 1, person_ok = ? WHERE company = ? AND "
                                    "no_sanad = ? AND serial = ? AND COALESCE(final, 0) = 0"),
                     {ctx.user_name.isNull() ? QStringLiteral("") : ctx.user_name, ctx.company, k, serial}) == 0)
        throw refusal(QStringLiteral(" سند قطعي شده ميباشد ") + cr2 + cannot);

    // Each item's lines summed once: what the document moved into (receipt) or out of (issue) the
    // warehouse leaves the non-final balance and enters the final one.
    const db::row_set lines =
        c.query(QStringLiteral("SELECT TRIM(part), SUM(i_quantity - o_quantity) FROM stock_book_radif "
                               "WHERE company = ? AND no_sanad = ? AND serial = ? GROUP BY TRIM(part)"),
                {ctx.company, k, serial});
    // Prepared once and run for each item. The same amount leaves one balance and enters the
    // other, so their sum does not change.
    db::statement move(c, QStringLiteral("UPDATE stock_part SET quantity = quantity - CAST(? AS NUMERIC(18,6)), "
                                         "f_quantity = f_quantity + CAST(? AS NUMERIC(18,6)) "
                                         "WHERE company = ? AND number = ?"));
    for (int i = 0; i < lines.record_count(); ++i) {
        // When from_db gives no value the item moves by 0. Receipt lines of 10 and 5 give 15, so
        // balances of 40 and 100 become 25 and 115; an issue of 4 gives -4, and they become 44 and
        // 96.
        const QVariant by = core::quantity::from_db(lines.value_at(i, 1)).value_or(core::quantity()).to_db();
        move.exec({by, by, ctx.company, lines.value_at(i, 0).toString()});
    }
    // Run before the commit, so the log rows stand or fall with the quantities.
    db::write_group rows(c);
    log_document_action(rows, ctx.user_name, ctx.company, serial, receipt ? 6 : 7, QStringLiteral("قطعي"));
    add_usage_row(rows, QStringLiteral("stock_carbar_control"), ctx.user_serial, ctx.user_name,
                  QStringLiteral("قطعي نمودن"),
                  (receipt ? QStringLiteral(" رسيد انبار به شماره سريال ") : QStringLiteral(" حواله انبار به شماره سريال ")) +
                      QString::number(serial),
                  ctx.company);
    rows.run();
    // Without lines no item has changed, so the stamp is left alone.
    if (!lines.empty()) update_tables_status(c, QStringLiteral("stock_part"), ctx.company);
    t.commit();
}

}  // namespace stock
