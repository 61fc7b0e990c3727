#pragma once

// The rules of the text-file, barcode-pair and joined unit-barcode collectors (`stock_barcode1`,
// `stock_barcode3`, `stock_barcode4`) without their windows: reading a data collector's file,
// what a code typed or scanned into a row writes there, the checks before a hand-over, the
// grouping of the rows and the lines handed to the invoice that opened the collector. The
// grouping is done in memory, so no collector shares a work table with another session.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "platform/core/money.h"

namespace db {
class connection;
class row_set;
}  // namespace db

namespace stock::barcode {

// The item that a barcode lookup found: (number, name); nullopt when none or several.
using found_item = std::optional<std::pair<QString, QString>>;

// The numeric beginning of a text (an optional sign, digits, one period and further digits) as
// an exact quantity; 0 for a text without one.
core::quantity leading_number(const QString& text);

// A total as the collectors' labels show it: "###,###" (whole, no digit for 0) after a copy,
// "###,##0.0#" (one or two decimals) after a quantity cell was edited.
QString whole_total_text(core::quantity total);
QString decimal_total_text(core::quantity total);
// The label's text after a quantity cell went from `before` to `after`: the label's total and the
// cell's leading numbers are each read with two decimals at most (rounded half away from zero),
// the old value taken off and the new one added, shown "###,##0.0#".
QString edited_total_text(const QString& shown, const QString& before, const QString& after);

// ---- text-file collector -------------------------------------------------------------------

// One row of its list.
struct file_row {
    QString barcode, part, part_name, quantity;
    bool operator==(const file_row&) const = default;
};

// The records of a collector's file (bytes in the Arabic single-byte code page). With
// `only_barcode` every line is one code (its first 32 characters, trimmed) of quantity "1";
// otherwise the file is a stream of fields, ended by a comma or a line end (a field in double
// quotes may hold commas), taken two at a time as code and quantity text. A last code without
// its quantity gets an empty quantity.
std::vector<file_row> read_collector_file(const QByteArray& bytes, bool only_barcode);

// Writes the lookup's answer for a code copied from the file: the item, or both item cells
// blanked; the quantity stays.
void identify_copied(file_row& row, const found_item& item);
// ... and for a code typed into the list: the item with a quantity of 1, or all three blanked.
void identify_typed(file_row& row, const found_item& item);

// One row per code, item code and item name, with the whole parts of the quantities added up
// (a fraction is dropped from each quantity), ordered by code.
std::vector<file_row> group_file_rows(const std::vector<file_row>& rows);

// The line handed to the invoice: item code, item name and quantity.
QString file_invoice_line(const file_row& row);

// ---- barcode-pair collector ----------------------------------------------------------------

// One row of its grid: one unit, its item's code (first letter G) and its own code (N).
struct pair_row {
    QString barcode1, barcode2, part, part_name, quantity;
    bool operator==(const pair_row&) const = default;
};

// What ending an edit of a code cell asks of the caller.
struct pair_edit {
    QString lookup;             // the G code to look up; empty when there is nothing to look up
    bool clear_item = false;    // no G code left: the item cells are emptied, the quantity stays
};
pair_edit pair_cell_edited(const pair_row& row, bool first_column);
// Writes the lookup's answer: the item with a quantity of 1, or all three cells emptied.
void identify_pair(pair_row& row, const found_item& item);

// Puts every pair in the order G code, N code: a row whose first code begins with N gets its
// two trimmed codes exchanged.
void order_pairs(std::vector<pair_row>& rows);

// The first row that may not be handed over and why; nullopt when every row passes.
struct row_refusal {
    int row = 0;
    QString message;
};
std::optional<row_refusal> check_pairs(const std::vector<pair_row>& rows);

// One invoice line's worth of pairs: the item, the number of its units and its N codes in the
// order of the rows, joined with ";".
struct pair_group {
    QString barcode, part, part_name, serials;
    qint64 quantity = 0;
};
// The groups of ordered and checked rows: per G code, item code and name, ordered by item code.
std::vector<pair_group> group_pairs(const std::vector<pair_row>& rows);

// The line handed to the invoice (`barcode_source` 4 sales, 3 purchase): item, name, quantity
// and the unit codes in the invoice's `serial_in` (position 25 of a sales line, 22 of a purchase
// line), every other field empty.
QString unit_invoice_line(const QString& part, const QString& part_name, const QString& quantity,
                          const QString& serials, int barcode_source);

// ---- joined unit-barcode collector ---------------------------------------------------------

// One row of its grid: a unit barcode (after the grouping: an item's unit barcodes joined with
// ";") of an item, with its quantity.
struct joined_row {
    QString barcode, part, part_name, quantity;
    bool operator==(const joined_row&) const = default;
};

// One row per item code, in item-code order: the trimmed barcodes of its rows joined with ";" in
// the rows' order, the number of units (a row's whole quantity, 1 when that is 0 or empty) and
// the name of its first row. The joined text is never shortened.
std::vector<joined_row> group_joined_rows(const std::vector<joined_row>& rows);

// The longest joined barcode text a hand-over takes into one invoice line.
constexpr int joined_barcode_limit = 1000;
std::optional<row_refusal> check_joined(const std::vector<joined_row>& rows);

// The items a row may take: in use and no service, with their codes, names, units and running
// quantities, in code order.
db::row_set collector_items(db::connection& c, int company);

}  // namespace stock::barcode
