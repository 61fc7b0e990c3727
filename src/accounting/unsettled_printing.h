#pragma once

#include <QString>

#include "platform/db/row_set.h"
#include "platform/report/report_page.h"
#include "reports/supplier_account_query.h"

struct session_state;

// The printed lists of the unsettled-invoice, returns and settlement screens: the rows the
// screen shows (its letter filter and sort) with the page and report totals.
namespace accounting {

// The invoice and return rows as printed, as the purchase side prints them.
using reports::printed_invoice_rows;
using reports::printed_return_rows;

struct unsettled_print_texts {
    QString date;           // MDATE1
    QString title;          // Label11; empty: as designed
    QString person, agent;  // person_name, person_sale_name of the page header
    bool with_sanad = false;
};
struct printed_list {
    report::report_document document;
    QString message;  // a notice when the user's copy of the layout could not be read
};
printed_list print_unsettled(const QString& layout, const db::row_set& rows, const unsettled_print_texts& t,
                             const session_state& s);

// Declares the three layouts with the print command of their screens.
void declare_unsettled_layouts();

}  // namespace accounting
