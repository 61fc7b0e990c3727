#pragma once

// The sales invoice as plain data: the header row of `sale_book`, its lines (`sale_book_radif`),
// the serial numbers of sold units (`sale_book_serial`) and the additions and deductions applied
// to it (`sale_sanad_add_menus`). Field names are the tables' column names; the few values the
// screen keeps beside them (names shown next to codes, the lines' hidden work columns, the
// additions list's own columns) are marked as such. Amounts are whole rials; quantities, unit
// prices and currency amounts are fixed-point decimals; nothing passes through binary floating
// point. The rules, the store and the screen all work on this one shape.

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "library/field_types.h"

namespace sales {

// The document kind of a sales invoice in the trade-document tables (`no_sanad`).
inline constexpr int sale_invoice_kind = 1;

// The stored text of an empty date.
inline const QString& empty_date() {
    static const QString e = QStringLiteral("    /  /  ");
    return e;
}

// One line of the invoice (`sale_book_radif`), in the lines grid's terms.
struct sale_invoice_line {
    qint64 radif = 0;  // position in the lines grid counting from 1; blank rows keep their number
    QString part;      // item code
    QString part_name;  // shown, not stored: the item's name
    record_quantity quantity;
    record_quantity carton;  // weight or cartons (3 decimals stored)
    record_quantity fee;     // unit price; a decimal with up to 2 places as stored
    record_money amount;     // line amount as the grid holds it
    record_money takhfif_s;  // company discount of the line
    record_money takhfif;    // discount of the line
    QString center, projeh;
    QString expire_date = empty_date();
    QString tolid_date = empty_date();
    QString lot_number;
    record_quantity dollar;  // foreign-currency amount (2 decimals stored)
    QString no_dollar;       // currency kind
    qint64 dollar_convert = 0;  // exchange rate
    QString gharar;             // contract number
    qint64 dabir = 0;           // row of the correspondence register
    QString no_dabir;           // letter kind
    QString dish, dish_serial;  // container kind and serial
    QString description;
    qint64 amtiyaz = 0;  // points of the line

    // Worked out when the invoice is saved (also kept after loading).
    record_money sum_takhfif_row;  // takhfif + takhfif_s
    record_money sum_mandeh;       // amount - takhfif - takhfif_s
    record_money sum_arzesh;       // value-added tax of the line: levy plus tax
    record_money sum_arzesh1;      // levy, at the rate zarib24
    record_money sum_arzesh2;      // tax, at the rate zarib36
    record_money sum_sayer_row;    // the line's share of the additions that are not tax
    record_rate code_arzesh;       // tax rate of the line

    // Hidden work columns of the lines grid.
    record_quantity quantity_first;  // quantity as loaded
    QString dish_serial_first;       // container serial as loaded
    QString part_first;              // item as loaded
    record_money sample1;  // the line's share of the invoice's discount-type deductions
    // Tax marker: 1 company rate, 0 not taxed, below 0 the item's own rate negated (a rate, since
    // an item's own rate may have decimals, e.g. -1.5).
    record_rate sample2;
};

// One sold unit of a line (`sale_book_serial`).
struct sale_invoice_serial {
    qint64 radif_sale = 0;  // position of the line in the lines grid counting from 0
    qint64 radif = 0;       // number of the unit within its line counting from 1
    QString part;
    QString serial_in, serial_out;
    QString date1 = empty_date();  // warranty start
    QString date2 = empty_date();  // warranty end
    QString attach;
    qint64 quantity = 0;
};

// One row of the additions grid: an entry of the company's list of additions and deductions
// (`sale_add_menus`) with the amount applied to this invoice (`sale_sanad_add_menus`).
struct sale_invoice_addition {
    QString serial;       // code of the entry in the company's list
    QString name;         // shown, not stored in the invoice
    record_money amount;  // signed amount applied to this invoice; 0 applies nothing
    // The amount to six decimals where a screen keeps a percentage share unrounded until it is
    // stored (the received pro-forma); `amount` then holds it rounded half to even. Empty for
    // every amount that is whole from the start.
    std::optional<record_quantity> exact{};
    qint64 tik = 0;

    // The list entry's own columns, read with the list.
    record_rate percent_add{};  // percentage
    record_money num_add{};     // fixed amount
    qint64 no_add = 0;         // addition or deduction
    qint64 arzesh = 0;         // 1 = value-added-tax row
    qint64 mabna = 0;          // base of the percentage
    qint64 mabna_takhfif = 0;  // whether the base is taken after discounts
    qint64 takhfif = 0;        // 1 = a discount-type deduction
};

// One sales invoice (`sale_book`, kind 1), identified by (company, no_sanad, serial).
struct sale_invoice {
    int company = 0;
    qint64 serial = 0;  // 0 for an invoice not stored yet
    QString factor;     // printed number
    QString date = empty_date();
    QString attach;  // remarks

    // Parties; the names are shown beside the codes and decide whether a code is written.
    QString person, person_name;
    qint64 no_person = 0;  // 1 natural, 2 legal person
    QString person_sale, person_sale_name;
    qint64 no_person_sale = 0;
    QString person_sale2, person_sale2_name;
    QString person_sale3, person_sale3_name;
    QString person_sale4, person_sale4_name;
    QString stock, stock_name;
    QString center, center_name;
    QString moein;  // ledger account chosen for the invoice
    QString taf;

    // Delivery and customs.
    QString name_driver, car_driver, num_distribute;
    QString date_distribute = empty_date();
    QString date_pool = empty_date();  // settlement date
    QString num_gomrok, num_barnameh;
    QString station;  // kept value

    // Marks.
    bool batel = false;  // cancelled
    bool rasmi = false;  // official invoice
    bool control_red = false, control_green = false;
    qint64 final = 0;  // 1 finalised
    qint64 final_final = 0;
    qint64 sale_atabar = 0, by_pass = 0;

    // Linked documents.
    qint64 sanad_stock = 0;  // stock issue slip; 0 none
    qint64 hasab = 0;        // tracking number of the accounting voucher; 0 not posted
    qint64 hasab_return = 0;

    QString person_save;  // user who saved
    QString person_ok;
    QString in_out;    // invoice type: the nature of its stock issue
    QString tasviyeh;  // settlement method
    record_money pish_par;  // cash part of the settlement

    // Credit.
    QString person_atabar, person_sale_atabar;  // kept when not blank
    qint64 tayid = 0;                           // kept value

    // Totals (worked out by the rules; stored as whole rials).
    record_money sum_amount;    // total of the lines' amounts
    record_money sum_amount_f;  // amount payable
    record_money sum_takhfif, sum_takhfif_s;
    record_money sum_sayer;    // additions and deductions that are not tax
    record_money sum_arzesh;   // value-added tax
    record_money sum_arzesh1;  // levy part
    record_money sum_arzesh2;  // tax part
    record_money amount_arzesh, amount_arzesh1, amount_arzesh2;
    record_money takhfif_arzesh, takhfif_arzesh1, takhfif_arzesh2;

    // Kept values of other subsystems, written back unchanged.
    qint64 pos = 0, nasab = 0;
    record_money car, bimeh, maliat, pish, menus;
    qint64 hasab_menus = 0;
    qint64 car_sign = 0, bimeh_sign = 0, maliat_sign = 0, pish_sign = 0, menus_sign = 0;

    // Taxpayer-system fields.
    QString inp, inty, ins, taxid, shoab, tax_gharar;

    std::vector<sale_invoice_line> lines;
    std::vector<sale_invoice_serial> serials;
    std::vector<sale_invoice_addition> additions;
};

}  // namespace sales
