#pragma once

// The row sets of the pro-forma's search tab: the pro-formas a typed filter names (one row each)
// and the lines of one of them. Every value of the filter is bound; an empty or unticked filter
// adds no condition.

#include <QString>
#include <optional>

#include "documents/document_restrictions.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace sales {

struct proforma_search_filter {
    QString serial_from, serial_to;  // whole numbers ('' no bound)
    QString date_from, date_to;      // 'yyyy/mm/dd' (empty or the empty date: no bound)
    QString person;                  // buyer code
    QString part;                    // an item on one of the lines
    QString attach;                  // contained in the remark
    QString description;             // contained in a line's description
    // Pairs of check boxes: nullopt when neither box is ticked.
    std::optional<bool> final, batel, invoice_issued, goods_request_issued, control_red, control_green;
};

// One row per pro-forma of the company (within the user's restrictions) that the filter names,
// ordered by serial: `serial`, `date`, `person_name`, `person_sale_name`, `stock_name`,
// `center_name`, `attach`. Throws `refusal` for a serial bound that is not a whole number.
db::row_set sale_list_sanad_distinct(db::connection& c, int company, const documents::document_restrictions& r,
                                     const proforma_search_filter& f);

// The lines of pro-forma `serial`: `radif`, `part`, `part_name`, `quantity`, `fee`, `amount`,
// `takhfif`, `takhfif_s`, `expire_date`.
db::row_set proforma_search_lines(db::connection& c, int company, qint64 serial);

}  // namespace sales
