#pragma once

#include <QString>
#include <QtGlobal>

#include <map>

#include "platform/core/exact_total.h"
#include "platform/core/money.h"
#include "platform/db/row_set.h"

// How the invoice books read what the user typed into their filter boxes, and the ratios they
// show under their grids.
namespace reports {

// The invalid-entry message of the books' number boxes.
QString invalid_number_text();

// A typed number with its digit grouping ignored; refused (refusal naming `box`) when it is no
// number.
double typed_number(const QString& text, const QString& box);
// A number rounded to whole, a half away from zero.
qint64 whole_number(double v);
// The number read from the start of a text (its leading digits; 0 when there are none).
qint64 leading_number(const QString& text);

// Refuses a date that is not a Solar Hijri date (the empty date passes).
void checked_date(const QString& date, const QString& box);
bool blank_date(const QString& date);

// `amount` / `quantity` rounded to a whole number by `mode`, from two exact decimal texts; empty
// when the quantity is 0.
QString whole_ratio(const QString& amount, const QString& quantity, core::rounding mode = core::rounding::half_even);

// `numerator` / `denominator` as an exact decimal text rounded half to even to `places` decimals
// (trailing zeros dropped); empty when the denominator is 0.
QString decimal_ratio(const QString& numerator, const QString& denominator, int places);

// The sums of the lines of one item, and its name and unit.
struct item_figures {
    QString name, unit;
    core::exact_total quantity, amount, takhfif, arzesh;
};

// The books' per-item rows (part, part_name, unit, quantity, amount, fee, takhfif, sum_arzesh_row)
// from the sums per item, by item code; the fee is the amount over the quantity, empty at none.
db::row_set item_sum_rows(const std::map<QString, item_figures>& items);

// The absolute value of an exact decimal text.
QString absolute_text(const QString& decimal);

}  // namespace reports
