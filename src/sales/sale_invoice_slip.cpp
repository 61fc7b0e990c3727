/*
 * Builds the request for a stock issue slip from a sales invoice. Facts about the items come
 * first: which are held in stock, and their bills of materials down to a second level. They are
 * read either directly or through item reads that the caller runs itself and then hands over as
 * rows. The request is then built from the invoice and those facts without touching the database:
 * a stock item with no bill issues itself, and one with a bill issues its parts.
 */
#include "sales/sale_invoice_slip.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <initializer_list>

#include "documents/audit_number.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_settings.h"

namespace sales {

// Multiplies the raw units exactly and rounds to hundredths at the end, because rounding after
// each factor drifts: 0.5 x 0.01 x 3 is 0.015 and gives 0.02, while rounding 0.005 to 0.01 first
// would give 0.03. At least one factor is needed, or d / 100 would be zero. A result that cannot
// be represented throws amount_overflow.
core::quantity product_of(std::initializer_list<core::quantity> factors) {
    __int128 n = 1;
    __int128 d = 1;
    for (const core::quantity& q : factors) {
        n *= q.units();
        d *= core::quantity::one;
    }
    // n / d is the product; in hundredths it is n / (d / 100), rounded once.
    qint64 hundredths = 0;
    if (!core::detail::divide_rounded(n, d / 100, core::rounding::half_away, hundredths))
        throw core::amount_overflow();
    return core::quantity::from_units(hundredths * (core::quantity::one / 100));
}

namespace {


// The read of the bills of materials of items, each in `radif` order; an item without one is absent.
item_code_read bills_read(int company, bills& out) {
    // The statement stays open after "IN (" so the item codes can go between it and the ordering.
    // The row callback holds `out` by reference, so `out` must outlive the read. A product enters
    // the map only with its first row, so a bill found there has at least one part.
    return {QStringLiteral("SELECT product, part, quantity FROM stock_product WHERE company = ? AND product IN ("),
            QStringLiteral(" ORDER BY product, radif"),
            {company},
            [&out](const db::row_set& r, int i) {
                out[r.value_at(i, 0).toString()].push_back(
                    {r.value_at(i, 1).toString().trimmed(),
                     core::quantity::from_db(r.value_at(i, 2)).value_or(core::quantity())});
            }};
}

bills bills_of(db::connection& c, int company, const QStringList& products) {
    bills out;
    for_item_codes_together(c, {bills_read(company, out)}, products);
    return out;
}

// The read of the items held in stock: their item-master mark `khadamat` is 0. An item that is
// not in the item master issues nothing.
item_code_read stock_items_read(int company, QSet<QString>& out) {
    return {QStringLiteral("SELECT number, khadamat FROM stock_part WHERE company = ? AND number IN ("),
            QString(),
            {company},
            [&out](const db::row_set& r, int i) {
                // Only the mark 0 counts; an empty mark leaves the item out, just like an item
                // with no row.
                if (r.value_at(i, 1).toString().trimmed() == QLatin1String("0"))
                    out.insert(r.value_at(i, 0).toString().trimmed());
            }};
}

QSet<QString> stock_items(db::connection& c, int company, const QStringList& items) {
    QSet<QString> out;
    for_item_codes_together(c, {stock_items_read(company, out)}, items);
    return out;
}

// The second level of bills, the parts of the first level's products.
void read_second_level(db::connection& c, int company, slip_item_facts& f, bills first_level) {
    // The part codes must be collected before first_level is moved away below. Both levels end up
    // behind shared pointers to const, so copies of the facts share the same bills.
    QStringList parts;
    for (const auto& rows : first_level)
        for (const bill_row& m : rows) parts << m.part;
    f.second_level = std::make_shared<const bills>(bills_of(c, company, parts));
    f.first_level = std::make_shared<const bills>(std::move(first_level));
}

QString usage_text(qint64 slip, qint64 invoice, const QString& factor) {
    return QStringLiteral(" توليد حواله انباربه شماره ") + documents::audit_number(slip) +
           QStringLiteral(" از فاكتور فروش به شماره سريال ") + documents::audit_number(invoice) +
           QStringLiteral(" و شماره فاکتور ") + factor;
}

// A line without a centre or project carries the code "0" on the slip instead of an empty text.
QString or_zero(const QString& code) {
    const QString t = code.trimmed();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

}  // namespace

slip_item_facts read_slip_item_facts(db::connection& c, const sale_invoice& inv, const sale_setup& setup) {
    // The items' marks and bills of materials, and the bills of their parts, in three reads.
    QStringList items;
    for (const sale_invoice_line& l : inv.lines)
        if (!l.part.trimmed().isEmpty()) items << l.part.trimmed();
    return read_slip_item_facts(c, inv.company, stock_items(c, inv.company, items), setup);
}

// With setup.product equal to 1 no bill is read and both bill pointers stay null, which makes each
// stock item issue itself. Otherwise bills are asked only for items in stock, and the set has
// already removed items repeated on several invoice lines.
slip_item_facts read_slip_item_facts(db::connection& c, int company, QSet<QString> in_stock, const sale_setup& setup) {
    slip_item_facts f;
    f.in_stock = std::move(in_stock);
    if (setup.product != 1)
        read_second_level(c, company, f, bills_of(c, company, QStringList(f.in_stock.begin(), f.in_stock.end())));
    return f;
}

// The returned reads write into `into` by reference, so it must stay in place until they have run;
// its rows then go to slip_item_facts_from.
std::vector<item_code_read> slip_item_reads(int company, const sale_setup& setup, slip_item_rows& into) {
    std::vector<item_code_read> reads{stock_items_read(company, into.in_stock)};
    if (setup.product != 1) reads.push_back(bills_read(company, into.first_level));
    return reads;
}

// For a caller that obtains the stock marks another way. in_stock must still be filled before
// slip_item_facts_from, which drops the bills of items not in it.
std::vector<item_code_read> slip_bill_reads(int company, const sale_setup& setup, slip_item_rows& into) {
    if (setup.product == 1) return {};
    return {bills_read(company, into.first_level)};
}

slip_item_facts slip_item_facts_from(db::connection& c, int company, slip_item_rows rows, const sale_setup& setup) {
    slip_item_facts f;
    f.in_stock = std::move(rows.in_stock);
    if (setup.product != 1) {
        // The bills were read for every item; those of the items held in stock are kept.
        bills first_level;
        // Filtering before the second read keeps the parts of items that issue nothing out of that
        // query.
        for (auto it = rows.first_level.cbegin(); it != rows.first_level.cend(); ++it)
            if (f.in_stock.contains(it.key().trimmed())) first_level.insert(it.key(), it.value());
        read_second_level(c, company, f, std::move(first_level));
    }
    return f;
}

documents::slip_request sale_slip_request(db::connection& c, const sale_invoice& inv, const sale_setup& setup,
                                          const QString& user_name, qint64 user_serial) {
    return sale_slip_request(inv, user_name, user_serial, read_slip_item_facts(c, inv, setup));
}

documents::slip_request sale_slip_request(const sale_invoice& inv, const QString& user_name, qint64 user_serial,
                                          const slip_item_facts& facts) {
    documents::slip_request r;
    r.company = inv.company;
    r.kind = documents::slip_kind::issue;
    r.date = inv.date;
    r.attach = inv.attach;
    r.person = inv.person;
    r.stock = inv.stock;
    r.in_out = inv.in_out;
    r.station = QStringLiteral("");
    r.person_save = user_name;
    r.user_serial = user_serial;
    r.kharid_zavlin = inv.serial;
    r.no_kharid_zavlin = 0;
    r.masraf = 2;
    r.num_barnameh = inv.num_barnameh.trimmed();
    r.num_distribute = inv.num_distribute.trimmed();
    r.name_driver = inv.name_driver.trimmed();
    r.num_gomrok = inv.num_gomrok.trimmed();
    r.date_distribute = inv.date_distribute;
    r.car_driver = inv.car_driver.trimmed();

    const QSet<QString>& in_stock = facts.in_stock;
    // Null bill pointers are treated as empty maps, so the lookups below need no separate case. It
    // is static because the references to it must last through the loop.
    static const bills none;
    const bills& first_level = facts.first_level ? *facts.first_level : none;
    const bills& second_level = facts.second_level ? *facts.second_level : none;

    qint64 stock_line = 0;
    for (const sale_invoice_line& l : inv.lines) {
        const QString item = l.part.trimmed();
        if (item.isEmpty() || !in_stock.contains(item)) continue;

        // Holds what all slip lines of this invoice line share; issue() copies it and sets part
        // and quantity. The sale price is per unit of the sold item, even on its parts: amount
        // 1000 with discounts of 100 and 100 over quantity 4 gives 200. A zero quantity gives a
        // default price instead of a division by zero.
        documents::slip_line_request base;
        // Only lines that issue something take a number, and all parts of one item share it: a
        // stock item, a service and an item with two parts give 0, 1 and 1.
        base.radif = stock_line++;
        base.center = or_zero(l.center);
        base.projeh = or_zero(l.projeh);
        base.expire_date = l.expire_date;
        base.tolid_date = l.tolid_date;
        base.lot_number = l.lot_number.trimmed();
        // The currency amount as a whole number, halves away from zero.
        qint64 dollar = 0;
        if (!core::detail::divide_rounded(l.dollar.units(), core::quantity::one, core::rounding::half_away, dollar))
            throw core::amount_overflow();
        base.dollar = core::money::from_rials(dollar);
        // The currency kind and rate follow the line's own currency amount, before it is rounded.
        base.no_dollar = l.dollar.is_zero() ? QStringLiteral("") : l.no_dollar;
        // A currency amount of 0.4 is stored as 0 above but still keeps its kind and rate.
        base.dollar_convert = l.dollar.is_zero() ? 0 : l.dollar_convert;
        base.description = l.description.trimmed();
        base.dish = l.dish.trimmed();
        base.dish_serial = l.dish_serial.trimmed();
        base.gharar = l.gharar.trimmed();
        // The line's unit price after its discounts, which every item it issues records.
        base.sale_price = l.quantity.is_zero()
                              ? core::money()
                              : (l.amount - l.takhfif - l.takhfif_s)
                                    .divided_by(l.quantity, core::rounding::half_even)
                                    .value_or(core::money());
        // With a single factor this only rounds the sold quantity to hundredths, so direct issues
        // and explosions start from the same figure.
        const core::quantity q = product_of({l.quantity});

        auto issue = [&](const QString& part, core::quantity quantity, bool keep_gharar) {
            documents::slip_line_request s = base;
            s.part = part;
            s.quantity = quantity;
            if (!keep_gharar) s.gharar = QStringLiteral("");
            r.lines.push_back(std::move(s));
        };
        const auto bill = first_level.constFind(item);
        if (bill == first_level.cend()) {
            issue(item, q, true);
            continue;
        }
        // The parts instead of the item, and a part that has a bill of its own as its parts;
        // the explosion stops at the second level.
        for (const bill_row& m : *bill) {
            // A part with its own bill is replaced by that bill's rows and gets no line itself.
            // Selling 2 of an item that needs 3 of a part, each made of 0.25 of another, issues
            // 0.25 x 3 x 2 = 1.5 of the last one. These second-level lines lose `gharar`, which
            // direct issues and first-level parts keep.
            const auto sub = second_level.constFind(m.part);
            if (sub == second_level.cend()) {
                issue(m.part, product_of({m.quantity, q}), true);
                continue;
            }
            for (const bill_row& s : *sub) issue(s.part, product_of({s.quantity, m.quantity, q}), false);
        }
    }
    // With nothing to issue, the request goes back without serials and without usage_text being
    // set, so callers should look at `lines` first.
    if (r.lines.empty()) return r;

    for (const sale_invoice_serial& s : inv.serials) {
        documents::slip_serial_request u;
        u.serial_in = s.serial_in;
        u.serial_out = s.serial_out;
        u.date1 = s.date1;
        u.date2 = s.date2;
        u.attach = s.attach;
        u.part = s.part;
        u.radif = s.radif;
        u.radif_sanad = s.radif_sale + 1;
        r.serials.push_back(u);
    }
    // The slip number is known only when this is called, possibly after the invoice is gone, so
    // the serial and factor number are captured as copies.
    r.usage_text = [serial = inv.serial, factor = inv.factor](const documents::slip_number& n) {
        return usage_text(n.serial, serial, factor);
    };
    return r;
}

// Gives the same sentence as the request's usage_text, for a caller that already has the slip
// number and the invoice.
QString sale_slip_usage_text(const documents::slip_number& slip, const sale_invoice& inv) {
    return usage_text(slip.serial, inv.serial, inv.factor);
}

}  // namespace sales
