#pragma once

// A generated invoice as the purchase record the purchase invoice screen hands to its store: the
// vendor, warehouse and nature with the names shown beside them, the vendor's invoice number,
// and the lines with their amounts. Totals are left to the purchase rules. Header only: a
// benchmark that includes it links purchase_core.

#include "purchase/kharid_invoice_record.h"
#include "trade_data.h"

namespace bench {

inline purchase::kharid_invoice to_kharid_invoice(const trade_catalogue& cat, const trade_invoice& t, qint64 index,
                                                   const QString& user_name = QStringLiteral("محک")) {
    purchase::kharid_invoice inv;
    sales::sale_invoice& h = inv.header;
    h.company = cat.company;
    h.factor = QStringLiteral("P-%1").arg(index + 1);
    h.date = t.date;
    h.person = t.person;
    const qint64 person_index = t.person.toLongLong() - 1;  // persons are numbered 1, 2, ...
    if (person_index >= 0 && person_index < qint64(cat.persons.size())) {
        const trade_person& p = cat.persons[size_t(person_index)];
        h.person_name = p.family + QLatin1Char(' ') + p.name;
    }
    h.no_person = 1;
    h.stock = t.stock;
    h.stock_name = QStringLiteral("انبار %1").arg(t.stock.toInt());
    h.in_out = QStringLiteral("خريد");
    h.person_save = user_name;
    qint64 radif = 1;
    for (const trade_line& l : t.lines) {
        purchase::kharid_line line;
        line.radif = radif++;
        line.part = l.part;
        const qint64 item_index = l.part.toLongLong() - 1;  // items are numbered 000001, 000002, ...
        if (item_index >= 0 && item_index < qint64(cat.items.size())) line.part_name = cat.items[size_t(item_index)].name;
        line.quantity = record_quantity::from_units(l.quantity * record_quantity::one);
        line.fee = record_quantity::from_units(l.fee * record_quantity::one);
        line.amount = record_money::from_rials(l.amount);
        inv.lines.push_back(std::move(line));
    }
    return inv;
}

}  // namespace bench
