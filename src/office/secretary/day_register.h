#pragma once

// The secretary's day registers: one kind of `monshi_rozaneh` row each (1 calls to the company,
// 2 calls from the company, 3 appointments, 4 visits; the daily notes carry no kind), loaded and
// saved one day at a time. A save replaces only the rows of its own kind, day and company, in one
// transaction with its audit row; the month calendar and the chosen day are those of the
// marketer's diary (salesmgmt/marketing_store.h).

#include <QString>

#include "library/rights_guard.h"
#include <optional>
#include <vector>

namespace db {
class connection;
}

namespace office {

// The registers; `notes` is the daily notes, whose rows have no kind.
enum class register_kind { calls_in = 1, calls_out = 2, appointments = 3, visits = 4, notes = 0 };

struct register_screen_info {
    register_kind kind;
    const char* screen;
    const char* caption;
    const char* name_caption;
    bool month_empties_grid;
};
// The five register screens in the order: in, out, visits, appointments, notes.
const std::vector<register_screen_info>& register_screens();
const register_screen_info* register_screen_of(const QString& screen);

// The audit text's prefix of a kind.
QString register_audit_prefix(register_kind kind);

struct register_line {
    QString person_name, time, result, projeh, attach, person;
    int no_person = 0;  // 1 natural, 2 legal, 0 unknown
};

// The day's rows of the kind (the notes: rows of every kind), ordered by the time text. A row
// with a person code shows the person's current name.
std::vector<register_line> load_register_day(db::connection& c, int company, register_kind kind, const QString& date);
// Replaces the day's rows of the kind by the lines that name someone, with the audit row. Needs
// `MENU_MONSHI_UPDATEABLE`; a value longer than its column refuses the whole save with its line
// and column, and the day keeps its rows.
void save_register_day(db::connection& c, int company, register_kind kind, const QString& date,
                       const std::vector<register_line>& lines, int user_serial, const QString& user_name,
                       const rights_guard& rights);

}  // namespace office
