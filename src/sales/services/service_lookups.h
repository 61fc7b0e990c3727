#pragma once

// The master rows the service screens show beside the codes they store, and the lists their
// look-up boxes offer. All values are bound.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace services {

struct person_display {
    QString name;  // family, name and title joined by blanks
    int no_person = 0;
};

// The company's person with this code; nullopt when there is none.
std::optional<person_display> find_person(db::connection& c, int company, const QString& code);
// The name of the company's item with this number; nullopt when there is none.
std::optional<QString> find_item(db::connection& c, int company, const QString& number);
// The name of the company's project with this code; nullopt when there is none.
std::optional<QString> find_project(db::connection& c, int company, const QString& code);

// The entries of a coded list (80 service kinds, 81 delivery modes), trimmed, in text order.
QStringList coded_list_texts(db::connection& c, int kind, int company);

// The final contracts with their parties: `payman`, `number`, `date`, `person`, `mozoh`,
// `person_name`, by number.
db::row_set final_contracts(db::connection& c, int company);

// The technicians' names (`name`), by name.
db::row_set technician_names(db::connection& c, int company);

// The items that may be sold (active, for sale): `number`, `name`, `tabag`, `band`, `unit`.
db::row_set service_items(db::connection& c, int company);
// The look-up kind of those items (by number, with their class, group and unit), read again when
// the item table's stamp moves.
QString service_items_kind();

}  // namespace services
