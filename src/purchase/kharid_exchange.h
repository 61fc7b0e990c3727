#pragma once

// Carrying purchase invoices between companies and fiscal-year databases as four XML row-set
// files (`kharid.xml` headers, `kharid_radif.xml` lines, `kharid_serial.xml` unit serials,
// `kharid_add.xml` additions and deductions): the pro-forma exchange of the sales side over the
// purchase kind, its files, the references the import checks (vendor, agent, warehouse, item,
// centre, project, contract) and its words. All or nothing; a file of another kind is refused.

#include "sales/sale_proforma_exchange.h"

namespace purchase {

const sales::exchange_book& kharid_exchange_book();

}  // namespace purchase
