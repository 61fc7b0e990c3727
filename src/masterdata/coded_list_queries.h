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

// The entries of coded list `kind` of the company, in code order (`file_list_group`).
std::vector<coded_list_entry> file_list_group(db::connection& c, int kind, int company);

// The stored code of the entry of list `kind` whose trimmed text equals `text` (empty when none).
QString coded_list_code(db::connection& c, int kind, int company, const QString& text);

}  // namespace masterdata
