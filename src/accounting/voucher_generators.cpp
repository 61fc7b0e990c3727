/*
 * Prepares what surrounds a draft voucher when it is posted: the company's settings, the default
 * date, the descriptions of the layouts and, at the centre, a filled draft_post. generator_post
 * copies the context and the draft into it, then sets by kind the station, the line marks, the
 * stamp callback and the log texts. The callbacks do not run here: post_draft calls them inside
 * its transaction, once the voucher has its serial and tracking number. The one direct write is
 * the remembered layout, with its summary option, in sale_setup.
 */
#include "accounting/voucher_generators.h"

#include "accounting/legal_deductions.h"
#include "documents/audit_number.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace accounting {

using documents::audit_number;

namespace {

// Stamps the taken purchase documents with the tracking number: `hasab` of invoices (kind 2),
// `hasab_return` and `hasab` of returns (kinds 6 and 8).
bool stamp_kharid(db::connection& c, int company, const std::vector<qint64>& taken, qint64 paygir, bool returns) {
    // The result travels back through draft_post::stamp: on false, post_draft refuses the post
    // before its commit.
    return returns ? stamp_documents(c, company, QStringLiteral("6, 8"),
                                     {QStringLiteral("hasab_return"), QStringLiteral("hasab")}, taken, paygir)
                   : stamp_documents(c, company, QStringLiteral("2"), {QStringLiteral("hasab")}, taken, paygir);
}

}  // namespace

// A missing row and a null column both leave the default of voucher_setup, so the caller gets a
// usable width of 3 and no first serial.
voucher_setup read_voucher_setup(db::connection& c, int company) {
    voucher_setup s;
    db::row_set r = c.query(QStringLiteral("SELECT col_width, first_sanad FROM hasab_setup WHERE company = ?"), {company});
    if (r.empty()) return s;
    r.move_first();
    const QVariant w = r.value(QStringLiteral("col_width"));
    if (!w.isNull()) s.col_width = w.toInt();
    const QVariant f = r.value(QStringLiteral("first_sanad"));
    // Zero or a negative number counts as not set. The numbering then starts at 1 rather than at a
    // serial that no voucher can carry.
    if (!f.isNull() && f.toLongLong() > 0) s.first_sanad = f.toLongLong();
    return s;
}

QString posted_notice(const documents::voucher_number& n) {
    return QStringLiteral(" سند شماره ") + audit_number(n.serial) + QStringLiteral(" با شماره پيگيري ") +
           audit_number(n.paygir) + QStringLiteral(" ايجاد گرديد ");
}

