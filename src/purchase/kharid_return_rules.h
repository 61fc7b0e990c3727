#pragma once

// What a purchase return writes, from the return as the screen holds it (positive quantities and
// amounts): the purchase invoice's written values (kharid_invoice_rules.h) with the return's
// differences. The header stores its totals, tax sums and other additions negated, its tax
// amounts and discount sum as they are; the lines store quantity, amount, foreign-currency amount
// and their levy and tax negated, fee, cartons and rate positive; an empty centre or project
// stays empty; a return is never stored final and carries the voucher and stock-issue numbers
// shown unchanged.

#include <QString>

#include "purchase/kharid_invoice_rules.h"
#include "purchase/kharid_return_record.h"

namespace purchase {

kharid_invoice written_kharid_return(const kharid_return& screen, const QString& user_name, kharid_rates rates);

// A stored return's rows turned to the screen's signs (and back: the same negations).
void flip_return_signs(kharid_invoice& doc);

}  // namespace purchase
