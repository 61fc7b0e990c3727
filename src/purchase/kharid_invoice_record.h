#pragma once

// The purchase invoice as plain data. It lives in the trade-document tables it shares with the
// sales side (`sale_book`, `sale_book_radif`, `sale_book_serial`, `sale_sanad_add_menus`) under
// kind 2, so its header and its additions are the sales record's (sales/sale_invoice_record.h);
// its lines differ (a purchase request per line, the unit serials held as the lines grid holds
// them) and are its own.

#include <QString>
#include <optional>
#include <QtGlobal>
#include <vector>

#include "library/field_types.h"
#include "sales/sale_invoice_record.h"
#include "sales/sale_invoice_serials.h"

namespace purchase {

// The document kind of a purchase invoice in the trade-document tables (`no_sanad`).
inline constexpr int kharid_invoice_kind = 2;

using sales::empty_date;

// One line of the invoice (`sale_book_radif`), in the lines grid's terms.
struct kharid_line {
    qint64 radif = 0;   // position in the lines grid counting from 1; blank rows keep their number
    QString part;       // item code
    QString part_name;  // shown, not stored
    record_quantity quantity;
    record_quantity carton;  // cartons or weight
    record_quantity fee;     // unit price
    record_money amount;
    // The amount cell's value before it was rounded to `amount`, when the line was read from the
    // screen: the line's levy and tax are worked out from it.
    std::optional<record_quantity> amount_typed;
    qint64 request_number = 0;  // the purchase request the line comes from
    QString center, projeh;
    QString expire_date = empty_date();
    QString tolid_date = empty_date();
    QString lot_number;
    record_quantity dollar;  // foreign-currency amount
    QString no_dollar;       // currency kind
    qint64 dollar_convert = 0;
    QString gharar;  // contract number
    qint64 dabir = 0;
    QString no_dabir;  // letter kind: "وارده", "صادره", "داخلي"
    QString dish, dish_serial;
    QString description;
    record_money takhfif;  // discount of the line

    // Worked out when the invoice is saved: the line's levy and tax.
    record_money sum_arzesh, sum_arzesh1, sum_arzesh2;

    // Hidden work cells of the lines grid.
    QString dish_serial_first;    // attribute serial as loaded
    sales::serial_lists serials;  // the unit serials of the line, one ";"-separated entry per unit
    // Tax class written by the totals: 1 the invoice's rate, 0 exempt, below 0 the item's own
    // rate negated.
    record_rate sample2;
};

// One purchase invoice (`sale_book`, kind 2), identified by (company, no_sanad, serial). `header`
// holds the header columns and the applied additions and deductions; its own `lines` and
// `serials` are not used (the lines are `lines`, the unit serials their `serials` lists).
struct kharid_invoice {
    sales::sale_invoice header;
    std::vector<kharid_line> lines;
};

}  // namespace purchase
