#pragma once

// Hands the accounting voucher writer and the stock slip writer to the document areas
// (documents::set_document_writers); they live until the program ends.
void install_document_writers();

// Hands the treasury's account balances to the finance dashboard
// (accounting::set_account_balance_reader).
void install_dashboard_sources();

// Hands the screens of one area what they use of another's: the sales side's line look-up lists
// (documents::set_line_lookups), its treasury list and serial sheet (sales::set_shared_screens)
// and the sales book's last calculation, which the sales issue dialog lists
// (sales::set_sale_book_listing).
void install_screen_links();
