/*
 * Decides whether a purchase invoice may be saved, stopping at the first broken rule by throwing a
 * refusal with its message and, for many rules, the field to go to. The checks go from the stored
 * state through the header to the lines and only read the database. Items come from facts read
 * beforehand, while contracts, letters and the vendor's account are looked up here. The service
 * flags it answers are later walked in step with the lines when the warehouse receipt is built, so
 * their order matters.
 */
#include "purchase/kharid_invoice_checks.h"

#include <QStringList>

#include "masterdata/lists/list_queries.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "purchase/kharid_invoice_texts.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_invoice_rules.h"

namespace purchase {

namespace {

QString n(const char* name) {
    return QString::fromLatin1(name);
}

refusal with_tail(const QString& text, const QString& focus = {}) {
    return refusal(text + texts::breaks + texts::tail, focus);
}

// Only presence counts, so one row is enough and the database can stop at the first match.
bool exists(db::connection& c, const QString& sql, const db::binds& values) {
    return !c.query(c.sql().limit(sql, 1), values).empty();
}

}  // namespace

// The match is exact after trimming, so another spelling of the same word also gives 0.
int letter_kind(const QString& no_dabir) {
    const QString t = no_dabir.trimmed();
    if (t == QStringLiteral("وارده")) return 1;
    if (t == QStringLiteral("صادره")) return 2;
    if (t == QStringLiteral("داخلي")) return 3;
    return 0;
}

std::vector<QString> chk_kharid_sanad(db::connection& c, int company, const kharid_invoice& inv,
                                      const masterdata::base_data::kharid_settings& settings,
                                      const kharid_facts& facts, const kharid_check_context& context) {
    const db::dialect& d = c.sql();
    const sales::sale_invoice& h = inv.header;
    const db::quoter q(d);

    // The flag is read from the database, not from the screen's copy, so an invoice made final
    // since it was opened is still refused. A missing row or a flag other than 1 lets the checks
    // go on.
    if (!context.new_invoice) {
        const QVariant final = c.scalar(
            db::named(d, u"SELECT {final} FROM {sale_book} WHERE {company} = ? AND {no_sanad} = ? AND {serial} = ?"),
            {company, kharid_invoice_kind, h.serial});
        if (final.isValid() && final.toLongLong() == 1) throw refusal(texts::final_no_save);
    }
    // Either mark blocks the save, but only when the setting is exactly 1.
    if (settings.control_green == 1 && (h.control_green || h.control_red)) throw refusal(texts::controlled_no_save);
    check_vendor_account(c, company, h.moein);
    // Zero passes here; `kharid_voucher_lines` has its own refusal for an invoice whose amount is
    // zero.
    if (context.sum_final.rials() < 0) throw refusal(texts::negative_total);
    if (h.factor.trimmed().isEmpty()) throw with_tail(texts::no_factor, n("mfactor"));
    // An unfilled date comes in several shapes. A mask such as "  /  /  " trims to "/  /", which
    // is why that text is compared after trimming.
    if (h.date == empty_date() || h.date.trimmed().isEmpty() || h.date.trimmed() == QStringLiteral("/  /"))
        throw with_tail(texts::no_date, n("MDATE"));
    if (h.person_name.trimmed().isEmpty()) throw with_tail(texts::no_vendor, n("person_list"));
    if (h.stock_name.trimmed().isEmpty()) throw with_tail(texts::no_stock, n("stock_list"));
    if (h.in_out.trimmed().isEmpty()) {
        // A new company has no nature at all: the refusal says where they are defined.
        bool any = false;
        for (const QString& name : masterdata::lists::stock_list_in_out(c, 1, company))
            if (name.trimmed().startsWith(QStringLiteral("خريد"))) any = true;
        if (any) throw with_tail(texts::no_nature, n("MIN_OUT"));
        throw refusal(texts::no_nature + texts::breaks + texts::tail + texts::breaks + texts::where_natures, n("MIN_OUT"));
    }

    // A line with a quantity or an amount needs its item: the save stores only the lines with
    // one, while the totals (and the voucher) count every line.
    if (const std::optional<qint64> radif = sales::first_line_without_item(inv.lines))
        throw refusal(sales::line_without_item_text(*radif), n("SSDBGrid1"));

    // The lines, with their items as read once for the whole save.
    const auto& items = facts.items;
    std::vector<QString> khadamat;
    for (const kharid_line& l : inv.lines) {
        // Blank grid rows are skipped, so the refusals name the line's own `radif` instead of a
        // count of the filled lines.
        if (l.part.trimmed().isEmpty()) continue;
        auto line_refusal = [&l](const QString& text) {
            return refusal(texts::line_error + QString::number(l.radif) + texts::breaks + text);
        };
        if (l.quantity.is_zero()) throw line_refusal(texts::line_no_quantity);
        // Either attribute satisfies the rule; the line is refused only when both are blank.
        if (settings.alzam_factor_kharid != 0 && l.dish.trimmed().isEmpty() && l.dish_serial.trimmed().isEmpty())
            throw line_refusal(texts::line_no_attribute);
        if (!l.dollar.is_zero() && l.no_dollar.trimmed().isEmpty()) throw line_refusal(texts::line_no_currency);
        if (!l.dollar.is_zero() && l.dollar_convert == 0) throw line_refusal(texts::line_no_rate);
        const auto item = items.find(l.part.trimmed());
        if (item == items.end()) throw line_refusal(texts::line_bad_item);
        // One flag for each line with an item, so the index is not the grid row: for item, blank
        // row, item, the second item's flag sits at index 1. `kharid_receipt_request` counts the
        // same way.
        khadamat.push_back(QString::number(item->second.khadamat));
        if (!l.gharar.trimmed().isEmpty() && !exists(c,
                                                     QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                                                         .arg(q("gharar_sanad"), q("company"), q("number")),
                                                     {company, l.gharar.trimmed()}))
            throw line_refusal(texts::line_bad_contract);
        // The letter number alone is not enough: company, number and kind must all match one
        // register row. An unknown `no_dabir` text searches for kind 0.
        if (!l.no_dabir.trimmed().isEmpty() &&
            !exists(c,
                    QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                        .arg(q("dabir_sanad"), q("company"), q("daftar_num"), q("no_sanad")),
                    {company, l.dabir, letter_kind(l.no_dabir)}))
            throw line_refusal(texts::line_bad_letter);
    }
    // A line with an item has either added its flag or thrown by now, so an empty list means that
    // all rows were blank.
    if (khadamat.empty()) throw with_tail(texts::no_item);
    return khadamat;
}

void check_vendor_account(db::connection& c, int company, const QString& moein) {
    if (moein.trimmed().isEmpty()) return;
    const db::dialect& d = c.sql();
    const db::row_set account = c.query(
        d.limit(
            db::named(d,
                      u"SELECT {taf_ok} FROM {hasab_hasab} WHERE {company} = ? AND {level_hasab} = 4 AND {number} = ?"),
            1),
        {company, moein.trimmed()});
    // The two failures get different messages; a null `taf_ok` converts to 0 and counts as an
    // account without details.
    if (account.empty()) throw refusal(texts::account_missing, n("moein_list"));
    if (account.value_at(0, 0).toLongLong() == 0) throw refusal(texts::account_without_detail, n("moein_list"));
}

}  // namespace purchase
