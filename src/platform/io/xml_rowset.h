#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/db/row_set.h"

namespace io {

// Column types of the XML row-set format (the persisted row sets other installations of the
// system write and read: root <xml>, a RowsetSchema, rows as <z:row> attributes).
enum class xml_type { text, int16, int32, int64, decimal, floating, boolean, date_time, binary };

struct xml_column {
    QString name;
    xml_type type = xml_type::text;
    int max_length = 0;  // texts: the declared width; 0 takes the longest value written
    int scale = 0;       // decimals
};

// Rows handed a page at a time to `each` (false stops); false when the walk was stopped or failed.
using rows_walk = std::function<bool(const std::function<bool(const db::row_set& page)>& each)>;

// The column types of a row set, taken from the first non-empty value of each column; of every
// page of a walk (its first page's columns).
std::vector<xml_column> infer_xml_columns(const db::row_set& rows);
std::vector<xml_column> infer_xml_columns(const rows_walk& walk);

// Writes every row of the row set's current view with all its columns. Refuses to replace an
// existing file (as the format's own writer does). Returns false with `error` set on failure.
bool write_xml_rowset(const QString& path, const db::row_set& rows, QString* error = nullptr);
bool write_xml_rowset(const QString& path, const db::row_set& rows, const std::vector<xml_column>& columns,
                      QString* error = nullptr);
// The same for the rows of a walk, each page written out as it comes and let go.
bool write_xml_rowset(const QString& path, const std::vector<xml_column>& columns, const rows_walk& walk,
                      QString* error = nullptr);

// Reads a file in that format; rows written under <rs:insert> are read too. A missing attribute
// is an empty (null) value.
std::optional<db::row_set> read_xml_rowset(const QString& path, QString* error = nullptr,
                                           std::vector<xml_column>* columns = nullptr);

}  // namespace io
