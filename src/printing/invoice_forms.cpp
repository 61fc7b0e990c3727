/*
 * Runs the registration of all the layout groups once per process, whichever caller or thread asks
 * first. A later group that declares the same layout name replaces the earlier declaration, so the
 * order counts.
 */
#include <mutex>

#include "printing/invoice_company_forms.h"
#include "printing/invoice_family_forms.h"
#include "printing/invoice_layouts.h"
#include "printing/invoice_list_forms.h"
#include "printing/invoice_numbered_forms.h"
#include "printing/invoice_official_forms.h"
#include "printing/invoice_wide_forms.h"

namespace printing {

void register_invoice_layouts() {
    static std::once_flag once;
    std::call_once(once, [] {
        register_list_forms();
        register_official_forms();
        register_wide_forms();
        register_numbered_forms();
        register_company_forms();
        register_family_forms();
    });
}

}  // namespace printing
