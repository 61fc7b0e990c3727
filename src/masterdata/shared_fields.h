#pragma once

#include <QString>

namespace masterdata {

// The shared field through which a screen asks the item screen or the stock-per-warehouse
// screen to open one item: the opener puts the item's code here and shows the screen.
QString& open_part_number();

}  // namespace masterdata
