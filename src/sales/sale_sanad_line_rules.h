#pragma once

// The arithmetic of one row of the invoice lines grid while the clerk types: quantity, carton,
// unit price (fee), amount and the two discount cells. The grid holds text; a numeric cell is
// read as the number at the start of its text (empty or not a number: 0). Amounts are whole
// rials; every computation is exact (no binary floating point) and rounds halves to the even
// neighbour.

#include <QString>
#include <functional>
#include <optional>

#include "library/key_filter_rules.h"

namespace sales {

// The cells of a line that the arithmetic reads and writes.
struct line_cells {
    QString part;
    QString quantity;
    QString carton;
    QString fee;
    QString amount;
    QString takhfif;
    QString takhfif_s;
};

// The number at the start of a cell's text in millionths (library/key_filter_rules.h).
using ::cell_micros;
// The same number in whole rials, halves away from zero ("499.5" gives 500), as a whole-number
// column of a document line stores a cell.
qint64 cell_rials(const QString& text);
// Millionths as plain text with at most `decimals` places, rounded half to even ("12.35").
QString micros_text(qint64 micros, int decimals);

// The quantity rewritten with at most two decimals (empty stays empty), halves to the even
// neighbour or, with `halves_away`, away from zero.
QString quantity_text(const QString& cell, bool halves_away = false);

// quantity × fee rounded to whole rials; nullopt when it exceeds 999,999,999,999,999 (or
// `limit` when given).
std::optional<qint64> line_amount(const QString& quantity, const QString& fee,
                                  qint64 limit = 999999999999999LL);
// amount / quantity rounded to two decimals; nullopt when it exceeds 999,999,999,999.99 or the
// quantity is 0.
std::optional<QString> fee_from_amount(const QString& amount, const QString& quantity);

// The quantity of `carton` cartons of an item with `zarib1` units in a carton, with at most two
// decimals; nullopt when the carton count is 0 or the item has no `zarib1` (unknown or 0).
std::optional<QString> quantity_of_cartons(const QString& carton, std::optional<double> zarib1);

// A discount cell: "10%" or "%10" is that percentage of the line amount, rounded; a plain
// number is rials; 0 is shown empty.
QString discount_cell(const QString& text, const QString& amount, bool number_as_typed = false);

// What the rules need from outside: the unit price of the line's item in millionths, as exact as
// it is announced (0 when none), its
// `zarib1` (nullopt when the item is unknown), and whether the fee column is locked.
struct line_context {
    std::function<qint64(const line_cells&)> sale_price;  // millionths
    std::function<std::optional<double>(const QString& part)> zarib1;
    bool fee_locked = false;
    // The invoice's review and the pro-forma work a line out more plainly: amounts above
    // 999,999,999,999 rials leave the cell empty, and a typed fee gives only the amount (a fee
    // typed before the quantity stays).
    bool plain = false;
    // The pro-forma's grid rounds the rewritten quantity with halves away from zero, writes a
    // looked-up price of 0 after the quantity as 0 (entering the fee cell leaves it empty), and
    // keeps a discount typed as a number as it is (only a percentage is worked out; 0 empties it).
    bool proforma = false;
};

// After the clerk changed `column` of the line (the grid's column name): the quantity is
// rewritten and the dependent cells follow.
void after_line_change(line_cells& line, const QString& column, const line_context& context);

// Entering the fee cell: when the fee is 0 or locked, the looked-up price, and the amount.
void on_enter_fee(line_cells& line, const line_context& context);

}  // namespace sales