// Fills the common fields first, then lets the switch set what depends on the kind. The lambdas
// run after this function has returned, so they capture their values by copy and hold no reference
// to `g` or to locals.
draft_post generator_post(generator_kind kind, const generator_context& g, const QString& layout, const QString& date,
                          const draft_voucher& d) {
    draft_post p;
    p.company = g.company;
    p.layout = layout;
    p.date = date;
    p.user_name = g.user_name;
    p.user_serial = g.user_serial;
    p.first_serial = g.setup.first_sanad;
    p.col_width = g.setup.col_width;
    p.rows = d.rows;
    p.taken = d.taken;
    p.rights = g.rights;
    p.verify = g.verify;
    // post_draft requires this right before it opens its transaction.
    p.post_right = kind == generator_kind::purchases || kind == generator_kind::purchase_returns
                       ? QStringLiteral("MENU_KHARID_SODOR_SANAD")
                       : QStringLiteral("MENU_SALE_SODOR_SANAD");
    const int company = g.company;
    // The range is known now and is put into text once; the voucher's own numbers come later, as
    // the argument of the text functions.
    const QString range = QStringLiteral(" از فاكتورهاي شماره ") + audit_number(g.first_listed) + QStringLiteral(" تا ") +
                          audit_number(g.last_listed);
    switch (kind) {
    case generator_kind::sales:
        p.station = QStringLiteral("سند فروش");
        p.copy = 0;
        p.dabir = 0;
        // Only layout 5 has line_of copy the row's date into the line's check_number.
        p.check_number_from_date = layout_number(layout) == 5;
        p.stamp = [company](db::connection& c, const std::vector<qint64>& t, qint64 paygir) {
            return stamp_sale_invoices(c, company, t, paygir);
        };
        p.sale_audit_action = QStringLiteral("اتنقال");
        // A function rather than a string, because the serial and the tracking number exist only
        // after voucher_store::write has run. post_draft writes this text to the table named by
        // audit_table.
        p.sale_audit_text = [range](const documents::voucher_number& n) {
            return QStringLiteral(" توليد سند حسابداري به شماره سند ") + audit_number(n.serial) +
                   QStringLiteral(" و شماره پيگيري ") + audit_number(n.paygir) + range;
        };
        // Goes to another log than sale_audit_text: voucher_store::write puts it into
        // hasab_carbar_control, together with the voucher's rows.
        p.usage_text = [range](const documents::voucher_number& n) {
            return QStringLiteral(" از فروش توليد سند حسابداري به شماره سند ") + audit_number(n.serial) +
                   QStringLiteral(" و شماره پيگيري ") + audit_number(n.paygir) + range;
        };
        break;
    case generator_kind::returns: {
        p.station = QStringLiteral("سند مرجوعي فروش");
        p.copy = 1;
        p.dabir = 1;
        // A line without a detail account is then stored with a closing slash: code 103 becomes
        // "103/" in the `number` column.
        p.slash_always = true;
        p.stamp = [company](db::connection& c, const std::vector<qint64>& t, qint64 paygir) {
            return stamp_returns(c, company, t, paygir);
        };
        // Both logs of a sales return carry the same wording, so one function serves them.
        auto text = [range](const documents::voucher_number& n) {
            return QStringLiteral("برگشت از فروش توليد سند حسابداري به شماره ") + audit_number(n.serial) +
                   QStringLiteral(" و شماره پيگيري ") + audit_number(n.paygir) + range;
        };
        p.sale_audit_action = QStringLiteral("انتقال");
        p.sale_audit_text = text;
        p.usage_text = text;
        break;
    }
    case generator_kind::deductions:
        p.station = QStringLiteral("سند فروش");
        p.attach = QStringLiteral("سند فروش");
        p.copy = 1;
        p.dabir = 0;
        // Switches off the entry that write makes through log_document_action. This case sets no
        // usage_text either, which leaves sale_audit_text as its one log text.
        p.log_action = false;
        p.stamp = [company](db::connection& c, const std::vector<qint64>& t, qint64 paygir) {
            return stamp_deduction_invoices(c, company, t, paygir);
        };
        p.sale_audit_action = QStringLiteral("صدور سند");
        p.sale_audit_text = [range](const documents::voucher_number& n) {
            return QStringLiteral(" فروش توليد سند حسابداري کسورات قانوني به شماره ") + audit_number(n.serial) + range;
        };
        break;
    case generator_kind::purchases:
    case generator_kind::purchase_returns: {
        // Both purchase kinds share this case; the flag picks the station, the `dabir` mark, the
        // wording and, inside the stamp, the document kinds and columns.
        const bool returns = kind == generator_kind::purchase_returns;
        p.station = returns ? QStringLiteral("سند مرجوعي خريد") : QStringLiteral("سند خريد");
        p.copy = 1;
        p.dabir = returns ? 1 : 0;
        // line_of then stores the source document's number in the line's `kharid` and not in
        // `sale`.
        p.source_in_kharid = true;
        p.wording = draft_wording::purchase;
        p.stamp = [company, returns](db::connection& c, const std::vector<qint64>& t, qint64 paygir) {
            return stamp_kharid(c, company, t, paygir, returns);
        };
        p.audit_table = QStringLiteral("kharid_carbar_control");
        p.sale_audit_action = QStringLiteral("انتقال");
        const QString head = returns ? QStringLiteral(" توليد سند حسابداري  برگشت از خريد به شماره سند ")
                                     : QStringLiteral(" توليد سند حسابداري به شماره سند ");
        const QString to = QStringLiteral(" تا ") + audit_number(g.last_listed);
        const QString first = audit_number(g.first_listed);
        // A function that makes text functions: the outer call fixes the phrase before the first
        // serial, the inner one receives the voucher's numbers. Its parameter `range` hides the
        // outer string of that name, so the first and last serials are captured separately.
        auto text = [head, first, to](const QString& range) {
            return [head, first, to, range](const documents::voucher_number& n) {
                return head + audit_number(n.serial) + QStringLiteral(" و شماره پيگيري ") + audit_number(n.paygir) +
                       range + first + to;
            };
        };
        // For purchases the two logs differ in this phrase alone; for purchase returns they read
        // the same.
        p.sale_audit_text = text(returns ? QStringLiteral(" از سريالهاي شماره ") : QStringLiteral(" از فاكتورهاي شماره "));
        p.usage_text = text(QStringLiteral(" از سريالهاي شماره "));
        break;
    }
    // Adds nothing to the common fields: no station, stamp or log text is set for this kind here.
    case generator_kind::treasury:
        break;
    }
    return p;
}

}  // namespace accounting

