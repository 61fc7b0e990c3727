#pragma once

// The reads of the goods request screens besides those both kinds of request share
// (documents/request/request_queries.h): the requesters, the requester's staff code and picture,
// and the action history of a request. Values are bound.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "stock/warehouse_document_queries.h"

namespace db {
class connection;
}

namespace stock {

// The names that may be chosen as requesters (`stock_request_person`), by name.
QStringList request_persons(db::connection& c, int company);
// The staff code (`person` of `person_person`) of the requester whose first name, a blank and
// family name read `shown`; none when no staff record matches.
std::optional<QString> requester_staff_code(db::connection& c, int company, const QString& shown);
// The staff picture of `person` (`pictures` of kind 37), the first one stored; none without one.
std::optional<QByteArray> staff_picture(db::connection& c, int company, const QString& person);

// The action log of request `serial` (kind 9 its entry, 10 its approval), in time order.
std::vector<warehouse_action> goods_request_history(db::connection& c, int company, qint64 serial, int kind = 9);

}  // namespace stock
