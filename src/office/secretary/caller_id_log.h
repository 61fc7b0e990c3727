#pragma once

// The caller-ID log: the calls that an outside program writes into `telephone`, searched by
// period, line, direction, person, remark and duration, each with the person whose phone list
// holds the number; and the copy of a number that no person holds onto a person's phone list.
// Every value is bound.

#include <QString>
#include <QStringList>
#include <optional>

#include "library/rights_guard.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace office {

struct caller_id_filter {
    QString from, to;  // dates, inclusive, compared as text
    QString person;    // a person code: calls to or from one of the person's numbers
    QString situation;  // "IN", "OUT" or empty
    QString attach;     // contained in the remark
    QString khat;       // the line
    double shortest = 0, longest = 0;  // seconds; 0: no bound
};

// The direction of the screen's list item ("" for the empty item).
QString caller_id_situation(const QString& item);
// The leading number of a duration box (decimals allowed); 0 for none.
double leading_number(const QString& text);

// The lines of every company, distinct.
QStringList caller_id_lines(db::connection& c);
// The company's latest call date; nothing when it has no calls.
std::optional<QString> latest_call_date(db::connection& c, int company);
// The calls, newest first, with `delay_minute1`, `delay_second1` and `person_name`.
db::row_set caller_id_calls(db::connection& c, int company, const caller_id_filter& f);

enum class copy_outcome { copied, duplicate };
// Adds the number at the end of the person's phone list, unless the person holds it already.
// Needs the rights of both person screens.
copy_outcome copy_number_to_person(db::connection& c, int company, const QString& person, const QString& tel,
                                   const rights_guard& rights);

}  // namespace office
