#pragma once

#include "platform/db/row_set.h"
#include "reports/query/grouped_read.h"
#include "reports/turnover_query.h"

namespace db {
class connection;
class dialect;
}

namespace reports {

// Sales (purchases) up to a date in the items' units, for every item with a first secondary
// unit: part, part_name, unit, inv_unit (the net quantity in the main unit), unit1, inv_unit1,
// unit2, inv_unit2 (the quantity over the unit's factor, the number of main units in one of
// it, as an exact decimal of up to 6 places; empty when the item gives no factor). Uses
// `date_to`, `stock`, `tabag`, `group`, `part_pattern` and `mix` of the filters; `with_returns`
// also counts the lines of zero or negative quantity.
// Its read: the lines summed per item row of their code, under the row's trimmed code, name, units
// and factors.
query::grouped_read part_units_read(const db::dialect& d, int company, const turn_filters& f, bool with_returns);
db::row_set run_part_units(db::connection& c, int company, const turn_filters& f, bool with_returns);

}  // namespace reports
