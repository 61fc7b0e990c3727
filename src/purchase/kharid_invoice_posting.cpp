/*
 * Turns a purchase invoice into the requests for its accounting voucher and its warehouse receipt,
 * without writing either. For the voucher, the vendor's account is read, the debit and credit
 * lines are worked out from settings and addition kinds, and the request then orders and labels
 * them. For the receipt, the written invoice is first completed with values typed on the screen;
 * its goods lines are then copied or broken down into their components. Item and kind facts are
 * passed in, and the service flags must come from the checks of the same invoice. Both requests
 * carry a callback that words the usage log once the new number is known.
 */
#include "purchase/kharid_invoice_posting.h"

#include <QHash>
#include <QStringList>

#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "purchase/kharid_invoice_texts.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_settings.h"

namespace purchase {

namespace {

using core::money;

QString n(const char* name) {
    return QString::fromLatin1(name);
}

refusal voucher_refusal(const QString& text, const QString& focus = {}) {
    return refusal(text + texts::breaks + texts::voucher_tail, focus);
}

// Callers fill one side and leave the other zero; `kharid_voucher_request` sorts the lines by
// that. Both codes are trimmed here, so callers may pass them as stored.
documents::voucher_line_request line(const QString& moein, const QString& taf, money debit, money credit) {
    documents::voucher_line_request l;
    l.moein = moein.trimmed();
    l.taf = taf.trimmed();
    l.debit = debit;
    l.credit = credit;
    return l;
}

// a × part ÷ whole, rounded half to even (whole not 0).
money share(money a, core::rate part, core::rate whole) {
    // The product is formed in 128 bits because rials times rate units can exceed 64 bits before
    // the division brings it down again. For 1,000 with rates 3 and 6 of 9, the shares are 333 and
    // 667. A quotient that still does not fit is thrown as an overflow.
    qint64 out = 0;
    if (!core::detail::divide_rounded(__int128(a.rials()) * part.units(), whole.units(), core::rounding::half_even,
                                      out))
        throw core::amount_overflow();
    return money::from_rials(out);
}

}  // namespace

// Answers the statement and its values without running it, so a caller can do the read itself and
// hand the rows to the longer `kharid_voucher_lines`. The one column is the vendor's detail
// account, which that function takes from position 0.
std::pair<QString, std::vector<QVariant>> kharid_vendor_read(const db::connection& c, const kharid_invoice& inv) {
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    return {d.limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                        .arg(q("hasab"), q("file_person"), q("company"), q("serial")),
                    1),
            {inv.header.company, inv.header.person.trimmed()}};
}

std::vector<documents::voucher_line_request> kharid_voucher_lines(
    db::connection& c, const kharid_invoice& inv, const masterdata::base_data::kharid_settings& settings,
    const kharid_facts& facts) {
    // Tested before the query, so an invoice without an amount is refused without a read. The
    // longer overload tests it again for callers that bring their own vendor rows.
    if (inv.header.sum_amount.is_zero()) throw voucher_refusal(texts::voucher_no_amount);
    const auto [sql, values] = kharid_vendor_read(c, inv);
    return kharid_voucher_lines(c, inv, settings, facts, c.query(sql, values));
}

