#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/row_set.h"
#include "platform/report/report_page.h"

class QWidget;
struct session_state;

// The printed layouts of the invoice books and the document summaries: each prints a clone of
// one grid's row set of the open screen, in the grid's current sort and under its current
// filter, with the screen's period, print comment and filter texts in its page header.
namespace reports {

// What a layout takes from its screen besides the rows.
struct book_print_texts {
    QString from, to;              // MDATE1, MDATE2
    QString comment;               // TEXT1
    QString title;                 // Label11, empty: as designed
    QString agent, person, stock;  // Mperson_sale, mperson, mstock (the summaries)
    // Sales agents 2 and 3 with their captions: person_sale2, person_sale3, person_sale2_name,
    // person_sale3_name (the pro-forma book's per-item list).
    QString agent2, agent3, agent2_caption, agent3_caption;
    // The company's captions of the shipping columns (the driver list): column heads `driver`
    // and `barnameh`; unset: as designed.
    std::optional<QString> driver, barnameh;
};

struct printed_book {
    report::report_document document;
    QString message;  // a notice when the user's copy of the layout could not be read
};

// Runs layout `layout` over `rows` (cloned, in their current view). Per record: the row number
// `radif`, the item name `part_name_text`, and the quantity and fee printed whole when whole
// and with up to two decimals when not.
printed_book print_book(const QString& layout, const db::row_set& rows, const book_print_texts& texts,
                        const session_state& s);

// Every layout of the books and summaries, for the print command's declarations.
QStringList book_layout_names();

// Declares the layouts with the print command: each reads the open book or summary screen it
// is shown for and opens its preview.
void declare_book_layouts();

}  // namespace reports
