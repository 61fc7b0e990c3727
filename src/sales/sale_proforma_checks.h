#pragma once

// The checks a pro-forma passes before it is saved (the screen's chk_sanad), over the pro-forma as
// read back from the screen. The first failing check throws `refusal` with its message and the
// control to focus.

#include "sales/sale_proforma_store.h"

namespace db {
class connection;
}

namespace sales {

void check_proforma(db::connection& c, int company, const sale_proforma& p);

// The full name of the company's person with this code ('' when there is none).
QString proforma_person_name(db::connection& c, int company, const QString& code);

// Serials of the company's pro-formas next to `serial` for the screen's navigation: the first,
// the last, the nearest before and after (nullopt when there is none).
std::optional<qint64> proforma_serial_near(db::connection& c, int company, qint64 serial, int direction);

}  // namespace sales
