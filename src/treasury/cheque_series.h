#pragma once

// A run of received cheques with consecutive numbers that share all their other data (the
// leaves of one cheque book): the rows the series dialog builds, one per number, in the column
// order of the received-cheque grid's first twelve columns.

#include <QString>
#include <QStringList>
#include <vector>

namespace treasury {

struct cheque_series_input {
    QString first, last;  // cheque numbers: the leading number of each text, 0 when none
    QString due_date;     // as typed, the empty date when nothing was typed
    QString amount;       // whole rials; separators are dropped, 0 when empty
    QString state, state_date, account;
    QString bank, shoab, number_hasab;
    bool out_of_city = false;
    QString sorat, desc;
};

// The longest run one build makes; a longer one is refused (a mistyped last number would
// otherwise ask for millions of rows).
inline constexpr qint64 cheque_series_limit = 1000;

// The rows of the run from `first` to `last`: none when the last number is below the first.
// Throws `refusal` for a run longer than cheque_series_limit.
std::vector<QStringList> build_cheque_series(const cheque_series_input& in);

}  // namespace treasury
