#include "printing/invoice_serial_print.h"

#include <QWidget>

#include "library/session_state.h"
#include "platform/report/report_printing.h"
#include "printing/invoice_print_screens.h"
#include "printing/invoice_print_registry.h"
#include "printing/invoice_printer.h"
#include "sales/sale_invoice_serial_print.h"
#include "sales/sale_shown_documents.h"

namespace printing {

void register_serial_invoice_print() {
    // Only a number that prints directly asks its chooser before the run.
    sales::serial_invoice_print().chooser = [](int form) {
        const invoice_entry* e = find_invoice_entry(form);
        return e && e->direct ? e->chooser : QString();
    };
    sales::serial_invoice_print().print = [](QWidget& screen, int form, int variant,
                                             const std::function<bool()>& ask_slip,
                                             const std::function<bool(const QString&)>& ask_overflow) {
        sales::direct_print_outcome out;
        session_state& s = current_session();
        if (!s.conn) return out;
        // A number that prints only in preview prints nothing here; the run goes on loading.
        if (const invoice_entry* e = find_invoice_entry(form); e && !e->direct) return out;
        auto* shown = dynamic_cast<sales::shown_invoice*>(&screen);
        if (!shown) return out;
        const invoice_print_data data = invoice_data_from_screen(screen, *shown, *s.conn, s.company);
        invoice_print_queries queries(*s.conn, s.company);
        invoice_print_result r =
            render_invoice_form(form, variant, print_mode::direct, {data, queries, s}, ask_slip, ask_overflow);
        out.missing = r.missing;
        out.messages = r.messages;
        // A no to the overflow warning leaves this invoice out; the run goes on with the next.
        out.stopped = r.stopped;
        // Straight to the default printer, no dialog.
        if (!r.document.pages.empty()) report::print_document(r.document, QString(), &out.error);
        return out;
    };
}

}  // namespace printing
