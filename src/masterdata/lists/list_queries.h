#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "masterdata/lists/list_editor_rules.h"

namespace db {
class connection;
}

// The reads of the list tables that other screens use as well.
namespace masterdata::lists {

// The `list_desc` rows of list `code` and the company (`list_desc_sp`), in the order stored.
std::vector<list_entry> list_desc_sp(db::connection& c, int code, int company);

// The texts of `list_desc` list `code` of the company in text order (the pickers of the
// cartable, the sending screens and the serial sheets).
QStringList list_desc_texts(db::connection& c, int code, int company);

// The names of the natures of warehouse receipts (list 1) or issues (list 2) of the company
// (`stock_list_in_out`), in the order stored.
QStringList stock_list_in_out(db::connection& c, int list, int company);

// The texts of coded list `kind` of the company, as the pickers offer them.
QStringList coded_list_texts(db::connection& c, int kind, int company);

// The outside number of the entry of list `kind` whose text is `text` (trimmed on both sides):
// a unit's number in the taxpayer (19) or trade (114) system, a city's or province's official
// code. The empty text when the list has no such entry.
QString coded_list_number(db::connection& c, int kind, int company, const QString& text);

}  // namespace masterdata::lists
