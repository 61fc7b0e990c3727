/*
 * Holds the checks and the tools behind the purchase settings screen. The check goes through the
 * account choices and the automatic steps and returns the first refusal, with the control it
 * concerns. The price recalculation sets two price columns of the items from final invoice lines,
 * with kind and columns chosen by the caller. The log purge empties the company's purchase action
 * log and leaves a record of it. Both purchase tools test the user's rights before they change
 * data, but recalculate_item_prices tests none itself, so its callers must.
 */
#include "masterdata/base_data/kharid_setup_tools.h"

#include "library/jalali_calendar.h"
#include "library/session_state.h"
#include "masterdata/master_audit.h"
#include "masterdata/master_refusal.h"
#include "library/account_queries.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "session/server_roles.h"

namespace masterdata::base_data {

namespace {

constexpr auto q = &db::quoted;

// The ledger account of that code: nullopt when missing, else whether it takes detail accounts
// (1) or not (0); a detail account: 0 when it exists.
std::optional<int> account(db::connection& c, int company, int level, const QString& code) {
    // Codes are trimmed here, so callers may pass them as they stand in the settings.
    if (level == detail_level) return account_exists(c, company, level, code.trimmed()) ? std::optional<int>(0) : std::nullopt;
    const auto takes = ledger_takes_detail(c, company, code.trimmed());
    if (!takes) return std::nullopt;
    return *takes ? 1 : 0;
}

// Two blank codes pass. The ledger code is judged first; when it exists but does not fit the
// detail code, the focus goes to the detail box, since that is the one to fill or clear.
std::optional<refusal> pair_check(db::connection& c, int company, const QString& moein, const QString& taf,
                                               const QString& moein_focus, const QString& taf_focus) {
    if (!moein.trimmed().isEmpty()) {
        const auto ok = account(c, company, 4, moein);
        if (!ok)
            return refusal{QStringLiteral(" کد حساب معين در تشخيص حساب ثبت نشده ميباشد "), moein_focus};
        if (*ok == 1 && taf.trimmed().isEmpty())
            return refusal{QStringLiteral(" کد حساب معين تفصيلي پذير بوده و بايد حساب تفصيلي مشخص گردد "),
                                        taf_focus};
        if (*ok == 0 && !taf.trimmed().isEmpty())
            return refusal{QStringLiteral(" کد حساب معين تفصيلي پذير نبوده و بايد حساب تفصيلي پاك گردد "),
                                        taf_focus};
    }
    // Outside the ledger block on purpose of order: a detail code must exist even when the ledger
    // code is blank. The test is for a missing result, as an existing detail account gives 0.
    if (!taf.trimmed().isEmpty() && !account(c, company, 5, taf))
        return refusal{QStringLiteral(" کد حساب تفصيلي ثبت نشده ميباشد "), taf_focus};
    return std::nullopt;
}

}  // namespace

std::optional<refusal> check_kharid_settings(db::connection& c, int company, const kharid_settings& s) {
    if (auto r = pair_check(c, company, s.moein1, s.taf1, QStringLiteral("moein_list"), QStringLiteral("TAF_LIST")))
        return r;
    if (auto r = pair_check(c, company, s.moein2, s.taf2, QStringLiteral("moein_list1"), QStringLiteral("TAF_LIST1")))
        return r;
    // This account has no detail code checked beside it. It must take details, so a result of 0 is
    // refused here, while pair_check accepts 0 with a blank detail.
    if (!s.moein3.trimmed().isEmpty()) {
        const auto ok = account(c, company, 4, s.moein3);
        if (!ok)
            return refusal{QStringLiteral(" کد حساب معين در تشخيص حساب ثبت نشده ميباشد "),
                                        QStringLiteral("moein_list2")};
        if (*ok == 0)
            return refusal{QStringLiteral(" کد حساب معين تفصيلي پذير نميباشد بايد تفصيلي پذير باشد "),
                                        QStringLiteral("moein_list2")};
    }
    // With auto_rasead at 1 and auto_final at 0 the save is refused; with both steps off,
    // auto_final may have either value.
    if ((s.auto_rasead == 1 || s.auto_hasab == 1) && s.auto_final != 1)
        return refusal{
            QStringLiteral(
                " جهت صدور رسيد انبار و سند مالي خودكار بايد سند بصورت خودكار قطعي گردد ..... ثبت امكان پذير نيست "),
            QStringLiteral("auto_final")};
    return std::nullopt;
}

void recalculate_item_prices(db::connection& c, int company, int kind, const QString& highest_column,
                             const QString& last_column, bool only_sold_items) {
    // The final invoice lines of the item, of the kind, through their headers.
    const QString lines = db::named(c,
                                    u"FROM {sale_book_radif} l JOIN {sale_book} h ON h.{company} = l.{company} AND "
                                    u"h.{no_sanad} = l.{no_sanad} AND h.{serial} = l.{serial} "
                                    u"WHERE l.{company} = ? AND l.{no_sanad} = %1 AND h.{final} = 1 AND TRIM(l.{part}) "
                                    u"= TRIM({stock_part}.{number})")
                              .arg(kind);
    // SQLite keeps the widened line fee as decimal text, whose MAX is the text that sorts last ("900"
    // above "1000"): the fees are compared as numbers.
    const QString highest = QStringLiteral("COALESCE((SELECT MAX(CAST(l.%1 AS NUMERIC)) %2), 0)").arg(q(c, "fee"), lines);
    // The last price comes from the line with the highest serial and, within it, the highest
    // radif. With fee 500 on serial 7 and fee 300 on serial 9, the last price is 300 and the
    // highest 500. An item without final lines gets 0 in both columns, replacing what stood there.
    const QString last = QStringLiteral("COALESCE((%1), 0)")
                             .arg(c.sql().limit(QStringLiteral("SELECT l.%1 %2 ORDER BY l.%3 DESC, l.%4 DESC")
                                                    .arg(q(c, "fee"), lines, q(c, "serial"), q(c, "radif")),
                                                1));
    QString sql = db::named(c, u"UPDATE {stock_part} SET %1 = %2, %3 = %4 WHERE {company} = ?")
                      .arg(c.sql().quote(highest_column), highest, c.sql().quote(last_column), last);
    // Items outside this condition keep their present prices.
    if (only_sold_items) sql += QStringLiteral(" AND %1 = 1").arg(q(c, "active_sale"));
    db::transaction tx(c);
    // The company is bound three times, in the order of the text: the highest price, the last
    // price, then the UPDATE's own condition.
    c.exec(sql, {company, company, company});
    tx.commit();
}

void recalculate_purchase_prices(const master_context& ctx) {
    ctx.rights.require(QStringLiteral("MENU_KHARID_SETUP"));
    recalculate_item_prices(ctx.c(), ctx.company, 2, QStringLiteral("max_kharid"), QStringLiteral("last_kharid"), false);
}

void purge_purchase_action_log(const master_context& ctx, const session_state& s) {
    // Erasing an action log is an administration action, as the maintenance purge of the logs is.
    if (!s.has_right(QStringLiteral("MENU_AMKAN_UPDATEABLE")) && !s.has_right(QStringLiteral("MENU_AMKAN_CARBAR")))
        throw master_refusal(QStringLiteral("دسترسي نداريد"));
    db::connection& c = ctx.c();
    // The removal, the new log row and the audit row are committed together, so the log is not
    // emptied without a record of who did it.
    db::transaction tx(c);
    if (session::server_roles::signs_in_by_user_role(c)) {
        // A user's own server login may remove the log's rows only while he renumbers documents:
        // the server's function removes his company's rows, once it has found the administration
        // right in his rows there.
        try {
            c.scalar(QStringLiteral("SELECT zavlin_purge_company_log(?)"), {QStringLiteral("kharid_sanad_save")});
        } catch (const db::db_error& e) {
            // This error becomes the same refusal as the rights test above, which the screen shows
            // as a message; other database errors pass on unchanged.
            if (e.native().startsWith(QLatin1String("42501"))) throw master_refusal(QStringLiteral("دسترسي نداريد"));
            throw;
        }
    } else {
        c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(q(c, "kharid_sanad_save"), q(c, "company")),
               {ctx.company});
    }
    // Must follow the removal, which would otherwise take this row too. It leaves the purge as the
    // entry from which the company's log starts again.
    c.exec(
        db::named(c, u"INSERT INTO {kharid_sanad_save} ({company}, {datetime}, {amal}, {carbar}) VALUES (?, ?, ?, ?)"),
        {ctx.company, server_now_jalali(c), QStringLiteral("حذف کليه اطلاعات"), ctx.user_name});
    write_audit_row(c, QStringLiteral("kharid_carbar_control"), ctx, amal::remove,
                    QStringLiteral(" اطلاعات ثبت سيستم خريد "));
    tx.commit();
}

}  // namespace masterdata::base_data
