#include "treasury/cheque_checks.h"

#include "library/refusal.h"
#include "treasury/cheque_states.h"

namespace treasury {

namespace {

bool empty_date_text(const QString& d) {
    return d.trimmed().isEmpty() || d == empty_date;
}

[[noreturn]] void refuse(const char* reason, const char* focus) {
    throw refusal(QString::fromUtf8(reason) + QStringLiteral("\r\r") + refusal_line(), QString::fromLatin1(focus));
}

}  // namespace

void check_linked_vouchers(const cheque_document& doc, bool no_linked_changes) {
    if (!no_linked_changes || doc.kind != cheque_payment_kind || doc.cheques.empty()) return;
    const cheque_row& row = doc.cheques.front();
    if (row.hasab != 0 && row.vosol_hasab != 0)
        throw refusal(QStringLiteral(" سند مالي مرتبط با اين سند صادر شده است .... ذخيره امكان پذير نيست ") +
                      QStringLiteral("\r\r") + QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
}

void check_before_save(const cheque_document& doc) {
    const bool receipt = doc.kind == cheque_receipt_kind;
    if (doc.babat.size() > 100) refuse(" شرح بابت نبايد بيش از 100 کارکتر باشد ", "mbabat");
    if (empty_date_text(doc.date)) refuse(" تاريخ وارد نشده است ", "mdate");
    if (doc.person.trimmed().isEmpty()) refuse(" شخص مشخص نشده است ", "mperson");
    if (receipt && doc.pos == 0) refuse(" محل تحويل مشخص نشده است ", "pos_list");
    if (doc.cheques.empty()) refuse(" چکهاي دريافتي مشخص نشده است ", receipt ? "SSDBGrid1" : "mnumber_check");
    for (const cheque_row& row : doc.cheques) {
        const char* grid = receipt ? "SSDBGrid1" : nullptr;
        if (empty_date_text(row.resead_date)) refuse(" تاريخ سر رسيد وارد نشده است ", grid ? grid : "mresead_date");
        if (row.amount.rials() == 0) refuse(" مبلغ وارد نشده است ", grid ? grid : "mmoney_pay");
        if (row.check_hasab.trimmed().isEmpty())
            throw refusal(QStringLiteral(" شماره چک وارد نشده است جهت توليد گزارش مغايرت بانكي شماره چک الزامي است "),
                          QString::fromLatin1(grid ? grid : "mnumber_check"));
        if (!receipt) {
            if (row.bank == 0) refuse(" حساب مشخص نشده است ", "bank_list");
            continue;
        }
        if (row.situation == 7 && row.person_trans.trimmed().isEmpty())
            refuse(" براي وضعيت چک واگذار شده بايد شخص واگذار شده مشخص گردد ", grid);
        if (row.situation == 8 && row.person_trans.trimmed().isEmpty())
            refuse(" براي وضعيت چک برگشتي واگذار شده بايد شخص واگذار شده مشخص گردد ", grid);
        if (row.bank == 0 && row.situation != 5) refuse(" حساب مشخص نشده است ", grid);
        if (empty_date_text(row.situation_date)) refuse(" تاريخ واگذاري وارد نشده است ", grid);
        if ((row.situation == 3 || row.situation == 4 || row.situation == 5) && row.situation_date < row.resead_date)
            refuse(" تاريخ وصول و برگشتي و دايره حقوقي نبايد از تاريخ سررسيد کوچکتر باشد ", grid);
        if (!received_state(row.situation)) refuse(" وضعيت چک مشخص نشده است ", grid);
    }
    if (receipt) {
        // A settlement row of the document's own cheques names one of them.
        for (const settlement_link& l : doc.links) {
            if (l.statement_kind || l.vagozar == 1) continue;
            const bool sales = !l.zavlin.trimmed().isEmpty();
            const QString cheque = l.number_check.trimmed();
            if (cheque.isEmpty())
                throw refusal(sales ? QStringLiteral(" شماره چک در ليست فاکتورهاي فروش وارد نشده است ")
                                    : QStringLiteral(" شماره چک در ليست فاکتورهاي خريد وارد نشده است "),
                              sales ? QStringLiteral("SSDBGrid4") : QStringLiteral("SSDBGrid5"));
            bool known = false;
            for (const cheque_row& row : doc.cheques) known = known || row.check_hasab.trimmed() == cheque;
            if (!known)
                throw refusal(
                    sales
                        ? QStringLiteral(" شماره چک در ليست فاکتورهاي فروش متناسب با شماره چکهاي اصلي وارد نشده است ")
                        : QStringLiteral(" شماره چک در ليست فاکتورهاي خريد متناسب با شماره چکهاي اصلي وارد نشده است "),
                    sales ? QStringLiteral("SSDBGrid4") : QStringLiteral("SSDBGrid5"));
        }
    } else {
        // The invoices an issued cheque settles may not add up to more than the cheque.
        core::money settled;
        for (const settlement_link& l : doc.links)
            if (!l.statement_kind) settled += l.amount;
        if (!doc.cheques.empty() && settled > doc.cheques.front().amount)
            throw refusal(
                QStringLiteral(" جمع مبالغ وارد شده در ليست فاکتورهاي خريد و فروش نبايد از مبلغ سند بيشتر باشد "));
    }
}

}  // namespace treasury
