#pragma once

// The unit serials of one invoice line as the lines grid holds them: six ";"-joined lists
// (internal and external serial, warranty start and end, remark, quantity), entry k of each
// belonging to unit row k. The serial dialog splits them into rows and joins its rows back.

#include <QString>
#include <optional>
#include <vector>

namespace sales {

struct serial_lists {
    QString serial_in, serial_out, date1, date2, attach, quantity_serial;
    friend bool operator==(const serial_lists&, const serial_lists&) = default;
};

struct serial_row {
    QString in, out, first, end, desc, quantity;
};

// The rows of the lists: as many as `serial_in` has entries (none when it is empty). A list
// with fewer entries gives empty cells.
std::vector<serial_row> split_serial_lists(const serial_lists& l);

// The lists of the rows: blank serials, remarks and quantities written as " ", blank dates as
// the empty date, so every list keeps one entry per row; a ";" typed in a cell becomes a blank
// (it would split the entry when the lists are read again). nullopt when `serial_in`,
// `serial_out`, `date1` or `date2` would pass 3000 characters or `attach` 5000, and, with
// `quantities_limited`, when `quantity_serial` would pass 3000.
std::optional<serial_lists> join_serial_rows(const std::vector<serial_row>& rows, bool quantities_limited = false);

// The numbers a range fill writes, from the leading number of `from` to that of `to` (digits
// with at most one decimal point; 0 when a text has none), stepping by one, as plain decimals
// without leading zeros or grouping; none when from > to. At most
// `limit` numbers (the rows left below the current one).
std::vector<QString> serial_range(const QString& from, const QString& to, int limit);

}  // namespace sales
