#pragma once

#include <QStringList>

#include "library/session_state.h"
#include "masterdata/persons/person_record.h"
#include "platform/db/row_set.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_page.h"

// The printed person lists: the numbered column layouts (`file_real1_REP` to `file_real16_REP`
// for natural persons, `file_unreal1_REP` to `file_unreal16_REP` for legal ones), the phone,
// address, remarks and label lists. Their designs are layout files of the printed layouts
// (src/printing/layouts), compiled in as resources; a user's edited copy in the print-layout
// folder replaces one.
namespace masterdata::persons {

// Every layout of the family: the numbered column sets (the legal family has no 11), the phone,
// remarks and label lists, and for natural persons the address list.
QStringList family_layouts();

// The built-in design of a layout of the family (throws std::invalid_argument for another name).
report::layout person_list_layout(const QString& name);
// Checks at start that every layout file of the family is compiled in (throws std::logic_error).
void register_person_layouts();

struct printed_person_list {
    QString layout;
    report::report_document document;
    QString message;  // notice when the user's edited copy could not be read
};

// Renders one layout over a copy of the result rows (their order and filter) with the
// company's report lines, the print time, the fiscal year, the logo and the comment line.
printed_person_list print_person_list(const QString& layout, const db::row_set& rows, const session_state& s,
                                      const QString& comment);

}  // namespace masterdata::persons
