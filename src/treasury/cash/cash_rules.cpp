/*
 * Checks a cash document and derives its texts and sums from the record alone, without keeping any
 * state. A check answers the first refusal it meets, or nothing when the document passes. The
 * settlement check builds on two steps: joined_settlements() pairs the lines that share one stored
 * row, settlement_total() uses the pairs to count such a row once, and refuse_settlement_total()
 * compares the sum with the document amount.
 */
#include "treasury/cash/cash_rules.h"

#include "library/jalali_calendar.h"
#include "treasury/cheque_states.h"

namespace treasury {

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

bool blank(const QString& t) {
    return t.trimmed().isEmpty();
}

// The leading whole number of a text, 0 when it starts with none.
qint64 leading_number(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    while (i < t.size() && t[i].isDigit()) ++i;
    // "12-3" gives 12, while an empty text, "A5" and "-5" give 0, as no digit stands at the start.
    return t.left(i).toLongLong();
}

}  // namespace

QString with_refusal_line(const QString& reason) {
    return reason + QStringLiteral("\r\r") + refusal_line();
}

QString amount_box(int kind) {
    return kind == cash_receipt_kind ? QStringLiteral("mmoney_res") : QStringLiteral("mmoney_pay");
}

std::optional<refusal> refuse_centre(const cash_document& doc, const QString& user_center) {
    // A user without a centre of their own is not checked. For the others "0" is as good as no
    // centre, since code_unless_zero() turns it into an empty text.
    if (!blank(user_center) && code_unless_zero(doc.center).isEmpty())
        return refusal(with_refusal_line(s(" مرکز مشخص نشده است ")), QStringLiteral("center_list"));
    return std::nullopt;
}

std::optional<refusal> refuse_babat(const cash_document& doc) {
    // Blanks at either end do not count: 100 characters between blanks pass, 101 are refused.
    if (doc.babat.trimmed().size() > 100)
        return refusal(with_refusal_line(s(" شرح بابت نبايد بيش از 100 کارکتر باشد ")), QStringLiteral("mbabat"));
    return std::nullopt;
}

// The first failing check wins, so the order of the checks decides which message appears and which
// control gets the focus.
std::optional<refusal> refuse_header(const cash_document& doc) {
    const auto at = [](const QString& why, const char* control) {
        return std::optional<refusal>(refusal(why, QString::fromLatin1(control)));
    };
    if (blank(doc.date) || doc.date == empty_date) return at(with_refusal_line(s(" تاريخ وارد نشده است ")), "mdate");
    if (const QString e = jalali_date_error(doc.date); !e.isEmpty()) return at(e, "mdate");
    // The collection date may be left out; it is checked only when one was entered.
    if (!blank(doc.vosol_date) && doc.vosol_date != empty_date)
        if (const QString e = jalali_date_error(doc.vosol_date); !e.isEmpty()) return at(e, "mvosol_date");
    if (names_no_code(doc.person)) return at(with_refusal_line(s(" شخص مشخص نشده است ")), "person_list");
    // A negative amount is no amount either: it would turn a receipt into a payment.
    if (doc.amount.rials() <= 0)
        return refusal(with_refusal_line(s(" مبلغ وارد نشده است ")), amount_box(doc.kind));
    if (doc.bank == 0) return at(with_refusal_line(s(" حساب مشخص نشده است ")), "bank_list");
    const bool dollar = !doc.dollar.is_zero();
    const bool rate = !doc.dollar_change.is_zero();
    // Together these four checks let a document pass only with amount, currency kind and rate all
    // given or all absent. An amount with a kind but a rate of 0 is sent to the rate box.
    if (dollar && blank(doc.no_dollar))
        return at(with_refusal_line(s(" مبلغ ارز وارد شده است ولي نوع ارز مشخص نشده است ")), "mNO_DOLLAR");
    if (dollar && !rate)
        return at(with_refusal_line(s(" مبلغ ارز وارد شده است ولي نرخ تبديل مشخص نشده است ")), "mdollar_change");
    if (!dollar && !blank(doc.no_dollar))
        return at(with_refusal_line(s(" مبلغ ارز وارد نشده است ولي نوع ارز مشخص شده است ")), "mNO_DOLLAR");
    if (!dollar && rate)
        return at(with_refusal_line(s(" مبلغ ارز وارد نشده است ولي نرخ تبديل مشخص شده است ")), "mdollar_change");
    return std::nullopt;
}

std::vector<int> joined_settlements(const cash_document& doc) {
    using against = cash_settlement::against;
    const std::vector<cash_settlement>& ls = doc.settlements;
    std::vector<int> out(ls.size(), -1);
    // A line without a number or with a zero amount takes part in no pair.
    const auto stored = [](const cash_settlement& l) { return !blank(l.number) && l.amount.rials() != 0; };
    for (std::size_t i = 0; i < ls.size(); ++i) {
        const cash_settlement& l = ls[i];
        // The search starts from the sales and statement lines only, so each pair is met from one
        // side and entered for both.
        if ((l.what != against::sale && l.what != against::statement) || blank(l.partner) || !stored(l)) continue;
        const against counterpart = l.what == against::sale ? against::purchase : against::petty_cash;
        for (std::size_t j = 0; j < ls.size(); ++j) {
            const cash_settlement& m = ls[j];
            // A counterpart already taken is skipped, so equal lines pair off one to one: two
            // equal sales lines at 0 and 1 with their purchases at 2 and 3 give {2, 3, 0, 1}. The
            // return mark is compared for invoices alone.
            if (out[j] >= 0 || m.what != counterpart || !stored(m) || m.number.trimmed() != l.partner.trimmed() ||
                m.partner.trimmed() != l.number.trimmed() || m.amount != l.amount || m.year != l.year ||
                (l.what == against::sale && m.no_kharid_zavlin != l.no_kharid_zavlin))
                continue;
            out[i] = int(j);
            out[j] = int(i);
            break;
        }
    }
    return out;
}

core::money settlement_total(const cash_document& doc) {
    const std::vector<int> joined = joined_settlements(doc);
    core::money sum;
    for (std::size_t i = 0; i < doc.settlements.size(); ++i) {
        const cash_settlement& l = doc.settlements[i];
        // A joined purchase is left out because its sales line already carries the amount: a sale
        // of 500 joined with a purchase of 500, plus a lone purchase of 200, make 700. Statement
        // and petty-cash lines are not added.
        if (l.what == cash_settlement::against::sale || (l.what == cash_settlement::against::purchase && joined[i] < 0))
            sum += l.amount;
    }
    return sum;
}

std::optional<QString> refuse_settlement_total(const cash_document& doc) {
    // A sum equal to the document amount passes, and so does a smaller one.
    if (settlement_total(doc) > doc.amount)
        return s(" جمع مبالغ وارد شده در ليست فاکتورهاي خريد و فروش نبايد از مبلغ سند بيشتر باشد ");
    return std::nullopt;
}

// Serial and leaf number are arguments because the document may still hold 0 for the leaf, asking
// the save for the next one. The description goes in untrimmed.
QString voucher_explain(const cash_document& doc, qint64 serial, qint64 barg) {
    return doc.babat + s(" سريال ") + QLatin1Char(' ') + QString::number(serial) + s(" برگه ") + QLatin1Char(' ') +
           QString::number(barg) + s(" مورخ ") + doc.date;
}

QString code_unless_zero(const QString& code) {
    // Only the leading digits decide; the code itself is returned unchanged, blanks included.
    return leading_number(code) != 0 ? code : QString();
}

}  // namespace treasury