namespace accounting {

// Without a sale_setup row the result is an empty layout with the summary off.
generator_settings read_generator_settings(db::connection& c, int company) {
    generator_settings s;
    db::row_set r = c.query(QStringLiteral("SELECT no_sanad, summery FROM sale_setup WHERE company = ?"), {company});
    if (r.empty()) return s;
    r.move_first();
    s.no_sanad = r.text(QStringLiteral("no_sanad")).trimmed();
    s.summery = r.integer(QStringLiteral("summery")) != 0;
    return s;
}

// Without a value, `summery` is left out of the statement, so the choice stored by the sales
// generator survives a save from the return generator. Both statements are updates and create no
// row for a company that has none.
void store_generator_settings(db::connection& c, int company, const QString& no_sanad, std::optional<bool> summery) {
    if (summery)
        c.exec(QStringLiteral("UPDATE sale_setup SET no_sanad = ?, summery = ? WHERE company = ?"),
               {no_sanad.trimmed(), *summery ? 1 : 0, company});
    else
        c.exec(QStringLiteral("UPDATE sale_setup SET no_sanad = ? WHERE company = ?"), {no_sanad.trimmed(), company});
}

QString default_voucher_date(db::connection& c, int company) {
    // The column name goes through quote() because `date` is a keyword in SQL dialects. MAX gives
    // null when the company has no vouchers, which leads to the blank date below.
    const QVariant d = c.scalar(
        QStringLiteral("SELECT MAX(%1) FROM hasab_sanad WHERE company = ?").arg(c.sql().quote(QStringLiteral("date"))),
        {company});
    return d.isValid() && !d.isNull() && !d.toString().trimmed().isEmpty() ? d.toString() : QStringLiteral("    /  /  ");
}

// `chosen` matters for layouts 2 and 5 only. Numbers without a case, 6 and 7 among them, give a
// null QString, for which isEmpty() is true.
QString sale_layout_text(int layout, bool chosen) {
    switch (layout) {
    case 1:
        return QStringLiteral(" کد تفصيلي حريدار و معين تشخيص حساب بدهکاران تجاري بدهکار - حساب معين و تفصيلي مرکز فروش "
                              "بستانکار - ارزش افزوده ( عوارض و ماليات ) بستانکار - معين و تفصيلي تخفيفات رديفي بدهکار و "
                              "کليه عوارض زير فاکتور به مانند حمل و نقل و نصب و راه اندازي و تخفيفات متناسب با ماهيت منفي "
                              "و مثبت بودن آنها بدهکار و يا بستانکار ميشوند  ");
    case 2:
        // The two texts differ in one word, the name of the prepayment ledger account.
        return chosen ? QStringLiteral(" بمانند نوع اول ميباشد ولي در صورتي که مبلغي پيش پرداخت شده باشد معين پيش پرداخت "
                                       "که در تنظيمات سيستم فروش مشخص ميگردد بدهکار ميشود ")
                      : QStringLiteral(" بمانند نوع اول ميباشد ولي در صورتي که مبلغي پيش پرداخت شده باشد معين پيش دريافت "
                                       "که در تنظيمات سيستم فروش مشخص ميگردد بدهکار ميشود ");
    case 3:
        return QStringLiteral(" بمانند نوع اول ميباشد فقط مرکز و پروژه و قراردادي که در رديف اول فاکتور فروش هست به تمامي "
                              "رديفهاي سند حسابداري توليد شده براي آن فاکتور فروش کپي ميگردد ");
    case 4:
        return QStringLiteral(" بمانند نوع اول ميباشد فقط حساب معين و تفصيلي مراکز هزينه بجاي حساب معين و تفصيلي مرکز فروش "
                              "بستانکار ميگردند و براي هر رديف فاکتور فروش يک رديف سند بوجود مي آيد ");
    case 5:
        // The two texts differ in spacing alone, so an edit to the wording has to be made in both.
        return chosen ? QStringLiteral(" بمانند نوع اول ميباشد فقط در شرح سند شماره بارنامه که در اطلاعات تکميلي 1 فاکتور "
                                       "فروش ثبت شده است و تعداد کالاي رديف اول فاکتور بر اساس تناژ  و شماره فاکتور و نام "
                                       "کالاي رديف اول فاکتور قرار ميگيرد ")
                      : QStringLiteral(" بمانند نوع اول ميباشد فقط در شرح سند شماره بارنامه که در اطلاعات تکميلي 1 فاکتور "
                                       "فروش ثبت شده است و تعداد کالاي رديف اول فاکتور براساس تناژ و شماره فاکتور و نام "
                                       "کالاي رديف اول فاکتور قرار ميگيرد ");
    case 8:
        return QStringLiteral("بمانند نوع ششم ميباشد بصورتي که کل و معين در رديفهاي بدهکار و بستانکار تغيير نمي نمايد ولي "
                              "شماره سريال شخص ويزيتور در فاکتور فروش به عنوان تفصيلي در رديف بستانکار و شماره تفصيلي شخص "
                              "ويزيتور در فاکتور فروش به عنوان تفصيلي در رديف بدهکار در سند مالي قرار ميگيرد ");
    default:
        return {};
    }
}

// Has no `chosen` variant: the text is the same however the layout came to be selected.
QString return_layout_text(int layout) {
    if (layout == 1)
        return QStringLiteral(" کد تفصيلي خريدار و معين تشخيص حساب بدهکاران تجاري بستانکار - حساب معين و تفصيلي مرجوعي از "
                              "فروش مرکز فروش بدهکار - حساب مرجوعي ارزش افزوده ( عوارض و ماليات ) بدهکار - و حساب مرجوعي "
                              "کليه عوارض زير فاکتور بمانند حمل و نقل و نصب و راه اندازي و تخفيفات متناسب با ماهيت منفي و "
                              "مثبت بودن آنها بدهکار و يا بستانکار ميشوند  ");
    if (layout == 2)
        return QStringLiteral(" بمانند نوع اول ميباشد فقط حساب معين و تفصيلي مرجوعي از فروش مراکز هزينه بجاي حساب معين و "
                              "تفصيلي مرجوعي از فروش مرکز فروش بدهکار ميگردند و براي هر رديف فاکتور فروش يک رديف سند بوجود "
                              "مي آيد ");
    return {};
}

}  // namespace accounting
