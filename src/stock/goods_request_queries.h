#pragma once

// The reads of the goods request entry screen: its pick lists (requesters, requesting units,
// the two item attributes, and the centres, projects and contracts, narrowed to the user's
// restriction rows while the user's request control is on) and the action history of a request.
// Values are bound.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/db/row_set.h"
#include "stock/warehouse_document_queries.h"

namespace db {
class connection;
}

namespace stock {

// The names that may be chosen as requesters (`stock_request_person`), by name.
QStringList request_persons(db::connection& c, int company);
// The texts of coded list `kind` (22 requesting units, 93 and 94 the item attributes); units in
// the list's own order, the attributes by their text (`sorted`). A row set with `explain`.
db::row_set request_coded_list(db::connection& c, int kind, int company, bool sorted);

// The user's restriction rows (`control_request` of goods requests): the distinct non-empty
// centres, projects and contracts named.
struct request_restrictions {
    QStringList centres, projects, contracts;
};
request_restrictions read_request_restrictions(db::connection& c, int company, const QString& user);

// The company's centres (`center_code`, `center_name`) and projects (`projeh_code`,
// `projeh_name`) whose codes are among `only`, by name.
db::row_set request_centres(db::connection& c, int company, const QStringList& only);
db::row_set request_projects(db::connection& c, int company, const QStringList& only);
// The company's final contracts (`number`, `mozoh`, `date`, `person_name`), by number; only those
// of `only` when it is given.
db::row_set request_contracts(db::connection& c, int company, const std::optional<QStringList>& only);

// The action log of request `serial` (kind 9 its entry, 10 its approval), in time order.
std::vector<warehouse_action> goods_request_history(db::connection& c, int company, qint64 serial, int kind = 9);

}  // namespace stock
