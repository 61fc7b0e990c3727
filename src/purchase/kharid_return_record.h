#pragma once

// A purchase return as plain data. A return is a trade document of the shared `sale_book` tables:
// kind 8 when it gives back goods bought in this fiscal year, kind 6 for goods bought in an
// earlier year; both kinds share one run of serials per company. It is held in the purchase
// invoice's record with the signs the screen shows: quantities, amounts and foreign-currency
// amounts positive. The written rows negate what a return stores negated (kharid_return_rules.h).

#include "purchase/kharid_invoice_record.h"

namespace purchase {

inline constexpr int kharid_return_kind = 8;          // goods bought this fiscal year
inline constexpr int kharid_return_earlier_kind = 6;  // goods bought in an earlier year

struct kharid_return {
    kharid_invoice document;  // `factor` holds the printed number of the returned purchase invoice
    bool old_year = false;    // "مرجوع سالهاي قبل": kind 6

    int no_sanad() const { return old_year ? kharid_return_earlier_kind : kharid_return_kind; }
};

}  // namespace purchase
