#pragma once

// The reads both kinds of request (goods and purchase) share: the coded lists their boxes offer
// (requesting units, item attributes), the user's restriction rows, the centres, projects and
// contracts of a line, the items a search offers, and the search of the requests. Values are
// bound.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace documents {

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
// The items open to purchase, trimmed, by name: the purchase approval's search list.
db::row_set request_purchase_items(db::connection& c, int company);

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

}  // namespace documents