// Builds the lines in the order goods debit, vendor credit, additions and deductions. The vendor
// checks come before the voucher kind is looked at, so a missing vendor account refuses even when
// the settings ask for neither known kind.
std::vector<documents::voucher_line_request> kharid_voucher_lines(
    db::connection& c, const kharid_invoice& inv, const masterdata::base_data::kharid_settings& settings,
    const kharid_facts& facts, const db::row_set& vendor) {
    const db::dialect& d = c.sql();
    const sales::sale_invoice& h = inv.header;
    const int company = h.company;
    if (h.sum_amount.is_zero()) throw voucher_refusal(texts::voucher_no_amount);
    if (vendor.empty()) throw voucher_refusal(texts::voucher_no_vendor, n("person_list"));
    const QString vendor_detail = vendor.value_at(0, 0).toString().trimmed();
    if (vendor_detail.isEmpty()) throw voucher_refusal(texts::voucher_no_vendor_detail, n("person_list"));
    // The ledger account chosen on the invoice wins; the one from the settings stands in only when
    // that is blank.
    const QString vendor_ledger = h.moein.trimmed().isEmpty() ? settings.moein3.trimmed() : h.moein.trimmed();
    if (vendor_ledger.isEmpty()) throw voucher_refusal(texts::voucher_no_vendor_ledger);

    const QString kind = settings.no_sanad.trimmed();
    std::vector<documents::voucher_line_request> out;
    // The third kind debits line by line to each item's own accounts; the first kind debits the
    // whole `sum_amount` once to the accounts of the settings.
    if (kind == texts::voucher_third_kind) {
        QStringList parts;
        for (const kharid_line& l : inv.lines) parts << l.part.trimmed();
        QHash<QString, std::pair<QString, QString>> accounts;
        sales::for_item_codes(
            c, company,
            db::named(d, u"SELECT {number}, {moein6}, {taf6} FROM {stock_part} WHERE {company} = ? AND {number} IN ("),
            {}, parts, [&](const db::row_set& r, int i) {
                // The first row read for a code is kept and later ones are ignored. The key is
                // trimmed because the lookup below uses the trimmed item code.
                const QString code = r.value_at(i, 0).toString().trimmed();
                if (!accounts.contains(code))
                    accounts.insert(code, {r.value_at(i, 1).toString(), r.value_at(i, 2).toString()});
            });
        // Blank grid rows go through here too; a row with a zero amount gives a line with neither
        // side filled, which `kharid_voucher_request` leaves out.
        for (const kharid_line& l : inv.lines) {
            const auto a = accounts.value(l.part.trimmed());
            out.push_back(line(a.first, a.second, l.amount, money()));
        }
    } else if (kind == texts::voucher_first_kind) {
        out.push_back(line(settings.moein1, settings.taf1, h.sum_amount, money()));
    } else {
        // Any other kind gives no lines at all, not even the vendor's credit, so an empty result
        // means that there is no voucher to make.
        return {};
    }
    // The vendor is credited with the final total, while the goods were debited before additions.
    // The voucher balances when the difference equals the net of the lines below: goods 1,000, tax
    // 90 and a deduction of 50 need a vendor credit of 1,040.
    out.push_back(line(vendor_ledger, vendor_detail, money(), h.sum_amount_f));
    for (const auto& a : h.additions) {
        // Additions with a non-zero `tik` stay out of the voucher.
        if (a.tik != 0) continue;
        const salesmgmt::add_menu_kind* k = facts.kind(a.serial);
        if (!k) throw voucher_refusal(texts::voucher_no_kind);
        if (k->arzesh == 1) {
            // The levy and tax parts of the tax row; a tax kind without a total percentage is
            // split by its two rates.
            core::rate whole = k->percent_add;
            // Without a total percentage the two rates together form the whole: rates 3 and 6 give
            // 9, so an amount of 90 is split into 30 and 60. If both rates are zero too, the whole
            // stays zero, and the lines below must not divide by it: the first takes the full
            // amount and the second none.
            if (whole.is_zero()) whole = *k->zarib24.plus(k->zarib36);
            if (!k->zarib24.is_zero() && k->moein.trimmed().isEmpty())
                throw voucher_refusal(texts::voucher_no_kind_ledger);
            out.push_back(
                line(k->moein, k->taf, whole.is_zero() ? a.amount : share(a.amount, k->zarib24, whole), money()));
            // The second account is required only when its rate is not zero. Otherwise its line
            // has a zero amount and is dropped when the request is built.
            if (!k->zarib36.is_zero() && k->moein1.trimmed().isEmpty())
                throw voucher_refusal(texts::voucher_no_tax_ledger);
            out.push_back(
                line(k->moein1, k->taf1, whole.is_zero() ? money() : share(a.amount, k->zarib36, whole), money()));
        } else {
            if (k->moein.trimmed().isEmpty()) throw voucher_refusal(texts::voucher_no_kind_ledger);
            // The sign picks the side, and the stored amount is turned positive: an addition of 90
            // is a debit of 90, a deduction of -50 a credit of 50.
            if (a.amount.rials() > 0)
                out.push_back(line(k->moein, k->taf, a.amount, money()));
            else
                out.push_back(line(k->moein, k->taf, money(), -a.amount));
        }
    }
    return out;
}

// This text becomes the explanation of each voucher line, so serial, invoice number, date and
// vendor can be read from the ledger without opening the invoice.
QString kharid_voucher_line_text(const kharid_invoice& inv) {
    const sales::sale_invoice& h = inv.header;
    return QStringLiteral("بابت فاکتور خريد به شماره سريال ") + QString::number(h.serial) +
           QStringLiteral(" به شماره فاکتور ") + h.factor.trimmed() + QStringLiteral(" به تاريخ ") + h.date.trimmed() +
           QStringLiteral(" به ") + h.person_name.trimmed();
}

QString kharid_voucher_usage_text(const documents::voucher_number& v, qint64 invoice_serial) {
    return QStringLiteral(" توليد سند حسابداري به شماره سند ") + QString::number(v.serial) +
           QStringLiteral(" و شماره پيگيري ") + QString::number(v.paygir) +
           QStringLiteral(" از فاکتور خريد به شماره سريال ") + QString::number(invoice_serial);
}

