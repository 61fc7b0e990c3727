#pragma once

// The records of the after-sales service documents, with the tables' column names as field
// names: the service request (`sale_pas_request` with its lines `sale_pas_request_radif`), the
// service sheet (`sale_pas_barg` with the serviced items `sale_pas_barg_radif1` and the parts
// used `sale_pas_barg_radif2`) and the periodic-service plan (`sale_pas_doreh`, one row per
// service date). Lines are kept as the entry grids hold them, blank rows included: a line's
// stored `radif` is its grid position, so the gaps of skipped rows are kept.

#include <QString>
#include <vector>

#include "documents/document_identity.h"
#include "library/jalali_calendar.h"

namespace services {

// One serviced unit (a request line or a serviced item of a sheet).
struct service_item_line {
    QString part;  // item number (`stock_part.number`)
    QString name;  // the item's name, shown and not stored
    QString serial_number, khadamat, garanti, garanti_number;

    friend bool operator==(const service_item_line&, const service_item_line&) = default;
};

struct service_request {
    qint64 serial = 0;
    QString date = empty_jalali_date;
    QString person;  // requester code
    bool batel = false;
    bool tayid = false;  // approved (set outside this system)
    QString attach;
    QString gharar;
    std::vector<service_item_line> lines;
};

// One part used on a sheet.
struct service_part_line {
    QString part, name;
    QString quantity;  // as typed: a whole number, separators allowed, blank = 0
    QString attach;

    friend bool operator==(const service_part_line&, const service_part_line&) = default;
};

struct service_sheet {
    qint64 serial = 0;
    QString date = empty_jalali_date;
    QString gharar;
    QString service;  // the technician's name
    QString person;   // requester code
    QString projeh;   // project code
    QString garanti, khadamat, sale, garanti_number;
    QString darkhast;  // request number as typed (blank = 0)
    bool batel = false;
    bool final = false;
    QString attach;
    std::vector<service_item_line> items;
    std::vector<service_part_line> parts;
};

struct periodic_plan {
    qint64 serial = 0;
    QString person;  // customer code
    QString part;    // serviced item
    QString khadamat, doreh, gharar, attach;
    std::vector<QString> dates;  // the date grid, blank rows included
};

// One row of a document's action log (the history grid).
struct history_row {
    QString carbar, amal, zaman;
};

// A document as read, with what it is known by afterwards.
template <class Doc>
struct loaded_document {
    Doc doc;
    documents::document_identity identity;
    std::vector<history_row> history;
};

}  // namespace services
