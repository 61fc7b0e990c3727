#pragma once

#include <functional>
#include <vector>

#include "accounting/generator_source.h"
#include "treasury/statements/treasury_voucher.h"

class QWidget;
struct session_state;

namespace treasury {

// What the voucher generator window reads of the treasury voucher: its steps (build, summarise,
// check, post, the stored pattern and the guide) over the rows `rows` gives at every build, and
// the opener of a line's cash or cheque document. The opener's period is left to the caller.
accounting::generator_source voucher_generator_source(std::function<std::vector<voucher_source_row>()> rows);

// The screen that shows a treasury document of the kind (1 cash receipt, 2 cash payment, 3 cheque
// receipt, 4 cheque payment) when the user holds that screen's right; empty otherwise.
QString treasury_document_screen(int kind, const session_state& s);

// The voucher generator window on a source (the accounting area's window, handed in by the
// program at start).
using generator_window = std::function<QWidget*(accounting::generator_source source, QWidget* parent)>;

// Registers the treasury voucher generator `nagad_sanad_generate`, the window `make` gives: it
// builds from the company's unposted treasury rows and opens a line's cash or cheque document.
void register_treasury_voucher_screen(generator_window make);

}  // namespace treasury
