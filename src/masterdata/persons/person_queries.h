#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "masterdata/persons/person_record.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

// The person search: the filled criteria of the search tab as a structured filter whose values
// are bound; column names come only from the fixed lists below.
namespace masterdata::persons {

struct indicator_range {
    QString shakhes;  // the indicator (empty: no filter)
    QString from, to;
};

struct person_filter {
    // column = value, for the columns of equals_columns(); empty values are left out
    QHash<QString, QString> equals;
    // column contains the value, for the columns of contains_columns()
    QHash<QString, QString> contains;
    QString member_name;  // a contact person whose first or family name contains it (legal persons)
    int active = -1;      // 1 active only, 0 inactive only, -1 both
    int has_fax = -1;     // 1 with a fax number, 0 without, -1 either
    int has_mail = -1;
    int has_mobile = -1;
    QString code;                // exactly this person code (the list after a save)
    QString tel;                 // a phone row with this number
    QString part;                // a priced-item row with this item code
    QString group;               // member of this person group (its code)
    QString date_from, date_to;  // creation dates (Solar Hijri text; the empty mask is no bound)
    indicator_range indicator1, indicator2;
};

const QStringList& equals_columns();
const QStringList& contains_columns();

// The persons of `kind` of the company that meet the filter, in code order, with every column
// of `file_person` and `fax`, `tel` (phones of rows 0 to 4 joined by carriage returns) and
// `shakhes1`... (the person's value of each indicator caption given, up to 30).
db::row_set file_person_list(db::connection& c, person_kind kind, int company, const person_filter& f,
                             const QStringList& indicator_captions = {});

// The company's active items (`stock_part` with `active` = 1): `number`, `name` and `unit`, in
// name order (then code), or in code order.
enum class item_order { by_name, by_code };
db::row_set active_items(db::connection& c, int company, item_order order = item_order::by_name);

// One entry of the shared person pick list.
struct person_pick {
    QString serial;
    QString name;  // family name, first name and title
    int no_person = 0;
};
// The persons of the company ordered by display name; only active ones when `active_only`.
std::vector<person_pick> list_file_person(db::connection& c, int company, bool active_only);

// The display name (family name, first name and title) of the company's person with this code;
// nothing when there is none.
std::optional<QString> person_display_name(db::connection& c, int company, const QString& code);

// The sales agents of the company: persons listed as sales visitors (`sale_visitor` of kind 1),
// by display name. Empty when the company keeps no visitor list.
std::vector<person_pick> sales_agents(db::connection& c, int company);
// Whether the code is one of the company's sales agents.
bool is_sales_agent(db::connection& c, int company, const QString& code);

// One commission table: its number and name.
struct commission_table {
    int serial = 0;
    QString name;
};
// The company's commission tables (`sale_porsant_matrix`), by number.
std::vector<commission_table> commission_tables(db::connection& c, int company);
// The text of a commission table's entry in its list: the number, a tab and the name.
QString commission_entry(const commission_table& t);
// The commission table a box's text names: the number it begins with (an entry's number before
// its tab), 0 when it begins with no number.
int commission_table_number(const QString& text);

// The codes of a result, in its order.
QStringList codes_of_rows(const db::row_set& rows);

}  // namespace masterdata::persons
