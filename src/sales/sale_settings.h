#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace db {
class connection;
class row_set;
}

namespace sales {

// The company's sales settings row, the columns the invoice screen, its rules and its store
// read. Field names are the column names; the initial values are the table's defaults, which a
// company without a row works with.
struct sale_setup {
    // Lines grid: columns shown (0 hidden) and locked.
    qint64 takhfif_s = 0;          // company discounts in use
    qint64 fee_edit_sale = 0;      // 1: price and amount may not be edited
    qint64 takhfif_edit_sale = 0;  // 1: the company discount may not be edited
    qint64 fee_edit_request = 0;      // the same two locks on the customer requests' lines
    qint64 takhfif_edit_request = 0;
    qint64 fee_edit_pish = 0;  // the same two locks on the pro-formas' lines
    qint64 takhfif_edit_pish = 0;
    qint64 dish = 0;
    qint64 dish_serial = 0;
    qint64 expire_date = 0;
    qint64 gharar = 0;
    qint64 center = 0;
    qint64 projeh = 0;
    qint64 dollar = 0;
    qint64 sale_information = 0;  // item lists: 0 no prices, 1 purchase and sale prices, 2 sale prices
    QString no_fee;

    // Captions of the supplementary fields, the agents and the two control marks.
    QString takmil1, takmil2, takmil3, takmil4, takmil5, takmil6, takmil7, takmil8, takmil9, takmil10;
    QString takmil20, takmil22;
    // The pro-forma's six term captions and its four agent captions.
    QString takmil11, takmil21, takmil31, takmil41, takmil51, takmil61;
    QString takmil71, takmil81, takmil91, takmil101;
    QString title_red = QStringLiteral("کوروند");
    QString title_green = QStringLiteral("مدير مالي");

    qint64 form_factor = 1;   // printed invoice form
    qint64 form_pish = 1;     // printed pro-forma form
    qint64 f2f5 = 0;          // 1: F2 saves and F5 starts a new invoice
    qint64 add_new_date = 1;  // a new invoice's date: 1 the last invoice's, 2 today's
    qint64 tik_refresh = 0;

    // Checks before saving.
    QString hafez_maliat;  // not empty: the taxpayer-system fields are compulsory
    QString arzesh;        // serial of the addition kind that is the value-added tax ('' none)
    qint64 alzam_factor_sale = 0;
    qint64 alzam_factor_pish = 0;  // not 0: every pro-forma line carries a characteristic
    qint64 alzam_center = 0;
    qint64 alzam_projeh = 0;
    qint64 alzam_gharar = 0;
    qint64 alzam_date = 0;
    qint64 control_repeat_part = 0;
    qint64 dish_serial_inv = 0;
    qint64 control_zavlin = 1;
    qint64 control_inventory = 1;     // 1 final stock, 2 final plus non-final, other no check
    qint64 control_no_inventory = 1;  // 1 per warehouse, 2 whole company
    qint64 control_green = 0;         // 1: a ticked control mark refuses the save
    qint64 control_atabar = 0;

    // Numbering and the save.
    qint64 control_date = 1;
    qint64 control_factor = 1;
    qint64 control_factor_final = 0;
    qint64 factor_edit = 1;
    qint64 factor_tolid = 1;  // not 0: the printed number is given by the system
    qint64 factor_repead = 0;
    qint64 final_by_date = 0;
    qint64 rounding = 1;  // 1: an item's own tax rate is applied with rounding instead of cutting
    qint64 product = 0;   // 1: an item with a bill of materials is issued as itself
    qint64 auto_final = 0;
    qint64 auto_hasab = 0;
    qint64 auto_rasead = 0;
    QString auto_center;

    // The automatic voucher.
    QString no_sanad;  // posting pattern, "نوع اول" to "نوع ششم"
    QString moein1;
    QString moein3;
    qint64 taf_person = 0;
    QString moein_takhfif;
    QString taf_takhfif;
};

// The company's stock settings row, the columns the invoice reads.
struct stock_setup {
    qint64 lot_number = 0;  // 1: a line's production lot must exist on a receipt
    qint64 no_barcode = 1;
    qint64 anbar_gardan = 0;  // 1 while a stock count is announced: no stock slip
    qint64 barg = 1;          // how the sheet numbers of stock slips are counted (1 to 4)
    qint64 control_date = 1;  // 1: no invoice dated before the last stock issue
    QString dish_name;
    QString dish_name2;
};

// The accounting settings the invoice reads.
struct hasab_setup {
    qint64 col_width = 3;  // characters of the ledger-group part of an account code
};

// Everything the invoice reads of the settings, read once when the screen opens.
struct sale_settings {
    sales::sale_setup sale;
    sales::stock_setup stock;
    sales::hasab_setup hasab;
};

// Reads the company's sales, stock and accounting settings. A missing sales or stock settings
// row is first inserted with the table's defaults, as the invoice screen does when it opens; a
// missing accounting row is not created (its code width is then 3). Errors throw db_error.
sale_settings load_sale_settings(db::connection& c, int company);

// Reads the company's stock settings alone, the row first inserted with the table's defaults when
// missing; the sales settings row is neither read nor created. Errors throw db_error.
stock_setup load_stock_settings(db::connection& c, int company);

// The one setting the save reads again at every press: whether a new invoice is stored final.
bool read_auto_final(db::connection& c, int company);
// Its read, for a caller that runs it beside reads of its own (connection::query_all), and the
// setting from the rows it gave.
std::pair<QString, std::vector<QVariant>> auto_final_read(const db::connection& c, int company);
bool auto_final_of(const db::row_set& rows);

}  // namespace sales
