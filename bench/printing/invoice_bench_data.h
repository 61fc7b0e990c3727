/*
 * Turns a generated trade invoice into the print's input, copying the header, converting each line
 * to the core number types and adding the tax to the totals.
 */
#pragma once

// The invoices the printing benchmarks print: a generated trade invoice as the print takes it,
// each line named after its item.

#include "printing/invoice_print_data.h"
#include "trade_data.h"

namespace bench {

inline printing::invoice_print_data print_data(const bench::trade_invoice& t, int number, int vat_percent) {
    printing::invoice_print_data d;
    sales::sale_invoice& inv = d.invoice;
    inv.company = 1;
    inv.serial = number;
    inv.factor = QString::number(number);
    inv.date = t.date;
    inv.person = t.person;
    inv.stock = t.stock;
    inv.center = t.center;
    qint64 tax = 0;
    for (const bench::trade_line& l : t.lines) {
        sales::sale_invoice_line x;
        // Taken before the line is appended, so numbering starts at 1.
        x.radif = qint64(inv.lines.size()) + 1;
        x.part = l.part;
        x.part_name = QStringLiteral("كالاي ") + l.part;
        // Units are millionths: a quantity of 3 becomes 3,000,000.
        x.quantity = core::quantity::from_units(l.quantity * 1000000);
        x.fee = core::quantity::from_units(l.fee * 1000000);
        x.amount = core::money::from_rials(l.amount);
        x.takhfif = core::money::from_rials(l.takhfif);
        // Tax is charged after takhfif: 1,000,000 less 50,000 at 10 percent gives 95,000.
        x.sum_arzesh = core::money::from_rials((l.amount - l.takhfif) * vat_percent / 100);
        // Adds the line's stored tax, so the final sum agrees with the printed lines.
        tax += x.sum_arzesh.rials();
        inv.lines.push_back(x);
    }
    d.sum_amount = core::money::from_rials(t.sum_amount());
    d.sum_takhfif = core::money::from_rials(t.sum_takhfif());
    d.sum_final = core::money::from_rials(t.sum_amount() - t.sum_takhfif() + tax);
    return d;
}

}  // namespace bench
