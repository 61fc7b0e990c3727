/*
 * Decides whether a pro-forma may be saved and whether it counts as credit-approved, and looks up
 * the names of its persons. check_proforma tests the header and then the lines, and throws at the
 * first failure. check_proforma_credit works out the amount still to be covered, compares it with
 * the remaining credit of the buyer, the sales agent or both, and returns the approval mark with
 * the holders' codes. The functions share no state and answer only by return value or by a thrown
 * refusal.
 */
#include "sales/sale_proforma_checks.h"

#include "platform/db/connection.h"
#include "library/credit_queries.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "sales/sale_invoice_rule_queries.h"

namespace sales {

namespace {

// Must stay above the messages that append it: constants of one source file are initialised in the
// order they are defined.
const QString no_save = QStringLiteral("  ثبت امكان پذير نيست");
const QString negative_total = QStringLiteral("مبلغ جمع نهايي فاكتور منفي شده است ....") + no_save;
const QString no_date = QStringLiteral("تاريخ وارد نشده است ....") + no_save;
const QString no_buyer = QStringLiteral("نام خريدار وارد نشده است ....") + no_save;
const QString no_item = QStringLiteral("كالايي مشخص نشده است ....") + no_save;
const QString line_error = QStringLiteral("خطا در خط ");
const QString bad_item = QStringLiteral("كالا بطور صحيح وارد نشده است .");
const QString no_quantity = QStringLiteral("تعداد وارد نشده است .");
const QString no_currency_kind = QStringLiteral("مقادير ارزي وارد شده است  ولي نوع ارز مشخص نشده است .");
const QString no_currency_rate = QStringLiteral("مقادير ارزي وارد شده است  ولي نرخ تبديل مشخص نشده است .");
const QString controlled = QStringLiteral("سند تاييد كنترل شده است .... ثبت امكان پذير نيست");
const QString no_agent = QStringLiteral("نام نماينده فروش مشخص نشده است ..... ثبت امكان پذير نيست");
const QString no_centre = QStringLiteral("مركز مشخص نشده است ..... مركز بايد مشخص گردد");
const QString no_characteristic = QStringLiteral("مشخصه وارد نشده است اجبار در ورود مشخصه وجود دارد");
const QString no_credit = QStringLiteral("اعتبار لازم وجود ندارد ... ثبت امکان پذير نيست");

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

// The header is tested before the lines, so no item is looked up until the header passes. With the
// default ctx the control mark and the characteristic are not checked.
void check_proforma(db::connection& c, int company, const sale_proforma& p, const proforma_check_context& ctx) {
    const sale_invoice& d = p.document;
    if (ctx.control_green && (d.control_green || d.control_red)) throw refusal(controlled);
    // A total of exactly zero passes; only a negative one is refused.
    if (d.sum_amount_f.rials() < 0) throw refusal(negative_total);
    if (d.date.trimmed().isEmpty() || d.date == empty_date()) throw refusal(no_date, n("MDATE"));
    if (d.person.trimmed().isEmpty() || d.person_name.trimmed().isEmpty())
        throw refusal(no_buyer, n("person_list"));
    // An agent is demanded only from a user whose restrictions name a marketer; the centre below
    // follows the same rule.
    if (!ctx.restrictions.marketer.trimmed().isEmpty() && d.person_sale.trimmed().isEmpty())
        throw refusal(no_agent, n("person_sale_list"));
    if (!ctx.restrictions.centre.trimmed().isEmpty() && d.center.trimmed().isEmpty())
        throw refusal(no_centre, n("center_list"));
    bool any = false;
    for (const sale_invoice_line& l : d.lines) {
        // A line without an item is skipped whatever else it holds. If every line is like that,
        // `any` stays false and the document is refused after the loop.
        if (l.part.trimmed().isEmpty()) continue;
        any = true;
        QString why;
        // The order decides which message a line with several faults shows: an unknown item with
        // no quantity reports only the item. Either `dish` or `dish_serial` is enough as the
        // characteristic.
        if (!find_item(c, company, l.part))
            why = bad_item;
        else if (l.quantity.units() == 0)
            why = no_quantity;
        else if (ctx.alzam_factor_pish && l.dish.trimmed().isEmpty() && l.dish_serial.trimmed().isEmpty())
            why = no_characteristic;
        else if (l.dollar.units() != 0 && l.no_dollar.trimmed().isEmpty())
            why = no_currency_kind;
        else if (l.dollar.units() != 0 && l.dollar_convert == 0)
            why = no_currency_rate;
        if (!why.isEmpty()) throw refusal(line_error + QString::number(l.radif) + QLatin1Char('\n') + why);
    }
    if (!any) throw refusal(no_item);
}

QString proforma_person_name(db::connection& c, int company, const QString& code) {
    if (code.trimmed().isEmpty()) return {};
    const db::dialect& d = c.sql();
    // In SQL, joining text with NULL gives NULL, so without COALESCE one unfilled part would wipe
    // out the whole name.
    auto col = [&](const char* name) { return QStringLiteral("COALESCE(%1, '')").arg(d.quote(n(name))); };
    return c
        .scalar(
            db::named(
                d, u"SELECT TRIM(%1 || ' ' || %2 || ' ' || %3) FROM {file_person} WHERE {company} = ? AND {serial} = ?")
                .arg(col("family"), col("name"), col("laghab")),
            {company, code.trimmed()})
        .toString()
        .trimmed();
}

std::optional<proforma_person_row> proforma_person(db::connection& c, int company, const QString& code) {
    // Text that is not a number converts to 0, so "abc" ends here just as "0" does, without a
    // query.
    if (code.trimmed().toLongLong() == 0) return std::nullopt;
    const db::dialect& d = c.sql();
    auto col = [&](const char* name) { return QStringLiteral("COALESCE(%1, '')").arg(d.quote(n(name))); };
    const db::row_set r = c.query(
        db::named(d, u"SELECT TRIM(%1 || ' ' || %2 || ' ' || %3), {no_person} FROM {file_person} WHERE {company} = ? "
                     u"AND {serial} = ?")
            .arg(col("family"), col("name"), col("laghab")),
        {company, code.trimmed()});
    if (r.empty()) return std::nullopt;
    return proforma_person_row{r.value_at(0, 0).toString().trimmed(), r.value_at(0, 1).toString().trimmed()};
}

namespace {

// Whether the person's credit is checked: the person exists, has a ceiling, is not exempt and
// the credit counts from a date not after the pro-forma's (dates compared as text). `refuses`:
// a save over the remaining credit is refused rather than left unapproved.
struct credit_person {
    bool checked = false;
    bool refuses = false;
};

credit_person credit_person_of(db::connection& c, int company, const QString& code, const QString& date) {
    credit_person out;
    if (code.trimmed().isEmpty()) return out;
    const db::dialect& d = c.sql();
    const db::row_set r = c.query(db::named(d,
                                            u"SELECT {atabar}, {atabar3}, {atabar5}, {atabar_date} FROM {file_person} "
                                            u"WHERE {company} = ? AND {serial} = ?"),
                                  {company, code.trimmed()});
    if (r.empty()) return out;
    const QString since = r.value_at(0, 3).toString();
    // The person's ceiling must be non-zero and the exemption zero. A NULL start date reads as
    // empty text, which sorts before every date, so the credit then counts from the beginning.
    out.checked = r.value_at(0, 0).toDouble() != 0 && r.value_at(0, 2).toLongLong() == 0 && since <= date;
    // Set even when `checked` is false, so it means something only together with `checked`.
    out.refuses = r.value_at(0, 1).toLongLong() != 0;
    return out;
}

}  // namespace

proforma_credit check_proforma_credit(db::connection& c, int company, qint64 control_atabar, const sale_proforma& p,
                                      qint64 stored_sum_amount_f, qint64 stored_by_pass_amount_f) {
    const sale_invoice& d = p.document;
    proforma_credit out;
    if (control_atabar < 1 || control_atabar > 3) return out;
    core::money needed = core::money::from_rials(d.sum_amount_f.rials());
    // With a new total of 1000, a stored total of 800 and 300 of it bypassed, 500 already counts
    // against the credit and 500 more is needed. A total lowered to 400 needs -100, which fits
    // even when nothing remains.
    if (d.tayid != 0) needed = needed - core::money::from_rials(stored_sum_amount_f - stored_by_pass_amount_f);
    const bool buyer_side = control_atabar == 1 || control_atabar == 3;
    const bool agent_side = control_atabar == 2 || control_atabar == 3;
    if (buyer_side) {
        const credit_person buyer = credit_person_of(c, company, d.person, d.date);
        if (buyer.checked) {
            const bool fits = customer_credit_remaining(c, company, d.person.trimmed()) >= needed;
            // A buyer whose credit is not checked never gets here: he leaves no holder and the
            // result is unapproved, but the save goes on.
            if (!fits && buyer.refuses) throw refusal(no_credit);
            if (fits) out.person_atabar = d.person.trimmed();
        }
    }
    if (agent_side) {
        const credit_person agent = credit_person_of(c, company, d.person_sale, d.date);
        // The agent's `refuses` mark is not consulted; a shortfall on this side only withholds
        // approval.
        if (agent.checked && customer_credit_remaining_by_seller(c, company, d.person_sale.trimmed()) >= needed)
            out.person_sale_atabar = d.person_sale.trimmed();
    }
    const bool approved = (control_atabar == 1 && !out.person_atabar.isEmpty()) ||
                          (control_atabar == 2 && !out.person_sale_atabar.isEmpty()) ||
                          (control_atabar == 3 && !out.person_atabar.isEmpty() && !out.person_sale_atabar.isEmpty());
    // Drops a holder found on one side only: under setting 3, a buyer who fits with an agent who
    // does not gives an empty result, without the buyer's code.
    if (!approved) return {};
    out.tayid = 1;
    return out;
}

}  // namespace sales
