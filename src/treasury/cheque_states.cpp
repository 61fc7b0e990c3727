/*
 * Holds the table of received-cheque states and decides whether a cheque may enter one of them. In
 * refuse_move, issued cheques branch off to a test of the state code alone, while received ones
 * are looked up in the table and held against the flags of the row found. The first rule that
 * fails supplies the message. No database is read here, so the caller must fill in the account
 * nature and the dates beforehand.
 */
#include "treasury/cheque_states.h"

namespace treasury {

namespace {
QString s(const char* text) {
    return QString::fromUtf8(text);
}
}  // namespace

const std::vector<cheque_state>& received_cheque_states() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The fields run: code, name, account nature, not before the due date, endorsee
    // needed.
    static const std::vector<cheque_state> states = {
        {1, s("چک نزد صندوق"), account_nature::cash_box, false, false},
        {2, s("در جريان وصول"), account_nature::bank, false, false},
        {3, s("وصول شده"), account_nature::bank, true, false},
        {4, s("برگشتي"), account_nature::bank, true, false},
        {5, s("دايره حقوقي"), account_nature::any, true, false},
        {6, s("استرداد"), account_nature::cash_box, false, false},
        {7, s("واگذارشده"), account_nature::cash_box, false, true},
        {8, s("برگشتي واگذارشده"), account_nature::cash_box, false, true},
    };
    return states;
}

std::optional<cheque_state> received_state(int code) {
    for (const auto& st : received_cheque_states())
        if (st.code == code) return st;
    return std::nullopt;
}

std::optional<cheque_state> received_state(const QString& name) {
    const QString t = name.trimmed();
    for (const auto& st : received_cheque_states())
        if (st.name == t) return st;
    return std::nullopt;
}

QString refusal_line() {
    return s(" ثبت امكان پذير نيست ");
}

namespace {

QString refused(const QString& reason) {
    return reason + QStringLiteral("\r\r") + refusal_line();
}

std::optional<QString> refuse_issued(const state_move& m) {
    if (m.to != 0 && m.to != 3 && m.to != 4) return refused(s(" وضعيت چک مشخص نشده است "));
    return std::nullopt;
}

}  // namespace

std::optional<QString> refuse_move(const state_move& m) {
    if (m.kind == 4) return refuse_issued(m);
    const auto st = received_state(m.to);
    if (!st) return refused(s(" وضعيت چک مشخص نشده است "));
    if (st->needs_endorsee && !m.endorsee_named)
        return refused(m.to == 7 ? s(" براي وضعيت چک واگذار شده بايد شخص واگذار شده مشخص گردد ")
                                 : s(" براي وضعيت چک برگشتي واگذار شده بايد شخص واگذار شده مشخص گردد "));
    // State 5 accepts any nature and so passes without an account. This test stands outside
    // skip_account_rule and holds with that setting on as well.
    if (m.account_nature_code == 0 && st->needs != account_nature::any) return refused(s(" حساب مشخص نشده است "));
    // Dates are Solar Hijri text of fixed width: compared as text they order by time.
    if (st->not_before_due && m.state_date.trimmed().size() == 10 && m.due_date.trimmed().size() == 10 &&
        m.state_date < m.due_date)
        return refused(s(" تاريخ وصول و برگشتي و دايره حقوقي نبايد از تاريخ سررسيد کوچکتر باشد "));
    // The setting lifts just the match of natures: with it on, state 2 may name a cash box (nature
    // 2), which the second test below would refuse.
    if (!m.skip_account_rule) {
        if (st->needs == account_nature::cash_box && m.account_nature_code == 1)
            return s(" اسناد ") + st->name + s(" بايد با صندوق ثبت گردد مورد انتخاب شده ماهيت بانك دارد ") +
                   QStringLiteral("\n\n") + refusal_line();
        if (st->needs == account_nature::bank && m.account_nature_code == 2)
            return s(" اسناد ") + st->name + s(" بايد با بانک ثبت گردد مورد انتخاب شده ماهيت صندوق دارد ") +
                   QStringLiteral("\n\n") + refusal_line();
    }
    return std::nullopt;
}

}  // namespace treasury
