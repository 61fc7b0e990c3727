#pragma once

#include <QString>

namespace db {
class connection;
}

// Whether the user is an active member of the office automation in the company (a
// `dabir_adari` row with `active` = 0 for the company and the user's name).
bool automation_member(db::connection& c, int company, const QString& user_name);
