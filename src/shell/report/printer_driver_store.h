#pragma once

#include <QString>
#include <optional>

#include "library/report_setup_rules.h"

namespace db {
class connection;
}

// The `printer_driver` rows: page set-up and the date-time option per company and layout name,
// with the general row "main" for every layout without one. Names compare without regard to case.
namespace printer_driver_store {

// Rows with a margin below 0, then rows with a margin above 999, are deleted for every company
// (as the settings screen does when it opens), in one transaction.
void delete_out_of_range_rows(db::connection& c);

std::optional<print_settings> read_row(db::connection& c, int company, const QString& report_name);

// Replaces the row of the company and name (delete, then insert) in one transaction; the
// user-name column is written empty.
void save_row(db::connection& c, int company, const QString& report_name, const print_settings& p);

}  // namespace printer_driver_store
