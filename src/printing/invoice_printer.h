#pragma once

#include <QStringList>
#include <functional>

#include "platform/report/report_page.h"
#include "printing/invoice_layouts.h"
#include "printing/invoice_print_registry.h"

// One invoice through the registry into one document: the pages of every layout its form number
// opens, in order, for direct printing and for PDF files.
namespace printing {

struct invoice_print_result {
    report::report_document document;  // all pages, in the order of the layouts
    QStringList layouts;               // the layouts printed
    QStringList missing;               // layouts of the entry that are not built
    QStringList messages;              // notices about users' copies of layouts
    bool stopped = false;              // a no to the stock-slip question (direct printing ends)
    bool declined = false;             // a no to the overflow warning: nothing printed
};

// `variant` is the chooser's answer for numbers with a chooser. `ask_slip` asks the stock-slip
// question; nullptr answers no. `accept_overflow`, when given, is asked once before anything is
// rendered when the form cannot hold every line or addition of the invoice: it gets the warning
// with the counts, and a no renders nothing.
invoice_print_result render_invoice_form(int form, int variant, print_mode mode, const invoice_print_job& job,
                                         const std::function<bool()>& ask_slip = nullptr,
                                         const std::function<bool(const QString&)>& accept_overflow = nullptr);

}  // namespace printing
