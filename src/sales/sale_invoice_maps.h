#pragma once

// Table maps of the sales invoice's four tables. Each map's scope columns are bound per call in
// the order declared:
//   header    `sale_book`:            company, no_sanad               (key: serial)
//   lines     `sale_book_radif`:      company, no_sanad, serial, date (the invoice's date)
//   serials   `sale_book_serial`:     company, no_sanad, serial
//   additions `sale_sanad_add_menus`: company, no_sanad, factor       (factor holds the serial)
// The maps hold exactly the columns the invoice writes; the other columns of these tables belong
// to other subsystems and take their defaults when the invoice's rows are written again.

#include "library/table_map.h"
#include "sales/sale_invoice_record.h"

namespace sales {

const table_map<sale_invoice>& sale_book_map();
const table_map<sale_invoice_line>& sale_book_radif_map();
const table_map<sale_invoice_serial>& sale_book_serial_map();
const table_map<sale_invoice_addition>& sale_sanad_add_menus_map();

}  // namespace sales
