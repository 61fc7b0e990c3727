#pragma once

namespace treasury {

// Registers the treasury voucher generator `nagad_sanad_generate`: it builds from the company's
// unposted treasury rows and opens a line's cash or cheque document.
void register_treasury_voucher_screen();

}  // namespace treasury