// Takes the lines from `kharid_voucher_lines` in any order and puts debits before credits, keeping
// the order within each side. Debit 1,000, credit 1,040, debit 90, credit 50 become 1,000, 90,
// 1,040, 50.
documents::voucher_request kharid_voucher_request(const kharid_invoice& inv,
                                                  const std::vector<documents::voucher_line_request>& lines,
                                                  const QString& user_name, qint64 user_serial) {
    documents::voucher_request r;
    const sales::sale_invoice& h = inv.header;
    r.company = h.company;
    r.attach = h.attach.trimmed();
    r.station = texts::voucher_station;
    r.no_sanad = 1;
    // A company without accounting settings has its codes written uncut.
    r.cut = documents::voucher_request::code_cut::stored_width_else_none;
    r.person_save = user_name;
    r.user_serial = user_serial;
    const QString explain = kharid_voucher_line_text(inv);
    auto take = [&](bool debits) {
        for (documents::voucher_line_request l : lines) {
            // A line counts for a side only when the other side is zero. Lines with both sides
            // zero match neither pass and are left out, which removes the zero shares and blank
            // rows made earlier.
            const bool debit = !l.debit.is_zero() && l.credit.is_zero();
            const bool credit = l.debit.is_zero() && !l.credit.is_zero();
            if (debits ? !debit : !credit) continue;
            l.explain = explain;
            l.kharid = h.serial;
            r.lines.push_back(l);
        }
    };
    take(true);
    take(false);
    // Copied out so that the callback holds the number itself and not a reference to the invoice,
    // which may be gone by the time the voucher has its number.
    const qint64 serial = h.serial;
    r.usage_text = [serial](const documents::voucher_number& v) { return kharid_voucher_usage_text(v, serial); };
    return r;
}

sales::slip_item_facts read_receipt_item_facts(db::connection& c, const kharid_invoice& inv,
                                               const masterdata::base_data::kharid_settings& settings,
                                               const kharid_facts& facts) {
    // The sales slip reads the same facts of its lines' items; which of them are goods the
    // invoice's item facts say already.
    QSet<QString> goods;
    // The set keeps an item once however many lines use it. An item absent from the facts is not
    // counted as goods.
    for (const kharid_line& l : inv.lines)
        if (const sales::item_facts* item = facts.item(l.part.trimmed()); item && item->khadamat == 0)
            goods.insert(l.part.trimmed());
    // Only `product` is carried over from the purchase settings; the other fields keep their
    // defaults.
    sales::sale_setup setup;
    setup.product = settings.product;
    return sales::read_slip_item_facts(c, inv.header.company, std::move(goods), setup);
}

QString kharid_receipt_usage_text(qint64 receipt, qint64 invoice_serial) {
    return QStringLiteral(" رسيد انبار به شماره ") + QString::number(receipt) +
           QStringLiteral(" از فاکتور خريد به شماره سريال ") + QString::number(invoice_serial);
}

QString kharid_receipt_stock_usage_text(qint64 receipt, qint64 invoice_serial) {
    return QStringLiteral(" ازخريد صدور رسيد انبار به شماره ") + QString::number(receipt) +
           QStringLiteral(" از فاکتور خريد به شماره سريال ") + QString::number(invoice_serial);
}

// Joins two views of one invoice: the written one gives the base, and the screen overrides the
// transport fields and line dates. It relies on the written lines being the screen's lines with an
// item, in the same order.
kharid_invoice kharid_receipt_source(const kharid_invoice& written, const kharid_invoice& screen) {
    kharid_invoice r = written;
    sales::sale_invoice& h = r.header;
    const sales::sale_invoice& typed = screen.header;
    h.attach = typed.attach;
    h.num_distribute = typed.num_distribute;
    h.name_driver = typed.name_driver;
    h.num_gomrok = typed.num_gomrok;
    h.car_driver = typed.car_driver;
    // The written invoice keeps the lines with an item, in the screen's order.
    std::size_t k = 0;
    for (const kharid_line& l : screen.lines) {
        if (l.part.trimmed().isEmpty()) continue;
        if (k < r.lines.size()) {
            r.lines[k].expire_date = l.expire_date;
            r.lines[k].tolid_date = l.tolid_date;
        }
        ++k;
    }
    return r;
}

