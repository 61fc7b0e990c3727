#pragma once

// The contracts list the main window's contract button offers: the company's final contracts
// whose party is one of its persons, by number, and the filter of its four boxes, applied in
// memory (one box at a time; a blank box shows every row).

#include <QString>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace accounting {

// Columns `number`, `date`, `person`, `mozoh`, `person_name`, ordered by `number` as text.
db::row_set final_contracts(db::connection& c, int company);

// Whether `value` passes the filter `typed`: a blank filter passes everything; otherwise the
// trimmed text must occur anywhere in the value, literally.
bool contract_filter_accepts(const QString& value, const QString& typed);

}  // namespace accounting
