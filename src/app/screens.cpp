/*
 * Calls the registration function of each area in turn, so this list decides which screens and
 * layouts the program offers. main runs it once, after the areas have been linked to each other
 * and before the login, so no call may count on a logged-in user. Where one area needs another's
 * screen or description, it is passed in here as an argument, which keeps that dependency in this
 * file. A new area needs its header above and its call in the list.
 */
#include "app/screens.h"

#include "masterdata/base_data/base_data_screens.h"
#include "masterdata/lists/list_screens.h"
#include "masterdata/persons/person_list_report.h"
#include "masterdata/persons/person_screens.h"
#include "masterdata/stock_part.h"
#include "masterdata/stock_part_list_report.h"
#include "office/office_screens.h"
#include "printing/invoice_print_screens.h"
#include "printing/proforma_forms.h"
#include "purchase/kharid_sanad.h"
#include "purchase/kharid_request.h"
#include "purchase/kharid_final_screens.h"
#include "purchase/kharid_sodor_resead.h"
#include "purchase/stock_level_screen.h"
#include "reports/report_screens.h"
#include "salesmgmt/announcement_screen.h"
#include "sales/sale_sanad.h"
#include "sales/sale_final_dialogs.h"
#include "sales/sale_pish_exchange_screens.h"
#include "sales/sale_request.h"
#include "sales/sale_return_old.h"
#include "sales/sale_sanad_view.h"
#include "accounting/sale_hasab_debit.h"
#include "accounting/buyer_statement_screen.h"
#include "accounting/person_accounts_screen.h"
#include "accounting/currency_debtors_screen.h"
#include "accounting/receivables_printing.h"
#include "accounting/hasab_dashbord.h"
#include "accounting/hasab_gharar.h"
#include "accounting/hasab_sanad_view.h"
#include "accounting/sale_hasab_factor.h"
#include "accounting/sale_sanad_generate.h"
#include "library/session_state.h"
#include "sales/sale_sodor_haval.h"
#include "sales/sale_sanad_pish.h"
#include "sales/services/service_screens.h"
#include "schema/admin/admin_screens.h"
#include "session/login.h"
#include "session/transfer/transfer_screens.h"
#include "stock/warehouse_document_view.h"
#include "treasury/cash/cash_screen.h"
#include "treasury/cheque_screen.h"
#include "treasury/review/review_screen.h"
#include "treasury/statements/statement_screen.h"
#include "treasury/statements/unsettled_screens.h"
#include "treasury/statements/treasury_voucher_screen.h"

void register_all_screens() {
    session::register_session_screens();
    schema::admin::register_admin_screens();
    session::transfer::register_transfer_screens();
    masterdata::register_item_screens();
    masterdata::lists::register_list_screens();
    masterdata::base_data::register_base_data_screens();
    masterdata::persons::register_person_screens();
    masterdata::persons::register_person_layouts();
    sales::register_sale_screens();
    sales::register_proforma_screens();
    sales::register_return_screens();
    sales::register_request_screens();
    sales::register_final_screens();
    sales::register_review_screen();
    sales::register_slip_batch_screens();
    accounting::register_voucher_screens();
    accounting::register_receivables_screens();
    accounting::register_unsettled_screens();
    accounting::register_buyer_statement_screen();
    accounting::register_person_accounts_screen();
    accounting::register_currency_debtors_screen();
    accounting::declare_receivables_layouts();
    accounting::register_voucher_view_screens();
    accounting::register_dashboard_screens();
    accounting::register_contract_list_screen();
    services::register_service_screens();
    purchase::register_purchase_screens();
    purchase::register_stock_level_screens();
    purchase::register_kharid_batch_screens();
    // The second call of the sales function: the one without an argument is made above, and this
    // one takes what the purchase area returns, so the purchase screens are registered through
    // sales code.
    sales::register_final_screens(purchase::kharid_final_screens());
    // Same arrangement for the exchange screens, except that this list has no call without an
    // argument.
    sales::register_exchange_screens(purchase::kharid_exchange_screens());
    purchase::register_kharid_request_screens();
    reports::register_report_screens();
    salesmgmt::register_announcement_screens();
    stock::register_stock_screens();
    treasury::register_cheque_screens();
    treasury::register_cash_screens();
    treasury::register_review_screens();
    // The treasury area gets a function that builds the voucher generator, so it need not name the
    // accounting class itself. current_session() is read when that function runs and not now, when
    // nobody has logged in yet.
    treasury::register_treasury_voucher_screen([](accounting::generator_source source, QWidget* parent) -> QWidget* {
        return new accounting::sale_sanad_generate(current_session(), accounting::generator_kind::treasury,
                                                   std::move(source), parent);
    });
    treasury::register_statement_screens();
    // Not a repeat of accounting::register_unsettled_screens: the namespaces make them two
    // functions, and leaving out either would drop that area's registrations.
    treasury::register_unsettled_screens();
    printing::register_invoice_prints();
    printing::register_proforma_prints();
    office::register_office_screens();
}
