/*
 * Fits the shared referral functions of `documents` to warehouse slips: each wrapper turns the
 * slip kind into a referred_kind through referred_slip and passes it on with its other arguments,
 * so receipt and issue differ here only in the code and words chosen.
 */
#include "stock/warehouse_referral_reply.h"

#include "stock/warehouse_document_queries.h"

namespace stock {

namespace {

bool receipt(documents::slip_kind kind) {
    return kind == documents::slip_kind::receipt;
}

}  // namespace

// The function-local static starts empty at the first call and lives until the program ends.
// Callers get a reference to that one object, so what one sets or resets is seen by later callers.
std::optional<cartable_context>& open_cartable_context() {
    static std::optional<cartable_context> context;
    return context;
}

QString cartable_kind_text(documents::slip_kind kind) {
    return receipt(kind) ? QStringLiteral("رسيد انبار") : QStringLiteral("حواله انبار");
}

referred_kind referred_slip(documents::slip_kind kind) {
    const QString words =
        receipt(kind) ? QStringLiteral("رسيد انبار به شماره سريال ") : QStringLiteral("حواله انبار به شماره سريال ");
    return {automation_kind(kind), cartable_kind_text(kind), words, words};
}

bool reply_allowed(const std::optional<cartable_context>& context, documents::slip_kind kind, qint64 serial) {
    return documents::reply_allowed(context, referred_slip(kind), serial);
}

void write_viewing_row(db::connection& c, const reply_actor& who, documents::slip_kind kind,
                       const cartable_context& context) {
    documents::write_viewing_row(c, who, referred_slip(kind), context);
}

void send_referral_answer(db::connection& c, const reply_actor& who, documents::slip_kind kind, qint64 serial,
                          const cartable_context& context, const referral_answer& answer) {
    documents::send_referral_answer(c, who, referred_slip(kind), serial, context, answer);
}

}  // namespace stock