// Builds the receipt from the goods lines only; service lines are passed over. The invoice serial
// goes into `kharid_zavlin`, which ties the slip to its purchase.
documents::slip_request kharid_receipt_request(const kharid_invoice& w, const std::vector<QString>& khadamat,
                                               const sales::slip_item_facts& facts, qint64 barg,
                                               const QString& user_name, qint64 user_serial) {
    const sales::sale_invoice& h = w.header;
    documents::slip_request r;
    r.company = h.company;
    r.kind = documents::slip_kind::receipt;
    r.date = h.date;
    r.attach = h.attach;
    r.person = h.person;
    r.stock = h.stock;
    r.in_out = h.in_out.trimmed();
    r.station = QStringLiteral("");
    r.person_save = user_name;
    r.user_serial = user_serial;
    r.kharid_zavlin = h.serial;
    r.no_kharid_zavlin = 0;
    r.masraf = 2;
    if (barg < 1 || barg > 3) r.barg = 1;
    r.num_barnameh = h.num_barnameh.trimmed();
    r.num_distribute = h.num_distribute;
    r.name_driver = h.name_driver;
    r.num_gomrok = h.num_gomrok;
    r.date_distribute = h.date_distribute;
    r.car_driver = h.car_driver;

    qint64 goods = 0;
    std::size_t with_item = 0;
    for (const kharid_line& l : w.lines) {
        if (l.part.trimmed().isEmpty()) continue;
        // The flags are indexed by lines with an item, so the counter has to move before a service
        // is skipped, or later lines would read the wrong flag. A line beyond the end of the flags
        // is treated as a service and left out.
        const bool service = with_item >= khadamat.size() || khadamat[with_item] != QLatin1String("0");
        ++with_item;
        if (service) continue;
        documents::slip_line_request base;
        // Numbered from 0 over the goods lines alone: goods, service, goods give 0 and 1.
        // Components of one item are copies of `base` and so share its number.
        base.radif = goods++;
        // The two blanks run in opposite directions: a centre of "0" becomes empty, while an empty
        // project becomes "0".
        base.center = l.center.trimmed() == QLatin1String("0") ? QString() : l.center.trimmed();
        base.projeh = l.projeh.trimmed().isEmpty() ? QStringLiteral("0") : l.projeh.trimmed();
        base.request_number = l.request_number;
        base.expire_date = l.expire_date;
        base.tolid_date = l.tolid_date;
        base.lot_number = l.lot_number.trimmed();
        base.dollar = *core::money::from_db(l.dollar.to_db(), core::rounding::half_away);
        // Tested on the rounded currency amount, so one that rounds to zero also loses its
        // currency name.
        base.no_dollar = base.dollar.is_zero() ? QString() : l.no_dollar;
        base.fee = rounded(l.fee, 2);
        // The item's purchase prices are whole rials.
        base.purchase_price = *money::from_db(base.fee.to_db(), core::rounding::half_away);
        base.amount = l.amount;
        base.description = l.description.trimmed();
        base.gharar = l.gharar.trimmed();
        base.no_dabir = l.no_dabir.trimmed();
        base.dish = l.dish.trimmed();
        base.dish_serial = l.dish_serial.trimmed();
        base.dabir = l.dabir;
        const core::quantity q = rounded(l.quantity, 2);
        auto add = [&](const QString& part, core::quantity quantity) {
            documents::slip_line_request x = base;
            x.part = part;
            x.quantity = quantity;
            r.lines.push_back(x);
        };
        const QString part = l.part.trimmed();
        // The default iterator is only a placeholder and is not compared, because the next test
        // looks at `first_level` first.
        const auto bill = facts.first_level ? facts.first_level->find(part) : sales::bills::const_iterator();
        if (facts.first_level && bill != facts.first_level->end()) {
            // An item with a bill is replaced by its components, and a component with its own bill
            // by that bill's parts; nothing deeper is opened. For 3 units of an item holding 2 of
            // a component that itself holds 4 of a part, the slip gets 2 × 4 × 3 = 24 of the part
            // and no line for the component. `second_level` must be set whenever `first_level` is,
            // as it is used without a test.
            for (const sales::bill_row& comp : *bill) {
                const auto sub = facts.second_level->find(comp.part);
                if (sub != facts.second_level->end()) {
                    for (const sales::bill_row& s : *sub) add(s.part, sales::product_of({s.quantity, comp.quantity, q}));
                } else {
                    add(comp.part, sales::product_of({comp.quantity, q}));
                }
            }
        } else {
            add(part, q);
        }
    }
    for (const sales::sale_invoice_serial& s : h.serials) {
        documents::slip_serial_request x;
        x.serial_in = s.serial_in;
        x.serial_out = s.serial_out;
        x.date1 = s.date1;
        x.date2 = s.date2;
        x.attach = s.attach;
        x.part = s.part;
        x.radif = s.radif;
        // The slip's number is one above the invoice's: `radif_sale` 0 becomes 1.
        x.radif_sanad = s.radif_sale + 1;
        r.serials.push_back(x);
    }
    // Held by value for the same reason as in the voucher request: the callback runs later, when
    // the slip has its number.
    const qint64 serial = h.serial;
    r.usage_text = [serial](const documents::slip_number& s) {
        return kharid_receipt_stock_usage_text(s.serial, serial);
    };
    return r;
}

}  // namespace purchase
