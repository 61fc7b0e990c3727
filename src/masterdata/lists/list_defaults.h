#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The official rows some editors can put into their grids: the national units of measure with
// their numbers, the default foreign currencies and the default natures of warehouse documents.
namespace masterdata::lists {

struct unit_row {
    QString name;
    QString number;
};

// The 60 units with their numbers in the taxpayer e-invoice system, in grid order.
const std::vector<unit_row>& taxpayer_units();
// The same units for the trade system: the taxpayer list without "تن", 59 rows.
std::vector<unit_row> trade_units();

// "USD", "EUR", ... in grid order.
const QStringList& default_currencies();

// Default natures of warehouse receipts (list 1) or issues (list 2).
const QStringList& default_natures(int list);

}  // namespace masterdata::lists
