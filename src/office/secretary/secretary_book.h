#pragma once

// The secretary's book: the day registers' rows of the company (kinds 1 to 4; never the
// marketing contacts nor the daily notes) over a period, with their filters. Every value is bound.

#include <QString>
#include <optional>
#include <utility>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace office {

struct book_filter {
    QString from, to;       // inclusive, compared as text
    QString person_code;    // a picked person
    QString person_text;    // a typed name fragment (used when no person was picked)
    int kind = 0;           // 1 to 4; 0: any
    QString attach;         // contained in the remark
    QString result;         // the subject, exactly
    QString projeh;         // the project code
};

// The kind of the screen's list item (0 for the empty item).
int book_kind(const QString& item);
// The company's first and last register date (all kinds); nothing when it has none.
std::optional<std::pair<QString, QString>> register_span(db::connection& c, int company);
// Every column of the rows plus `Situation` (the kind's caption) and `mobile` (the person's),
// by date and time.
db::row_set secretary_book(db::connection& c, int company, const book_filter& f);

}  // namespace office
