#pragma once

// The reads of the goods request entry screen: its pick lists (requesters, requesting units,
// the two item attributes, and the centres, projects and contracts, narrowed to the user's
// restriction rows while the user's request control is on) and the action history of a request.
// Values are bound.

#include <QByteArray>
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
// The staff code (`person` of `person_person`) of the requester whose first name, a blank and
// family name read `shown`; none when no staff record matches.
std::optional<QString> requester_staff_code(db::connection& c, int company, const QString& shown);
// The staff picture of `person` (`pictures` of kind 37), the first one stored; none without one.
std::optional<QByteArray> staff_picture(db::connection& c, int company, const QString& person);

// The texts of coded list `kind` (22 requesting units, 93 and 94 the item attributes); units in
// the list's own order, the attributes by their text (`sorted`). A row set with `explain`.
db::row_set request_coded_list(db::connection& c, int kind, int company, bool sorted);

// The user's restriction rows (`control_request` of goods requests, kind 1, or of purchase
// requests, kind 2): the distinct non-empty centres, projects and contracts named.
struct request_restrictions {
    QStringList centres, projects, contracts;
};
request_restrictions read_request_restrictions(db::connection& c, int company, const QString& user, int kind = 1);

// The company's centres (`center_code`, `center_name`) and projects (`projeh_code`,
// `projeh_name`) whose codes are among `only`, by name.
db::row_set request_centres(db::connection& c, int company, const QStringList& only);
db::row_set request_projects(db::connection& c, int company, const QStringList& only);
// The company's final contracts (`number`, `mozoh`, `date`, `person_name`), by number; only those
// of `only` when it is given.
db::row_set request_contracts(db::connection& c, int company, const std::optional<QStringList>& only);

// The items the goods request approval's search offers: active stock items that are no
// service (`number`, `name`), by name.
db::row_set request_search_items(db::connection& c, int company);

// The search of the approval screen: every filled field narrows the requests (a blank field, or
// a date field holding the empty date, adds nothing); the line conditions apply to one and the
// same line. Numbers are given as typed text and refused when they are not numbers.
struct goods_request_filter {
    QString serial_from, serial_to, date_from, date_to, name_person, vahead, part, quantity_from, quantity_to,
        attach, name_person_ok, quantity_ok_from, quantity_ok_to, attach_ok, tayid_date_from, tayid_date_to, center,
        projeh, gharar, dish_serial_from, dish_serial_to, dish;
    // The delivery fields (the entry screen's search): names, waybill and carrier by a part of
    // them, the others whole.
    QString num_distribute, num_gomrok, date_distribute, car_driver, num_barnameh, name_driver, no_car, name_barnameh;
};
// The books searched: goods requests (`stock_request`) or purchase requests (`kharid_request`,
// which have no delivery fields).
enum class request_book { goods, purchase };
// The distinct `serial`, `date`, `name_person`, `vahead` and `name_person_ok` of the requests
// found, by serial. Throws `refusal` (the invalid-value message) for a number that is not one.
db::row_set search_goods_requests(db::connection& c, int company, const goods_request_filter& f,
                                  request_book book = request_book::goods);

// The action log of request `serial` (kind 9 its entry, 10 its approval), in time order.
std::vector<warehouse_action> goods_request_history(db::connection& c, int company, qint64 serial, int kind = 9);

}  // namespace stock
