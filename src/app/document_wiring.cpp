/*
 * Connects the program's areas at start by handing one area's objects and functions to another.
 * main calls these functions before it registers the screens.
 */
#include "app/document_wiring.h"

#include "accounting/dashboard_query.h"
#include "accounting/voucher_store.h"
#include "documents/document_writers.h"
#include "reports/sale_book_query.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_sanad_serial.h"
#include "sales/sale_sodor_haval.h"
#include "stock/stock_slip_store.h"
#include "treasury/cash/cash_store.h"

void install_document_writers() {
    // Static, because their addresses are handed over and must stay valid after this function
    // returns.
    static accounting::voucher_store vouchers;
    static stock::stock_slip_store slips;
    documents::set_document_writers({&vouchers, &slips});
}

void install_dashboard_sources() {
    accounting::set_account_balance_reader(treasury::account_balance);
}

void install_screen_links() {
    sales::install_line_lookups();
    sales::install_shared_screens();
    sales::set_sale_book_listing(reports::last_sale_book_keys);
}
