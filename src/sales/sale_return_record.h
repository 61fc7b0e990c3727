#pragma once

// A sales return as plain data. A return is a trade document of the shared `sale_book` tables:
// kind 7 when it takes back a sales invoice of this fiscal year, kind 5 when it takes back a sale
// of an earlier year; both kinds share one sequence of serials per company. It is held in the
// invoice's record (header, lines, unit serials, additions) with the signs the screen shows:
// quantities and amounts positive, additions positive and deductions negative. The written rows
// negate what a return stores negated (sale_return_rules.h).

#include "sales/sale_invoice_record.h"

namespace sales {

// The kinds of a return in the trade-document tables (`no_sanad`).
inline constexpr int sale_return_kind = 7;          // of a current-year invoice
inline constexpr int sale_return_earlier_kind = 5;  // of an earlier year's sale

struct sale_return {
    sale_invoice document;  // `factor` holds the printed number of the returned invoice
    bool old_year = false;  // the sale was made in an earlier fiscal year (kind 5)

    int no_sanad() const { return old_year ? sale_return_earlier_kind : sale_return_kind; }
};

}  // namespace sales
