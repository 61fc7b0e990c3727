#pragma once

// The customer request book's query: the lines of the final requests of a period that pass the
// book's filters, with the totals under the list, and one row per item of the item master.

#include <QString>
#include <utility>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace reports {

// The filters as typed; empty adds no condition. Codes are those of the picked rows.
struct request_book_filters {
    QString date_from, date_to;  // both ends included, compared as text
    QString person, person_sale;
    QString part;  // contained in the item code
    bool with_proforma = false, without_proforma = false;
};

struct request_book_result {
    // Per line, by serial: radif, sum_mandeh, sum_takhfif_row, serial, date, part, quantity, fee,
    // amount, person_name, person_name_sale, part_name.
    db::row_set lines;
    // Per item of the item master, by item code: takhfif, amount, fee (amount over quantity, whole;
    // empty for a zero quantity), quantity, part_name, part, unit.
    db::row_set items;
    // Decimal texts of the totals under the list; fee is the plain sum of the listed fees.
    QString mandeh, takhfif, amount, fee, quantity;
};

request_book_result run_request_book(db::connection& c, int company, const request_book_filters& f);

// The earliest and the latest date of the company's requests (final or not); both empty dates
// when it has none.
std::pair<QString, QString> request_dates(db::connection& c, int company);

}  // namespace reports
