/*
 * Sets up the general request store for the warehouse's goods requests. The context carries over
 * the session's connection, user, date and rights, and goods_request_kind() describes the tables,
 * codes, switches and messages of this kind. The constructor hands both to
 * documents::request_store and adds no behaviour of its own.
 */
#include "stock/goods_request_store.h"

#include "documents/goods_request_kind.h"
#include "library/session_state.h"

namespace stock {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// The codes a goods request is filed under besides its kind's: the action log of its approval
// (10) and the pictures (10 the request's, 11 the approval's).
constexpr int action_log_approval = 10;
constexpr int picture_request = 10;
constexpr int picture_approval = 11;

}  // namespace

goods_request_context goods_request_context::from(const session_state& s) {
    goods_request_context c;
    c.conn = s.conn;
    c.company = s.company;
    c.user_serial = s.user_serial;
    c.user_name = s.user_name;
    c.today = s.today;
    // The flag is set when the user holds this right, not when it is missing.
    c.no_linked_changes = s.has_right(QStringLiteral("MENU_STOCK_ADAM_UPDATEABLE"));
    c.rights = rights_guard::of(s);
    return c;
}

documents::referred_kind goods_request_referral() {
    const QString words = QStringLiteral("درخواست کالا به شماره سريال ");
    // The same words fill two fields of the kind; they end in a blank so that a serial can follow
    // directly.
    documents::referred_kind k{20, QStringLiteral("درخواست کالا"), words, words, QStringLiteral(" پاسخ داده شد ")};
    k.audit_blank_led = false;  // "... به شماره سريال 12 ارسال شده از ..."
    return k;
}

documents::request_kind goods_request_kind(int company) {
    documents::request_kind k;
    k.document = documents::goods_request_document_kind(company);
    k.referral = goods_request_referral();
    k.setup_table = n("stock_setup");
    k.attribute_setting = n("alzam_request");
    k.control_table = n("stock_control_request");
    k.action_log_approval = action_log_approval;
    k.picture_request = picture_request;
    k.picture_approval = picture_approval;
    k.delivery_columns = true;
    k.item_checked_first = true;
    k.warns_of_earlier_attribute = true;
    k.answer_logs_action = true;
    k.approval_clears_approver_code = true;
    k.approval_writes_attributes = true;
    // Finds the lines of kind 2 in the stock book that carry the request's number. The
    // placeholders fix the binding order: company first, then request number.
    k.drawn_by_sql = QStringLiteral("SELECT \"serial\" FROM \"stock_book_radif\" WHERE \"no_sanad\" = 2 AND "
                                    "\"company\" = ? AND \"request_number\" = ?");
    k.audit_words = QStringLiteral(" درخواست كالا شماره ");
    k.approval_words = QStringLiteral(" تاييد درخواست كالا شماره ");
    k.withdrawal_words = QStringLiteral("عدم تاييد درخواست كالا شماره ");
    k.no_save = QStringLiteral(" .... ثبت امكان پذير نيست ");
    k.no_delete = QStringLiteral(" .... حذف امكان پذير نيست ");
    k.cancelled = QStringLiteral(" سند باطل شده ميباشد \r\r ثبت امكان پذير نيست ");
    k.attribute_missing = QStringLiteral(" مشخصه وارد نشده وارد نمودن حداقل يکي از مشخصه ها الزامي ميباشد ");
    k.over_approved = QStringLiteral(" تعداد تاييد شده بيش از تعداد درخواست ميباشد . ");
    k.drawn_by = QStringLiteral(" كد درخواست كالا در اسناد حواله انبار داراي گردش ميباشد ... شماره سند ");
    k.delete_question = QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
    // Copies the text set above, so it has to stay after the assignment of `no_delete`; placed
    // earlier it would copy a value not yet set.
    k.picture_delete_tail = k.no_delete;
    return k;
}

// The kind is built for the company in `ctx`, so the store's kind and context cannot name
// different companies.
goods_request_store::goods_request_store(goods_request_context ctx)
    : documents::request_store(ctx, goods_request_kind(ctx.company)) {}

}  // namespace stock
