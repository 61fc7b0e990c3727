#pragma once

// The rules of the GS1 and HIBC collector (`stock_barcode2`) without its window: what a scanned
// code writes into its row, the item lookup by barcode, the grouping of the rows per item, batch
// and dates, and the lines handed to the invoice that opened the collector.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class connection;
}

namespace stock::barcode {

// One row of the collector's grid.
struct package_row {
    QString barcode1{}, barcode2{};
    QString refrence{};  // GTIN or HIBC product number
    QString lot_number{}, expire_date{}, tolid_date{};
    QString part{}, part_name{};
    QString quantity{};
    bool operator==(const package_row&) const = default;
};

// The empty date the collector writes where a code gives no production date.
inline const QString empty_code_date = QStringLiteral("    /  /  ");

// Reads `code` (its outer blanks dropped) into `row` at the fixed places of the three kinds of
// package code this collector takes, letter case counting:
// - "01"...: a GS1 string laid out as 01 + GTIN(14) + 10 + batch(6) + 17 + YYMMDD: `refrence`
//   the GTIN, the batch, the expiry "20YY/MM/DD" and the empty production date; nothing else in
//   the code is looked at;
// - "+M169"...: an HIBC primary code of that labeler: `refrence` the product number (the code
//   after the prefix without its unit digit and check character, which is not verified);
// - "+$$801"...: an HIBC secondary code: quantity 01, expiry MMYY, then a seven-character batch
//   that begins with its production YYMM; the item cells are left as they are;
// - anything else empties the row's item; the other cells keep their values.
// The dates stay in the code's (Gregorian) calendar. True when `refrence` is to be looked up.
bool read_package_code(package_row& row, const QString& code);

// The one item of the company whose `barcode` equals `code`: (number, name); nullopt when no item
// or more than one has it.
std::optional<std::pair<QString, QString>> item_by_barcode(db::connection& c, int company, const QString& code);

// Writes the lookup's answer into the row: the item and a quantity of 1, or all three emptied.
void set_item(package_row& row, const std::optional<std::pair<QString, QString>>& item);

// The leading number of a quantity text, as a whole number (its fraction dropped); 0 for none.
qint64 leading_whole_number(const QString& text);

// One row per batch, dates, reference and item, with the quantities added up, ordered by
// reference (rows of one reference keep their order of first appearance). Code cells are empty.
std::vector<package_row> group_packages(const std::vector<package_row>& rows);

// The line handed to the invoice for a grouped row, as tab-separated fields: the sales invoice
// (`barcode_source` 4) takes item, name, quantity, seven empty fields, expiry, production date and
// batch; the purchase invoice (3) the same with six empty fields.
QString invoice_line(const package_row& row, int barcode_source);

}  // namespace stock::barcode
