#pragma once

// The per-company settings rows (`sale_setup`, `stock_setup`, `nagad_setup`, `hasab_setup`, ...):
// a screen that reads one gives a company without its row a row holding only the company, so
// every other column takes its default.

#include <QString>

namespace db {
class connection;
}

// Inserts the company's row of the settings table `table` holding only `company` when the company
// has none; a row already there is left as it is.
void ensure_settings_row(db::connection& c, const QString& table, int company);
