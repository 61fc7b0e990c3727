#pragma once

#include <QString>
#include <vector>

namespace db {
class connection;
}

namespace masterdata {

// One entry of a coded list (`list_group`).
struct coded_list_entry {
    QString explain;  // the entry's text
    QString radif;    // the entry's code, which also orders the list
    QString number;   // an outside code of the entry
};

// The coded lists read by name, each by its kind (the editors in lists/list_editor_config.cpp
// keep the same numbers).
namespace coded_list_kind {
inline constexpr int person_classes = 6;     // classes of persons
inline constexpr int relation_types = 8;     // types of relation with a person
inline constexpr int places = 12;            // places in the organisation
inline constexpr int posts = 13;             // staff posts
inline constexpr int item_classes = 15;      // classes of items
inline constexpr int item_groups = 16;       // groups of items
inline constexpr int currencies = 20;        // foreign currencies
inline constexpr int requesting_units = 22;  // units that request goods or purchases
inline constexpr int organisation_units = 27; // units of the organisation
inline constexpr int item_subgroups1 = 37;   // first sub-groups of items
inline constexpr int item_subgroups2 = 38;   // second sub-groups of items
inline constexpr int advance_kinds = 48;     // kinds of salary advances
inline constexpr int loan_kinds = 49;        // kinds of loans
inline constexpr int sale_price_titles = 56; // titles of the sales prices
inline constexpr int item_indicators = 69;   // indicators of items
inline constexpr int marketing_results = 70; // results of marketing calls
inline constexpr int secretary_subjects = 71; // subjects of the secretary's registers
inline constexpr int person_indicators = 72; // indicators of persons
inline constexpr int service_kinds = 80;     // kinds of after-sales services
inline constexpr int service_modes = 81;     // ways periodic services are delivered
inline constexpr int second_attributes = 93; // the items' second attribute
inline constexpr int first_attributes = 94;  // the items' first attribute
inline constexpr int statement_items = 109;  // items of the expense statements
inline constexpr int settlement_kinds = 110; // kinds of settlement
inline constexpr int petty_cash_kinds = 111; // kinds of petty cash
}  // namespace coded_list_kind

// The entries of coded list `kind` of the company, in code order (`file_list_group`), their texts
// trimmed, or with `as_stored` as the rows hold them.
std::vector<coded_list_entry> file_list_group(db::connection& c, int kind, int company, bool as_stored = false);

// The stored code of the entry of list `kind` whose trimmed text equals `text` (empty when none).
QString coded_list_code(db::connection& c, int kind, int company, const QString& text);

}  // namespace masterdata
