#pragma once

// The approvers printed on the company's sales invoice and pro-forma sheets: the `hasab_tayid`
// rows of kind 5 (kind 2 belongs to the treasury sheets and is never touched here). The list is
// replaced as a whole; the rows keep the order they are saved in (`radif`).

#include <QString>
#include <vector>

#include "library/rights_guard.h"

namespace db {
class connection;
}

namespace sales {

struct sale_approver {
    QString name;   // the person's name
    QString onvan;  // the title
};

std::vector<sale_approver> read_sale_approvers(db::connection& c, int company);
// Replaces the company's kind-5 rows by `rows` (texts trimmed, empty rows kept), in one
// transaction: on any error the previous rows stay. The list belongs to the sales settings:
// refused without `MENU_SALE_SETUP`.
void save_sale_approvers(db::connection& c, int company, const rights_guard& rights,
                         const std::vector<sale_approver>& rows);

}  // namespace sales
