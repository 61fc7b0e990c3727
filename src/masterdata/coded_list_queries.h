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
inline constexpr int places = 12;            // places in the organisation
inline constexpr int posts = 13;             // staff posts
inline constexpr int item_classes = 15;      // classes of items
inline constexpr int item_groups = 16;       // groups of items
inline constexpr int item_subgroups1 = 37;   // first sub-groups of items
inline constexpr int item_subgroups2 = 38;   // second sub-groups of items
inline constexpr int item_indicators = 69;   // indicators of items
inline constexpr int person_indicators = 72; // indicators of persons
}  // namespace coded_list_kind

// The entries of coded list `kind` of the company, in code order (`file_list_group`).
std::vector<coded_list_entry> file_list_group(db::connection& c, int kind, int company);

// The stored code of the entry of list `kind` whose trimmed text equals `text` (empty when none).
QString coded_list_code(db::connection& c, int kind, int company, const QString& text);

}  // namespace masterdata
