#pragma once

// The serial print of the invoice screen's found invoices: hands the registry's chooser look-up
// and its direct printing of one invoice to the sales screens (sales/sale_invoice_serial_print.h).
namespace printing {

void register_serial_invoice_print();

}  // namespace printing
