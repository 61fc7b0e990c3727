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
    QString agents[4];               // codes of agents 1 to 4 ('' no condition)
    QString stock, center;           // warehouse and sales centre codes
    QString part;                    // an item on one of the lines
    QString attach;                  // contained in the remark
    QString description;             // contained in a line's description
    // Line value ranges, rounded to whole numbers; an empty box or 0 sets no bound.
    QString quantity_from, quantity_to, fee_from, fee_to, amount_from, amount_to;
    QString dollar_from, dollar_to, takhfif_from, takhfif_to, takhfif_s_from, takhfif_s_to;
    QString lot_from, lot_to;    // a line's build serial, compared as whole numbers
    QString dish, dish_serial;   // a line's first and second item property, as the list shows it
    QString factor;              // the invoice issued from the pro-forma, compared as text
    QString request;             // the linked purchase request number (0 or empty: no condition)
    QString auto_user;           // referred to this automation user and answered
    bool without_money = false;  // a line of amount 0
    // Pairs of check boxes: nullopt when neither box is ticked.
    std::optional<bool> final, batel, invoice_issued, goods_request_issued, purchase_request_issued, control_red,
        control_green;
};

// One row per pro-forma of the company (within the user's restrictions) that the filter names,
// ordered by serial: `serial`, `date`, `person_name`, `person_sale_name`, `stock_name`,
// `center_name`, `attach`. Throws `refusal` naming the box for a number bound that cannot be read.
db::row_set sale_list_sanad_distinct(db::connection& c, int company, const documents::document_restrictions& r,
                                     const proforma_search_filter& f);

// The lines of pro-forma `serial`: `radif`, `part`, `part_name`, `quantity`, `fee`, `amount`,
// `takhfif`, `takhfif_s`, `expire_date`.
db::row_set proforma_search_lines(db::connection& c, int company, qint64 serial);

}  // namespace sales
