#pragma once

// A generated invoice as the sales record the screen hands to the invoice store: header codes
// with the names shown beside them, and the lines with their amounts. Totals are left to the
// invoice rules. Header only: a benchmark that includes it links sales_core.

#include "sales/sale_invoice_record.h"
#include "trade_data.h"

namespace bench {

inline sales::sale_invoice to_sale_invoice(const trade_catalogue& cat, const trade_invoice& t,
                                           const QString& user_name = QStringLiteral("محک")) {
    sales::sale_invoice inv;
    inv.company = cat.company;
    inv.date = t.date;
    inv.person = t.person;
    const qint64 person_index = t.person.toLongLong() - 1;  // persons are numbered 1, 2, ...
    if (person_index >= 0 && person_index < qint64(cat.persons.size())) {
        const trade_person& p = cat.persons[size_t(person_index)];
        inv.person_name = p.family + QLatin1Char(' ') + p.name;
    }
    inv.no_person = 1;
    inv.stock = t.stock;
    inv.stock_name = QStringLiteral("انبار %1").arg(t.stock.toInt());
    inv.center = t.center;
    inv.center_name = QStringLiteral("مركز فروش %1").arg(t.center.toInt() - 100);
    inv.in_out = QStringLiteral("فروش");
    inv.person_save = user_name;
    qint64 radif = 1;
    for (const trade_line& l : t.lines) {
        sales::sale_invoice_line line;
        line.radif = radif++;
        line.part = l.part;
        const qint64 item_index = l.part.toLongLong() - 1;  // items are numbered 000001, 000002, ...
        if (item_index >= 0 && item_index < qint64(cat.items.size()))
            line.part_name = cat.items[size_t(item_index)].name;
        line.quantity = record_quantity::from_units(l.quantity * record_quantity::one);
        line.fee = record_quantity::from_units(l.fee * record_quantity::one);
        line.amount = record_money::from_rials(l.amount);
        line.takhfif = record_money::from_rials(l.takhfif);
        line.center = t.center;
        inv.lines.push_back(std::move(line));
    }
    return inv;
}

}  // namespace bench
