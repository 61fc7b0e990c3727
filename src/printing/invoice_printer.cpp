/*
 * Prints one invoice by working through the layouts planned for its form number and gathering
 * their pages into a single document. The overflow question is settled before anything is
 * rendered, so a refusal returns no pages. The slip question waits until its layout is reached, so
 * the pages rendered before it stay in the result.
 */
#include "printing/invoice_printer.h"

namespace printing {

invoice_print_result render_invoice_form(int form, int variant, print_mode mode, const invoice_print_job& job,
                                         const std::function<bool()>& ask_slip,
                                         const std::function<bool(const QString&)>& accept_overflow) {
    register_invoice_layouts();
    invoice_print_result out;
    const std::vector<planned_layout> plan = plan_invoice_print(form, job.data.line_rows(), variant, mode);
    if (accept_overflow) {
        // A set of continuation pages holds its thirty lines; a single layout what it declares.
        QString warning;
        // The set as a whole is measured first; the first warning found is the one shown, and
        // later layouts are then not measured.
        if (const int set = invoice_set_capacity(form, variant); set > 0)
            warning = invoice_overflow_warning(job.data, set, 0);
        for (const planned_layout& p : plan)
            if (warning.isEmpty()) warning = invoice_overflow_warning(p.layout, job.data);
        if (!warning.isEmpty() && !accept_overflow(warning)) {
            out.declined = true;
            return out;
        }
    }
    for (const planned_layout& p : plan) {
        if (p.ask_slip && !(ask_slip && ask_slip())) {
            // Direct printing stops the run at a no; the preview only skips the slip.
            out.stopped = mode == print_mode::direct;
            break;
        }
        // An undeclared layout is only noted in `missing`; the layouts after it still print.
        if (!find_invoice_layout(p.layout)) {
            out.missing << p.layout;
            continue;
        }
        rendered_invoice r = render_invoice_layout(p.layout, job);
        if (!r.message.isEmpty()) out.messages << r.message;
        // The first layout with a name gives the whole document its name and title; later ones
        // only add pages.
        if (out.document.name.isEmpty()) {
            out.document.name = r.document.name;
            out.document.title = r.document.title;
        }
        for (report::report_page& page : r.document.pages) out.document.pages.push_back(std::move(page));
        out.layouts << p.layout;
    }
    return out;
}

}  // namespace printing
