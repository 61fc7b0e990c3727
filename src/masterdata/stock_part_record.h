#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

#include "library/field_types.h"
#include "library/table_map.h"
#include "platform/core/hundredths.h"

namespace masterdata {

// One storage place of an item (`stock_part_place`).
struct stock_part_place_row {
    QString stock;  // warehouse code; empty or "0" is saved as '0'
    QString stock_name;
    QString vorood, room, ghafas, radif;
};

// One indicator of an item (`stock_part_shakhes`).
struct stock_part_shakhes_row {
    QString shakhes;
    QString description;
};

// One item of `stock_part` with the satellite rows that its screen edits. Field names are the
// table's column names.
struct stock_part_record {
    // identity and naming
    QString number, name, name1, name_latin, number_latin, iran_code, nagash;
    // classification: texts of coded-list entries
    QString tabag, band, band1, band2, country;
    // units
    QString unit, unit1, unit2;
    record_quantity zarib1, zarib2;
    // prices, tax and limits
    record_quantity standard;  // a unit price with decimals
    record_money price;
    bool arzesh = false;
    record_rate arzesh_number;  // per cent
    qint64 min_inv = 0, max_inv = 0, limit_inv = 0, order_inv = 0;
    qint64 gardesh = 1;
    // kind and use flags
    bool active = false, khadamat = false;
    bool active_product = false, active_stock = false, active_amval = false, active_kharid = false,
         active_sale = false, active_mavad = false;
    // other data
    QString fanni, barcode, date, attach;
    // kept by other subsystems; shown, never written by the item screen
    record_quantity quantity, f_quantity;
    record_money max_kharid, last_kharid, max_sale, last_sale;

    std::vector<stock_part_place_row> places;
    std::vector<QString> similar;  // codes of similar items
    std::vector<stock_part_shakhes_row> indicators;
};

// The columns of `stock_part`, per company, by code: the ones the item screen writes, and the
// ones it shows but leaves as stored (the role code, quantities and price history). The account
// columns of other members of the suite are not in the map and so never written.
const table_map<stock_part_record>& stock_part_map();

// The item-code settings of the company's `stock_setup` row.
struct item_code_settings {
    int tabag = 0, band = 0, band1 = 0, band2 = 0;  // digits of the class and group codes
    int counter = 0;                                // digits of the running counter
    QString separator = QStringLiteral("_");        // trimmed

    bool grouped() const { return tabag + band + band1 + band2 != 0; }
};

// Text helpers shared by the master-data records.
namespace text {
// Removes TAB and CR characters (pasted text), then trims.
QString clean(const QString& s);
// Persian and Arabic-Indic digits as ASCII digits; decimal text into hundredths.
using core::ascii_digits;
using core::parse_hundredths;
// Whole number text (grouping separators allowed, decimals rounded); false when not a number.
bool parse_whole(const QString& s, qint64& out);
// Hundredths as a decimal literal for binding ("1234.57").
QString hundredths_literal(qint64 v);
// A stored decimal (text or number from either back-end) into hundredths, rounded half away.
qint64 hundredths_from(const QVariant& v);
}  // namespace text

}  // namespace masterdata
