#pragma once

#include <QString>
#include <algorithm>
#include <vector>

#include "platform/core/money.h"
#include "sales/sale_invoice_record.h"
#include "sales/sale_proforma_store.h"

// What the printed invoice layouts read of the invoice being printed: the invoice as the invoice
// screen holds it (header, lines in grid order with each line's share of the invoice's discount
// deductions `sample1` and its stored tax `sum_arzesh`, the additions and deductions with their
// list entry's marks) and the three totals the screen shows. An invoice being edited prints with
// what the screen shows.
namespace printing {

struct invoice_print_data {
    sales::sale_invoice invoice;
    core::money sum_amount;   // the screen's gross total (`sum_amount`)
    core::money sum_takhfif;  // the screen's discount total (`sum_takhfif`)
    core::money sum_final;    // the screen's payable total (`sum_final`)
    core::money sum_sayer;    // the screen's total of the additions and deductions (`sum_sayer`)
    // Pro-formas only: the terms of sale and the customer request the pro-forma came from.
    sales::sale_proforma_terms terms;
    qint64 request = 0;
    // Pro-formas only: the number box `mserial` as the screen shows it, trimmed ("0" for a
    // pro-forma not saved yet).
    QString serial_text;
    // The pro-forma's printed number: that text, or the serial when none was read.
    QString proforma_number() const {
        if (!serial_text.isEmpty()) return serial_text;
        return invoice.serial == 0 ? QString() : QString::number(invoice.serial);
    }
    // Positions (from 1) of the additions whose amount cell the screen shows empty; an amount of
    // 0 is shown as "0" and is not among them.
    std::vector<int> blank_additions;
    // Whether the addition at a position (from 1) fills its slot: its amount cell holds a number.
    bool addition_listed(int position) const {
        return std::find(blank_additions.begin(), blank_additions.end(), position) == blank_additions.end();
    }
    // Rows of the screen's lines grid; the layouts' line tests and continuation pages count them.
    int line_rows() const { return int(invoice.lines.size()); }
};

}  // namespace printing
